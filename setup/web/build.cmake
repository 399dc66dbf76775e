# The calculator for the web page, included by cmake/web.cmake once emcc is
# found: setup/vantorset.cpp, unchanged, compiled into one classic script,
# build/web/vantorset.js, with the WebAssembly inside (no fetch, so the page
# works from file://). It defines createCalc(options), a promise of a fresh
# instance; stdio.js connects its standard streams to the page's calculator
# panel (web/calc.js), and main is run through Asyncify so that a read waits
# for a typed line.
#
# The target also copies uPlot, the log panel's chart library, from the npm
# packages in web/node_modules into build/web.

set(calcstdio ${CMAKE_CURRENT_LIST_DIR}/stdio.js)
emccprogram(vantorset.js
  SOURCES ${CMAKE_SOURCE_DIR}/setup/vantorset.cpp
  FLAGS -Os -Wall -Wextra
    -sENVIRONMENT=web -sSINGLE_FILE=1 -sMODULARIZE=1 -sEXPORT_NAME=createCalc
    -sFILESYSTEM=0 -sINVOKE_RUN=0 -sASYNCIFY
    -sASYNCIFY_IMPORTS=wasi_snapshot_preview1.fd_read
    -sEXPORTED_FUNCTIONS=_main,_fflush -sEXPORTED_RUNTIME_METHODS=ccall
    --js-library ${calcstdio}
  DEPENDS ${calcstdio}
  COMMENT "Building the calculator for the web page")

set(uplotdist ${CMAKE_SOURCE_DIR}/web/node_modules/uplot/dist)
set(uplotfiles uPlot.iife.min.js uPlot.min.css)
set(uplotcopies)
if(EXISTS ${uplotdist}/uPlot.iife.min.js)
  list(TRANSFORM uplotfiles PREPEND ${WEB_OUTPUT_DIR}/ OUTPUT_VARIABLE uplotcopies)
  add_custom_command(OUTPUT ${uplotcopies}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${WEB_OUTPUT_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy ${uplotfiles} ${WEB_OUTPUT_DIR}
    WORKING_DIRECTORY ${uplotdist}
    DEPENDS ${uplotdist}/uPlot.iife.min.js ${uplotdist}/uPlot.min.css
    COMMENT "Copying uPlot for the web page"
    VERBATIM)
else()
  # The rest of the build goes on; the page then shows the table without its
  # chart, and the panel's tests fail until npm ci has been run in web/.
  message(WARNING "web/node_modules has no uplot (run npm ci in web/): the page is built without its chart")
endif()

add_custom_target(vantorset_web ALL DEPENDS ${WEB_OUTPUT_DIR}/vantorset.js ${uplotcopies})
