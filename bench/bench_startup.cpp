// SPDX-License-Identifier: GPL-3.0-or-later
// How light the program is on the machine, against the plainest Qt window with a menu bar and
// one text, all on one private Xvfb in one run: launch to first frame, peak memory, CPU while
// idle on the table after Game/New (the bonus clock running) and the longest stall of the GUI
// thread, each as a median with its spread. Given a second quorix binary (--baseline), it
// measures that one in the same rounds, as "before".
#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

struct Options {
    fs::path baseline;     // another quorix binary, measured as "before"
    int launchRounds = 15; // launches of each program for the first frame and the stall
    int idleRounds = 3;    // runs of each program for memory and idle CPU
    double idleSeconds = 20;
    int stallMs = 2000; // how long after the first frame the stall is watched
};

/// One program under test and how it is started.
struct Program {
    std::string name;
    fs::path binary;
    std::optional<bool> music; // the music setting at start; none for the bare window
};

fs::path g_work; // the bench's own folder: homes, settings, caches

// ---- starting programs

struct Child {
    pid_t pid = -1;
    int out = -1; // read end of its standard output
    Clock::time_point started;
};

// A fresh home with the settings store saying whether the music is on.
fs::path MakeHome(const Program& program) {
    static int count = 0;
    const fs::path home = g_work / ("home-" + std::to_string(++count));
    fs::create_directories(home / "config" / "Quorix");
    fs::create_directories(home / "data");
    std::ofstream ini(home / "config" / "Quorix" / "Quorix.ini");
    ini << "[Settings]\n";
    if (program.music.has_value()) {
        ini << "BackSong=" << (*program.music ? "On" : "Off") << "\nSoundEffect=On\n";
    }
    return home;
}

Child Spawn(const Program& program, const std::vector<std::string>& extraEnv) {
    const fs::path home = MakeHome(program);
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        env.emplace_back(*e);
    }
    env.push_back("HOME=" + home.string());
    env.push_back("XDG_CONFIG_HOME=" + (home / "config").string());
    env.push_back("XDG_DATA_HOME=" + (home / "data").string());
    // One cache for all, so that no program rebuilds a cache the others have.
    env.push_back("XDG_CACHE_HOME=" + (g_work / "cache").string());
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> envp;
    for (std::string& e : env) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);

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
    std::string path = program.binary.string();
    char* argv[] = {path.data(), nullptr};
    Child child;
    child.started = Clock::now();
    const int failed = posix_spawn(&child.pid, argv[0], &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (failed != 0) {
        close(pipeFds[0]);
        throw std::runtime_error("cannot start " + path);
    }
    child.out = pipeFds[0];
    return child;
}

void Stop(Child& child) {
    if (child.out >= 0) {
        close(child.out);
        child.out = -1;
    }
    if (child.pid > 0) {
        kill(child.pid, SIGTERM);
        waitpid(child.pid, nullptr, 0);
        child.pid = -1;
    }
}

// Reads one line of the child's output, or nothing when it ends or `limit` passes.
std::optional<std::string> ReadLine(Child& child, std::string& buffered, Seconds limit) {
    const auto deadline = Clock::now() + limit;
    for (;;) {
        const auto newline = buffered.find('\n');
        if (newline != std::string::npos) {
            std::string line = buffered.substr(0, newline);
            buffered.erase(0, newline + 1);
            return line;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return std::nullopt;
        }
        pollfd fd{child.out, POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) {
            continue;
        }
        char chunk[256];
        const ssize_t got = read(child.out, chunk, sizeof chunk);
        if (got <= 0) {
            return std::nullopt;
        }
        buffered.append(chunk, static_cast<std::size_t>(got));
    }
}

