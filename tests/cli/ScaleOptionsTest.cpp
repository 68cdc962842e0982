// The options for running at scale, end to end: trees, path lists, resuming, results, the report
// left out, and the help that lists them all.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "files/Paths.h"
#include "support/CliSupport.h"

namespace velquo {
namespace {

namespace fs = std::filesystem;

const std::string Compressed = "_Velquo压缩.jpg";

std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

using test::FilesUnder;

TEST(VelquoRecursive, MirrorsATreeWithEqualNamesInTwoFolders) {
    VELQUO_REQUIRE_PROGRAM("djpeg");
    test::TempDir dir;
    const fs::path in = dir / "in";
    fs::create_directories(in / "x");
    fs::create_directories(in / "y" / "z");
    fs::create_directories(in / ".cache");
    test::WriteTestJpeg(in / "a.jpg", 40, 30);
    test::WriteTestJpeg(in / "x" / "a.jpg", 50, 30);
    test::WriteTestJpeg(in / "y" / "a.jpg", 60, 30);
    test::WriteTestJpeg(in / "y" / "z" / "b.BMP.jpeg", 70, 30);
    test::WriteTestJpeg(in / ".cache" / "c.jpg", 20, 20);
    test::WriteBytes(in / "x" / "notes.txt", Bytes("not a picture"));
    // A link out of the tree and a link back up to its root: neither is followed.
    const fs::path outside = dir / "outside";
    fs::create_directories(outside);
    test::WriteTestJpeg(outside / "far.jpg", 20, 20);
    // Windows gives symbolic links only to administrators and to developer mode; the tree is
    // mirrored there all the same.
    std::error_code noLinks;
    fs::create_directory_symlink(outside, in / "x" / "away", noLinks);
    if (!noLinks) fs::create_directory_symlink("..", in / "y" / "loop", noLinks);
    const fs::path out = dir / "out";

    const auto run = test::RunVelquo({"compress", "--recursive", "--out", out.string(), in.string()});
    ASSERT_EQ(run.ExitCode, 0) << run.Errors;
    EXPECT_EQ(FilesUnder(out),
              (std::set<std::string>{"a" + Compressed, "x/a" + Compressed, "y/a" + Compressed,
                                     "y/z/b.BMP_Velquo压缩.jpeg", "图片说明.html"}));
    // Each output comes from the source in its own folder.
    for (const auto& [folder, size] : {std::pair{"x", "25 15"}, std::pair{"y", "30 15"}}) {
        const auto decoded =
            test::RunProgram({"djpeg"}, test::ReadBytes(out / folder / PathFromUtf8("a" + Compressed)));
        EXPECT_EQ(decoded.Output.substr(0, 9), std::string("P6\n") + size + "\n") << folder;
    }
    EXPECT_NE(run.Errors.find("compressed 4 of 4 pictures"), std::string::npos) << run.Errors;

    // Without --recursive only the folder's own pictures are taken, as before.
    const auto flat = test::RunVelquo({"compress", "--out", (dir / "flat").string(), in.string()});
    ASSERT_EQ(flat.ExitCode, 0) << flat.Errors;
    EXPECT_EQ(FilesUnder(dir / "flat"), (std::set<std::string>{"a" + Compressed, "图片说明.html"}));
    if (noLinks)
        GTEST_SKIP() << "the tree is mirrored, but links in it are left unchecked: this system gives "
                        "the test no symbolic link: "
                     << noLinks.message();
}

TEST(VelquoFrom, StandardInputByLinesAndByNulBytes) {
    test::TempDir dir;
    const fs::path in = dir / "in";
    fs::create_directories(in);
    std::vector<std::string> names = {"plain", "with space", "年"};
    // A name that is not UTF-8, and one with a line break, which only a list split at NUL bytes
    // can carry: where names are bytes.
    const std::string latin1 = "caf\xe9", lineBreak = "line\nbreak";
    if (test::NamesAreBytes()) names.push_back(latin1);
    const auto pathOf = [&](const std::string& name) { return in / PathFromUtf8(name + ".jpg"); };
    for (const std::string& name : names) test::WriteTestJpeg(pathOf(name), 40, 30);
    if (test::NamesAreBytes()) test::WriteTestJpeg(pathOf(lineBreak), 40, 30);

    std::string lines, nulls;
    for (const std::string& name : names) lines += Utf8FromPath(pathOf(name)) + "\n";
    for (const std::string& name : names) nulls += Utf8FromPath(pathOf(name)) + '\0';
    if (test::NamesAreBytes()) nulls += Utf8FromPath(pathOf(lineBreak)) + '\0';

    const auto byLines = test::RunProgram(
        {VELQUO_BINARY, "compress", "--from", "-", "--out", (dir / "lines").string()}, Bytes(lines + "\n"));
    ASSERT_EQ(byLines.ExitCode, 0) << byLines.Errors;
    std::set<std::string> expected = {"图片说明.html"};
    for (const std::string& name : names) expected.insert(name + Compressed);
    EXPECT_EQ(test::FileNames(dir / "lines"), expected);

    const auto byNuls = test::RunProgram(
        {VELQUO_BINARY, "compress", "--from", "-", "--null", "--no-report", "--out", (dir / "nuls").string()},
        Bytes(nulls));
    ASSERT_EQ(byNuls.ExitCode, 0) << byNuls.Errors;
    expected.erase("图片说明.html");
    if (test::NamesAreBytes()) expected.insert(lineBreak + Compressed);
    EXPECT_EQ(test::FileNames(dir / "nuls"), expected);

    // A list in a file, beside a path given as an argument.
    test::WriteBytes(dir / "list", Bytes(Utf8FromPath(in / "plain.jpg") + "\n"));
    const auto fromFile = test::RunVelquo({"compress", "--from", Utf8FromPath(dir / "list"), "--out",
                                           Utf8FromPath(dir / "file"), Utf8FromPath(pathOf("年"))});
    ASSERT_EQ(fromFile.ExitCode, 0) << fromFile.Errors;
    EXPECT_EQ(test::FileNames(dir / "file"),
              (std::set<std::string>{"plain" + Compressed, "年" + Compressed, "图片说明.html"}));
    if (!test::NamesAreBytes())
        GTEST_SKIP()
            << "names that are not UTF-8 or hold a line break are left unchecked: this system's file "
               "names cannot be either";
}

// The results a program reads, parsed by Python's json module; paths come back as bytes.
TEST(VelquoResults, LinesParseAndAFailureNamesItsReason) {
    VELQUO_REQUIRE_PROGRAM("python3");
    test::TempDir dir;
    test::WriteTestJpeg(dir / "good.jpg", 64, 48);
    test::WriteTestJpeg(dir / "caf\xe9.jpg", 30, 20);
    test::WriteBytes(dir / "broken.jpg", {'n', 'o'});
    const fs::path out = dir / "out";
    const fs::path results = dir / "results.jsonl";

    const auto run = test::RunVelquo({"compress", "--results", results.string(), "--out", out.string(),
                                      (dir / "good.jpg").string(), (dir / "caf\xe9.jpg").string(),
                                      (dir / "broken.jpg").string()});
    EXPECT_EQ(run.ExitCode, 1);
    const auto again = test::RunVelquo({"compress", "--skip-existing", "--results", results.string(), "--out",
                                        out.string(), (dir / "good.jpg").string()});
    EXPECT_EQ(again.ExitCode, 0) << again.Errors;

    const char* read = R"(import json, os, sys
for line in open(sys.argv[1], encoding="utf-8"):
    r = json.loads(line)
    source = os.path.basename(r["source"].encode("utf-8", "surrogateescape")).decode("latin-1")
    size = "%sx%s %s" % (r["width"], r["height"], r["bytes"] == os.path.getsize(r["output"])) if "width" in r else "-"
    print(source, r["status"], size, r.get("reason", "-"), "ms" in r)
)";
    const auto parsed = test::RunProgram({"python3", "-c", read, results.string()});
    ASSERT_EQ(parsed.ExitCode, 0) << parsed.Errors;
    std::istringstream lines(parsed.Output);
    std::set<std::string> seen;
    for (std::string line; std::getline(lines, line);) seen.insert(line);
    ASSERT_EQ(seen.size(), 4u) << parsed.Output;
    EXPECT_TRUE(seen.count("good.jpg written 32x24 True - True")) << parsed.Output;
    EXPECT_TRUE(seen.count("caf\xc3\xa9.jpg written 15x10 True - True")) << parsed.Output;
    EXPECT_TRUE(seen.count("good.jpg skipped 32x24 True - False")) << parsed.Output;
    bool failureNamed = false;
    for (const std::string& line : seen)
        failureNamed |= line.rfind("broken.jpg failed - ", 0) == 0 && line.size() > 30;
    EXPECT_TRUE(failureNamed) << parsed.Output;
}

TEST(VelquoSkipExisting, SkipsAndCountsWithoutRewriting) {
    test::TempDir dir;
    test::WriteTestJpeg(dir / "a.jpg", 40, 30);
    test::WriteTestJpeg(dir / "b.jpg", 40, 30);
    const fs::path out = dir / "out";
    fs::create_directories(out);
    test::WriteBytes(out / PathFromUtf8("a" + Compressed), Bytes("kept as it is"));

    const auto run = test::RunVelquo({"compress", "--skip-existing", "--out", out.string(),
                                      (dir / "a.jpg").string(), (dir / "b.jpg").string()});
    EXPECT_EQ(run.ExitCode, 0) << run.Errors;
    EXPECT_EQ(test::ReadBytes(out / PathFromUtf8("a" + Compressed)), Bytes("kept as it is"));
    EXPECT_TRUE(fs::exists(out / PathFromUtf8("b" + Compressed)));
    EXPECT_NE(run.Errors.find("compressed 1 of 2 pictures into " + out.string() + ", 1 skipped"),
              std::string::npos)
        << run.Errors;

    // Without the option the output is replaced, as always.
    const auto plain = test::RunVelquo({"compress", "--out", out.string(), (dir / "a.jpg").string()});
    EXPECT_EQ(plain.ExitCode, 0) << plain.Errors;
    EXPECT_NE(test::ReadBytes(out / PathFromUtf8("a" + Compressed)), Bytes("kept as it is"));
}

TEST(VelquoWatermarkAtScale, PoolResultsSkipAndNoReport) {
    test::TempDir dir;
    const fs::path in = dir / "in";
    fs::create_directories(in / "sub");
    for (int i = 0; i < 6; ++i) test::WriteTestJpeg(in / ("w" + std::to_string(i) + ".jpg"), 80 + i, 60);
    test::WriteTestJpeg(in / "sub" / "w0.jpg", 50, 40);
    test::WriteTestJpeg(dir / "mark.jpg", 16, 16);
    const fs::path out = dir / "out";
    const fs::path results = dir / "results.jsonl";
    const std::vector<std::string> common = {"watermark",      "--mark",      (dir / "mark.jpg").string(),
                                             "--recursive",    "--no-report", "--results",
                                             results.string(), "--out",       out.string()};

    auto one = common;
    one.insert(one.end(), {"--jobs", "1", in.string()});
    const auto first = test::RunVelquo(one);
    ASSERT_EQ(first.ExitCode, 0) << first.Errors;
    std::set<std::string> expected;
    for (int i = 0; i < 6; ++i) expected.insert("w" + std::to_string(i) + "_Velquo水印.jpg");
    expected.insert("sub/w0_Velquo水印.jpg");
    EXPECT_EQ(FilesUnder(out), expected);
    const auto bytesOfOne = test::ReadBytes(out / PathFromUtf8("w3_Velquo水印.jpg"));

    fs::remove(out / PathFromUtf8("w3_Velquo水印.jpg"));
    auto resume = common;
    resume.insert(resume.end(), {"--skip-existing", "--jobs", "3", in.string()});
    const auto second = test::RunVelquo(resume);
    ASSERT_EQ(second.ExitCode, 0) << second.Errors;
    EXPECT_NE(second.Errors.find("watermarked 1 of 7 pictures"), std::string::npos) << second.Errors;
    EXPECT_EQ(test::ReadBytes(out / PathFromUtf8("w3_Velquo水印.jpg")), bytesOfOne);

    std::ifstream lines(results);
    int written = 0, skipped = 0;
    for (std::string line; std::getline(lines, line);) {
        written += line.find("\"status\":\"written\"") != std::string::npos;
        skipped += line.find("\"status\":\"skipped\"") != std::string::npos;
    }
    EXPECT_EQ(written, 8);
    EXPECT_EQ(skipped, 6);
}

TEST(VelquoHelp, EveryOptionOnALineOfItsOwn) {
    const std::vector<std::string> shared = {
        "--out DIR",       "--jobs N",       "--recursive", "--from FILE", "--formats LIST", "--null",
        "--skip-existing", "--results FILE", "--no-report", "--srgb",      "--help",         "--version"};
    const std::map<std::string, std::vector<std::string>> own = {
        {"compress",
         {"--percent N", "--pixels N", "--quality Q", "--max-size SIZE", "--min-quality Q", "--width N",
          "--height N", "--fit WxH", "--fill WxH", "--no-enlarge", "--to FORMAT", "--progressive",
          "--optimize", "--never-larger", "--strip WHAT", "--keep-dates"}},
        {"watermark",
         {"--mark FILE", "--position P", "--opacity N", "--text TEXT", "--mark-size N%", "--margin N%",
          "--tile", "--angle DEG", "--gap N%", "--font NAME|FILE", "--colour #RRGGBB", "--no-outline"}},
    };
    for (const auto& [command, options] : own) {
        const auto help = test::RunVelquo({command, "--help"});
        EXPECT_EQ(help.ExitCode, 0) << command;
        EXPECT_EQ(help.Errors, "") << command;
        std::vector<std::string> all = shared;
        all.insert(all.end(), options.begin(), options.end());
        for (const std::string& option : all)
            EXPECT_NE(help.Output.find("\n  " + option + "  "), std::string::npos)
                << command << " " << option;
        // And every option listed is one the command takes.
        std::istringstream lines(help.Output);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("  --", 0) != 0) continue;
            const std::string option = line.substr(2, line.find("  ", 2) - 2);
            EXPECT_NE(std::find(all.begin(), all.end(), option), all.end()) << command << ": " << line;
        }
    }
}

