# wq_fuzz_target(<name> SOURCES <file>... [LIBRARIES <lib>...] SEEDS <dir>... [SECONDS <n>]
#                [MAX_LEN <n>] [LSAN_SUPPRESSIONS <file>])
# A libFuzzer program, and a ctest test (label fuzz) that runs it for a bounded time from the
# committed seeds; new inputs go to a corpus in the build tree, never to the seeds.
if(COMMAND wq_fuzz_target)
  return()
endif()

function(wq_fuzz_target name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "SEEDS;SECONDS;MAX_LEN;LSAN_SUPPRESSIONS"
                        "SOURCES;LIBRARIES")
  if(NOT ARG_SECONDS)
    set(ARG_SECONDS 15)
  endif()
  if(NOT ARG_MAX_LEN)
    set(ARG_MAX_LEN 16384)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES})
  set(work ${CMAKE_CURRENT_BINARY_DIR}/${name}-corpus)
  file(MAKE_DIRECTORY ${work})
  add_test(NAME ${name}
           COMMAND ${name} -max_total_time=${ARG_SECONDS} -timeout=10 -rss_limit_mb=4096
                   -max_len=${ARG_MAX_LEN} -print_final_stats=1 ${work} ${ARG_SEEDS})
  set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 180)
  if(ARG_LSAN_SUPPRESSIONS)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT
                         "LSAN_OPTIONS=suppressions=${ARG_LSAN_SUPPRESSIONS}")
  endif()
endfunction()
