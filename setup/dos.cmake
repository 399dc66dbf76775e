# VANTSET.COM, the calculator for every DOS PC from the 8088 on and for the
# palmtop: the same source compiled as C by bcc, checked as strict C89 first,
# with 16-bit plain integers and its arithmetic in software (softx87.h), so
# that it needs no maths coprocessor; Ctrl+Z ends its input, as on DOS.
add_bcc_com(vantset OUTPUT VANTSET.COM
  C89 ${CMAKE_CURRENT_LIST_DIR}/vantorset.cpp
  HEADERS ${CMAKE_CURRENT_LIST_DIR}/softx87.h
  DEFINES PORT_INT16=1 PORT_SOFTX87=1 PORT_CTRLZ=1)
