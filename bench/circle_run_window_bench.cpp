// Paint time of a run of small circles drawn one at a time and drawn as a circle run (in layers),
// side by side in one program, in a multisampled viewport under Xvfb as the program has it:
//   xvfb-run -a -s "-screen 0 1600x900x24" ./circle_run_window_bench [--repeats N]
// The circles lie at random in a 600 × 360 view, as the map's places do; some overlap. Each count
// is timed in alternating rounds, so that both ways see the same load of the machine; the first
// round is shown apart, as a fresh renderer is at times several times slower at switching between
// lines and triangles in its first frames.
#include <GL/glew.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "DisplayWidget.h"
#include "MainWindowHarness.h"
#include "ViewportWidget.h"

namespace {

struct Circle {
    vec2f centre;
    vec4f fill;
};

class CircleView : public DisplayWidget {
public:
    CircleView() : DisplayWidget(0, 0, 600, 360, "Circles") {}
    void init() override {}
    void menuCallback(const std::string&) override {}
    void display() override {
        beginSmoothDrawing();
        loadPixelProjection();
        if (inRun) {
            CircleRun run(*this);
            drawAll();
        } else {
            FlatBatch batch(*this);
            drawAll();
        }
        glPopAttrib();
    }
    std::vector<Circle> circles;
    float radius = 4.0f;
    bool inRun = false;

private:
    void drawAll() {
        for (const Circle& c : circles)
            drawCircle(c.centre, radius, c.fill, 0.5f, makeVec4f(0, 0, 0, 1));
    }
};

std::vector<Circle> randomCircles(int n) {
    std::mt19937 random(3);
    std::uniform_real_distribution<float> x(10.0f, 590.0f), y(10.0f, 350.0f), shade(0.0f, 1.0f);
    std::vector<Circle> circles;
    for (int i = 0; i < n; ++i)
        circles.push_back(Circle{makeVec2f(x(random), y(random)),
                                 makeVec4f(shade(random), shade(random), shade(random), 0.8f)});
    return circles;
}

double threadMilliseconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Figures {
    double wall, thread;
};

Figures timePaints(ViewportWidget& viewport, CircleView& view, int repeats) {
    std::vector<double> wall, thread;
    QElapsedTimer clock;
    for (int i = 0; i < repeats; ++i) {
        viewport.makeCurrent();
        const double threadStart = threadMilliseconds();
        clock.start();
        view.setViewport();
        view.display();
        glFinish();
        wall.push_back(clock.nsecsElapsed() / 1e6);
        thread.push_back(threadMilliseconds() - threadStart);
    }
    return {median(wall), median(thread)};
}

void report(int n, const char* what, double aloneWall, double aloneThread, double runWall, double runThread) {
    printf(
        "%5d circles %-12s one at a time %7.2f ms (painting thread %6.2f ms)  run %7.2f ms (%6.2f ms)"
        "  ratio %.2f (%.2f)\n",
        n, what, aloneWall, aloneThread, runWall, runThread, aloneWall / runWall, aloneThread / runThread);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    MainWindowHarness::useProgramGlFormat();
    int repeats = 30;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--repeats" && i + 1 < argc)
            repeats = std::max(1, std::atoi(argv[++i]));

    ViewportWidget viewport(nullptr);
    viewport.resize(600, 360);
    CircleView view;
    viewport.addChild(&view, "Circles");
    viewport.show();
    if (!QTest::qWaitForWindowExposed(&viewport)) {
        printf("Err: the viewport did not come up\n");
        return 1;
    }
    for (const int n : {262, 1000, 3000}) {
        view.circles = randomCircles(n);
        std::vector<double> aloneWall, aloneThread, runWall, runThread;
        for (int round = 0; round < 5; ++round) {
            view.inRun = false;
            const Figures alone = timePaints(viewport, view, repeats);
            view.inRun = true;
            const Figures run = timePaints(viewport, view, repeats);
            aloneWall.push_back(alone.wall), aloneThread.push_back(alone.thread);
            runWall.push_back(run.wall), runThread.push_back(run.thread);
        }
        report(n, "first round", aloneWall[0], aloneThread[0], runWall[0], runThread[0]);
        report(n, "median", median(aloneWall), median(aloneThread), median(runWall), median(runThread));
    }
    return 0;
}
