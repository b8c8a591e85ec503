// The source-target view's tests share a hand-drawn data set, a view per test and the mouse.
#ifndef MOXVIEW_TESTS_SOURCE_TARGET_TEST_SUPPORT_H
#define MOXVIEW_TESTS_SOURCE_TARGET_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DataManager.h"
#include "Diagnostics.h"
#include "HighOrderNetwork.h"
#include "MoxSourceTargetDisplayWidget.h"
#include "StubDataSet.h"

namespace source_target_test {

const int kViewX = 600;
const int kViewY = 400;
const int kViewWidth = 300;
const int kViewHeight = 400;
const int kLeft = 1;
const int kRight = 3;

struct HandEdge {
    int from;
    int to;
    float weight;
};

// A data set drawn by hand: places 0..placeCount-1, the given higher-order nodes and one network
// per edge list. Weight 0 ("Count") is numeric, weight 1 ("Kind") categorical. Its histograms
// record the edges they were asked for.
class HandDataSet : public StubDataSet {
public:
    HandDataSet(const std::vector<std::vector<int>>& paths,
                const std::vector<std::vector<HandEdge>>& edgeLists) {
        for (const std::vector<int>& path : paths) {
            nodeIndex[HighOrderNode(path)] = int(nodes.size());
            nodes.push_back(HighOrderNode(path));
        }
        for (const std::vector<HandEdge>& list : edgeLists) {
            std::map<vec2i, float> edges;
            for (const HandEdge& e : list)
                edges[makeVec2i(e.from, e.to)] = e.weight;
            addNetwork(edges);
            networkNames.push_back("net" + std::to_string(networkNames.size()));
        }
        foWeightNames = {"Count", "Kind"};
        foWeights.resize(2);
        current = networks[0].get();
    }

    void getFONodeInfo(std::vector<std::string>& out, int const& id) override {
        out = {"Name", getFONodeName(id)};
    }
    float getFONodeWeightMin(int const& k) override { return k == 0 ? 0.0f : 1.0f; }
    float getFONodeWeightMax(int const& k) override { return k == 0 ? 10.0f : 1.0f; }
    void getEdgeAssociateHistogram(std::vector<moxNameHistogram>& out,
                                   std::vector<int> const& edgeIds) override {
        histogramEdges = edgeIds;
        out.push_back(moxNameHistogram{
            {makeMoxNameHistogramItem("a", 1), makeMoxNameHistogramItem("b", 2)}, 2, "Types"});
    }

    void setWeights(const int& k, const std::map<int, float>& values) { foWeights[k] = values; }
    int edge(const int& from, const int& to) { return current->getEdgeId(from, to); }

    std::vector<int> histogramEdges;
};

// Node ids of the hand-drawn data set.
enum { kP4 = 4, kP6 = 6, kA = 8, kB = 9, kC = 10, kD = 11, kE = 12 };

// Places 0..7 with their first-order nodes (ids 0..7) and
//   A = [0, 1] (id 8), B = [2, 1] (id 9), C = [3, 0, 1] (id 10): current place 1, histories 0 / 2 / 3,0;
//   D = [4, 5] (id 11); E = [6, 1] (id 12), used in the second network only.
// Network 0: A -> P4 (0.3), A -> P6 (0.7), B -> P4 (1), C -> P7 (1), D -> P6, P4 -> P6.
// Network 1: A -> P4 (0.7), A -> P6 (0.3), B -> P4 (0.5), B -> P5 (0.5), D -> P6, E -> P7.
inline std::unique_ptr<HandDataSet> makeHandDataSet() {
    std::vector<std::vector<int>> paths;
    for (int place = 0; place < 8; ++place)
        paths.push_back({place});
    paths.push_back({0, 1});
    paths.push_back({2, 1});
    paths.push_back({3, 0, 1});
    paths.push_back({4, 5});
    paths.push_back({6, 1});
    std::vector<HandEdge> first = {{kA, 4, 3}, {kA, 6, 7}, {kB, 4, 5}, {kC, 7, 2}, {kD, 6, 4}, {kP4, 6, 2}};
    std::vector<HandEdge> second = {{kA, 4, 7}, {kA, 6, 3}, {kB, 4, 5}, {kB, 5, 5}, {kD, 6, 4}, {kE, 7, 1}};
    auto data = std::make_unique<HandDataSet>(paths, std::vector<std::vector<HandEdge>>{first, second});
    data->setWeights(0, {{4, 1.0f}, {6, 9.0f}});
    data->setWeights(1, {{4, 2.0f}});
    return data;
}

// A data set of many sources with one history place each: sources 0..2 share the height of their
// two history places (p below q by index, both at mean display index 1), and extra sources each
// add one history place of their own, so the history count is 2 + extra.
inline std::unique_ptr<HandDataSet> makeCrowdedDataSet(const int& extra) {
    const int sources = 3 + extra;
    const int target = 1000;
    std::vector<std::vector<int>> paths = {{target}};
    std::vector<HandEdge> edges;
    std::vector<int> historyOf = {500, 501, 500};
    for (int k = 0; k < extra; ++k)
        historyOf.push_back(600 + k);
    for (int i = 0; i < sources; ++i) {
        paths.push_back({historyOf[i], i});
        edges.push_back({int(paths.size()) - 1, 0, 1.0f});
    }
    return std::make_unique<HandDataSet>(paths, std::vector<std::vector<HandEdge>>{edges});
}

// A view of its own per test over the hand-drawn data set, and the mouse as the viewport hands it
// over.
class SourceTargetFixture : public ::testing::Test {
protected:
    void SetUp() override {
        MessageCapture quiet;  // the hand-drawn places have no distribution to compare with
        data = makeHandDataSet();
    }

