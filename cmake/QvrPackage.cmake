# `cpack -G DEB` in the build folder: a Debian package of both programs, laid out under /usr as
# `cmake --install` lays them out (cmake/QvrInstall.cmake), that depends on what they need to
# run. dpkg-shlibdeps finds the libraries they link; what they load or use without linking it
# is named here. scripts/check-package.sh builds it and checks its contents.
set(CPACK_GENERATOR DEB)
# Every rule installs into the one unnamed component. Naming it makes the package's install
# write that component's manifest, so the build folder's install_manifest.txt stays the one of
# an install by hand, which tells what to remove.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};Unspecified;/")
set(CPACK_PACKAGE_NAME qvr-pc)
# QVR-PC's own version, as its version box shows it.
set(CPACK_PACKAGE_VERSION 1.14)
set(CPACK_PACKAGE_CONTACT "QVR-PC maintainers <root@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "QVR-PC and QVR-PCQZ for the QVR-X740 school broadcast main unit")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "QVR-PC builds the unit's schedule, writes its device files, talks to the unit over TCP and
prints. QVR-PCQZ manages the unit's LAN terminal adapters and monitors them over UDP.
Both run in the ja_JP.UTF-8 locale; start them as QVR-PC and QVR-PCQZ.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window-system plugins (loaded, not linked), Qt's dialogs in Japanese, the fonts both
# programs draw and print in, and the locale they run in.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n, fonts-ipafont, locales")
# Characters the IPA fonts lack; the safe removal of a stick; a print service.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, udisks2")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups")
include(CPack)
