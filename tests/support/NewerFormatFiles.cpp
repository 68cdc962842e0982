#include "support/NewerFormatFiles.h"

namespace velquo::test {

namespace fs = std::filesystem;

namespace {

std::string OracleScript() {
    return (fs::path(VELQUO_SOURCE_DIR) / "tests/support/format_oracle.py").string();
}

bool Run(const std::vector<std::string>& argv) {
    const CommandResult run = RunProgram(argv);
    EXPECT_EQ(run.ExitCode, 0) << argv.front() << ": " << run.Errors;
    return run.ExitCode == 0;
}

}  // namespace

bool HaveFormatOracle() {
    static const bool have =
        !PythonWithPillow().empty() &&
        RunProgram({PythonWithPillow(), "-c", "import numpy, PIL.WebPImagePlugin"}).ExitCode == 0;
    return have;
}

std::string AskFormatOracle(std::vector<std::string> args) {
    args.insert(args.begin(), {PythonWithPillow(), OracleScript()});
    const CommandResult run = RunProgram(args);
    EXPECT_EQ(run.ExitCode, 0) << run.Errors << run.Output;
    std::string answer = run.Output;
    while (!answer.empty() && answer.back() == '\n') answer.pop_back();
    return answer;
}

bool MakeCameraJpeg(const fs::path& path, int orientation, const std::string& icc) {
    if (!HaveFormatOracle() || !HaveProgram("exiftool")) return false;
    const fs::path upright = path.parent_path() / (path.stem().string() + "-upright.png");
    AskFormatOracle({"upright", std::to_string(ShownWidth), std::to_string(ShownHeight), upright.string()});
    AskFormatOracle({"store", upright.string(), std::to_string(orientation), path.string()});
    const bool sideways = orientation >= 5;
    std::vector<std::string> tags = {
        "exiftool",
        "-q",
        "-overwrite_original",
        "-Orientation#=" + std::to_string(orientation),
        "-Make=VelquoCam",
        "-Model=Test 1",
        "-DateTimeOriginal=2024:01:02 03:04:05",
        "-ExifImageWidth=" + std::to_string(sideways ? ShownHeight : ShownWidth),
        "-ExifImageHeight=" + std::to_string(sideways ? ShownWidth : ShownHeight)};
    if (!icc.empty()) tags.push_back("-ICC_Profile<=" + icc);
    tags.push_back(path.string());
    return Run(tags);
}

bool MakeHeif(const fs::path& path, const fs::path& cameraJpeg, int bitDepth) {
    if (!HaveProgram("heif-enc")) return false;
    std::vector<std::string> argv = {"heif-enc", "-q", "90"};
    if (path.extension() == ".avif") argv.push_back("-A");
    if (bitDepth == 8) {
        argv.push_back(cameraJpeg.string());
    } else {
        const fs::path deep = path.parent_path() / (path.stem().string() + "-16bit.png");
        AskFormatOracle({"png16", cameraJpeg.string(), deep.string()});
        argv.insert(argv.end(), {"-b", std::to_string(bitDepth), deep.string()});
    }
    argv.insert(argv.end(), {"-o", path.string()});
    return Run(argv);
}

bool MakeTurnedHeic(const fs::path& path, const fs::path& work) {
    const fs::path camera = work / "turned-camera.jpg";
    const fs::path plain = work / "turned-plain.heic";
    if (!MakeCameraJpeg(camera, 6) || !MakeHeif(plain, camera)) return false;
    AskFormatOracle({"add-irot", plain.string(), "3", path.string()});
    return fs::exists(path);
}

bool MakeWebp(const fs::path& path, const fs::path& cameraJpeg) {
    if (!HaveProgram("cwebp")) return false;
    return Run({"cwebp", "-quiet", "-q", "95", "-metadata", "all", cameraJpeg.string(), "-o", path.string()});
}

bool MakeTiff(const fs::path& path, const fs::path& work, int orientation, const std::string& icc) {
    if (!HaveFormatOracle()) return false;
    const fs::path upright = work / (path.stem().string() + "-upright.png");
    const fs::path stored = work / (path.stem().string() + "-stored.png");
    AskFormatOracle({"upright", std::to_string(ShownWidth), std::to_string(ShownHeight), upright.string()});
    AskFormatOracle({"store", upright.string(), std::to_string(orientation), stored.string()});
    AskFormatOracle(
        {"tiff", stored.string(), std::to_string(orientation), icc.empty() ? "-" : icc, path.string()});
    return fs::exists(path);
}

}  // namespace velquo::test
