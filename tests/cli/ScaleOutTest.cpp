// velquo compress as the unit of work of a scheduler: the pool's outputs do not depend on how many
// pictures run at once or how the list is cut, and the recipes of docs/scale-out.md run (GNU
// parallel) or at least parse (Slurm, Kubernetes).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "files/Paths.h"
#include "support/CliSupport.h"

namespace velquo {
namespace {

namespace fs = std::filesystem;

// The code block that follows "<!-- recipe: name" in docs/scale-out.md.
std::string Recipe(const std::string& name) {
    std::ifstream in(fs::path(VELQUO_SOURCE_DIR) / "docs" / "scale-out.md");
    std::stringstream text;
    text << in.rdbuf();
    const std::string doc = text.str();
    const size_t marker = doc.find("<!-- recipe: " + name);
    if (marker == std::string::npos) return {};
    const size_t open = doc.find("```", marker);
    const size_t body = doc.find('\n', open) + 1;
    const size_t close = doc.find("\n```", body);
    return doc.substr(body, close - body + 1);
}

std::map<std::string, std::vector<uint8_t>> FolderBytes(const fs::path& folder) {
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".jpg")
            files[entry.path().filename().string()] = test::ReadBytes(entry.path());
    return files;
}

// Pictures of many sizes, some progressive (through cjpeg), so that the pool's order of work and
// the decoders' memory turns differ from run to run.
fs::path MakePictures(const test::TempDir& dir, int count) {
    const fs::path in = dir / "in";
    fs::create_directories(in);
    for (int i = 0; i < count; ++i) {
        const std::string name = "p" + std::to_string(100 + i);
        const int width = 64 + 97 * (i % 7), height = 48 + 61 * (i % 5);
        if (i % 3 == 0 && test::HaveProgram("cjpeg")) {
            test::WriteBytes(dir / "source.ppm",
                             test::ToPpm(test::TestPattern(width, height, static_cast<uint32_t>(i))));
            const auto made =
                test::RunProgram({"sh", "-c", "cjpeg -progressive -quality 85 \"$0\" > \"$1\"",
                                  (dir / "source.ppm").string(), (in / (name + ".jpg")).string()});
            EXPECT_EQ(made.ExitCode, 0) << made.Errors;
        } else {
            test::WriteTestJpeg(in / (name + ".jpg"), width, height);
        }
    }
    return in;
}

TEST(VelquoScaleOut, JobsOneDefaultAndParallelChunksGiveTheSameBytes) {
    VELQUO_REQUIRE_PROGRAM("parallel");
    test::TempDir dir;
    const fs::path in = MakePictures(dir, 23);

    const auto one =
        test::RunVelquo({"compress", "--jobs", "1", "--out", (dir / "one").string(), in.string()});
    ASSERT_EQ(one.ExitCode, 0) << one.Errors;
    const auto byDefault = test::RunVelquo({"compress", "--out", (dir / "default").string(), in.string()});
    ASSERT_EQ(byDefault.ExitCode, 0) << byDefault.Errors;
    const auto many =
        test::RunVelquo({"compress", "--jobs", "7", "--out", (dir / "seven").string(), in.string()});
    ASSERT_EQ(many.ExitCode, 0) << many.Errors;

    // The documented recipe, with chunks small enough that the list is cut several times.
    std::string recipe = Recipe("parallel-local");
    ASSERT_FALSE(recipe.empty()) << "docs/scale-out.md has no parallel-local recipe";
    const size_t chunk = recipe.find("-N 200");
    ASSERT_NE(chunk, std::string::npos);
    recipe.replace(chunk, 6, "-N 5");
    const std::string path = fs::path(VELQUO_BINARY).parent_path().string() + ":" + std::getenv("PATH");
    const auto parallel =
        test::RunProgram({"env", "PATH=" + path, "IN=" + in.string(), "OUT=" + (dir / "parallel").string(),
                          "bash", "-euo", "pipefail", "-c", "cd \"$0\" && " + recipe, dir.Path().string()});
    ASSERT_EQ(parallel.ExitCode, 0) << parallel.Errors;

    const auto expected = FolderBytes(dir / "one");
    EXPECT_EQ(expected.size(), 23u);
    EXPECT_TRUE(FolderBytes(dir / "default") == expected);
    EXPECT_TRUE(FolderBytes(dir / "seven") == expected);
    EXPECT_TRUE(FolderBytes(dir / "parallel") == expected);
    EXPECT_FALSE(fs::exists(dir / "parallel" / PathFromUtf8("图片说明.html")));  // --no-report

    // Five chunks, one results file each, every picture written once.
    int lines = 0, files = 0;
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
        if (entry.path().filename().string().rfind("results-", 0) != 0) continue;
        ++files;
        std::ifstream results(entry.path());
        for (std::string line; std::getline(results, line);) {
            ++lines;
            EXPECT_NE(line.find("\"status\":\"written\""), std::string::npos) << line;
        }
    }
    EXPECT_EQ(files, 5);
    EXPECT_EQ(lines, 23);

