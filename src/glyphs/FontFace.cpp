#include "glyphs/FontFace.h"

#include <cstdlib>
#include <cstring>

#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

#include "files/Paths.h"
#include "glyphs/TextMarkError.h"
#include "imaging/io/ByteOrder.h"
#include "imaging/io/ByteSource.h"
#include "text/Utf8.h"

namespace velquo {

// FreeType reads the file through this, a piece at a time.
struct FontFace::Stream {
    explicit Stream(const std::string& path) : Source(PathFromUtf8(path)) {
        std::memset(&Record, 0, sizeof Record);
        Record.size = static_cast<unsigned long>(Source.Size());
        Record.descriptor.pointer = &Source;
        Record.read = &Read;
    }

    static unsigned long Read(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                              unsigned long count) {
        auto* source = static_cast<FileByteSource*>(stream->descriptor.pointer);
        if (count == 0) return offset > stream->size ? 1 : 0;  // a seek: 0 is success
        try {
            return static_cast<unsigned long>(source->ReadAt(offset, std::span(buffer, count)));
        } catch (...) {
            return 0;
        }
    }

    FileByteSource Source;
    FT_StreamRec Record;
};

namespace {

// HarfBuzz takes the font's tables from FreeType, so one reading of the file serves both.
hb_blob_t* ReferenceTable(hb_face_t*, hb_tag_t tag, void* userData) {
    const auto face = static_cast<FT_Face>(userData);
    FT_ULong length = 0;
    if (FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) != 0 || length == 0) return nullptr;
    auto* buffer = static_cast<FT_Byte*>(std::malloc(length));
    if (buffer == nullptr) return nullptr;
    if (FT_Load_Sfnt_Table(face, tag, 0, buffer, &length) != 0) {
        std::free(buffer);
        return nullptr;
    }
    return hb_blob_create(reinterpret_cast<const char*>(buffer), static_cast<unsigned>(length),
                          HB_MEMORY_MODE_WRITABLE, buffer, std::free);
}

// A name record's text as UTF-8: UTF-16BE for Unicode and Windows records, ASCII for the others
// (records in other encodings are left out).
std::string NameText(const FT_SfntName& name) {
    std::string text;
    if (name.platform_id == TT_PLATFORM_MICROSOFT || name.platform_id == TT_PLATFORM_APPLE_UNICODE) {
        const std::span<const uint8_t> text16(name.string, name.string_len);
        for (FT_UInt i = 0; i + 1 < name.string_len; i += 2) {
            char32_t unit = ReadBig16(text16, i);
            if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < name.string_len) {
                const char32_t low = ReadBig16(text16, i + 2);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                    i += 2;
                }
            }
            if (unit >= 0xD800 && unit <= 0xDFFF) return {};
            AppendUtf8(text, unit);
        }
        return text;
    }
    for (FT_UInt i = 0; i < name.string_len; ++i) {
        if (name.string[i] >= 0x80) return {};
        text += static_cast<char>(name.string[i]);
    }
    return text;
}

}  // namespace

FontFace::FontFace(const FreeTypeLibrary& library, const FontFile& file) : file_(file) {
    try {
        stream_ = std::make_unique<Stream>(file.Path);
    } catch (const std::exception&) {
        throw FontFileUnreadable(file.Path);
    }
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = &stream_->Record;
    if (FT_Open_Face(library.Get(), &args, file.Index, &face_) != 0) throw FontFileUnreadable(file.Path);
    if (!FT_IS_SFNT(face_) || !FT_IS_SCALABLE(face_)) {
        FT_Done_Face(face_);
        throw FontFileUnreadable(file.Path);
    }
    hbFace_ = hb_face_create_for_tables(&ReferenceTable, face_, nullptr);
    hb_face_set_index(hbFace_, static_cast<unsigned>(file.Index));
    hb_face_set_upem(hbFace_, face_->units_per_EM);
    font_ = hb_font_create(hbFace_);
}

FontFace::~FontFace() {
    hb_font_destroy(font_);
    hb_face_destroy(hbFace_);
    FT_Done_Face(face_);
}

bool FontFace::HasCharacter(char32_t c) const {
    return FT_Get_Char_Index(face_, c) != 0;
}

void FontFace::SetPixelSize(int emPixels) {
    FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(emPixels));
    hb_font_set_scale(font_, emPixels * 64, emPixels * 64);
}

std::vector<std::string> FontFace::Names() const {
    std::vector<std::string> names;
    if (face_->family_name != nullptr) names.emplace_back(face_->family_name);
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face_);
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName name;
        if (FT_Get_Sfnt_Name(face_, i, &name) != 0) continue;
        if (name.name_id != TT_NAME_ID_FONT_FAMILY && name.name_id != TT_NAME_ID_FULL_NAME &&
            name.name_id != TT_NAME_ID_TYPOGRAPHIC_FAMILY)
            continue;
        std::string text = NameText(name);
        if (!text.empty()) names.push_back(std::move(text));
    }
    return names;
}

bool SameFontName(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    size_t i = 0, j = 0;
    for (;;) {
        while (i < a.size() && a[i] == ' ') ++i;
        while (j < b.size() && b[j] == ' ') ++j;
        if (i == a.size() || j == b.size()) return i == a.size() && j == b.size();
        if (lower(a[i]) != lower(b[j])) return false;
        ++i, ++j;
    }
}

}  // namespace velquo
