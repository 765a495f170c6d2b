# Checks the include direction of the whole tree (run as a test: cmake -DSOURCE_DIR=...
# -DRULES=... -P CheckModuleIncludes.cmake). RULES sets
#  - WQ_MODULES, WQ_TEST_SUPPORT_MODULES and WQ_MODULE_DEPENDS_<module>: the framework modules;
#  - WQ_FOLDERS, WQ_FOLDERS_ANY and WQ_FOLDER_DEPENDS_<folder>: the top-level folders.
# Fails, listing every offending include, when
#  - a file of framework/<module> includes a header of a module outside its declared list
#    (test files, whose names contain "_test", may also include the test-support modules);
#  - a file of a top-level folder includes a header of another folder outside its declared
#    list (a folder declared ANY, such as tests/, may include every folder);
#  - a file anywhere in the tree includes a private header (*_private.h, *_internal.h) of a
#    framework module it is not part of;
#  - a top-level folder with C++ files is not declared.
# An include is taken relative to the including file when that file exists (which keeps it in
# the including file's folder and module). Otherwise its folder is the one whose headers have
# that path (a bare name or a path below an include folder, as "platform/owned_ref.h"); the
# including file's own folder first; a name no folder has (a system or generated header) is not
# checked. Within the framework, a path's first element names the module, and a bare file name
# is the including module's own header.
cmake_minimum_required(VERSION 3.25)
include(${RULES})
set(framework ${SOURCE_DIR}/framework)
set(includePattern "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")

# The top-level folders with a CMakeLists.txt (build trees have none).
set(trees "")
file(GLOB entries LIST_DIRECTORIES true ${SOURCE_DIR}/*)
foreach(entry ${entries})
  if(IS_DIRECTORY ${entry} AND EXISTS ${entry}/CMakeLists.txt)
    get_filename_component(name ${entry} NAME)
    list(APPEND trees ${name})
  endif()
endforeach()

# Every header of the tree under each of the paths it can be included by: its path in its
# folder and each tail of it ("framework/platform/include/platform/owned_ref.h" is also
# "platform/owned_ref.h" and "owned_ref.h"). owners_<path> lists the folders that have it.
foreach(tree ${trees})
  file(GLOB_RECURSE headers RELATIVE ${SOURCE_DIR}/${tree} ${SOURCE_DIR}/${tree}/*.h)
  foreach(header ${headers})
    set(tail ${header})
    while(TRUE)
      list(APPEND owners_${tail} ${tree})
      list(REMOVE_DUPLICATES owners_${tail})
      string(FIND "${tail}" "/" slash)
      if(slash LESS 0)
        break()
      endif()
      math(EXPR slash "${slash} + 1")
      string(SUBSTRING "${tail}" ${slash} -1 tail)
    endwhile()
  endforeach()
endforeach()

# The top-level folder of `path`, a file of the tree.
function(folder_of path out)
  file(RELATIVE_PATH relative ${SOURCE_DIR} ${path})
  string(REGEX REPLACE "/.*" "" folder "${relative}")
  set(${out} ${folder} PARENT_SCOPE)
endfunction()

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

# Appends to `failures` what is wrong with the includes of `file`, a file of top-level folder
# `folder` that may include the folders in `folders` (or every folder when `anyFolder`), and
# of framework module `module` ("" outside the framework) that may include the modules in
# `allowed`.
function(check_file file folder folders anyFolder module allowed)
  get_filename_component(dir ${file} DIRECTORY)
  file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
  file(STRINGS ${file} lines REGEX "${includePattern}")
  foreach(line ${lines})
    string(REGEX MATCH "${includePattern}" _ "${line}")
    set(header ${CMAKE_MATCH_1})
    # Its folders.
    if(EXISTS ${dir}/${header})
      get_filename_component(resolved ${dir}/${header} ABSOLUTE)
      folder_of(${resolved} owners)
    elseif(folder IN_LIST owners_${header})
      set(owners ${folder})
    else()
      set(owners ${owners_${header}})
    endif()
    if(NOT anyFolder)
      foreach(owner ${owners})
        if(NOT owner STREQUAL folder AND NOT owner IN_LIST folders)
          if(folders)
            string(REPLACE ";" "/ " list "${folders}")
            set(list "may include only ${list}/")
          else()
            set(list "may include no other folder")
          endif()
          list(APPEND failures "${shown}: includes \"${header}\" of ${owner}/, but ${folder}/ ${list}")
        endif()
      endforeach()
    endif()
    # Its framework module.
    if(EXISTS ${dir}/${header})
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
foreach(tree ${trees})
  file(GLOB_RECURSE files ${SOURCE_DIR}/${tree}/*.h ${SOURCE_DIR}/${tree}/*.cpp)
  if(NOT files)
    continue()
  endif()
  if(NOT tree IN_LIST WQ_FOLDERS)
    list(APPEND failures "${tree}/: a folder of C++ files that the include rules do not declare (wq_folder_dependencies in the top-level CMakeLists.txt)")
    continue()
  endif()
  set(anyFolder OFF)
  if(tree IN_LIST WQ_FOLDERS_ANY)
    set(anyFolder ON)
  endif()
  foreach(file ${files})
    set(module "")
    set(allowed "")
    if(tree STREQUAL "framework")
      module_of(${file} module)
      if(NOT module IN_LIST WQ_MODULES)
        set(module "")
      endif()
      set(allowed ${WQ_MODULE_DEPENDS_${module}})
      get_filename_component(name ${file} NAME)
      if(name MATCHES "_test")
        list(APPEND allowed ${WQ_TEST_SUPPORT_MODULES})
      endif()
    endif()
    check_file(${file} ${tree} "${WQ_FOLDER_DEPENDS_${tree}}" ${anyFolder} "${module}" "${allowed}")
  endforeach()
endforeach()

list(LENGTH failures count)
if(count GREATER 0)
  list(JOIN failures "\n" text)
  message(NOTICE "${text}")
  message(FATAL_ERROR "${count} include(s) against the module direction")
endif()
list(LENGTH WQ_MODULES modules)
list(LENGTH WQ_FOLDERS folders)
message(STATUS "includes of ${modules} framework modules and ${folders} top-level folders follow their declared dependencies")
