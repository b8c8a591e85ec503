// Start-up as the user meets it: the time from process start to the first complete frame of the
// main window on a taxi data set, and the time of each step on the way.
//
//   xvfb-run -a -s "-screen 0 1600x900x24" ./startup_window_bench [--runs N] [--data ROOT]
//
// Each run starts this program again as a fresh process that builds the main window the way the
// program does; the parent times it from just before the start. --data ROOT runs on ROOT/data
// (e.g. a set made by moxview-datagen --out ROOT/data --scale 4) instead of the repository's data/.
// One warm-up run comes first, so the caches the program writes on its first start are present.
//
// The steps are found from the data set's own progress lines, the main window's start-up steps and
// probe views that sort between the real ones in the viewport's paint order. A probe finishes the
// drawing so far (glFinish), so each view's paint time includes its rasterisation. The frame counts
// as shown at the first event after the paint that drew it, when its buffers have been swapped.
// Each step is given in wall time (median, min, max of the runs) and in the process's CPU time,
// which includes the rasteriser's threads; on a busy machine the CPU time is the steadier figure.
#include <GL/glew.h>

#include <QApplication>
#include <QTimer>

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "DisplayWidget.h"
#include "MainWindowHarness.h"
#include "MoxviewMainWindow.h"
#include "ViewportWidget.h"

namespace fs = std::filesystem;

namespace {

const char* const kChildFlag = "--child";
const char* const kMarkPrefix = "@";
const char* const kFrameShown = "frame shown";
const char* const kLoopFree = "event loop free";
// The views in paint order.
const char* const kViewNames[] = {"Agg Display", "Linked Display", "ST Display", "Subgraph Display"};
const int kNumViews = 4;

std::string paintBegins(int paint) {
    return "paint " + std::to_string(paint) + " begins";
}

std::string painted(int paint, const std::string& view) {
    return "paint " + std::to_string(paint) + " " + view;
}

int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int64_t processCpuNs() {
    timespec cpu;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    return int64_t(cpu.tv_sec) * 1000000000 + cpu.tv_nsec;
}

// ---------------------------------------------------------------------------------------------
// The started program

int64_t startNs = 0;

// Every line this process prints goes through a pipe to a thread that stamps it with the time since
// the start and the process's CPU time before passing it on, so the data set's own progress lines
// are timed where they are printed.
class LineStamper {
public:
    void start() {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        const int out = dup(STDOUT_FILENO);
        dup2(fds[1], STDOUT_FILENO);
        close(fds[1]);
        setvbuf(stdout, nullptr, _IOLBF, 0);
        reader = std::thread([in = fds[0], out] { forward(in, out); });
    }
    // Passes on what is still in the pipe and ends the process.
    [[noreturn]] void finish() {
        fflush(stdout);
        close(STDOUT_FILENO);
        if (reader.joinable())
            reader.join();
        _exit(EXIT_SUCCESS);
    }

private:
    static void forward(int in, int out) {
        FILE* lines = fdopen(in, "r");
        FILE* stamped = fdopen(out, "w");
        char buffer[4096];
        bool lineStart = true;
        while (fgets(buffer, sizeof(buffer), lines)) {
            if (lineStart)
                fprintf(stamped, "%lld %lld ", (long long)(nowNs() - startNs), (long long)processCpuNs());
            fputs(buffer, stamped);
            lineStart = buffer[strlen(buffer) - 1] == '\n';
            if (lineStart)
                fflush(stamped);
        }
        fclose(stamped);
    }

    std::thread reader;
};

LineStamper stamper;

void mark(const std::string& name) {
    printf("%s%lld %lld %s\n", kMarkPrefix, (long long)(nowNs() - startNs), (long long)processCpuNs(),
           name.c_str());
}

// An empty view that sorts right after another one in the paint order and notes when the views
// before it have been drawn.
class PaintProbe : public DisplayWidget {
public:
    PaintProbe(const std::string& name, std::function<void()> reached)
        : DisplayWidget(0, 0, 0, 0, name), reached(std::move(reached)) {}
    void init() override {}
    void display() override {
        glFinish();
        reached();
    }
    void menuCallback(const std::string&) override {}

private:
    std::function<void()> reached;
};

class StartedProgram : public QObject {
public:
    int run(int argc, char** argv, const std::string& dataRoot) {
        mark("main");
        QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);  // as the program entry does
        QApplication app(argc, argv);
        MainWindowHarness::useProgramGlFormat();
        if (!MainWindowHarness::enterDataRoot(dataRoot))
            return EXIT_FAILURE;
        mark("application");

