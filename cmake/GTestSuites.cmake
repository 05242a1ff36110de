# One CTest entry per test suite of a GoogleTest executable.
#
# Every test in a process of its own made the sanitizer stage mostly process
# start-up: an instrumented executable spends most of a second loading and
# relocating itself, and CTest started over eight hundred of them, while the
# tests themselves take under two minutes in one process. A suite's tests run
# together in one process; a failure still names the test (CTest shows the
# suite's output), and the suites run in parallel as the tests did.
#
#   zentavo_add_gtest_suites(<target> [DISCOVERY_TIMEOUT <s>] [TIMEOUT <s>]
#                            [FAIL_REGULAR_EXPRESSION <regex>...])
#
# After each link the suites are listed from the built executable (the list
# changes only when the executable does); CTest then makes each the entry
# "<suite>" running --gtest_filter=<suite>.* with the given properties, which
# are written at configure time, so a change to them needs no relink.

set(ZENTAVO_GTEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/GTestSuitesDiscover.cmake)

function(zentavo_add_gtest_suites target)
    cmake_parse_arguments(arg "" "DISCOVERY_TIMEOUT;TIMEOUT" "FAIL_REGULAR_EXPRESSION" ${ARGN})
    if(NOT arg_DISCOVERY_TIMEOUT)
        set(arg_DISCOVERY_TIMEOUT 60)
    endif()

    set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites")
    set(list_file "${base}_list.cmake")
    set(include_file "${base}_include.cmake")

    add_custom_command(TARGET ${target} POST_BUILD
        BYPRODUCTS "${list_file}"
        COMMAND "${CMAKE_COMMAND}"
                -D "TEST_EXECUTABLE=$<TARGET_FILE:${target}>"
                -D "TEST_WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}"
                -D "TEST_DISCOVERY_TIMEOUT=${arg_DISCOVERY_TIMEOUT}"
                -D "SUITE_LIST_FILE=${list_file}"
                -P "${ZENTAVO_GTEST_SUITES_SCRIPT}"
        VERBATIM)

    set(properties "WORKING_DIRECTORY [==[${CMAKE_CURRENT_BINARY_DIR}]==]")
    if(arg_TIMEOUT)
        string(APPEND properties " TIMEOUT ${arg_TIMEOUT}")
    endif()
    if(arg_FAIL_REGULAR_EXPRESSION)
        # One argument holding the whole list: a second argument would be
        # read as the name of another property.
        list(JOIN arg_FAIL_REGULAR_EXPRESSION ";" patterns)
        string(APPEND properties " FAIL_REGULAR_EXPRESSION [==[${patterns}]==]")
    endif()

    file(GENERATE OUTPUT "${include_file}" CONTENT
"if(EXISTS [==[${list_file}]==])
  include([==[${list_file}]==])
  foreach(suite IN LISTS zentavo_gtest_suites)
    add_test(\"\${suite}\" [==[$<TARGET_FILE:${target}>]==] \"--gtest_filter=\${suite}.*\")
    set_tests_properties(\"\${suite}\" PROPERTIES ${properties})
  endforeach()
else()
  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
endif()
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
