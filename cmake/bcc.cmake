# The toolchain of the DOS programs, flat .COM files of 8086 code compiled
# as C by dev86's bcc (bcc -ansi -Md) with its own start-up and C library,
# and the strict C89 check of the sources that bcc compiles, which needs only
# the host's gcc.
#
#   add_c89_check(NAME SOURCES src... [HEADERS header...] [DEFINES macro...])
#
# checks each source with gcc as strict C89 (-std=c89 -pedantic-errors,
# warnings as errors) in the target NAME, part of the default build: a
# construct that only C++ or a later C has fails the build there with a
# plain message, whether bcc is installed or not.
#
#   add_bcc_com(NAME OUTPUT FILE.COM SOURCES src...
#               [HEADERS header...] [DEFINES macro...])
#
# makes the target NAME, which writes ${DOS_OUTPUT_DIR}/FILE.COM, and
# FILE.map beside it (the linker's symbol table, with each function's
# address). SOURCES are C files (any extension: .cpp is fine, the file is
# compiled as C) or as86 assembly files ending in .s. Every such target is
# part of the target `dos`, itself part of the default build; without bcc
# add_bcc_com makes nothing, and the tests of the DOS programs are skipped.
#
# In both, HEADERS are the project's own headers that the sources include
# with #include "..."; the library's headers (<stdio.h>) need no mention.
# bcc's preprocessor reads an apostrophe inside a // comment as the start of
# a character constant, bcc does not know const, and C89 has no // comment.
# So every source and header is first copied into ${CMAKE_BINARY_DIR}/c89/NAME/
# (or bcc/NAME/), at its path relative to the source tree, with its comments
# taken out by the host's preprocessor (which leaves every directive in
# place), each line where it stands in the source and #line markers naming
# the source (cmake/strip.awk), so the messages of gcc and of bcc (which
# reads no marker but counts the same lines) point at the real lines. For
# bcc, const is defined away on its command line. Relative includes find the
# copies.

set(DOS_OUTPUT_DIR ${CMAKE_BINARY_DIR}/dos)

find_program(VANTOR_HOSTCC NAMES gcc)
find_program(VANTOR_AWK NAMES awk)
if(NOT VANTOR_HOSTCC OR NOT VANTOR_AWK)
  message(FATAL_ERROR "gcc and awk are needed for the C89 check of the engine and the calculator")
endif()

# The copy of a source or header in ${CMAKE_BINARY_DIR}/TREE/NAME without its
# comments; sets out to its path.
function(vantor_strip tree name file out)
  get_filename_component(file ${file} ABSOLUTE)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${file})
  if(rel MATCHES "^\\.\\./")
    get_filename_component(rel ${file} NAME)
  endif()
  string(REGEX REPLACE "\\.(cpp|cc|cxx)$" ".c" rel ${rel})
  set(copy ${CMAKE_BINARY_DIR}/${tree}/${name}/${rel})
  get_filename_component(dir ${copy} DIRECTORY)
  add_custom_command(OUTPUT ${copy}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${VANTOR_HOSTCC} -fpreprocessed -dD -E -x c ${file} -o ${copy}.pre
    COMMAND ${VANTOR_AWK} -v source=${file} -v copy=${copy} -f ${CMAKE_SOURCE_DIR}/cmake/strip.awk ${copy}.pre
    DEPENDS ${file} ${CMAKE_SOURCE_DIR}/cmake/strip.awk
    COMMENT "Taking the comments out of ${rel} for ${tree}"
    VERBATIM)
  set(${out} ${copy} PARENT_SCOPE)
endfunction()

# The copies of the headers; sets out to their paths.
function(vantor_strip_headers tree name out)
  set(copies)
  foreach(h ${ARGN})
    vantor_strip(${tree} ${name} ${h} copy)
    list(APPEND copies ${copy})
  endforeach()
  set(${out} ${copies} PARENT_SCOPE)
