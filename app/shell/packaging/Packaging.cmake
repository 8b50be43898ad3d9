# Licence texts for every install, and the Debian package (cpack -G DEB) made from the install
# rules of the whole tree: the program, its desktop files, the manual and the admin helper.
include(GNUInstallDirs)
set(brimvale_docdir ${CMAKE_INSTALL_DATADIR}/doc/brimvale)
set(brimvale_packaging ${CMAKE_CURRENT_LIST_DIR})

if(BRIMVALE_DEBIAN_PACKAGE)
    # Debian's form: a machine-readable copyright naming the system's licence texts, and the
    # package's changelog, compressed.
    install(FILES ${brimvale_packaging}/copyright DESTINATION ${brimvale_docdir})
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/changelog.Debian.gz
        COMMAND ${CMAKE_COMMAND} -E copy ${brimvale_packaging}/changelog.Debian
            ${CMAKE_BINARY_DIR}/changelog.Debian
        COMMAND gzip -9nf changelog.Debian
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
        DEPENDS ${brimvale_packaging}/changelog.Debian
        VERBATIM)
    add_custom_target(brimvale_debian_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/changelog.Debian.gz)
    install(FILES ${CMAKE_BINARY_DIR}/changelog.Debian.gz DESTINATION ${brimvale_docdir})
else()
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${brimvale_docdir})
endif()
if(BRIMVALE_BUNDLE_SYMBOL_FONT)
    # The program carries the symbol font, so its licence goes along.
    install(FILES ${PROJECT_SOURCE_DIR}/app/design/resources/MaterialIcons-LICENSE.txt
        ${PROJECT_SOURCE_DIR}/app/design/resources/MaterialIcons-NOTICE.txt
        DESTINATION ${brimvale_docdir})
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brimvale)
set(CPACK_PACKAGE_VENDOR "The Brimvale developers")
set(CPACK_PACKAGE_CONTACT "The Brimvale developers <maintainers@brimvale.io>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "find what takes space and remove only what you confirm")
# Lines of at most 79 characters: the control file indents each by one space.
set(CPACK_PACKAGE_DESCRIPTION
    "Brimvale finds what wastes space on the computer, lets you review it and
moves only what you confirm to the Trash, with Put Back. It covers junk
cleanup, large and old files, duplicate files, a folder-size map, look-alike
and blurry photos, an uninstaller with leftovers, login and background items,
maintenance tasks, running applications and live system figures.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://brimvale.io/)
# The libraries linked are found by dpkg-shlibdeps; these are what the program opens or runs
# itself: libheif, libcurl and libcrypto (opened on first use), pkexec (administrator removals), xdg-open
# (Open and Reveal), Qt's SVG plugins (themed icons) and the symbol font.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libheif1, libcurl4, libssl3, pkexec, xdg-utils, libqt6svg6, fonts-material-design-icons-iconfont")
# Recommended: the icon theme, Wayland, and the thumbnailer that makes large videos' frames.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "adwaita-icon-theme, qt6-wayland, ffmpegthumbnailer")
include(CPack)
