# The Debian package of the program and its data: `cpack -G DEB` in a build
# tree (scripts/package.sh does it all) writes
# <name>_<version>_<architecture>.deb there.
set(CPACK_PACKAGE_NAME ${HANOI_APP_NAME})
set(CPACK_PACKAGE_VENDOR ${HANOI_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${HANOI_APP_SUMMARY})
set(CPACK_PACKAGE_DESCRIPTION ${HANOI_APP_DESCRIPTION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${HANOI_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${HANOI_HOMEPAGE})
# The libraries the program links are found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What it loads at run time without linking it: Qt's X11 platform plugin
# comes with libqt6gui6, which the program links; the fonts come through
# fontconfig, which would take any font, while the window's fixed layout is
# measured with DejaVu Sans.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
# Qt's Wayland platform plugin, so that a Wayland session shows the game
# natively rather than through Xwayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)

# The same sources give the same package, byte for byte: cpack's package is
# built again by dpkg-deb with every time the release's and every mode
# fixed (DebianRepack.cmake).
set(CPACK_HANOI_RELEASE_EPOCH ${HANOI_RELEASE_EPOCH})
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianRepack.cmake)

include(CPack)
