# Where `cmake --install` puts things: everything under the install prefix. The CUPS folders
# default to the installed CUPS's own (cups-config) taken relative to /usr, so that with the
# prefix /usr the scheduler finds the filter and `lpinfo -m` the PPD, and with any other prefix
# they lie under it in the same shape. Each folder is a cache variable a packager may set.
include(GNUInstallDirs)

# wq_cups_default(<var> <cups folder> <subfolder> <description>)
function(wq_cups_default var cups_dir sub description)
  set(usr /usr)
  cmake_path(IS_PREFIX usr "${cups_dir}" NORMALIZE under_usr)
  if(under_usr)
    file(RELATIVE_PATH dir /usr ${cups_dir})
  elseif(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    set(dir ${cups_dir})
  else()
    cmake_path(RELATIVE_PATH cups_dir BASE_DIRECTORY / OUTPUT_VARIABLE dir)
  endif()
  set(${var} ${dir}/${sub} CACHE PATH "${description} (relative: under the prefix)")
endfunction()
wq_cups_default(WQ_CUPS_FILTER_DIR ${CUPS_SERVERBIN} filter "Folder the CUPS filter goes to")
wq_cups_default(WQ_CUPS_PPD_DIR ${CUPS_DATADIR} model "Folder the family PPD goes to")

# The platform library and the pane bundles are private to wqprint, which finds them from its
# own location.
set(WQ_INSTALL_PRIVATE_DIR ${CMAKE_INSTALL_LIBDIR}/wqseries CACHE PATH
    "Folder of the platform library and the pane bundles (relative: under the prefix)")
set(WQ_INSTALL_PLUGIN_DIR ${WQ_INSTALL_PRIVATE_DIR}/PlugIns)

# The private folder as the installed program sees it from its own folder.
cmake_path(ABSOLUTE_PATH CMAKE_INSTALL_BINDIR BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX}
           OUTPUT_VARIABLE wq_bin_dir)
cmake_path(ABSOLUTE_PATH WQ_INSTALL_PRIVATE_DIR BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX}
           OUTPUT_VARIABLE wq_private_dir)
file(RELATIVE_PATH WQ_PRIVATE_DIR_FROM_BIN ${wq_bin_dir} ${wq_private_dir})

# The filter folder as the installed program sees it from its own folder (the sheet preview runs
# the filters installed with it).
cmake_path(ABSOLUTE_PATH WQ_CUPS_FILTER_DIR BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX}
           OUTPUT_VARIABLE wq_filter_dir)
file(RELATIVE_PATH WQ_FILTER_DIR_FROM_BIN ${wq_bin_dir} ${wq_filter_dir})