    // Where a test program shows the view.
    virtual void attach(MoxSourceTargetDisplayWidget*) {}

    // Each view gets a name of its own: the registry keeps the observers of deleted views.
    MoxSourceTargetDisplayWidget* makeView(HighOrderNetworkData* dataSet, const std::string& name = "") {
        static int serial = 0;
        viewName = name.empty() ? "ST Test " + std::to_string(++serial) : name;
        view.reset(new MoxSourceTargetDisplayWidget(kViewX, kViewY, kViewWidth, kViewHeight, viewName));
        view->setMoxData(dataSet);
        attach(view.get());
        return view.get();
    }

    MoxSourceTargetDisplayWidget* makeSelectedView(const std::vector<int>& ids = {kA, kB, kC}) {
        makeView(data.get());
        view->setSelectedHONodes(ids);
        return view.get();
    }

    // Mouse events as the viewport hands them over.
    void press(const vec2f& p, const int& button) {
        MouseEvent e{p, button};
        view->mousePressEvent(e);
        view->getPreviousMouseEvent() = e;
    }
    void move(const vec2f& p) { view->mouseMoveEvent(MouseEvent{p, 0}); }
    void release(const vec2f& p) {
        view->mouseReleaseEvent(MouseEvent{p, view->getPreviousMouseEvent().button});
        view->resetInRotationStatus();
        view->getPreviousMouseEvent().button = 0;
    }
    void click(const vec2f& p) {
        press(p, kLeft);
        release(p);
    }
    void box(const vec2f& a, const vec2f& b) {
        press(a, kLeft);
        move(b);
        release(b);
    }

    void setFloat(const std::string& item, const float& value) {
        DataManager::sharedManager()->setFloatValue(viewName + item, value);
    }
    void setEnum(const std::string& item, const int& value) {
        DataManager::sharedManager()->setEnumValue(viewName + item, value);
    }

    int displayIndexOf(const int& id) const {
        const std::vector<int>& ids = view->getSourceIds();
        auto it = std::find(ids.begin(), ids.end(), id);
        return it == ids.end() ? -1 : int(it - ids.begin());
    }
    // Display index of the history node of a place.
    int historyIndexOf(const int& place) const {
        for (int i = view->getNumSources(); i < view->getNumDisplayNodes(); ++i) {
            if (view->getNodeFOIds()[i] == place)
                return i;
        }
        return -1;
    }
    int targetIndexOf(const int& place) const {
        const std::vector<int>& places = view->getTargetFOIds();
        auto it = std::find(places.begin(), places.end(), place);
        return it == places.end() ? -1 : int(it - places.begin());
    }
    vec2f targetPos(const int& place) const { return view->getTargetPositions()[targetIndexOf(place)]; }
    vec2f historyPos(const int& place) const { return view->getNodePositions()[historyIndexOf(place)]; }
    vec2f sourcePos(const int& id) const { return view->getNodePositions()[displayIndexOf(id)]; }
    int rankOfLabel(const int& label) const {
        const std::vector<int>& kept = view->getVisibleLabels();
        auto it = std::find(kept.begin(), kept.end(), label);
        return it == kept.end() ? -1 : int(it - kept.begin());
    }

    std::unique_ptr<HandDataSet> data;
    std::unique_ptr<MoxSourceTargetDisplayWidget> view;
    std::string viewName;
};

}  // namespace source_target_test

#endif
