# wq_string_tables(<var> <folder> <language>...): the strings files <folder>/<language>.strings
# ("English" = "translation"; the panes' format) as C++ initialisers of {language, text} pairs,
# one a line, for a generated source that embeds them, so that a program finds its
# translations wherever it is installed. A change to a file configures the build again.
function(wq_string_tables var folder)
  set(tables "")
  foreach(language IN LISTS ARGN)
    set(file ${folder}/${language}.strings)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
    file(READ ${file} text)
    string(APPEND tables "      {\"${language}\", R\"wqstrings(${text})wqstrings\"},\n")
  endforeach()
  set(${var} "${tables}" PARENT_SCOPE)
endfunction()
