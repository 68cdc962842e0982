#pragma once
// What must hold for any edition tag and any list lines: reading a tag never fails and its URL
// decoding inverts the encoding; an entry line gives back its path, and renumbering keeps every
// path while numbering the lines by position.

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Require.h"
#include "lists/ImageEntry.h"
#include "lists/ImageList.h"
#include "lists/ListCommands.h"
#include "text/EditionTag.h"
#include "text/UrlEncoding.h"
#include "text/WindowTitle.h"
#include "watermark/WatermarkLinePath.h"

namespace velquo::fuzz {

// input is read as the executable's last bytes (padded with zeros in front when shorter, as a tail
// is read from the end), then as text for the URL decoding.
inline void ReadEditionTag(std::span<const uint8_t> input) {
    EditionTail tail{};
    const size_t count = std::min(input.size(), tail.size());
    std::copy(input.end() - static_cast<std::ptrdiff_t>(count), input.end(), tail.end() - count);

    const std::string text = EditionTagText(tail, TagKey());
    Require(text.size() <= tail[0] && text.find('\0') == std::string::npos,
            "a tag's text is at most its length and stops at a zero byte");
    const std::optional<std::string> name = EditionName(text);
    const std::string title = WindowTitle(name);
    Require(!name || title.find(*name) != std::string::npos, "the title names the edition");
    Require(EditionTagText(MakeEditionTail(text, TagKey()), TagKey()) == text,
            "a tag written with a text reads back as that text");

    const std::string_view raw(reinterpret_cast<const char*>(input.data()), input.size());
    if (const std::optional<std::string> decoded = UrlDecode(raw))
        Require(decoded->size() <= raw.size(), "decoding never lengthens a text");
    Require(UrlDecode(UrlEncode(raw)) == std::string(raw), "decoding inverts the encoding");
}

// The first byte of each line (lines split at '\n') marks it selected when odd and says whether the
// line is written as an entry (even values of bit 1) or kept raw; the rest of the line is the path
// or the raw text.
inline void RenumberLines(std::span<const uint8_t> input) {
    ImageList list(ListKind::Compress);
    std::vector<std::string> paths;
    std::vector<bool> selected;
    const std::string_view all(reinterpret_cast<const char*>(input.data()), input.size());
    for (size_t start = 0; start < all.size() && list.Count() < 200;) {
        size_t end = all.find('\n', start);
        if (end == std::string_view::npos) end = all.size();
        const std::string_view line = all.substr(start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        const auto flags = static_cast<uint8_t>(line[0]);
        const std::string_view rest = line.substr(1);
        const std::string text = (flags & 2) ? std::string(rest) : ImageEntry(list.Count() + 1, rest);
        if (!(flags & 2)) Require(ImageEntryPath(text) == rest, "an entry gives back its path");
        (void)WatermarkLinePath(text);
        list.Append(text);
        paths.push_back(ImageEntryPath(text));
        selected.push_back(flags & 1);
    }
    if (list.Empty()) return;
    for (int i = 0; i < list.Count(); ++i) list.SetSelected(i, selected[static_cast<size_t>(i)]);
    list.SetCurrentLine(0);

    DeleteSelected(list);
    std::vector<std::string> kept;
    for (size_t i = 0; i < paths.size(); ++i)
        if (!selected[i]) kept.push_back(paths[i]);
    Require(list.Count() == static_cast<int>(kept.size()), "renumbering deletes exactly the selected lines");
    for (int i = 0; i < list.Count(); ++i) {
        Require(list.Line(i) == ImageEntry(i + 1, kept[static_cast<size_t>(i)]),
                "each remaining line is its position's entry for its path");
        Require(ImageEntryPath(list.Line(i)) == kept[static_cast<size_t>(i)], "renumbering keeps every path");
    }
}

}  // namespace velquo::fuzz
