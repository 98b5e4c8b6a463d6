// Whole-process figures of the game, each printed next to its budget: start-up against a bare
// SDL2 program, per-frame update and drawing CPU time in a window during an autoplay round,
// idle CPU while a human seat's turn waits, peak memory, and the headless autoplay speed
// (from bench_autoplay). tools/bench.sh builds everything and runs this under a virtual X
// display with the software renderer.
//
// Usage: bench_whole_process --game PATH --bare PATH --autoplay-bench PATH --work DIR
//                            [--bare-with-libraries PATH] [--startup-runs N]
//                            [--idle-seconds S] [--settle-seconds S]
// The bare program built with the game's libraries (loaded, never called) shows which part of
// the game's start-up and memory those libraries take by themselves.

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// About 16.67 ms. It only turns times into the percentages shown; the verdicts compare plain
// milliseconds, for example 4 ms, which is 24% of a frame.
constexpr double kFrameBudgetMs = 1000.0 / 60.0;
constexpr const char* kWindow = "1920x1080";

// Linux keeps one monotonic clock for the whole system, so times the child programs write can be
// compared with times taken here, provided they read the same clock. Changes to the wall clock do
// not disturb it.
uint64_t monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1'000'000'000u + static_cast<uint64_t>(now.tv_nsec);
}

// The four paths game, bare, autoplayBench and work are required by parse(). An empty
// bareWithLibraries leaves out the reference runs and their rows.
struct Options {
    std::string game, bare, bareWithLibraries, autoplayBench, work;
    int startupRuns = 15;
    double idleSeconds = 10.0;
    double settleSeconds = 12.0;
};

// How a child ended. Linux gives the peak resident size in kilobytes, so dividing by 1024 gives
// the megabytes of the report.
struct Finished {
    int exitCode = -1;
    long peakRssKb = 0;
};

// A child process with its output in a file; the clock starts just before it is made.
struct Child {
    pid_t pid = -1;
    uint64_t spawnNs = 0;
};

// Starts args[0] with standard output and standard error both sent to outputPath, and returns
// without waiting. execv does not search PATH, so args[0] must be a usable path. A negative cpu
// leaves the scheduling alone. Each child must later go through waitFor(), which collects its exit
// status and memory use.
Child spawn(const std::vector<std::string>& args, const std::string& outputPath, int cpu = -1) {
    // Built before the fork, so the child has no memory to allocate before execv. The pointers
    // refer to the strings in args, which live until the call returns.
    std::vector<char*> argv;
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    Child child;
    child.spawnNs = monotonicNs();
    child.pid = fork();
    if (child.pid < 0) {
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    }
    if (child.pid == 0) {
        if (cpu >= 0) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            // The CPU mask survives execv and is inherited by threads, so the whole program stays
            // on this CPU.
            sched_setaffinity(0, sizeof one, &one);
        }
        int out = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
            close(out);
        }
        execv(argv[0], argv.data());
        // Reached only when execv fails. Standard error already points to the output file by then,
        // so mustSucceed() can quote this message.
        std::fprintf(stderr, "cannot run %s: %s\n", argv[0], std::strerror(errno));
        // _exit skips the exit handlers and the flushing of stdio buffers copied from the parent,
        // which could otherwise be written twice. 127 is the shell's code for a command that was
        // not found.
        _exit(127);
    }
    return child;
}

// Uses wait4 rather than waitpid because it also returns the resource use of this one child, where
// getrusage would mix all the finished children together.
Finished waitFor(const Child& child) {
    int status = 0;
    rusage usage{};
    if (wait4(child.pid, &status, 0, &usage) < 0) {
        throw std::runtime_error(std::string("wait4: ") + std::strerror(errno));
    }
    Finished done;
    // Death by a signal becomes 128 plus its number, as in a shell: SIGKILL, number 9, gives 137.
    // It can therefore never pass for the 0 of success.
    done.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    done.peakRssKb = usage.ru_maxrss;
    return done;
}

