; The Windows installer: makensis -DVERSION=0.1 -DSTAGE=folder -DOUT=setup.exe Installer.nsi
; STAGE holds velquo.exe, velquo.com, LICENSE.txt and licenses\ (the bundled libraries' terms).
; Installs for the current user without administrator rights, or for all users when chosen and
; allowed; /S installs silently (for the current user; /AllUsers for all of them).
; A 64-bit installer for a 64-bit program: it runs wherever the program does, under wine64 too.
Target amd64-unicode
ManifestDPIAware true
!define APP "Velquo"
!define APP_ID "example.velquo.Velquo"
!define PROGID "Velquo.Picture"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP_ID}"

Name "${APP} ${VERSION}"
OutFile "${OUT}"
SetCompressor /SOLID lzma

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_DEFAULT_CURRENTUSER
!define MULTIUSER_INSTALLMODE_INSTDIR "${APP}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!include MultiUser.nsh
!include MUI2.nsh
!include x64.nsh

!define MUI_ICON "${STAGE}\velquo.ico"
!define MUI_UNICON "${STAGE}\velquo.ico"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\velquo.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"
!insertmacro MUI_LANGUAGE "English"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${APP}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "GPL-3.0-or-later"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${APP} installer"

Function .onInit
  !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

; "Open with" for a picture extension: the program's own file type among the extension's choices.
!macro OpenWith EXT
  WriteRegStr SHCTX "Software\Classes\${EXT}\OpenWithProgids" "${PROGID}" ""
  WriteRegStr SHCTX "Software\Classes\Applications\velquo.exe\SupportedTypes" "${EXT}" ""
!macroend
!macro NoOpenWith EXT
  DeleteRegValue SHCTX "Software\Classes\${EXT}\OpenWithProgids" "${PROGID}"
  DeleteRegKey /ifempty SHCTX "Software\Classes\${EXT}\OpenWithProgids"
  DeleteRegKey /ifempty SHCTX "Software\Classes\${EXT}"
!macroend

Section "Velquo" Main
  SectionIn RO
  SetOutPath "$INSTDIR"
  File "${STAGE}\velquo.exe"
  File "${STAGE}\velquo.com"
  File "${STAGE}\velquo.ico"
  File "${STAGE}\LICENSE.txt"
  SetOutPath "$INSTDIR\licenses"
  File "${STAGE}\licenses\*.txt"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortCut "$SMPROGRAMS\${APP}.lnk" "$INSTDIR\velquo.exe" "" "$INSTDIR\velquo.ico"

  ; The verb runs velquo.exe "%1". Player: several pictures chosen together are handed to one
  ; invocation, so they open in one window, as the desktop entry's %F does on Linux.
  WriteRegStr SHCTX "Software\Classes\${PROGID}" "" "${APP} picture"
  WriteRegStr SHCTX "Software\Classes\${PROGID}\DefaultIcon" "" "$INSTDIR\velquo.ico"
  WriteRegStr SHCTX "Software\Classes\${PROGID}\shell\open" "MultiSelectModel" "Player"
  WriteRegStr SHCTX "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\velquo.exe" "%1"'
  WriteRegStr SHCTX "Software\Classes\Applications\velquo.exe\shell\open" "MultiSelectModel" "Player"
  WriteRegStr SHCTX "Software\Classes\Applications\velquo.exe\shell\open\command" "" '"$INSTDIR\velquo.exe" "%1"'
  !insertmacro OpenWith ".jpg"
  !insertmacro OpenWith ".jpeg"
  !insertmacro OpenWith ".bmp"
  !insertmacro OpenWith ".png"

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${APP}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\velquo.ico"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${APP}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  Delete "$INSTDIR\velquo.exe"
  Delete "$INSTDIR\velquo.com"
  Delete "$INSTDIR\velquo.ico"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\licenses\*.txt"
  RMDir "$INSTDIR\licenses"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${APP}.lnk"
  !insertmacro NoOpenWith ".jpg"
  !insertmacro NoOpenWith ".jpeg"
  !insertmacro NoOpenWith ".bmp"
  !insertmacro NoOpenWith ".png"
  DeleteRegKey SHCTX "Software\Classes\${PROGID}"
  DeleteRegKey SHCTX "Software\Classes\Applications\velquo.exe"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
