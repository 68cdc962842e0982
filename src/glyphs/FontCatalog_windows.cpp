#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "files/Paths.h"
#include "glyphs/FontCatalog.h"
#include "glyphs/FontFace.h"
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

class RegistryCatalog final : public FontCatalog {
public:
    RegistryCatalog() : fonts_(ReadRegisteredFonts()) {}

    std::optional<FontFile> FontNamed(std::string_view family) override {
        // The entries that name the family; then every font's own names, which hold the names in
        // other languages ("宋体" for SimSun).
        for (const RegisteredFont& font : fonts_)
            if (Names(font, family))
                if (auto file = FaceNamed(font.Path, family, true)) return file;
        for (const RegisteredFont& font : fonts_)
            if (auto file = FaceNamed(font.Path, family, false)) return file;
        return std::nullopt;
    }

    std::vector<FontFile> FontsFor(char32_t) override {
        std::vector<FontFile> files;
        for (const char* family : FallbackOrder)
            for (const RegisteredFont& font : fonts_)
                if (Names(font, family)) Add(files, font.Path);
        for (const RegisteredFont& font : fonts_) Add(files, font.Path);
        return files;
    }

    std::vector<std::string> DefaultFamilies() const override {
        // Every Chinese Windows has these two.
        return {"Microsoft YaHei", "SimSun"};
    }

private:
    static bool Names(const RegisteredFont& font, std::string_view family) {
        return std::any_of(font.Families.begin(), font.Families.end(),
                           [&](const std::string& name) { return SameFontName(name, family); });
    }

    static void Add(std::vector<FontFile>& files, const std::string& path) {
        const FontFile file{path, 0};
        if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
    }

    // The face of the file at path that bears the name; with listed, the first face when the
    // registry names the family but no face does by its own names.
    std::optional<FontFile> FaceNamed(const std::string& path, std::string_view family, bool listed) {
        try {
            const FontFace first(library_, FontFile{path, 0});
            const int count = std::max(1, first.FaceCount());
            for (int index = 0; index < count; ++index) {
                const FontFace face(library_, FontFile{path, index});
                for (const std::string& name : face.Names())
                    if (SameFontName(name, family)) return FontFile{path, index};
            }
            if (listed) return FontFile{path, 0};
        } catch (const std::exception&) {
            // A listed file that is gone or cannot be read is passed over.
        }
        return std::nullopt;
    }

    FreeTypeLibrary library_;
    std::vector<RegisteredFont> fonts_;
};

}  // namespace

std::unique_ptr<FontCatalog> SystemFontCatalog() {
    return std::make_unique<RegistryCatalog>();
}

std::string FontLookupLibrary() {
    return {};
}

}  // namespace velquo
