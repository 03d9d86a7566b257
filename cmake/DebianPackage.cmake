# The Debian package: `cmake --build build --target package` (or `cpack` in
# build/) after a build writes build/permore_<version>_<arch>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME permore)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The folders are 0755 whatever the umask of the one who packs.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "collects licensed real-estate broker records into a CSV file (ペルモア)")
set(CPACK_PACKAGE_DESCRIPTION "ペルモア collects the published records of licensed real-estate brokers
from the ministry's public broker search site, prefecture by prefecture,
and saves them as one CSV file in Shift-JIS (CP932) for Excel.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "ペルモア developers <maintainers@users.noreply.c-seed-63400bd0.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links come from dpkg-shlibdeps, and with Qt
# WebEngine's the package of Chromium's helper process. What the program loads
# at run time without linking it is named here: the window-system plugins, the
# font the window falls back to, and the toolkit's Japanese texts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-ipafont-gothic, qt6-translations-l10n")
# The finished file is opened with the desktop's own program.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
