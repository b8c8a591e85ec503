// The shipping data set: ship movements between sea ports, each port with country, eco-region and
// realm, location, water temperature and salinity and two PageRank values, and per edge the counts
// of vessel types and of movements per month. Port ids are the first-order node ids.
#ifndef MOXVIEW_GLOBAL_SHIPPING_DATA_MANAGER_H
#define MOXVIEW_GLOBAL_SHIPPING_DATA_MANAGER_H

#include <map>
#include <string>
#include <vector>

#include "HighOrderNetworkData.h"
#include "typeOperation.h"

// "JAN" to "DEC": the bars of the "Time" histogram.
extern std::string months[12];

struct PortInfoType {
    int id;
    vec2f location;  // longitude, latitude
    int countryIdx;
    int ecoRegionIdx;
    int ecoRealmIdx;
    float temperature;
    float salinity;
    float foPageRank;
    float hoPageRank;
    std::string name;
};

class GlobalShippingDataManager final : public HighOrderNetworkData {
public:
    // Loads the data set from "./Species-data/" and "./data/", relative to the working directory.
    GlobalShippingDataManager();
    // Loads the same files below another root folder, whose path ends with "/". Check isLoaded()
    // afterwards.
    explicit GlobalShippingDataManager(std::string const& root);

    void setNetwork(int const& i) override;
    void setNetwork(int const& i, int const& j) override;
    bool isHONodeValid(std::vector<int>& ids) override;
    std::string getFONodeName(int const& id) override;
    void getFONodeInfo(std::vector<std::string>& out, int const& id) override;
    void getFONodesInfo(std::vector<std::string>& out, std::vector<int> const& ids, int const& k) override;
    void getFONodeLocations(std::map<int, vec2f>& out) override;
    float getFONodeWeightMin(int const& k) override;
    float getFONodeWeightMax(int const& k) override;
    // Kind 0 groups ports by eco-realm; any other kind leaves out untouched.
    void getFONodeGroup(std::map<int, int>& out, int const& kind) override;
    void getEdgeAssociateHistogram(std::vector<moxNameHistogram>& out, int const& edgeId) override;
    void getEdgeAssociateHistogram(std::vector<moxNameHistogram>& out,
                                   std::vector<int> const& edgeIds) override;
    void getFONodesInfo(std::vector<std::string>& out, std::vector<int> const& ids, int const& k,
                        std::vector<int>& rowIds) override;

    // Port id -> eco-realm index; out is emptied first.
    void getPortEcoRealmIds(std::map<int, int>& out);

    std::map<int, PortInfoType> const& getPorts() const { return ports; }
    std::vector<std::string> const& getCountryNames() const { return countryNames; }
    std::vector<std::string> const& getEcoRegionNames() const { return ecoRegionNames; }
    std::vector<std::string> const& getEcoRealmNames() const { return ecoRealmNames; }
    std::vector<std::map<std::string, int>> const& getVesselTypeCounts() const { return vesselTypeCounts; }
    std::vector<std::vector<int>> const& getVesselTimeCounts() const { return vesselTimeCounts; }

    // Readers of the data-set tables; each returns false when its file cannot be opened.
    bool read_port(std::map<std::string, int>& countryIndex, std::map<std::string, int>& ecoRegionIndex,
                   std::map<int, PortInfoType>& ports);
    // Without the table every port falls back to the realm "Fresh Water Regions".
    bool read_ecorealm(std::map<std::string, int>& ecoRealmIndex, std::map<std::string, int>& ecoRegionIndex,
                       std::map<int, PortInfoType>& ports);
    bool read_fo_rank(std::map<int, PortInfoType>& ports);
    bool read_ho_rank(std::map<int, PortInfoType>& ports);
    bool read_vessel_type_counts(std::vector<std::map<std::string, int>>& vesselTypeCounts);
    bool read_vessel_time_counts(std::vector<std::vector<int>>& vesselTimeCounts);
    static void createNameArray(std::map<std::string, int> const& index, std::vector<std::string>& names);

    // Writers of the two counts files, in the format their readers read.
    bool write_vessel_type_counts(std::vector<std::map<std::string, int>> const& vesselTypeCounts);
    bool write_vessel_time_counts(std::vector<std::vector<int>> const& vesselTimeCounts);

    // Converters from a vessel list and raw observations to the per-edge counts of the writers.
    static char const* const vesselListPath;
    static char const* const observationsPath;
    // Vessel id -> type word.
    static bool read_vessels_types(std::map<int, std::string>& types, char const* path = vesselListPath);
    static bool read_observations(std::vector<std::map<std::string, int>>& typeCounts,
                                  std::vector<std::vector<int>>& timeCounts,
                                  std::map<int, std::string>& types, HighOrderNetwork* network,
                                  char const* path = observationsPath);

    // Appends the histograms "Types" (at most ten bars, the smallest merged into "OTH") and "Time"
    // (twelve months; counts missing from monthCounts count as 0).
    static void genHistogram(std::vector<moxNameHistogram>& out, std::map<std::string, int> const& types,
                             std::vector<int> const& monthCounts);

private:
    bool isPort(int const& id) const { return ports.count(id) != 0; }
    bool readRank(std::string const& path, float PortInfoType::*rank, std::map<int, PortInfoType>& ports);
    // The weights that belong to the ports alone; weight 0 follows the network and is set by setNetwork.
    void setPortWeights();
    void computeWeightRanges();

    std::string root;
    std::map<std::string, int> countryIndex;
    std::map<std::string, int> ecoRegionIndex;
    std::map<std::string, int> ecoRealmIndex;
    std::vector<std::string> countryNames;
    std::vector<std::string> ecoRegionNames;
    std::vector<std::string> ecoRealmNames;
    std::map<int, PortInfoType> ports;
    std::vector<float> weightMin;
    std::vector<float> weightMax;
    std::vector<std::map<std::string, int>> vesselTypeCounts;
    std::vector<std::vector<int>> vesselTimeCounts;
};

#endif
