# Installed layout (the program finds its data files at <bin>/../Resources/data):
#   <prefix>/bin/stompvault, <prefix>/bin/stompvault-cli, <prefix>/bin/stompvault-pedal-sim, <prefix>/Resources/data/*.dat
# The Debian package installs under /opt/stompvault, with a desktop entry and an icon.
include(GNUInstallDirs)

install(TARGETS stompvault stompvault-cli RUNTIME DESTINATION bin)
if(TARGET stompvault-pedal-sim)
  install(TARGETS stompvault-pedal-sim RUNTIME DESTINATION bin)
endif()
install(DIRECTORY ${STOMPVAULT_DATA_DIR}/ DESTINATION Resources/data FILES_MATCHING PATTERN "*.dat")
install(FILES ${CMAKE_SOURCE_DIR}/packaging/stompvault.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/resources/icons/app/stompvault.svg
        DESTINATION share/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME stompvault)
set(CPACK_PACKAGE_VENDOR "Stompvault")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Librarian and installer for the effect modules of ZOOM multi-effect pedals")
set(CPACK_PACKAGING_INSTALL_PREFIX /opt/stompvault)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Stompvault developers")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libqt5core5a (>= 5.15), libqt5gui5, libqt5widgets5, libqt5qml5, libqt5quick5, libqt5quickcontrols2-5, libqt5network5, librtmidi6, zlib1g, qml-module-qtquick-controls2, qml-module-qtquick-layouts, qml-module-qtquick-window2, qml-module-qtquick-dialogs, qml-module-qt-labs-platform, qml-module-qt-labs-settings, qml-module-qt-labs-qmlmodels, qml-module-qtgraphicaleffects")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_SOURCE_DIR}/packaging/postinst ${CMAKE_SOURCE_DIR}/packaging/prerm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
