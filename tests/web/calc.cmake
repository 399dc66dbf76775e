# The calculator panel's and the printed table's browser tests: node's test
# runner driving headless Chromium through playwright-core. They skip (77)
# when Chromium, playwright-core or the vantorset_web build is missing. The
# page's arithmetic (exact, method, fntable) and its settings tables
# (settings) are tested in node alone.

find_program(VANTOR_NODE node)
foreach(name calc logpanel exact method fntable published ticks settings values)
  if(VANTOR_NODE)
    add_test(NAME web.${name} COMMAND ${VANTOR_NODE} ${CMAKE_CURRENT_LIST_DIR}/${name}.test.js)
  else()
    add_test(NAME web.${name} COMMAND sh -c "echo node is missing; exit 77")
  endif()
  set_tests_properties(web.${name} PROPERTIES SKIP_RETURN_CODE 77
    ENVIRONMENT VANTOR_WEB=${CMAKE_BINARY_DIR}/web)
endforeach()
