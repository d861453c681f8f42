# Configures the outside project (tests/subproject) in DIR with the checkout as its subdirectory,
# builds its one program (and the library it links, nothing else) and runs it.
#   -DCHECKOUT=... -DDIR=... -DGENERATOR=... -DCXX=... [-DLAUNCHER=...] -DCHECK=example_png_check
set(args -S ${CHECKOUT}/tests/subproject -B ${DIR} -G ${GENERATOR} -DKR_CHECKOUT=${CHECKOUT}
         -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_BUILD_TYPE=Release)
if(LAUNCHER)
  list(APPEND args -DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER})
endif()
# Configured afresh each time: a cache left by an earlier run would keep the options it chose
# then, not the defaults a new outside project gets now.
file(REMOVE ${DIR}/CMakeCache.txt)
execute_process(COMMAND ${CMAKE_COMMAND} ${args} RESULT_VARIABLE status OUTPUT_QUIET
                ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "configuring the outside project failed:\n${err}")
endif()
if(DEFINED ENV{CMAKE_BUILD_PARALLEL_LEVEL})
  set(jobs $ENV{CMAKE_BUILD_PARALLEL_LEVEL})
else()
  cmake_host_system_information(RESULT jobs QUERY NUMBER_OF_LOGICAL_CORES)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${DIR} --target outside --parallel ${jobs}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "building the outside project failed:\n${out}${err}")
endif()
file(REMOVE ${DIR}/outside.png)
execute_process(COMMAND ${DIR}/outside ${DIR}/outside.png RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the outside program failed (${status})")
endif()
execute_process(COMMAND ${CHECK} ${DIR}/outside.png 64 48 RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the outside program's PNG is not the picture expected")
endif()
