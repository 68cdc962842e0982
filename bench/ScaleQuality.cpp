// velquo-scale-quality: for each picture, how far the fast scaling path strays from the exact one,
// next to how far quality-90 encoding itself strays, and where the time of each path goes.
//   velquo-scale-quality (--percent N | --pixels N) FILE...
// Prints one tab-separated line per picture.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "compress/FitSize.h"
#include "compress/ScalePipeline.h"
#include "imaging/geometry/AreaAverager.h"
#include "imaging/formats/ImageDecoder.h"
#include "imaging/formats/JpegRowReader.h"
#include "imaging/formats/JpegWriter.h"
#include "imaging/geometry/Stretch.h"

using namespace velquo;

namespace {

double Psnr(const Raster& a, const Raster& b) {
    if (a.Width != b.Width || a.Height != b.Height) return -1;
    double squares = 0;
    for (size_t i = 0; i < a.Pixels.size(); ++i)
        for (int shift : {16, 8, 0}) {
            const double d =
                static_cast<double>((a.Pixels[i] >> shift) & 0xFF) - ((b.Pixels[i] >> shift) & 0xFF);
            squares += d * d;
        }
    const double mse = squares / (a.Pixels.size() * 3.0);
    return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Decodes at eighths/8 into a raster; returns the seconds it took.
double TimeDecode(const std::vector<uint8_t>& bytes, int eighths, bool exact, Raster& out) {
    const auto start = std::chrono::steady_clock::now();
    JpegRowReader reader(bytes);
    reader.SetScale(eighths, eighths == 8 && exact);
    out = Raster(reader.Width(), reader.Height());
    for (int y = 0; y < out.Height; ++y) reader.ReadRow(out.Row(y));
    return Seconds(start);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || (std::strcmp(argv[1], "--percent") != 0 && std::strcmp(argv[1], "--pixels") != 0)) {
        std::fprintf(stderr, "usage: velquo-scale-quality (--percent N | --pixels N) FILE...\n");
        return 2;
    }
    const Sizing mode = std::strcmp(argv[1], "--percent") == 0 ? Sizing::Percent : Sizing::LongerSide;
    const int32_t value = std::stoi(argv[2]);
    std::printf(
        "file\tsource\ttarget\teighths\tpsnr_fast_vs_exact\tpsnr_q90_vs_exact\t"
        "decode_full_s\tdecode_scaled_s\tresample_exact_s\tresample_fast_s\tencode_s\n");
    for (int i = 3; i < argc; ++i) {
        try {
            const std::vector<uint8_t> bytes = ReadImageFile(argv[i]);
            JpegRowReader header(bytes);
            int32_t width = header.StoredWidth(), height = header.StoredHeight();
            FitSize(mode, value, width, height);
            const int eighths = ShrinkOnLoadEighths(header.StoredWidth(), header.StoredHeight(), width,
                                                    height, ShrinkOnLoadMinimumFactor);
            Raster full, scaled;
            const double decodeFull = TimeDecode(bytes, 8, true, full);
            const double decodeScaled = TimeDecode(bytes, eighths, false, scaled);
            auto start = std::chrono::steady_clock::now();
            const Raster exact = StretchArea(full, width, height);
            const double resampleExact = Seconds(start);
            start = std::chrono::steady_clock::now();
            const Raster fast = StretchArea(scaled, width, height);
            const double resampleFast = Seconds(start);
            start = std::chrono::steady_clock::now();
            const std::vector<uint8_t> encoded = EncodeJpeg(exact, {90, false});
            const double encode = Seconds(start);
            const Raster q90 = DecodeJpeg(encoded);
            std::printf("%s\t%dx%d\t%dx%d\t%d\t%.2f\t%.2f\t%.4f\t%.4f\t%.4f\t%.4f\t%.4f\n", argv[i],
                        header.StoredWidth(), header.StoredHeight(), width, height, eighths,
                        Psnr(fast, exact), Psnr(q90, exact), decodeFull, decodeScaled, resampleExact,
                        resampleFast, encode);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s: %s\n", argv[i], error.what());
        }
    }
    return 0;
}