        MainWindowHarness harness;
        MoxviewMainWindow& window = harness.window();
        window.setStartUpObserver([](const std::string& step) { mark(step); });
        ViewportWidget* viewport = window.getViewport();
        // Connected after the main window's own start-up slot, so this runs once the views exist.
        QObject::connect(viewport, &ViewportWidget::finishInit, [this, viewport] { addProbes(viewport); });
        app.installEventFilter(this);
        mark("window constructed");
        window.show();
        mark("window shown");
        app.exec();
        return EXIT_FAILURE;  // the first complete frame ends the process
    }

protected:
    // The first event after the first paint is the first moment the swapped frame can be seen.
    bool eventFilter(QObject*, QEvent*) override {
        if (firstFrameDrawn && !frameShown) {
            frameShown = true;
            mark(kFrameShown);
            QTimer::singleShot(0, [] {
                mark(kLoopFree);
                stamper.finish();
            });
        }
        return false;
    }

private:
    void addProbes(ViewportWidget* viewport) {
        addProbe(viewport, " ", [this] { mark(paintBegins(++paints)); });
        for (int k = 0; k < kNumViews; ++k) {
            const std::string view = kViewNames[k];
            addProbe(viewport, view + "~", [this, view, k] {
                mark(painted(paints, view));
                if (k == kNumViews - 1)
                    firstFrameDrawn = true;
            });
        }
    }
    void addProbe(ViewportWidget* viewport, const std::string& name, std::function<void()> reached) {
        probes.emplace_back(new PaintProbe(name, std::move(reached)));
        viewport->addChild(probes.back().get(), name);
    }

    std::vector<std::unique_ptr<PaintProbe>> probes;
    int paints = 0;
    bool firstFrameDrawn = false;
    bool frameShown = false;
};

// ---------------------------------------------------------------------------------------------
// Timing the started program

// A point of one run, in milliseconds since the start: wall time and the process's CPU time.
struct Stamp {
    double wall;
    double cpu;
};
using RunMarks = std::map<std::string, Stamp>;

// The data set's progress lines that begin a step, and the names the table gives those points.
const std::pair<const char*, const char*> kProgressMarks[] = {
    {"Reading regions information.", "load begins"},
    {"Reading average network.", "average begins"},
    {"Reading higher-order node attributes.", "attributes begin"},
    {"Computing difference between networks.", "differences begin"},
    {"Building Edge Bundles", "edge bundles built"},
};

void readOutput(int fd, RunMarks& marks) {
    FILE* out = fdopen(fd, "r");
    char buffer[4096];
    while (fgets(buffer, sizeof(buffer), out)) {
        char* text = nullptr;
        const long long wall = std::strtoll(buffer, &text, 10);
        const long long cpu = std::strtoll(text, &text, 10);
        std::string line(text + 1);
        if (!line.empty() && line.back() == '\n')
            line.pop_back();
        Stamp stamp{double(wall) / 1e6, double(cpu) / 1e6};
        if (line.rfind(kMarkPrefix, 0) == 0) {
            const long long markWall = std::strtoll(line.c_str() + 1, &text, 10);
            const long long markCpu = std::strtoll(text, &text, 10);
            marks.emplace(std::string(text + 1), Stamp{double(markWall) / 1e6, double(markCpu) / 1e6});
            continue;
        }
        for (const auto& progress : kProgressMarks)
            if (line.rfind(progress.first, 0) == 0)
                marks.emplace(progress.second, stamp);
        if (line == "Finished." && marks.count("differences begin"))
            marks.emplace("differences end", stamp);
    }
    fclose(out);
}

bool startOnce(const std::string& self, const std::string& dataRoot, RunMarks& marks) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return false;
    const int64_t start = nowNs();
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        // The program runs in build/bin, where this benchmark lives too.
        if (chdir(fs::path(self).parent_path().c_str()) != 0)
            _exit(127);
        const std::string startText = std::to_string(start);
        execl(self.c_str(), self.c_str(), kChildFlag, startText.c_str(), dataRoot.c_str(), (char*)nullptr);
        _exit(127);
    }
    close(pipeFds[1]);
    readOutput(pipeFds[0], marks);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == EXIT_SUCCESS && marks.count(kFrameShown);
}

// ---------------------------------------------------------------------------------------------
// The table

struct Step {
    std::string name;
    std::string from;
    std::string to;
};

