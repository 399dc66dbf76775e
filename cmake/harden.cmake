# Debian's usual hardening for the POSIX programs, as dpkg-buildflags gives
# it: the stack protector, the fortified C library functions (they need the
# optimiser, so not in a Debug build), full RELRO with immediate binding, and
# a position-independent executable. The sanitizer build instruments the code
# its own way and is left as it is; the cross builds have toolchains of their
# own and never see these flags.
if(VANTOR_SANITIZE)
  return()
endif()

include(CheckPIESupported)
check_pie_supported()

foreach(target vantor vantorcore vantorcells32 vantorset terminaltables)
  if(NOT TARGET ${target})
    continue()
  endif()
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_compile_options(${target} PRIVATE -fstack-protector-strong -Wformat -Werror=format-security
    "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  target_link_options(${target} PRIVATE -Wl,-z,relro -Wl,-z,now)
endforeach()
