# The engine as a DOS program, VANTOR.COM: 8086 code by bcc from the
# engine's shared logic, its tick pause and this port, with 16-bit plain
# integers. The core is checked as strict C89 on the way. Beside it the
# test-only VTEST.COM, which drives VANTOR.COM in DOSBox (tests/dos): its C
# checked as C89 too, its handlers in hooks.s, its DOS and BIOS calls those
# of calls.s, declared for it by platform.h.
file(GLOB VANTOR_HEADERS ${CMAKE_SOURCE_DIR}/engine/*.h)
add_bcc_com(vantor_com OUTPUT VANTOR.COM
  C89 ${VANTOR_CORE} ${VANTOR_MAIN} ${VANTOR_TICKS}
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/port.cpp ${CMAKE_CURRENT_LIST_DIR}/calls.s
  HEADERS ${VANTOR_HEADERS}
  DEFINES PORT_INT16=1)

add_bcc_com(vtest_com OUTPUT VTEST.COM
  C89 ${CMAKE_SOURCE_DIR}/tests/dos/vtest.cpp
  SOURCES ${CMAKE_SOURCE_DIR}/tests/dos/hooks.s ${CMAKE_CURRENT_LIST_DIR}/calls.s
  HEADERS ${CMAKE_SOURCE_DIR}/engine/platform.h
  DEFINES PORT_INT16=1)
