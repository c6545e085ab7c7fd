// Start-up: launches the built blobroad executable headless for one frame drawn offscreen (the GL
// context, the fonts, the levels and the scene, the first frame) and reads its trace through a
// pipe. Reports the time from launch to the "firstFrame" line (the iteration time, so the
// loading of the executable and its libraries counts) and the milliseconds the program itself
// traced. Skipped when the executable is not beside the benchmark or draws no frame here.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path Executable() {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).parent_path() / "blobroad";
}

void BM_FirstFrame(benchmark::State& state) {
    const fs::path exe = Executable();
    if (!fs::exists(exe)) {
        state.SkipWithError("no blobroad executable beside the benchmark");
        return;
    }
    const fs::path dir =
        fs::temp_directory_path() / ("blobroad-startup-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::vector<std::string> args = {exe.string(),   "--headless",
                                           "--frames",     "1",
                                           "--seed",       "1",
                                           "--trace",      "-",
                                           "--data-dir",   (dir / "data").string(),
                                           "--screenshot", (dir / "first.png").string() + "@0"};
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    double traced = 0;
    int runs = 0;
    for (auto _ : state) {
        int out[2];
        if (pipe(out) != 0) {
            state.SkipWithError("no pipe");
            break;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        if (spawned != 0) {
            close(out[0]);
            state.SkipWithError("cannot launch blobroad");
            break;
        }
        std::FILE* lines = fdopen(out[0], "r");
        double seen = -1;
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, lines)) {
            const std::string line(buffer);
            if (line.find("\"ev\":\"firstFrame\"") == std::string::npos) continue;
            seen = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            traced += nlohmann::json::parse(line).value("ms", 0.0);
            ++runs;
            break;
        }
        while (std::fgets(buffer, sizeof buffer, lines)) {
        }
        std::fclose(lines);
        int status = 0;
        waitpid(pid, &status, 0);
        if (seen < 0) {
            state.SkipWithError("blobroad drew no frame (no offscreen OpenGL here?)");
            break;
        }
        state.SetIterationTime(seen);
    }
    if (runs > 0) state.counters["traced_ms"] = traced / runs;
    fs::remove_all(dir);
}
BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
