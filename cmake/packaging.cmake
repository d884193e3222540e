# Installing. The game has one layout wherever it lies, the one its program finds the
# pictures by: the program in a folder of programs, the pictures in
# ../share/games/pilemo/ from there. `cmake --install` puts the program in bin/ under
# any prefix (default /opt/pilemo), with the desktop files under share/; the Debian
# package (`cpack`, component "deb", never part of a plain install) puts it in
# /usr/games, as Debian's games are.

set(PILEMO_ID io.github.pilemo.pilemo)
set(PILEMO_ICON_SIZES 32 48 64 128 256)
set(PILEMO_SHARE_DIR ${CMAKE_BINARY_DIR}/share)

# The desktop icon at every size, scaled up from the pixel-art window icon.
set(PILEMO_ICON_FILES)
foreach(size IN LISTS PILEMO_ICON_SIZES)
    set(icon ${PILEMO_SHARE_DIR}/icons/${size}x${size}/window_icon.png)
    add_custom_command(OUTPUT ${icon}
        COMMAND convert_pictures ${PILEMO_SHARE_DIR}/icons/${size}x${size} png:${size} ${PILEMO_ART_DIR}/stored/window_icon.xpm
        DEPENDS convert_pictures ${PILEMO_ART_DIR}/stored/window_icon.xpm
        COMMENT "Drawing the ${size}x${size} desktop icon")
    list(APPEND PILEMO_ICON_FILES ${icon})
endforeach()

# The man page and the changelog, compressed as Debian wants them.
set(PILEMO_MAN_PAGE ${PILEMO_SHARE_DIR}/pilemo.6.gz)
set(PILEMO_CHANGELOG ${PILEMO_SHARE_DIR}/changelog.gz)
foreach(pair "pilemo.6=${PILEMO_MAN_PAGE}" "changelog=${PILEMO_CHANGELOG}")
    string(REPLACE "=" ";" fields ${pair})
    list(GET fields 0 source)
    list(GET fields 1 target)
    add_custom_command(OUTPUT ${target}
        COMMAND gzip -9 -n -c ${CMAKE_SOURCE_DIR}/packaging/${source} > ${target}
        DEPENDS ${CMAKE_SOURCE_DIR}/packaging/${source}
        COMMENT "Compressing ${source}")
endforeach()
add_custom_target(desktop_files ALL DEPENDS ${PILEMO_ICON_FILES} ${PILEMO_MAN_PAGE} ${PILEMO_CHANGELOG})

# The metainfo and the icons, the same in both layouts.
function(pilemo_install_desktop_files)
    install(FILES packaging/${PILEMO_ID}.metainfo.xml DESTINATION share/metainfo ${ARGN})
    foreach(size IN LISTS PILEMO_ICON_SIZES)
        install(FILES ${PILEMO_SHARE_DIR}/icons/${size}x${size}/window_icon.png
                DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME ${PILEMO_ID}.png ${ARGN})
    endforeach()
endfunction()

# The plain install. The desktop entry is written at install time, so its Exec names
# the program under the prefix actually installed to.
install(TARGETS pilemo RUNTIME DESTINATION bin)
install(FILES ${PILEMO_PICTURE_FILES} DESTINATION share/games/pilemo)
install(CODE "set(PILEMO_DESKTOP_TEMPLATE \"${CMAKE_SOURCE_DIR}/packaging/${PILEMO_ID}.desktop.in\")
              set(PILEMO_DESKTOP_ENTRY \"${PILEMO_SHARE_DIR}/install/${PILEMO_ID}.desktop\")")
install(SCRIPT cmake/install_desktop_entry.cmake)
pilemo_install_desktop_files()

# The Debian layout, under /usr: the program in games/, found on the PATH, and stripped
# as Debian strips its programs (no symbols, no .comment or .note section).
set(PILEMO_EXEC pilemo)
configure_file(packaging/${PILEMO_ID}.desktop.in ${PILEMO_SHARE_DIR}/deb/${PILEMO_ID}.desktop @ONLY)
set(deb COMPONENT deb EXCLUDE_FROM_ALL)
install(TARGETS pilemo RUNTIME DESTINATION games ${deb})
install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                                      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/games/pilemo\" COMMAND_ERROR_IS_FATAL ANY)" ${deb})
install(FILES ${PILEMO_PICTURE_FILES} DESTINATION share/games/pilemo ${deb})
install(FILES ${PILEMO_SHARE_DIR}/deb/${PILEMO_ID}.desktop DESTINATION share/applications ${deb})
install(FILES packaging/copyright ${PILEMO_CHANGELOG} DESTINATION share/doc/pilemo ${deb})
install(FILES ${PILEMO_MAN_PAGE} DESTINATION share/man/man6 ${deb})
pilemo_install_desktop_files(${deb})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pilemo)
set(CPACK_PACKAGE_VENDOR "The Pilemo developers")
set(CPACK_PACKAGE_CONTACT "The Pilemo developers <pilemo@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small virtual pet game")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A small yellow pet hatches from an egg and walks between two fir trees.
Feed it, put it to sleep, heal it, call its robot friend, play a
twenty-second dodging game with it, and spend its spare lives.
The game's texts are Russian, and English on an English desktop.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL deb)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The food menu's heading is designed in Times New Roman, whose metric twin Liberation Serif is.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-dejavu-core, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/repack_deb.cmake)
include(CPack)