TEST(VelquoScaleUsage, BadValuesAreUsageErrors) {
    test::TempDir dir;
    test::WriteTestJpeg(dir / "a.jpg", 20, 20);
    const std::string a = (dir / "a.jpg").string(), out = (dir / "out").string();
    const std::vector<std::vector<std::string>> cases = {
        {"compress", "--jobs", "0", "--out", out, a},
        {"compress", "--jobs", "many", "--out", out, a},
        {"compress", "--null", "--out", out, a},
        {"compress", "--recursive=yes", "--out", out, a},
        {"compress", "--from", (dir / "missing.list").string(), "--out", out},
        {"compress", "--out", out},
        {"compress", "--results", (dir / "no" / "such" / "folder.jsonl").string(), "--out", out, a},
        {"compress", "--formats", "gif", "--out", out, a},
        {"compress", "--formats", "", "--out", out, a},
        {"compress", "--formats", "jpg,,png", "--out", out, a},
        {"compress", "--formats", "jpg,", "--out", out, a},
        {"compress", "--formats", "*.jpg", "--out", out, a},
        {"watermark", "--formats", "heics", "--mark", a, "--out", out, a},
    };
    for (const auto& args : cases) {
        const auto run = test::RunVelquo(args);
        EXPECT_EQ(run.ExitCode, 2) << args[1] << " " << args[2] << ": " << run.Errors;
        EXPECT_FALSE(fs::exists(dir / "out")) << args[1];
    }
}

