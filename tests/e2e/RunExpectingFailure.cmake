# cmake -DPROGRAM=<exe> -DARGS="<arguments, space-separated>" -DEXPECT=<regex> -P RunExpectingFailure.cmake
# Runs the program and passes only when it exits with a non-zero status and its output (stdout and
# stderr together) matches EXPECT: a refusal must fail and say why.
separate_arguments(arguments UNIX_COMMAND "${ARGS}")
execute_process(COMMAND "${PROGRAM}" ${arguments} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(output "${out}${err}")
if(status EQUAL 0)
  message(FATAL_ERROR "expected a failure, but it exited with 0:\n${output}")
endif()
if(NOT output MATCHES "${EXPECT}")
  message(FATAL_ERROR "exited with ${status}, but the output does not match '${EXPECT}':\n${output}")
endif()
message(STATUS "refused as expected (status ${status}):\n${output}")
