#include <windows.h>

#include <filesystem>
#include <iterator>

#include "files/Paths.h"
#include "glyphs/FontCatalog.h"
#include "glyphs/ListedFontCatalog.h"
#include "glyphs/RegisteredFont.h"

namespace velquo {

namespace {

std::string Utf8(const std::wstring& text) {
    return Utf8FromPath(std::filesystem::path(text));
}

std::string FontsFolder() {
    wchar_t windows[MAX_PATH];
    const UINT length = GetWindowsDirectoryW(windows, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return "C:\\Windows\\Fonts";
    return Utf8(std::wstring(windows, length) + L"\\Fonts");
}

std::wstring Expanded(const std::wstring& text) {
    const DWORD needed = ExpandEnvironmentStringsW(text.c_str(), nullptr, 0);
    if (needed == 0) return text;
    std::wstring out(needed, L'\0');
    if (ExpandEnvironmentStringsW(text.c_str(), out.data(), needed) == 0) return text;
    out.resize(wcslen(out.c_str()));
    return out;
}

// The machine's fonts, then the user's own (installed for one user, their files in the user's
// profile), as the two Fonts keys list them.
std::vector<RegisteredFont> ReadRegisteredFonts() {
    std::vector<RegisteredFont> fonts;
    const std::string folder = FontsFolder();
    for (const HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        HKEY key = nullptr;
        if (RegOpenKeyExW(root, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts", 0, KEY_READ,
                          &key) != ERROR_SUCCESS)
            continue;
        for (DWORD i = 0;; ++i) {
            wchar_t name[16384];
            DWORD nameLength = static_cast<DWORD>(std::size(name));
            BYTE data[4 * MAX_PATH];
            DWORD dataLength = sizeof data - sizeof(wchar_t);
            DWORD type = 0;
            const LSTATUS status =
                RegEnumValueW(key, i, name, &nameLength, nullptr, &type, data, &dataLength);
            if (status == ERROR_NO_MORE_ITEMS) break;
            if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) continue;
            std::wstring value(reinterpret_cast<const wchar_t*>(data), dataLength / sizeof(wchar_t));
            value.resize(wcslen(value.c_str()));
            if (type == REG_EXPAND_SZ) value = Expanded(value);
            RegisteredFont font =
                ParseRegisteredFont(Utf8(std::wstring(name, nameLength)), Utf8(value), folder);
            if (font.Outline) fonts.push_back(std::move(font));
        }
        RegCloseKey(key);
    }
    return fonts;
}

// Families tried first for a character the chosen font lacks: Windows' own fonts for Chinese,
// then for Latin and the other scripts, then symbols.
const char* const FallbackOrder[] = {"Microsoft YaHei",
                                     "SimSun",
                                     "SimHei",
                                     "DengXian",
                                     "Segoe UI",
                                     "Arial",
                                     "Tahoma",
                                     "Nirmala UI",
                                     "Malgun Gothic",
                                     "Yu Gothic",
                                     "MS Gothic",
                                     "Ebrima",
                                     "Gadugi",
                                     "Leelawadee UI",
                                     "Microsoft Himalaya",
                                     "Mongolian Baiti",
                                     "Microsoft Yi Baiti",
                                     "Myanmar Text",
                                     "Javanese Text",
                                     "Sylfaen",
                                     "Segoe UI Historic",
                                     "Segoe UI Symbol",
                                     "Segoe UI Emoji",
                                     "Cambria Math"};

}  // namespace

// The registry is read afresh for each catalog (a font installed meanwhile is found); the files
// it lists are read once a run, through the shared index.
std::unique_ptr<FontCatalog> SystemFontCatalog() {
    // Every Chinese Windows has the two default families.
    return std::make_unique<ListedFontCatalog>(
        ReadRegisteredFonts(), std::vector<std::string>(std::begin(FallbackOrder), std::end(FallbackOrder)),
        std::vector<std::string>{"Microsoft YaHei", "SimSun"});
}

std::string FontLookupLibrary() {
    return {};
}

}  // namespace velquo