// A file that cannot be opened reads as an empty string; callers notice the lack of the text they
// look for.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Waits for the child and turns any exit code but 0 into an exception that carries the child's own
// output, so a failed run never adds a figure.
Finished mustSucceed(const Child& child, const std::string& what, const std::string& output) {
    Finished done = waitFor(child);
    if (done.exitCode != 0) {
        throw std::runtime_error(what + " exited with " + std::to_string(done.exitCode) + ":\n" +
                                 readFile(output));
    }
    return done;
}

// CPU time of every thread of a running process, in nanoseconds.
uint64_t processCpuNs(pid_t pid) {
    // The kernel lists one directory per thread here, named by thread id; the main thread is among
    // them.
    std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    uint64_t total = 0;
    DIR* dir = opendir(tasks.c_str());
    if (dir == nullptr) {
        throw std::runtime_error("cannot read " + tasks);
    }
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') {
            continue;
        }
        std::ifstream stat(tasks + "/" + entry->d_name + "/schedstat");
        uint64_t runNs = 0;
        // The first number in schedstat is the time spent on a CPU in nanoseconds. A thread that
        // ends between the listing and this read yields no number and adds nothing.
        if (stat >> runNs) {
            total += runNs;
        }
    }
    closedir(dir);
    return total;
}

// One line of the game's frame log. endNs is a point on the monotonic clock, comparable with
// Child::spawnNs; updateNs and drawNs are durations. A frame that ran without drawing has drawn
// false.
struct Frame {
    uint64_t endNs = 0, updateNs = 0, drawNs = 0;
    bool drawn = false;
};
struct FrameLog {
    std::vector<Frame> frames;
    uint64_t textureBytes = 0;
};

// Reads lines of five numbers: index, end, update, draw, drawn. For example "7 5000 120 900 1"
// gives a drawn frame that ended at 5000 with 120 ns of update and 900 ns of drawing. The index is
// read only to step past it. Lines that do not fit are left out, and a file that does not open
// throws.
FrameLog readFrameLog(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("no frame times in " + path);
    }
    FrameLog log;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        // This test must come before the one that skips comments, since the note also starts with
        // '#'. 16 is the length of the prefix, and the last such note in the file counts.
        if (line.rfind("# texture_bytes ", 0) == 0) {
            log.textureBytes = std::stoull(line.substr(16));
            continue;
        }
        if (line.empty() || line[0] == '#') {
            continue;
        }
        uint64_t index = 0;
        int drawn = 0;
        Frame f;
        if (fields >> index >> f.endNs >> f.updateNs >> f.drawNs >> drawn) {
            f.drawn = drawn != 0;
            log.frames.push_back(f);
        }
    }
    return log;
}

// Nearest-rank percentile: the result is a value that really occurred, never a mean of two. With
// 250 values and p = 0.99 the rank is ceil(247.5) = 248, so index 247 after sorting. An empty list
// gives 0. The list is taken by value because it gets sorted.
double percentile(std::vector<double> values, double p) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    size_t rank = static_cast<size_t>(std::ceil(p * static_cast<double>(values.size())));
    // The clamp keeps the rank between 1 and the count, so that a p of 0 does not lead to an index
    // before the first value.
    return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

// An even count gives the lower of the two middle values: for 1, 2, 3, 4 the rank is 2 and the
// result 2. The default 15 runs give the 8th smallest.
double median(std::vector<double> values) {
    return percentile(std::move(values), 0.5);
}

// ---- the report -----------------------------------------------------------------------------

struct Row {
    std::string figure, measured, budget;
    // Three states: within budget, over budget, or empty for a figure shown only for reference,
    // which prints no verdict and cannot fail the run.
    std::optional<bool> ok;
};
// Kept outside Bench, so that the handler in main() can still print the figures gathered before a
// run threw.
std::vector<Row> rows;

