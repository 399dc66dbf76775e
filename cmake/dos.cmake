# The DOS programs: flat .COM files of 8086 code, compiled by dev86's bcc
# with add_bcc_com (cmake/bcc.cmake). The target `dos` builds them all into
# ${CMAKE_BINARY_DIR}/dos; it is part of the default build. Without bcc it
# builds nothing, and the tests of the DOS programs are skipped.

if(NOT TARGET dos)
  add_custom_target(dos ALL)
endif()

# The calculator, VANTSET.COM.
include(${CMAKE_SOURCE_DIR}/setup/dos.cmake)
# The engine, VANTOR.COM, and its test driver VTEST.COM.
include(${CMAKE_SOURCE_DIR}/engine/dos/build.cmake OPTIONAL)
