# Each target's include path names only the folders it may include. A folder's
# include root is a directory of the build tree whose one entry links to the
# folder, so that "analysis/x.h" is found through analysis's root and through
# nothing else: the project's root is on no include path, and an include across
# the layers of CONTRIBUTING.md fails to compile unless the target links that
# layer (tests/layers proves it).
#
#   harmonics_include_root(TARGET PUBLIC|PRIVATE [FOLDER])
#
# FOLDER, relative to the project's root, is the calling folder unless given.
# A library exports its root PUBLIC; a program keeps its own PRIVATE.
function(harmonics_include_root target scope)
  if(ARGC GREATER 2)
    set(folder "${ARGV2}")
  else()
    file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  string(REPLACE "/" "_" root_name "${folder}")
  set(root "${PROJECT_BINARY_DIR}/include_roots/${root_name}")
  get_filename_component(link_parent "${root}/${folder}" DIRECTORY)
  file(MAKE_DIRECTORY "${link_parent}")
  file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${folder}" "${root}/${folder}" SYMBOLIC)
  target_include_directories(${target} ${scope} "$<BUILD_INTERFACE:${root}>")
endfunction()
