# The Debian package of Parsetta: `cpack -G DEB` in a build folder gives
# parsetta_VERSION_ARCH.deb with both programs and everything packaging/CMakeLists.txt installs.
# Its name and version come from the project; its dependencies from dpkg-shlibdeps.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME parsetta)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${PARSETTA_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "converter of Tovarel documents (.trd) into Unicode HTML, text, ODT, DOCX")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Parsetta turns documents of the Tovarel word processor (.trd files: Persian\n"
  "text in an 8-bit character set of its own, with fonts and styles) into clean\n"
  "Unicode: UTF-8 HTML pages that any web browser shows, UTF-8 text, and\n"
  "editable documents (OpenDocument text and Word).\n"
  "\n"
  "It comes as two programs: trd2html, a command-line converter into any of\n"
  "these for one document or a whole archive, and parsetta, a small one-window\n"
  "desktop tool that makes HTML pages. File managers offer Parsetta for .trd\n"
  "documents.")
# The package holds what the install rules name (the programs and their data; the tests, the
# benchmarks and the fuzzers have none), with the programs stripped.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The window's link opens the author's site in the system's web browser.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "www-browser")

include(CPack)
