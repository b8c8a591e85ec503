// The taxi data set loaded at start: taxi trips between the regions of New York City, each region
// with a name, a borough and a map location. Region ids are the positions of the regions in the
// region table.
#ifndef MOXVIEW_TAXI_DATA_MANAGER_H
#define MOXVIEW_TAXI_DATA_MANAGER_H

#include <map>
#include <string>
#include <vector>

#include "HighOrderNetworkData.h"
#include "typeOperation.h"

struct TaxiRegionInfoType {
    int nameIdx;
    int boroughIdx;
    // (longitude, latitude) as written; NaN for a coordinate that could not be read.
    vec2f location;
};

class TaxiDataManager final : public HighOrderNetworkData {
public:
    // Loads the built-in data set from "../../data/NYC-data/", relative to the working directory.
    TaxiDataManager();
    // Loads the same files from another folder, whose path ends with "/": "NYCPOI.csv" and the
    // data-set directory "Jul_Aug/". Check isLoaded() afterwards.
    explicit TaxiDataManager(std::string const& folder);

    void setNetwork(int const& i) override;
    void setNetwork(int const& i, int const& j) override;
    bool isHONodeValid(std::vector<int>& ids) override;
    std::string getFONodeName(int const& id) override;
    void getFONodeInfo(std::vector<std::string>& out, int const& id) override;
    void getFONodesInfo(std::vector<std::string>& out, std::vector<int> const& ids, int const& k) override;
    // Region id -> location, for the regions whose location lies on the map.
    void getFONodeLocations(std::map<int, vec2f>& out) override;
    float getFONodeWeightMin(int const& k) override;
    float getFONodeWeightMax(int const& k) override;
    // Region id -> borough index; kind is ignored and out is not emptied first.
    void getFONodeGroup(std::map<int, int>& out, int const& kind) override;
    // Taxi edges carry no histograms: out stays as passed.
    void getEdgeAssociateHistogram(std::vector<moxNameHistogram>& out, int const& edgeId) override;
    void getEdgeAssociateHistogram(std::vector<moxNameHistogram>& out,
                                   std::vector<int> const& edgeIds) override;
    void getFONodesInfo(std::vector<std::string>& out, std::vector<int> const& ids, int const& k,
                        std::vector<int>& rowIds) override;

    // "Higher-Order Nodes", then the name of each id; out is emptied first.
    void getHONodesInfo(std::vector<std::string>& out, std::vector<int> const& ids);
    int getNumRegions() const { return int(regions.size()); }

    // Reads the region table: one region per data line, names and boroughs numbered in order of
    // first appearance. False, changing nothing, when the table cannot be opened.
    bool readRegions(std::vector<std::string>& regionNames, std::vector<std::string>& boroughNames,
                     std::vector<TaxiRegionInfoType>& regions);

private:
    bool isRegion(int const& id) const { return id >= 0 && id < int(regions.size()); }
    // Weight names and the borough weight, which do not change with the network; weight 0 follows
    // the network and is set by setNetwork.
    void setRegionWeights();

    std::string folder;
    std::vector<std::string> regionNames;
    std::vector<TaxiRegionInfoType> regions;
    std::vector<std::string> boroughNames;
};

#endif
