# Checks the include direction of the framework modules (run as a test: cmake -DSOURCE_DIR=...
# -DRULES=... -P CheckModuleIncludes.cmake). RULES sets WQ_MODULES, WQ_TEST_SUPPORT_MODULES and
# WQ_MODULE_DEPENDS_<module>. Fails, listing every offending include, when
#  - a file of framework/<module> includes a header of a module outside its declared list
#    (test files, whose names contain "_test", may also include the test-support modules);
#  - a file anywhere in the tree includes a private header (*_private.h, *_internal.h) of a
#    framework module it is not part of.
# An include is taken relative to the including file when that file exists (which keeps it in
# the including file's module), else by its first path element; a bare file name is the
# including module's own header.
cmake_minimum_required(VERSION 3.25)
include(${RULES})
set(framework ${SOURCE_DIR}/framework)
set(includePattern "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")

# The framework module of `path` (a file under framework/), or "" outside the framework.
function(module_of path out)
  file(RELATIVE_PATH relative ${framework} ${path})
  if(relative MATCHES "^\\.\\./")
    set(${out} "" PARENT_SCOPE)
  else()
    string(REGEX REPLACE "/.*" "" module "${relative}")
    set(${out} ${module} PARENT_SCOPE)
  endif()
endfunction()

# Appends to `failures` what is wrong with the includes of `file`, a file of module `module`
# ("" outside the framework) that may include the modules in `allowed`.
function(check_file file module allowed)
  get_filename_component(dir ${file} DIRECTORY)
  file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
  file(STRINGS ${file} lines REGEX "${includePattern}")
  foreach(line ${lines})
    string(REGEX MATCH "${includePattern}" _ "${line}")
    set(header ${CMAKE_MATCH_1})
    if(EXISTS ${dir}/${header})
      get_filename_component(resolved ${dir}/${header} ABSOLUTE)
      module_of(${resolved} target)
    elseif(header MATCHES "/")
      string(REGEX REPLACE "/.*" "" target "${header}")
    else()
      set(target ${module})
    endif()
    if(module AND NOT target STREQUAL module AND NOT target IN_LIST allowed)
      string(REPLACE ";" " " list "${allowed}")
      list(APPEND failures "${shown}: includes \"${header}\", but module ${module} may include only ${list}")
    endif()
    if(target IN_LIST WQ_MODULES AND NOT target STREQUAL module
       AND header MATCHES "_(private|internal)\\.h$")
      list(APPEND failures "${shown}: includes \"${header}\", a private header of module ${target}")
    endif()
  endforeach()
  set(failures ${failures} PARENT_SCOPE)
endfunction()

set(failures "")
foreach(module ${WQ_MODULES})
  file(GLOB_RECURSE files ${framework}/${module}/*.h ${framework}/${module}/*.cpp)
  foreach(file ${files})
    set(allowed ${WQ_MODULE_DEPENDS_${module}})
    get_filename_component(name ${file} NAME)
    if(name MATCHES "_test")
      list(APPEND allowed ${WQ_TEST_SUPPORT_MODULES})
    endif()
    check_file(${file} ${module} "${allowed}")
  endforeach()
endforeach()

# The rest of the tree: every top-level folder with a CMakeLists.txt (build trees have none).
file(GLOB folders LIST_DIRECTORIES true ${SOURCE_DIR}/*)
foreach(folder ${folders})
  if(IS_DIRECTORY ${folder} AND EXISTS ${folder}/CMakeLists.txt
     AND NOT folder STREQUAL framework)
    file(GLOB_RECURSE files ${folder}/*.h ${folder}/*.cpp)
    foreach(file ${files})
      check_file(${file} "" "")
    endforeach()
  endif()
endforeach()

list(LENGTH failures count)
if(count GREATER 0)
  list(JOIN failures "\n" text)
  message(NOTICE "${text}")
  message(FATAL_ERROR "${count} include(s) against the module direction")
endif()
list(LENGTH WQ_MODULES modules)
message(STATUS "includes of ${modules} framework modules follow their declared dependencies")