    // Run again, as after an interruption: everything is skipped and nothing is rewritten.
    const auto again =
        test::RunProgram({"env", "PATH=" + path, "IN=" + in.string(), "OUT=" + (dir / "parallel").string(),
                          "bash", "-euo", "pipefail", "-c", "cd \"$0\" && " + recipe, dir.Path().string()});
    ASSERT_EQ(again.ExitCode, 0) << again.Errors;
    EXPECT_NE(again.Errors.find("5 skipped"), std::string::npos) << again.Errors;
}

// The documented check before cutting a list for chunks that share an output folder: it names
// the pictures whose outputs would share a name, whatever their folder, extension or letter case,
// and prints nothing when there are none.
TEST(VelquoScaleOut, TheSameNamesCheckFindsPicturesThatWouldShareAnOutput) {
    VELQUO_REQUIRE_PROGRAM("python3");
    const std::string recipe = Recipe("same-names");
    ASSERT_FALSE(recipe.empty()) << "docs/scale-out.md has no same-names recipe";
    const struct {
        std::vector<std::string> files;
        std::string printed;
    } cases[] = {
        {{"a/x.jpg", "b/y.jpg", "b/z.bmp", "notes.txt", "notes.jpg.txt"}, ""},
        {{"a/x.jpg", "b/x.jpg", "b/y.jpg"}, "x\n"},
        {{"a/X.JPG", "a/x.bmp", "b/Été.jpeg", "c/été.jpg", "c/w.jpg"}, "x\nété\n"},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        for (const std::string& file : c.files) {
            const fs::path path = dir / "in" / fs::path(std::u8string(file.begin(), file.end()));
            fs::create_directories(path.parent_path());
            test::WriteBytes(path, {1});
        }
        const auto check = test::RunProgram(
            {"env", "IN=" + (dir / "in").string(), "bash", "-euo", "pipefail", "-c", recipe});
        EXPECT_EQ(check.ExitCode, 0) << check.Errors;
        EXPECT_EQ(check.Output, c.printed) << c.files.front();
    }
}

TEST(VelquoScaleOut, TheSlurmScriptIsValidShell) {
    VELQUO_REQUIRE_PROGRAM("bash");
    const std::string script = Recipe("slurm");
    ASSERT_FALSE(script.empty());
    EXPECT_EQ(script.rfind("#!/bin/bash\n", 0), 0u);
    EXPECT_NE(script.find("--skip-existing"), std::string::npos);
    const auto check = test::RunProgram({"bash", "-n", "-c", script});
    EXPECT_EQ(check.ExitCode, 0) << check.Errors;
    if (test::HaveProgram("shellcheck")) {
        test::TempDir dir;
        std::ofstream(dir / "velquo-array.sh") << script;
        const auto lint = test::RunProgram({"shellcheck", (dir / "velquo-array.sh").string()});
        EXPECT_EQ(lint.ExitCode, 0) << lint.Output;
    }
}

TEST(VelquoScaleOut, TheKubernetesJobIsAnIndexedJob) {
    const std::string manifest = Recipe("kubernetes");
    ASSERT_FALSE(manifest.empty());
    if (test::RunProgram({"python3", "-c", "import yaml"}).ExitCode != 0)
        GTEST_SKIP() << "python3-yaml is not installed";
    const char* check = R"(import sys, yaml
job = yaml.safe_load(sys.stdin)
spec = job["spec"]
assert job["apiVersion"] == "batch/v1" and job["kind"] == "Job", job
assert spec["completionMode"] == "Indexed"
container = spec["template"]["spec"]["containers"][0]
command = " ".join(container["command"] + container["args"])
for option in ("--from", "--null", "--skip-existing", "--no-report", "--results", "JOB_COMPLETION_INDEX"):
    assert option in command, option
print("ok")
)";
    const auto parsed =
        test::RunProgram({"python3", "-c", check}, std::vector<uint8_t>(manifest.begin(), manifest.end()));
    EXPECT_EQ(parsed.ExitCode, 0) << parsed.Errors;
    EXPECT_EQ(parsed.Output, "ok\n");
}

}  // namespace
}  // namespace velquo
