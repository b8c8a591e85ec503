// A data set whose places are the ids 0 to 15, loaded from a folder with the shared loading steps;
// used by the fuzz targets of the network, attribute and meta files.
#ifndef MOXVIEW_FUZZ_DATA_SET_H
#define MOXVIEW_FUZZ_DATA_SET_H

#include <algorithm>
#include <string>
#include <vector>

#include "HighOrderNetworkData.h"

// A data set whose high-order nodes are valid only when every id lies in 0 to 15, and whose
// first-order queries return empty, zero or generated values, so the shared readers run without
// place data.
class FuzzDataSet final : public HighOrderNetworkData {
public:
    static int const numPlaces = 16;

    FuzzDataSet() = default;
    explicit FuzzDataSet(std::string const& dir) {
        // dir is joined directly to the file names, so it needs a trailing separator; network 0 is
        // made current only when loading succeeds.
        if (loadNetworks(dir, dir + "avg_network.csv", dir + "attribs.csv"))
            setNetwork(0);
    }
    ~FuzzDataSet() = default;

    void setNetwork(int const& i) override { makeNetworkCurrent(i); }
    void setNetwork(int const& i, int const& j) override { makeDifferenceNetworkCurrent(i, j); }
    // An empty id list passes, since all_of holds over no elements.
    bool isHONodeValid(std::vector<int>& ids) override {
        return std::all_of(ids.begin(), ids.end(), [](int id) { return id >= 0 && id < numPlaces; });
    }
    // Id 7 gives "P7".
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
    // Minimum and maximum are both 0 for every network.
    float getFONodeWeightMin(int const&) override { return 0.0f; }
    float getFONodeWeightMax(int const&) override { return 0.0f; }
    void getFONodeGroup(std::map<int, int>& out, int const&) override { out.clear(); }
    void getEdgeAssociateHistogram(std::vector<moxNameHistogram>&, int const&) override {}
    void getEdgeAssociateHistogram(std::vector<moxNameHistogram>&, std::vector<int> const&) override {}
};

#endif
