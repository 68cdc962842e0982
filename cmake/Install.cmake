# Install rules: the program, its desktop entry, icons, AppStream metadata, manual page and the
# package's documents, under the GNU directory names.
include(GNUInstallDirs)

option(VELQUO_INSTALL_TAG "Install velquo-tag, the maker's tool that writes edition tags" OFF)

set(VELQUO_DIST_OUT ${CMAKE_BINARY_DIR}/dist)
file(MAKE_DIRECTORY ${VELQUO_DIST_OUT})

configure_file(dist/velquo.desktop.in ${VELQUO_DIST_OUT}/${VELQUO_APP_ID}.desktop @ONLY)
configure_file(dist/velquo.metainfo.xml.in ${VELQUO_DIST_OUT}/${VELQUO_APP_ID}.metainfo.xml @ONLY)
configure_file(dist/debian/changelog.in ${VELQUO_DIST_OUT}/changelog @ONLY)

# The icon in the sizes the desktop asks for most, drawn by the program's own code.
set(VELQUO_ICON_FILES)
foreach(size 48 256)
  set(icon ${VELQUO_DIST_OUT}/icons/${size}/${VELQUO_APP_ID}.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VELQUO_DIST_OUT}/icons/${size}
    COMMAND velquo-icon ${size} ${icon}
    DEPENDS velquo-icon
    COMMENT "Drawing the ${size} px icon")
  list(APPEND VELQUO_ICON_FILES ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# Debian wants the manual page and the changelog compressed, without a time stamp (-n) so that
# two builds give the same bytes.
find_program(GZIP_PROGRAM gzip)
set(VELQUO_GZ_FILES)
if(GZIP_PROGRAM)
  add_custom_command(OUTPUT ${VELQUO_DIST_OUT}/changelog.gz
    COMMAND ${GZIP_PROGRAM} -9nc ${VELQUO_DIST_OUT}/changelog > ${VELQUO_DIST_OUT}/changelog.gz
    DEPENDS ${VELQUO_DIST_OUT}/changelog)
  list(APPEND VELQUO_GZ_FILES ${VELQUO_DIST_OUT}/changelog.gz)
endif()

# The manual page is written in scdoc: a plain source whose markup is a handful of characters,
# converted by a 100 kB tool with no dependencies. scripts/install-deps.sh installs it; without
# it the build goes on and installs no manual page.
find_program(SCDOC_PROGRAM scdoc)
if(SCDOC_PROGRAM AND GZIP_PROGRAM)
  add_custom_command(OUTPUT ${VELQUO_DIST_OUT}/velquo.1 ${VELQUO_DIST_OUT}/velquo.1.gz
    COMMAND ${SCDOC_PROGRAM} < ${CMAKE_SOURCE_DIR}/dist/velquo.1.scd > ${VELQUO_DIST_OUT}/velquo.1
    COMMAND ${GZIP_PROGRAM} -9nc ${VELQUO_DIST_OUT}/velquo.1 > ${VELQUO_DIST_OUT}/velquo.1.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/dist/velquo.1.scd
    COMMENT "Converting the manual page")
  install(FILES ${VELQUO_DIST_OUT}/velquo.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  list(APPEND VELQUO_GZ_FILES ${VELQUO_DIST_OUT}/velquo.1.gz)
else()
  message(WARNING "scdoc or gzip not found (scripts/install-deps.sh installs them): no manual page")
endif()
add_custom_target(velquo-dist ALL DEPENDS ${VELQUO_ICON_FILES} ${VELQUO_GZ_FILES})

install(TARGETS velquo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(VELQUO_INSTALL_TAG)
  install(TARGETS velquo-tag RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES ${VELQUO_DIST_OUT}/${VELQUO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VELQUO_DIST_OUT}/${VELQUO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES dist/icons/${VELQUO_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The package's name, not the project's, names its documents' folder.
set(VELQUO_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/velquo)
install(FILES dist/debian/copyright DESTINATION ${VELQUO_DOC_DIR})
if(GZIP_PROGRAM)
  install(FILES ${VELQUO_DIST_OUT}/changelog.gz DESTINATION ${VELQUO_DOC_DIR})
endif()
