# DOS programs of 8086 code: flat .COM files compiled as C by dev86's bcc
# (bcc -ansi -Md), with its own start-up and C library. Every one of them is
# built into ${CMAKE_BINARY_DIR}/dos by the target `dos`, part of the default
# build.
#
#   add_bcc_com(NAME OUTPUT FILE.COM SOURCES src...
#               [HEADERS header...] [DEFINES macro...] [C89 src...])
#
# makes the target NAME, which writes ${CMAKE_BINARY_DIR}/dos/FILE.COM, and
# FILE.map beside it (the linker's symbol table, with each function's
# address). SOURCES are C files (any extension: .cpp is fine, the file is
# compiled as C) or as86 assembly files ending in .s. HEADERS are the
# project's own headers that the sources include with #include "..."; the
# library's headers (<stdio.h>) need no mention.
#
# bcc's preprocessor reads an apostrophe inside a // comment as the start of
# a character constant, and bcc does not know const. So every C source and
# header is first copied into ${CMAKE_BINARY_DIR}/bcc/NAME/, at its path
# relative to the source tree, with its comments taken out by the host's
# preprocessor (which leaves every directive in place), and const is defined
# away on bcc's command line. Relative includes find the copies.
#
# The sources named after C89 are compiled like the others and, beforehand,
# checked by the host's compiler as strict C89 (-std=c89 -pedantic-errors,
# warnings as errors): a construct that only C++ or a later C has fails the
# build there with a plain message.

set(DOS_OUTPUT_DIR ${CMAKE_BINARY_DIR}/dos)

find_program(BCC_COMPILER NAMES bcc)
find_program(BCC_LINKER NAMES ld86)
find_program(BCC_HOSTCC NAMES gcc cc)

if(NOT BCC_COMPILER OR NOT BCC_LINKER OR NOT BCC_HOSTCC)
  message(STATUS "8086 DOS programs: not built (they need bcc, ld86 and gcc)")
  function(add_bcc_com)
  endfunction()
  return()
endif()
# The copy of a source or header without its comments; sets out to its path.
function(bcc_strip name file out)
  get_filename_component(file ${file} ABSOLUTE)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${file})
  if(rel MATCHES "^\\.\\./")
    get_filename_component(rel ${file} NAME)
  endif()
  string(REGEX REPLACE "\\.(cpp|cc|cxx)$" ".c" rel ${rel})
  set(copy ${CMAKE_BINARY_DIR}/bcc/${name}/${rel})
  get_filename_component(dir ${copy} DIRECTORY)
  add_custom_command(OUTPUT ${copy}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${BCC_HOSTCC} -fpreprocessed -dD -E -P -x c ${file} -o ${copy}
    DEPENDS ${file}
    COMMENT "Taking the comments out of ${rel} for bcc"
    VERBATIM)
  set(${out} ${copy} PARENT_SCOPE)
endfunction()

function(add_bcc_com name)
  cmake_parse_arguments(ARG "" "OUTPUT" "SOURCES;HEADERS;DEFINES;C89" ${ARGN})
  if(NOT ARG_OUTPUT OR NOT (ARG_SOURCES OR ARG_C89))
    message(FATAL_ERROR "add_bcc_com(${name}): OUTPUT and SOURCES are required")
  endif()
  set(defines)
  foreach(d ${ARG_DEFINES})
    list(APPEND defines -D${d})
  endforeach()

  set(headers)
  foreach(h ${ARG_HEADERS})
    bcc_strip(${name} ${h} copy)
    list(APPEND headers ${copy})
  endforeach()

  set(c89)
  foreach(src ${ARG_C89})
    get_filename_component(src ${src} ABSOLUTE)
    list(APPEND c89 ${src})
  endforeach()

  set(objects)
  set(objdir ${CMAKE_BINARY_DIR}/bcc/${name}/objects)
  foreach(src ${ARG_SOURCES} ${c89})
    get_filename_component(src ${src} ABSOLUTE)
    get_filename_component(stem ${src} NAME_WE)
    set(obj ${objdir}/${stem}.o)
    set(input ${src})
    set(check)
    if(NOT src MATCHES "\\.s$")
      bcc_strip(${name} ${src} input)
      if(src IN_LIST c89)
        set(check COMMAND ${BCC_HOSTCC} -std=c89 -pedantic-errors -Wall -Wextra -Werror
          -fsyntax-only ${defines} -x c ${input})
      endif()
    endif()
    add_custom_command(OUTPUT ${obj}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${objdir}
      ${check}
      COMMAND ${BCC_COMPILER} -ansi -Md -Dconst= ${defines} -c -o ${obj} ${input}
      DEPENDS ${input} ${headers}
      COMMENT "Compiling ${stem} for the 8086 with bcc"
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
