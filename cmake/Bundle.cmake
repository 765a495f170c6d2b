# wq_add_bundle: builds a print-dialog plug-in bundle directory.
#
#   wq_add_bundle(<name>
#     SOURCES <file>...              sources of the bundle's shared object
#     IDENTIFIER <id>                CFBundleIdentifier (for panes: the pane kind)
#     PRINCIPAL_CLASS <class>        NSPrincipalClass, registered by the sources
#     [LIBRARIES <lib>...]           linked privately (static libraries are hidden inside)
#     [RESOURCE_DIR <dir>]           copied whole into Resources/ (nibs, <lang>.lproj folders)
#     [INFO_PLIST <template>]        configured with @WQ_BUNDLE_IDENTIFIER@,
#                                    @WQ_BUNDLE_PRINCIPAL_CLASS@, @WQ_BUNDLE_EXECUTABLE@
#                                    (default: cmake/BundleInfo.plist.in)
#     [OUTPUT_DIRECTORY <dir>])      where <name>.bundle goes (default: ${WQ_BUNDLE_DIR})
#
# Result: <dir>/<name>.bundle/{Info.plist, <name> (the shared object), Resources/}. The target
# is a MODULE library named <name>, built with hidden visibility and linked so that its static
# libraries' symbols stay inside it (several bundles with their own copies live side by side).
if(COMMAND wq_add_bundle)
  return()
endif()

function(wq_add_bundle name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "IDENTIFIER;PRINCIPAL_CLASS;RESOURCE_DIR;INFO_PLIST;OUTPUT_DIRECTORY"
                        "SOURCES;LIBRARIES")
  foreach(required SOURCES IDENTIFIER PRINCIPAL_CLASS)
    if(NOT ARG_${required})
      message(FATAL_ERROR "wq_add_bundle(${name}): ${required} is required")
    endif()
  endforeach()
  if(NOT ARG_OUTPUT_DIRECTORY)
    set(ARG_OUTPUT_DIRECTORY ${WQ_BUNDLE_DIR})
  endif()
  if(NOT ARG_INFO_PLIST)
    set(ARG_INFO_PLIST ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/BundleInfo.plist.in)
  endif()
  get_filename_component(ARG_INFO_PLIST "${ARG_INFO_PLIST}" ABSOLUTE)
  set(bundle_dir ${ARG_OUTPUT_DIRECTORY}/${name}.bundle)

  add_library(${name} MODULE ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE wqplatform ${ARG_LIBRARIES})
  target_compile_options(${name} PRIVATE -fvisibility=hidden -fvisibility-inlines-hidden)
  target_link_options(${name} PRIVATE -Wl,--exclude-libs,ALL -Wl,-Bsymbolic)
  set_target_properties(${name} PROPERTIES
    PREFIX "" SUFFIX "" OUTPUT_NAME ${name}
    # No search path of its own: a bundle is installed as built, and its program has loaded
    # the platform library before it loads the bundle.
    SKIP_BUILD_RPATH ON
    LIBRARY_OUTPUT_DIRECTORY ${bundle_dir}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)

  set(WQ_BUNDLE_IDENTIFIER ${ARG_IDENTIFIER})
  set(WQ_BUNDLE_PRINCIPAL_CLASS ${ARG_PRINCIPAL_CLASS})
  set(WQ_BUNDLE_EXECUTABLE ${name})
  configure_file(${ARG_INFO_PLIST} ${bundle_dir}/Info.plist @ONLY)

  if(ARG_RESOURCE_DIR)
    get_filename_component(resource_dir ${ARG_RESOURCE_DIR} ABSOLUTE)
    file(GLOB_RECURSE resource_files CONFIGURE_DEPENDS ${resource_dir}/*)
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}.resources.stamp)
    add_custom_command(OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} -E rm -rf ${bundle_dir}/Resources
      COMMAND ${CMAKE_COMMAND} -E copy_directory ${resource_dir} ${bundle_dir}/Resources
      COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
      DEPENDS ${resource_files}
      COMMENT "Copying resources of bundle ${name}")
    add_custom_target(${name}_resources DEPENDS ${stamp})
    add_dependencies(${name} ${name}_resources)
  endif()
endfunction()
