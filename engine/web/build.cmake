# The web page: build/web/index.html with the engine compiled to WebAssembly
# by Debian's emscripten (vantor.js, createEngine), the calculator beside it
# (setup/web/build.cmake: vantorset.js, createCalc), and the page's own
# script and style. Each program is one classic script with its WebAssembly
# inside, and the page's ES modules (web/*.js and this folder's) are bundled
# by esbuild from their entry, web/main.js, into one classic script,
# main.js, so the page works opened from the file system as well as from a
# server. The target `web` is part of the default build when emcc is found.
#
# The page's npm packages come from web/package-lock.json: the build runs
# npm ci itself when web/node_modules is missing or older than the lock file.
# They give the page its bundler (esbuild), its chart (uPlot, copied in) and
# its service worker (written by Workbox's workbox-build,
# web/tools/makesw.js), which keeps every file for use offline. Where npm is
# missing, or with -DVANTOR_NPM=OFF, Debian's esbuild bundles the page, which
# is built without its chart and its service worker, and its index.html
# names neither.

find_program(VANTOR_EMCC emcc)
if(NOT VANTOR_EMCC)
  message(STATUS "web page: not built (it needs emcc, Debian's emscripten)")
  return()
endif()

set(WEB_OUTPUT_DIR ${CMAKE_BINARY_DIR}/web)
set(enginewebdir ${CMAKE_CURRENT_LIST_DIR})

find_program(VANTOR_NPM npm)
find_program(VANTOR_NODE node)
find_program(VANTOR_PYTHON3 python3)  # emscripten's own tools run on it too
set(webdir ${CMAKE_SOURCE_DIR}/web)
set(webtools ${webdir}/tools)
set(webmodules ${webdir}/node_modules)
set(withnpm OFF)
set(bundleflags)
if(VANTOR_NPM AND VANTOR_NODE)
  set(withnpm ON)
  set(esbuild ${webmodules}/.bin/esbuild)
  set(bundler ${webmodules}/.package-lock.json)  # npm ci installs it
else()
  find_program(VANTOR_ESBUILD esbuild)
  if(NOT VANTOR_ESBUILD)
    message(STATUS "web page: not built (without npm it needs esbuild, Debian's package)")
    return()
  endif()
  set(esbuild ${VANTOR_ESBUILD})
  set(bundler ${VANTOR_ESBUILD})
  # decimal.js, the tables of functions' arithmetic, comes from npm too:
  # without it the page says that it has no tables of functions.
  set(bundleflags --alias:decimal.js=${webtools}/nodecimal.js)
  message(STATUS "web page: without npm, built without its chart and its service worker")
endif()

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

# npm ci keeps its own record of what it installed, node_modules/.package-lock.json,
# which is the step's output: missing, or older than the lock file, it runs.
set(npmstamp ${webmodules}/.package-lock.json)
if(withnpm)
  add_custom_command(OUTPUT ${npmstamp}
    COMMAND ${VANTOR_NPM} ci --no-audit --no-fund --loglevel=error
    COMMAND ${CMAKE_COMMAND} -E touch ${npmstamp}
    DEPENDS ${CMAKE_SOURCE_DIR}/web/package.json ${CMAKE_SOURCE_DIR}/web/package-lock.json
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/web
    COMMENT "Installing the web page's npm packages (npm ci)"
    VERBATIM)
endif()

# The page's script: its modules bundled into one classic script that
# defines no global (an IIFE), as index.html loads it.
file(GLOB pagemodules CONFIGURE_DEPENDS ${webdir}/*.js ${enginewebdir}/*.js)
add_custom_command(OUTPUT ${WEB_OUTPUT_DIR}/main.js
  COMMAND ${esbuild} ${webdir}/main.js --bundle --format=iife --log-level=warning ${bundleflags}
    --outfile=${WEB_OUTPUT_DIR}/main.js
  DEPENDS ${pagemodules} ${bundler}
  COMMENT "Bundling the web page's script (esbuild)"
  VERBATIM)

# The page's style and manifest, copied as they are; index.html without
# the lines of the files that this build does not make.
set(uplotfiles uPlot.iife.min.js uPlot.min.css)
file(GLOB pagefiles CONFIGURE_DEPENDS ${webdir}/*.html ${webdir}/*.css ${webdir}/*.webmanifest)
set(pagecopies ${WEB_OUTPUT_DIR}/main.js)
foreach(file ${pagefiles})
  get_filename_component(name ${file} NAME)
  if(name STREQUAL "index.html")
    set(leave)
    if(NOT withnpm)
      string(JOIN "|" leave ${uplotfiles} sw.js)
    endif()
    add_custom_command(OUTPUT ${WEB_OUTPUT_DIR}/${name}
      COMMAND ${CMAKE_COMMAND} -DSOURCE=${file} -DOUTPUT=${WEB_OUTPUT_DIR}/${name} -DLEAVE=${leave}
        -P ${webtools}/webindex.cmake
      DEPENDS ${file} ${webtools}/webindex.cmake
      VERBATIM)
  else()
    add_custom_command(OUTPUT ${WEB_OUTPUT_DIR}/${name}
      COMMAND ${CMAKE_COMMAND} -E copy ${file} ${WEB_OUTPUT_DIR}/${name}
      DEPENDS ${file}
      VERBATIM)
  endif()
  list(APPEND pagecopies ${WEB_OUTPUT_DIR}/${name})
endforeach()

# The app's icons, drawn by web/tools/icon.py.
set(icons ${WEB_OUTPUT_DIR}/icon-192.png ${WEB_OUTPUT_DIR}/icon-512.png)
add_custom_command(OUTPUT ${icons}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${WEB_OUTPUT_DIR}
  COMMAND ${VANTOR_PYTHON3} ${webtools}/icon.py ${WEB_OUTPUT_DIR} 192 512
  DEPENDS ${webtools}/icon.py
  COMMENT "Drawing the web page's icons"
  VERBATIM)

# uPlot, the log panel's chart library.
set(uplotcopies)
if(withnpm)
  set(uplotdist ${webmodules}/uplot/dist)
  list(TRANSFORM uplotfiles PREPEND ${WEB_OUTPUT_DIR}/ OUTPUT_VARIABLE uplotcopies)
  add_custom_command(OUTPUT ${uplotcopies}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${WEB_OUTPUT_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy ${uplotfiles} ${WEB_OUTPUT_DIR}
    WORKING_DIRECTORY ${uplotdist}
    DEPENDS ${npmstamp}
    COMMENT "Copying uPlot for the web page"
    VERBATIM)
endif()

set(webfiles ${WEB_OUTPUT_DIR}/vantor.js ${pagecopies} ${icons} ${uplotcopies})
add_custom_target(webfiles ALL DEPENDS ${webfiles})

include(${CMAKE_SOURCE_DIR}/setup/web/build.cmake)
list(APPEND webfiles ${WEB_OUTPUT_DIR}/vantorset.js)

# The service worker comes last, over every file of the page; `web` is the
# whole page. Its files are made by the targets it depends on, so the
# worker's step only reads them.
set(serviceworker)
if(withnpm)
  set(serviceworker ${WEB_OUTPUT_DIR}/sw.js)
  add_custom_command(OUTPUT ${serviceworker}
    COMMAND ${VANTOR_NODE} ${webtools}/makesw.js ${WEB_OUTPUT_DIR}
    DEPENDS ${webfiles} ${webtools}/makesw.js ${npmstamp}
    COMMENT "Writing the web page's service worker (Workbox)"
    VERBATIM)
endif()
add_custom_target(web ALL DEPENDS ${serviceworker})
add_dependencies(web webfiles vantorset_web)
