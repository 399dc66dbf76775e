# The Win32 console programs, cross-built with mingw-w64 for 32-bit Windows:
# build/win32/Vantor32.exe (the engine on the console port) and
# build/win32/VantorSet32.exe (the calculator), both statically linked so
# that they import nothing beyond KERNEL32 and msvcrt. Each source is one
# custom command, so the host build needs no second toolchain set-up and
# configures as before when mingw-w64 is missing; then the target `win32`
# does not exist and the tests under Wine report themselves as skipped.

find_program(VANTOR_MINGW_CXX i686-w64-mingw32-g++)
if(NOT VANTOR_MINGW_CXX)
  message(STATUS "i686-w64-mingw32-g++ not found: no Win32 programs")
  return()
endif()
set(VANTOR_WIN32_DIR ${CMAKE_BINARY_DIR}/win32)

set(win32flags -std=c++17 -O2 -Wall -Wextra -fno-exceptions -fno-rtti
  # Every floating-point operation rounded to double, as on the other builds.
  -msse2 -mfpmath=sse)
if(VANTOR_WERROR)
  list(APPEND win32flags -Werror)
endif()
set(win32link -static -static-libgcc -static-libstdc++)

# win32compile(LIST SOURCE FLAGS...): one object under win32/obj, appended to
# LIST, rebuilt when the source or any header it includes changes.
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

# win32program(NAME SOURCES FLAGS): NAME.exe from the sources, each compiled
# with the flags.
function(win32program name sources flags)
  set(objects)
  foreach(source ${sources})
    win32compile(objects ${source} ${flags})
  endforeach()
  set(exe ${VANTOR_WIN32_DIR}/${name}.exe)
  add_custom_command(OUTPUT ${exe}
    COMMAND ${VANTOR_MINGW_CXX} ${win32flags} ${objects} ${win32link} -o ${exe}
    DEPENDS ${objects}
    COMMENT "Win32 ${name}.exe"
    VERBATIM)
  set_property(GLOBAL APPEND PROPERTY VANTOR_WIN32_EXES ${exe})
endfunction()

file(MAKE_DIRECTORY ${VANTOR_WIN32_DIR}/obj)

set(consoleport ${CMAKE_SOURCE_DIR}/engine/console)
win32program(Vantor32
  "${VANTOR_CORE};${VANTOR_MAIN};${VANTOR_STDLOG};${consoleport}/adapter.cpp;${consoleport}/console.cpp;${consoleport}/keyboard.cpp"
  "-DPORT_ARROW224=1;-I${consoleport}/win32")
# printf from the mingw-w64 library rather than msvcrt's, which rounds a
# double to 17 significant digits: a whole double prints every digit, as on
# POSIX.
# In a console window of its own it waits for a key before the window closes
# (setup/win32/hold.cpp).
win32program(VantorSet32 "${CMAKE_SOURCE_DIR}/setup/vantorset.cpp;${CMAKE_SOURCE_DIR}/setup/win32/hold.cpp"
  "-D__USE_MINGW_ANSI_STDIO=1;-DSETUP_HOLD=1")
# The tests' console reader, run under Wine beside the engine.
win32program(conrun ${CMAKE_SOURCE_DIR}/tests/console/conrun.cpp "")
# The tests' start of a program in a console of its own.
win32program(newconsole ${CMAKE_SOURCE_DIR}/tests/setup/newconsole.cpp "")

get_property(win32exes GLOBAL PROPERTY VANTOR_WIN32_EXES)
add_custom_target(win32 ALL DEPENDS ${win32exes})
