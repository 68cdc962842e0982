#include <windows.h>

#include <filesystem>

#include "files/Paths.h"
#include "support/FontRegistration.h"

namespace velquo::test {

namespace {

const wchar_t* const FontsKey = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";

std::wstring Wide(const std::string& utf8) {
    return PathFromUtf8(utf8).wstring();
}

}  // namespace

FontRegistration::FontRegistration(const std::string& file, const std::string& entryName)
    : entryName_(entryName) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, FontsKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    const std::wstring path = std::filesystem::absolute(PathFromUtf8(file)).make_preferred().wstring();
    RegSetValueExW(key, Wide(entryName).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                   static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

FontRegistration::~FontRegistration() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, FontsKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
    RegDeleteValueW(key, Wide(entryName_).c_str());
    RegCloseKey(key);
}

bool FontRegistration::ListsEntries() {
    return true;
}

}  // namespace velquo::test
