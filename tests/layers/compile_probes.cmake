# Builds each probe of tests/layers/CMakeLists.txt and checks the compiler's
# answer, printing it: a refused include must fail on that very header, not
# being found; an allowed one must compile.
#
#   cmake -DBUILD_DIR=DIR -DEXPECT=refused|allowed -DPROBES=name|target|header,... -P compile_probes.cmake

cmake_minimum_required(VERSION 3.25)

string(REPLACE "," ";" probes "${PROBES}")
if(NOT probes)
  message(FATAL_ERROR "no probes given")
endif()

set(failures "")
foreach(probe IN LISTS probes)
  string(REPLACE "|" ";" fields "${probe}")
  list(GET fields 0 name)
  list(GET fields 1 target)
  list(GET fields 2 header)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${name}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  # The compiler's own lines: GCC's "fatal error: x.h: No such file or
  # directory", Clang's "fatal error: 'x.h' file not found".
  string(REGEX MATCHALL "[^\n]*(error|warning)[^\n]*" said "${output}")
  list(JOIN said "\n    " said)
  string(REPLACE "." "\\." header_pattern "${header}")
  if(EXPECT STREQUAL "refused")
    if(status EQUAL 0)
      list(APPEND failures "${target} may include ${header}: it compiled")
    elseif(NOT output MATCHES "'?${header_pattern}'?:? (No such file or directory|file not found)")
      list(APPEND failures "${target} including ${header} failed, but not for want of the header:\n${output}")
    else()
      message(STATUS "${target} including ${header} is refused:\n    ${said}")
    endif()
  else()
    if(NOT status EQUAL 0)
      list(APPEND failures "${target} including ${header} does not compile:\n${output}")
    else()
      message(STATUS "${target} including ${header} compiles")
    endif()
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n" failures)
  message(FATAL_ERROR "${failures}")
endif()
