# Installation: the two programs, the demo menus with their help and programs, the manual
# pages; and the Debian package made from that tree (cpack -G DEB).
include(GNUInstallDirs)

install(TARGETS zoliv zolmenu RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Without the compilers' notes (.comment), which the programs do not need.
if(CMAKE_OBJCOPY)
  foreach(prog zoliv zolmenu)
    install(CODE "execute_process(COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${prog}\")")
  endforeach()
endif()

# The licence, the Debian copyright file and changelog, and what lintian is told about the
# package on purpose (packaging/debian/): the package's own files, which only cpack
# installs (the component "debian"); `cmake --install` leaves them out.
set(pkg ${CMAKE_SOURCE_DIR}/packaging/debian)
install(FILES ${pkg}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR}
  COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${pkg}/zoliv.lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
  RENAME zoliv COMPONENT debian EXCLUDE_FROM_ALL)
# The directory of the menus shared by every account, with a README and no menus, so that
# nothing changes until an administrator puts some there. Its README is a conffile.
install(FILES ${pkg}/etc-README DESTINATION /etc/zoliv RENAME README
  COMPONENT debian EXCLUDE_FROM_ALL)

# The demo directory as it stands at install time (an installed zoliv finds the zolmenu
# installed beside it). The scripts are programs that menu items run.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/demo/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zoliv/demo
  PATTERN "*.sh" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                             WORLD_READ WORLD_EXECUTE)

# Manual pages are installed compressed, as the distributions ship them; -n keeps the
# compressed files the same from build to build.
find_program(ZOL_GZIP gzip REQUIRED)
set(man_pages zoliv.1 zolmenu.1 zoliv.vrf.5 ZOLIV.HLP.5)
set(man_outputs)
foreach(page ${man_pages})
  string(REGEX REPLACE ".*\\.([0-9])$" "\\1" section ${page})
  set(source ${CMAKE_SOURCE_DIR}/man/${page})
  set(output ${CMAKE_BINARY_DIR}/man/${page}.gz)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${ZOL_GZIP} -9 -n -c ${source} > ${output}
    DEPENDS ${source} VERBATIM)
  install(FILES ${output} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
  list(APPEND man_outputs ${output})
endforeach()
add_custom_target(man_pages ALL DEPENDS ${man_outputs})

# The Debian changelog, compressed as the manual pages are.
set(changelog ${CMAKE_BINARY_DIR}/changelog.Debian.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND ${ZOL_GZIP} -9 -n -c ${pkg}/changelog > ${changelog}
  DEPENDS ${pkg}/changelog VERBATIM)
add_custom_target(changelog ALL DEPENDS ${changelog})
install(FILES ${changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)

set(CPACK_PACKAGE_NAME zoliv)
set(CPACK_PACKAGE_VENDOR "ZOL IV maintainers")
set(CPACK_PACKAGE_CONTACT "ZOL IV maintainers <maintainers@users.noreply.c-seed-8e967ccb.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "DOS-style text-mode menu shell for the terminal")
set(CPACK_PACKAGE_DESCRIPTION
"ZOL IV is a menu shell in the manner of the DOS menu programs: a desktop
with a title line and a running clock, cascading framed menu windows walked
with the keyboard or the mouse, context help on F1 and a file viewer that
prints. The menus and the programs they run are written in a plain text
file in the directory where zoliv is started; a demo set of menus is
installed in /usr/share/zoliv/demo.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY zoliv)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION shells)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link against, as dpkg-shlibdeps finds them: none for the static
# programs of a build without sanitizers.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The demo's items run free, ps and uptime (procps) and ip (iproute2).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "procps, iproute2")
# The package lists zoliv in /etc/shells while it is installed (a login shell, chsh -s).
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${pkg}/postinst ${pkg}/postrm ${pkg}/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
# One package of everything installed and the package's own files.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL Unspecified debian)
include(CPack)
