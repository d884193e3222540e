# Installing. The game has one layout wherever it lies, the one its program finds the
# pictures by: the program in CMAKE_INSTALL_BINDIR, the pictures in ../share/games/pilemo/
# from there. `cmake --install` puts the program in bin/ under any prefix (default
# /opt/pilemo); Debian's package sets CMAKE_INSTALL_BINDIR to games, as its games are.

set(PILEMO_ID io.github.pilemo.pilemo)
set(PILEMO_ICON_SIZES 32 48 64 128 256)
set(PILEMO_SHARE_DIR ${CMAKE_BINARY_DIR}/share)

# The program reads its pictures from ../share/games/pilemo/ beside its own folder, so
# the folders installed to must keep that shape.
set(PILEMO_INSTALL_PICTURE_DIR ${CMAKE_INSTALL_DATADIR}/games/pilemo)
cmake_path(APPEND CMAKE_INSTALL_FULL_BINDIR .. share games pilemo OUTPUT_VARIABLE found_pictures)
cmake_path(APPEND CMAKE_INSTALL_FULL_DATADIR games pilemo OUTPUT_VARIABLE installed_pictures)
cmake_path(NORMAL_PATH found_pictures)
cmake_path(NORMAL_PATH installed_pictures)
if(NOT found_pictures STREQUAL installed_pictures)
    message(FATAL_ERROR "The game would look for its pictures in ${found_pictures}, but they would be installed in "
                        "${installed_pictures}: CMAKE_INSTALL_BINDIR must be one folder under the prefix, beside "
                        "CMAKE_INSTALL_DATADIR, which must be share.")
endif()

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
add_custom_target(desktop_files ALL DEPENDS ${PILEMO_ICON_FILES})

# The metainfo and the man page name the project's version and release date.
set(PILEMO_METAINFO ${PILEMO_SHARE_DIR}/${PILEMO_ID}.metainfo.xml)
set(PILEMO_MAN_PAGE ${PILEMO_SHARE_DIR}/pilemo.6)
configure_file(packaging/${PILEMO_ID}.metainfo.xml.in ${PILEMO_METAINFO} @ONLY)
configure_file(packaging/pilemo.6.in ${PILEMO_MAN_PAGE} @ONLY)

install(TARGETS pilemo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PILEMO_PICTURE_FILES} DESTINATION ${PILEMO_INSTALL_PICTURE_DIR})
install(FILES ${PILEMO_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PILEMO_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size IN LISTS PILEMO_ICON_SIZES)
    install(FILES ${PILEMO_SHARE_DIR}/icons/${size}x${size}/window_icon.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${PILEMO_ID}.png)
endforeach()
# The desktop entry is written at install time, so its Exec names the program under the
# prefix actually installed to.
install(CODE "set(PILEMO_DESKTOP_TEMPLATE \"${CMAKE_SOURCE_DIR}/packaging/${PILEMO_ID}.desktop.in\")
              set(PILEMO_DESKTOP_ENTRY \"${PILEMO_SHARE_DIR}/install/${PILEMO_ID}.desktop\")
              set(PILEMO_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
              set(PILEMO_DATADIR \"${CMAKE_INSTALL_DATADIR}\")")
install(SCRIPT cmake/install_desktop_entry.cmake)
