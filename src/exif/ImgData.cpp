#include "exif/ImgData.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include "exif/GpsRemoval.h"
#include "files/FileIo.h"
#include "files/Paths.h"
#include "imaging/io/ByteOrder.h"
#include "text/AsciiCase.h"

namespace velquo {

namespace {

constexpr uint8_t MarkerApp0 = 0xE0, MarkerApp1 = 0xE1, MarkerApp13 = 0xED, MarkerComment = 0xFE;
constexpr uint8_t MarkerEoi = 0xD9, MarkerSos = 0xDA;

// The file name's extension with its dot, ASCII letters in lower case ("" when there is none).
std::string LowerExtension(const std::string& fileName) {
    const size_t dot = fileName.find_last_of('.');
    if (dot == std::string::npos) return {};
    if (std::any_of(fileName.begin() + static_cast<std::ptrdiff_t>(dot), fileName.end(), IsPathSeparator))
        return {};
    return AsciiLower(fileName.substr(dot));
}

bool HasJpegExtension(const std::string& fileName) {
    const std::string extension = LowerExtension(fileName);
    return extension == ".jpg" || extension == ".jpeg" || extension == ".jpe";
}

std::optional<uint8_t> ReadByte(std::istream& in) {
    const auto c = in.get();
    if (c == std::istream::traits_type::eof()) return std::nullopt;
    return static_cast<uint8_t>(c);
}

void AppendSection(std::vector<uint8_t>& stream, const tSection& section) {
    stream.push_back(0xFF);
    stream.push_back(section.Marker);
    stream.insert(stream.end(), section.Data.begin(), section.Data.end());
}

}  // namespace

TimgData::TimgData(int buildCode) : buildCode_(buildCode) {}

TimgData::~TimgData() = default;

void TimgData::Clear() {
    sectionCount_ = 0;
    exifSection_ = iptcSection_ = commentSection_ = nullptr;
    BigEndian = false;
    Bytes = {};
    exifInfo_.reset();
}

bool TimgData::AnyMetadataFound() const {
    return exifSection_ != nullptr || iptcSection_ != nullptr || commentSection_ != nullptr;
}

bool TimgData::ReadMetadata(const std::string& fileName) {
    Clear();
    try {
        const std::filesystem::path path = PathFromUtf8(fileName);
        std::error_code error;
        if (!std::filesystem::exists(path, error)) return false;
        if (HasJpegExtension(fileName)) {
            std::ifstream in(path, std::ios::binary);
            if (in) ScanJpegSections(in);
        }
    } catch (const std::exception&) {
        // The reading ends here; what was recorded stands.
    }
    return AnyMetadataFound();
}

void TimgData::ScanJpegSections(std::istream& in) {
    const auto first = ReadByte(in), second = ReadByte(in);
    if (first != 0xFF || second != 0xD8) return;

    sectionCount_ = 0;
    while (sectionCount_ < MaxSections) {
        std::optional<uint8_t> marker = ReadByte(in);
        while (marker == 0xFF) marker = ReadByte(in);
        const auto high = ReadByte(in), low = ReadByte(in);
        if (!marker || !high || !low) return;  // the end of the file ends the scan

        tSection section;
        section.Marker = *marker;
        section.Data = {*high, *low};
        section.Length = ReadBig16(section.Data, 0);
        if (section.Length < 2) return;
        section.Data.resize(section.Length);
        const std::streamsize payload = section.Length - 2;
        if (payload > 0 && !in.read(reinterpret_cast<char*>(section.Data.data() + 2), payload)) return;

        tSection& slot = sections_[sectionCount_++];
        slot = std::move(section);
        if (sectionCount_ == 5 && !AnyMetadataFound()) return;

        switch (slot.Marker) {
            case MarkerApp1:
                if (sectionCount_ <= 5 && exifSection_ == nullptr) {
                    exifSection_ = &slot;
                    ParseExif();
                } else {
                    --sectionCount_;  // dropped: the next section takes its slot
                }
                break;
            case MarkerEoi:
            case MarkerSos: return;
            case MarkerApp13:
                if (iptcSection_ == nullptr) iptcSection_ = &slot;
                break;
            case MarkerComment: commentSection_ = &slot; break;
            default: break;
        }
    }
}

tSection* TimgData::AddSection(uint8_t marker, std::span<const uint8_t> header,
                               std::span<const uint8_t> payload) {
    const size_t length = 2 + header.size() + payload.size();
    if (payload.empty() || length > 0xFFFF || sectionCount_ >= MaxSections) return nullptr;
    tSection& slot = sections_[sectionCount_++];
    slot.Marker = marker;
    slot.Length = static_cast<uint16_t>(length);
    slot.Data.clear();
    AppendUnsigned(slot.Data, 2, length, ByteOrder::BigEndian);
    slot.Data.insert(slot.Data.end(), header.begin(), header.end());
    slot.Data.insert(slot.Data.end(), payload.begin(), payload.end());
    return &slot;
}

bool TimgData::TakeExifBlock(std::span<const uint8_t> tiffBlock) {
    static constexpr uint8_t ExifHeader[6] = {'E', 'x', 'i', 'f', 0, 0};
    tSection* slot = AddSection(MarkerApp1, ExifHeader, tiffBlock);
    if (slot == nullptr) return false;
    exifSection_ = slot;
    ParseExif();
    return true;
}

bool TimgData::TakePhotoshopResources(std::span<const uint8_t> resources) {
    static constexpr uint8_t PhotoshopHeader[14] = {'P', 'h', 'o', 't', 'o', 's', 'h',
                                                    'o', 'p', ' ', '3', '.', '0', 0};
    if (iptcSection_ != nullptr) return false;
    iptcSection_ = AddSection(MarkerApp13, PhotoshopHeader, resources);
    return iptcSection_ != nullptr;
}

void TimgData::ParseExif() {
    exifInfo_ = std::make_unique<TImageInfo>(*this, buildCode_);
    Bytes = exifSection_->Data;
    exifInfo_->Bytes = exifSection_->Data;
    exifInfo_->ParseExifSection();
}

void TimgData::RemoveGps() {
    if (iptcSection_ != nullptr) RemoveResourceGps(std::span(iptcSection_->Data).subspan(2));
    if (exifSection_ != nullptr && RemoveApp1Gps(std::span(exifSection_->Data).subspan(2))) ParseExif();
}

void TimgData::RestoreExifData(std::span<const uint8_t> bytes) {
    if (exifSection_ == nullptr || bytes.size() != exifSection_->Data.size()) return;
    std::copy(bytes.begin(), bytes.end(), exifSection_->Data.begin());
}

void TimgData::WriteMetadataSections(std::vector<uint8_t>& stream) const {
    stream.push_back(0xFF);
    stream.push_back(0xD8);
    for (const tSection* section : {exifSection_, iptcSection_, commentSection_})
        if (section != nullptr) AppendSection(stream, *section);
}

std::vector<uint8_t> TimgData::RewrittenJpeg(const JpegImage& image, bool adjustSize) {
    if (adjustSize && exifInfo_) exifInfo_->SetPixelDimensions(image.Height, image.Width);

    std::vector<uint8_t> stream;
    WriteMetadataSections(stream);

    // Skip the compressed file's SOI and its leading header sections, each kind tried once in this
    // order. Only sections lying wholly inside the stream are skipped.
    const std::vector<uint8_t>& bytes = image.Bytes;
    size_t skip = std::min<size_t>(2, bytes.size());
    for (const uint8_t code : {MarkerApp0, MarkerApp1, MarkerApp13, MarkerComment}) {
        if (bytes.size() - skip < 4) break;
        if (bytes[skip + 1] != code) continue;
        const size_t next = skip + 2 + size_t{ReadBig16(bytes, skip + 2)};
        if (next > bytes.size()) break;
        skip = next;
    }
    stream.insert(stream.end(), bytes.begin() + static_cast<std::ptrdiff_t>(skip), bytes.end());
    return stream;
}

void TimgData::RewriteJpegWithMetadata(const JpegImage& image, const std::string& fileName, bool adjustSize) {
    WriteFileAtomically(PathFromUtf8(fileName), RewrittenJpeg(image, adjustSize));
}

}  // namespace velquo
