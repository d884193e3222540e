# The build type "Debian", which the package workflow builds: the distribution's own
# flags from dpkg-buildflags, hardened in full (stack protector, _FORTIFY_SOURCE, full
# RELRO with immediate binding; the compiler makes a position-independent program by
# default), in place of CMake's.
if(CMAKE_BUILD_TYPE STREQUAL "Debian")
    foreach(name CPPFLAGS CXXFLAGS LDFLAGS)
        execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get ${name}
                        WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
        set(PILEMO_DEBIAN_${name} "${flags}")
    endforeach()
    set(CMAKE_CXX_FLAGS_DEBIAN "${PILEMO_DEBIAN_CPPFLAGS} ${PILEMO_DEBIAN_CXXFLAGS}")
    set(CMAKE_EXE_LINKER_FLAGS_DEBIAN "${PILEMO_DEBIAN_LDFLAGS}")
endif()