/// Runs a command to its end; its standard output, or nothing when it fails.
std::optional<std::string> Output(std::vector<std::string> command) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (std::string& part : command) {
        argv.push_back(part.data());
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    std::string out;
    char chunk[256];
    ssize_t got = 0;
    while (failed == 0 && (got = read(pipeFds[0], chunk, sizeof chunk)) > 0) {
        out.append(chunk, static_cast<std::size_t>(got));
    }
    close(pipeFds[0]);
    int status = 0;
    if (failed != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return out;
}

/// Chooses Game/New in the game window of `pid` from the keyboard, as a player would, so that
/// the table is dealt and the bonus clock runs while the program idles.
void StartGame(pid_t pid) {
    // --all: without it xdotool takes a window that matches the name or the process.
    const auto window =
        Output({"timeout", "20", "xdotool", "search", "--all", "--sync", "--onlyvisible", "--pid",
                std::to_string(pid), "--name", "^Quorix$"});
    if (!window || window->empty()) {
        throw std::runtime_error("no game window for Game/New");
    }
    const std::string id = window->substr(0, window->find('\n'));
    if (!Output({"xdotool", "windowfocus", "--sync", id}) ||
        !Output({"xdotool", "key", "--clearmodifiers", "alt+g"}) ||
        !Output({"xdotool", "key", "n"})) {
        throw std::runtime_error("xdotool could not choose Game/New");
    }
}

// ---- what the kernel knows about a process

// Kilobytes of the "VmHWM" (peak resident set) line of /proc/<pid>/status.
double PeakRssKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::atof(line.c_str() + 6);
        }
    }
    throw std::runtime_error("no VmHWM for " + std::to_string(pid));
}

