# What an installation holds beside the programs: their manual pages, in
# English and in Russian. The Debian package is built from debian/
# (dpkg-buildpackage), which installs this tree as it is and adds the
# licence and the change notes in Debian's forms; its version is checked against the project's here, so the two
# cannot drift. Builds that install nothing leave this out
# (JOKES_PACKAGING=OFF).

install(FILES ${PROJECT_SOURCE_DIR}/man/jokes.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PROJECT_SOURCE_DIR}/man/jokes-collect.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# Their Russian translations, which man finds for a Russian locale or -L ru.
install(FILES ${PROJECT_SOURCE_DIR}/man/ru/jokes.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/ru/man6)
install(FILES ${PROJECT_SOURCE_DIR}/man/ru/jokes-collect.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/ru/man1)

# jokes_newest_release(FILE PATTERN OUTPUT_VARIABLE): the version in the
# first line of FILE that matches PATTERN, whose first group is the version.
function(jokes_newest_release file pattern out)
  file(STRINGS "${file}" lines REGEX "${pattern}" LIMIT_COUNT 1)
  set(version "")
  if(lines MATCHES "${pattern}")
    set(version "${CMAKE_MATCH_1}")
  endif()
  set(${out} "${version}" PARENT_SCOPE)
endfunction()

set(notes ${PROJECT_SOURCE_DIR}/NEWS.md)
set(debian_changelog ${PROJECT_SOURCE_DIR}/debian/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${notes})
jokes_newest_release(${notes} "^## ([^ ]+) \\(" newest)
if(NOT newest STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "NEWS.md: the newest release is '${newest}', the project's version "
                      "${PROJECT_VERSION}: add the release's notes")
endif()
# A copy of the sources without debian/ builds and installs all the same. A
# rebuild of one's own may add to the version (1.0.0+local1, 1.0.0~bpo12+1).
if(EXISTS ${debian_changelog})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${debian_changelog})
  jokes_newest_release(${debian_changelog} "^jokes \\(([^)]+)\\)" newest)
  string(REPLACE "." "\\." version_pattern "${PROJECT_VERSION}")
  if(NOT newest MATCHES "^${version_pattern}([+~].*)?$")
    message(FATAL_ERROR "debian/changelog: the newest release is '${newest}', the project's "
                        "version ${PROJECT_VERSION}: add it with dch -v ${PROJECT_VERSION}")
  endif()
endif()
