# Registers one ctest test per GoogleTest suite of a test program (run at build time, after the
# program is linked): the suite's tests share one process, so a fixture that is costly to build
# (a whole content kit, a world) is built once per suite rather than once per test.
# Expects TEST_PROGRAM, TEST_FILE, WORKING_DIR, LABELS and ENVIRONMENT (lists joined by |) and
# TIMEOUT (0: the default) and COST.
string(REPLACE "|" ";" LABELS "${LABELS}")
string(REPLACE "|" ";" ENVIRONMENT "${ENVIRONMENT}")
execute_process(COMMAND ${TEST_PROGRAM} --gtest_list_tests
                OUTPUT_VARIABLE listing RESULT_VARIABLE listed TIMEOUT 60)
if(NOT listed EQUAL 0)
  message(FATAL_ERROR "${TEST_PROGRAM} --gtest_list_tests failed: ${listed}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(content "")
foreach(line IN LISTS lines)
  # A suite line stands at the start of the line: "Suite." or "Prefix/Suite.  # TypeParam ...".
  if(line MATCHES "^([A-Za-z0-9_/]+)\\.")
    set(suite "${CMAKE_MATCH_1}")
    string(APPEND content "add_test([=[${suite}]=] [==[${TEST_PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n")
    string(APPEND content "set_tests_properties([=[${suite}]=] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIR}]==]"
                          " LABELS [==[${LABELS}]==] ENVIRONMENT [==[${ENVIRONMENT}]==] COST ${COST}")
    if(NOT TIMEOUT EQUAL 0)
      string(APPEND content " TIMEOUT ${TIMEOUT}")
    endif()
    # A suite whose filter matched nothing is not a pass.
    string(APPEND content " FAIL_REGULAR_EXPRESSION [==[Running 0 tests]==])\n")
  endif()
endforeach()
file(WRITE "${TEST_FILE}" "${content}")
