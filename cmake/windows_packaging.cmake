# What the Windows build ships, and how: a ZIP of the two programs, their
# manuals as plain text, the README and the licence; and an installer (NSIS)
# that puts the programs on the user's PATH and takes them off it again.

find_program(GROFF groff REQUIRED)
set(manual_dir ${CMAKE_CURRENT_BINARY_DIR}/manuals)

# The manual pages as plain text, as Windows has no man.
set(manuals "")
foreach(page jokes.6 jokes-collect.1)
  string(REGEX REPLACE "\\.[0-9]$" ".txt" text "${page}")
  set(output ${manual_dir}/${text})
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DGROFF=${GROFF} -DPAGE=${PROJECT_SOURCE_DIR}/man/${page}
            -DOUTPUT=${output} -P ${CMAKE_CURRENT_LIST_DIR}/manual_text.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/man/${page} ${CMAKE_CURRENT_LIST_DIR}/manual_text.cmake
    VERBATIM)
  list(APPEND manuals ${output})
endforeach()
add_custom_target(windows_manuals ALL DEPENDS ${manuals})
install(FILES ${manuals} DESTINATION doc)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION doc)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_NAME jokes)
set(CPACK_PACKAGE_VENDOR "The jokes developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "show a joke from a numbered Russian joke collection")
set(CPACK_PACKAGE_FILE_NAME jokes-${PROJECT_VERSION}-windows-x64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY jokes)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_NSIS_DISPLAY_NAME "jokes ${PROJECT_VERSION}")
set(CPACK_NSIS_PACKAGE_NAME "jokes ${PROJECT_VERSION}")
# The programs' folder goes on the user's own PATH, asking nothing, so that
# a silent install (/S) does it too; the uninstaller takes it off.
# A 64-bit installer, like the programs: it needs no 32-bit layer of Windows.
set(CPACK_NSIS_DEFINES "Target amd64-unicode
!include \"${PROJECT_SOURCE_DIR}/packaging/windows/user_path.nsh\"")
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "Call AddToUserPath")
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "Call un.RemoveFromUserPath")
# The values reach makensis as written here, quotes and all.
set(CPACK_VERBATIM_VARIABLES ON)
include(CPack)
