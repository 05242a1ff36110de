# Run after a GoogleTest executable is linked (see GTestSuites.cmake): lists
# its test suites into a file that CTest reads.
#   -D TEST_EXECUTABLE -D TEST_WORKING_DIR -D TEST_DISCOVERY_TIMEOUT
#   -D SUITE_LIST_FILE

execute_process(
    COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
    WORKING_DIRECTORY "${TEST_WORKING_DIR}"
    TIMEOUT ${TEST_DISCOVERY_TIMEOUT}
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors
    RESULT_VARIABLE result)

if(NOT result EQUAL 0)
    file(REMOVE "${SUITE_LIST_FILE}")
    message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed (${result}):\n${output}\n${errors}")
endif()

# Suite lines start in the first column and end with a dot, optionally
# followed by a type comment ("Suite.  # TypeParam = ..."); test lines are
# indented.
string(REPLACE ";" "\\;" output "${output}")
string(REPLACE "\n" ";" lines "${output}")
set(suites "")
foreach(line IN LISTS lines)
    if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.( .*)?$")
        list(APPEND suites "${CMAKE_MATCH_1}")
    endif()
endforeach()

if(NOT suites)
    file(REMOVE "${SUITE_LIST_FILE}")
    message(FATAL_ERROR "${TEST_EXECUTABLE} lists no test suites:\n${output}")
endif()

file(WRITE "${SUITE_LIST_FILE}" "set(zentavo_gtest_suites [==[${suites}]==])\n")
