# Helpers that give every folder the same shape: one library per folder, sources found by glob,
# the repository root as include root, warnings on, no system headers outside platform/, and no
# include against the layers of cmake/SkarnholdLayers.cmake.

include(${CMAKE_CURRENT_LIST_DIR}/SkarnholdLayers.cmake)

set(SKARNHOLD_WARNINGS -Wall -Wextra -Wno-unused-parameter)

# Headers that only platform/ may include. Game code reaches the operating system through platform/.
set(SKARNHOLD_FORBIDDEN_INCLUDE_REGEX
    "#[ \t]*include[ \t]*[<\"](SDL|libav|libsw|wx/|unistd\\.h|fcntl\\.h|dirent\\.h|pthread\\.h|dlfcn\\.h|sys/|netinet/|arpa/|netdb\\.h|poll\\.h|ifaddrs\\.h|cpuid\\.h|ft2build\\.h|freetype/)")

function(skarnhold_check_includes target)
  get_target_property(srcs ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  foreach(src IN LISTS srcs)
    if(src MATCHES "^\\$<")
      continue()
    endif()
    if(NOT IS_ABSOLUTE "${src}")
      set(src "${dir}/${src}")
    endif()
    file(STRINGS "${src}" hits REGEX "${SKARNHOLD_FORBIDDEN_INCLUDE_REGEX}")
    if(hits)
      message(FATAL_ERROR "${src} includes a system library header (${hits}); only platform/ may do that")
    endif()
  endforeach()
endfunction()

# skarnhold_library(<name> [SYSTEM_OK] [LIBS <lib>...] [PRIVATE_LIBS <lib>...])
# Builds every .cpp of the calling folder (not its subfolders) into a static library.
function(skarnhold_library name)
  cmake_parse_arguments(ARG "SYSTEM_OK" "" "LIBS;PRIVATE_LIBS;EXTRA_SOURCES" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT srcs MATCHES "\\.cpp")
    # A folder whose code has not been written yet still gives a (empty) library to link.
    set(placeholder ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${placeholder} "")
    list(APPEND srcs ${placeholder})
  endif()
  add_library(${name} STATIC ${srcs} ${ARG_EXTRA_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${SKARNHOLD_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  if(NOT ARG_SYSTEM_OK)
    skarnhold_check_includes(${name})
  endif()
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  skarnhold_layered_target(${name} ${folder})
endfunction()

# skarnhold_executable(<name> SOURCES <src>... LIBS <lib>...)
function(skarnhold_executable name)
  cmake_parse_arguments(ARG "SYSTEM_OK" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${SKARNHOLD_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  if(NOT ARG_SYSTEM_OK)
    skarnhold_check_includes(${name})
  endif()
endfunction()

# skarnhold_test_folder(LIBS <lib>... [LABELS <label>...] [EXTRA_SOURCES <src>...] [TIMEOUT <s>]
#                       [COST <n>] [PER_SUITE])
# One GoogleTest program per test folder, named after the folder it mirrors; EXTRA_SOURCES are
# helpers shared with the parent folder's tests. TIMEOUT replaces the run's default for its tests.
# Each test runs in a process of its own; PER_SUITE runs each suite in one process instead, for
# suites whose fixture is costly to build once per test. COST makes ctest start the folder's
# tests before cheaper ones (the default is 0), so long tests do not trail at the end of a run.
function(skarnhold_test_folder)
  cmake_parse_arguments(ARG "PER_SUITE" "TIMEOUT;COST" "LIBS;LABELS;EXTRA_SOURCES" ${ARGN})
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" name "test_${rel}")
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs} ${ARG_EXTRA_SOURCES})
  target_compile_options(${name} PRIVATE ${SKARNHOLD_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} skarnhold_test_support GTest::gtest_main GTest::gmock)
  if(NOT ARG_LABELS)
    set(ARG_LABELS unit)
  endif()
  set(timeout)
  if(ARG_TIMEOUT)
    set(timeout TIMEOUT ${ARG_TIMEOUT})
  endif()
  if(NOT ARG_COST)
    set(ARG_COST 0)
  endif()
  set(environment "SKARNHOLD_HEADLESS=1;SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
  if(ARG_PER_SUITE)
    set(suite_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
    if(NOT ARG_TIMEOUT)
      set(ARG_TIMEOUT 0)
    endif()
    # Lists travel to the script with | for ;, which a custom command would split on.
    string(REPLACE ";" "|" labels "${ARG_LABELS}")
    string(REPLACE ";" "|" variables "${environment}")
    add_custom_command(TARGET ${name} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -D TEST_PROGRAM=$<TARGET_FILE:${name}> -D TEST_FILE=${suite_file}
              -D WORKING_DIR=${CMAKE_BINARY_DIR} -D "LABELS=${labels}" -D "ENVIRONMENT=${variables}"
              -D TIMEOUT=${ARG_TIMEOUT} -D COST=${ARG_COST} -P ${PROJECT_SOURCE_DIR}/cmake/SkarnholdSuiteTests.cmake
      BYPRODUCTS ${suite_file}
      VERBATIM)
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${suite_file})
    return()
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    PROPERTIES LABELS "${ARG_LABELS}" ENVIRONMENT "${environment}" COST ${ARG_COST} ${timeout}
    DISCOVERY_TIMEOUT 60)
endfunction()
