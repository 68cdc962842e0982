#include "support/CliSupport.h"

#include "files/FileIo.h"
#include "imaging/JpegWriter.h"

namespace velquo::test {

CommandResult RunVelquo(std::vector<std::string> args) {
    args.insert(args.begin(), VELQUO_BINARY);
    return RunProgram(args);
}

std::set<std::string> FileNames(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

void WriteTestJpeg(const std::filesystem::path& path, int width, int height) {
    WriteFileAtomically(path,
                        EncodeJpeg(TestPattern(width, height, static_cast<uint32_t>(width)), {90, false}));
}

std::string DecodedReport(const std::filesystem::path& folder) {
    const auto decoded =
        RunProgram({"iconv", "-f", "GBK", "-t", "UTF-8", (folder / "图片说明.html").string()});
    EXPECT_EQ(decoded.ExitCode, 0) << decoded.Errors;
    return decoded.Output;
}

}  // namespace velquo::test
