# Fails when the library example does not give what trd2html gives with the same options.
execute_process(COMMAND ${EXAMPLE} INPUT_FILE ${DOCUMENT} OUTPUT_VARIABLE example
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "library-example failed on ${DOCUMENT}")
endif()
execute_process(COMMAND ${TRD2HTML} -q --to text --farsi-yeh -o - ${DOCUMENT}
  OUTPUT_VARIABLE expected RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "trd2html failed on ${DOCUMENT}")
endif()
if(example STREQUAL "" OR NOT example STREQUAL expected)
  message(FATAL_ERROR "library-example printed:\n${example}\ntrd2html --to text printed:\n${expected}")
endif()
