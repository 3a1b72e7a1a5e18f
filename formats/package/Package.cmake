# The Debian package: what `cmake --install` puts below the prefix (/usr for the package) and how
# CPack wraps it. scripts/build-deb.sh builds it; scripts/check-deb.sh checks it.
#   VST3 /usr/lib/vst3, LV2 /usr/lib/lv2, the app /usr/bin/tessival-nimbet, its menu entry, icon,
#   AppStream metadata and manual page below /usr/share, the copyright and changelog in
#   /usr/share/doc/tessival-nimbet.

include(GNUInstallDirs)

set(package_name tessival-nimbet)
set(icon_folder ${PROJECT_SOURCE_DIR}/resources/icon)

install(DIRECTORY ${NIMBET_VST3_ARTEFACT} DESTINATION lib/vst3 USE_SOURCE_PERMISSIONS)
install(DIRECTORY ${NIMBET_LV2_ARTEFACT} DESTINATION lib/lv2 USE_SOURCE_PERMISSIONS)
install(PROGRAMS ${NIMBET_APP_ARTEFACT} DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME ${package_name})

# The menu entry runs the app by name: /usr/bin is on every PATH.
set(APP_EXEC ${package_name})
configure_file(${CMAKE_CURRENT_LIST_DIR}/../install/tessival-nimbet.desktop.in
    ${CMAKE_CURRENT_BINARY_DIR}/package/${package_name}.desktop @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/package/${package_name}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

install(FILES ${icon_folder}/tessival-nimbet.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 32 48 64 128 256)
    install(FILES ${icon_folder}/tessival-nimbet-${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${package_name}.png)
endforeach()

install(FILES ${CMAKE_CURRENT_LIST_DIR}/tessival-nimbet.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
    RENAME audio.tessival.nimbet.metainfo.xml)

# Debian wants the manual page and the changelog compressed at the highest level, without a time
# stamp in the gzip header, so that the package builds the same bytes twice.
string(TIMESTAMP changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(VERSION ${PROJECT_VERSION})
set(DATE ${changelog_date})
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${CMAKE_CURRENT_BINARY_DIR}/package/changelog @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/tessival-nimbet.1 ${CMAKE_CURRENT_BINARY_DIR}/package/tessival-nimbet.1 COPYONLY)
foreach(file changelog tessival-nimbet.1)
    add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/package/${file}.gz
        COMMAND gzip -9nkf ${CMAKE_CURRENT_BINARY_DIR}/package/${file}
        DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/package/${file})
endforeach()
add_custom_target(nimbet-package-files ALL DEPENDS
    ${CMAKE_CURRENT_BINARY_DIR}/package/changelog.gz ${CMAKE_CURRENT_BINARY_DIR}/package/tessival-nimbet.1.gz)

install(FILES ${CMAKE_CURRENT_BINARY_DIR}/package/tessival-nimbet.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${CMAKE_CURRENT_BINARY_DIR}/package/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package_name})

# The binaries are built with symbols; the package carries them stripped, as Debian's policy asks.
# install(TARGETS) would strip by itself, but the formats are installed as JUCE lays them out.
install(CODE [[
    file(GLOB_RECURSE stripped "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/lib/*.so")
    list(APPEND stripped "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin/tessival-nimbet")
    foreach(binary IN LISTS stripped)
        execute_process(COMMAND strip --strip-unneeded --remove-section=.comment --remove-section=.note
            "${binary}" COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
]])

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${package_name})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "Tessival Audio <packages@tessival.audio>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "granular cloud effect (VST3, LV2 and standalone app)")
# The extended description; CPack indents it and turns the empty line into Debian's " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Tessival Nimbet records its stereo input, scatters up to 64 grains from the
last seconds of it, each with its own pitch, direction, window and stereo
position, feeds them back, freezes, and sends them through a long diffuse
reverb.

This package holds the effect as a VST3 plug-in, as an LV2 plug-in and as a
standalone app that plays it on the sound card through ALSA or JACK.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # tessival-nimbet_1.0.0_amd64.deb
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tessival.audio/plugins/nimbet")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
