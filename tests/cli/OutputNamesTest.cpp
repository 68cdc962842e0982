// The output names of a run, end to end through both commands: decided up front in the order the
// pictures are named, numbered when equal but for letter case, found again under the same names by
// --skip-existing, never landing on a source, and a file named twice made once.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "files/Paths.h"
#include "support/CliSupport.h"

namespace velquo {
namespace {

namespace fs = std::filesystem;

using Command = test::VelquoCommand;

// "{}" in a name stands for the command's suffix.
std::string Named(std::string name, const Command& command) {
    for (size_t at; (at = name.find("{}")) != std::string::npos;) name.replace(at, 2, command.Suffix);
    return name;
}

// path below folder as UTF-8 text with "/" between its parts, on every system.
std::string RelativeText(const fs::path& path, const fs::path& folder) {
    const std::u8string text = fs::relative(path, folder).generic_u8string();
    return std::string(text.begin(), text.end());
}

fs::path PathOf(const std::string& utf8) {
    return PathFromUtf8(utf8);
}

// Each case names its pictures (a path and a width), files already in --out (an earlier run's
// outputs, by their text), the options and paths given, and what --out then holds: each output
// by the width of the source it was made from ("w40"), and "kept" for a file that was there before
// (a source, an earlier output) and still holds its bytes. "{}" in a name is the command's suffix.
struct Case {
    std::string what;
    std::map<std::string, int> pictures;
    std::map<std::string, std::string> before;
    std::vector<std::string> options;
    std::vector<std::string> paths;
    std::map<std::string, std::string> after;
};

void RunCase(const Command& command, const Case& c) {
    test::TempDir dir;
    const fs::path out = dir / "out";
    fs::create_directories(out);
    test::WriteTestJpeg(dir / "mark.jpg", 8, 8);
    for (const auto& [path, width] : c.pictures) {
        const fs::path file = dir / PathOf(Named(path, command));
        fs::create_directories(file.parent_path());
        test::WriteTestJpeg(file, width, 24);
    }
    for (const auto& [name, text] : c.before)
        test::WriteBytes(out / PathOf(Named(name, command)), std::vector<uint8_t>(text.begin(), text.end()));
    std::map<std::string, std::vector<uint8_t>> there;
    for (const std::string& name : test::FilesUnder(out)) there[name] = test::ReadBytes(out / PathOf(name));

    std::vector<std::string> args = {command.Name, "--jobs", "2", "--no-report", "--out", Utf8FromPath(out)};
    if (command.Name == "watermark") args.insert(args.end(), {"--mark", Utf8FromPath(dir / "mark.jpg")});
    args.insert(args.end(), c.options.begin(), c.options.end());
    for (const std::string& path : c.paths) args.push_back(Utf8FromPath(dir / PathOf(Named(path, command))));
    const auto run = test::RunVelquo(args);
    EXPECT_EQ(run.ExitCode, 0) << run.Errors;

    std::map<std::string, std::string> found;
    for (const std::string& name : test::FilesUnder(out)) {
        const auto was = there.find(name);
        if (was != there.end() && test::ReadBytes(out / PathOf(name)) == was->second) {
            found[name] = "kept";
            continue;
        }
        const int width = test::JpegWidth(out / PathOf(name));
        found[name] = width > 0 ? "w" + std::to_string(width * 100 / command.Percent) : "not a picture";
    }
    for (const auto& entry : fs::recursive_directory_iterator(out))
        if (entry.is_directory() && fs::is_empty(entry.path()))
            found[RelativeText(entry.path(), out) + "/"] = "an empty folder";
    std::map<std::string, std::string> expected;
    for (const auto& [name, what] : c.after) expected[Named(name, command)] = what;
    EXPECT_EQ(found, expected) << run.Errors;
}

void RunCases(const std::vector<Case>& cases) {
    for (const Command& command : test::BothCommands)
        for (const Case& c : cases) {
            SCOPED_TRACE(command.Name + ": " + c.what);
            RunCase(command, c);
        }
}

TEST(VelquoOutputNames, FollowTheOrderGivenAndIgnoreLetterCase) {
    VELQUO_REQUIRE_PROGRAM("djpeg");
    const std::vector<Case> cases = {
        {"names follow the list, whichever picture ends first",
         {{"a/x.jpg", 400}, {"b/x.jpg", 40}, {"c/x.jpg", 60}},
         {},
         {},
         {"a/x.jpg", "b/x.jpg", "c/x.jpg"},
         {{"x{}.jpg", "w400"}, {"x{} (2).jpg", "w40"}, {"x{} (3).jpg", "w60"}}},
        {"names equal but for letter case are numbered",
         {{"c/X.jpg", 40}, {"a/x.jpg", 60}, {"d/Été.jpg", 80}, {"e/été.jpg", 100}},
         {},
         {},
         {"c/X.jpg", "a/x.jpg", "d/Été.jpg", "e/été.jpg"},
         {{"X{}.jpg", "w40"}, {"x{} (2).jpg", "w60"}, {"Été{}.jpg", "w80"}, {"été{} (2).jpg", "w100"}}},
        {"an earlier run's output that is no source is replaced",
         {{"a/x.jpg", 40}},
         {{"x{}.jpg", "old"}},
         {},
         {"a/x.jpg"},
         {{"x{}.jpg", "w40"}}},
    };
    RunCases(cases);
}

TEST(VelquoOutputNames, SkipExistingLooksForEachPicturesOwnOutput) {
    VELQUO_REQUIRE_PROGRAM("djpeg");
    const std::vector<Case> cases = {
        {"only the second's output is there",
         {{"a/x.jpg", 40}, {"b/x.jpg", 60}},
         {{"x{} (2).jpg", "old"}},
         {"--skip-existing"},
         {"a/x.jpg", "b/x.jpg"},
         {{"x{}.jpg", "w40"}, {"x{} (2).jpg", "kept"}}},
        {"only the first's output is there",
         {{"a/x.jpg", 40}, {"b/x.jpg", 60}},
         {{"x{}.jpg", "old"}},
         {"--skip-existing"},
         {"a/x.jpg", "b/x.jpg"},
         {{"x{}.jpg", "kept"}, {"x{} (2).jpg", "w60"}}},
        {"an output in another letter case is the picture's own",
         {{"a/X.jpg", 40}, {"b/x.jpg", 60}},
         {{"X{}.jpg", "old"}},
         {"--skip-existing"},
         {"a/X.jpg", "b/x.jpg"},
         {{"X{}.jpg", "kept"}, {"x{} (2).jpg", "w60"}}},
    };
    RunCases(cases);
}

// A source in --out keeps its bytes in every kind of run, done in it or skipped.
TEST(VelquoOutputNames, SourcesInsideTheOutputFolderAreNeverReplaced) {
    VELQUO_REQUIRE_PROGRAM("djpeg");
    const std::vector<Case> cases = {
        {"plain",
         {{"a/x.jpg", 40}, {"b/x.jpg", 60}, {"out/x{} (2).jpg", 100}},
         {},
         {},
         {"a/x.jpg", "b/x.jpg", "out/x{} (2).jpg"},
         {{"x{}.jpg", "w40"}, {"x{} (2).jpg", "kept"}, {"x{} (3).jpg", "w60"}, {"x{} (2){}.jpg", "w100"}}},
        {"skipped because its output is there",
         {{"a/x.jpg", 40}, {"b/x.jpg", 60}, {"out/x{} (2).jpg", 100}},
         {{"x{} (2){}.jpg", "old"}},
         {"--skip-existing"},
         {"a/x.jpg", "b/x.jpg", "out/x{} (2).jpg"},
         {{"x{}.jpg", "w40"}, {"x{} (2).jpg", "kept"}, {"x{} (3).jpg", "w60"}, {"x{} (2){}.jpg", "kept"}}},
        {"named before the others, in another letter case",
         {{"a/x.jpg", 40}, {"out/X{}.jpg", 100}},
         {},
         {"--skip-existing"},
         {"out/X{}.jpg", "a/x.jpg"},
         {{"X{}.jpg", "kept"}, {"X{}{}.jpg", "w100"}, {"x{} (2).jpg", "w40"}}},
    };
    RunCases(cases);
}

// A file named twice (in a folder and again by itself, under another spelling, through a link) is
// one picture, made once, where it was first met.
TEST(VelquoOutputNames, AFileNamedTwiceIsOnePicture) {
    VELQUO_REQUIRE_PROGRAM("djpeg");
    const std::vector<Case> cases = {
        {"the same path twice", {{"in/x.jpg", 40}}, {}, {}, {"in/x.jpg", "in/x.jpg"}, {{"x{}.jpg", "w40"}}},
        {"a folder and then a file in it, under another spelling",
         {{"in/x.jpg", 40}, {"in/y.jpg", 60}},
         {},
         {},
         {"in", "in/./y.jpg", "in/../in/x.jpg"},
         {{"x{}.jpg", "w40"}, {"y{}.jpg", "w60"}}},
        {"a file and then the tree it is in",
         {{"in/sub/x.jpg", 40}, {"in/y.jpg", 60}},
         {},
         {"--recursive"},
         {"in/sub/x.jpg", "in"},
         {{"x{}.jpg", "w40"}, {"y{}.jpg", "w60"}}},
        {"the tree and then a file in it",
         {{"in/sub/x.jpg", 40}, {"in/y.jpg", 60}},
         {},
         {"--recursive"},
         {"in", "in/sub/x.jpg"},
         {{"sub/x{}.jpg", "w40"}, {"y{}.jpg", "w60"}}},
    };
    RunCases(cases);
}

// A run started again after one output was lost: each picture's results line names its own
// output, with that output's size, whether it was skipped or made again.
TEST(VelquoOutputNames, ResultsOfAResumedRunNameEachPicturesOwnOutput) {
    VELQUO_REQUIRE_PROGRAM("python3");
    for (const Command& command : test::BothCommands) {
        SCOPED_TRACE(command.Name);
        test::TempDir dir;
        test::WriteTestJpeg(dir / "mark.jpg", 8, 8);
        fs::create_directories(dir / "a");
        fs::create_directories(dir / "b");
        test::WriteTestJpeg(dir / "a" / "x.jpg", 40, 24);
        test::WriteTestJpeg(dir / "b" / "x.jpg", 60, 24);
        const fs::path out = dir / "out";
        const fs::path results = dir / "results.jsonl";
        std::vector<std::string> args = {command.Name, "--no-report", "--out", out.string()};
        if (command.Name == "watermark") args.insert(args.end(), {"--mark", (dir / "mark.jpg").string()});
        args.insert(args.end(), {(dir / "a" / "x.jpg").string(), (dir / "b" / "x.jpg").string()});
        ASSERT_EQ(test::RunVelquo(args).ExitCode, 0);
        fs::remove(out / PathOf(Named("x{} (2).jpg", command)));

        args.insert(args.begin() + 1, {"--skip-existing", "--results", results.string()});
        const auto resumed = test::RunVelquo(args);
        ASSERT_EQ(resumed.ExitCode, 0) << resumed.Errors;
        const char* read = R"(import json, os, sys
for line in open(sys.argv[1], encoding="utf-8"):
    r = json.loads(line)
    print(os.path.relpath(r["source"], sys.argv[2]), r["status"], os.path.basename(r["output"]), r["width"],
          r["bytes"] == os.path.getsize(r["output"]))
)";
        const auto parsed = test::RunProgram({"python3", "-c", read, results.string(), dir.Path().string()});
        ASSERT_EQ(parsed.ExitCode, 0) << parsed.Errors;
        const int a = 40 * command.Percent / 100, b = 60 * command.Percent / 100;
        EXPECT_EQ(parsed.Output, Named("a/x.jpg skipped x{}.jpg " + std::to_string(a) + " True\n" +
                                           "b/x.jpg written x{} (2).jpg " + std::to_string(b) + " True\n",
                                       command));
    }
}

}  // namespace
}  // namespace velquo