// All the values are doubles, so a pattern may hold only floating-point conversions; counts are
// printed with "%.0f". Values the pattern does not use are ignored, and text beyond 255 characters
// is cut.
std::string format(const char* pattern, double a, double b = 0, double c = 0, double d = 0) {
    char text[256];
    std::snprintf(text, sizeof text, pattern, a, b, c, d);
    return text;
}

// Shows the figure on standard error at once, as progress during the long runs, while the table
// goes to standard output at the end.
void addRow(std::string figure, std::string measured, std::string budget = "",
            std::optional<bool> ok = std::nullopt) {
    rows.push_back({std::move(figure), std::move(measured), std::move(budget), ok});
    std::fprintf(stderr, "  %s: %s\n", rows.back().figure.c_str(), rows.back().measured.c_str());
}

void printTable() {
    // The starting widths are the lengths of the headings "Figure", "Measured" and "Budget", so a
    // column never gets narrower than its heading.
    size_t w1 = 6, w2 = 8, w3 = 6;
    for (const Row& r : rows) {
        w1 = std::max(w1, r.figure.size());
        w2 = std::max(w2, r.measured.size());
        w3 = std::max(w3, r.budget.size());
    }
    auto line = [&](const std::string& a, const std::string& b, const std::string& c,
                    const std::string& d) {
        std::printf("%-*s  %-*s  %-*s  %s\n", static_cast<int>(w1), a.c_str(), static_cast<int>(w2),
                    b.c_str(), static_cast<int>(w3), c.c_str(), d.c_str());
    };
    line("Figure", "Measured", "Budget", "");
    line(std::string(w1, '-'), std::string(w2, '-'), std::string(w3, '-'), "----");
    for (const Row& r : rows) {
        line(r.figure, r.measured, r.budget, r.ok ? (*r.ok ? "ok" : "OVER") : "");
    }
}

// ---- the runs -------------------------------------------------------------------------------

struct Bench {
    Options options;
    std::string configPath, dataDir;
    // The highest peaks of the counted start-up runs. autoplayRound() derives its memory budget
    // from barePeakKb, so startup() must run before it. librariesPeakKb stays 0 when no such
    // program was given, which drops its row.
    long barePeakKb = 0;
    long librariesPeakKb = 0;

    std::string path(const std::string& name) const { return options.work + "/" + name; }

    // The arguments common to every game run: same window, data, configuration and seed, so that
    // the figures describe the same game. It needs the paths set by prepare().
    std::vector<std::string> gameArgs(std::vector<std::string> extra) const {
        std::vector<std::string> args = {options.game, "--window", kWindow,  "--data-dir", dataDir,
                                         "--config",   configPath, "--seed", "1"};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }

    // Must run before any game is started. An already existing directory is simply used again,
    // with whatever earlier runs left in it; mkdir makes one level only, so the parent of the work
    // directory has to exist.
    void prepare() {
        mkdir(options.work.c_str(), 0755);
        dataDir = path("data");
        mkdir(dataDir.c_str(), 0755);
        // Offline, the ad manager's probe refused at once by a closed loopback port: no figure
        // depends on the network, and no exit waits for a name lookup.
        configPath = path("offline.json");
        // The unnamed stream is destroyed at the end of this statement, which closes the file; it
        // is complete before a game reads it.
        std::ofstream(configPath)
            << R"({"platform": {"reachable": false},)"
            << R"( "ads": {"probeAddress": "http://127.0.0.1:9/generate_204"}})";
    }

    // Time from just before the fork to the moment the program itself reports for its first
    // present, so its shutdown does not count. peakKb is only ever raised, which lets a caller
    // pass the same variable for many runs.
    double bareStartupMs(long& peakKb, const std::string& program) {
        std::string out = path("bare.out");
        Child child = spawn({program, "--window", kWindow}, out);
        Finished done = mustSucceed(child, "the bare SDL2 program", out);
        peakKb = std::max(peakKb, done.peakRssKb);
        std::string text = readFile(out);
        auto at = text.find("first_present_ns ");
        if (at == std::string::npos) {
            throw std::runtime_error("the bare SDL2 program printed no present time:\n" + text);
        }
        // 17 is the length of "first_present_ns "; stoull stops at the first character after the
        // digits.
        uint64_t presentNs = std::stoull(text.substr(at + 17));
        return static_cast<double>(presentNs - child.spawnNs) / 1e6;
    }

