#!/usr/bin/env bash
# Installs the Windows installer silently under wine, checks that the installed program runs and
# that "Open with", the Start-menu shortcut and the uninstall entry are there, then uninstalls it
# silently and checks that nothing it added is left.
# Usage: scripts/windows-install-check.sh SETUP.exe   (WINEPREFIX as scripts/windows-build.sh sets it)
set -euo pipefail
setup=$(realpath "$1")
export WINEDEBUG=-all
fail() {
  echo "windows-install-check: $*" >&2
  exit 1
}
# The current user's install: no administrator rights asked for.
wine "$setup" /S /CurrentUser
appdata=$(wine cmd /c 'echo %LOCALAPPDATA%' 2>/dev/null | tr -d '\r')
folder=$(winepath -u "$appdata\\Programs\\Velquo" 2>/dev/null)
[ -f "$folder/velquo.exe" ] && [ -f "$folder/velquo.com" ] || fail "velquo.exe and velquo.com not installed in $folder"
[ -f "$folder/LICENSE.txt" ] && ls "$folder/licenses/"*.txt >/dev/null || fail "the licences are not installed"
version=$(wine "$folder/velquo.com" --version | tr -d '\r')
[[ $version == "velquo "* ]] || fail "the installed velquo.com does not run: $version"
query() { wine reg query "$1" ${2:+/v "$2"} >/dev/null 2>&1; }
query 'HKCU\Software\Classes\Velquo.Picture\shell\open\command' || fail "no open verb"
for ext in .jpg .jpeg .bmp .png; do
  query "HKCU\\Software\\Classes\\$ext\\OpenWithProgids" Velquo.Picture || fail "no Open with for $ext"
done
query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\example.velquo.Velquo' || fail "no uninstall entry"
shortcut=$(winepath -u "$(wine cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')\\Microsoft\\Windows\\Start Menu\\Programs\\Velquo.lnk")
[ -f "$shortcut" ] || fail "no Start-menu shortcut at $shortcut"
echo "windows-install-check: installed in $folder; $version"

wine "$folder/uninstall.exe" /S /CurrentUser _?="$(winepath -w "$folder")"
# The uninstaller was run in place (_?=), so it could not remove itself: that is the one file left
# to take away here, as the copy Windows runs from a temporary folder would.
rm -f "$folder/uninstall.exe"
rmdir "$folder" 2>/dev/null || true
[ ! -e "$folder" ] || fail "left behind: $(find "$folder")"
[ ! -e "$shortcut" ] || fail "the shortcut is left"
! query 'HKCU\Software\Classes\Velquo.Picture' || fail "the file type is left"
! query 'HKCU\Software\Classes\Applications\velquo.exe' || fail "the application key is left"
for ext in .jpg .jpeg .bmp .png; do
  ! query "HKCU\\Software\\Classes\\$ext\\OpenWithProgids" Velquo.Picture || fail "Open with for $ext is left"
done
! query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\example.velquo.Velquo' || fail "the uninstall entry is left"
echo "windows-install-check: uninstalled, nothing left"
