# Flags every target uses, and the helpers that add tests, fuzzers and benchmarks.

add_library(quorvel_flags INTERFACE)
target_compile_features(quorvel_flags INTERFACE cxx_std_20)
target_compile_definitions(quorvel_flags INTERFACE QT_NO_CAST_FROM_ASCII QT_NO_CONTEXTLESS_CONNECT)
target_compile_options(quorvel_flags INTERFACE -Wall -Wextra -Wpedantic)
if(QUORVEL_WERROR)
  target_compile_options(quorvel_flags INTERFACE -Werror)
endif()
if(QUORVEL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "QUORVEL_FUZZ needs clang")
  endif()
  target_compile_options(quorvel_flags INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -g -O1)
  target_link_options(quorvel_flags INTERFACE -fsanitize=address,undefined)
endif()

set(QUORVEL_TEST_TOOLS ${CMAKE_SOURCE_DIR}/tests/tools)

# quorvel_add_test(name SOURCES ... [LIBS ...] [DISPLAY] [FIXED_PORT] [TIMEOUT s])
#   One CTest entry per test program.
#   Without DISPLAY the test runs on Qt's offscreen platform.
#   DISPLAY runs it inside an Xvfb server of its own (real X11: clipboard, key grabs).
#   FIXED_PORT takes the lock on TCP port 19730, so such tests never overlap.
function(quorvel_add_test name)
  if(QUORVEL_FUZZ)
    return()
  endif()
  cmake_parse_arguments(T "DISPLAY;FIXED_PORT" "TIMEOUT" "SOURCES;LIBS;ARGS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE quorvel_flags GTest::gtest ${T_LIBS})
  if(T_DISPLAY)
    add_test(NAME ${name} COMMAND ${QUORVEL_TEST_TOOLS}/with-xvfb $<TARGET_FILE:${name}> ${T_ARGS})
    set(env "QT_QPA_PLATFORM=xcb")
  else()
    add_test(NAME ${name} COMMAND ${name} ${T_ARGS})
    set(env "QT_QPA_PLATFORM=offscreen")
  endif()
  list(APPEND env "QUORVEL_SOURCE_DIR=${CMAKE_SOURCE_DIR}" "QUORVEL_BINARY_DIR=${CMAKE_BINARY_DIR}")
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}")
  if(T_FIXED_PORT)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK port19730)
  endif()
  if(T_TIMEOUT)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT})
  else()
    set_tests_properties(${name} PROPERTIES TIMEOUT 300)
  endif()
endfunction()

# quorvel_add_fuzzer(name SOURCES ... [LIBS ...] [CORPUS dir...] [SECONDS n])
#   Built only with QUORVEL_FUZZ=ON (clang). Registers a short CTest run seeded
#   with the corpus folders; QUORVEL_FUZZ_SECONDS overrides the length.
set(QUORVEL_FUZZ_SECONDS 30 CACHE STRING "Length of each fuzzer's CTest run")
function(quorvel_add_fuzzer name)
  if(NOT QUORVEL_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "" "SOURCES;LIBS;CORPUS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE quorvel_flags ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set(work ${CMAKE_BINARY_DIR}/fuzz-corpus/${name})
  add_test(NAME ${name}
    COMMAND ${QUORVEL_TEST_TOOLS}/run-fuzzer $<TARGET_FILE:${name}> ${work} ${QUORVEL_FUZZ_SECONDS} ${F_CORPUS})
  set_tests_properties(${name} PROPERTIES TIMEOUT 900 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# quorvel_add_bench(name SOURCES ... [LIBS ...]): a program that prints figures.
function(quorvel_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE quorvel_flags ${B_LIBS})
endfunction()

# quorvel_add_stress(name SOURCES ... [LIBS ...] [ARGS ...]): a program that
# plays hostile peers against the real code, built and run only in the
# sanitizer (QUORVEL_FUZZ) build, where a short run of it is a test.
function(quorvel_add_stress name)
  if(NOT QUORVEL_FUZZ)
    return()
  endif()
  cmake_parse_arguments(S "" "" "SOURCES;LIBS;ARGS" ${ARGN})
  add_executable(${name} ${S_SOURCES})
  target_link_libraries(${name} PRIVATE quorvel_flags ${S_LIBS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  add_test(NAME ${name} COMMAND ${name} ${S_ARGS})
  set_tests_properties(${name} PROPERTIES TIMEOUT 600 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
