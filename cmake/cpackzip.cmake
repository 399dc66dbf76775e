# Read by cpack once per generator. The ZIP generator packs the archive
# components, one archive each, whose files stand in a folder of their own;
# every other generator (the .deb) packs the plain install.
if(CPACK_GENERATOR STREQUAL "ZIP")
  set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL ${CPACK_VANTOR_ARCHIVES})
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
endif()
