# Debian's build flags (HANOI_DEBIAN_BUILD_FLAGS): the ones dpkg-buildflags
# gives a package that turns every hardening feature on
# (DEB_BUILD_MAINT_OPTIONS=hardening=+all): fortified libc calls, the stack
# protector, and full RELRO with immediate binding (-z relro -z now); PIE is
# the compiler's default. They reach the program's own code through the
# target hanoi_build_flags, which the game's libraries and the program link
# privately; test and benchmark code is built without them. Debian passes
# _FORTIFY_SOURCE in CPPFLAGS, which CMake does not read, so the
# preprocessor flags go with the compiler's. The optimization level stays
# the build type's, and debug information is left out: the package's
# program is stripped.
option(HANOI_DEBIAN_BUILD_FLAGS "Build with Debian's build flags (dpkg-buildflags, hardening=+all)" OFF)
add_library(hanoi_build_flags INTERFACE)
if(NOT HANOI_DEBIAN_BUILD_FLAGS)
    return()
endif()
find_program(HANOI_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all "DEB_CXXFLAGS_MAINT_STRIP=-g -O2"
            ${HANOI_DPKG_BUILDFLAGS} --get ${kind}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE debian_${kind}
        OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(debian_${kind} UNIX_COMMAND "${debian_${kind}}")
endforeach()
message(STATUS "Debian's build flags: ${debian_CPPFLAGS} ${debian_CXXFLAGS}; linker: ${debian_LDFLAGS}")
target_compile_options(hanoi_build_flags INTERFACE ${debian_CPPFLAGS} ${debian_CXXFLAGS})
target_link_options(hanoi_build_flags INTERFACE ${debian_LDFLAGS})