std::vector<Step> stepsOfTheStartUp() {
    std::vector<Step> steps = {
        {"program loaded (exec, libraries)", "", "main"},
        {"application object", "main", "application"},
        {"main window (OpenGL context)", "application", "window constructed"},
        {"show() until the start-up slot", "window constructed", "load begins"},
        {"load: regions and networks", "load begins", "average begins"},
        {"average network (cached)", "average begins", "attributes begin"},
        {"load: node attributes", "attributes begin", "differences begin"},
        {"differences between networks", "differences begin", "differences end"},
        {"network choice, data set registered", "differences end", "Data"},
        {"set-up Linked Display", "Data", "Linked Display"},
        {"set-up Subgraph Display", "Linked Display", "Subgraph Display"},
        {"set-up ST Display", "Subgraph Display", "ST Display"},
        {"set-up Agg Display", "ST Display", "Agg Display"},
        {"set-up Table View", "Agg Display", "Table View"},
        {"panels", "Table View", "Panels"},
        {"rest of show()", "Panels", "window shown"},
        {"until the first paint", "window shown", paintBegins(1)},
    };
    std::string previous = paintBegins(1);
    for (const char* view : kViewNames) {
        steps.push_back({std::string("first paint ") + view, previous, painted(1, view)});
        previous = painted(1, view);
    }
    steps.push_back({"swap", previous, kFrameShown});
    steps.push_back({"FIRST COMPLETE FRAME", "", kFrameShown});
    steps.push_back({"then: second paint", paintBegins(2), painted(2, kViewNames[kNumViews - 1])});
    steps.push_back({"then: event loop free", "", kLoopFree});
    return steps;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

void printTable(const std::vector<RunMarks>& runs) {
    printf("%-38s %8s %8s %8s %8s %9s\n", "step (ms)", "median", "min", "max", "cpu", "ends at");
    for (const Step& step : stepsOfTheStartUp()) {
        std::vector<double> walls, cpus, ends;
        for (const RunMarks& marks : runs) {
            const auto to = marks.find(step.to);
            const auto from = step.from.empty() ? marks.end() : marks.find(step.from);
            if (to == marks.end() || (!step.from.empty() && from == marks.end()))
                continue;
            const Stamp begin = step.from.empty() ? Stamp{0.0, 0.0} : from->second;
            walls.push_back(to->second.wall - begin.wall);
            cpus.push_back(to->second.cpu - begin.cpu);
            ends.push_back(to->second.wall);
        }
        if (walls.empty()) {
            printf("%-38s %8s\n", step.name.c_str(), "-");
            continue;
        }
        printf("%-38s %8.1f %8.1f %8.1f %8.1f %9.1f\n", step.name.c_str(), median(walls),
               *std::min_element(walls.begin(), walls.end()), *std::max_element(walls.begin(), walls.end()),
               median(cpus), median(ends));
    }
}

int runBenchmark(int argc, char** argv) {
    int runs = 5;
    std::string dataRoot;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--data" && i + 1 < argc) {
            dataRoot = argv[++i];
        } else {
            fprintf(stderr, "Usage: %s [--runs N] [--data ROOT]\n", argv[0]);
            return EXIT_FAILURE;
        }
    }
    if (!getenv("DISPLAY")) {
        fprintf(stderr, "No display: run it as xvfb-run -a -s \"-screen 0 1600x900x24\" %s\n", argv[0]);
        return EXIT_FAILURE;
    }
    const std::string self = fs::canonical("/proc/self/exe").string();
    if (!dataRoot.empty()) {
        dataRoot = fs::absolute(dataRoot).string();
        if (!fs::exists(fs::path(dataRoot) / "data" / "NYC-data" / "NYCPOI.csv")) {
            fprintf(stderr,
                    "%s/data holds no NYC-data/NYCPOI.csv: make it with moxview-datagen --out %s/data\n",
                    dataRoot.c_str(), dataRoot.c_str());
            return EXIT_FAILURE;
        }
    }

    std::vector<RunMarks> measured;
    for (int run = 0; run <= runs; ++run) {
        RunMarks marks;
        if (!startOnce(self, dataRoot, marks)) {
            fprintf(stderr, "Run %d did not reach a complete frame.\n", run);
            return EXIT_FAILURE;
        }
        if (run == 0)
            continue;  // the warm-up writes the caches and fills the file cache
        if (marks.count("edge bundles built"))
            printf("Note: run %d built the edge bundles; the cache is not being kept.\n", run);
        printf("run %d: first complete frame after %.1f ms\n", run, marks[kFrameShown].wall);
        measured.push_back(marks);
    }
    printf("\nStart-up of the main window on %s, %d runs after one warm-up\n",
           dataRoot.empty() ? "the built-in data" : (dataRoot + "/data").c_str(), runs);
    printTable(measured);
    return EXIT_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], kChildFlag) == 0) {
        startNs = std::strtoll(argv[2], nullptr, 10);
        stamper.start();
        int childArgc = 1;
        return StartedProgram().run(childArgc, argv, argv[3]);
    }
    return runBenchmark(argc, argv);
}
