# The toolchain of the Win32 console programs, cross-built with mingw-w64
# for 32-bit Windows into ${VANTOR_WIN32_DIR}, statically linked so that they
# import nothing beyond KERNEL32 and msvcrt.
#
#   win32program(NAME SOURCES FLAGS)
#
# makes ${VANTOR_WIN32_DIR}/NAME.exe from the sources (a list), each
# compiled with the flags (a list), as part of the target `win32`, itself
# part of the default build. Each source is one custom command, so the host
# build needs no second toolchain set-up and configures as before when
# mingw-w64 is missing: then win32program makes nothing, the target `win32`
# does not exist and the tests under Wine report themselves as skipped.

set(VANTOR_WIN32_DIR ${CMAKE_BINARY_DIR}/win32)

if(VANTOR_CROSS)
  find_program(VANTOR_MINGW_CXX i686-w64-mingw32-g++)
  if(NOT VANTOR_MINGW_CXX)
    message(STATUS "i686-w64-mingw32-g++ not found: no Win32 programs")
  endif()
endif()
if(NOT VANTOR_CROSS OR NOT VANTOR_MINGW_CXX)
  function(win32program)
  endfunction()
  return()
endif()

set(win32flags -std=c++17 -O2 -Wall -Wextra -fno-exceptions -fno-rtti
  # Every floating-point operation rounded to double, as on the other builds.
  -msse2 -mfpmath=sse)
if(VANTOR_WERROR)
  list(APPEND win32flags -Werror)
endif()
# Linked statically and stripped (-s): the static C++ library brings its
# debugging sections along, which no user of the programs needs.
set(win32link -static -static-libgcc -static-libstdc++ -s)

file(MAKE_DIRECTORY ${VANTOR_WIN32_DIR}/obj)
add_custom_target(win32 ALL)

# win32compile(LIST SOURCE FLAGS...): one object under win32/obj, named
# after the source's path in the tree, appended to LIST, rebuilt when the
# source or any header it includes changes.
function(win32compile list source)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${source})
  string(REGEX REPLACE "[/.]" "_" name ${rel})
  set(object ${VANTOR_WIN32_DIR}/obj/${name}.o)
  add_custom_command(OUTPUT ${object}
    COMMAND ${VANTOR_MINGW_CXX} ${win32flags} ${ARGN} -MD -MF ${object}.d -c ${source} -o ${object}
    DEPENDS ${source}
    DEPFILE ${object}.d
    COMMENT "Win32 ${rel}"
    COMMAND_EXPAND_LISTS VERBATIM)
  set(${list} ${${list}} ${object} PARENT_SCOPE)
endfunction()

function(win32program name sources flags)
  set(objects)
  foreach(source ${sources})
    get_filename_component(source ${source} ABSOLUTE)
    win32compile(objects ${source} ${flags})
  endforeach()
  set(exe ${VANTOR_WIN32_DIR}/${name}.exe)
  add_custom_command(OUTPUT ${exe}
    COMMAND ${VANTOR_MINGW_CXX} ${win32flags} ${objects} ${win32link} -o ${exe}
    DEPENDS ${objects}
    COMMENT "Win32 ${name}.exe"
    VERBATIM)
  add_custom_target(win32_${name} DEPENDS ${exe})
  add_dependencies(win32 win32_${name})
endfunction()
