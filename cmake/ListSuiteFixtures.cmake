# Run after a suite is built: lists its tests and writes one CTest entry per fixture (a test case
# of GoogleTest), which runs that fixture's tests in one process. A failure names the fixture in
# CTest and the test in the suite's output.
#   cmake -D SUITE=<name> -D EXECUTABLE=<path> -D WORKING_DIRECTORY=<dir> -D CTEST_FILE=<output>
#         -P ListSuiteFixtures.cmake
# The entries take their environment from the variable suite_environment of the including file.
execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${EXECUTABLE} --gtest_list_tests
  WORKING_DIRECTORY ${WORKING_DIRECTORY}
  TIMEOUT 60
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE ${CTEST_FILE})
  message(FATAL_ERROR "${EXECUTABLE} could not list its tests (${result}):\n${listing}\n${errors}")
endif()

string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(fixtures "")
set(fixture "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(fixture "${CMAKE_MATCH_1}")
    set(count_${fixture} 0)
    if(NOT fixture MATCHES "^DISABLED_|/DISABLED_")
      list(APPEND fixtures "${fixture}")
    endif()
  elseif(line MATCHES "^  ([^ ]+)" AND NOT CMAKE_MATCH_1 MATCHES "^DISABLED_")
    math(EXPR count_${fixture} "${count_${fixture}} + 1")
  endif()
endforeach()

set(script "")
foreach(fixture IN LISTS fixtures)
  if(count_${fixture} EQUAL 0)
    continue()  # only disabled tests
  endif()
  set(name "${SUITE}.${fixture}")
  string(APPEND script "add_test([==[${name}]==] [==[${EXECUTABLE}]==] [==[--gtest_filter=${fixture}.*]==])\n")
  # The longer fixtures start first, so none of them is left to run alone at the end.
  string(APPEND script "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==]"
    " ENVIRONMENT \"\${suite_environment}\" COST ${count_${fixture}} LABELS ${SUITE})\n")
endforeach()
file(WRITE ${CTEST_FILE} "${script}")
