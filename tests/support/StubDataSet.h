// The data set of the tests and fuzz targets that need one without a domain: the first-order places
// are the ids 0 to 15, place k is named "P<k>", and every other piece of first-order knowledge is
// empty. It is loaded from a folder with the shared loading steps, or filled in memory by a derived
// test data set, which overrides only what its view needs.
#ifndef MOXVIEW_TESTS_STUB_DATA_SET_H
#define MOXVIEW_TESTS_STUB_DATA_SET_H

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "HighOrderNetworkData.h"

class StubDataSet : public HighOrderNetworkData {
public:
    static int const numPlaces = 16;

    StubDataSet() = default;
    // dir ends with "/"; it holds "meta.json", the network files it lists, "avg_network.csv"
    // (written when missing) and "attribs.csv". Network 0 becomes current.
    explicit StubDataSet(std::string const& dir) {
        if (loadNetworks(dir, dir + "avg_network.csv", dir + "attribs.csv"))
            setNetwork(0);
    }

    void setNetwork(int const& i) override { makeNetworkCurrent(i); }
    void setNetwork(int const& i, int const& j) override { makeDifferenceNetworkCurrent(i, j); }
    bool isHONodeValid(std::vector<int>& ids) override {
        return std::all_of(ids.begin(), ids.end(), [](int id) { return id >= 0 && id < numPlaces; });
    }
    std::string getFONodeName(int const& id) override { return "P" + std::to_string(id); }
    void getFONodeInfo(std::vector<std::string>& out, int const&) override { out.clear(); }
    void getFONodesInfo(std::vector<std::string>& out, std::vector<int> const&, int const&) override {
        out.clear();
    }
    void getFONodesInfo(std::vector<std::string>& out, std::vector<int> const&, int const&,
                        std::vector<int>& rowIds) override {
        out.clear();
        rowIds.clear();
    }
    void getFONodeLocations(std::map<int, vec2f>& out) override { out.clear(); }
    float getFONodeWeightMin(int const&) override { return 0.0f; }
    float getFONodeWeightMax(int const&) override { return 1.0f; }
    void getFONodeGroup(std::map<int, int>& out, int const&) override { out.clear(); }
    void getEdgeAssociateHistogram(std::vector<moxNameHistogram>& out, int const&) override { out.clear(); }
    void getEdgeAssociateHistogram(std::vector<moxNameHistogram>& out, std::vector<int> const&) override {
        out.clear();
    }

protected:
    // A data set filled in memory: one more network over the node list, built from edges.
    HighOrderNetwork* addNetwork(std::map<vec2i, float> const& edges) {
        networks.push_back(std::make_unique<HighOrderNetwork>());
        networks.back()->setNetwork(nodes, edges);
        return networks.back().get();
    }
};

#endif
