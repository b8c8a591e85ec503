// The taxi region table, loaded with a fixed network folder: a loaded data set has regions, every
// network node names regions only, every region has a name and a borough, and every location it
// gives lies on the map.
#include "FuzzSupport.h"
#include "MapRange.h"
#include "TaxiDataManager.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
    // The fixed network folder is written once per process, and only the region table changes with
    // each input. Its networks name places up to 9, so a short region table decides which of them
    // count as regions.
    static bool const filesWritten = [] {
        writeFuzzFile("taxi/Jul_Aug/meta.json", "{\"networks\": [\"jul.csv\", \"aug.csv\"]}");
        writeFuzzFile("taxi/Jul_Aug/jul.csv", "0,1,5\n1,0,3\n1,2,1\n1|0,2,2\n2,3,1\n7|2,3,1\n");
        writeFuzzFile("taxi/Jul_Aug/aug.csv", "0,1,4\n1,2,2\n9,1,1\n");
        writeFuzzFile("taxi/Jul_Aug/avg_network.csv", "0,1,4.5\n1,2,1.5\n");
        writeFuzzFile("taxi/Jul_Aug/avg-network-honodes.csv", "0,1.5,2.5,3\n1|0,4,5,6\n");
        return true;
    }();
    FUZZ_CHECK(filesWritten);
    // The fuzz input becomes the region table.
    writeFuzzFile("taxi/NYCPOI.csv", std::string_view(reinterpret_cast<char const*>(data), size));

    TaxiDataManager taxi(fuzzFolder() + "taxi/");
    // A data set that did not load must offer no network.
    if (!taxi.isLoaded()) {
        FUZZ_CHECK(taxi.getMox() == nullptr);
        return 0;
    }
    int const numRegions = taxi.getNumRegions();
    FUZZ_CHECK(numRegions > 0);
    // Two networks, one for each entry of meta.json.
    FUZZ_CHECK(taxi.getNumNetwork() == 2);
    for (int k = 0; k < taxi.getNumNetwork(); ++k) {
        HighOrderNetwork* network = taxi.getNetwork(k);
        // The ends of every edge, through each place on their paths, must name a loaded region.
        for (HighOrderEdge const& edge : network->getEdges())
            for (int end : {edge.from, edge.to})
                for (int place : network->getNode(end).path)
                    FUZZ_CHECK(place >= 0 && place < numRegions);
    }
    std::map<int, vec2f> locations;
    taxi.getFONodeLocations(locations);
    for (auto const& [region, location] : locations)
        FUZZ_CHECK(region >= 0 && region < numRegions && isOnMap(location));
    std::map<int, int> boroughs;
    taxi.getFONodeGroup(boroughs, 0);
    // Exactly one borough entry per region.
    FUZZ_CHECK(int(boroughs.size()) == numRegions);
    std::vector<std::string> info;
    for (int r = 0; r < numRegions; ++r) {
        FUZZ_CHECK(boroughs[r] >= 0 && boroughs[r] < numRegions);
        taxi.getFONodeInfo(info, r);
        // Four info fields, the second being the region's name.
        FUZZ_CHECK(info.size() == 4 && info[1] == taxi.getFONodeName(r));
    }
    // The index one past the last region falls back to this fixed name.
    FUZZ_CHECK(taxi.getFONodeName(numRegions) == "Unknown Region");
    return 0;
}
