# Writes a desktop entry at install time, for the prefix actually installed
# to (cmake --install --prefix and CPack may differ from the configured one).
# Needs DESKTOP_ENTRY_TEMPLATE, DESKTOP_ENTRY_FILE and DESKTOP_ENTRY_EXECUTABLE;
# DESKTOP_ENTRY_FOLDER is optional. The template may use @HARMONICS_EXEC@ (the
# executable as the first argument of Exec), @HARMONICS_TRYEXEC@ and
# @HARMONICS_PATH@ (the folder, for Path).

# Escapes that every string value of a desktop entry takes.
function(desktop_string_value out value)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\n" "\\n" value "${value}")
  string(REPLACE "\t" "\\t" value "${value}")
  string(REPLACE "\r" "\\r" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# One argument of an Exec line: in double quotes when it holds a character
# that launchers treat specially, with ", `, $ and \ escaped inside the quotes;
# % is doubled, since it starts a field code. The string escapes come last:
# launchers undo them first.
function(desktop_exec_argument out value)
  if(value MATCHES "[ \t\n\"'\\\\><~|&;$*?#()`]")
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\"" "\\\"" value "${value}")
    string(REPLACE "`" "\\`" value "${value}")
    string(REPLACE "$" "\\$" value "${value}")
    set(value "\"${value}\"")
  endif()
  string(REPLACE "%" "%%" value "${value}")
  desktop_string_value(value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

desktop_exec_argument(HARMONICS_EXEC "${DESKTOP_ENTRY_EXECUTABLE}")
# TryExec and Path are plain strings: launchers take them whole, without unquoting.
desktop_string_value(HARMONICS_TRYEXEC "${DESKTOP_ENTRY_EXECUTABLE}")
desktop_string_value(HARMONICS_PATH "${DESKTOP_ENTRY_FOLDER}")
message(STATUS "Installing: ${DESKTOP_ENTRY_FILE}")
configure_file("${DESKTOP_ENTRY_TEMPLATE}" "${DESKTOP_ENTRY_FILE}" @ONLY)
