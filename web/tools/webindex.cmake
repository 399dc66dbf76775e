# cmake -DSOURCE=IN -DOUTPUT=OUT -DLEAVE=NAME|NAME... -P webindex.cmake
#
# Copies the page's index.html, leaving out every line that names one of the
# files in LEAVE: those the build does not make (without npm, the chart's
# library and the service worker), so that the page asks for no file that is
# not there.
file(READ ${SOURCE} page)
if(LEAVE)
  string(REPLACE "." "\\." names "${LEAVE}")
  string(REGEX REPLACE "[^\n]*\"(${names})\"[^\n]*\n" "" page "${page}")
endif()
file(WRITE ${OUTPUT} "${page}")
