# Fails when the committed sample.trd is not what make-sample gives for sample.txt.
execute_process(COMMAND ${MAKE_SAMPLE} ${SOURCE} ${REGENERATED} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "make-sample failed on ${SOURCE}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${COMMITTED} ${REGENERATED}
  RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "${COMMITTED} is out of date: regenerate it with\n"
    "  make-sample ${SOURCE} ${COMMITTED}")
endif()
