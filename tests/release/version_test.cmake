# The version is written once, in project(VERSION); the program, the metainfo and the
# man page take it from there. The newest entries of NEWS and debian/changelog are
# written by hand and must name the same version (debian/changelog with its revision).
# Run as: cmake -DVERSION=... -DSOURCE_DIR=... -DMETAINFO=... -DMAN_PAGE=... -P version_test.cmake

set(failures)
function(expect_version what text pattern)
    if(text MATCHES "${pattern}")
        if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
            list(APPEND failures "${what} names ${CMAKE_MATCH_1}, the project ${VERSION}")
        endif()
    else()
        list(APPEND failures "${what} names no version where it should")
    endif()
    set(failures ${failures} PARENT_SCOPE)
endfunction()

file(READ ${SOURCE_DIR}/debian/changelog changelog)
expect_version("debian/changelog" "${changelog}" "^pilemo \\(([0-9.]+)-[0-9]+\\) ")
file(READ ${SOURCE_DIR}/NEWS news)
expect_version("NEWS" "${news}" "^Pilemo ([0-9.]+), ")
file(READ ${METAINFO} metainfo)
expect_version("the metainfo's newest release" "${metainfo}" "<releases>[ \n]*<release version=\"([^\"]*)\"")
file(READ ${MAN_PAGE} man_page)
expect_version("the man page" "${man_page}" "^\\.TH PILEMO 6 [0-9-]+ \"Pilemo ([^\"]*)\"")

if(failures)
    list(JOIN failures "\n" message)
    message(FATAL_ERROR "${message}")
endif()
