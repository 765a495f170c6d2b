# wq_sources_and_tests(<sources-var> <tests-var> [EXCLUDE <regex>]): the .cpp files of the
# current folder, split into a library's sources and the unit tests beside them (*_test.cpp).
# EXCLUDE leaves more files out of the sources (a program's main).
function(wq_sources_and_tests sourcesVar testsVar)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "EXCLUDE" "")
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(tests ${sources})
  list(FILTER sources EXCLUDE REGEX "_test\\.cpp$")
  if(arg_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${arg_EXCLUDE}")
  endif()
  list(FILTER tests INCLUDE REGEX "_test\\.cpp$")
  set(${sourcesVar} ${sources} PARENT_SCOPE)
  set(${testsVar} ${tests} PARENT_SCOPE)
endfunction()
