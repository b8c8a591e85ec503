// The rule of which views a frame draws afresh and which pictures it copies back, without a display:
// the four views at their places in the main window, some of whose labels spill over an edge.
#include <gtest/gtest.h>

#include <QRect>
#include <QRegion>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Diagnostics.h"
#include "PicturePlanner.h"
#include "PlainView.h"

namespace {

// In paint order, as the viewport keeps them.
const char* const kNames[] = {"Agg", "Linked", "ST", "Subgraph"};
enum { agg, linked, st, subgraph, viewCount };
const QRect kRectangles[] = {QRect(600, 0, 300, 400), QRect(0, 440, 600, 360), QRect(600, 400, 300, 400),
                             QRect(0, 0, 600, 440)};
// Labels over an edge: the map's into the dependency view, the dependency view's down into the
// aggregation view, the aggregation view's left into the subgraph view.
const QRect kLinkedIntoST(590, 600, 40, 14);
const QRect kSTIntoAgg(700, 392, 50, 14);
const QRect kAggIntoSubgraph(585, 100, 30, 14);

const std::vector<std::string> kAllNames(std::begin(kNames), std::end(kNames));

// "draw: ... | retrace: ..." naming the views of each use; copied views are left out.
std::string describe(const std::vector<PictureUse>& uses, const std::vector<std::string>& names = kAllNames) {
    std::string draw, retrace;
    for (size_t i = 0; i < uses.size(); ++i) {
        std::string& list = uses[i] == PictureUse::draw ? draw : retrace;
        if (uses[i] != PictureUse::copy)
            list += (list.empty() ? "" : " ") + names[i];
    }
    std::string text = draw.empty() ? "" : "draw: " + draw;
    if (!retrace.empty())
        text += (text.empty() ? "" : " | ") + ("retrace: " + retrace);
    return text;
}

PlannedView unchanged(int view, QRegion footprint = QRegion()) {
    return {kRectangles[view], footprint.united(kRectangles[view]), false};
}

PlannedView changed(int view, QRegion footprint = QRegion()) {
    return {kRectangles[view], footprint.united(kRectangles[view]), true};
}

TEST(PicturePlan, CopiesOnlyPicturesThatNoViewDrawnAfreshCoversOrCovered) {
    const QRect hidden;
    const QRect stOverBoth(600, 0, 300, 800);
    struct Case {
        const char* what;
        std::vector<PlannedView> views;
        QRegion vacated;
        const char* expected;
        std::vector<std::string> names = kAllNames;
    };
    const Case cases[] = {
        {"nothing changed",
         {unchanged(agg), unchanged(linked, kLinkedIntoST), unchanged(st), unchanged(subgraph)},
         {},
         ""},
        {"one view changed, its neighbours untouched",
         {unchanged(agg), unchanged(linked), changed(st), unchanged(subgraph)},
         {},
         "draw: ST"},
        {"overlaps chain: the map's label lies in the dependency view's picture, whose label lies in "
         "the aggregation view's",
         {unchanged(agg), changed(linked, kLinkedIntoST), unchanged(st, kSTIntoAgg), unchanged(subgraph)},
         {},
         "draw: Agg Linked ST"},
        {"a label spilling onto a view drawn afresh is drawn again over it",
         {unchanged(agg), unchanged(linked, kLinkedIntoST), changed(st), unchanged(subgraph)},
         {},
         "draw: ST | retrace: Linked"},
        {"a view drawn afresh covers where it is now, not only where it was",
         {{QRect(600, 0, 300, 450), kRectangles[agg], true},
          unchanged(linked),
          unchanged(st),
          unchanged(subgraph)},
         {},
         "draw: Agg ST"},
        {"a hidden view covers nothing",
         {{hidden, QRegion(), false},
          unchanged(linked),
          {stOverBoth, stOverBoth, false},
          unchanged(subgraph)},
         {},
         ""},
        {"a view just hidden leaves its old footprint to be drawn again",
         {{hidden, kRectangles[agg], true},
          unchanged(linked),
          {stOverBoth, kRectangles[st], false},
          unchanged(subgraph)},
         {},
         "draw: Agg ST"},
        {"a removed view leaves its footprint to be drawn again",
         {unchanged(linked), unchanged(st, kSTIntoAgg), unchanged(subgraph)},
         QRegion(kRectangles[agg]).united(kAggIntoSubgraph),
         "draw: Subgraph | retrace: ST",
         {"Linked", "ST", "Subgraph"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_EQ(describe(planPictures(test.views, test.vacated), test.names), test.expected);
    }
}

// The planner between frames, with the views' footprints as the fixture's labels make them.
class PicturePlannerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (int i = 0; i < viewCount; ++i)
            views.emplace_back(new PlainView(0, 0, 1, 1, std::string("Planner.") + kNames[i]));
    }
    static void TearDownTestSuite() { views.clear(); }

    void SetUp() override {
        for (int i = 0; i < viewCount; ++i)
            keys.push_back({kRectangles[i], {0, 0, 0, 0, 0, 0, 1}});
        spills.resize(viewCount);
    }

    std::vector<std::pair<DisplayWidget*, PicturePlanner::Key>> shown() const {
        std::vector<std::pair<DisplayWidget*, PicturePlanner::Key>> out;
        for (int i = 0; i < viewCount; ++i)
            if (!removed[i])
                out.emplace_back(views[size_t(i)].get(), keys[size_t(i)]);
        return out;
    }

    // Plans a frame, draws it as planned and ends it; returns the plan. duringPaint runs between
    // drawing and ending, as a view's drawing would.
    std::string frame(const std::function<void()>& duringPaint = [] {}) {
        const PicturePlanner::Frame planned = planner.beginFrame(shown(), true, changeCount);
        std::vector<QRegion> drawn(planned.views.size());
        for (size_t i = 0; i < planned.views.size(); ++i)
            if (planned.uses[i] == PictureUse::draw)
                drawn[i] = footprintOf(planned.views[i]);
        duringPaint();
        lastKept = planner.endFrame(planned, drawn, changeCount);
        return describe(named(planned));
    }

    // The uses of a frame whose views may lack one, spread over all four names.
    std::vector<PictureUse> named(const PicturePlanner::Frame& planned) const {
        std::vector<PictureUse> uses(viewCount, PictureUse::copy);
        for (size_t i = 0; i < planned.views.size(); ++i)
            uses[size_t(indexOf(planned.views[i]))] = planned.uses[i];
        return uses;
    }
    int indexOf(const DisplayWidget* view) const {
        for (int i = 0; i < viewCount; ++i)
            if (views[size_t(i)].get() == view)
                return i;
        return -1;
    }
    QRegion footprintOf(const DisplayWidget* view) const {
        const int i = indexOf(view);
        return QRegion(keys[size_t(i)].rectangle).united(spills[size_t(i)]);
    }

    // The first frame of new buffers keeps nothing; the next one keeps every picture.
    void keepEveryPicture() {
        ASSERT_EQ(frame(), "draw: Agg Linked ST Subgraph");
        ASSERT_EQ(frame(), "draw: Agg Linked ST Subgraph");
        ASSERT_EQ(frame(), "");
    }

    static std::vector<std::unique_ptr<PlainView>> views;
    PicturePlanner planner;
    std::vector<PicturePlanner::Key> keys;
    std::vector<QRegion> spills;
    bool removed[viewCount] = {false, false, false, false};
    uint64_t changeCount = 7;
    std::vector<std::pair<DisplayWidget*, QRegion>> lastKept;
};

std::vector<std::unique_ptr<PlainView>> PicturePlannerTest::views;

TEST_F(PicturePlannerTest, AViewIsDrawnAgainExactlyWhenItMayShowSomethingElse) {
    const char* const everyView = "draw: Agg Linked ST Subgraph";
    struct Case {
        const char* what;
        bool mapLabelOverST;
        std::function<void()> happen;
        const char* expected;
        const char* thenExpected;
    };
    const Case cases[] = {
        {"nothing", false, [] {}, "", ""},
        {"the view is marked changed", false, [&] { planner.markChanged(views[st].get()); }, "draw: ST", ""},
        {"every view is marked changed", false, [&] { planner.markAllChanged(); }, everyView, ""},
        {"a registry item was set", false, [&] { ++changeCount; }, everyView, ""},
        {"the map's label lies over a view marked changed", true,
         [&] { planner.markChanged(views[st].get()); }, "draw: ST | retrace: Linked", ""},
        {"another view moved the camera it shares with the dependency view", false,
         [&] { keys[st].camera[1] += 0.25f; }, "draw: ST", ""},
        {"the buffers are new", false, [&] { planner.renewBuffers(); }, everyView, everyView},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        planner = PicturePlanner();
        spills[linked] = test.mapLabelOverST ? QRegion(kLinkedIntoST) : QRegion();
        keepEveryPicture();
        test.happen();
        EXPECT_EQ(frame(), test.expected);
        EXPECT_EQ(frame(), test.thenExpected);
    }
}

// A view's drawing may change another view (a registry item it sets, a message it sends): what the
// frame shows of the views drawn before is then out of date, and no picture may be kept from it.
TEST_F(PicturePlannerTest, AChangeWhileAFrameIsPaintedKeepsNoPictureFromIt) {
    const std::function<void()> changes[] = {[&] { ++changeCount; },
                                             [&] { planner.markChanged(views[agg].get()); }};
    for (const auto& change : changes) {
        planner = PicturePlanner();
        keepEveryPicture();
        planner.markChanged(views[st].get());
        EXPECT_EQ(frame(change), "draw: ST");
        EXPECT_TRUE(lastKept.empty());
        EXPECT_EQ(frame(), "draw: Agg Linked ST Subgraph");
        EXPECT_EQ(lastKept.size(), size_t(viewCount));
    }
}

// Hidden, the aggregation view has an empty rectangle and the dependency view takes its place; a
// frame for the map then copies both back.
TEST_F(PicturePlannerTest, AHiddenViewLeavesNoFootprintBehind) {
    keepEveryPicture();
    keys[agg].rectangle = QRect();
    keys[st].rectangle = QRect(600, 0, 300, 800);
    EXPECT_EQ(frame(), "draw: Agg ST");
    EXPECT_TRUE(planner.footprint(views[agg].get()).isEmpty());
    planner.markChanged(views[linked].get());
    EXPECT_EQ(frame(), "draw: Linked");
    planner.markChanged(views[agg].get());
    EXPECT_EQ(frame(), "draw: Agg");
}

TEST_F(PicturePlannerTest, ARemovedViewsFootprintIsDrawnAgainOnce) {
    spills[agg] = kAggIntoSubgraph;
    keepEveryPicture();
    planner.remove(views[agg].get());
    removed[agg] = true;
    EXPECT_TRUE(planner.footprint(views[agg].get()).isEmpty());
    EXPECT_EQ(frame(), "draw: Subgraph");
    EXPECT_EQ(frame(), "");
}

}  // namespace
