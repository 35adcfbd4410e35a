# cmake --install and the two Debian packages: "velquor" (the client) and "velquor-server"
# (the server with its systemd units and settings). scripts/package builds both.
include(GNUInstallDirs)

set(VELQUOR_BIN_DIR ${CMAKE_INSTALL_FULL_BINDIR})
set(VELQUOR_CONFIG_DIR ${CMAKE_INSTALL_FULL_SYSCONFDIR}/velquor)
set(VELQUOR_DOC_DIR ${CMAKE_INSTALL_FULL_DATADIR}/doc/velquor-server)
set(deploy ${PROJECT_SOURCE_DIR}/deploy)

if(TARGET velquor)
  install(TARGETS velquor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT client)
  install(FILES ${deploy}/desktop/velquor.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT client)
  install(FILES ${PROJECT_SOURCE_DIR}/client/resources/icons/logo.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME velquor.svg COMPONENT client)
endif()

if(TARGET velquor-server)
  install(TARGETS velquor-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT server)
  foreach(unit velquor-server.service velquor-server@.service)
    configure_file(${deploy}/systemd/${unit}.in ${PROJECT_BINARY_DIR}/deploy/${unit} @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/deploy/${unit} DESTINATION lib/systemd/system COMPONENT server)
  endforeach()
  install(FILES ${deploy}/systemd/velquor-server.sysusers DESTINATION lib/sysusers.d
          RENAME velquor-server.conf COMPONENT server)
  # Settings in /etc (not under the prefix) when the prefix is /usr, as Debian wants them.
  install(FILES ${deploy}/velquor-server.ini DESTINATION ${VELQUOR_CONFIG_DIR} COMPONENT server)
  install(DIRECTORY ${deploy}/nginx/ DESTINATION ${CMAKE_INSTALL_DATADIR}/velquor-server/nginx COMPONENT server)
  install(FILES ${PROJECT_SOURCE_DIR}/docs/deployment.md ${PROJECT_SOURCE_DIR}/docs/protocol.md
          DESTINATION ${VELQUOR_DOC_DIR} COMPONENT server OPTIONAL)
endif()

# Maintainer scripts under the names dpkg wants.
set(server_control ${PROJECT_BINARY_DIR}/deploy/debian-server)
foreach(script postinst prerm postrm)
  configure_file(${deploy}/debian/server-${script} ${server_control}/${script} COPYONLY)
endforeach()
file(WRITE ${server_control}/conffiles "${VELQUOR_CONFIG_DIR}/velquor-server.ini\n")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velquor)
set(CPACK_PACKAGE_VENDOR "Velquor")
set(CPACK_PACKAGE_CONTACT "Velquor maintainers <velquor@localhost>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL client server)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# Library dependencies come from dpkg-shlibdeps; the plugins Qt loads at run time are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_CLIENT_PACKAGE_NAME velquor)
set(CPACK_DEBIAN_CLIENT_DESCRIPTION "Velquor touch client\nThe sales team's callbacks, outcomes, reminders and reports, and the\nadmins' and managers' users, companies, contacts and products.")
set(CPACK_DEBIAN_CLIENT_PACKAGE_DEPENDS "libqt6svg6, qt6-qpa-plugins, libssl3")
set(CPACK_DEBIAN_CLIENT_PACKAGE_RECOMMENDS "dbus-user-session")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME velquor-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVER_DESCRIPTION "Velquor group server\nServes the Velquor clients of one or many company groups over HTTP on\nloopback, on SQLite or PostgreSQL; nginx in front provides TLS.")
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "libqt6sql6-sqlite, libqt6sql6-psql, adduser")
set(CPACK_DEBIAN_SERVER_PACKAGE_RECOMMENDS "nginx | nginx-light, systemd")
set(CPACK_DEBIAN_SERVER_PACKAGE_SUGGESTS "postgresql, sqlite3")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
    "${server_control}/postinst;${server_control}/prerm;${server_control}/postrm;${server_control}/conffiles")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
