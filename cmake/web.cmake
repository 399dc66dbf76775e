# The web page: build/web/index.html with the engine compiled to WebAssembly
# by Debian's emscripten (vantor.js, createEngine), the calculator beside it
# (setup/web/build.cmake: vantorset.js, createCalc), and the page's own
# scripts and style. Each program is one classic script with its WebAssembly
# inside, so the page works opened from the file system as well as from a
# server, and fetches nothing. The target `web` is part of the default build
# when emcc is found.

find_program(VANTOR_EMCC emcc)
if(NOT VANTOR_EMCC)
  message(STATUS "web page: not built (it needs emcc, Debian's emscripten)")
  return()
endif()

set(WEB_OUTPUT_DIR ${CMAKE_BINARY_DIR}/web)
set(enginewebdir ${CMAKE_SOURCE_DIR}/engine/web)

# One WebAssembly program of the page, OUTPUT in build/web: emcc with FLAGS,
# and -Werror where warnings are errors. emcc's own tools need Debian's
# acorn, which a node from elsewhere finds only through NODE_PATH.
function(emccprogram output)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "COMMENT" "SOURCES;FLAGS;DEPENDS")
  set(flags ${arg_FLAGS})
  if(VANTOR_WERROR)
    list(APPEND flags -Werror)
  endif()
  add_custom_command(OUTPUT ${WEB_OUTPUT_DIR}/${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${WEB_OUTPUT_DIR}
    COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
      ${VANTOR_EMCC} ${flags} ${arg_SOURCES} -o ${WEB_OUTPUT_DIR}/${output}
    DEPENDS ${arg_SOURCES} ${arg_DEPENDS}
    COMMENT "${arg_COMMENT}"
    VERBATIM)
endfunction()

# The functions that wait on the page (port.cpp's EM_ASYNC_JS) are the ones
# Asyncify may unwind through.
emccprogram(vantor.js
  SOURCES ${VANTOR_CORE} ${VANTOR_MAIN} ${VANTOR_CELLS} ${VANTOR_CP437} ${enginewebdir}/port.cpp
  FLAGS -std=c++17 -O2 -Wall -Wextra -fno-exceptions -fno-rtti
    -sENVIRONMENT=web -sSINGLE_FILE=1 -sMODULARIZE=1 -sEXPORT_NAME=createEngine
    -sFILESYSTEM=0 -sASYNCIFY
    -sASYNCIFY_IMPORTS=pagereadkey,pagesleep,pagelogopen,pagelogwrite
  DEPENDS ${CMAKE_SOURCE_DIR}/engine/engine.h ${CMAKE_SOURCE_DIR}/engine/platform.h
    ${CMAKE_SOURCE_DIR}/engine/cells/cells.h
  COMMENT "Building the engine for the web page")

# The page and the engine's side of its port, copied as they are.
file(GLOB pagefiles CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/web/*.html ${CMAKE_SOURCE_DIR}/web/*.css ${CMAKE_SOURCE_DIR}/web/*.js
  ${enginewebdir}/*.js)
set(pagecopies)
foreach(file ${pagefiles})
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${WEB_OUTPUT_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${file} ${WEB_OUTPUT_DIR}/${name}
    DEPENDS ${file}
    VERBATIM)
  list(APPEND pagecopies ${WEB_OUTPUT_DIR}/${name})
endforeach()

add_custom_target(web ALL DEPENDS ${WEB_OUTPUT_DIR}/vantor.js ${pagecopies})

include(${CMAKE_SOURCE_DIR}/setup/web/build.cmake OPTIONAL)
if(TARGET vantorset_web)
  add_dependencies(web vantorset_web)
endif()
