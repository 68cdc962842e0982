#include "cli/ResultsFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>

#include <webp/decode.h>

#include "cli/Arguments.h"
#include "files/FileOpen.h"
#include "files/Paths.h"
#include "imaging/formats/JpegFrame.h"
#include "imaging/io/ByteOrder.h"
#include "imaging/io/ByteSource.h"
#include "imaging/io/Status.h"

namespace velquo {

namespace {

// The length of the valid UTF-8 sequence at text[i], or 0.
size_t Utf8SequenceAt(const std::string& text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length = 0;
    uint32_t code = 0;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, code = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, code = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, code = lead & 0x07;
    else
        return 0;
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are not valid UTF-8.
    if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF))) return 0;
    if (code >= 0xD800 && code <= 0xDFFF) return 0;
    return length;
}

void AppendEscape(std::string& out, unsigned value) {
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\u%04x", value);
    out += escape;
}

const char* StatusName(PictureResult::Status status) {
    switch (status) {
        case PictureResult::Status::Written: return "written";
        case PictureResult::Status::Failed: return "failed";
        case PictureResult::Status::Skipped: return "skipped";
    }
    return "failed";
}

}  // namespace

std::string JsonString(const std::string& bytes) {
    std::string out = "\"";
    for (size_t i = 0; i < bytes.size();) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        const size_t length = Utf8SequenceAt(bytes, i);
        if (length == 0) {
            AppendEscape(out, 0xDC00 + c);
            ++i;
            continue;
        }
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            AppendEscape(out, c);
        } else {
            out.append(bytes, i, length);
        }
        i += length;
    }
    out += '"';
    return out;
}

std::optional<PixelSize> JpegPixelSize(const std::string& path) {
    try {
        const std::optional<JpegFrame> frame = FindJpegFrame(FileByteSource(PathFromUtf8(path)));
        if (!frame) return std::nullopt;
        return PixelSize{static_cast<int>(frame->Width), static_cast<int>(frame->Height)};
    } catch (const ImagingError&) {
        return std::nullopt;  // a file that cannot be read
    }
}

std::optional<PixelSize> OutputPixelSize(const std::string& path) {
    std::ifstream in(PathFromUtf8(path), std::ios::binary);
    char head[64] = {};
    in.read(head, sizeof head);
    const auto got = static_cast<size_t>(in.gcount());
    int width = 0, height = 0;
    if (got >= 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WEBP", 4) == 0) {
        if (!WebPGetInfo(reinterpret_cast<const uint8_t*>(head), got, &width, &height)) return std::nullopt;
        return PixelSize{width, height};
    }
    if (got >= 24 && std::memcmp(head, "\x89PNG\r\n\x1a\n", 8) == 0 &&
        std::memcmp(head + 12, "IHDR", 4) == 0) {
        const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(head), got);
        return PixelSize{static_cast<int>(ReadBig32(bytes, 16)), static_cast<int>(ReadBig32(bytes, 20))};
    }
    return JpegPixelSize(path);
}

std::string ResultLine(const PictureResult& result) {
    std::string line = "{\"source\":" + JsonString(result.Source);
    line += ",\"output\":" + (result.Output.empty() ? std::string("null") : JsonString(result.Output));
    line += ",\"status\":\"";
    line += StatusName(result.State);
    line += '"';
    if (result.State == PictureResult::Status::Failed) line += ",\"reason\":" + JsonString(result.Reason);
    if (result.Damaged) line += ",\"damaged\":true";
    if (result.NeverLargerKept && result.State == PictureResult::Status::Written)
        line += ",\"note\":" + JsonString(NeverLargerResultsNote);
    if (result.State != PictureResult::Status::Failed && !result.Output.empty()) {
        if (const std::optional<PixelSize> size = OutputPixelSize(result.Output))
            line +=
                ",\"width\":" + std::to_string(size->Width) + ",\"height\":" + std::to_string(size->Height);
        std::error_code error;
        const uintmax_t bytes = std::filesystem::file_size(PathFromUtf8(result.Output), error);
        if (!error) line += ",\"bytes\":" + std::to_string(bytes);
    }
    if (result.State == PictureResult::Status::Written && result.Budget) {
        line += ",\"quality\":" + std::to_string(result.Budget->Quality);
        line += std::string(",\"shrunk\":") + (result.Budget->MadeSmaller ? "true" : "false");
    }
    if (result.Milliseconds >= 0) {
        char ms[32];
        std::snprintf(ms, sizeof ms, "%.1f", result.Milliseconds);
        line += ",\"ms\":";
        line += ms;
    }
    line += '}';
    return line;
}

ResultsFile::ResultsFile(const std::optional<std::string>& file) : stream_(nullptr, &std::fclose) {
    if (!file) return;
    stream_.reset(OpenFile(PathFromUtf8(*file), "ab"));
    if (!stream_) throw UsageError("cannot open --results " + *file + ": " + std::strerror(errno));
}

void ResultsFile::Record(const PictureResult& result) {
    if (!stream_) return;
    const std::string line = ResultLine(result) + "\n";
    std::fwrite(line.data(), 1, line.size(), stream_.get());
    // Each line whole on disk as soon as its picture ends: a stopped run still tells what it did.
    std::fflush(stream_.get());
}

}  // namespace velquo
