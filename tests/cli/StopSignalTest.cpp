// Stop requests sent to a running velquo: SIGTERM, SIGHUP and SIGINT, and a standard error whose
// reader has gone. No new picture starts, no temporary file stays behind, the exit code tells the
// signal, and the run completes when started again with --skip-existing, leaving the pictures
// already done untouched. Every step waits for an event (an output, a line on standard error), never
// for a time: a named pipe among the sources holds the run until the test lets it end.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <map>

#include "cli/StopSignals.h"
#include "files/Paths.h"
#include "imaging/formats/DecodeNotes.h"
#include "imaging/formats/ImageDecoder.h"
#include "support/CliSupport.h"
#include "support/MeasuredRun.h"

namespace velquo {
namespace {

namespace fs = std::filesystem;

const std::string Compressed = "_Velquo压缩.jpg";

// Pictures enough that a run at one job is still at work when the signal comes.
fs::path MakeWork(const test::TempDir& dir, int count) {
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

// The line velquo writes when it takes a first stop request.
std::string StopNotice(const char* signal) {
    return std::string("velquo: ") + signal + ": no picture starts any more";
}

// Whatever output is there is whole: djpeg reads it without a warning, or, where there is no
// djpeg to run, the program's own decoder finds nothing missing.
void ExpectWholeOutputs(const fs::path& out) {
    if (!fs::exists(out)) return;
    const bool haveDjpeg = test::HaveProgram("djpeg");
    for (const auto& entry : fs::directory_iterator(out)) {
        if (entry.path().extension() != ".jpg") continue;
        if (haveDjpeg) {
            const auto decoded = test::RunProgram({"djpeg"}, test::ReadBytes(entry.path()));
            EXPECT_EQ(decoded.ExitCode, 0) << entry.path() << decoded.Errors;
        } else {
            DecodeNotes notes;
            EXPECT_EQ(test::StatusOf([&] { LoadImageFile(entry.path(), &notes); }), Status::Ok)
                << entry.path();
            EXPECT_FALSE(notes.Damaged) << entry.path();
        }
    }
}

// A signal while the pictures run: the run stops after the one at work, and resuming with the same
// arguments writes exactly the rest. The named pipe, processed last (it has no size to rank by),
// keeps the run from ending before the signal is taken; it is a picture the resumed run finds.
TEST(VelquoStopSignals, ASignalThenSkipExistingCompletesTheRun) {
    VELQUO_REQUIRE_STOP_REQUESTS();
    const struct {
        int signal;
        const char* name;
        int exitCode;
    } cases[] = {{SIGTERM, "SIGTERM", 143}, {HangUpSignal, "SIGHUP", 129}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const int total = 25;
        const fs::path in = MakeWork(dir, total - 1);
        const fs::path gatePath = dir / "gate.jpg";
        const fs::path out = dir / "out";
        const fs::path results = dir / "results.jsonl";
        const std::vector<std::string> args = {"compress",  "--jobs",         "1",     "--skip-existing",
                                               "--results", results.string(), "--out", out.string(),
                                               in.string(), gatePath.string()};
        {
            test::FifoGate gate(gatePath);
            test::VelquoProcess run(args, dir / "errors.txt");
            ASSERT_TRUE(test::WaitForFiles(run, out, Compressed, 2)) << run.Errors();
            run.Signal(c.signal);
            ASSERT_TRUE(test::WaitForErrorText(run, StopNotice(c.name))) << run.Errors();
            gate.Open();  // should the run have reached it, the pipe is a picture that fails
            EXPECT_EQ(run.Wait(), c.exitCode) << run.Errors();
            const auto done = Outputs(out);
            EXPECT_EQ(test::TemporaryFilesUnder(out), std::vector<std::string>{});
            // The report describes finished runs only.
            EXPECT_FALSE(fs::exists(out / PathFromUtf8("图片说明.html")));
            ASSERT_GE(done.size(), 2u);
            ASSERT_LT(done.size(), static_cast<size_t>(total));
            EXPECT_NE(run.Errors().find(std::string("stopped by ") + c.name + "; compressed " +
                                        std::to_string(done.size()) + " of " + std::to_string(total)),
                      std::string::npos)
                << run.Errors();

            fs::remove(gatePath);
            test::WriteTestJpeg(gatePath, 640, 480);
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
    }
}

// A second signal ends the run at once, the picture at work abandoned: no summary, no temporary
// file. Two pictures at two jobs start together; once the first is written the other, a named
// pipe, is at work and stays so, and the second signal is sent only once the first was taken.
TEST(VelquoStopSignals, ASecondSignalEndsAtOnceLeavingNoTemporaryFile) {
    VELQUO_REQUIRE_STOP_REQUESTS();
    const struct {
        int first, second;
        const char* firstName;
        const char* secondName;
        int exitCode;
    } cases[] = {{SIGINT, SIGINT, "SIGINT", "SIGINT", 130},
                 {HangUpSignal, SIGTERM, "SIGHUP", "SIGTERM", 143}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.firstName) + " then " + c.secondName);
        test::TempDir dir;
        const fs::path in = dir / "in";
        fs::create_directories(in);
        test::WriteTestJpeg(in / "small.jpg", 640, 480);
        test::FifoGate gate(in / "waiting.jpg");
        const fs::path out = dir / "out";
        test::VelquoProcess run({"compress", "--jobs", "2", "--out", out.string(),
                                 (in / "small.jpg").string(), (in / "waiting.jpg").string()},
                                dir / "errors.txt");
        ASSERT_TRUE(test::WaitForFiles(run, out, Compressed, 1)) << run.Errors();
        run.Signal(c.first);
        ASSERT_TRUE(test::WaitForErrorText(run, StopNotice(c.firstName))) << run.Errors();
        run.Signal(c.second);
        EXPECT_EQ(run.Wait(), c.exitCode);
        const std::string errors = run.Errors();
        EXPECT_NE(errors.find(std::string("velquo: stopped by ") + c.secondName), std::string::npos)
            << errors;
        // Ended at once: the picture at work was abandoned, so no summary was printed.
        EXPECT_EQ(errors.find("compressed"), std::string::npos) << errors;
        EXPECT_EQ(test::TemporaryFilesUnder(dir.Path()), std::vector<std::string>{});
        ExpectWholeOutputs(out);
    }
}

TEST(VelquoStopSignals, WatermarkStopsTheSameWay) {
    VELQUO_REQUIRE_STOP_REQUESTS();
    test::TempDir dir;
    const fs::path in = MakeWork(dir, 12);
    test::WriteTestJpeg(dir / "mark.jpg", 32, 32);
    test::FifoGate gate(dir / "gate.jpg");
    const fs::path out = dir / "out";
    test::VelquoProcess run({"watermark", "--mark", (dir / "mark.jpg").string(), "--jobs", "1", "--out",
                             out.string(), in.string(), (dir / "gate.jpg").string()},
                            dir / "errors.txt");
    ASSERT_TRUE(test::WaitForFiles(run, out, "_Velquo水印.jpg", 1)) << run.Errors();
    run.Signal(SIGTERM);
    ASSERT_TRUE(test::WaitForErrorText(run, StopNotice("SIGTERM"))) << run.Errors();
    gate.Open();
    EXPECT_EQ(run.Wait(), 143);
    EXPECT_EQ(test::TemporaryFilesUnder(out), std::vector<std::string>{});
    EXPECT_LT(test::FileNames(out).size(), 13u);
    ExpectWholeOutputs(out);
}

// Standard error's reader gone (`velquo … 2>&1 | head -1` once head has its line): the write fails
// with EPIPE instead of SIGPIPE ending the process wherever it stood. That is a stop: no new
// picture starts, the one at work finishes, the exit code is 141, and no temporary file is left.
// Large files that are no pictures rank first and fail at once, so the first line comes early.
TEST(VelquoStopSignals, AStandardErrorWhoseReaderHasGoneStopsTheRun) {
    for (const std::string command : {"compress", "watermark"}) {
        SCOPED_TRACE(command);
        test::TempDir dir;
        const fs::path in = MakeWork(dir, 8);
        for (int i = 0; i < 3; ++i)
            test::WriteBytes(in / ("junk" + std::to_string(i) + ".jpg"), std::vector<uint8_t>(4 << 20, 'j'));
        test::WriteTestJpeg(dir / "mark.jpg", 32, 32);
        const fs::path out = dir / "out";
        std::vector<std::string> args = {
            command, "--jobs",     "1",        "--results", (dir / "results.jsonl").string(),
            "--out", out.string(), in.string()};
        if (command == "watermark") args.insert(args.begin() + 1, {"--mark", (dir / "mark.jpg").string()});
        test::PipeWithoutReader pipe;  // the reader is gone before the first line
        test::VelquoProcess run(args, dir / "unused.txt", pipe.WriteEnd());
        pipe.CloseWriteEnd();
        EXPECT_EQ(run.Wait(), 141);
        EXPECT_EQ(run.KilledBy(), 0) << "ended by a signal, wherever it stood";
        EXPECT_EQ(test::TemporaryFilesUnder(dir.Path()), std::vector<std::string>{});
        EXPECT_LT(fs::exists(out) ? test::FileNames(out).size() : 0, 8u);
        EXPECT_FALSE(fs::exists(out / PathFromUtf8("图片说明.html")));
        ExpectWholeOutputs(out);
        const auto lines = test::ReadBytes(dir / "results.jsonl");
        EXPECT_NE(std::string(lines.begin(), lines.end()).find("\"status\":\"failed\""), std::string::npos);
    }
}

}  // namespace
}  // namespace velquo