// A number outside its option's range is a usage error naming the range, before anything is made,
// for every numeric option of both commands; the ends of each range are taken.
TEST(VelquoScaleUsage, NumbersOutsideTheirRangeAreUsageErrorsNamingIt) {
    test::TempDir dir;
    test::WriteTestJpeg(dir / "a.jpg", 20, 20);
    const std::string a = (dir / "a.jpg").string(), out = (dir / "out").string();
    const struct {
        const char* command;
        const char* option;
        const char* message;  // naming the range
        std::vector<const char*> refused;
        std::vector<const char*> taken;
    } cases[] = {
        {"compress",
         "--quality",
         "--quality needs a whole number from 1 to 100",
         {"500", "101", "0", "-7"},
         {"1", "100"}},
        {"compress",
         "--percent",
         "--percent needs a whole number from 1 to 9999",
         {"0", "-5", "10000", "2147483648"},
         {"5", "9999"}},
        {"compress",
         "--pixels",
         "--pixels needs a whole number from 1 to 9999",
         {"0", "-1", "10000"},
         {"1", "64"}},
        {"compress", "--jobs", "--jobs needs a whole number from 1 to 256", {"0", "-2", "257"}, {"1", "256"}},
        {"compress",
         "--min-quality",
         "--min-quality needs a whole number from 1 to 100",
         {"0", "101", "-3"},
         {"1", "100"}},
        {"watermark", "--jobs", "--jobs needs a whole number from 1 to 256", {"0", "300"}, {"1"}},
        {"watermark",
         "--position",
         "--position needs a whole number from 1 to 5",
         {"0", "6", "-1"},
         {"1", "5"}},
        {"watermark",
         "--opacity",
         "--opacity needs a whole number from 10 to 100",
         {"0", "5", "110", "-10"},
         {"10", "100"}},
        {"watermark", "--opacity", "--opacity must be one of 100, 90, 80", {"55", "15"}, {"50"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> base = {c.command};
        if (std::string(c.command) == "watermark") base.insert(base.end(), {"--mark", a});
        if (std::string(c.option) == "--min-quality") base.insert(base.end(), {"--max-size", "100K"});
        for (const bool refused : {true, false}) {
            for (const char* value : refused ? c.refused : c.taken) {
                SCOPED_TRACE(std::string(c.command) + " " + c.option + " " + value);
                std::vector<std::string> args = base;
                args.insert(args.end(), {c.option, value, "--no-report", "--out", out, a});
                const auto run = test::RunVelquo(args);
                if (!refused) {
                    EXPECT_EQ(run.ExitCode, 0) << run.Errors;
                    fs::remove_all(dir / "out");
                    continue;
                }
                EXPECT_EQ(run.ExitCode, 2) << run.Errors;
                EXPECT_NE(run.Errors.find(c.message), std::string::npos) << run.Errors;
                EXPECT_FALSE(fs::exists(dir / "out"));
            }
        }
    }
}

}  // namespace
}  // namespace velquo
