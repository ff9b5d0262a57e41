# The folder of sanitizer reports: with CLEAR it is emptied before the suite
# runs; otherwise the suite fails while a report is there. The programs tests
# start may keep their error output to themselves; their reports fail the
# suite all the same.
if(CLEAR)
  file(REMOVE_RECURSE "${REPORTS}")
  file(MAKE_DIRECTORY "${REPORTS}")
  return()
endif()
file(GLOB reports "${REPORTS}/*")
if(reports)
  foreach(report ${reports})
    file(READ "${report}" text)
    message("${report}:\n${text}")
  endforeach()
  list(LENGTH reports count)
  message(FATAL_ERROR "${count} sanitizer report(s) in ${REPORTS}")
endif()
