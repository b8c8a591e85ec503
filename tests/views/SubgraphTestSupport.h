// Hand-made data sets and view construction shared by the subgraph view's tests.
#ifndef MOXVIEW_TESTS_SUBGRAPH_TEST_SUPPORT_H
#define MOXVIEW_TESTS_SUBGRAPH_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DataManager.h"
#include "Diagnostics.h"
#include "HighOrderNetwork.h"
#include "MessageCenterStandIns.h"
#include "MoxSubgraphDisplayWidget.h"
#include "StubDataSet.h"
#include "TempFolder.h"

const int kViewWidth = 600;
const int kViewHeight = 440;

// One node list, a few networks over it, positions on a grid and given groups.
class SmallData : public StubDataSet {
public:
    SmallData(std::vector<std::vector<int>> const& paths, std::vector<std::map<vec2i, float>> const& edgeSets,
              std::vector<int> const& groups, int gridWidth) {
        for (auto const& path : paths)
            nodes.emplace_back(path);
        // The statistics' diagnostics about hand-made nodes are of no interest here.
        MessageCapture quiet;
        for (size_t i = 0; i < edgeSets.size(); ++i) {
            networkEdges.push_back(edgeSets[i]);
            addNetwork(edgeSets[i]);
            networkNames.push_back("net" + std::to_string(i));
        }
        const int n = int(edgeSets.size());
        diffMatrix.assign(n, std::vector<float>(n, 0.0f));
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                diffMatrix[i][j] = i == j ? 0.0f : 0.55f + 0.02f * std::abs(i - j);
        for (int j = 0; j + 1 < n; ++j)
            neighborDiffs.push_back(0.6f + 0.01f * j);
        for (int k = 0; k < int(paths.size()); ++k)
            hoNodePositions.push_back(makeVec2f(float(k % gridWidth * 10), float(k / gridWidth * 10)));
        hoNodeGroups = groups;
        current = networks.empty() ? nullptr : networks[0].get();
    }
};

// Twelve nodes; node k is the place k except 3 = [3, 5], 4 = [0, 4], 7 = [7, 5] and 9 = [1, 4].
// Nodes 0-4 are in group 1, nodes 5-11 in group 2. Network 0 (and every third one after it):
// 8 -> 0, 1, 2; 5 -> 3, 6, 7; 4 -> 10; 9 -> 11; 2 -> 11; 6 -> 8; 0 -> 1, every weight 1. Network 1
// lacks 5 -> 7 and adds 7 -> 8 and 11 -> 0; network 2 adds 10 -> 11 to network 0.
inline std::unique_ptr<SmallData> makeSmallData(int numNetworks) {
    std::vector<std::vector<int>> paths = {{0}, {1},    {2}, {3, 5}, {0, 4}, {5},
                                           {6}, {7, 5}, {8}, {1, 4}, {10},   {11}};
    std::map<vec2i, float> base;
    for (auto const& e : std::vector<vec2i>{
             {8, 0}, {8, 1}, {8, 2}, {5, 3}, {5, 6}, {5, 7}, {4, 10}, {9, 11}, {2, 11}, {6, 8}, {0, 1}})
        base[e] = 1.0f;
    std::map<vec2i, float> changed = base;
    changed.erase(makeVec2i(5, 7));
    changed[makeVec2i(7, 8)] = 1.0f;
    changed[makeVec2i(11, 0)] = 1.0f;
    std::map<vec2i, float> grown = base;
    grown[makeVec2i(10, 11)] = 1.0f;
    std::vector<std::map<vec2i, float>> sets;
    for (int i = 0; i < numNetworks; ++i)
        sets.push_back(i % 3 == 0 ? base : i % 3 == 1 ? changed : grown);
    return std::make_unique<SmallData>(paths, sets, std::vector<int>{1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2}, 4);
}

