# What the installed programs come with: their manual pages, the licence and
# the change notes in Debian's forms, and the settings of the Debian package
# that cpack makes in the build tree. Builds that install nothing leave this
# out (JOKES_PACKAGING=OFF) and need no gzip.

include(${CMAKE_CURRENT_LIST_DIR}/debian_documents.cmake)

# Whoever builds the package names themselves as its maintainer. Debian's
# tools take the name from DEBFULLNAME and DEBEMAIL; so does the default.
set(default_maintainer "")
if(NOT "$ENV{DEBFULLNAME}" STREQUAL "" AND NOT "$ENV{DEBEMAIL}" STREQUAL "")
  set(default_maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
endif()
set(JOKES_MAINTAINER "${default_maintainer}"
    CACHE STRING "The Debian package's maintainer, as \"Your Name <you@example.org>\"")
if(NOT JOKES_MAINTAINER STREQUAL "")
  if(NOT JOKES_MAINTAINER MATCHES "^[^<>@]+ <[^<>@ ]+@[^<>@ ]+\\.[^<>@ ]+>$")
    message(FATAL_ERROR "JOKES_MAINTAINER is \"${JOKES_MAINTAINER}\": give a name and an "
                        "address, as \"Your Name <you@example.org>\"")
  endif()
  if(JOKES_MAINTAINER MATCHES "@localhost(\\.localdomain)?>")
    message(FATAL_ERROR "JOKES_MAINTAINER: ${JOKES_MAINTAINER} cannot be mailed from elsewhere")
  endif()
endif()

find_program(GZIP gzip REQUIRED)
set(packaging_dir ${CMAKE_CURRENT_BINARY_DIR}/packaging)

# jokes_gzip(SOURCE OUTPUT): compressed at most, and without the name and
# time stamp, as Debian wants them.
function(jokes_gzip source output)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${GZIP} -9nc ${source} > ${output}
    DEPENDS ${source}
    VERBATIM)
endfunction()

set(compressed "")
foreach(page jokes.6 jokes-collect.1)
  string(REGEX REPLACE ".*\\." "" section "${page}")
  jokes_gzip(${PROJECT_SOURCE_DIR}/man/${page} ${packaging_dir}/${page}.gz)
  list(APPEND compressed ${packaging_dir}/${page}.gz)
  install(FILES ${packaging_dir}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/NEWS.md)
jokes_debian_copyright(${PROJECT_SOURCE_DIR}/LICENSE ${packaging_dir}/copyright)
install(FILES ${packaging_dir}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The changelog is signed by the maintainer: without one there is none.
if(NOT JOKES_MAINTAINER STREQUAL "")
  jokes_debian_changelog(${PROJECT_SOURCE_DIR}/NEWS.md "${JOKES_MAINTAINER}"
                         ${packaging_dir}/changelog)
  jokes_gzip(${packaging_dir}/changelog ${packaging_dir}/changelog.gz)
  list(APPEND compressed ${packaging_dir}/changelog.gz)
  install(FILES ${packaging_dir}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
add_custom_target(packaging_files ALL DEPENDS ${compressed})

# jokes-collect is the game's companion, a user command in /usr/bin beside
# the game in /usr/games; lintian would ask whether that is meant.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME jokes)

# A Debian package: cpack in the build tree.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME jokes)
set(CPACK_PACKAGE_VENDOR "The jokes developers")
set(CPACK_PACKAGE_CONTACT "${JOKES_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "show a joke from a numbered Russian joke collection")
set(CPACK_PACKAGE_DESCRIPTION
    "Each run logs the visit, draws a title on the terminal and shows a joke\n\
found after a random jump into a code page 866 collection. jokes-collect\n\
makes a collection from fortune files or plain UTF-8 text.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The dependencies come from the libraries the programs link, as
# dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "fortunes-ru")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                                GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Refuses to make a package without a maintainer, naming the setting.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack_checks.cmake)
include(CPack)
