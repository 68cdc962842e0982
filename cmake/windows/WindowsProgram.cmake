# The Windows programs: velquo.exe, the window (GUI subsystem, no console flashing behind it), and
# velquo.com, the command line (console subsystem, no Qt). cmd runs velquo.com when a user types
# "velquo"; it hands a start without a command to velquo.exe. Both carry the version resource and
# the UTF-8 manifest; the window also the icon and Qt's own Chinese texts, embedded since a static
# Qt finds no translation files by path.
set(VELQUO_WINDOWS_OUT ${CMAKE_BINARY_DIR}/windows)
file(MAKE_DIRECTORY ${VELQUO_WINDOWS_OUT})
set(VELQUO_MANIFEST ${CMAKE_SOURCE_DIR}/cmake/windows/velquo.manifest)
set(VELQUO_MANIFEST_RC ${VELQUO_WINDOWS_OUT}/manifest.rc)
configure_file(${CMAKE_SOURCE_DIR}/cmake/windows/Manifest.rc.in ${VELQUO_MANIFEST_RC} @ONLY)
set_source_files_properties(${VELQUO_MANIFEST_RC} PROPERTIES OBJECT_DEPENDS ${VELQUO_MANIFEST})

function(velquo_version_resource target fileName)
  set(VELQUO_FILE_NAME ${fileName})
  set(rc ${VELQUO_WINDOWS_OUT}/${target}-version.rc)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/windows/VersionInfo.rc.in ${rc} @ONLY)
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${VELQUO_MANIFEST})
  target_sources(${target} PRIVATE ${rc})
endfunction()

if(VELQUO_WINDOW)
  set_target_properties(velquo PROPERTIES WIN32_EXECUTABLE ON)
  velquo_version_resource(velquo velquo.exe)

  add_executable(velquo-console src/cli/ConsoleMain.cpp)
  target_link_libraries(velquo-console PRIVATE velquo_cli)
  set_target_properties(velquo-console PROPERTIES OUTPUT_NAME velquo SUFFIX .com)
  velquo_version_resource(velquo-console velquo.com)
  set(VELQUO_COMMAND_TARGET velquo-console)

  # The icon: velquo-icon draws it (run under the cross-compiling emulator), PackIcon.py packs it.
  set(VELQUO_ICON ${VELQUO_WINDOWS_OUT}/velquo.ico)
  set(pngs)
  foreach(size 16 24 32 48 256)
    list(APPEND pngs ${VELQUO_WINDOWS_OUT}/icon-${size}.png)
  endforeach()
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_custom_command(OUTPUT ${VELQUO_ICON}
    COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:velquo-icon> 16 ${VELQUO_WINDOWS_OUT}/icon-16.png
    COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:velquo-icon> 24 ${VELQUO_WINDOWS_OUT}/icon-24.png
    COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:velquo-icon> 32 ${VELQUO_WINDOWS_OUT}/icon-32.png
    COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:velquo-icon> 48 ${VELQUO_WINDOWS_OUT}/icon-48.png
    COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:velquo-icon> 256 ${VELQUO_WINDOWS_OUT}/icon-256.png
    COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/cmake/windows/PackIcon.py ${VELQUO_ICON} ${pngs}
    DEPENDS velquo-icon ${CMAKE_SOURCE_DIR}/cmake/windows/PackIcon.py
    COMMENT "Drawing the Windows icon")
  configure_file(${CMAKE_SOURCE_DIR}/cmake/windows/Icon.rc.in ${VELQUO_WINDOWS_OUT}/icon.rc @ONLY)
  set_source_files_properties(${VELQUO_WINDOWS_OUT}/icon.rc PROPERTIES OBJECT_DEPENDS ${VELQUO_ICON})
  target_sources(velquo PRIVATE ${VELQUO_WINDOWS_OUT}/icon.rc)

  # Qt's own dialogs in Chinese: Debian's qt6-translations-l10n, embedded.
  set(VELQUO_QT_QM /usr/share/qt6/translations/qtbase_zh_CN.qm)
  if(EXISTS ${VELQUO_QT_QM})
    qt_add_resources(velquo_app qt_translations PREFIX /translations BASE /usr/share/qt6/translations
                     FILES ${VELQUO_QT_QM})
  endif()
else()
  velquo_version_resource(velquo velquo.exe)
endif()
