// Which words start the window ("Open with") and which the command line; --version and --help.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "VelquoBuild.h"
#include "cli/StartChoice.h"
#include "files/Paths.h"
#include "support/CliSupport.h"

namespace velquo {
namespace {

namespace fs = std::filesystem;

// The working folder for the length of a test.
class InFolder {
public:
    explicit InFolder(const fs::path& folder) : previous_(fs::current_path()) { fs::current_path(folder); }
    ~InFolder() { fs::current_path(previous_); }

private:
    fs::path previous_;
};

TEST(StartChoice, CommandWordsOptionsAndMistypedWordsGoToTheCommandLine) {
    test::TempDir dir;
    fs::create_directory(dir / "compress");  // a folder named like a command does not shadow it
    InFolder here(dir.Path());
    const std::vector<std::vector<std::string>> commands = {
        {"compress", "--out", "x", "a.jpg"},
        {"watermark"},
        {"compress"},
        {"--help"},
        {"-h"},
        {"--version"},
        {"-x.jpg"},
        {"squash"},
        {"squash", "a.jpg"},
    };
    for (const auto& args : commands) {
        const StartChoice start = ChooseStart(args);
        EXPECT_FALSE(start.Window) << args.front();
        EXPECT_TRUE(start.OpenPaths.empty()) << args.front();
    }
}

TEST(StartChoice, PathsOpenTheWindowAbsoluteAndWithoutATrailingSeparator) {
    if (PathSeparator != '/') GTEST_SKIP() << "the cases are written in POSIX paths";
    test::TempDir dir;
    const fs::path root = fs::canonical(dir.Path());
    fs::create_directory(root / "photos");
    fs::create_directory(root / "compress");
    InFolder here(root);
    const std::string r = root.string();
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> cases = {
        {{}, {}},
        {{"a.jpg"}, {r + "/a.jpg"}},
        {{"photos"}, {r + "/photos"}},  // an existing folder needs no folder part
        {{"photos/", "b.png"}, {r + "/photos", r + "/b.png"}},
        {{"./compress"}, {r + "/compress"}},
        {{"--", "compress", "-x.jpg"}, {r + "/compress", r + "/-x.jpg"}},
        {{"/srv/x/../pictures/c.bmp", "compress"}, {"/srv/pictures/c.bmp", r + "/compress"}},
        {{"/"}, {"/"}},
    };
    for (const auto& [args, paths] : cases) {
        const StartChoice start = ChooseStart(args);
        EXPECT_TRUE(start.Window) << (args.empty() ? "(none)" : args.front());
        EXPECT_EQ(start.OpenPaths, paths);
    }
}

// Chinese and accented names, as "Open with" and a typed command give them: an existing folder with
// no extension is still told to be a path, and both come back absolute, spelled as given.
TEST(StartChoice, NamesInAnyScriptAreFoundAndKeptAsGiven) {
    test::TempDir dir;
    const fs::path root = fs::canonical(dir.Path());
    fs::create_directory(root / PathFromUtf8("照片"));
    InFolder here(root);
    const std::string r = Utf8FromPath(root) + PathSeparator;
    const StartChoice start = ChooseStart({"照片", "Été 测试图片.jpg"});
    EXPECT_TRUE(start.Window);
    EXPECT_EQ(start.OpenPaths, (std::vector<std::string>{r + "照片", r + "Été 测试图片.jpg"}));
}

TEST(VelquoVersion, IsPrintedByTheProgramAndEachCommand) {
    EXPECT_TRUE(std::regex_match(VelquoVersion, std::regex(R"(\d+\.\d+(\.\d+)?)"))) << VelquoVersion;
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--version"}, {"compress", "--version"}, {"watermark", "--version"}}) {
        const auto run = test::RunVelquo(args);
        EXPECT_EQ(run.ExitCode, 0) << run.Errors;
        EXPECT_EQ(run.Output, std::string("velquo ") + VelquoVersion + "\n");
    }
}

// A build without the window (no Qt) answers a start that asks for one with a usage error and
// starts nothing; on Windows its velquo.exe must not hand the start to itself, again and again.
TEST(StartChoice, ABuildWithoutTheWindowRefusesAWindowStart) {
    if (VELQUO_WITH_WINDOW) GTEST_SKIP() << "this build has the window, which such a start opens";
    test::TempDir dir;
    const fs::path picture = dir / "a.jpg";
    test::WriteTestJpeg(picture, 8, 8);
    const std::vector<std::vector<std::string>> starts = {{}, {picture.string()}};
    for (const auto& args : starts) {
        const auto run = test::RunVelquo(args);
        EXPECT_EQ(run.ExitCode, 2) << run.Errors;
        EXPECT_NE(run.Errors.find("this build has no window"), std::string::npos) << run.Errors;
    }
}

// --verbose adds the program's licence and each library it is built with, version and licence.
TEST(VelquoVersion, VerboseNamesTheLicenceAndTheLibraries) {
    const auto run = test::RunVelquo({"--version", "--verbose"});
    EXPECT_EQ(run.ExitCode, 0) << run.Errors;
    EXPECT_EQ(run.Output.rfind(std::string("velquo ") + VelquoVersion + "\n", 0), 0u) << run.Output;
    for (const char* line : {"License: GPL-3.0-or-later", "libjpeg-turbo   2.", "libpng          1.6.",
                             "Little CMS      2.", "zlib            1.", "LGPL-3.0-only"})
        EXPECT_NE(run.Output.find(line), std::string::npos) << line << " in\n" << run.Output;
}

TEST(VelquoHelp, EachCommandNamesItsOptionsOnStandardOutput) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> commands = {
        {"compress", {"--percent", "--pixels", "--quality", "--out"}},
        {"watermark", {"--mark", "--position", "--opacity", "--out"}},
    };
    for (const auto& [command, options] : commands) {
        const auto run = test::RunVelquo({command, "--out", "x", "--help", "--", "y.jpg"});
        EXPECT_EQ(run.ExitCode, 0) << run.Errors;
        EXPECT_NE(run.Output.find("usage: velquo " + command), std::string::npos) << run.Output;
        for (const std::string& option : options)
            EXPECT_NE(run.Output.find(option), std::string::npos) << option;
    }
    // After "--" the word is a path (here of no file), not a request for help.
    test::TempDir dir;
    const auto run = test::RunVelquo({"compress", "--out", (dir / "out").string(), "--", "--help"});
    EXPECT_EQ(run.ExitCode, 1) << run.Errors;
    EXPECT_TRUE(run.Output.empty()) << run.Output;
}

}  // namespace
}  // namespace velquo
