# Installs the build into fresh prefixes, one plain and one whose name holds
# characters that launchers treat specially, and checks that the desktop entry
# of each, read back as a launcher reads it, starts an installed executable in
# a folder that holds the demo sound.
# Needs -DBUILD_DIR=... -DROOT=... -DDEMO_SOUND=...

string(ASCII 1 placeholder)  # stands for an escaped backslash while the others are undone

# What a launcher makes of a string value: \\ \s \n \t \r undone.
function(read_string_value out value)
  string(REPLACE "\\\\" "${placeholder}" value "${value}")
  string(REPLACE "\\s" " " value "${value}")
  string(REPLACE "\\n" "\n" value "${value}")
  string(REPLACE "\\t" "\t" value "${value}")
  string(REPLACE "\\r" "\r" value "${value}")
  if(value MATCHES "\\\\")
    message(FATAL_ERROR "unknown escape in '${value}'")
  endif()
  string(REPLACE "${placeholder}" "\\" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# The one argument of an Exec value: unquoted, its escapes undone, %% made %.
function(read_exec_argument out value)
  read_string_value(value "${value}")
  if(value MATCHES "^\"(.*)\"$")
    set(value "${CMAKE_MATCH_1}")
    string(REPLACE "\\\\" "${placeholder}" value "${value}")
    string(ASCII 2 quote)
    string(ASCII 3 backtick)
    string(ASCII 4 dollar)
    string(REPLACE "\\\"" "${quote}" value "${value}")
    string(REPLACE "\\`" "${backtick}" value "${value}")
    string(REPLACE "\\$" "${dollar}" value "${value}")
    # Any of these left unescaped would end the argument or be expanded.
    if(value MATCHES "[\"`$\\\\]")
      message(FATAL_ERROR "Exec holds more than one argument or an unescaped character: '${value}'")
    endif()
    string(REPLACE "${placeholder}" "\\" value "${value}")
    string(REPLACE "${quote}" "\"" value "${value}")
    string(REPLACE "${backtick}" "`" value "${value}")
    string(REPLACE "${dollar}" "$" value "${value}")
  elseif(value MATCHES "[ \t\n\"'\\\\><~|&;$*?#()`]")
    message(FATAL_ERROR "Exec holds a reserved character outside double quotes: '${value}'")
  endif()
  string(REPLACE "%%" "${placeholder}" value "${value}")
  if(value MATCHES "%")
    message(FATAL_ERROR "Exec holds a field code: '${value}'")
  endif()
  string(REPLACE "${placeholder}" "%" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

function(check_prefix prefix)
  file(REMOVE_RECURSE "${prefix}")
  execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
                  RESULT_VARIABLE result OUTPUT_QUIET)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install --prefix '${prefix}' failed: ${result}")
  endif()

  set(entry "${prefix}/share/applications/harmonics.desktop")
  if(NOT EXISTS "${entry}")
    message(FATAL_ERROR "no desktop entry at ${entry}")
  endif()
  file(STRINGS "${entry}" exec_line REGEX "^Exec=")
  file(STRINGS "${entry}" path_line REGEX "^Path=")
  string(REGEX REPLACE "^Exec=" "" exec_value "${exec_line}")
  string(REGEX REPLACE "^Path=" "" path_value "${path_line}")
  read_exec_argument(executable "${exec_value}")
  read_string_value(folder "${path_value}")

  if(NOT executable STREQUAL "${prefix}/bin/harmonics")
    message(FATAL_ERROR "Exec reads as '${executable}', not the installed executable (line: ${exec_line})")
  endif()
  if(NOT EXISTS "${executable}" OR IS_DIRECTORY "${executable}")
    message(FATAL_ERROR "Exec does not name an installed file: '${executable}'")
  endif()
  if(NOT EXISTS "${folder}/1.wav")
    message(FATAL_ERROR "Path '${folder}' holds no 1.wav (line: ${path_line})")
  endif()
  cmake_path(IS_PREFIX prefix "${folder}" NORMALIZE inside)
  if(NOT inside)
    message(FATAL_ERROR "Path points outside the prefix: ${folder}")
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${folder}/1.wav" "${DEMO_SOUND}"
                  RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "the installed 1.wav is not the demo sound")
  endif()
endfunction()

check_prefix("${ROOT}/plain")
check_prefix("${ROOT}/inst dir, $HOME & 100% (x)")
