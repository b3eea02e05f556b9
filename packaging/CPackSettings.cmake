# The Debian package of the installed game (make package): the dependencies
# are the shared libraries the executable links, as dpkg-shlibdeps finds them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rackhall4)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Brennick")
set(CPACK_PACKAGE_CONTACT "Rackhall 4 maintainers <maintainers@users.noreply.c-seed-35c051fd.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not linked but used: Mesa draws the window, xdg-open shows the user manual.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, xdg-utils")
# The movies and music are compressed already: gzip packs as small as xz here, in a fraction of the time.
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3-D pool, billiards and snooker game")
# The long description, its lines as they appear (CPack indents them).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Rackhall 4 plays pool, billiards and snooker on 3-D tables in eight rooms:
an event-based ball physics engine, twenty-nine game types with their rules,
computer opponents that aim by simulation, two careers, profiles and
statistics, recordings, video lessons and training.")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianLayout.cmake)
include(CPack)
