# Framework modules: each folder of framework/ is an object library; together they form the
# static library `wqframework` that every pane bundle links into itself (its own copy). Unit
# tests sit beside the code as *_test.cpp and form one test program per module.
set(WQ_FRAMEWORK_DIR ${CMAKE_SOURCE_DIR}/framework)
set_property(GLOBAL PROPERTY WQ_FRAMEWORK_MODULES "")

function(wq_framework_module name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(tests ${sources})
  list(FILTER sources EXCLUDE REGEX "_test\\.cpp$")
  list(FILTER tests INCLUDE REGEX "_test\\.cpp$")
  if(sources)
    add_library(wq_${name} OBJECT ${sources})
    target_include_directories(wq_${name} PUBLIC ${WQ_FRAMEWORK_DIR})
    target_link_libraries(wq_${name} PUBLIC wqplatform)
    # Bundles export only their entry points; the framework copy inside each stays private.
    set_target_properties(wq_${name} PROPERTIES CXX_VISIBILITY_PRESET hidden
                                                VISIBILITY_INLINES_HIDDEN ON)
    set_property(GLOBAL APPEND PROPERTY WQ_FRAMEWORK_MODULES wq_${name})
  endif()
  if(tests)
    add_executable(${name}_tests ${tests})
    target_include_directories(${name}_tests PRIVATE ${WQ_FRAMEWORK_DIR})
    target_link_libraries(${name}_tests PRIVATE wqframework wqtesting wqplatform GTest::gtest_main)
    gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST
                         WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                         PROPERTIES ${WQ_TEST_LOCALE})
  endif()
endfunction()
