#ifndef MOXVIEW_MAIN_WINDOW_HARNESS_H
#define MOXVIEW_MAIN_WINDOW_HARNESS_H

#include <QImage>
#include <memory>
#include <string>
#include <vector>

class DisplayWidget;
class MoxviewMainWindow;
class ViewportWidget;

// The real main window on a real data set, for benchmarks that run under Xvfb: started the way the
// program starts it, and driven into the states a user reaches with the mouse.
class MainWindowHarness {
public:
    // Makes every OpenGL widget multisampled, as the program entry does; call once after the
    // application object exists and before the first harness.
    static void useProgramGlFormat();

    // Makes ../../data resolve to dataRoot/data, as it does for the program in build/bin; an empty
    // root keeps the current folder. Returns false when the folder cannot be made.
    static bool enterDataRoot(const std::string& dataRoot);

    MainWindowHarness();
    ~MainWindowHarness();

    // Shows the window and waits for its first complete frame; false when no view came up.
    bool start();

    MoxviewMainWindow& window() { return *mainWindow; }
    ViewportWidget& viewport();
    // The four views in the viewport's paint order.
    std::vector<DisplayWidget*> views();

    // User actions, each followed by the end of the animation it starts.
    bool selectHeaviestPlace();
    bool compareWithNetwork(int network);
    void setExactGrouping(bool exact);
    // The aggregation view's "Hide View": the dependency view then takes the whole right column.
    void hideAggregationView(bool hide);

    // Runs the event loop until no animation is running.
    void settle();
    // What the user sees of the viewport after a repaint.
    QImage grab();

    // Resident and peak resident memory of this process, in MB (0 when unknown).
    static double residentMegabytes();
    static double peakResidentMegabytes();
    // What the program's own allocations hold, apart from freed memory the allocator keeps.
    static double heapInUseMegabytes();

private:
    void sendMouse(int type, int x, int y, int button);

    std::unique_ptr<MoxviewMainWindow> mainWindow;
};

#endif
