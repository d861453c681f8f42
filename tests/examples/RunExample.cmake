# Runs one example without a display (whatever the environment running the tests has) and checks
# the PNG it writes.
#   -DEXAMPLE=program -DPNG=path -DCHECK=example_png_check [-DSIZE="W;H"] [-DSTDERR=regex]
file(REMOVE ${PNG})
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY ${EXAMPLE} ${PNG}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${EXAMPLE} exited with ${status}\n${out}${err}")
endif()
if(DEFINED STDERR AND NOT err MATCHES "${STDERR}")
  message(FATAL_ERROR "${EXAMPLE} did not say \"${STDERR}\" on stderr:\n${err}")
endif()
execute_process(COMMAND ${CHECK} ${PNG} ${SIZE} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PNG} is not the picture expected")
endif()