    // The same measure as bareStartupMs(), but the end point is taken from the frame log: the end
    // of the first frame marked as drawn. Earlier frames without drawing are passed over, though
    // their time is part of the result.
    double gameStartupMs(long& peakKb) {
        std::string out = path("startup.out"), times = path("startup.frames");
        Child child = spawn(gameArgs({"--frames", "1", "--frame-times", times}), out);
        Finished done = mustSucceed(child, "the game (start-up)", out);
        peakKb = std::max(peakKb, done.peakRssKb);
        for (const Frame& f : readFrameLog(times).frames) {
            if (f.drawn) {
                return static_cast<double>(f.endNs - child.spawnNs) / 1e6;
            }
        }
        throw std::runtime_error("the game presented no frame");
    }

    void startup() {
        std::fprintf(stderr, "start-up, %d runs each...\n", options.startupRuns);
        // One run of each first, so that neither pays for a cold disk cache.
        long ignored = 0;
        const bool withLibraries = !options.bareWithLibraries.empty();
        // The peaks of these first runs go to a variable nobody reads, and their times are
        // dropped.
        bareStartupMs(ignored, options.bare);
        if (withLibraries) {
            bareStartupMs(ignored, options.bareWithLibraries);
        }
        gameStartupMs(ignored);
        std::vector<double> bare, libraries, game;
        long gamePeakKb = 0;
        // The programs take turns within each pass, so a slow change in the machine's load falls
        // on all of them and not on one side of the ratio.
        for (int i = 0; i < options.startupRuns; ++i) {
            bare.push_back(bareStartupMs(barePeakKb, options.bare));
            if (withLibraries) {
                libraries.push_back(bareStartupMs(librariesPeakKb, options.bareWithLibraries));
            }
            game.push_back(gameStartupMs(gamePeakKb));
        }
        // A ratio of medians, so a few slow runs hardly move it. With 100 ms bare and 125 ms for
        // the game it is 1.25, within the limit of 1.30.
        double ratio = median(game) / median(bare);
        addRow("start-up to the first presented frame, bare SDL2 (median)",
               format("%.1f ms", median(bare)));
        if (withLibraries) {
            addRow("  the same with the game's libraries loaded (for reference)",
                   format("%.1f ms", median(libraries)));
        }
        addRow("start-up to the first presented frame of the main menu, game (median)",
               format("%.1f ms", median(game)));
        // The verdict uses the unrounded ratio: 1.304 is printed as 1.30x and still counts as
        // over.
        addRow("start-up, game / bare", format("%.2fx", ratio), "<= 1.30x", ratio <= 1.3);
    }

