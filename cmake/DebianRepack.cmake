# Run by cpack after it has written the Debian package (CPACK_POST_BUILD_SCRIPTS):
# builds the package again from its own contents with dpkg-deb, so that the
# same sources give the same bytes wherever, whenever and by whomever they
# are built. CPack's DEB generator stamps its members with SOURCE_DATE_EPOCH
# when that is set, but takes the modes of its ar members and of the folders
# it makes from the umask of the build. Here every file and folder gets
# the release's time (SOURCE_DATE_EPOCH if the environment sets one, else
# the moment of the changelog's newest entry) and the modes Debian wants
# (folders and programs rwxr-xr-x, other files rw-r--r--); dpkg-deb writes
# them owned by root in name order, with the ar members' times and modes and
# the gzip headers fixed.
if(DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
    set(epoch "$ENV{SOURCE_DATE_EPOCH}")
else()
    set(epoch "${CPACK_HANOI_RELEASE_EPOCH}")
endif()
if(NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "No time for the package's files: SOURCE_DATE_EPOCH='${epoch}'")
endif()
find_program(dpkg_deb dpkg-deb REQUIRED)

foreach(deb IN LISTS CPACK_PACKAGE_FILES)
    if(NOT deb MATCHES "\\.deb$")
        continue()
    endif()
    set(root "${deb}.contents")
    file(REMOVE_RECURSE "${root}")
    execute_process(COMMAND "${dpkg_deb}" --raw-extract "${deb}" "${root}" COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND chmod -R u=rwX,go=rX "${root}" COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND find "${root}" -exec touch --no-dereference "--date=@${epoch}" {} +
        COMMAND_ERROR_IS_FATAL ANY)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env "SOURCE_DATE_EPOCH=${epoch}" LC_ALL=C.UTF-8 TZ=UTC
            "${dpkg_deb}" --root-owner-group -Zgzip -z9 --build "${root}" "${deb}"
        OUTPUT_QUIET
        COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE "${root}")
    message(STATUS "Debian package made reproducible: ${deb} (file times @${epoch})")
endforeach()
