# Installing MERIGRAF as a desktop program (cmake --install build [--prefix P]) and making its
# Debian package (cpack -G DEB in the build folder): the program, the shipped defaults that fill a
# new home folder, the menu entry, the icons, the AppStream metadata, the manual page and the bash
# completion. The paths are fixed under the prefix, since the program finds share/merigraf from
# bin/ where it is installed.

# The project's address, named by the AppStream metadata and the package. The AppStream identifier
# is its host name reversed; both stay placeholders until the project has an address of its own.
set(MERIGRAF_HOMEPAGE "https://merigraf.example" CACHE STRING "The project's web address")
set(MERIGRAF_APPSTREAM_ID "example.merigraf.Merigraf" CACHE STRING "The AppStream component identifier")
set(MERIGRAF_MAINTAINER "MERIGRAF developers <maintainers@merigraf.example>" CACHE STRING
    "The Debian package's maintainer, a name and an address")

set(packaging "${CMAKE_CURRENT_SOURCE_DIR}/packaging")
set(packaged "${CMAKE_CURRENT_BINARY_DIR}/packaging")

configure_file("${packaging}/merigraf.metainfo.xml.in" "${packaged}/${MERIGRAF_APPSTREAM_ID}.metainfo.xml" @ONLY)
configure_file("${packaging}/merigraf.1.in" "${packaged}/merigraf.1" @ONLY)

# Debian keeps manual pages and changelogs compressed, without a time stamp (-n) so that the same
# page always gives the same bytes.
foreach(page "${packaged}/merigraf.1" "${packaging}/changelog")
  get_filename_component(name "${page}" NAME)
  add_custom_command(OUTPUT "${packaged}/${name}.gz" COMMAND gzip -9nc "${page}" > "${packaged}/${name}.gz"
    DEPENDS "${page}" VERBATIM)
endforeach()
add_custom_target(merigraf_packaging ALL DEPENDS "${packaged}/merigraf.1.gz" "${packaged}/changelog.gz")

install(TARGETS merigraf RUNTIME DESTINATION bin)
install(FILES ${SHIPPED_DATA} DESTINATION share/merigraf)
install(FILES "${packaging}/merigraf.desktop" DESTINATION share/applications)
foreach(size 16 24 32 48 64 128 256)
  install(FILES "${packaging}/icons/merigraf-${size}.png"
          DESTINATION "share/icons/hicolor/${size}x${size}/apps" RENAME merigraf.png)
endforeach()
install(FILES "${packaged}/${MERIGRAF_APPSTREAM_ID}.metainfo.xml" DESTINATION share/metainfo)
install(FILES "${packaged}/merigraf.1.gz" DESTINATION share/man/man1)
install(FILES "${packaging}/merigraf.bash-completion" DESTINATION share/bash-completion/completions
        RENAME merigraf)
install(FILES "${packaging}/copyright" "${packaged}/changelog.gz" DESTINATION share/doc/merigraf)

set(CPACK_PACKAGE_NAME merigraf)
set(CPACK_PACKAGE_VENDOR "MERIGRAF developers")
set(CPACK_PACKAGE_CONTACT "${MERIGRAF_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keyboard-driven drawing program on an emulated CGA screen")
file(READ "${packaging}/description" CPACK_PACKAGE_DESCRIPTION)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${MERIGRAF_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${MERIGRAF_HOMEPAGE}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)