    void autoplayRound() {
        std::fprintf(stderr, "a 4-seat autoplay round in a %s window...\n", kWindow);
        std::string out = path("round.out"), times = path("round.frames");
        Child child = spawn(gameArgs({"--autoplay", "--seats", "4", "--computers", "0", "--rounds",
                                      "1", "--frame-times", times}),
                            out);
        Finished done = mustSucceed(child, "the game (autoplay round)", out);
        FrameLog log = readFrameLog(times);
        std::vector<double> update, draw;
        for (const Frame& f : log.frames) {
            // Update time is taken from every frame, drawing time only from drawn ones; frames
            // that drew nothing would pull the drawing median towards zero.
            update.push_back(static_cast<double>(f.updateNs) / 1e6);
            if (f.drawn) {
                draw.push_back(static_cast<double>(f.drawNs) / 1e6);
            }
        }
        double updateP99 = percentile(update, 0.99), drawP99 = percentile(draw, 0.99);
        addRow(format("update per frame, %.0f frames: median / p99", update.size()),
               format("%.3f / %.3f ms (%.1f%% / %.1f%% of 16.7 ms)", median(update), updateP99,
                      100 * median(update) / kFrameBudgetMs, 100 * updateP99 / kFrameBudgetMs),
               "p99 <= 0.2 ms", updateP99 <= 0.2);
        addRow(format("drawing per drawn frame, %.0f frames: median / p99", draw.size()),
               format("%.2f / %.2f ms (%.0f%% / %.0f%% of 16.7 ms)", median(draw), drawP99,
                      100 * median(draw) / kFrameBudgetMs, 100 * drawP99 / kFrameBudgetMs),
               "p99 <= 4 ms", drawP99 <= 4.0);

        double textureMb = static_cast<double>(log.textureBytes) / (1024.0 * 1024.0);
        double bareMb = static_cast<double>(barePeakKb) / 1024.0;
        double gameMb = static_cast<double>(done.peakRssKb) / 1024.0;
        // Textures are allowed on top because the bare program has none of the game's pictures to
        // hold. With 40 MB bare and 30 MB of textures the limit is 1.5 x 40 + 30 = 90 MB. Without
        // a texture note in the log that part is 0.
        double allowedMb = 1.5 * bareMb + textureMb;
        addRow("peak RSS, bare SDL2", format("%.1f MB", bareMb));
        if (librariesPeakKb > 0) {
            addRow("  the same with the game's libraries loaded (for reference)",
                   format("%.1f MB", static_cast<double>(librariesPeakKb) / 1024.0));
        }
        addRow("textures the game holds (pictures, their copies for drawing, texts)",
               format("%.1f MB", textureMb));
        addRow("peak RSS, game (autoplay round)", format("%.1f MB", gameMb),
               format("<= 1.5 x bare + textures = %.1f MB", allowedMb), gameMb <= allowedMb);
    }

    void idle() {
        std::fprintf(stderr, "idle: a human seat's turn, %.0f s...\n", options.idleSeconds);
        std::string out = path("idle.out"), times = path("idle.frames");
        // Two seats, one of them the computer's: after the deal and the computer's move the
        // human seat's turn waits for a tap.
        Child child = spawn(gameArgs({"--screen", "play", "--frame-times", times}), out);
        // Lets start-up, the deal and the computer's move pass first, so their work stays out of
        // the idle figure.
        std::this_thread::sleep_for(std::chrono::duration<double>(options.settleSeconds));
        // Both ends read the CPU time first and the clock second, so the two intervals cover
        // nearly the same stretch.
        uint64_t cpuStart = processCpuNs(child.pid), start = monotonicNs();
        std::this_thread::sleep_for(std::chrono::duration<double>(options.idleSeconds));
        uint64_t cpuEnd = processCpuNs(child.pid), end = monotonicNs();
        // The game has to catch SIGTERM and exit with 0: mustSucceed() would see a plain death by
        // this signal as 143 and throw.
        kill(child.pid, SIGTERM);
        mustSucceed(child, "the game (idle)", out);
        // Read only after the game has ended, when it can write no more to the log.
        FrameLog log = readFrameLog(times);
        int steps = 0, redraws = 0;
        for (const Frame& f : log.frames) {
            // Only frames that ended inside the measured stretch count. This compares the game's
            // times with the driver's, so both must come from the monotonic clock.
            if (f.endNs >= start && f.endNs <= end) {
                ++steps;
                redraws += f.drawn ? 1 : 0;
            }
        }
        // Nanoseconds of CPU over nanoseconds of waiting: 100 ms of CPU in 10 s is 1%. The time of
        // all threads is summed, so several busy threads could exceed 100%.
        double share = 100.0 * static_cast<double>(cpuEnd - cpuStart) / (end - start);
        addRow(format("idle CPU over %.0f s of a human's turn (%.0f frames run, %.0f drawn)",
                      options.idleSeconds, steps, redraws),
               format("%.2f%% of one core", share), "<= 2%", share <= 2.0);
    }

