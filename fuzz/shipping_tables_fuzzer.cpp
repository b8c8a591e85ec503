// The shipping tables (ports, eco-realms, the two PageRank files, the vessel type and month counts,
// the vessel list and the observations), one part of the input each, with fixed network files:
// every index a port holds names an entry, counts are never negative, histograms never show a
// negative bar, and the counts files read back what their writers write.
#include "FuzzSupport.h"
#include "GlobalShippingDataManager.h"

namespace {

// Paths are relative to the ship folder. Positions 6 and 7, the vessel list and the observations,
// are read again below by index, so the order matters.
char const* const tablePaths[] = {"Species-data/AllPortDataWithArcticUltimateSolved.csv",
                                  "Species-data/ecoregion-realm.csv",
                                  "data/pagerank-travik-mo1-ms10.csv",
                                  "data/pagerank-travik-mo5-ms10.csv",
                                  "data/vessels_type_counts.csv",
                                  "data/vessels_time_counts.csv",
                                  "vessels.csv",
                                  "observations.csv"};
// Sets how many parts the input is split into, one for each table.
size_t const numTables = std::size(tablePaths);

// Expects exactly two histograms: the first with at most ten bars, the second with twelve, and no
// bar or maximum below zero.
void checkHistograms(std::vector<moxNameHistogram> const& histograms) {
    FUZZ_CHECK(histograms.size() == 2);
    FUZZ_CHECK(histograms[0].items.size() <= 10 && histograms[1].items.size() == 12);
    for (moxNameHistogram const& histogram : histograms) {
        FUZZ_CHECK(histogram.maxValue >= 0);
        for (moxNameHistogramItem const& item : histogram.items)
            FUZZ_CHECK(item.value >= 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
    // The network files are written once per process. Their nodes name ports 0, 10, 20, 30 and 40,
    // so the fuzzed port table decides which of them exist.
    static bool const filesWritten = [] {
        writeFuzzFile("ship/Species-data/meta.json", "{\"networks\": [\"n1.csv\", \"n2.csv\"]}");
        writeFuzzFile("ship/Species-data/n1.csv", "10,20,5\n20,30,3\n20|10,30,2\n30,10,1\n");
        writeFuzzFile("ship/Species-data/n2.csv", "10,20,1\n30,40,2\n0,10,1\n");
        writeFuzzFile("ship/Species-data/avg_network.csv", "10,20,3\n");
        writeFuzzFile("ship/Species-data/avg_network_attribs.csv", "10,1,2,0\n");
        return true;
    }();
    FUZZ_CHECK(filesWritten);
    std::string const root = fuzzFolder() + "ship/";
    // Each part of the input is written over its own table file before every load.
    std::vector<std::string_view> const parts = fuzzParts(data, size, numTables);
    for (size_t k = 0; k < numTables; ++k)
        writeFuzzFile(std::string("ship/") + tablePaths[k], parts[k]);

    GlobalShippingDataManager shipping(root);
    if (!shipping.isLoaded())
        return 0;
    // Each port must be stored under its own id, and its country, eco-region and eco-realm indices
    // must fall inside the matching name lists.
    for (auto const& [id, port] : shipping.getPorts()) {
        FUZZ_CHECK(port.id == id);
        FUZZ_CHECK(port.countryIdx >= 0 && port.countryIdx < int(shipping.getCountryNames().size()));
        FUZZ_CHECK(port.ecoRegionIdx >= 0 && port.ecoRegionIdx < int(shipping.getEcoRegionNames().size()));
        FUZZ_CHECK(port.ecoRealmIdx >= 0 && port.ecoRealmIdx < int(shipping.getEcoRealmNames().size()));
        std::vector<std::string> info;
        shipping.getFONodeInfo(info, id);
        // Every port gives exactly twelve info fields.
        FUZZ_CHECK(info.size() == 12);
    }
    for (int k = 0; k < shipping.getNumNetwork(); ++k)
        for (HighOrderNode const& node : shipping.getNetwork(k)->getNodes())
            for (int place : node.path)
                FUZZ_CHECK(shipping.getPorts().count(place) == 1);
    for (auto const& counts : shipping.getVesselTypeCounts())
        for (auto const& entry : counts)
            FUZZ_CHECK(entry.second >= 0);
    for (auto const& counts : shipping.getVesselTimeCounts())
        for (int count : counts)
            FUZZ_CHECK(count >= 0);

    int const numEdges = shipping.getMox()->getNumEdges();
    std::vector<int> allEdges;
    // The loop also asks for -1, numEdges and numEdges + 1, which are out of range. For numEdges 5
    // it makes eight calls, e = -1 to 6, and each must still give two well-formed histograms.
    for (int e = -1; e <= numEdges + 1; ++e) {
        std::vector<moxNameHistogram> histograms;
        shipping.getEdgeAssociateHistogram(histograms, e);
        checkHistograms(histograms);
        allEdges.push_back(e);
    }
    std::vector<moxNameHistogram> histograms;
    // The list overload gets every index above, the out-of-range ones included.
    shipping.getEdgeAssociateHistogram(histograms, allEdges);
    checkHistograms(histograms);

    // The writers' files read back as the same counts.
    std::vector<std::map<std::string, int>> typeCounts = shipping.getVesselTypeCounts();
    std::vector<std::vector<int>> timeCounts = shipping.getVesselTimeCounts();
    // The counts are written by the writers and then read back by the readers, and must come back
    // equal.
    FUZZ_CHECK(shipping.write_vessel_type_counts(typeCounts) &&
               shipping.write_vessel_time_counts(timeCounts));
    std::vector<std::map<std::string, int>> typeCountsAgain;
    std::vector<std::vector<int>> timeCountsAgain;
    FUZZ_CHECK(shipping.read_vessel_type_counts(typeCountsAgain) &&
               shipping.read_vessel_time_counts(timeCountsAgain));
    FUZZ_CHECK(typeCountsAgain == typeCounts);
    FUZZ_CHECK(timeCountsAgain == timeCounts);

    // The converters give twelve months and counts per edge of the network.
    std::map<int, std::string> vesselTypes;
    // The result is not checked: vesselTypes holds whatever the vessel list yields and only feeds
    // the observation reader.
    GlobalShippingDataManager::read_vessels_types(vesselTypes, (root + tablePaths[6]).c_str());
    std::vector<std::map<std::string, int>> observedTypes;
    std::vector<std::vector<int>> observedMonths;
    FUZZ_CHECK(GlobalShippingDataManager::read_observations(
        observedTypes, observedMonths, vesselTypes, shipping.getMox(), (root + tablePaths[7]).c_str()));
    // One type map and one month row per edge of the first network.
    FUZZ_CHECK(int(observedTypes.size()) == numEdges && int(observedMonths.size()) == numEdges);
    for (auto const& months : observedMonths) {
        FUZZ_CHECK(months.size() == 12);
        for (int count : months)
            FUZZ_CHECK(count >= 0);
    }
    // Whatever a vessel type is called, its counts come back under the same name.
    FUZZ_CHECK(shipping.write_vessel_type_counts(observedTypes));
    typeCountsAgain.clear();
    FUZZ_CHECK(shipping.read_vessel_type_counts(typeCountsAgain));
    FUZZ_CHECK(typeCountsAgain == observedTypes);
    return 0;
}
