# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package of the game, made by CPack from the install rules: `make package`.

if(NOT QUORIX_BUILD_APP)
  return()
endif()

execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE quorix_deb_arch
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT quorix_deb_arch)
  set(quorix_deb_arch amd64)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorix)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Quorix developers")
set(CPACK_PACKAGE_CONTACT "Quorix developers <quorix@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "card game: make 24 from four cards")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Quorix deals ten hands of four cards with the values 1 to 10. Combine the\n"
       "four values of each hand, each exactly once, with addition, subtraction,\n"
       "multiplication, division and brackets into a formula that makes 24. Hints,\n"
       "a solver and a claim that a hand has no solution help along; a bonus clock\n"
       "scores every hand and the ten best games are kept.\n"
       "\n"
       "The package also holds quorix-solve, which answers the game's question for\n"
       "any four values from the command line.\n"
       "\n"
       "The background music is a recording of its MIDI file, made when the package\n"
       "was built. The General MIDI SoundFont (timgm6mb-soundfont) is needed only to\n"
       "play the MIDI file itself, when it has been replaced by another tune; without\n"
       "it such a tune stays silent and the game plays on.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The Debian revision of the game's version: the Debian changelog (changelog.Debian.gz) belongs
# to a package that is not native, that is one whose version has a revision.
set(CPACK_DEBIAN_PACKAGE_RELEASE ${QUORIX_DEB_REVISION})
set(CPACK_DEBIAN_FILE_NAME
    "quorix_${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}_${quorix_deb_arch}.deb")
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE "${quorix_deb_arch}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${QUORIX_HOME_PAGE}")
# The libraries the programs and the audio module link, with their versions, come from
# dpkg-shlibdeps: SDL_mixer (whose package brings FluidSynth for MIDI files) and libFLAC, with
# which the audio module checks the recording. What is opened only at run time no tool can see:
# Qt's xcb platform plugin ships in libqt6gui6, which the program links. The pictures come
# pre-rendered for pixel ratios 1 and 2; any other ratio draws them through Qt's SVG image
# plugin, which the program does not link. Debian 12 ships the plugin in libqt6svg6; from
# 6.7.2-5 on (Debian 13) it has a package of its own, qt6-svg-plugins, which libqt6svg6 does
# not bring, and without which a screen at 150 % shows every card scaled from the 200 % picture.
# The General MIDI SoundFont is only recommended: the music plays from its recording, and the
# SoundFont serves only a MIDI file that is no longer the one recorded. Qt's Wayland platform
# plugin is recommended: without it the game runs on a Wayland desktop through XWayland, scaled
# up and blurred at fractional scales, rather than as the desktop's own client.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-svg-plugins | libqt6svg6 (<< 6.7.2-5~)")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "timgm6mb-soundfont, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
