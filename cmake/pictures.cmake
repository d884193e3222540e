# The pictures: XPM sources in art/ become the .bmp and .ico files the game reads
# (written to share/games/pilemo/ beside bin/, in the build tree as in the install)
# and the built-in pictures of the windows (compiled-in pixels).

add_executable(convert_pictures tools/convert_pictures.cpp)
target_link_libraries(convert_pictures PRIVATE Qt6::Gui)

add_executable(contact_sheet tools/contact_sheet.cpp)
target_link_libraries(contact_sheet PRIVATE Qt6::Gui)

set(PILEMO_ART_DIR ${CMAKE_SOURCE_DIR}/art)
set(PILEMO_PICTURE_DIR ${CMAKE_BINARY_DIR}/share/games/pilemo)
file(GLOB PILEMO_BITMAP_SOURCES CONFIGURE_DEPENDS ${PILEMO_ART_DIR}/bitmaps/*.xpm)
file(GLOB PILEMO_ICON_SOURCES CONFIGURE_DEPENDS ${PILEMO_ART_DIR}/icons/*.xpm)
file(GLOB PILEMO_STORED_SOURCES CONFIGURE_DEPENDS ${PILEMO_ART_DIR}/stored/*.xpm)

function(pilemo_outputs sources extension result)
    set(files)
    foreach(source IN LISTS sources)
        get_filename_component(base ${source} NAME_WE)
        list(APPEND files ${PILEMO_PICTURE_DIR}/${base}.${extension})
    endforeach()
    set(${result} ${files} PARENT_SCOPE)
endfunction()

pilemo_outputs("${PILEMO_BITMAP_SOURCES}" bmp PILEMO_BITMAP_FILES)
pilemo_outputs("${PILEMO_ICON_SOURCES}" ico PILEMO_ICON_FILES)
set(PILEMO_PICTURE_FILES ${PILEMO_BITMAP_FILES} ${PILEMO_ICON_FILES})

add_custom_command(OUTPUT ${PILEMO_BITMAP_FILES}
    COMMAND convert_pictures ${PILEMO_PICTURE_DIR} bmp ${PILEMO_BITMAP_SOURCES}
    DEPENDS convert_pictures ${PILEMO_BITMAP_SOURCES}
    COMMENT "Drawing the bitmaps")
add_custom_command(OUTPUT ${PILEMO_ICON_FILES}
    COMMAND convert_pictures ${PILEMO_PICTURE_DIR} ico ${PILEMO_ICON_SOURCES}
    DEPENDS convert_pictures ${PILEMO_ICON_SOURCES}
    COMMENT "Drawing the icons")
add_custom_target(pictures ALL DEPENDS ${PILEMO_PICTURE_FILES})

add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/contact_sheet.png
    COMMAND contact_sheet ${CMAKE_BINARY_DIR}/contact_sheet.png ${PILEMO_PICTURE_FILES} ${PILEMO_STORED_SOURCES}
    DEPENDS contact_sheet pictures ${PILEMO_STORED_SOURCES}
    COMMENT "Rendering contact_sheet.png")
add_custom_target(contact-sheet DEPENDS ${CMAKE_BINARY_DIR}/contact_sheet.png)

# Built-in pictures, by the names the windows use, compiled in as ready pixels.
function(pilemo_add_built_in_pictures target)
    set(sources ${PILEMO_STORED_SOURCES}
        ${PILEMO_ART_DIR}/icons/sun.xpm
        ${PILEMO_ART_DIR}/bitmaps/_FR1.xpm)
    set(arguments ${PILEMO_STORED_SOURCES}
        ${PILEMO_ART_DIR}/icons/sun.xpm=sun.xpm
        ${PILEMO_ART_DIR}/bitmaps/_FR1.xpm=robot.xpm)
    set(output ${CMAKE_BINARY_DIR}/built_in_pictures.cpp)
    add_custom_command(OUTPUT ${output}
        COMMAND convert_pictures ${CMAKE_BINARY_DIR} cpp ${arguments}
        DEPENDS convert_pictures ${sources}
        COMMENT "Writing the built-in pictures' pixels")
    target_sources(${target} PRIVATE ${output})
endfunction()
