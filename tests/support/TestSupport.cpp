#include "support/TestSupport.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "files/DurableFile.h"

namespace velquo::test {

Status StatusOf(const std::function<void()>& step) {
    try {
        step();
    } catch (const ImagingError& error) {
        return error.status();
    }
    return Status::Ok;
}

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
        path_ = base / ("velquo-test-" + std::to_string(CurrentProcessId()) + "-" +
                        std::to_string(counter++) + "-" + std::to_string(std::random_device{}()));
        if (std::filesystem::create_directory(path_)) break;
    }
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::optional<std::filesystem::path> SharedFixtures() {
    const std::filesystem::path fixtures =
        std::filesystem::path(VELQUO_SOURCE_DIR) / ".." / "shared" / "fixtures";
    std::error_code error;
    if (std::filesystem::is_directory(fixtures, error)) return std::filesystem::canonical(fixtures);
    return std::nullopt;
}

std::filesystem::path ProjectData(const std::string& name) {
    return std::filesystem::path(VELQUO_SOURCE_DIR) / "tests" / "data" / name;
}

std::string PythonWithPillow() {
    static const std::string found = [] {
        for (const std::string& python : PythonCandidates())
            if (RunProgram({python, "-c", "import PIL"}).ExitCode == 0) return python;
        return std::string();
    }();
    return found;
}

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> ToPpm(const Raster& raster) {
    const std::string header =
        "P6\n" + std::to_string(raster.Width) + " " + std::to_string(raster.Height) + "\n255\n";
    std::vector<uint8_t> ppm(header.begin(), header.end());
    ppm.reserve(ppm.size() + raster.Pixels.size() * 3);
    for (uint32_t pixel : raster.Pixels) {
        ppm.push_back(static_cast<uint8_t>(RedOf(pixel)));
        ppm.push_back(static_cast<uint8_t>(GreenOf(pixel)));
        ppm.push_back(static_cast<uint8_t>(BlueOf(pixel)));
    }
    return ppm;
}

Raster FromPnm(const std::vector<uint8_t>& pnm) {
    std::string text(pnm.begin(), pnm.end());
    std::istringstream header(text);
    std::string magic;
    int width = 0, height = 0, maxValue = 0;
    header >> magic >> width >> height >> maxValue;
    const size_t start = static_cast<size_t>(header.tellg()) + 1;
    Raster raster(width, height);
    const bool grey = magic == "P5";
    for (size_t i = 0; i < raster.Pixels.size(); ++i) {
        const uint8_t* p = pnm.data() + start + i * (grey ? 1 : 3);
        raster.Pixels[i] = grey ? MakeArgb(255, p[0], p[0], p[0]) : MakeArgb(255, p[0], p[1], p[2]);
    }
    return raster;
}

Raster TestPattern(int width, int height, uint32_t seed) {
    Raster raster(width, height);
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t noise = random() & 0x1F;
            raster.At(x, y) = MakeArgb(255, (x * 255 / std::max(1, width - 1)) ^ noise,
                                       (y * 255 / std::max(1, height - 1)), ((x + y) * 7 + noise) & 0xFF);
        }
    return raster;
}

double MeanChannelDifference(const Raster& a, const Raster& b) {
    double sum = 0;
    for (size_t i = 0; i < a.Pixels.size() && i < b.Pixels.size(); ++i)
        for (const int shift : {0, 8, 16})
            sum += std::abs(static_cast<int>((a.Pixels[i] >> shift) & 0xFF) -
                            static_cast<int>((b.Pixels[i] >> shift) & 0xFF));
    return sum / (3.0 * static_cast<double>(std::max<size_t>(a.Pixels.size(), 1)));
}

}  // namespace velquo::test
