# Debian's build flags (HANOI_DEBIAN_BUILD_FLAGS): the ones dpkg-buildflags
# gives a package that turns every hardening feature on
# (DEB_BUILD_MAINT_OPTIONS=hardening=+all): fortified libc calls, the stack
# protector, and full RELRO with immediate binding (-z relro -z now); PIE is
# the compiler's default. Debian passes
# _FORTIFY_SOURCE in CPPFLAGS, which CMake does not read, so the
# preprocessor flags go with the compiler's. They come before the flags of
# the build type, whose optimization level wins. Debug information is left
# out: the package's program is stripped.
option(HANOI_DEBIAN_BUILD_FLAGS "Build with Debian's build flags (dpkg-buildflags, hardening=+all)" OFF)
if(NOT HANOI_DEBIAN_BUILD_FLAGS)
    return()
endif()
find_program(HANOI_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CXXFLAGS_MAINT_STRIP=-g
            ${HANOI_DPKG_BUILDFLAGS} --get ${kind}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE debian_${kind}
        OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
endforeach()
message(STATUS "Debian's build flags: ${debian_CPPFLAGS} ${debian_CXXFLAGS}; linker: ${debian_LDFLAGS}")
string(PREPEND CMAKE_CXX_FLAGS "${debian_CPPFLAGS} ${debian_CXXFLAGS} ")
string(PREPEND CMAKE_EXE_LINKER_FLAGS "${debian_LDFLAGS} ")
