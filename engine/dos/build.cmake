# The engine as a DOS program, VANTOR.COM: the engine's shared logic, its
# tick pause, the stdio log and this port, with 16-bit plain integers. Beside
# it the test-only VTEST.COM, which drives VANTOR.COM in DOSBox (tests/dos).
add_dos_com(vantor_com OUTPUT VANTOR.COM
  SOURCES ${VANTOR_CORE} ${VANTOR_MAIN} ${VANTOR_TICKS} ${VANTOR_STDLOG}
    ${CMAKE_CURRENT_LIST_DIR}/port.cpp
  DEFINES PORT_INT16=1)

add_dos_com(vtest_com OUTPUT VTEST.COM SOURCES ${CMAKE_SOURCE_DIR}/tests/dos/vtest.cpp)
