// SPDX-License-Identifier: MIT
// Start-up: the time from exec to the first paint of the strip's window and
// the peak resident memory, for norbea beside a minimal Qt Widgets program of
// the same shape (startup_floor). Both are started in turn on the same X
// display and observed from outside in the same way: the first paint through
// X DAMAGE, the peak memory from /proc/<pid>/status (VmHWM) once the window
// has settled, before it is closed through the window manager (wmctrl).
//
// The CPU time and the private memory are taken at the same moment in both
// programs: the process is stopped as soon as its first paint is seen and
// goes on once they are read, so neither counts what it does after its
// paint (norbea's start-up timer, say) as far as the watch is quick.
// A page of a shared library counts as private while no other process on
// the machine maps it: the same program would then measure 3 MB or 20 MB
// as other Qt programs come and go. The benchmark maps every file the
// measured process maps (the libraries, the fonts, the caches) itself,
// except the program's own file, so that what stays private is what the
// process alone holds: the memory it made (its heap, its stacks, the
// libraries' data it wrote to, all anonymous pages) and the pages of its own
// program file; the anonymous part is reported on its own as well.
//
// What else moved the time figures from one run of the benchmark to the
// next, and how both programs are now started alike:
// - Without a session bus, Qt's accessibility bridge has its D-Bus thread
//   fork and try dbus-launch in every folder of PATH, while the main thread
//   builds the window: a fork of the whole process and its copy-on-write
//   faults, counted or not as the fork came before the paint or after, and
//   longer with a longer PATH. Both programs are given the address of a
//   session bus that is not there, which fails at once.
// - The process is stopped once the watch has seen its paint: until then it
//   goes on, and norbea has more to do after its paint than the floor (the
//   start-up timer's tick), so a watch slow to wake under load counted more
//   of it. The watch learns each window's process before the paint, and the
//   benchmark and the X server run at a higher priority than the programs
//   measured, where the system allows it.
// - The two are started in turn, in the order norbea, floor, floor, norbea,
//   ..., so that neither always comes after the other's end.
//
//   scripts/with-xvfb.sh build/bench/bench/bench_startup [runs] [norbea] [floor]
//
// Each program runs from copies in scratch folders of their own, where norbea
// finds no settings file: every run is a first start.
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "bench_stats.h"
#include "first_paint_watch.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kDefaultRuns = 61;
// Each program runs from copies of its file in turn: a copy's pages lie
// where the page cache put them as it was written (in pieces of 64 or 128
// KB here), and one copy alone moved norbea's figures by a few percent from
// one run of the benchmark to the next.
constexpr int kCopies = 4;
// How much the benchmark and the X server are raised above the programs.
constexpr int kWatchPriorityRaise = 10;
// Time for the start-up timer's tick and whatever else a program does once shown.
constexpr auto kSettle = std::chrono::milliseconds(500);

struct Sample {
    double ms;
    double cpuMs;
    double peakMb;
    double privateMb;
    double allocatedMb;  // of privateMb, the pages the process made (anonymous)
};

[[noreturn]] void die(const std::string& what) {
    std::fprintf(stderr, "bench_startup: %s\n", what.c_str());
    std::exit(1);
}

double peakResidentMb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;  // kB
    die("no VmHWM for process " + std::to_string(pid));
}

// The memory the process holds for itself alone (its unique set: private
// pages, clean and dirty), and of it the anonymous pages, which the process
// made itself (its heap, its stacks, the copies of the libraries' data it
// wrote to): the rest is pages of files that no other process maps.
struct PrivateMemory {
    double mb;
    double allocatedMb;
};
PrivateMemory privateMemory(pid_t pid) {
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    double privateKb = 0;
    double anonymousKb = 0;
    int seen = 0;
    auto value = [&line] { return std::stod(line.substr(line.find(':') + 1)); };
    while (std::getline(rollup, line)) {
        if (line.rfind("Private_Clean:", 0) == 0 || line.rfind("Private_Dirty:", 0) == 0) {
            privateKb += value();
            ++seen;
        } else if (line.rfind("Anonymous:", 0) == 0) {
            anonymousKb = value();
            ++seen;
        }
    }
    if (seen != 3)
        die("no private memory for process " + std::to_string(pid));
    return {privateKb / 1024.0, anonymousKb / 1024.0};
}

