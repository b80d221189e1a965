# Installs the build into a fresh prefix and checks that the desktop entry
# starts an installed executable in a folder that holds the demo sound.
# Needs -DBUILD_DIR=... -DPREFIX=...
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(entry "${PREFIX}/share/applications/harmonics.desktop")
if(NOT EXISTS "${entry}")
  message(FATAL_ERROR "no desktop entry at ${entry}")
endif()
file(STRINGS "${entry}" exec_line REGEX "^Exec=")
file(STRINGS "${entry}" path_line REGEX "^Path=")
string(REGEX REPLACE "^Exec=" "" executable "${exec_line}")
string(REGEX REPLACE "^Path=" "" folder "${path_line}")

if(NOT IS_ABSOLUTE "${executable}" OR NOT EXISTS "${executable}" OR IS_DIRECTORY "${executable}")
  message(FATAL_ERROR "Exec does not name an installed file: '${executable}'")
endif()
cmake_path(IS_PREFIX PREFIX "${executable}" NORMALIZE inside)
if(NOT inside)
  message(FATAL_ERROR "Exec points outside the prefix: ${executable}")
endif()
if(NOT EXISTS "${folder}/1.wav")
  message(FATAL_ERROR "Path '${folder}' holds no 1.wav")
endif()
file(SIZE "${folder}/1.wav" sound_size)
if(sound_size LESS 17302)
  message(FATAL_ERROR "the installed demo sound is too short to load: ${sound_size} bytes")
endif()
