#ifndef MOXVIEW_MAIN_WINDOW_H
#define MOXVIEW_MAIN_WINDOW_H

#include <QMainWindow>

#include <functional>
#include <memory>
#include <string>

#include "ui_moxview.h"

class QTimer;
class ViewportWidget;
class HighOrderNetworkData;
class MoxFirstOrderNetworkDisplayWidget;
class MoxSubgraphDisplayWidget;
class MoxSourceTargetDisplayWidget;
class MoxCircularDisplayWidget;

// The one window: side panels at the left, the OpenGL viewport in the middle, the table at the
// right, all at fixed positions. It builds the data set and the views once the viewport has its
// OpenGL context, and owns the single timer behind every animated transition. It owns the data set
// too, and deletes it after the views that read it.
class MoxviewMainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MoxviewMainWindow(QWidget* parent = 0, Qt::WindowFlags flags = Qt::WindowFlags());
    ~MoxviewMainWindow();

    ViewportWidget* getViewport() const { return viewport; }
    QTimer* getAnimationTimer() const { return timer; }
    float getAnimationStep() const { return animationStep; }
    MoxFirstOrderNetworkDisplayWidget* getFirstOrderView() const { return firstOrderView.get(); }
    MoxSubgraphDisplayWidget* getSubgraphView() const { return subgraphView.get(); }
    MoxSourceTargetDisplayWidget* getSourceTargetView() const { return sourceTargetView.get(); }
    MoxCircularDisplayWidget* getCircularView() const { return circularView.get(); }

    // Hears the name of each start-up step as it finishes: "Data", then each view's name, "Table
    // View" and "Panels". The start-up benchmark times the steps with it.
    using StartUpObserver = std::function<void(const std::string& step)>;
    void setStartUpObserver(StartUpObserver observer) { startUpObserver = std::move(observer); }

public slots:
    void prepareAnimation(const int& mode);
    void startAnimation();
    void animate();
    void hideAggView(const bool& hide);
    void global_shipping();
    void taxi();

private:
    // A data set is deleted through its concrete class only.
    using OwnedDataSet = std::unique_ptr<HighOrderNetworkData, void (*)(HighOrderNetworkData*)>;
    template <typename DataSet>
    static OwnedDataSet own(DataSet* data) {
        return OwnedDataSet(data, [](HighOrderNetworkData* d) { delete static_cast<DataSet*>(d); });
    }

    // Ends a running animation at once: its views reach their last step.
    void finishAnimation();
    // Hands the current step to the views of the current animation.
    void giveAnimationStep();
    // Registers a loaded data set as "Data"; a data set that failed to load (the data set has
    // printed why) ends the program with a failure status instead, before any view is built.
    bool registerDataSet(HighOrderNetworkData* data);
    // The geographic view: borough outlines for the taxi data set, a background image for shipping.
    void createFirstOrderView(HighOrderNetworkData* data, const char* outlines, const char* background,
                              const char* bundleCache);
    // The other views and the table, which are the same for every data set.
    void createViews(HighOrderNetworkData* data);
    void createPanels();
    void finishStartUpStep(const std::string& step);

    Ui_MoxviewClass ui;
    QTimer* timer;
    ViewportWidget* viewport;
    // Before the views, which read it: members go in reverse order.
    OwnedDataSet dataSet;
    // The viewport only hosts them.
    std::unique_ptr<MoxFirstOrderNetworkDisplayWidget> firstOrderView;
    std::unique_ptr<MoxSubgraphDisplayWidget> subgraphView;
    std::unique_ptr<MoxSourceTargetDisplayWidget> sourceTargetView;
    std::unique_ptr<MoxCircularDisplayWidget> circularView;
    float animationStep;
    int animationMode;
    StartUpObserver startUpObserver;
};

#endif
