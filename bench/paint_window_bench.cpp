// Paint times and resident memory of the real main window, per view, for the whole viewport, and
// for the viewport frame one view asks for when it changes (a drag, hover or animation step), in
// the states a user reaches one after another: start, a place selected and traced, Compare
// Network on, exact grouping on, the aggregation view hidden. Run under Xvfb from build/bin:
//   xvfb-run -a -s "-screen 0 1600x900x24" ./paint_window_bench [--data ROOT] [--repeats N] [--grab DIR]
//   ./paint_window_bench --compare BEFORE_DIR AFTER_DIR
// --data ROOT runs on ROOT/data instead of the repository's data/ (e.g. a --scale 4 set); --grab
// saves what the user sees of the viewport in each state as DIR/<state>.png, and --compare checks
// two such folders pixel for pixel (exit status 1 when any picture differs).
#include <GL/glew.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "DisplayWidget.h"
#include "MainWindowHarness.h"
#include "MoxviewMainWindow.h"
#include "ViewportWidget.h"

namespace {

struct Options {
    std::string dataRoot;
    std::string grabFolder;
    int repeats = 20;
    std::string compareBefore, compareAfter;
};

struct Figures {
    double median;
    double worst;
    double mainThreadMedian;
};

double median(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    const size_t n = ms.size();
    return n % 2 ? ms[n / 2] : 0.5 * (ms[n / 2 - 1] + ms[n / 2]);
}

// Processor time of the calling thread: on a busy machine it shows the work of the painting thread
// itself, apart from the waits for the rasterizer's threads and for other programs.
double threadMilliseconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

Figures timePaints(int repeats, const std::function<void()>& paint) {
    std::vector<double> ms, threadMs;
    QElapsedTimer clock;
    for (int i = 0; i < repeats; ++i) {
        const double threadStart = threadMilliseconds();
        clock.start();
        paint();
        ms.push_back(clock.nsecsElapsed() / 1e6);
        threadMs.push_back(threadMilliseconds() - threadStart);
    }
    return {median(ms), *std::max_element(ms.begin(), ms.end()), median(threadMs)};
}

// One view alone, as the viewport paints it: its rectangle, its own projection, then the GPU's end.
void paintView(ViewportWidget& viewport, DisplayWidget* view) {
    viewport.makeCurrent();
    view->setViewport();
    view->display();
    glFinish();
}

void paintViewport(ViewportWidget& viewport) {
    viewport.updateGL();
    glFinish();
}

void repaintFor(ViewportWidget& viewport, DisplayWidget* view) {
    view->redraw();
    viewport.makeCurrent();
    glFinish();
}

void report(const char* state, const char* what, const Figures& f) {
    printf("%-8s %-20s median %7.2f ms  worst %7.2f ms  (painting thread %6.2f ms)\n", state, what, f.median,
           f.worst, f.mainThreadMedian);
}

void measureState(MainWindowHarness& harness, const char* state, const Options& options) {
    ViewportWidget& viewport = harness.viewport();
    for (DisplayWidget* view : harness.views()) {
        viewport.makeCurrent();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFinish();
        report(state, view->getName().c_str(),
               timePaints(options.repeats, [&] { paintView(viewport, view); }));
    }
    report(state, "whole viewport", timePaints(options.repeats, [&] { paintViewport(viewport); }));
    // The frames of a drag, a hover or an animation step: one view asks for a repaint of the viewport.
    for (DisplayWidget* view : harness.views()) {
        const std::string what = "frame for " + view->getName().substr(0, view->getName().find(' '));
        report(state, what.c_str(), timePaints(options.repeats, [&] { repaintFor(viewport, view); }));
    }
    printf("%-8s resident %.0f MB, peak %.0f MB, heap in use %.0f MB\n", state,
           MainWindowHarness::residentMegabytes(), MainWindowHarness::peakResidentMegabytes(),
           MainWindowHarness::heapInUseMegabytes());
    if (!options.grabFolder.empty()) {
        const QString path = QString::fromStdString(options.grabFolder) + "/" + state + ".png";
        if (!harness.grab().save(path))
            printf("Err: cannot save %s\n", path.toUtf8().constData());
    }
    fflush(stdout);
}

int comparePictures(const std::string& before, const std::string& after) {
    const QDir folder(QString::fromStdString(before));
    int differing = 0;
    for (const QString& name : folder.entryList({"*.png"}, QDir::Files, QDir::Name)) {
        const QImage a = QImage(folder.filePath(name)).convertToFormat(QImage::Format_RGB32);
        const QImage b =
            QImage(QString::fromStdString(after) + "/" + name).convertToFormat(QImage::Format_RGB32);
        if (a.isNull() || b.isNull() || a.size() != b.size()) {
            printf("%-12s missing or of another size\n", name.toUtf8().constData());
            ++differing;
            continue;
        }
        long count = 0;
        QRect box;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y)) {
                    ++count;
                    box |= QRect(x, y, 1, 1);
                }
        if (count == 0) {
            printf("%-12s identical\n", name.toUtf8().constData());
        } else {
            ++differing;
            printf("%-12s %ld pixels differ, within x %d..%d, y %d..%d (from the top)\n",
                   name.toUtf8().constData(), count, box.left(), box.right(), box.top(), box.bottom());
        }
    }
    return differing == 0 ? 0 : 1;
}

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--compare" && i + 2 < argc) {
            options.compareBefore = argv[++i];
            options.compareAfter = argv[++i];
        } else if (arg == "--data" && i + 1 < argc) {
            options.dataRoot = argv[++i];
        } else if (arg == "--grab" && i + 1 < argc) {
            options.grabFolder = argv[++i];
        } else if (arg == "--repeats" && i + 1 < argc) {
            options.repeats = std::max(1, atoi(argv[++i]));
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        printf("Usage: %s [--data ROOT] [--repeats N] [--grab DIR] | --compare BEFORE_DIR AFTER_DIR\n",
               argv[0]);
        return 2;
    }
    if (!options.compareBefore.empty())
        return comparePictures(options.compareBefore, options.compareAfter);

    QApplication app(argc, argv);
    MainWindowHarness::useProgramGlFormat();
    if (!options.grabFolder.empty())
        QDir().mkpath(QString::fromStdString(options.grabFolder));
    if (!options.grabFolder.empty())
        options.grabFolder = QDir(QString::fromStdString(options.grabFolder)).absolutePath().toStdString();
    if (!MainWindowHarness::enterDataRoot(options.dataRoot)) {
        printf("Err: cannot use the data root %s\n", options.dataRoot.c_str());
        return 1;
    }
    MainWindowHarness harness;
    if (!harness.start()) {
        printf("Err: the main window did not come up\n");
        return 1;
    }
    measureState(harness, "start", options);
    if (!harness.selectHeaviestPlace())
        printf("Err: no place could be selected\n");
    measureState(harness, "traced", options);
    if (!harness.compareWithNetwork(1))
        printf("Err: Compare Network was not offered\n");
    measureState(harness, "compare", options);
    harness.setExactGrouping(true);
    measureState(harness, "exact", options);
    harness.hideAggregationView(true);
    measureState(harness, "hidden", options);
    return 0;
}
