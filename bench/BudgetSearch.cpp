// velquo-budget-search: for each picture, what a size budget costs beside the plain run: the
// picture decoded and scaled once, the encodings the search needed, the quality and size chosen,
// and the time of each part on one thread.
//   velquo-budget-search (--percent N | --pixels N) --max-size SIZE [--quality Q] FILE...
// Prints one tab-separated line per picture, then the sums.

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "compress/CompressToBudget.h"
#include "compress/ScalePipeline.h"
#include "compress/SizeBudget.h"
#include "imaging/io/ByteSource.h"
#include "imaging/formats/JpegWriter.h"

using namespace velquo;

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> options;
    int first = 1;
    for (; first + 1 < argc && std::strncmp(argv[first], "--", 2) == 0; first += 2)
        options[argv[first]] = argv[first + 1];
    const bool pixels = options.count("--pixels") != 0;
    const auto budgetBytes = ParseByteSize(options.count("--max-size") ? options["--max-size"] : "");
    if (first >= argc || !budgetBytes || (pixels == (options.count("--percent") != 0))) {
        std::fprintf(stderr,
                     "usage: velquo-budget-search (--percent N | --pixels N) --max-size SIZE [--quality Q] "
                     "FILE...\n");
        return 2;
    }
    const Sizing mode = pixels ? Sizing::LongerSide : Sizing::Percent;
    const int32_t value = std::stoi(pixels ? options["--pixels"] : options["--percent"]);
    const int quality = options.count("--quality") ? std::stoi(options["--quality"]) : 90;
    const SizeBudget budget{*budgetBytes, DefaultMinQuality};
    const FinalSize finalSize = [](const std::vector<uint8_t>& encoded) -> uint64_t {
        return encoded.size();
    };

    std::printf(
        "file\ttarget\tplain_bytes\tquality\tshrunk\tchosen\tbytes\tencodings\tscale_s\tplain_encode_"
        "s\tsearch_s\n");
    double scaleSum = 0, plainSum = 0, searchSum = 0;
    int pictures = 0, encodings = 0, shrunk = 0, atRequested = 0;
    std::map<int, int> histogram;
    for (int i = first; i < argc; ++i) {
        try {
            auto start = std::chrono::steady_clock::now();
            const ScaledPicture scaled = ScaleForEncoding(FileByteSource(argv[i]), mode, value);
            const double scale = Seconds(start);
            start = std::chrono::steady_clock::now();
            const size_t plainBytes =
                EncodeJpeg(scaled.Pixels, {quality, false}, scaled.CarriedProfile).size();
            const double plain = Seconds(start);
            start = std::chrono::steady_clock::now();
            const BudgetOutput output =
                FitToBudget(scaled.Pixels, scaled.CarriedProfile, quality, budget, finalSize);
            const double search = Seconds(start);
            const BudgetChoice& c = output.Choice;
            std::printf("%s\t%dx%d\t%zu\t%d\t%d\t%dx%d\t%llu\t%d\t%.4f\t%.4f\t%.4f\n", argv[i],
                        scaled.Pixels.Width, scaled.Pixels.Height, plainBytes, c.Quality,
                        c.MadeSmaller ? 1 : 0, c.Width, c.Height, static_cast<unsigned long long>(c.Bytes),
                        c.Encodings, scale, plain, search);
            scaleSum += scale;
            plainSum += plain;
            searchSum += search;
            ++pictures;
            encodings += c.Encodings;
            shrunk += c.MadeSmaller ? 1 : 0;
            atRequested += c.Quality == quality && !c.MadeSmaller ? 1 : 0;
            ++histogram[c.Encodings];
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s: %s\n", argv[i], error.what());
        }
    }
    std::printf("# %d pictures: %d at the requested quality, %d made smaller; %d encodings (", pictures,
                atRequested, shrunk, encodings);
    for (const auto& [count, times] : histogram) std::printf(" %d×%d", times, count);
    std::printf(" )\n# seconds on one thread: decode and scale %.3f, one encoding %.3f, budget search %.3f\n",
                scaleSum, plainSum, searchSum);
    std::printf("# plain (scale + encode) %.3f; with the budget (scale + search) %.3f; ratio %.2f\n",
                scaleSum + plainSum, scaleSum + searchSum, (scaleSum + searchSum) / (scaleSum + plainSum));
    return 0;
}
