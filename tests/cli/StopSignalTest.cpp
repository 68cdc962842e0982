// SIGTERM and SIGINT sent to a running velquo compress: no new picture starts, no temporary file
// stays behind, the exit code tells the signal, and the run completes when started again with
// --skip-existing, leaving the pictures already done untouched.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <thread>

#include "files/Paths.h"
#include "support/CliSupport.h"

namespace velquo {
namespace {

namespace fs = std::filesystem;

const std::string Compressed = "_Velquo压缩.jpg";

// Enough large pictures that a run at one job lasts well beyond the signal.
fs::path MakeSlowWork(const test::TempDir& dir, int count) {
    const fs::path in = dir / "in";
    fs::create_directories(in);
    for (int i = 0; i < count; ++i)
        test::WriteTestJpeg(in / ("big" + std::to_string(10 + i) + ".jpg"), 1800 + i, 1200);
    return in;
}

std::map<std::string, std::string> Outputs(const fs::path& out) {
    std::map<std::string, std::string> outputs;
    for (const auto& entry : fs::directory_iterator(out))
        outputs[entry.path().filename().string()] = test::FileIdentity(entry.path());
    return outputs;
}

TEST(VelquoStopSignals, SigtermThenSkipExistingCompletesTheRun) {
    VELQUO_REQUIRE_STOP_REQUESTS();
    test::TempDir dir;
    const int total = 24;
    const fs::path in = MakeSlowWork(dir, total);
    const fs::path out = dir / "out";
    const fs::path results = dir / "results.jsonl";
    const std::vector<std::string> args = {"compress",        "--jobs",     "1",
                                           "--skip-existing", "--results",  results.string(),
                                           "--out",           out.string(), in.string()};

    test::RunningVelquo run(args, dir / "errors.txt");
    ASSERT_TRUE(test::WaitForFiles(out, Compressed, 2, 60000));
    run.Signal(SIGTERM);
    EXPECT_EQ(run.Wait(), 143);
    EXPECT_EQ(test::TemporaryFilesUnder(out), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(out / PathFromUtf8("图片说明.html")));  // the report describes finished runs only
    const auto done = Outputs(out);
    ASSERT_GE(done.size(), 2u);
    ASSERT_LT(done.size(), static_cast<size_t>(total)) << "the run ended before the signal stopped it";
    const std::string errors = [&] {
        const auto bytes = test::ReadBytes(dir / "errors.txt");
        return std::string(bytes.begin(), bytes.end());
    }();
    EXPECT_NE(errors.find("stopped by SIGTERM; compressed " + std::to_string(done.size()) + " of 24"),
              std::string::npos)
        << errors;

    const auto resumed = test::RunVelquo(args);
    ASSERT_EQ(resumed.ExitCode, 0) << resumed.Errors;
    EXPECT_NE(resumed.Errors.find(std::to_string(done.size()) + " skipped"), std::string::npos)
        << resumed.Errors;
    const auto all = Outputs(out);
    EXPECT_EQ(all.size(), static_cast<size_t>(total) + 1);  // and the report
    for (const auto& [name, before] : done) {
        EXPECT_FALSE(before.empty()) << name;
        EXPECT_EQ(all.at(name), before) << name << " was written again";
    }
}

TEST(VelquoStopSignals, ASecondSigintEndsAtOnceLeavingNoTemporaryFile) {
    VELQUO_REQUIRE_STOP_REQUESTS();
    test::TempDir dir;
    const fs::path in = dir / "in";
    fs::create_directories(in);
    // Pictures that take a good second each at full size: the second signal comes while the
    // first one's picture is still at work.
    for (int i = 0; i < 2; ++i) test::WriteTestJpeg(in / ("huge" + std::to_string(i) + ".jpg"), 8000, 5000);
    const fs::path out = dir / "out";
    test::RunningVelquo run(
        {"compress", "--jobs", "1", "--percent", "100", "--out", out.string(), in.string()},
        dir / "errors.txt");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    run.Signal(SIGINT);
    // Apart, so that they arrive as two signals and not one pending.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    run.Signal(SIGINT);
    EXPECT_EQ(run.Wait(), 130);
    const auto bytes = test::ReadBytes(dir / "errors.txt");
    const std::string errors(bytes.begin(), bytes.end());
    EXPECT_NE(errors.find("velquo: stopped by SIGINT"), std::string::npos) << errors;
    // Ended at once: the picture at work was abandoned, so no summary was printed.
    EXPECT_EQ(errors.find("compressed"), std::string::npos) << errors;
    EXPECT_EQ(test::TemporaryFilesUnder(dir.Path()), std::vector<std::string>{});
    // Whatever output is there is whole.
    if (fs::exists(out))
        for (const auto& entry : fs::directory_iterator(out)) {
            const auto decoded = test::RunProgram({"djpeg", "-outfile", "/dev/null", entry.path().string()});
            EXPECT_EQ(decoded.ExitCode, 0) << entry.path() << decoded.Errors;
        }
}

TEST(VelquoStopSignals, WatermarkStopsTheSameWay) {
    VELQUO_REQUIRE_STOP_REQUESTS();
    test::TempDir dir;
    const fs::path in = MakeSlowWork(dir, 12);
    test::WriteTestJpeg(dir / "mark.jpg", 32, 32);
    const fs::path out = dir / "out";
    test::RunningVelquo run({"watermark", "--mark", (dir / "mark.jpg").string(), "--jobs", "1", "--out",
                             out.string(), in.string()},
                            dir / "errors.txt");
    ASSERT_TRUE(test::WaitForFiles(out, "_Velquo水印.jpg", 1, 60000));
    run.Signal(SIGTERM);
    EXPECT_EQ(run.Wait(), 143);
    EXPECT_EQ(test::TemporaryFilesUnder(out), std::vector<std::string>{});
    EXPECT_LT(test::FileNames(out).size(), 12u);
}

}  // namespace
}  // namespace velquo
