// The base of the data sets the view tests build in memory: networks are made current as a loaded
// data set makes them, first-order place k is named "P<k>", and every other piece of first-order
// knowledge is empty. A test data set fills its lists in its constructor and overrides only what
// its view needs.
#ifndef MOXVIEW_TESTS_STUB_DATA_SET_H
#define MOXVIEW_TESTS_STUB_DATA_SET_H

#include <map>
#include <string>
#include <vector>

#include "HighOrderNetworkData.h"

class StubDataSet : public HighOrderNetworkData {
public:
    void setNetwork(int const& i) override { makeNetworkCurrent(i); }
    void setNetwork(int const& i, int const& j) override { makeDifferenceNetworkCurrent(i, j); }
    bool isHONodeValid(std::vector<int>&) override { return true; }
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
};

#endif