// Maps every regular file that a measured process maps, but its own program
// file, and keeps it mapped, every page of it, for the benchmark's life:
// then no page of a library counts as private to the process, whatever
// else runs on the machine.
class SharedFilesHold {
public:
    SharedFilesHold() = default;
    SharedFilesHold(const SharedFilesHold&) = delete;
    SharedFilesHold& operator=(const SharedFilesHold&) = delete;
    ~SharedFilesHold() {
        for (const auto& [address, size] : mappings_) munmap(address, size);
    }

    void holdFilesOf(pid_t pid, const fs::path& ownFile) {
        std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
        std::string line;
        while (std::getline(maps, line)) {
            const std::size_t slash = line.find(" /");
            if (slash == std::string::npos)
                continue;
            const std::string path = line.substr(slash + 1);
            if (path == ownFile.string() || !held_.insert(path).second)
                continue;
            hold(path);  // a file gone since (" (deleted)") or no regular file is left alone
        }
    }

private:
    void hold(const std::string& path) {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        struct stat st {};
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
            void* address = mmap(nullptr, std::size_t(st.st_size), PROT_READ,
                                 MAP_PRIVATE | MAP_POPULATE, fd, 0);
            if (address != MAP_FAILED)
                mappings_.emplace_back(address, std::size_t(st.st_size));
        }
        close(fd);
    }

    std::set<std::string> held_;
    std::vector<std::pair<void*, std::size_t>> mappings_;
};

// The CPU time all threads of the process have run so far: less disturbed
// by other load on the machine than the time on the clock.
double cpuMs(pid_t pid) {
    double ns = 0;
    std::error_code error;
    for (const auto& task :
         fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        double runNs = 0;
        if (schedstat >> runNs)
            ns += runNs;
    }
    return ns / 1e6;
}

// Closes the window as a user does and waits for the process to end with 0.
void closeAndReap(pid_t pid, xcb_window_t window) {
    const std::string close = "wmctrl -i -c " + std::to_string(window);
    if (std::system(close.c_str()) != 0)
        die("wmctrl could not close the window");
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            die("the program did not end after its window was closed");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        die("the program did not end with status 0");
}

// Stops the process and waits until it has stopped.
void stop(pid_t pid) {
    int status = 0;
    if (kill(pid, SIGSTOP) != 0 || waitpid(pid, &status, WUNTRACED) != pid || !WIFSTOPPED(status))
        die("the program could not be stopped at its first paint");
}

// How the programs are started: at the priority the benchmark was started
// with, and without a session bus to find or to launch.
struct Start {
    int niceness;
    std::string noSessionBus;  // a D-Bus address where no bus listens
};

Sample runOnce(FirstPaintWatch& watch, SharedFilesHold& hold, const fs::path& exe,
               const Start& how) {
    fs::remove(exe.parent_path() / "Kestomi.ini");
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        die("fork failed");
    if (pid == 0) {
        setpriority(PRIO_PROCESS, 0, how.niceness);
        setenv("DBUS_SESSION_BUS_ADDRESS", how.noSessionBus.c_str(), 1);
        if (chdir(exe.parent_path().c_str()) == 0)
            execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    const auto paint = watch.waitForPaint(pid, start + std::chrono::seconds(20));
    if (!paint) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        die("no paint from " + exe.string());
    }
    stop(pid);  // as it first painted
    hold.holdFilesOf(pid, exe);
    const double cpu = cpuMs(pid);
    const PrivateMemory mine = privateMemory(pid);
    kill(pid, SIGCONT);
    std::this_thread::sleep_for(kSettle);
    const Sample s{std::chrono::duration<double, std::milli>(paint->at - start).count(), cpu,
                   peakResidentMb(pid), mine.mb, mine.allocatedMb};
    closeAndReap(pid, paint->window);
    return s;
}

// Raises the benchmark and the X server it watches (with-xvfb.sh names it)
// above the programs measured, so that a paint is seen and the program
// stopped without waiting behind other work on the machine. Where the
// system refuses, they stay as they are.
void raiseWatchPriority(int niceness) {
    setpriority(PRIO_PROCESS, 0, niceness - kWatchPriorityRaise);
    if (const char* server = std::getenv("NORBEA_XVFB_PID"))
        if (const int pid = std::atoi(server); pid > 0)
            setpriority(PRIO_PROCESS, id_t(pid), niceness - kWatchPriorityRaise);
}

