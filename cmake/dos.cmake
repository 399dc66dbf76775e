# The DOS programs: flat .COM files for 16-bit real mode, compiled by the
# host's g++ with -m16 and linked with dosrt, our own small run time, in
# place of a C library. The target `dos` builds them all into
# ${CMAKE_BINARY_DIR}/dos; it is part of the default build.
#
#   add_dos_com(NAME OUTPUT FILE.COM SOURCES src...
#               [DEFINES macro...] [OPTIONS flag...] [INCLUDES dir...])
#
# makes the target NAME, which writes ${CMAKE_BINARY_DIR}/dos/FILE.COM (and
# FILE.map beside it) from the sources and dosrt.

set(DOS_OUTPUT_DIR ${CMAKE_BINARY_DIR}/dos)
# The calculator is 8086 code by bcc.
include(${CMAKE_SOURCE_DIR}/setup/dos.cmake)
set(DOSRT_DIR ${CMAKE_SOURCE_DIR}/dosrt)

find_program(DOS_LD NAMES ld)
find_program(DOS_OBJCOPY NAMES objcopy)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -m16 -print-file-name=include
  OUTPUT_VARIABLE DOS_GCC_INCLUDE OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)

if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR NOT DOS_LD OR NOT DOS_OBJCOPY
   OR NOT EXISTS "${DOS_GCC_INCLUDE}/stdarg.h")
  message(STATUS "DOS programs: not built (they need g++, ld and objcopy)")
  set(DOS_BUILD OFF)
  function(add_dos_com)
  endfunction()
  return()
endif()
set(DOS_BUILD ON)

# Real mode on a 386: 32-bit registers with operand prefixes, no library.
set(DOS_CXX_OPTIONS
  -m16 -march=i386 -ffreestanding -fno-exceptions -fno-rtti -nostdlib -nostdinc
  -fno-pic -fno-pie -fno-asynchronous-unwind-tables -fno-threadsafe-statics
  -fno-stack-protector -Os -Wall -Wextra
  # The compiler's own freestanding headers (stdarg.h), given as an option:
  # CMake drops the compiler's implicit directories from the include path.
  "SHELL:-isystem ${DOS_GCC_INCLUDE}")
if(VANTOR_WERROR)
  list(APPEND DOS_CXX_OPTIONS -Werror)
endif()

# Sets a DOS object library's flags in place of those of the host build.
function(dos_objects target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEFINES;OPTIONS;INCLUDES" ${ARGN})
  add_library(${target} OBJECT EXCLUDE_FROM_ALL ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES
    COMPILE_OPTIONS "${DOS_CXX_OPTIONS};${ARG_OPTIONS}"
    COMPILE_DEFINITIONS "${ARG_DEFINES}"
    INCLUDE_DIRECTORIES "${ARG_INCLUDES};${DOSRT_DIR}/include"
    POSITION_INDEPENDENT_CODE OFF)
endfunction()

dos_objects(dosrt
  SOURCES ${DOSRT_DIR}/start.cpp ${DOSRT_DIR}/dos.cpp ${DOSRT_DIR}/string.cpp
          ${DOSRT_DIR}/stdio.cpp ${DOSRT_DIR}/format.cpp)
# The compiler must not turn these loops into calls of memcpy or memset.
set_source_files_properties(${DOSRT_DIR}/string.cpp PROPERTIES
  COMPILE_OPTIONS "-fno-builtin;-fno-tree-loop-distribute-patterns")

if(NOT TARGET dos)
  add_custom_target(dos ALL)
endif()

function(add_dos_com name)
  cmake_parse_arguments(ARG "" "OUTPUT" "SOURCES;DEFINES;OPTIONS;INCLUDES" ${ARGN})
  if(NOT ARG_OUTPUT OR NOT ARG_SOURCES)
    message(FATAL_ERROR "add_dos_com(${name}): OUTPUT and SOURCES are required")
  endif()
  dos_objects(${name}_objects SOURCES ${ARG_SOURCES} DEFINES ${ARG_DEFINES}
    OPTIONS ${ARG_OPTIONS} INCLUDES ${ARG_INCLUDES})
  get_filename_component(stem ${ARG_OUTPUT} NAME_WE)
  set(com ${DOS_OUTPUT_DIR}/${ARG_OUTPUT})
  set(elf ${DOS_OUTPUT_DIR}/${stem}.elf)
  set(objects $<TARGET_OBJECTS:${name}_objects> $<TARGET_OBJECTS:dosrt>)
  add_custom_command(OUTPUT ${com}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${DOS_OUTPUT_DIR}
    COMMAND ${DOS_LD} -m elf_i386 -nostdlib --no-warn-rwx-segments -T ${DOSRT_DIR}/com.ld
            -Map ${DOS_OUTPUT_DIR}/${stem}.map -o ${elf} ${objects}
    COMMAND ${DOS_OBJCOPY} -O binary ${elf} ${com}
    DEPENDS ${objects} ${DOSRT_DIR}/com.ld
    COMMAND_EXPAND_LISTS
    COMMENT "Linking DOS program ${ARG_OUTPUT}")
  add_custom_target(${name} DEPENDS ${com})
  add_dependencies(${name} ${name}_objects dosrt)
  add_dependencies(dos ${name})
endfunction()

include(${CMAKE_SOURCE_DIR}/engine/dos/build.cmake OPTIONAL)
