// The fuzzers' seeds and every input that once broke a rule, replayed through the same checks in
// the normal build, so that a fixed fault stays fixed without a fuzzing run.

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "../../fuzz/ExifChecks.h"
#include "../../fuzz/NewerFormatChecks.h"
#include "../../fuzz/PictureChecks.h"
#include "../../fuzz/TextChecks.h"
#include "imaging/formats/HeifRowReader.h"
#include "imaging/formats/TiffRowReader.h"
#include "imaging/formats/WebpRowReader.h"
#include "support/TestSupport.h"

namespace velquo {
namespace {

namespace fs = std::filesystem;
using Check = std::function<void(std::span<const uint8_t>)>;

// Each folder of seeds or regressions with the check its fuzzer applies.
const std::map<std::string, Check>& Checks() {
    static const std::map<std::string, Check> checks = {
        {"jpeg", fuzz::DecodeAnything},
        {"png", fuzz::DecodeAnything},
        {"bmp", fuzz::DecodeAnything},
        {"decode", fuzz::DecodeAnything},
        {"scale", fuzz::ScaleAnything},
        {"edition-tag", fuzz::ReadEditionTag},
        {"list-lines", fuzz::RenumberLines},
        {"scan", fuzz::ScanUpdateAndRewrite},
        {"block", fuzz::CheckExifBlock},
        {"heif", fuzz::CheckNewerFormat<HeifRowReader>},
        {"webp", fuzz::CheckNewerFormat<WebpRowReader>},
        {"tiff", fuzz::CheckNewerFormat<TiffRowReader>},
    };
    return checks;
}

TEST(FuzzReplay, SeedsAndRegressionsKeepEveryRule) {
    const fs::path fuzz = fs::path(VELQUO_SOURCE_DIR) / "fuzz";
    int replayed = 0;
    for (const char* root : {"corpus", "regressions"}) {
        if (!fs::is_directory(fuzz / root)) continue;
        for (const auto& folder : fs::directory_iterator(fuzz / root)) {
            const auto check = Checks().find(folder.path().filename().string());
            if (!folder.is_directory() || check == Checks().end()) continue;
            for (const auto& file : fs::directory_iterator(folder.path())) {
                SCOPED_TRACE(file.path().string());
                const std::vector<uint8_t> bytes = test::ReadBytes(file.path());
                check->second(bytes);  // a broken rule aborts the test program with its name
                ++replayed;
            }
        }
    }
    EXPECT_GT(replayed, 0) << "no seeds found under " << fuzz;
}

}  // namespace
}  // namespace velquo
