# The calculator for the web page, included by engine/web's build once emcc is
# found: setup/vantorset.cpp, unchanged, compiled into one classic script,
# build/web/vantorset.js, with the WebAssembly inside (no fetch, so the page
# works from file://). It defines createCalc(options), a promise of a fresh
# instance; stdio.js connects its standard streams to the page's calculator
# panel (web/calc.js), and main is run through Asyncify so that a read waits
# for a typed line.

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

add_custom_target(vantorset_web ALL DEPENDS ${WEB_OUTPUT_DIR}/vantorset.js)