// Time on a CPU of each thread of a process so far, in seconds, by thread id: the scheduler
// keeps it in nanoseconds, where the process's user and system times come in 10 ms ticks.
std::map<std::string, double> ThreadCpuSeconds(pid_t pid) {
    std::map<std::string, double> threads;
    const fs::path tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code error;
    for (const auto& task : fs::directory_iterator(tasks, error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        double ns = 0;
        if (schedstat >> ns) {
            threads[task.path().filename().string()] = ns / 1e9;
        }
    }
    if (threads.empty()) {
        throw std::runtime_error("no schedstat for " + std::to_string(pid));
    }
    return threads;
}

// The CPU time the threads alive at `after` spent since `before`. A thread that ended in
// between is not counted; once a program idles its start-up's worker threads have long ended.
double CpuSecondsBetween(const std::map<std::string, double>& before,
                         const std::map<std::string, double>& after) {
    double seconds = 0;
    for (const auto& [thread, total] : after) {
        const auto earlier = before.find(thread);
        seconds += total - (earlier != before.end() ? earlier->second : 0.0);
    }
    return seconds;
}

// ---- the figures

struct Samples {
    std::vector<double> values;
    void Add(double v) { values.push_back(v); }
    bool Empty() const { return values.empty(); }
    // The q-quantile with linear interpolation.
    double Quantile(double q) const {
        std::vector<double> v = values;
        std::sort(v.begin(), v.end());
        const double at = q * static_cast<double>(v.size() - 1);
        const auto low = static_cast<std::size_t>(std::floor(at));
        const auto high = std::min(low + 1, v.size() - 1);
        return v[low] + (v[high] - v[low]) * (at - static_cast<double>(low));
    }
    double Median() const { return Quantile(0.5); }
};

std::string Show(const Samples& s, int decimals) {
    if (s.Empty()) {
        return "-";
    }
    char text[96];
    std::snprintf(text, sizeof text, "%.*f (%.*f-%.*f)", decimals, s.Median(), decimals,
                  s.Quantile(0.25), decimals, s.Quantile(0.75));
    return text;
}

/// Launches the program with the stall hook: seconds to its first frame, and its longest
/// stall in milliseconds. A build older than the stall hook knows only the first-frame hook: it
/// quits after its first frame, and gives no stall figure.
std::pair<double, std::optional<double>> Launch(const Program& program, int stallMs) {
    Child child = Spawn(
        program, {"QUORIX_STALL_PROBE_MS=" + std::to_string(stallMs), "QUORIX_FIRST_PAINT_EXIT=1"});
    std::string buffered;
    auto line = ReadLine(child, buffered, Seconds(30));
    if (!line || *line != "first-paint") {
        Stop(child);
        throw std::runtime_error(program.name + " never painted");
    }
    const double firstFrame = Seconds(Clock::now() - child.started).count();
    std::optional<double> stall;
    while ((line = ReadLine(child, buffered, Seconds(10 + stallMs / 1000.0)))) {
        if (line->rfind("longest-stall-us ", 0) == 0) {
            stall = std::atof(line->c_str() + 17) / 1000.0;
            break;
        }
    }
    Stop(child);
    return {firstFrame, stall};
}

struct IdleFigures {
    double peakRssMb = 0;
    double cpuPercent = 0;
};

/// Runs all programs at once, each started half a second after the other (a game then gets
/// Game/New): its peak memory 5 s after its launch, and its CPU share over the `seconds` that
/// follow.
std::vector<IdleFigures> RunIdle(const std::vector<Program>& programs, double seconds) {
    std::vector<Child> children;
    std::vector<IdleFigures> figures(programs.size());
    std::vector<std::map<std::string, double>> cpuAtFive(programs.size());
    try {
        for (const Program& program : programs) {
            children.push_back(Spawn(program, {}));
            if (program.music.has_value()) {
                StartGame(children.back().pid);
            }
            std::this_thread::sleep_until(
                children.back().started +
                std::chrono::duration_cast<Clock::duration>(Seconds(0.5)));
        }
        for (std::size_t i = 0; i < children.size(); ++i) {
            std::this_thread::sleep_until(children[i].started +
                                          std::chrono::duration_cast<Clock::duration>(Seconds(5)));
            figures[i].peakRssMb = PeakRssKb(children[i].pid) / 1024.0;
            cpuAtFive[i] = ThreadCpuSeconds(children[i].pid);
        }
        for (std::size_t i = 0; i < children.size(); ++i) {
            std::this_thread::sleep_until(
                children[i].started +
                std::chrono::duration_cast<Clock::duration>(Seconds(5 + seconds)));
            figures[i].cpuPercent =
                100 * CpuSecondsBetween(cpuAtFive[i], ThreadCpuSeconds(children[i].pid)) / seconds;
        }
    } catch (...) {
        for (Child& child : children) {
            Stop(child);
        }
        throw;
    }
    for (Child& child : children) {
        Stop(child);
    }
    return figures;
}

// A private X server on a display number it picks itself.
struct Xvfb {
    pid_t pid = -1;
    bool Start() {
        int pipeFds[2];
        if (pipe(pipeFds) != 0) {
            return false;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        char* argv[] = {const_cast<char*>("/usr/bin/Xvfb"),
                        const_cast<char*>("-displayfd"),
                        const_cast<char*>("1"),
                        const_cast<char*>("-screen"),
                        const_cast<char*>("0"),
                        const_cast<char*>("1024x768x24"),
                        const_cast<char*>("-nolisten"),
                        const_cast<char*>("tcp"),
                        nullptr};
        const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(pipeFds[1]);
        std::string number;
        char c = 0;
        while (failed == 0 && read(pipeFds[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(pipeFds[0]);
        if (failed != 0 || number.empty()) {
            return false;
        }
        setenv("DISPLAY", (":" + number).c_str(), 1);
        return true;
    }
    ~Xvfb() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

Options Parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                throw std::runtime_error(arg + " needs a value");
            }
            return argv[++i];
        };
        if (arg == "--baseline") {
            options.baseline = value();
        } else if (arg == "--rounds") {
            options.launchRounds = std::max(1, std::stoi(value()));
        } else if (arg == "--idle-rounds") {
            options.idleRounds = std::max(1, std::stoi(value()));
        } else if (arg == "--idle-seconds") {
            options.idleSeconds = std::max(10.0, std::stod(value()));
        } else {
            throw std::runtime_error("unknown option " + arg +
                                     " (--baseline QUORIX, --rounds N, --idle-rounds N, "
                                     "--idle-seconds S)");
        }
    }
    return options;
}

struct Row {
    std::string figure;
    Samples bare, before, after;     // figures
    Samples beforeRatio, afterRatio; // against the bare window, where it is a ratio
    bool isRatio = false;
    double goal = 0;
    int decimals = 1;
};

// A row judged by its ratio to the bare window, or by its own figure, against `goal`.
Row MakeRow(std::string figure, bool isRatio, double goal, int decimals) {
    Row row;
    row.figure = std::move(figure);
    row.isRatio = isRatio;
    row.goal = goal;
    row.decimals = decimals;
    return row;
}

int Run(const Options& options, const fs::path& binFolder) {
    const Program bare{"bare window", binFolder / "startup-bare-window", std::nullopt};
    const Program afterOn{"quorix, music on", binFolder / "quorix", true};
    const Program afterOff{"quorix, music off", binFolder / "quorix", false};
    const bool haveBefore = !options.baseline.empty();
    const Program beforeOn{"before, music on", options.baseline, true};
    const Program beforeOff{"before, music off", options.baseline, false};

    Row first = MakeRow("launch to first frame, music on (ms)", true, 1.2, 1);
    Row rssOn = MakeRow("peak RSS 5 s after launch, music on (MB)", true, 1.25, 1);
    Row rssOff = MakeRow("peak RSS 5 s after launch, music off (MB)", true, 1.25, 1);
    Row cpuOn = MakeRow("CPU idle on the table, music on (% of a core)", false, 0.6, 2);
    Row cpuOff = MakeRow("CPU idle on the table, music off (% of a core)", false, 0.3, 2);
    Row stall = MakeRow("longest GUI-thread stall after first frame (ms)", false, 8, 1);

    // One launch of each first, so that all start with warm file caches.
    Launch(bare, 100);
    Launch(afterOn, 100);
    if (haveBefore) {
        Launch(beforeOn, 100);
    }
    std::fprintf(stderr, "bench-startup: %d launch rounds", options.launchRounds);
    for (int round = 0; round < options.launchRounds; ++round) {
        // The order turns every round, so that no program always follows the same one.
        std::vector<const Program*> order{&bare, &afterOn};
        if (haveBefore) {
            order.push_back(&beforeOn);
        }
        std::rotate(order.begin(), order.begin() + round % order.size(), order.end());
        std::map<const Program*, std::pair<double, std::optional<double>>> got;
        for (const Program* program : order) {
            got[program] = Launch(*program, options.stallMs);
        }
        auto addStall = [](Samples& samples, const std::optional<double>& figure) {
            if (figure) {
                samples.Add(*figure);
            }
        };
        first.bare.Add(1000 * got[&bare].first);
        addStall(stall.bare, got[&bare].second);
        first.after.Add(1000 * got[&afterOn].first);
        first.afterRatio.Add(got[&afterOn].first / got[&bare].first);
        addStall(stall.after, got[&afterOn].second);
        if (haveBefore) {
            first.before.Add(1000 * got[&beforeOn].first);
            first.beforeRatio.Add(got[&beforeOn].first / got[&bare].first);
            addStall(stall.before, got[&beforeOn].second);
        }
        std::fputc('.', stderr);
    }
    std::fprintf(stderr, "\nbench-startup: %d idle rounds of %.0f s\n", options.idleRounds,
                 5 + options.idleSeconds);
    for (int round = 0; round < options.idleRounds; ++round) {
        std::vector<Program> programs{bare, afterOn, afterOff};
        if (haveBefore) {
            programs.push_back(beforeOn);
            programs.push_back(beforeOff);
        }
        const auto figures = RunIdle(programs, options.idleSeconds);
        const double bareRss = figures[0].peakRssMb;
        rssOn.bare.Add(bareRss);
        rssOff.bare.Add(bareRss);
        cpuOn.bare.Add(figures[0].cpuPercent);
        cpuOff.bare.Add(figures[0].cpuPercent);
        rssOn.after.Add(figures[1].peakRssMb);
        rssOn.afterRatio.Add(figures[1].peakRssMb / bareRss);
        rssOff.after.Add(figures[2].peakRssMb);
        rssOff.afterRatio.Add(figures[2].peakRssMb / bareRss);
        cpuOn.after.Add(figures[1].cpuPercent);
        cpuOff.after.Add(figures[2].cpuPercent);
        if (haveBefore) {
            rssOn.before.Add(figures[3].peakRssMb);
            rssOn.beforeRatio.Add(figures[3].peakRssMb / bareRss);
            rssOff.before.Add(figures[4].peakRssMb);
            rssOff.beforeRatio.Add(figures[4].peakRssMb / bareRss);
            cpuOn.before.Add(figures[3].cpuPercent);
            cpuOff.before.Add(figures[4].cpuPercent);
        }
    }

    std::printf("Medians with their quartiles in brackets; %d launches, %d idle runs of %.0f s "
                "each. Ratios are against the bare window of the same round.\n",
                options.launchRounds, options.idleRounds, options.idleSeconds);
    std::printf("%-48s %-22s %-22s %-22s %-20s %-20s %s\n", "figure", "bare window", "before",
                "after", "ratio before", "ratio after", "goal (after)");
    std::vector<std::string> held;
    std::vector<std::string> missed;
    for (const Row* row : {&first, &rssOn, &rssOff, &cpuOn, &cpuOff, &stall}) {
        const Samples& judged = row->isRatio ? row->afterRatio : row->after;
        const bool holds = !judged.Empty() && judged.Median() <= row->goal;
        char goal[64];
        std::snprintf(goal, sizeof goal, "%s <= %g: %s", row->isRatio ? "ratio" : "figure",
                      row->goal, holds ? "holds" : "MISSED");
        std::printf("%-48s %-22s %-22s %-22s %-20s %-20s %s\n", row->figure.c_str(),
                    Show(row->bare, row->decimals).c_str(),
                    Show(row->before, row->decimals).c_str(),
                    Show(row->after, row->decimals).c_str(),
                    row->isRatio ? Show(row->beforeRatio, 2).c_str() : "-",
                    row->isRatio ? Show(row->afterRatio, 2).c_str() : "-", goal);
        (holds ? held : missed).push_back(row->figure.substr(0, row->figure.find(" (")));
    }
    std::printf("Goals: %zu of 6 hold.", held.size());
    if (!missed.empty()) {
        std::printf(" Missed:");
        for (std::size_t i = 0; i < missed.size(); ++i) {
            std::printf("%s %s", i == 0 ? "" : ";", missed[i].c_str());
        }
        std::printf(".");
    }
    std::printf("\n");
    return 0;
}

} // namespace

/// Starts Xvfb, measures the programs beside this one (and a baseline if given), stops Xvfb.
int main(int argc, char** argv) {
    try {
        const Options options = Parse(argc, argv);
        const fs::path binFolder = fs::canonical("/proc/self/exe").parent_path();
        char folder[] = "/tmp/quorix-bench-XXXXXX";
        if (mkdtemp(folder) == nullptr) {
            throw std::runtime_error("cannot make a work folder");
        }
        g_work = folder;
        fs::create_directories(g_work / "cache");
        int result = 1;
        {
            Xvfb server;
            if (!server.Start()) {
                throw std::runtime_error("cannot start Xvfb");
            }
            // The programs under test: real X, SDL's dummy driver (it still mixes every buffer,
            // so the music really renders), no sound card needed.
            setenv("QT_QPA_PLATFORM", "xcb", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            unsetenv("QUORIX_FIRST_PAINT_EXIT");
            result = Run(options, binFolder);
        }
        std::error_code ignored;
        fs::remove_all(g_work, ignored);
        return result;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "bench-startup: %s\n", failure.what());
        if (!g_work.empty()) {
            std::error_code ignored;
            fs::remove_all(g_work, ignored);
        }
        return 1;
    }
}
