# Framework modules: each folder of framework/ is an object library; together they form the
# static library `wqframework` that every pane bundle links into itself (its own copy). Unit
# tests sit beside the code as *_test.cpp and form one test program per module.
set(WQ_FRAMEWORK_DIR ${CMAKE_SOURCE_DIR}/framework)
set_property(GLOBAL PROPERTY WQ_FRAMEWORK_MODULES "")
set_property(GLOBAL PROPERTY WQ_MODULE_ORDER "")
set_property(GLOBAL PROPERTY WQ_TEST_SUPPORT_MODULES "")
set_property(GLOBAL PROPERTY WQ_FOLDER_ORDER "")
set_property(GLOBAL PROPERTY WQ_FOLDERS_ANY "")

# wq_module_dependencies(name [TEST_SUPPORT] [DEPENDS module...]): declares the framework modules
# whose headers the files of framework/<name> may include. Each must be declared before it, so
# the declarations read bottom to top and the dependencies run one way. A TEST_SUPPORT module
# may be included by the test files (names with "_test") of any module and by no other file of
# the framework.
function(wq_module_dependencies name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "TEST_SUPPORT" "" "DEPENDS")
  get_property(declared GLOBAL PROPERTY WQ_MODULE_ORDER)
  foreach(dependency ${arg_DEPENDS})
    if(NOT dependency IN_LIST declared)
      message(FATAL_ERROR "framework module '${name}' depends on '${dependency}', which is not "
                          "declared before it")
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY WQ_MODULE_ORDER ${name})
  set_property(GLOBAL PROPERTY WQ_MODULE_DEPENDS_${name} "${arg_DEPENDS}")
  if(arg_TEST_SUPPORT)
    set_property(GLOBAL APPEND PROPERTY WQ_TEST_SUPPORT_MODULES ${name})
  endif()
endfunction()

# wq_framework_module(name DEPENDS module...): the object library of framework/<name> and its
# test program; DEPENDS as for wq_module_dependencies.
function(wq_framework_module name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "DEPENDS")
  wq_module_dependencies(${name} DEPENDS ${arg_DEPENDS})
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
    gtest_discover_tests(${name}_tests NO_PRETTY_VALUES DISCOVERY_MODE PRE_TEST
                         WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                         PROPERTIES ${WQ_TEST_LOCALE})
  endif()
endfunction()

# wq_folder_dependencies(name [ANY] [DEPENDS folder...]): declares the top-level folders whose
# headers the files of <name>/ may include; each must be declared before it, so that the
# declarations read bottom to top. An ANY folder (tests, benchmarks, fuzz targets) may include
# every folder, since it includes what it tests.
function(wq_folder_dependencies name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "ANY" "" "DEPENDS")
  get_property(declared GLOBAL PROPERTY WQ_FOLDER_ORDER)
  foreach(dependency ${arg_DEPENDS})
    if(NOT dependency IN_LIST declared)
      message(FATAL_ERROR "folder '${name}' depends on '${dependency}', which is not declared "
                          "before it")
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY WQ_FOLDER_ORDER ${name})
  set_property(GLOBAL PROPERTY WQ_FOLDER_DEPENDS_${name} "${arg_DEPENDS}")
  if(arg_ANY)
    set_property(GLOBAL APPEND PROPERTY WQ_FOLDERS_ANY ${name})
  endif()
endfunction()

# The test that every #include "..." follows the declared direction: of a framework file, its
# own module or one that its declaration allows; of any file, its own top-level folder or one
# that the folder's declaration allows; and that no private header (*_private.h, *_internal.h)
# of a module is included from outside it anywhere in the tree. Called once every module and
# folder is declared.
function(wq_add_include_direction_test)
  get_property(modules GLOBAL PROPERTY WQ_MODULE_ORDER)
  get_property(testSupport GLOBAL PROPERTY WQ_TEST_SUPPORT_MODULES)
  get_property(folders GLOBAL PROPERTY WQ_FOLDER_ORDER)
  get_property(anyFolders GLOBAL PROPERTY WQ_FOLDERS_ANY)
  set(rules "set(WQ_MODULES ${modules})\nset(WQ_TEST_SUPPORT_MODULES ${testSupport})\n")
  foreach(module ${modules})
    get_property(dependencies GLOBAL PROPERTY WQ_MODULE_DEPENDS_${module})
    string(APPEND rules "set(WQ_MODULE_DEPENDS_${module} ${dependencies})\n")
  endforeach()
  string(APPEND rules "set(WQ_FOLDERS ${folders})\nset(WQ_FOLDERS_ANY ${anyFolders})\n")
  foreach(folder ${folders})
    get_property(dependencies GLOBAL PROPERTY WQ_FOLDER_DEPENDS_${folder})
    string(APPEND rules "set(WQ_FOLDER_DEPENDS_${folder} ${dependencies})\n")
  endforeach()
  set(rulesFile ${CMAKE_BINARY_DIR}/include_direction_rules.cmake)
  file(WRITE ${rulesFile} "${rules}")
  add_test(NAME framework_include_direction
           COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DRULES=${rulesFile}
                   -P ${CMAKE_SOURCE_DIR}/cmake/CheckModuleIncludes.cmake)
endfunction()
