// The circular view's tests share its start state, the data set and the geometry helpers.
#ifndef MOXVIEW_TESTS_CIRCULAR_TEST_SUPPORT_H
#define MOXVIEW_TESTS_CIRCULAR_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "DataManager.h"
#include "HighOrderNetwork.h"
#include "MoxCircularDisplayWidget.h"
#include "TaxiDataManager.h"
#include "TestDataSet.h"

namespace circular_test {

const float kTwoPi = 6.2831855f;
const int kViewWidth = 300;
const int kViewHeight = 400;

// Registry observers are never removed, so the view of these tests lives as long as the process:
// a deleted view would still be told of later changes of its parameters. Its own name keeps its
// parameters apart from the "Agg Display" of other tests, and the message center routes nothing
// from it, so these tests see the view alone.
const char* const kViewName = "Circular Test View";

inline std::string parameter(const std::string& suffix) {
    return std::string(kViewName) + "." + suffix;
}

inline void setBool(const std::string& name, bool value) {
    DataManager::sharedManager()->setBoolValue(parameter(name), value);
}

inline int inUseCount(const HighOrderNetwork& net) {
    int n = 0;
    for (int i = 0; i < net.getNumNodes(); ++i)
        n += net.isNodeInUse(i);
    return n;
}

inline std::set<int> allChildren(const HighOrderNetwork& agg) {
    std::set<int> children;
    for (int a = 0; a < agg.getNumNodes(); ++a)
        for (int c : agg.getChildrensOfAggNode(a))
            children.insert(c);
    return children;
}

// What every test of the circular view starts from: the view of this test program on the shared
// data set's first network, every parameter at its default.
class CircularViewFixture : public ::testing::Test {
protected:
    void SetUp() override {
        data = sharedTestDataSet();
        ASSERT_NE(data, nullptr);
        ASSERT_GT(data->getNumNetwork(), 1);
        view = sharedView();
        data->setNetwork(0);
        resetParameters();
        view->setMoxData(data);
    }

    // Later tests of other views expect the data set's first network.
    void TearDown() override {
        if (data)
            data->setNetwork(0);
    }

    // The one view of the program, which lives as long as the process.
    virtual MoxCircularDisplayWidget* sharedView() = 0;

    void resetParameters() {
        DataManager* registry = DataManager::sharedManager();
        setBool("Use Subgraph", false);
        setBool("Exact Group", false);
        setBool("Display In-Group Edges", true);
        setBool("Display Between-Group Edges", true);
        registry->setEnumValue(parameter("Node Weight"), 1);
        registry->setFloatValue(parameter("Edge Straightening"), 0.03f);
        registry->setFloatValue(parameter("Edge Opacity"), 3.0f);
    }

    vec2f center() const { return makeVec2f(kViewWidth / 2.0f, kViewHeight / 2.0f); }

    vec2f pointAt(float angle, float distance) const {
        return center() + makeVec2f(distance * std::sin(angle), distance * std::cos(angle));
    }

    float sectorStart(int p) const { return p == 0 ? 0.0f : view->getCumulativeAngles()[p - 1]; }
    float sectorMiddle(int p) const { return 0.5f * (sectorStart(p) + view->getCumulativeAngles()[p]); }

    int widestPosition() const {
        int best = 0;
        for (int p = 0; p < int(view->getNodeOrder().size()); ++p)
            if (view->getCumulativeAngles()[p] - sectorStart(p) >
                view->getCumulativeAngles()[best] - sectorStart(best))
                best = p;
        return best;
    }

    void press(const vec2f& pos, int button = 1) { view->mousePressEvent(MouseEvent{pos, button}); }

    void pressSector(int p) { press(pointAt(sectorMiddle(p), view->getRadius() + view->getRingWidth())); }

    TaxiDataManager* data = nullptr;
    MoxCircularDisplayWidget* view = nullptr;
};

}  // namespace circular_test

#endif
