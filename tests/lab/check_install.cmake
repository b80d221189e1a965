# Installs the build into a fresh prefix and checks what the lab needs there:
# the executable, its desktop entry starting it, its icon, and the demo sound
# where the executable looks for it (<prefix>/share/harmonics/1.wav).
# Needs -DBUILD_DIR=... -DPREFIX=...
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(executable "${PREFIX}/bin/harmonics-lab")
if(NOT EXISTS "${executable}")
  message(FATAL_ERROR "no executable at ${executable}")
endif()

set(entry "${PREFIX}/share/applications/harmonics-lab.desktop")
if(NOT EXISTS "${entry}")
  message(FATAL_ERROR "no desktop entry at ${entry}")
endif()
file(STRINGS "${entry}" exec_line REGEX "^Exec=")
file(STRINGS "${entry}" icon_line REGEX "^Icon=")
if(NOT exec_line STREQUAL "Exec=${executable} %f")
  message(FATAL_ERROR "the desktop entry does not start the installed lab: '${exec_line}'")
endif()
if(NOT icon_line STREQUAL "Icon=harmonics-lab")
  message(FATAL_ERROR "the desktop entry names no icon of ours: '${icon_line}'")
endif()

set(icon "${PREFIX}/share/icons/hicolor/scalable/apps/harmonics-lab.svg")
if(NOT EXISTS "${icon}")
  message(FATAL_ERROR "no icon at ${icon}")
endif()
file(READ "${icon}" svg)
if(NOT svg MATCHES "<svg[ >]")
  message(FATAL_ERROR "the icon is not an SVG drawing")
endif()

set(sound "${PREFIX}/share/harmonics/1.wav")
if(NOT EXISTS "${sound}")
  message(FATAL_ERROR "no demo sound at ${sound}, where the installed lab looks for it")
endif()
