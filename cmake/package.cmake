# Installing and packaging, with CMake's own install and CPack.
#
# cmake --install puts the POSIX programs, their manual pages, a user's
# README (package/README) and the change log, all three compressed, and the
# copyright file under the prefix, in the GNU directories. The target
# `package` makes, in build/dist:
#   vantor_<version>_<arch>.deb  the POSIX programs as a Debian package
#   vantor-<version>-dos.zip     VANTOR.COM, VANTSET.COM, README.TXT, LICENSE
#   vantor-<version>-win32.zip   Vantor32.exe, VantorSet32.exe, README.TXT,
#                                LICENSE
#   vantor-<version>-web.zip     the web page's folder and the LICENSE file
# Each archive is an install component of its own, left out of a plain
# cmake --install, and is made only when its cross build is part of this
# build. `package` first builds the default target, which holds the cross
# builds' targets `dos`, `win32` and `web`.

include(GNUInstallDirs)

set(VANTOR_MAINTAINER "Vantor developers <vantor@example.org>" CACHE STRING
  "the maintainer named in the Debian package")
set(packagedir ${CMAKE_SOURCE_DIR}/package)
set(stagedir ${CMAKE_BINARY_DIR}/package)

# The POSIX programs and their documentation.
if(TARGET vantor)
  install(TARGETS vantor)
endif()
install(TARGETS vantorset)
install(FILES ${packagedir}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The manual pages, the README and the change log carry the version; they
# are installed as gzip -9n makes them, with no name or time stamp inside,
# as Debian wants.
# compress(SOURCE): ${stagedir}/NAME.gz from SOURCE configured, NAME its
# file name, appended to the list `compressed`.
set(compressed)
function(compress source)
  get_filename_component(name ${source} NAME)
  configure_file(${source} ${stagedir}/${name} @ONLY)
  add_custom_command(OUTPUT ${stagedir}/${name}.gz
    COMMAND gzip -9nkf ${name}
    DEPENDS ${stagedir}/${name}
    WORKING_DIRECTORY ${stagedir}
    COMMENT "Compressing ${name}"
    VERBATIM)
  set(compressed ${compressed} ${stagedir}/${name}.gz PARENT_SCOPE)
endfunction()
compress(${CMAKE_SOURCE_DIR}/man/vantor.1)
compress(${CMAKE_SOURCE_DIR}/man/vantorset.1)
compress(${packagedir}/README)
compress(${packagedir}/changelog)
add_custom_target(compressed ALL DEPENDS ${compressed})
install(FILES ${stagedir}/vantor.1.gz ${stagedir}/vantorset.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${stagedir}/README.gz ${stagedir}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# archive(COMPONENT FOLDER PROGRAM...): the archive of COMPONENT, one folder
# FOLDER with the programs, package/COMPONENT/README.TXT and the LICENSE,
# both in CR LF lines. The archives' folders differ in more than their case,
# so that both unpack side by side on a file system that ignores it (the
# FAT card on which a palmtop's owner gathers the programs).
set(archives)
function(archive component folder)
  set(readme ${stagedir}/${component}/README.TXT)
  configure_file(${packagedir}/${component}/README.TXT ${readme} @ONLY NEWLINE_STYLE DOS)
  configure_file(${CMAKE_SOURCE_DIR}/LICENSE ${stagedir}/${component}/LICENSE @ONLY NEWLINE_STYLE DOS)
  install(PROGRAMS ${ARGN} DESTINATION ${folder} COMPONENT ${component} EXCLUDE_FROM_ALL)
  install(FILES ${readme} ${stagedir}/${component}/LICENSE DESTINATION ${folder} COMPONENT ${component}
    EXCLUDE_FROM_ALL)
  set(archives ${archives} ${component} PARENT_SCOPE)
endfunction()
if(TARGET vantor_com AND TARGET vantset)
  archive(dos VANTOR ${DOS_OUTPUT_DIR}/VANTOR.COM ${DOS_OUTPUT_DIR}/VANTSET.COM)
endif()
if(TARGET win32)
  archive(win32 Vantor32 ${VANTOR_WIN32_DIR}/Vantor32.exe ${VANTOR_WIN32_DIR}/VantorSet32.exe)
endif()
# The web page's folder as the build made it, for any static web host or to
# open from disk.
if(TARGET web)
  install(DIRECTORY ${WEB_OUTPUT_DIR}/ DESTINATION vantor-web COMPONENT web EXCLUDE_FROM_ALL)
  install(FILES LICENSE DESTINATION vantor-web COMPONENT web EXCLUDE_FROM_ALL)
  list(APPEND archives web)
endif()

set(CPACK_PACKAGE_VENDOR "the Vantor developers")
set(CPACK_PACKAGE_CONTACT ${VANTOR_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "difference engine simulation and its setup calculator")
set(CPACK_PACKAGE_DESCRIPTION "\
vantor simulates a difference engine in a terminal: eight decimal registers
of 31 digits that tabulate a polynomial by repeated addition, keyed in and
turned from the keyboard, with a log of the tabulated values.
vantorset asks for a polynomial of order 2 to 7 and a starting value and
prints the settings to key into the engine.")
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/dist)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
  GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# The .deb needs dpkg-shlibdeps (dpkg-dev) for its dependencies; without it
# `package` makes the archives alone.
find_program(VANTOR_SHLIBDEPS dpkg-shlibdeps)
set(CPACK_GENERATOR)
if(VANTOR_SHLIBDEPS)
  list(APPEND CPACK_GENERATOR DEB)
else()
  message(STATUS "dpkg-shlibdeps not found (dpkg-dev): no Debian package")
endif()
if(archives)
  list(APPEND CPACK_GENERATOR ZIP)
endif()

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# The .deb is the plain install; the archives are their components, one
# archive each (cmake/cpackzip.cmake chooses by generator).
set(CPACK_VANTOR_ARCHIVES ${archives})
set(CPACK_ARCHIVE_DOS_FILE_NAME vantor-${PROJECT_VERSION}-dos)
set(CPACK_ARCHIVE_WIN32_FILE_NAME vantor-${PROJECT_VERSION}-win32)
set(CPACK_ARCHIVE_WEB_FILE_NAME vantor-${PROJECT_VERSION}-web)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/cpackzip.cmake)
include(CPack)