    // Runs the separate benchmark program and reads its JSON report. If sched_getcpu fails it
    // returns -1, which spawn() takes as no pinning.
    void headless() {
        std::fprintf(stderr, "headless autoplay...\n");
        std::string out = path("autoplay.json");
        // Pinned to the CPU this driver runs on: the speed of one core.
        Child child =
            spawn({options.autoplayBench, "--benchmark_format=json", "--benchmark_repetitions=3",
                   "--benchmark_report_aggregates_only=true"},
                  out, sched_getcpu());
        mustSucceed(child, "bench_autoplay", out);
        std::string text = readFile(out);
        // The JSON follows whatever the program logged first.
        auto json = nlohmann::json::parse(text.substr(std::min(text.find('{'), text.size())),
                                          nullptr, false);
        if (json.is_discarded() || !json.contains("benchmarks")) {
            throw std::runtime_error("bench_autoplay printed no results:\n" + text);
        }
        for (const auto& b : json["benchmarks"]) {
            // Three repetitions yield several summary entries, such as mean and standard
            // deviation; only the median becomes a row.
            if (b.value("aggregate_name", "") != "median") {
                continue;
            }
            std::string name = b.value("run_name", b.value("name", ""));
            int computers = name.find("computers:3") != std::string::npos ? 3 : 0;
            // A missing counter reads as 0 and so shows up as over budget instead of passing
            // unnoticed.
            double rounds = b.value("rounds/s", 0.0);
            addRow(format("headless 4-seat autoplay, %.0f computer seats (median of 3)", computers),
                   format("%.0f frames/s, %.0f rounds/s", b.value("frames/s", 0.0), rounds),
                   ">= 200 rounds/s", rounds >= 200.0);
        }
    }
};

// Takes the arguments in pairs of flag and value. An unknown flag throws, and so does the lack of
// any required path.
Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--game") {
            o.game = value;
        } else if (flag == "--bare") {
            o.bare = value;
        } else if (flag == "--bare-with-libraries") {
            o.bareWithLibraries = value;
        } else if (flag == "--autoplay-bench") {
            o.autoplayBench = value;
        } else if (flag == "--work") {
            o.work = value;
        } else if (flag == "--startup-runs") {
            // atoi gives 0 for text that is no number, and the lower bound makes that one run, so
            // the medians always have a value. The bound on the idle time likewise keeps idle()
            // from dividing by nearly nothing.
            o.startupRuns = std::max(1, std::atoi(value.c_str()));
        } else if (flag == "--idle-seconds") {
            o.idleSeconds = std::max(1.0, std::atof(value.c_str()));
        } else if (flag == "--settle-seconds") {
            o.settleSeconds = std::max(0.0, std::atof(value.c_str()));
        } else {
            throw std::runtime_error("unknown option " + flag);
        }
    }
    if (o.game.empty() || o.bare.empty() || o.autoplayBench.empty() || o.work.empty()) {
        throw std::runtime_error("usage: bench_whole_process --game PATH --bare PATH "
                                 "--autoplay-bench PATH --work DIR [--bare-with-libraries PATH] "
                                 "[--startup-runs N] [--idle-seconds S] [--settle-seconds S]");
    }
    return o;
}

} // namespace

// The order of the runs matters: prepare() sets the paths they use and startup() supplies the bare
// peak for the memory budget. Exit code 0 means every budget was met, 3 that at least one was
// exceeded, and 1 that a run failed, in which case the figures so far are still printed.
int main(int argc, char** argv) {
    try {
        Bench bench;
        bench.options = parse(argc, argv);
        bench.prepare();
        bench.startup();
        bench.autoplayRound();
        bench.idle();
        bench.headless();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_whole_process: %s\n", e.what());
        if (!rows.empty()) {
            printTable();
        }
        return 1;
    }
    std::printf("\n");
    printTable();
    // An empty optional compares unequal to false, so rows without a budget pass here.
    bool allOk = std::all_of(rows.begin(), rows.end(), [](const Row& r) { return r.ok != false; });
    return allOk ? 0 : 3;
}
