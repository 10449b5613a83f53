// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up time: launch to first painted frame of quorix against a bare Qt window of the same
// size, both on one private Xvfb display, alternating in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path g_binFolder;

// Starts `program` with its standard output on a pipe; returns the child and the read end.
pid_t Spawn(const std::vector<std::string>& args, int* readEnd) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        throw std::runtime_error("pipe");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (failed != 0) {
        close(pipeFds[0]);
        throw std::runtime_error("cannot start " + args[0]);
    }
    *readEnd = pipeFds[0];
    return pid;
}

// Seconds from launch until the program reports its first painted frame.
double TimeToFirstPaint(const fs::path& program, const char* option = nullptr) {
    int readEnd = -1;
    const auto start = Clock::now();
    std::vector<std::string> args{program.string()};
    if (option != nullptr) {
        args.emplace_back(option);
    }
    const pid_t pid = Spawn(args, &readEnd);
    std::string seen;
    char buffer[64];
    ssize_t got = 0;
    while (seen.find("first-paint") == std::string::npos &&
           (got = read(readEnd, buffer, sizeof buffer)) > 0) {
        seen.append(buffer, static_cast<std::size_t>(got));
    }
    const auto painted = Clock::now();
    close(readEnd);
    int status = 0;
    waitpid(pid, &status, 0);
    if (seen.find("first-paint") == std::string::npos) {
        throw std::runtime_error(program.string() + " never painted");
    }
    return std::chrono::duration<double>(painted - start).count();
}

void BM_StartupToFirstPaint(benchmark::State& state) {
    const fs::path quorix = g_binFolder / "quorix";
    const fs::path bare = g_binFolder / "startup-bare-window";
    double bareTotal = 0;
    double textTotal = 0;
    double quorixTotal = 0;
    try {
        // One launch of each first, so all start with warm file caches.
        TimeToFirstPaint(bare);
        TimeToFirstPaint(bare, "--with-text");
        TimeToFirstPaint(quorix);
        for (auto _ : state) {
            const double bareSeconds = TimeToFirstPaint(bare);
            const double textSeconds = TimeToFirstPaint(bare, "--with-text");
            const double quorixSeconds = TimeToFirstPaint(quorix);
            bareTotal += bareSeconds;
            textTotal += textSeconds;
            quorixTotal += quorixSeconds;
            state.SetIterationTime(quorixSeconds);
        }
    } catch (const std::exception& failure) {
        state.SkipWithError(failure.what());
        return;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["bare_ms"] = 1000 * bareTotal / runs;
    state.counters["quorix_ms"] = 1000 * quorixTotal / runs;
    state.counters["text_ms"] = 1000 * textTotal / runs;
    state.counters["ratio"] = quorixTotal / bareTotal; // goal: at most 1.2
    // Against a window that at least starts the font system and a menu bar.
    state.counters["ratio_vs_text"] = quorixTotal / textTotal;
}
BENCHMARK(BM_StartupToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// A private X server on a display number it picks itself.
struct Xvfb {
    pid_t pid = -1;
    bool Start() {
        char folder[] = "/tmp/quorix-bench-XXXXXX";
        if (mkdtemp(folder) == nullptr) {
            return false;
        }
        work = folder;
        int readEnd = -1;
        pid = Spawn(
            {"/usr/bin/Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
            &readEnd);
        std::string number;
        char c = 0;
        while (read(readEnd, &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(readEnd);
        if (number.empty()) {
            return false;
        }
        setenv("DISPLAY", (":" + number).c_str(), 1);
        // The programs under test: real X, no sound, a home of their own, quit after a frame.
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("HOME", work.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (work / "config").c_str(), 1);
        setenv("QUORIX_FIRST_PAINT_EXIT", "1", 1);
        return true;
    }
    ~Xvfb() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        if (!work.empty()) {
            std::error_code ignored;
            fs::remove_all(work, ignored);
        }
    }
    fs::path work;
};

} // namespace

/// Starts Xvfb, runs the benchmark against the programs beside this one, stops Xvfb.
int main(int argc, char** argv) {
    g_binFolder = fs::canonical("/proc/self/exe").parent_path();
    Xvfb server;
    if (!server.Start()) {
        std::fputs("bench-startup: cannot start Xvfb\n", stderr);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
