# Writes a help2man include file: the static part STATIC, then a section COMMANDS holding the
# --help text of every command that `TOOL --help` lists under "commands:", so that the manual
# page says what the program itself says.
#   cmake -DTOOL=volttool -DSTATIC=volttool.h2m -DOUT=volttool-full.h2m -P command_help.cmake
execute_process(COMMAND ${TOOL} --help OUTPUT_VARIABLE usage RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TOOL} --help failed")
endif()
set(names)
if(usage MATCHES "\ncommands:\n")
  string(REGEX REPLACE "^.*\ncommands:\n" "" listed "${usage}")
  string(REGEX MATCHALL "(^|\n)  [a-z]+" names "${listed}")
endif()

file(READ ${STATIC} text)
if(names)
  string(APPEND text "\n[COMMANDS]\n")
endif()
foreach(name IN LISTS names)
  string(STRIP "${name}" name)
  execute_process(COMMAND ${TOOL} ${name} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${TOOL} ${name} --help failed")
  endif()
  # As roff text: backslashes escaped, minus signs not hyphens, and no line may start with a
  # control character.
  string(REPLACE "\\" "\\e" help "${help}")
  string(REPLACE "-" "\\-" help "${help}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
  string(APPEND text ".SS ${name}\n.nf\n${help}.fi\n")
endforeach()
file(WRITE ${OUT} "${text}")
