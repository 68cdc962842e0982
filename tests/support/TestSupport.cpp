#include "support/TestSupport.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <random>
#include <sstream>

extern char** environ;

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
        path_ = base / ("velquo-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                        std::to_string(std::random_device{}()));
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

bool HaveProgram(const std::string& name) {
    return RunProgram({"sh", "-c", "command -v \"$0\" >/dev/null", name}).ExitCode == 0;
}

std::string PythonWithPillow() {
    static const std::string found = [] {
        for (const char* python : {"/usr/bin/python3", "python3"})
            if (RunProgram({python, "-c", "import PIL"}).ExitCode == 0) return std::string(python);
        return std::string();
    }();
    return found;
}

CommandResult RunProgram(const std::vector<std::string>& argv, const std::vector<uint8_t>& input) {
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
        posix_spawn_file_actions_addclose(&actions, fd);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    close(err[1]);
    CommandResult result;
    if (spawned != 0) {
        close(in[1]);
        close(out[0]);
        close(err[0]);
        return result;
    }
    // Feed input and drain both outputs together so that no pipe fills up.
    fcntl(in[1], F_SETFL, O_NONBLOCK);
    size_t written = 0;
    bool inputOpen = true;
    if (input.empty()) {
        close(in[1]);
        inputOpen = false;
    }
    bool outOpen = true, errOpen = true;
    char buffer[65536];
    while (outOpen || errOpen) {
        pollfd fds[3];
        int n = 0;
        if (outOpen) fds[n++] = {out[0], POLLIN, 0};
        if (errOpen) fds[n++] = {err[0], POLLIN, 0};
        if (inputOpen) fds[n++] = {in[1], POLLOUT, 0};
        if (poll(fds, n, -1) < 0) break;
        for (int i = 0; i < n; ++i) {
            if (fds[i].revents == 0) continue;
            if (fds[i].fd == in[1]) {
                const ssize_t w = write(in[1], input.data() + written, input.size() - written);
                if (w > 0) written += static_cast<size_t>(w);
                if (w < 0 || written == input.size()) {
                    close(in[1]);
                    inputOpen = false;
                }
                continue;
            }
            const ssize_t r = read(fds[i].fd, buffer, sizeof buffer);
            std::string& target = fds[i].fd == out[0] ? result.Output : result.Errors;
            if (r > 0) {
                target.append(buffer, static_cast<size_t>(r));
            } else {
                close(fds[i].fd);
                (fds[i].fd == out[0] ? outOpen : errOpen) = false;
            }
        }
    }
    if (inputOpen) close(in[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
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

}  // namespace velquo::test
