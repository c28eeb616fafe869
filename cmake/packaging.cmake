# What `cmake --install` lays out under the prefix, as a Linux desktop expects of an application,
# and the Debian package that `cpack -G DEB` makes of it:
#   bin/quorvel
#   share/applications/<app id>.desktop              the menu entry
#   share/metainfo/<app id>.metainfo.xml             what software centres show
#   share/icons/hicolor/<N>x<N>/apps/<app id>.png    the icon at every size drawn
#   share/icons/hicolor/scalable/apps/<app id>.svg
#   share/man/man1/quorvel.1.gz                      the manual page
#   share/doc/quorvel/copyright, changelog.gz         what a Debian package carries
# The application id, the version and the maker's addresses come from the top CMakeLists.txt.

include(GNUInstallDirs)

set(packaging_dir ${CMAKE_CURRENT_BINARY_DIR}/packaging)
configure_file(packaging/quorvel.desktop.in ${packaging_dir}/${QUORVEL_APP_ID}.desktop @ONLY)
configure_file(
    packaging/quorvel.metainfo.xml.in ${packaging_dir}/${QUORVEL_APP_ID}.metainfo.xml @ONLY)
configure_file(packaging/copyright ${packaging_dir}/copyright @ONLY)

# The changelog's entry is dated in the form Debian's changelogs take (RFC 2822), at noon UTC
# of the release day: "Sun, 13 Dec 2026 12:00:00 +0000". The weekday is reckoned from the date
# (Sakamoto's method), so that the date is written once.
function(quorvel_changelog_date date out)
    if(NOT date MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
        message(FATAL_ERROR "The release date \"${date}\" is not YYYY-MM-DD")
    endif()
    set(year ${CMAKE_MATCH_1})
    set(day ${CMAKE_MATCH_3})
    math(EXPR month_index "${CMAKE_MATCH_2} - 1")
    set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    set(month_offsets 0 3 2 5 0 3 5 1 4 6 2 4)
    set(weekday_names Sun Mon Tue Wed Thu Fri Sat)
    list(GET month_names ${month_index} month_name)
    list(GET month_offsets ${month_index} month_offset)
    # January and February count with the year before, as if the year began in March.
    set(y ${year})
    if(month_index LESS 2)
        math(EXPR y "${year} - 1")
    endif()
    math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${month_offset} + ${day}) % 7")
    list(GET weekday_names ${weekday} weekday_name)
    set(${out} "${weekday_name}, ${day} ${month_name} ${year} 12:00:00 +0000" PARENT_SCOPE)
endfunction()
quorvel_changelog_date(${QUORVEL_RELEASE_DATE} QUORVEL_RELEASE_DATE_RFC2822)
configure_file(packaging/changelog.in ${packaging_dir}/changelog @ONLY)
configure_file(packaging/quorvel.1 ${packaging_dir}/quorvel.1 @ONLY)
# Compressed as Debian asks: at the highest level, without a name or time stamp, so the same
# sources always give the same file.
foreach(file changelog quorvel.1)
    add_custom_command(
        OUTPUT ${packaging_dir}/${file}.gz
        COMMAND gzip -9 -n -c ${packaging_dir}/${file} > ${packaging_dir}/${file}.gz
        DEPENDS ${packaging_dir}/${file}
        VERBATIM)
endforeach()
# Built with the program, so that a build of the program alone installs.
add_custom_target(quorvel_packaging_docs
    DEPENDS ${packaging_dir}/changelog.gz ${packaging_dir}/quorvel.1.gz)
add_dependencies(quorvel quorvel_packaging_docs)

install(TARGETS quorvel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${packaging_dir}/${QUORVEL_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging_dir}/${QUORVEL_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size IN LISTS QUORVEL_ICON_SIZES)
    install(FILES resources/icons/${size}x${size}/quorvel.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
        RENAME ${QUORVEL_APP_ID}.png)
endforeach()
install(FILES resources/icons/quorvel.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
    RENAME ${QUORVEL_APP_ID}.svg)
install(FILES ${packaging_dir}/quorvel.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${packaging_dir}/copyright ${packaging_dir}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package: quorvel_<version>_<arch>.deb. Its dependencies are the libraries the
# program links, found by dpkg-shlibdeps (libqt6gui6 carries Qt's X11 platform plugin too), and
# what it loads at run time: a speech engine plugin (flite speaks by itself; speech-dispatcher
# speaks with the voice and rate of the desktop's settings, and is recommended), and the fonts
# its pages are measured in. xdg-utils is recommended too: its xdg-open opens the web site and
# the mail to the author in the desktop's browser and mail program.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvel)
set(CPACK_PACKAGE_VENDOR "The Quorvel team")
set(CPACK_PACKAGE_CONTACT "The Quorvel team <${QUORVEL_AUTHOR_MAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "caller for games of 90-ball bingo, and bingo strips")
set(CPACK_PACKAGE_DESCRIPTION [=[
Quorvel calls games of 90-ball bingo (housie, tambola). A flash board holds
the 90 numbers; on a timer the program draws the next number at random
without repetition, lights it on the board, shows it large with the count of
numbers called and speaks it. It shows nine winning patterns and six colour
schemes, and prints bingo strips: six tickets holding every number from 1 to
90 once, one strip a page, numbered consecutively across runs.]=])
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Not "games": Debian keeps that section's programs in /usr/games, and Quorvel is the caller's
# tool, in bin/.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${QUORVEL_HOME_PAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-speech-flite-plugin | qt6-speech-speechd-plugin, fonts-urw-base35, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-speech-speechd-plugin, speech-dispatcher, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
