#include "support/CliSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

#include "files/FileIo.h"
#include "files/Paths.h"
#include "exif/ExifBuilder.h"
#include "imaging/formats/JpegWriter.h"
#include "support/MeasuredRun.h"

namespace velquo::test {

CommandResult RunVelquo(std::vector<std::string> args) {
    args.insert(args.begin(), VELQUO_BINARY);
    return RunProgram(args);
}

std::string DecodedReport(const std::filesystem::path& folder) {
    return DecodedGbk(folder / PathFromUtf8("图片说明.html"));
}

std::set<std::string> FileNames(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(Utf8FromPath(entry.path().filename()));
    return names;
}

std::set<std::string> FilesUnder(const std::filesystem::path& folder) {
    std::set<std::string> files;
    if (!std::filesystem::exists(folder)) return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const std::u8string text = std::filesystem::relative(entry.path(), folder).generic_u8string();
        files.insert(std::string(text.begin(), text.end()));
    }
    return files;
}

const VelquoCommand BothCommands[2] = {{"compress", "_Velquo压缩", 50}, {"watermark", "_Velquo水印", 100}};

int JpegWidth(const std::filesystem::path& path) {
    // From standard input: a Windows djpeg's arguments lose names outside its code page.
    const auto decoded = RunProgram({"djpeg"}, ReadBytes(path));
    int width = -1, height = -1;
    if (decoded.ExitCode != 0 || std::sscanf(decoded.Output.c_str(), "P6 %d %d", &width, &height) != 2)
        return -1;
    return width;
}

std::filesystem::path OnlyPicture(const std::filesystem::path& folder) {
    std::filesystem::path found;
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() != ".html") found = entry.path(), ++count;
    EXPECT_EQ(count, 1) << folder;
    return found;
}

void WriteTestJpeg(const std::filesystem::path& path, int width, int height) {
    WriteFileAtomically(path,
                        EncodeJpeg(TestPattern(width, height, static_cast<uint32_t>(width)), {90, false}));
}

void WritePhoneJpeg(const std::filesystem::path& path, const Raster& stored, const std::vector<uint8_t>& profile) {
    WriteBytes(path, WithExifOrientation(EncodeJpeg(stored, {95, false}), 6, static_cast<uint32_t>(stored.Width),
                                         static_cast<uint32_t>(stored.Height)));
    const std::filesystem::path icc = path.string() + ".icc";
    WriteBytes(icc, profile);
    EXPECT_EQ(RunProgram({"exiftool", "-q", "-overwrite_original", "-Make=Phone", "-ICC_Profile<=" + icc.string(),
                          path.string()})
                  .ExitCode,
              0);
    std::filesystem::remove(icc);
}

namespace {

// Waits until reached() or the run has ended; whether reached() came true. Looks again every few
// milliseconds: the wait is for an event, however long it takes.
bool WaitUntil(VelquoProcess& run, const std::function<bool()>& reached) {
    for (;;) {
        if (reached()) return true;
        if (run.Ended()) return reached();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace

bool WaitForFiles(VelquoProcess& run, const std::filesystem::path& folder, const std::string& suffix,
                  size_t count) {
    return WaitUntil(run, [&] {
        size_t found = 0;
        std::error_code error;
        for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            const std::string name = Utf8FromPath(it->path().filename());
            if (name.size() >= suffix.size() &&
                name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                ++found;
        }
        return found >= count;
    });
}

bool WaitForErrorText(VelquoProcess& run, const std::string& text) {
    return WaitUntil(run, [&] { return run.Errors().find(text) != std::string::npos; });
}

std::vector<std::string> TemporaryFilesUnder(const std::filesystem::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string name = Utf8FromPath(entry.path().filename());
        if (name.find(".velquo-") != std::string::npos || name.find(".tmp") != std::string::npos)
            found.push_back(Utf8FromPath(entry.path()));
    }
    return found;
}

}  // namespace velquo::test