endfunction()

function(add_c89_check name)
  cmake_parse_arguments(ARG "" "" "SOURCES;HEADERS;DEFINES" ${ARGN})
  set(defines)
  foreach(d ${ARG_DEFINES})
    list(APPEND defines -D${d})
  endforeach()
  vantor_strip_headers(c89 ${name} headers ${ARG_HEADERS})
  set(stamps)
  foreach(src ${ARG_SOURCES})
    get_filename_component(src ${src} ABSOLUTE)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
    vantor_strip(c89 ${name} ${src} copy)
    set(stamp ${copy}.checked)
    add_custom_command(OUTPUT ${stamp}
      COMMAND ${VANTOR_HOSTCC} -std=c89 -pedantic-errors -Wall -Wextra -Werror -fsyntax-only
        ${defines} -x c ${copy}
      COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
      DEPENDS ${copy} ${headers}
      COMMENT "Checking ${rel} as strict C89"
      VERBATIM)
    list(APPEND stamps ${stamp})
  endforeach()
  add_custom_target(${name} ALL DEPENDS ${stamps})
endfunction()

if(NOT VANTOR_CROSS)
  function(add_bcc_com)
  endfunction()
  return()
endif()

add_custom_target(dos ALL)

find_program(BCC_COMPILER NAMES bcc)
find_program(BCC_LINKER NAMES ld86)
if(NOT BCC_COMPILER OR NOT BCC_LINKER)
  message(STATUS "8086 DOS programs: not built (they need bcc and ld86)")
  function(add_bcc_com)
  endfunction()
  return()
endif()

function(add_bcc_com name)
  cmake_parse_arguments(ARG "" "OUTPUT" "SOURCES;HEADERS;DEFINES" ${ARGN})
  if(NOT ARG_OUTPUT OR NOT ARG_SOURCES)
    message(FATAL_ERROR "add_bcc_com(${name}): OUTPUT and SOURCES are required")
  endif()
  set(defines)
  foreach(d ${ARG_DEFINES})
    list(APPEND defines -D${d})
  endforeach()
  vantor_strip_headers(bcc ${name} headers ${ARG_HEADERS})

  # Each object is named after its source's path in the tree, so that two
  # sources of the same name (screen.cpp, port.cpp) keep apart.
  set(objects)
  set(objdir ${CMAKE_BINARY_DIR}/bcc/${name}/objects)
  foreach(src ${ARG_SOURCES})
    get_filename_component(src ${src} ABSOLUTE)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
    string(REGEX REPLACE "[/.]" "_" stem ${rel})
    set(obj ${objdir}/${stem}.o)
    set(input ${src})
    if(NOT src MATCHES "\\.s$")
      vantor_strip(bcc ${name} ${src} input)
    endif()
    add_custom_command(OUTPUT ${obj}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${objdir}
      COMMAND ${BCC_COMPILER} -ansi -Md -Dconst= ${defines} -c -o ${obj} ${input}
      DEPENDS ${input} ${headers}
      COMMENT "Compiling ${rel} for the 8086 with bcc"
      VERBATIM)
    list(APPEND objects ${obj})
  endforeach()

  set(com ${DOS_OUTPUT_DIR}/${ARG_OUTPUT})
  get_filename_component(stem ${ARG_OUTPUT} NAME_WE)
  # bcc links with ld86 and its DOS library; -X-M makes ld86 print the
  # symbol table, kept as the map.
  add_custom_command(OUTPUT ${com}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${DOS_OUTPUT_DIR}
    COMMAND ${BCC_COMPILER} -ansi -Md -X-M -o ${com} ${objects} > ${DOS_OUTPUT_DIR}/${stem}.map
    DEPENDS ${objects}
    COMMENT "Linking 8086 DOS program ${ARG_OUTPUT}")
  add_custom_target(${name} DEPENDS ${com})
  add_dependencies(dos ${name})
endfunction()
