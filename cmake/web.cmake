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
file(GLOB cellsources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/cells/*.cpp)
set(enginesources ${VANTOR_CORE} ${VANTOR_MAIN} ${cellsources} ${enginewebdir}/port.cpp)

# The functions that wait on the page (port.cpp's EM_ASYNC_JS) are the ones
# Asyncify may unwind through.
set(engineflags -std=c++17 -O2 -Wall -Wextra -fno-exceptions -fno-rtti
  -sENVIRONMENT=web -sSINGLE_FILE=1 -sMODULARIZE=1 -sEXPORT_NAME=createEngine
  -sFILESYSTEM=0 -sASYNCIFY
  -sASYNCIFY_IMPORTS=pagereadkey,pagesleep,pagelogopen,pagelogwrite)
if(VANTOR_WERROR)
  list(APPEND engineflags -Werror)
endif()

# emcc's own tools need Debian's acorn, which a node from elsewhere finds
# only through NODE_PATH.
add_custom_command(OUTPUT ${WEB_OUTPUT_DIR}/vantor.js
  COMMAND ${CMAKE_COMMAND} -E make_directory ${WEB_OUTPUT_DIR}
  COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
    ${VANTOR_EMCC} ${engineflags} ${enginesources} -o ${WEB_OUTPUT_DIR}/vantor.js
  DEPENDS ${enginesources} ${CMAKE_SOURCE_DIR}/engine/engine.h
    ${CMAKE_SOURCE_DIR}/engine/platform.h ${CMAKE_SOURCE_DIR}/engine/cells/cells.h
  COMMENT "Building the engine for the web page"
  VERBATIM)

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
