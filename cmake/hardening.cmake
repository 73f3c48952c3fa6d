# Release binaries get the hardening that Debian's own packages get from dpkg-buildflags
# (with hardening=+all): fortified functions, the stack protector, format checks, position-
# independent executables, and a read-only relocation table bound at start (RELRO, bind now).
if(CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT ZOL_SANITIZE AND NOT ZOL_FUZZ)
  add_compile_definitions(_FORTIFY_SOURCE=2)
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  include(CheckPIESupported)
  check_pie_supported()
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