// A hub, node 0, passing flow to nodes 1..spokes, each of which passes it on to node spokes + k.
// Network 1 keeps only the edge 0 -> 1. Groups are the ids modulo 3.
inline std::unique_ptr<SmallData> makeStarData(int spokes) {
    std::vector<std::vector<int>> paths;
    std::vector<int> groups;
    for (int k = 0; k <= 2 * spokes; ++k) {
        paths.push_back({k});
        groups.push_back(k % 3);
    }
    std::map<vec2i, float> star;
    for (int k = 1; k <= spokes; ++k) {
        star[makeVec2i(0, k)] = 1.0f;
        star[makeVec2i(k, spokes + k)] = 1.0f;
    }
    std::map<vec2i, float> single = {{makeVec2i(0, 1), 1.0f}};
    return std::make_unique<SmallData>(paths, std::vector<std::map<vec2i, float>>{star, single}, groups, 8);
}

// The message center looks every participant up at each message, and the registry reports each
// name it does not know. Names no test has registered yet are registered empty, once.
inline void registerMissingParticipants() {
    static const bool registered = [] {
        DataManager* registry = DataManager::sharedManager();
        MessageCapture quiet;
        for (const char* name : kParticipants) {
            bool ok = false;
            registry->getPointerValue(name, ok);
            if (!ok)
                registry->createPointer(name, 0, nullptr);
        }
        return true;
    }();
    (void)registered;
}

// Registry observers are never removed, so every view gets a name of its own: a later view of the
// same name would share its parameters with a deleted one. Such a name also matches no sender of
// the message center, which keeps these views' messages from reaching other tests' views.
inline std::unique_ptr<MoxSubgraphDisplayWidget> makeSubgraphView(HighOrderNetworkData* data) {
    registerMissingParticipants();
    static int created = 0;
    auto view = std::make_unique<MoxSubgraphDisplayWidget>(0, 0, kViewWidth, kViewHeight,
                                                           "Subgraph Test " + std::to_string(++created));
    if (data != nullptr) {
        view->setData(data);
        view->setMoxAttribs(data->getHONodePositions(), data->getHONodeGroups());
    }
    return view;
}

// The view over the twelve-node data set above: tracing forward from [8, 5] passes node 8's flow
// to the group-1 nodes 0, 1, 2 and node 5's to node 3 (group 1) and nodes 6, 7 (group 2).
class SubgraphTracingTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = makeSmallData(3);
        view = makeSubgraphView(data.get());
    }

    // The two trace steps that give the contributions of nodes 8 and 5.
    void traceHistogramExample() {
        view->setSelectedHOSubgraph({8, 5});
        view->trace();
    }

    vec2f centre(const MoxSGHistItem& item) const { return 0.5f * (item.min + item.max); }

    std::unique_ptr<SmallData> data;
    std::unique_ptr<MoxSubgraphDisplayWidget> view;
};

// Where node 0 of the data set below lands if it is taken to be at (0, 0): the lower-left corner of
// the fitted layout, a tenth of the view's smaller side in from the view's edges.
const vec2f kWhereZeroWouldLand = makeVec2f(0.1f * kViewHeight, 0.1f * kViewHeight);

// The places 1 -> 2 -> 3 -> 4 read from files as a data set is loaded, nodes [1] to [4] numbered 0
// to 3. The attribute file has no row for [1] (node 0, the first position of the list); the other
// three lie on a diagonal from (10, 30) to (30, 10), so that nothing but node 0 taken at (0, 0)
// would be drawn at the lower left of the view.
inline std::unique_ptr<StubDataSet> loadWithAnUnpositionedNode(const TempFolder& folder) {
    folder.write("meta.json", "{\"networks\": [\"a.csv\"]}");
    folder.write("a.csv", "1,2,1\n2,3,1\n3,4,1\n");
    folder.write("avg_network.csv", "1,2,1\n2,3,1\n3,4,1\n");
    folder.write("attribs.csv", "2,10,30,1\n3,20,20,1\n4,30,10,2\n");
    MessageCapture quiet;
    return std::make_unique<StubDataSet>(folder.path());
}

#endif
