// A run stopped by a signal and started again with the same arguments: both runs give every
// picture the same name, the second writes exactly the pictures the first left undone, each from
// its own source, and a source inside --out keeps its bytes throughout.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <map>

#include "support/CliSupport.h"
#include "support/MeasuredRun.h"

namespace velquo {
namespace {

namespace fs = std::filesystem;

// Each file's identity (file number and modification time): a file written again has a new one.
std::map<std::string, std::string> FilesIn(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = test::FileIdentity(entry.path());
    return files;
}

TEST(VelquoResumedRun, SameNamesAndExactlyTheMissingPicturesEachFromItsOwnSource) {
    VELQUO_REQUIRE_STOP_REQUESTS();
    VELQUO_REQUIRE_PROGRAM("djpeg");
    for (const test::VelquoCommand& command : test::BothCommands) {
        SCOPED_TRACE(command.Name);
        test::TempDir dir;
        const fs::path out = dir / "out";
        fs::create_directories(out);
        test::WriteTestJpeg(dir / "mark.jpg", 8, 8);
        // Three folders of pictures with the same names (the third in capitals), each picture of a
        // width of its own, and a source in --out named like the second folder's first output.
        const int perFolder = 6;
        std::map<std::string, int> expected;  // output name -> the width of its source
        const std::string inOut = "p0" + command.Suffix + " (2).jpg";
        test::WriteTestJpeg(out / inOut, 1000, 640);
        const std::vector<uint8_t> inOutBytes = test::ReadBytes(out / inOut);
        const std::vector<std::string> folders = {"a", "b", "c"};
        std::vector<std::string> args = {command.Name,  "--jobs", "1",         "--skip-existing",
                                         "--no-report", "--out",  out.string()};
        if (command.Name == "watermark") args.insert(args.end(), {"--mark", (dir / "mark.jpg").string()});
        for (size_t f = 0; f < folders.size(); ++f) {
            fs::create_directories(dir / folders[f]);
            for (int i = 0; i < perFolder; ++i) {
                const std::string base = (f == 2 ? "P" : "p") + std::to_string(i);
                const int width = 1600 + 20 * static_cast<int>(f * perFolder + i);
                test::WriteTestJpeg(dir / folders[f] / (base + ".jpg"), width, 1000);
                // Numbered in the order named; "p0 (2)" is the source in --out, taken.
                int number = static_cast<int>(f) + 1;
                if (i == 0 && f >= 1) ++number;
                expected[base + command.Suffix + (number > 1 ? " (" + std::to_string(number) + ")" : "") +
                         ".jpg"] = width;
            }
            args.push_back((dir / folders[f]).string());
            if (f == 0) args.push_back((out / inOut).string());  // named between the folders
        }
        expected["p0" + command.Suffix + " (2)" + command.Suffix + ".jpg"] = 1000;
        // Named last, a named pipe for the first run (taken last, having no size to rank by, it keeps
        // the run from ending before the signal is taken) and a picture for the second.
        const fs::path gatePath = dir / "gate" / "z.jpg";
        fs::create_directories(gatePath.parent_path());
        args.push_back(gatePath.string());
        expected["z" + command.Suffix + ".jpg"] = 1200;
        const size_t total = expected.size();

        {
            test::FifoGate gate(gatePath);
            test::VelquoProcess first(args, dir / "errors.txt");
            // The source in --out and a first output.
            ASSERT_TRUE(test::WaitForFiles(first, out, ".jpg", 2)) << first.Errors();
            first.Signal(SIGTERM);
            ASSERT_TRUE(test::WaitForErrorText(first, "velquo: SIGTERM: no picture starts any more"))
                << first.Errors();
            gate.Open();
            EXPECT_EQ(first.Wait(), 143);
        }
        fs::remove(gatePath);
        test::WriteTestJpeg(gatePath, 1200, 1000);
        std::map<std::string, std::string> done = FilesIn(out);
        done.erase(inOut);
        EXPECT_GE(done.size(), 1u);
        for (const auto& [name, written] : done) {
            ASSERT_EQ(expected.count(name), 1u) << name << " is no name a whole run gives";
            EXPECT_EQ(test::JpegWidth(out / name), expected.at(name) * command.Percent / 100) << name;
        }

        const auto resumed = test::RunVelquo(args);
        ASSERT_EQ(resumed.ExitCode, 0) << resumed.Errors;
        EXPECT_NE(resumed.Errors.find(std::to_string(total - done.size()) + " of " + std::to_string(total) +
                                      " pictures into " + out.string() + ", " + std::to_string(done.size()) +
                                      " skipped"),
                  std::string::npos)
            << resumed.Errors;
        std::map<std::string, std::string> all = FilesIn(out);
        EXPECT_EQ(test::ReadBytes(out / inOut), inOutBytes);
        all.erase(inOut);
        EXPECT_EQ(all.size(), total);
        for (const auto& [name, width] : expected) {
            ASSERT_EQ(all.count(name), 1u) << name << " is missing";
            EXPECT_EQ(test::JpegWidth(out / name), width * command.Percent / 100) << name;
            const auto before = done.find(name);
            if (before == done.end()) continue;
            EXPECT_FALSE(before->second.empty()) << name;
            EXPECT_EQ(all[name], before->second) << name << " was written again";
        }
    }
}

}  // namespace
}  // namespace velquo
