// velquo compress --progressive and --optimize: djpeg reads the same pixels from them as from the
// plain baseline output at the same quality, in fewer bytes; under --max-size the search codes its
// candidates the same way, so a budget fits the same or a higher quality.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "files/Paths.h"
#include "support/CliSupport.h"

namespace velquo {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Djpeg(const fs::path& jpeg) {
    const auto decoded = test::RunProgram({"djpeg", "-ppm"}, test::ReadBytes(jpeg));
    EXPECT_EQ(decoded.ExitCode, 0) << jpeg << decoded.Errors;
    return std::vector<uint8_t>(decoded.Output.begin(), decoded.Output.end());
}

// The pictures a run wrote, by name.
std::map<std::string, fs::path> Outputs(const fs::path& folder) {
    std::map<std::string, fs::path> outputs;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".jpg") outputs[Utf8FromPath(entry.path().filename())] = entry.path();
    return outputs;
}

fs::path Compress(const fs::path& in, const fs::path& out, std::vector<std::string> options) {
    std::vector<std::string> args = {"compress", "--no-report", "--out", out.string(), in.string()};
    args.insert(args.begin() + 1, options.begin(), options.end());
    const auto run = test::RunVelquo(args);
    EXPECT_EQ(run.ExitCode, 0) << run.Errors;
    return out;
}

TEST(VelquoLosslessCoding, SamePixelsAsBaselineInFewerBytes) {
    VELQUO_REQUIRE_PROGRAM("djpeg");
    test::TempDir dir;
    const fs::path in = dir / "in";
    fs::create_directories(in);
    test::WriteTestJpeg(in / "wide.jpg", 1200, 800);
    test::WriteTestJpeg(in / "tall.jpg", 600, 900);
    test::WriteTestJpeg(in / "odd.jpg", 333, 251);
    struct Case {
        const char* Asked;
        std::vector<std::string> Options;
    };
    const Case cases[] = {
        {"progressive JPEGs for the web", {"--progressive"}},
        {"optimised tables, same pictures", {"--optimize"}},
        {"the smallest lossless coding", {"--progressive", "--optimize"}},
    };
    for (const char* qualityText : {"60", "90", "100"}) {
        for (const char* sizeText : {"50", "100"}) {
            const std::string quality = qualityText, size = sizeText;
            const auto plain = Outputs(
                Compress(in, dir / ("plain" + quality + size), {"--quality", quality, "--percent", size}));
            ASSERT_EQ(plain.size(), 3u);
            for (const Case& c : cases) {
                std::vector<std::string> options = c.Options;
                options.insert(options.end(), {"--quality", quality, "--percent", size});
                const auto coded = Outputs(Compress(
                    in, dir / ("coded" + quality + size + c.Options[0] + std::to_string(c.Options.size())),
                    options));
                for (const auto& [name, path] : coded) {
                    SCOPED_TRACE(std::string(c.Asked) + ": " + name + " q" + quality + " " + size + "%");
                    EXPECT_EQ(Djpeg(path), Djpeg(plain.at(name)));
                    EXPECT_LT(fs::file_size(path), fs::file_size(plain.at(name)));
                }
            }
        }
    }
}

// quality of each picture under a budget, from --results.
std::map<std::string, int> BudgetQualities(const fs::path& results) {
    const char* read = R"(import json, os, sys
for line in open(sys.argv[1], encoding="utf-8"):
    r = json.loads(line)
    print(os.path.basename(r["source"]), r["quality"], r["bytes"])
)";
    const auto parsed = test::RunProgram({"python3", "-c", read, results.string()});
    EXPECT_EQ(parsed.ExitCode, 0) << parsed.Errors;
    std::map<std::string, int> qualities;
    std::istringstream in(parsed.Output);
    std::string name;
    int quality = 0;
    uint64_t bytes = 0;
    while (in >> name >> quality >> bytes) {
        EXPECT_LE(bytes, 60u * 1024) << name;
        qualities[name] = quality;
    }
    return qualities;
}

TEST(VelquoLosslessCoding, ABudgetFitsAHigherQuality) {
    VELQUO_REQUIRE_PROGRAM("python3");
    test::TempDir dir;
    const fs::path in = dir / "in";
    fs::create_directories(in);
    for (int i = 0; i < 4; ++i)
        test::WriteTestJpeg(in / ("p" + std::to_string(i) + ".jpg"), 700 + 60 * i, 500);
    const auto qualities = [&](const std::string& name, std::vector<std::string> options) {
        const fs::path results = dir / (name + ".jsonl");
        options.insert(options.end(), {"--percent", "100", "--max-size", "60K", "--min-quality", "5",
                                       "--results", results.string()});
        Compress(in, dir / name, options);
        return BudgetQualities(results);
    };
    const auto baseline = qualities("baseline", {});
    const auto coded = qualities("coded", {"--progressive", "--optimize"});
    ASSERT_EQ(baseline.size(), 4u);
    bool higherSomewhere = false;
    for (const auto& [name, quality] : baseline) {
        EXPECT_GE(coded.at(name), quality) << name;
        higherSomewhere = higherSomewhere || coded.at(name) > quality;
    }
    EXPECT_TRUE(higherSomewhere) << testing::PrintToString(baseline) << " " << testing::PrintToString(coded);
    // The budget's outputs are progressive (a second scan header after the first).
    for (const auto& [name, path] : Outputs(dir / "coded")) {
        const std::vector<uint8_t> bytes = test::ReadBytes(path);
        int scans = 0;
        for (size_t i = 0; i + 1 < bytes.size(); ++i) scans += bytes[i] == 0xFF && bytes[i + 1] == 0xDA;
        EXPECT_GT(scans, 1) << name;
    }
}

}  // namespace
}  // namespace velquo
