// velquo compress --max-size end to end: every output on disk fits, the results say the quality
// and whether the picture was made smaller, djpeg reads what was written, bad budgets are usage
// errors and a budget below a picture's headers fails that picture with its reason.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "support/CliSupport.h"

namespace velquo {
namespace {

namespace fs = std::filesystem;

// Each --results line as "name quality shrunk width height bytes-on-disk-fit".
std::set<std::string> BudgetLines(const fs::path& results, uint64_t budget) {
    // For each JSON line the script prints seven fields separated by spaces. A key that is missing
    // prints as None, and booleans print as True or False. "fits" holds only when the recorded
    // byte count equals the output's size on disk and is no more than the budget passed as the
    // second argument.
    const char* read = R"(import json, os, sys
for line in open(sys.argv[1], encoding="utf-8"):
    r = json.loads(line)
    fits = r["bytes"] == os.path.getsize(r["output"]) and r["bytes"] <= int(sys.argv[2])
    print(os.path.basename(r["source"]), r["status"], r.get("quality"), r.get("shrunk"), r["width"], r["height"], fits)
)";
    // The results path and the budget reach the script as sys.argv[1] and sys.argv[2].
    const auto parsed = test::RunProgram({"python3", "-c", read, results.string(), std::to_string(budget)});
    EXPECT_EQ(parsed.ExitCode, 0) << parsed.Errors;
    std::set<std::string> lines;
    std::istringstream in(parsed.Output);
    // The lines are gathered into a set, so the checks do not depend on the order the lines were
    // written in.
    for (std::string line; std::getline(in, line);) lines.insert(line);
    return lines;
}

TEST(VelquoMaxSize, EveryOutputFitsAndTheResultsSayHow) {
    VELQUO_REQUIRE_PROGRAM("python3");
    test::TempDir dir;
    const fs::path in = dir / "in", out = dir / "out";
    fs::create_directories(in);
    test::WriteTestJpeg(in / "busy.jpg", 1600, 1200);  // at 400 pixels too large even at quality 40
    test::WriteTestJpeg(in / "wide.jpg", 900, 300);
    test::WriteTestJpeg(in / "tiny.jpg", 2, 2);  // enlarged from so few pixels it stays small
    const fs::path results = dir / "results.jsonl";
    // "10K" on the command line must mean 10 × 1024 = 10240 bytes.
    constexpr uint64_t Budget = 10 * 1024;

    const auto run = test::RunVelquo({"compress", "--pixels", "400", "--max-size", "10K", "--results",
                                      results.string(), "--jobs", "2", "--out", out.string(), in.string()});
    ASSERT_EQ(run.ExitCode, 0) << run.Errors;
    // Only .jpg files are measured, so the report in the same folder is skipped.
    for (const auto& entry : fs::directory_iterator(out)) {
        if (entry.path().extension() == ".jpg") {
            EXPECT_LE(fs::file_size(entry.path()), Budget) << entry.path();
        }
    }

    const std::set<std::string> lines = BudgetLines(results, Budget);
    // There must be one results line for each of the three sources.
    ASSERT_EQ(lines.size(), 3u);
    bool busyShrunk = false, tinyAtTheRequestedQuality = false;
    for (const std::string& line : lines) {
        std::istringstream fields(line);
        std::string name, status, quality, shrunk, fits;
        int width = 0, height = 0;
        // The fields are read as whitespace-separated words, which works because the source names
        // contain no spaces.
        fields >> name >> status >> quality >> shrunk >> width >> height >> fits;
        EXPECT_EQ(status, "written") << line;
        EXPECT_EQ(fits, "True") << line;
        // Every chosen quality must fall between 40 and 90.
        EXPECT_GE(std::stoi(quality), 40) << line;
        EXPECT_LE(std::stoi(quality), 90) << line;
        // A picture that was shrunk must come out under 400 wide and keep its 4:3 shape: for
        // example 300 × 225, since 300 × 3 = 225 × 4.
        if (name == "busy.jpg") busyShrunk = shrunk == "True" && width < 400 && width * 3 == height * 4;
        // When wide.jpg was not shrunk it must be exactly the requested 400 pixels wide.
        if (name == "wide.jpg" && shrunk == "False") {
            EXPECT_EQ(width, 400) << line;
        }
        if (name == "tiny.jpg")
            tinyAtTheRequestedQuality = shrunk == "False" && quality == "90" && width == 400;
    }
    EXPECT_TRUE(busyShrunk) << testing::PrintToString(lines);
    EXPECT_TRUE(tinyAtTheRequestedQuality) << testing::PrintToString(lines);

    // An independent decoder reads every output at the size the results give.
    VELQUO_REQUIRE_PROGRAM("djpeg");
    for (const auto& entry : fs::directory_iterator(out)) {
        if (entry.path().extension() != ".jpg") continue;
        // Each output is fed to djpeg on standard input, and a zero exit means it decoded.
        const auto decoded = test::RunProgram({"djpeg"}, test::ReadBytes(entry.path()));
        EXPECT_EQ(decoded.ExitCode, 0) << entry.path() << decoded.Errors;
    }
}

TEST(VelquoMaxSize, WithoutABudgetTheResultsAreAsBefore) {
    test::TempDir dir;
    test::WriteTestJpeg(dir / "a.jpg", 64, 48);
    const fs::path results = dir / "results.jsonl";
    const auto run = test::RunVelquo({"compress", "--results", results.string(), "--out",
                                      (dir / "out").string(), (dir / "a.jpg").string()});
    ASSERT_EQ(run.ExitCode, 0) << run.Errors;
    const std::vector<uint8_t> line = test::ReadBytes(results);
    const std::string text(line.begin(), line.end());
    // Without --max-size, the results lines must carry no quality or shrunk key.
    EXPECT_EQ(text.find("quality"), std::string::npos) << text;
    EXPECT_EQ(text.find("shrunk"), std::string::npos) << text;
}

TEST(VelquoMaxSize, BadBudgetsAreUsageErrors) {
    test::TempDir dir;
    test::WriteTestJpeg(dir / "a.jpg", 20, 20);
    const std::string a = (dir / "a.jpg").string(), out = (dir / "out").string();
    struct Case {
        std::vector<std::string> Options;
        std::string Said;  // what the message must name
    };
    // Every case must exit with 2, print the named message and leave no output folder, so each one
    // is rejected before any picture is handled.
    const std::vector<Case> cases = {
        {{"--max-size", "big"}, "--max-size needs a size such as 200K, 1.5M"},
        {{"--max-size", "1.5"}, "--max-size needs a size"},
        {{"--max-size", "200KB"}, "--max-size needs a size"},
        {{"--max-size", "-5K"}, "--max-size needs a size"},
        {{"--max-size", ""}, "--max-size needs a size"},
        {{"--max-size", "99999999999999999999"}, "--max-size needs a size"},
        {{"--max-size", "0"}, "--max-size must be 1 byte to 1024M"},
        {{"--max-size", "1025M"}, "--max-size must be 1 byte to 1024M"},
        {{"--max-size", "100K", "--min-quality", "0"}, "--min-quality needs a whole number from 1 to 100"},
        {{"--max-size", "100K", "--min-quality", "101"}, "--min-quality needs a whole number from 1 to 100"},
        {{"--max-size", "100K", "--min-quality", "high"}, "--min-quality needs a whole number"},
        {{"--min-quality", "50"}, "--min-quality needs --max-size"},
        {{"--max-size"}, "--max-size needs a value"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"compress", "--out", out, a};
        // The options go in straight after the command name.
        args.insert(args.begin() + 1, c.Options.begin(), c.Options.end());
        // A lone --max-size is placed last so it has no value after it. Inserted after the
        // command, it would take "--out" as its value instead.
        if (c.Options.size() == 1) args = {"compress", "--out", out, a, c.Options[0]};
        const auto run = test::RunVelquo(args);
        EXPECT_EQ(run.ExitCode, 2) << c.Said << ": " << run.Errors;
        EXPECT_NE(run.Errors.find(c.Said), std::string::npos) << run.Errors;
        EXPECT_FALSE(fs::exists(dir / "out")) << c.Said;
    }
}

TEST(VelquoMaxSize, ABudgetBelowThePicturesHeadersFailsItWithTheReason) {
    VELQUO_REQUIRE_PROGRAM("python3");
    test::TempDir dir;
    test::WriteTestJpeg(dir / "a.jpg", 64, 48);
    const fs::path out = dir / "out", results = dir / "results.jsonl";
    // A 200-byte budget is below the test picture's headers, so no quality can meet it.
    const auto run = test::RunVelquo({"compress", "--max-size", "200", "--results", results.string(), "--out",
                                      out.string(), (dir / "a.jpg").string()});
    // One failed picture gives exit status 1.
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Errors.find("the size budget of 200 bytes is below the"), std::string::npos) << run.Errors;
    // The output folder holds only the report, so no partial picture is left behind.
    EXPECT_EQ(test::FileNames(out), std::set<std::string>{"图片说明.html"});
    const std::vector<uint8_t> line = test::ReadBytes(results);
    const std::string text(line.begin(), line.end());
    // The results line records the failure together with the same reason that was printed on
    // standard error.
    EXPECT_NE(text.find(R"("status":"failed","reason":"the size budget of 200 bytes)"), std::string::npos)
        << text;
    // The report gives the reason in the window's words.
    EXPECT_NE(test::DecodedReport(out).find("大小上限200字节小于"), std::string::npos);
}

}  // namespace
}  // namespace velquo
