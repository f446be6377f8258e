# The Debian package: `cpack -G DEB` in the build folder makes
# corvane_<version>_<arch>.deb holding everything `cmake --install` lays out.
set(CPACK_PACKAGE_NAME corvane)
set(CPACK_PACKAGE_VENDOR "Corvane developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Split files into numbered parts and join them again")
set(CPACK_PACKAGE_DESCRIPTION [[
Corvane cuts any file into numbered parts of a chosen size and joins such
parts back into the original file. It also joins any files in a chosen
order, cuts a text file at chosen points and composes a text document
from text files.]])
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Corvane developers <developers@corvane.example.org>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://corvane.example.org/")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries the program links (Qt, QScintilla, the C++ runtime) are
# found by dpkg-shlibdeps and added to these.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "hicolor-icon-theme")

include(CPack)
