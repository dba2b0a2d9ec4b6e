# `cpack -G DEB` in the build folder: a Debian package of both programs, laid out under /usr as
# `cmake --install` lays them out (cmake/QvrInstall.cmake), that depends on what they need to
# run. dpkg-shlibdeps finds the libraries they link; what they load or use without linking it
# is named here. scripts/check-package.sh builds it and checks its contents.
set(CPACK_GENERATOR DEB)
# Every rule of the programs installs into the one unnamed component. Naming it makes the
# package's install write that component's manifest, so the build folder's install_manifest.txt
# stays the one of an install by hand, which tells what to remove. The package's own documents
# are a component of their own, which only the package takes.
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};Unspecified;/;${CMAKE_BINARY_DIR};${PROJECT_NAME};debian-doc;/")
set(CPACK_PACKAGE_NAME qvr-pc)
# QVR-PC's own version, as its version box shows it: the one the changelog's latest entry names,
# as in every Debian package.
set(debianChangelog ${CMAKE_CURRENT_LIST_DIR}/debian/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${debianChangelog})
file(STRINGS ${debianChangelog} latestEntry LIMIT_COUNT 1)
string(REGEX REPLACE "^qvr-pc \\(([^)]+)\\).*$" "\\1" CPACK_PACKAGE_VERSION "${latestEntry}")
set(CPACK_PACKAGE_CONTACT "QVR-PC developers <qvr-pc@localhost.invalid>")
# Debian's tools want the summary not to begin with the package's name, and the lines of the
# description within 80 columns.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "schedule and LAN adapter tools for the QVR-X740 school broadcast unit")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "QVR-PC builds the unit's schedule, writes its device files, talks to the
unit over TCP and prints. QVR-PCQZ manages the unit's LAN terminal adapters
and monitors them over UDP. Both run in the ja_JP.UTF-8 locale; start them
as QVR-PC and QVR-PCQZ.")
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
# What Debian asks of every package beside its programs, under /usr/share/doc/qvr-pc: the
# copyright and the changelog, compressed without a time stamp so that each build makes the same
# bytes. An install by hand does not take them.
set(packageDoc ${CMAKE_BINARY_DIR}/package-doc)
add_custom_command(
    OUTPUT ${packageDoc}/changelog.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${debianChangelog} ${packageDoc}/changelog
    COMMAND gzip -9nf ${packageDoc}/changelog
    DEPENDS ${debianChangelog}
    VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${packageDoc}/changelog.gz)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright ${packageDoc}/changelog.gz
        DESTINATION share/doc/qvr-pc COMPONENT debian-doc EXCLUDE_FROM_ALL)
include(CPack)
