# The calculator for the web page: setup/vantorset.cpp, unchanged, compiled
# by emcc into one classic script, build/web/vantorset.js, with the
# WebAssembly inside (no fetch, so the page works from file://). It defines
# createCalc(options), a promise of a fresh instance; stdio.js connects its
# standard streams to the page's calculator panel (web/calc.js), and main is
# run through Asyncify so that a read waits for a typed line.
#
# The target also copies uPlot, the log panel's chart library, from the npm
# packages in web/node_modules into build/web.

find_program(VANTOR_EMCC emcc)
set(calcweb ${CMAKE_BINARY_DIR}/web)
set(calcflags -Os -Wall -Wextra
  -sENVIRONMENT=web -sSINGLE_FILE=1 -sMODULARIZE=1 -sEXPORT_NAME=createCalc
  -sFILESYSTEM=0 -sINVOKE_RUN=0 -sASYNCIFY
  -sASYNCIFY_IMPORTS=wasi_snapshot_preview1.fd_read
  -sEXPORTED_FUNCTIONS=_main,_fflush -sEXPORTED_RUNTIME_METHODS=ccall)
if(VANTOR_WERROR)
  list(APPEND calcflags -Werror)
endif()

# emcc's own tools need Debian's acorn, which a node from elsewhere finds
# only through NODE_PATH.
add_custom_command(OUTPUT ${calcweb}/vantorset.js
  COMMAND ${CMAKE_COMMAND} -E make_directory ${calcweb}
  COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
    ${VANTOR_EMCC} ${calcflags} --js-library ${CMAKE_CURRENT_LIST_DIR}/stdio.js
    ${CMAKE_SOURCE_DIR}/setup/vantorset.cpp -o ${calcweb}/vantorset.js
  DEPENDS ${CMAKE_SOURCE_DIR}/setup/vantorset.cpp ${CMAKE_CURRENT_LIST_DIR}/stdio.js
  COMMENT "Building the calculator for the web page"
  VERBATIM)

set(uplotdist ${CMAKE_SOURCE_DIR}/web/node_modules/uplot/dist)
set(uplotfiles uPlot.iife.min.js uPlot.min.css)
list(TRANSFORM uplotfiles PREPEND ${calcweb}/ OUTPUT_VARIABLE uplotcopies)
add_custom_command(OUTPUT ${uplotcopies}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${calcweb}
  COMMAND ${CMAKE_COMMAND} -E copy ${uplotfiles} ${calcweb}
  WORKING_DIRECTORY ${uplotdist}
  DEPENDS ${uplotdist}/uPlot.iife.min.js ${uplotdist}/uPlot.min.css
  COMMENT "Copying uPlot for the web page"
  VERBATIM)

add_custom_target(vantorset_web ALL DEPENDS ${calcweb}/vantorset.js ${uplotcopies})
