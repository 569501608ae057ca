# Writes OUT with the commit the tree was built from, "-modified" when it had changes, so that
# --version says which build a program is. The file is rewritten only when that changes, so an
# unchanged tree recompiles nothing.
execute_process(COMMAND git -C "${SRC}" rev-parse --short=12 HEAD
                OUTPUT_VARIABLE build_id OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status ERROR_QUIET)
if(NOT status EQUAL 0 OR build_id STREQUAL "")
  set(build_id "unknown")
else()
  execute_process(COMMAND git -C "${SRC}" diff --quiet HEAD -- RESULT_VARIABLE dirty ERROR_QUIET)
  if(NOT dirty EQUAL 0)
    string(APPEND build_id "-modified")
  endif()
endif()
set(text "#pragma once\n#define SKARNHOLD_BUILD_ID \"${build_id}\"\n")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