fs::path copyInto(const fs::path& folder, const fs::path& exe) {
    fs::create_directories(folder);
    const fs::path copy = folder / exe.filename();
    fs::copy_file(exe, copy, fs::copy_options::overwrite_existing);
    return copy;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(5, std::atoi(argv[1])) : kDefaultRuns;
    const fs::path norbea = argc > 2 ? argv[2] : NORBEA_EXECUTABLE;
    const fs::path floor = argc > 3 ? argv[3] : FLOOR_EXECUTABLE;

    char scratchName[] = "/tmp/norbea-bench-startup.XXXXXX";
    if (!mkdtemp(scratchName))
        die("no scratch folder");
    const fs::path scratch = scratchName;
    std::vector<fs::path> norbeaCopies, floorCopies;
    for (int c = 0; c < kCopies; ++c) {
        const std::string n = std::to_string(c + 1);
        norbeaCopies.push_back(copyInto(scratch / ("norbea-" + n), norbea));
        floorCopies.push_back(copyInto(scratch / ("floor-" + n), floor));
    }

    errno = 0;
    const int niceness = getpriority(PRIO_PROCESS, 0);
    const Start how{errno == 0 ? niceness : 0,
                    "unix:path=" + (scratch / "no-session-bus").string()};
    raiseWatchPriority(how.niceness);

    try {
        FirstPaintWatch watch;
        SharedFilesHold hold;
        // One start of each first, to warm the caches and to hold the files
        // they map; then the two in turn, each first in every other pair.
        runOnce(watch, hold, norbeaCopies[0], how);
        runOnce(watch, hold, floorCopies[0], how);
        std::vector<double> norbeaMs, floorMs, norbeaCpu, floorCpu, norbeaMb, floorMb;
        std::vector<double> norbeaPrivate, floorPrivate, norbeaAllocated, floorAllocated;
        for (int i = 0; i < runs; ++i) {
            const fs::path& norbeaCopy = norbeaCopies[std::size_t(i % kCopies)];
            const fs::path& floorCopy = floorCopies[std::size_t(i % kCopies)];
            Sample n{}, f{};
            if (i % 2 == 0) {
                n = runOnce(watch, hold, norbeaCopy, how);
                f = runOnce(watch, hold, floorCopy, how);
            } else {
                f = runOnce(watch, hold, floorCopy, how);
                n = runOnce(watch, hold, norbeaCopy, how);
            }
            std::printf(
                "run %2d: norbea %6.1f ms (CPU %5.1f ms) %5.1f MB, private %4.2f MB (anonymous "
                "%4.2f)"
                "   floor %6.1f ms (CPU %5.1f ms) %5.1f MB, private %4.2f MB (anonymous %4.2f)\n",
                i + 1, n.ms, n.cpuMs, n.peakMb, n.privateMb, n.allocatedMb, f.ms, f.cpuMs, f.peakMb,
                f.privateMb, f.allocatedMb);
            norbeaMs.push_back(n.ms);
            floorMs.push_back(f.ms);
            norbeaCpu.push_back(n.cpuMs);
            floorCpu.push_back(f.cpuMs);
            norbeaMb.push_back(n.peakMb);
            floorMb.push_back(f.peakMb);
            norbeaPrivate.push_back(n.privateMb);
            floorPrivate.push_back(f.privateMb);
            norbeaAllocated.push_back(n.allocatedMb);
            floorAllocated.push_back(f.allocatedMb);
        }
        std::printf("start-up, median of %d runs each, floor: one window with ten QPlainTextEdit\n",
                    runs);
        bench::printRow("start-up: exec to first paint", "ms", bench::median(norbeaMs),
                        bench::median(floorMs), 1.15);
        bench::printRow("start-up: CPU time to first paint", "ms", bench::median(norbeaCpu),
                        bench::median(floorCpu), 1.15);
        bench::printRow("start-up: peak resident memory", "MB", bench::median(norbeaMb),
                        bench::median(floorMb), 1.15);
        // What a program allocates is its anonymous memory; the rest of its
        // unique set is its own program file, mapped whole by the page
        // cache's faults, which a 17 KB floor program hardly has.
        bench::printShownRow("start-up: private memory (USS) at the first paint", "MB",
                             bench::median(norbeaPrivate), bench::median(floorPrivate),
                             "the row below holds the goal; the rest is the program file");
        bench::printRow(
            "start-up: anonymous private memory at the first paint (USS less the files' pages)",
            "MB", bench::median(norbeaAllocated), bench::median(floorAllocated), 1.1);
    } catch (const std::exception& e) {
        fs::remove_all(scratch);
        die(e.what());
    }
    fs::remove_all(scratch);
    return 0;
}
