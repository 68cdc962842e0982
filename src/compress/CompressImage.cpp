#include "compress/CompressImage.h"

#include <stdexcept>

#include "compress/NeverLarger.h"
#include "compress/ScalePipeline.h"
#include "exif/CarriedMetadata.h"
#include "files/FileDates.h"
#include "files/FileIo.h"
#include "files/Paths.h"
#include "imaging/formats/JpegWriter.h"
#include "imaging/formats/PngWriter.h"
#include "imaging/formats/WebpWriter.h"
#include "imaging/geometry/Orientation.h"
#include "imaging/io/ByteSource.h"

namespace velquo {

namespace {

JpegSettings JpegSettingsFor(const OutputSettings& output, int32_t quality) {
    JpegSettings settings;
    settings.Quality = quality;
    settings.Progressive = output.Progressive;
    settings.OptimizeCoding = output.OptimizeCoding;
    return settings;
}

// The output's encoder: its streams at a quality, and what each becomes on disk with the metadata
// carried (a JPEG takes its sections in front; a WebP holds its chunks already).
struct OutputCodec {
    CandidateCodec Candidates;
    std::function<std::vector<uint8_t>(std::vector<uint8_t> encoded)> Finish;
};

OutputCodec CodecFor(const OutputSettings& output, std::span<const uint8_t> profile,
                     CarriedMetadata& metadata) {
    if (output.Format == OutputFormat::Webp)
        return {{[profile, &metadata](const Raster& raster, int quality) {
                     const CarriedMetadata::ContainerBlocks blocks =
                         metadata.ForContainer(raster.Width, raster.Height);
                     return EncodeWebp(raster, quality, WebpMetadata{profile, blocks.Exif, blocks.Xmp});
                 },
                 WebpImageBytes},
                [](std::vector<uint8_t> encoded) { return encoded; }};
    if (output.Format == OutputFormat::Png)
        return {{[profile, &metadata](const Raster& raster, int) {
                     const CarriedMetadata::ContainerBlocks blocks =
                         metadata.ForContainer(raster.Width, raster.Height);
                     return EncodePng(raster, PngMetadata{profile, blocks.Exif, blocks.Xmp});
                 },
                 PngImageBytes},
                [](std::vector<uint8_t> encoded) { return encoded; }};
    return {JpegCandidates(profile, JpegSettingsFor(output, 0)),
            [&metadata](std::vector<uint8_t> encoded) { return metadata.Apply(encoded); }};
}

// The bytes of the output, with how its budget was met.
struct Encoded {
    std::vector<uint8_t> Bytes;
    std::optional<BudgetChoice> Budget;
};

// The picture scaled whole, turned upright when asked, and encoded by codec, held to budget when
// it is on.
Encoded EncodeWhole(const ByteSource& source, const SizeRequest& size, int uprightFrom, int32_t quality,
                    const OutputSettings& output, const SizeBudget& budget, CarriedMetadata& metadata,
                    ProfileHandling profiles, DecodeNotes* notes) {
    ScaledPicture scaled =
        ScaleForEncoding(source, size, DefaultScalingPath(), profiles, notes,
                         output.KeepsAlpha() ? AlphaHandling::Keep : AlphaHandling::OverWhite);
    if (uprightFrom != OrientationAsStored) scaled.Pixels = Oriented(scaled.Pixels, uprightFrom);
    const OutputCodec codec = CodecFor(output, scaled.CarriedProfile, metadata);
    if (!budget.On()) return {codec.Finish(codec.Candidates.Encode(scaled.Pixels, quality)), std::nullopt};

    const FinalSize finalSize = [&codec](const std::vector<uint8_t>& encoded) -> uint64_t {
        return codec.Finish(encoded).size();
    };
    BudgetOutput fitted = FitToBudget(scaled.Pixels, codec.Candidates, quality, budget, finalSize);
    std::vector<uint8_t> bytes = codec.Finish(std::move(fitted.Encoded));
    // The sections are rewritten in place, so the size is the one measured; should that ever
    // change, no file over budget is written.
    if (bytes.size() != fitted.Choice.Bytes)
        throw std::logic_error(
            "the metadata carried into the output changed its size after the budget was met");
    return {std::move(bytes), fitted.Choice};
}

}  // namespace

EmptyTargetError::EmptyTargetError(int32_t width, int32_t height)
    : std::runtime_error("target size " + std::to_string(width) + " x " + std::to_string(height) +
                         " has no pixels; nothing written") {}

void CompressImage(const std::string& sourcePath, const std::string& outputPath, int32_t quality,
                   Sizing sizeMode, int32_t sizeValue, ProfileHandling profiles, DecodeNotes* notes) {
    const FileByteSource source(PathFromUtf8(sourcePath));
    WriteFileAtomically(PathFromUtf8(outputPath), CompressPicture(source, quality, sizeMode, sizeValue,
                                                                  DefaultScalingPath(), profiles, notes));
}

BudgetChoice CompressImageToBudget(const std::string& sourcePath, const std::string& outputPath,
                                   int32_t quality, Sizing sizeMode, int32_t sizeValue,
                                   const SizeBudget& budget, ProfileHandling profiles, DecodeNotes* notes) {
    if (!budget.On()) throw std::logic_error("CompressImageToBudget needs a budget");
    return *CompressImageAs(sourcePath, outputPath, quality, SizeRequest{sizeMode, sizeValue},
                            OutputSettings{}, budget, profiles, notes)
                .Budget;
}

PictureWritten CompressImageAs(const std::string& sourcePath, const std::string& outputPath, int32_t quality,
                               const SizeRequest& size, const OutputSettings& output,
                               const SizeBudget& budget, ProfileHandling profiles, DecodeNotes* notes) {
    const FileByteSource source(PathFromUtf8(sourcePath));
    CarriedMetadata metadata(sourcePath, output.Strip);
    const int orientation = metadata.Orientation();
    // Without EXIF nothing tells a viewer to turn the rows, and WebP's and PNG's viewers often do
    // not look.
    const bool upright = orientation != OrientationAsStored &&
                         (output.Strip == StripMetadata::All || !ViewersHeedOrientation(output.Format));
    if (upright) metadata.MarkUpright();
    SizeRequest request = size;
    request.NoEnlarge = output.NoEnlarge;
    request.QuarterTurn = SwapsSides(orientation);

    DecodeNotes decoded;
    Encoded encoded;
    if (budget.On() || upright || output.Format != OutputFormat::Jpeg) {
        encoded = EncodeWhole(source, request, upright ? orientation : OrientationAsStored, quality, output,
                              budget, metadata, profiles, &decoded);
    } else {
        encoded.Bytes = metadata.Apply(CompressPicture(source, JpegSettingsFor(output, quality), request,
                                                       DefaultScalingPath(), profiles, &decoded));
    }
    if (notes) notes->Damaged = decoded.Damaged;

    PictureWritten written{encoded.Budget, false};
    if (output.NeverLarger && output.Format == OutputFormat::Jpeg && !upright && !decoded.Damaged) {
        if (std::optional<std::vector<uint8_t>> original =
                NeverLargerSource(sourcePath, encoded.Bytes, output.Strip, profiles)) {
            encoded.Bytes = std::move(*original);
            written = {std::nullopt, true};
        }
    }
    WriteFileAtomically(PathFromUtf8(outputPath), encoded.Bytes);
    if (output.KeepDates) CopyFileDates(PathFromUtf8(sourcePath), PathFromUtf8(outputPath));
    return written;
}

}  // namespace velquo
