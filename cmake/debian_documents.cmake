# The licence and the change notes in the forms Debian installs them in
# /usr/share/doc/<package>: a machine-readable copyright file and a changelog.

# Written at configure time, and only when changed, so that what depends on
# them is not rebuilt for nothing.
function(jokes_write_if_changed output text)
  set(old "")
  if(EXISTS "${output}")
    file(READ "${output}" old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE "${output}" "${text}")
  endif()
endfunction()

# jokes_debian_copyright(LICENSE OUTPUT): the licence file, an MIT licence
# with its "Copyright (c) YEAR HOLDER" line, as a one-paragraph copyright file
# (Expat is the format's name for this licence).
function(jokes_debian_copyright license output)
  file(READ "${license}" text)
  if(NOT text MATCHES "Copyright \\(c\\) ([^\n]+)\n\n(.*[^\n])\n*$")
    message(FATAL_ERROR "${license}: no \"Copyright (c) ...\" line followed by the licence")
  endif()
  set(holder "${CMAKE_MATCH_1}")
  set(body "${CMAKE_MATCH_2}")
  # Continuation lines start with a space; an empty line is written " .".
  string(REPLACE "\n\n" "\n.\n" body "${body}")
  string(REPLACE "\n" "\n " body "${body}")
  jokes_write_if_changed("${output}"
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${PROJECT_NAME}

Files: *
Copyright: ${holder}
License: Expat
 ${body}
")
endfunction()

# jokes_changelog_date(ISO_DATE OUTPUT_VARIABLE): 2026-12-20 as the
# changelog's "Sun, 20 Dec 2026 12:00:00 +0000".
function(jokes_changelog_date iso out)
  if(NOT iso MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
    message(FATAL_ERROR "not a date of the form YYYY-MM-DD: ${iso}")
  endif()
  set(day "${CMAKE_MATCH_3}")
  math(EXPR year "${CMAKE_MATCH_1}")
  math(EXPR month "${CMAKE_MATCH_2} - 1")
  # The day of the week by Sakamoto's method: January and February count as
  # months of the year before.
  set(month_offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  list(GET month_offsets ${month} offset)
  set(y ${year})
  if(month LESS 2)
    math(EXPR y "${year} - 1")
  endif()
  math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day}) % 7")
  set(day_names Sun Mon Tue Wed Thu Fri Sat)
  set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET day_names ${weekday} day_name)
  list(GET month_names ${month} month_name)
  set(${out} "${day_name}, ${day} ${month_name} ${year} 12:00:00 +0000" PARENT_SCOPE)
endfunction()

# jokes_debian_changelog(NOTES MAINTAINER OUTPUT): the change notes, releases
# as "## VERSION (YYYY-MM-DD)" and changes as "- " list items, as a Debian
# changelog signed by the package's maintainer. The newest release must be the
# project's version.
function(jokes_debian_changelog notes maintainer output)
  file(STRINGS "${notes}" lines)
  set(text "")
  set(signature "")
  set(newest "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^## ([^ ]+) \\(([0-9-]+)\\)$")
      set(version "${CMAKE_MATCH_1}")
      jokes_changelog_date("${CMAKE_MATCH_2}" date)
      if(newest STREQUAL "")
        set(newest "${version}")
      endif()
      string(APPEND text "${signature}${PROJECT_NAME} (${version}) unstable; urgency=medium\n\n")
      set(signature "\n -- ${maintainer}  ${date}\n\n")
    elseif(NOT signature STREQUAL "" AND line MATCHES "^- (.*)$")
      string(APPEND text "  * ${CMAKE_MATCH_1}\n")
    elseif(NOT signature STREQUAL "" AND line MATCHES "^  (.*)$")
      string(APPEND text "    ${CMAKE_MATCH_1}\n")
    endif()
  endforeach()
  if(NOT newest STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "${notes}: the newest release is '${newest}', the project's version "
                        "${PROJECT_VERSION}: add the release's notes")
  endif()
  string(REPLACE "`" "" text "${text}${signature}")
  string(REGEX REPLACE "\n\n$" "\n" text "${text}")
  jokes_write_if_changed("${output}" "${text}")
endfunction()
