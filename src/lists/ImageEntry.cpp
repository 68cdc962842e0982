#include "lists/ImageEntry.h"

#include "text/Numbers.h"

namespace velquo {

std::string_view EntryPrefix(int32_t n) {
    if (n >= 1 && n <= 9) return "00";
    if (n >= 10 && n <= 99) return "0";
    return "";
}

std::string ImageEntry(int32_t n, std::string_view path) {
    std::string line(EntryPrefix(n));
    line += FormatNumber(n);
    line += ". ";
    line += path;
    return line;
}

bool IsImageEntry(std::string_view line) {
    size_t digits = 0;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') ++digits;
    return digits > 0 && line.substr(digits, 2) == ". " && line.size() > digits + 2;
}

std::string ImageEntryPath(std::string_view line) {
    const size_t separator = line.find(". ");
    if (separator == std::string_view::npos) return std::string(line);
    return std::string(line.substr(separator + 2));
}

}  // namespace velquo
