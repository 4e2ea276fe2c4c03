# How the game's libraries are made, in one place: each library's include
# scope, warnings, and Qt's moc where it is needed.

# Warnings for all of our own code; errors too where HANOI_WERROR is on.
add_library(hanoi_warnings INTERFACE)
target_compile_options(hanoi_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    $<$<BOOL:${HANOI_WERROR}>:-Werror>)

# hanoi_library(<name> SOURCES <files>... [PUBLIC <libs>...] [PRIVATE <libs>...] [MOC])
#
# A library of the game, made from sources of the current folder. Its
# headers are included as "<folder>/Name.h", by the library itself and by
# the targets that link it, and by nothing else: a library's include path
# holds only a link to its own folder, so an include against the direction
# of the layers fails to build. MOC runs Qt's meta-object compiler over the
# sources.
function(hanoi_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "MOC" "" "SOURCES;PUBLIC;PRIVATE")
    add_library(${name} STATIC ${arg_SOURCES})
    get_filename_component(folder "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
    set(scope "${PROJECT_BINARY_DIR}/include-scopes/${folder}")
    if(NOT EXISTS "${scope}/${folder}")
        file(MAKE_DIRECTORY "${scope}")
        file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}" "${scope}/${folder}" SYMBOLIC)
    endif()
    target_include_directories(${name} PUBLIC "${scope}")
    target_link_libraries(${name} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE} hanoi_warnings)
    if(arg_MOC)
        set_target_properties(${name} PROPERTIES AUTOMOC ON)
    endif()
endfunction()
