# cmake -DGROFF=... -DPAGE=... -DOUTPUT=... -P manual_text.cmake: the manual
# page PAGE as UTF-8 text in OUTPUT, without the terminal's bold, underline
# and colour, with CR LF line ends as Windows' editors expect.
execute_process(COMMAND ${GROFF} -man -t -Tutf8 -P-cbou ${PAGE}
                OUTPUT_VARIABLE text RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "groff could not format ${PAGE}")
endif()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")
