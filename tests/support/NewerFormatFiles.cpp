#include "support/NewerFormatFiles.h"

namespace velquo::test {

namespace fs = std::filesystem;

namespace {

std::string OracleScript(const char* name) {
    return (fs::path(VELQUO_SOURCE_DIR) / "tests/support" / name).string();
}

bool Run(const std::vector<std::string>& argv) {
    const CommandResult run = RunProgram(argv);
    EXPECT_EQ(run.ExitCode, 0) << argv.front() << ": " << run.Errors;
    return run.ExitCode == 0;
}

// `script args...` run by a Python with Pillow: its standard output without the line end.
std::string AskOracle(const char* script, std::vector<std::string> args) {
    args.insert(args.begin(), {PythonWithPillow(), OracleScript(script)});
    const CommandResult run = RunProgram(args);
    EXPECT_EQ(run.ExitCode, 0) << run.Errors << run.Output;
    std::string answer = run.Output;
    while (!answer.empty() && answer.back() == '\n') answer.pop_back();
    return answer;
}

}  // namespace

bool HaveFormatOracle() {
    static const bool have =
        !PythonWithPillow().empty() &&
        RunProgram({PythonWithPillow(), "-c", "import numpy, PIL.WebPImagePlugin"}).ExitCode == 0;
    return have;
}

std::string AskNclxOracle(std::vector<std::string> args) {
    return AskOracle("nclx_oracle.py", std::move(args));
}

std::string AskFormatOracle(std::vector<std::string> args) {
    return AskOracle("format_oracle.py", std::move(args));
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

bool MakeTransformedHeif(const fs::path& path, const fs::path& work, const std::vector<std::string>& boxes,
                         int bitDepth, bool transformsFirst) {
    if (!HaveFormatOracle() || !HaveProgram("heif-enc") || !HaveProgram("exiftool")) return false;
    const std::string stem = path.stem().string();
    const fs::path upright = work / (stem + "-upright.png");
    const fs::path stored = work / (stem + (bitDepth == 8 ? "-stored.jpg" : "-stored.png"));
    const fs::path plain = path.parent_path() / (stem + "-plain" + path.extension().string());
    AskFormatOracle({"upright", std::to_string(ShownWidth), std::to_string(ShownHeight), upright.string()});
    std::vector<std::string> args = {"stored-for", upright.string(), stored.string()};
    args.insert(args.end(), boxes.begin(), boxes.end());
    AskFormatOracle(args);
    // The camera's EXIF: an orientation the container's turns supersede, and the stored size.
    if (bitDepth == 8 &&
        !Run({"exiftool", "-q", "-overwrite_original", "-Orientation#=6", "-Make=VelquoCam", "-Model=Test 1",
              "-DateTimeOriginal=2024:01:02 03:04:05", "-ExifImageWidth<ImageWidth",
              "-ExifImageHeight<ImageHeight", stored.string()}))
        return false;
    if (!MakeHeif(plain, stored, bitDepth)) return false;
    args = {transformsFirst ? "add-transforms-first" : "add-transforms", plain.string(), path.string()};
    args.insert(args.end(), boxes.begin(), boxes.end());
    AskFormatOracle(args);
    return fs::exists(path);
}

bool MakeNclxHeic(const fs::path& path, const fs::path& work, const std::string& chart, int primaries,
                  int transfer) {
    if (!HaveFormatOracle() || !HaveProgram("heif-enc")) return false;
    const fs::path png = work / (path.stem().string() + "-chart.png");
    const fs::path plain = work / (path.stem().string() + "-plain.heic");
    AskNclxOracle({"chart", chart, png.string()});
    std::vector<std::string> argv = {"heif-enc",
                                     "-q",
                                     "90",
                                     "--matrix_coefficients",
                                     "6",
                                     "--colour_primaries",
                                     std::to_string(primaries),
                                     "--transfer_characteristic",
                                     std::to_string(transfer)};
    if (chart != "wide") argv.insert(argv.end(), {"-b", "10"});
    argv.insert(argv.end(), {png.string(), "-o", plain.string()});
    if (!Run(argv)) return false;
    AskFormatOracle({"set-nclx", plain.string(), path.string(), std::to_string(primaries),
                     std::to_string(transfer), "6"});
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

bool MakeTiffWithExif(const fs::path& path, const fs::path& work, const std::string& kind) {
    if (!HaveProgram("exiftool") || !MakeTiff(path, work, 6)) return false;
    std::vector<std::string> tags = {"exiftool", "-q", "-overwrite_original"};
    if (kind == "camera") {
        tags.insert(tags.end(), {"-Make=VelquoCam",
                                 "-Model=Test 1",
                                 "-Software=Firmware 1.2",
                                 "-Artist=A. Tester",
                                 "-Copyright=(c) A. Tester",
                                 "-ImageDescription=A test scene",
                                 "-ModifyDate=2024:01:02 03:04:06",
                                 "-DateTimeOriginal=2024:01:02 03:04:05",
                                 "-CreateDate=2024:01:02 03:04:05",
                                 "-ExposureTime=1/125",
                                 "-FNumber=5.6",
                                 "-ISO=200",
                                 "-FocalLength=50",
                                 "-LensModel=Zoom 24-70",
                                 "-ExposureProgram=3",
                                 "-GPSLatitude=48.1",
                                 "-GPSLatitudeRef=N",
                                 "-GPSLongitude=11.5",
                                 "-GPSLongitudeRef=E",
                                 "-XResolution=300",
                                 "-YResolution=300",
                                 "-ResolutionUnit=inches"});
    } else {
        tags.insert(tags.end(), {"-Make=VelquoScan", "-Model=Flatbed 2", "-Software=ScanApp 3.1",
                                 "-ModifyDate=2024:02:03 10:11:12", "-DateTimeOriginal=2024:02:03 10:11:12",
                                 "-ImageDescription=Page 1", "-XResolution=600", "-YResolution=600",
                                 "-ResolutionUnit=inches", "-ColorSpace=sRGB"});
    }
    tags.insert(tags.end(),
                {"-IPTC:Keywords=one", "-IPTC:Keywords=two", "-XMP:Title=An XMP title", path.string()});
    return Run(tags);
}

}  // namespace velquo::test
