// The shipping data set on a handful of ports and two networks written into a temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "GlobalShippingDataManager.h"
#include "FileSizeLimit.h"
#include "dataset_fixture.h"

namespace {

// Relative path of the port table, kept in one place because several tests overwrite or delete it
// after the folder is built and before loading.
char const* const portTable = "Species-data/AllPortDataWithArcticUltimateSolved.csv";

// Port 20 is listed twice (the later line holds); the eco-region of port 40 has no realm line.
char const* const ports =
    "id,country,lat,lon,temperature,salinity,ecoregion,name\n"
    "10,Norway,59.9,10.7,8.5,30.1,North Sea,Oslo\n"
    "20,Germany,53.5,9.9,10.0,25.0,North Sea,Hamburg\n"
    "30,China,31.2,121.5,18.0,20.0,East China Sea,Shanghai\n"
    "40,Brazil,-3.1,-60.0,28.0,0.1,Amazon River,Manaus\n"
    "20,Germany,53.55,9.99,11.0,26.0,North Sea,Hamburg Port\n";

// A realm is the whole rest of its line, commas included.
char const* const realms =
    "ecoregion,realm\n"
    "North Sea,Temperate Northern Atlantic\n"
    "East China Sea,Temperate Northern Pacific, Coast\n"
    "Unused Region,Arctic\n";

// Nodes [10], [20], [30], [10, 20], then [40] from the second network. Edges of n1 in id order:
// 10->20, 20->30, 30->10, [10, 20]->30. Places 10, 20, 30, 40 have 1, 2, 1, 0 in-use nodes in n1
// and 1, 1, 1, 1 in n2.
char const* const network1 = "10,20,5\n20,30,3\n20|10,30,2\n30,10,1\n";
// The second network adds place 40 through edge 30->40, which is why port 40 has one in-use node
// in n2 and none in n1.
char const* const network2 = "10,20,1\n30,40,2\n";

// One line per edge of n1 in edge id order: a pair count, then that many name,count pairs. The
// third line, "0,", leaves edge 2 with no types; edges 0 and 3 give Tanker 5, Cargo 3 and Bulk 1,
// Cargo 1, Ferry 4.
char const* const typeCounts = "2,Tanker,5,Cargo,3,\n1,Tanker,2,\n0,\n3,Bulk,1,Cargo,1,Ferry,4,\n";
// Also one line per edge: the number of monthly counts, then the counts from January on; edge 2
// lists only three months.
char const* const timeCounts =
    "12 1 0 0 0 0 0 0 0 0 0 0 2 \n"
    "12 0 1 0 0 0 0 0 0 0 0 0 0 \n"
    "3 1 1 1 \n"
    "12 0 0 0 0 0 0 5 0 0 0 0 0 \n";

// Folder holding every file a full load reads, under Species-data/ and data/; tests that need a
// broken set rewrite or delete one of them before loading.
struct ShippingFolder : TempFolder {
    ShippingFolder() {
        write(portTable, ports);
        write("Species-data/ecoregion-realm.csv", realms);
        // The meta file names the networks in order, so n1 becomes network 0 and n2 network 1.
        write("Species-data/meta.json", "{\"networks\": [\"n1.csv\", \"n2.csv\"]}");
        write("Species-data/n1.csv", network1);
        write("Species-data/n2.csv", network2);
        // Node attributes with a single row, for port 10: of the five nodes of both networks only
        // [10] gets a position, which loading reports as 4 unpositioned nodes, the first being 20.
        write("Species-data/avg_network_attribs.csv", "10,1,2,0\n");
        // First-order ranks, read into foPageRank; 99 matches no port and adds no port entry.
        write("data/pagerank-travik-mo1-ms10.csv", "10,0.1\n20,0.2\n30,0.3\n99,0.9\n");
        // Higher-order ranks, read into hoPageRank; port 40 is absent and keeps 0, and the weight
        // PageRank Diff. is this rank less the first-order one.
        write("data/pagerank-travik-mo5-ms10.csv", "10,0.15\n20,0.1\n30,0.5\n");
        write("data/vessels_type_counts.csv", typeCounts);
        write("data/vessels_time_counts.csv", timeCounts);
    }
};

// Names of the histogram's items in the order the histogram holds them, so a whole histogram
// compares in one check.
std::vector<std::string> itemNames(moxNameHistogram const& histogram) {
    std::vector<std::string> names;
    for (auto const& item : histogram.items)
        names.push_back(item.name);
    return names;
}

// Values of the histogram's items, in the same order as itemNames.
std::vector<int> itemValues(moxNameHistogram const& histogram) {
    std::vector<int> values;
    for (auto const& item : histogram.items)
        values.push_back(item.value);
    return values;
}

using ShippingData = LoadedDataSet<GlobalShippingDataManager, ShippingFolder>;

// What loading a shipping folder prints when its files are all well formed.
std::string shippingFolderLoadingOutput(std::string const& root, bool averageFileMissing) {
    std::string const dir = root + "Species-data/";
    // The attribute file has a row for port 10 only.
    std::string const unpositioned =
        "4 nodes of the networks have no position in " + dir + "avg_network_attribs.csv (first: 20).\n";
    // averageFileMissing picks the output of a folder with no avg_network.csv yet, as a freshly
    // built ShippingFolder.
    return networkLoadingOutput(dir, averageFileMissing, "", unpositioned);
}

}  // namespace

TEST(ShippingLoading, PrintsTheProgressLines) {
    ShippingFolder folder;
    std::unique_ptr<GlobalShippingDataManager> data;
    // A fresh ShippingFolder has no avg_network.csv yet, hence true for averageFileMissing; the
    // last check shows loading writes that file.
    EXPECT_EQ(loadCapturingOutput(folder, data), shippingFolderLoadingOutput(folder.path(), true));
    EXPECT_TRUE(data->isLoaded());
    // Right after loading, the mox is network 0's own object, not a difference network.
    EXPECT_EQ(data->getMox(), data->getNetwork(0));
    EXPECT_TRUE(folder.exists("Species-data/avg_network.csv"));
}

TEST_F(ShippingData, PortsTakeTheirLastLineAndRealmsFallBackToFreshWater) {
    // Five data lines but four ports: the second line for id 20 replaces the first, name,
    // temperature and position included.
    ASSERT_EQ(data->getPorts().size(), 4u);
    PortInfoType const& hamburg = data->getPorts().at(20);
    EXPECT_EQ(hamburg.name, "Hamburg Port");
    EXPECT_EQ(hamburg.temperature, 11.0f);
    EXPECT_EQ(hamburg.location.x, 9.99f);
    EXPECT_EQ(hamburg.location.y, 53.55f);
    // foPageRank 0.2 comes from the mo1 rank file; port 40 is in neither rank file and keeps 0.
    EXPECT_EQ(hamburg.foPageRank, 0.2f);
    EXPECT_EQ(data->getPorts().at(40).hoPageRank, 0.0f);

    std::vector<std::string> const& realmNames = data->getEcoRealmNames();
    // Realms keep the realm table's order, Arctic included though no port uses it, and Fresh Water
    // Regions is appended for regions the table lacks, so Amazon River's port 40 gets index 3.
    EXPECT_EQ(realmNames,
              (std::vector<std::string>{"Temperate Northern Atlantic", "Temperate Northern Pacific, Coast",
                                        "Arctic", "Fresh Water Regions"}));
    EXPECT_EQ(data->getPorts().at(40).ecoRealmIdx, 3);
    // Port regions come first in order of first appearance, then the table's region that no port
    // names.
    EXPECT_EQ(data->getEcoRegionNames(),
              (std::vector<std::string>{"North Sea", "East China Sea", "Amazon River", "Unused Region"}));

    std::vector<std::string> info;
    // Label/value pairs, with temperature and salinity printed to two decimals.
    data->getFONodeInfo(info, 30);
    EXPECT_EQ(info, (std::vector<std::string>{
                        "Name", "Shanghai", "Country", "China", "Eco-region", "East China Sea", "Eco-realm",
                        "Temperate Northern Pacific, Coast", "Temperature", "18.00", "Salinity", "20.00"}));
    // An unknown id leaves the vector empty, so the previous call's pairs are not kept.
    data->getFONodeInfo(info, 99);
    EXPECT_TRUE(info.empty());
    EXPECT_EQ(data->getFONodeName(10), "Oslo");
    // Unknown ids fall back to a fixed name rather than an empty string.
    EXPECT_EQ(data->getFONodeName(99), "Unknown Port");
}

TEST(ShippingRealms, WithoutTheRealmTableEveryPortIsFreshWater) {
    ShippingFolder folder;
    // Without the realm table only the fresh-water realm exists, at index 0, and every port gets
    // it.
    std::filesystem::remove(folder.path() + "Species-data/ecoregion-realm.csv");
    std::unique_ptr<GlobalShippingDataManager> data;
    loadCapturingOutput(folder, data);
    EXPECT_EQ(data->getEcoRealmNames(), std::vector<std::string>{"Fresh Water Regions"});
    for (auto const& entry : data->getPorts())
        EXPECT_EQ(entry.second.ecoRealmIdx, 0);
}

TEST_F(ShippingData, SevenWeightsOfWhichOnlyTheFirstFollowsTheNetwork) {
    EXPECT_EQ(data->getFONodeWeightNames(),
              (std::vector<std::string>{"#HO Nodes", "FO PageRank", "HO PageRank", "PageRank Diff.",
                                        "Temperature", "Salinity", "Eco-realm"}));
    // Weight 0 counts in-use nodes per place in the current network: n1 gives 1, 2, 1, 0 for
    // places 10, 20, 30, 40.
    EXPECT_EQ(placeWeights(*data, 0), (std::vector<float>{1, 2, 1, 0}));
    // Weight 3 is HO rank less FO rank, e.g. port 10: 0.15 - 0.1; port 40 has neither rank and
    // gets 0.
    EXPECT_EQ(placeWeights(*data, 3), (std::vector<float>{0.15f - 0.1f, 0.1f - 0.2f, 0.5f - 0.3f, 0.0f}));
    // Weight 6 is the realm index, 3 for Manaus's fresh-water realm.
    EXPECT_EQ(placeWeights(*data, 6), (std::vector<float>{0, 0, 1, 3}));

    std::vector<std::vector<float>> others;
    std::vector<float> lows, highs;
    // Records weights 1 to 6 and the min and max of all seven, so the checks below show that
    // switching networks changes only weight 0's values, not any range, weight 0's own included.
    auto snapshot = [&] {
        others.clear();
        lows.clear();
        highs.clear();
        for (int k = 0; k < 7; ++k) {
            if (k > 0)
                others.push_back(placeWeights(*data, k));
            lows.push_back(data->getFONodeWeightMin(k));
            highs.push_back(data->getFONodeWeightMax(k));
        }
        return std::make_tuple(others, lows, highs);
    };
    auto before = snapshot();
    // In network 1 each of the four places has one node.
    data->setNetwork(1);
    EXPECT_EQ(placeWeights(*data, 0), (std::vector<float>{1, 1, 1, 1}));
    EXPECT_EQ(snapshot(), before);

    // Two indices make the mox a difference network; weight 0 then reads 0, 1, 0, 1, the gaps
    // between n1's 1, 2, 1, 0 and n2's 1, 1, 1, 1.
    data->setNetwork(0, 1);
    EXPECT_TRUE(data->getMox()->isDifferenceNetwork());
    EXPECT_EQ(placeWeights(*data, 0), (std::vector<float>{0, 1, 0, 1}));
    data->setNetwork(1, 2);
    EXPECT_TRUE(data->getMox()->isDifferenceNetwork());
    // A single index makes the mox network 0 itself again, and every range is as before.
    data->setNetwork(0);
    EXPECT_EQ(data->getMox(), data->getNetwork(0));
    EXPECT_EQ(snapshot(), before);
}

TEST_F(ShippingData, NodesInfoFormatsEachWeightAndNamesItsRows) {
    std::vector<std::string> rows;
    std::vector<int> rowIds;
    // Port 40, which has no node in n1, and the unknown 99 give no row under weight 0; rowIds
    // holds the ids of the rows made, in the order asked for.
    data->getFONodesInfo(rows, {40, 20, 99, 10}, 0, rowIds);
    EXPECT_EQ(rows, (std::vector<std::string>{"Ports", "#HO Nodes", "Hamburg Port", "2", "Oslo", "1"}));
    EXPECT_EQ(rowIds, (std::vector<int>{20, 10}));

    // Under temperature Manaus does get a row, printed with two decimals as 28.00.
    data->getFONodesInfo(rows, {40, 10}, 4, rowIds);
    EXPECT_EQ(rows, (std::vector<std::string>{"Ports", "Temperature", "Manaus", "28.00", "Oslo", "8.50"}));
    // The eco-realm weight prints the realm's name, not its index.
    data->getFONodesInfo(rows, {30}, 6, rowIds);
    EXPECT_EQ(rows, (std::vector<std::string>{"Ports", "Eco-realm", "Shanghai",
                                              "Temperate Northern Pacific, Coast"}));
    // Called without rowIds; FO PageRank prints with six decimals rather than two.
    data->getFONodesInfo(rows, {10}, 1);
    EXPECT_EQ(rows, (std::vector<std::string>{"Ports", "FO PageRank", "Oslo", "0.100000"}));
}

TEST_F(ShippingData, GroupsAndLocations) {
    // The prefilled {7, 7} shows what each call does to the map: with 1 it is left as is, with 0
    // the old entry is gone and each port maps to its realm index, Oslo and Hamburg 0, Shanghai 1,
    // Manaus 3.
    std::map<int, int> groups = {{7, 7}};
    data->getFONodeGroup(groups, 1);
    EXPECT_EQ(groups, (std::map<int, int>{{7, 7}}));
    data->getFONodeGroup(groups, 0);
    EXPECT_EQ(groups, (std::map<int, int>{{10, 0}, {20, 0}, {30, 1}, {40, 3}}));

    std::map<int, vec2f> locations;
    // Locations are longitude as x and latitude as y: Oslo is at 10.7, 59.9.
    data->getFONodeLocations(locations);
    ASSERT_EQ(locations.size(), 4u);
    EXPECT_EQ(locations[10].x, 10.7f);
    EXPECT_EQ(locations[10].y, 59.9f);
}

TEST_F(ShippingData, HistogramsSumTheListedEdgesAndSkipUnknownOnes) {
    std::vector<moxNameHistogram> histograms;
    // Edge 3 is listed twice and counts twice, while 17 and -1 are no edge of n1 and add nothing:
    // Ferry 4 + 4 = 8, Cargo 3 + 1 + 1 = 5, Bulk 1 + 1 = 2.
    data->getEdgeAssociateHistogram(histograms, std::vector<int>{0, 3, 3, 17, -1});
    ASSERT_EQ(histograms.size(), 2u);
    EXPECT_EQ(histograms[0].name, "Types");
    // Type items come in name order.
    EXPECT_EQ(itemNames(histograms[0]), (std::vector<std::string>{"Bulk", "Cargo", "Ferry", "Tanker"}));
    EXPECT_EQ(itemValues(histograms[0]), (std::vector<int>{2, 5, 8, 5}));
    EXPECT_EQ(histograms[0].maxValue, 8);
    EXPECT_EQ(histograms[1].name, "Time");
    // Months of edge 0 (January 1, December 2) plus edge 3 twice (July 5 + 5 = 10).
    EXPECT_EQ(itemValues(histograms[1]), (std::vector<int>{1, 0, 0, 0, 0, 0, 10, 0, 0, 0, 0, 2}));
    EXPECT_EQ(histograms[1].maxValue, 10);
    EXPECT_EQ(histograms[1].items[6].name, "JUL");

    // A month line with three counts: the others count as 0.
    histograms.clear();
    // The single-edge form on edge 2, whose type line is "0,".
    data->getEdgeAssociateHistogram(histograms, 2);
    EXPECT_TRUE(histograms[0].items.empty());
    EXPECT_EQ(histograms[0].maxValue, 0);
    EXPECT_EQ(itemValues(histograms[1]), (std::vector<int>{1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    histograms.clear();
    // An unknown single edge still yields both histograms, the time one with max 0.
    data->getEdgeAssociateHistogram(histograms, 99);
    EXPECT_EQ(histograms[1].maxValue, 0);
}

TEST(ShippingHistogram, MoreThanTenTypesMergeTheSmallestIntoOTH) {
    std::map<std::string, int> ten, eleven;
    for (int k = 0; k < 10; ++k)
        ten[std::string(1, char('A' + k))] = 10 + k;
    eleven = ten;
    eleven["K"] = 1;  // with "A" (10) the two smallest
    std::vector<moxNameHistogram> out;
    GlobalShippingDataManager::genHistogram(out, ten, {});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].items.size(), 10u);
    EXPECT_EQ(out[0].items.back().name, "J");
    // An empty month list yields twelve months of 0.
    EXPECT_EQ(itemValues(out[1]), std::vector<int>(12, 0));

    out.clear();
    // Eleven types: the nine largest stay in name order and the two smallest, A (10) and K (1),
    // merge into OTH = 11; max is J's 19. The month counts {3, 4} fill the first two months.
    GlobalShippingDataManager::genHistogram(out, eleven, {3, 4});
    EXPECT_EQ(itemNames(out[0]),
              (std::vector<std::string>{"B", "C", "D", "E", "F", "G", "H", "I", "J", "OTH"}));
    EXPECT_EQ(out[0].items.back().value, 11);
    EXPECT_EQ(out[0].maxValue, 19);
    EXPECT_EQ(out[1].items[1].value, 4);
    EXPECT_EQ(out[1].maxValue, 4);
}

TEST(ShippingHistogram, OTHComesLastEvenWhenLargest) {
    std::map<std::string, int> types;
    for (int k = 0; k < 12; ++k)
        types[std::string(1, char('A' + k))] = k < 3 ? 50 : 10;  // A, B, C are the largest
    std::vector<moxNameHistogram> out;
    GlobalShippingDataManager::genHistogram(out, types, std::vector<int>(12, 1));
    ASSERT_EQ(out[0].items.size(), 10u);
    EXPECT_EQ(out[0].items[0].name, "A");
    EXPECT_EQ(out[0].items.back().name, "OTH");
    EXPECT_EQ(out[0].items.back().value, 30);
    // The largest value is the one before merging.
    EXPECT_EQ(out[0].maxValue, 50);
}

// One hundred ports with temperature = id, salinity = 200 - id, region R(id mod 3) and HO rank id
// / 100; there is no FO rank file, so every FO rank is 0.
TEST(ShippingRanges, PercentilesOfAHundredPorts) {
    TempFolder folder;
    std::string table = "id,country,lat,lon,temperature,salinity,ecoregion,name\n";
    std::string hoRanks;
    for (int id = 1; id <= 100; ++id) {
        std::string n = std::to_string(id);
        table += n + ",C,0,0," + n + "," + std::to_string(200 - id) + ",R" + std::to_string(id % 3) + ",P" +
                 n + "\n";
        hoRanks += n + "," + std::to_string(id / 100.0) + "\n";
    }
    folder.write(portTable, table);
    folder.write("Species-data/ecoregion-realm.csv", "ecoregion,realm\nR0,A\nR1,B\n");
    folder.write("Species-data/meta.json", "{\"networks\": [\"n.csv\"]}");
    // One edge, between ports 1 and 2, so only those two places have nodes.
    folder.write("Species-data/n.csv", "1,2,1\n");
    folder.write("data/pagerank-travik-mo5-ms10.csv", hoRanks);
    std::unique_ptr<GlobalShippingDataManager> data;
    loadCapturingOutput(folder, data);

    // Ranges come from the sorted values, here the 6th and 96th of 100: temperatures 1..100 give 6
    // and 96, salinities 100..199 give 105 and 195.
    EXPECT_EQ(data->getFONodeWeightMin(4), 6.0f);
    EXPECT_EQ(data->getFONodeWeightMax(4), 96.0f);
    EXPECT_EQ(data->getFONodeWeightMin(5), 105.0f);
    EXPECT_EQ(data->getFONodeWeightMax(5), 195.0f);
    // Symmetric about 0: the differences are 0.01 .. 1.
    EXPECT_FLOAT_EQ(data->getFONodeWeightMax(3), 0.96f);
    EXPECT_EQ(data->getFONodeWeightMin(3), -data->getFONodeWeightMax(3));
    // Realms A, B and fresh water: 33, 34 and 33 ports; both ends at the 96th value.
    EXPECT_EQ(data->getFONodeWeightMin(6), 2.0f);
    EXPECT_EQ(data->getFONodeWeightMax(6), 2.0f);
    // 98 of the 100 ports have no node, so the 96th sorted node count is 0.
    EXPECT_EQ(data->getFONodeWeightMax(0), 0.0f);
}

TEST(ShippingBadInput, AMissingPortTableStopsLoadingWithOneClearLine) {
    ShippingFolder folder;
    std::string const table = folder.path() + portTable;
    std::filesystem::remove(table);
    std::unique_ptr<GlobalShippingDataManager> data;
    // A missing port table prints the read failure and one line saying the set is not loaded, and
    // nothing else.
    EXPECT_EQ(loadCapturingOutput(folder, data), "Fail to read file: " + table +
                                                     ".\n"
                                                     "Error: the port table " +
                                                     table +
                                                     " cannot be read; the data set is not loaded.\n");
    EXPECT_FALSE(data->isLoaded());
    // With nothing loaded the mox is null and ranges read 0.
    EXPECT_EQ(data->getMox(), nullptr);
    EXPECT_EQ(data->getFONodeWeightMax(0), 0.0f);
}

TEST(ShippingBadInput, AMissingMetaFileStopsLoading) {
    ShippingFolder folder;
    std::filesystem::remove(folder.path() + "Species-data/meta.json");
    std::unique_ptr<GlobalShippingDataManager> data;
    std::string output = loadCapturingOutput(folder, data);
    EXPECT_FALSE(data->isLoaded());
    // Loading stops before printing its closing Finished. line.
    EXPECT_EQ(output.find("Finished."), std::string::npos) << output;
    EXPECT_NE(output.find("Error: " + folder.path() + "Species-data/meta.json cannot be read"),
              std::string::npos);
}

TEST(ShippingBadInput, MalformedNumbersAreReportedNotReadAsZero) {
    ShippingFolder folder;
    folder.write(portTable, std::string(ports) +
                                "x1,Nowhere,0,0,0,0,None,Bad Id\n"
                                "50,France,north,0,0,0,None,Bad Latitude\n");
    // The second rank line has no comma-separated number, so it counts as one bad line.
    folder.write("data/pagerank-travik-mo1-ms10.csv", "10,0.1\n20;oops\n30,0.3\n");
    std::unique_ptr<GlobalShippingDataManager> data;
    std::string output = loadCapturingOutput(folder, data);
    EXPECT_TRUE(data->isLoaded());
    EXPECT_EQ(data->getPorts().size(), 4u);
    // Neither bad line leaves a port: x1 does not become id 0, and 50 is absent.
    EXPECT_EQ(data->getPorts().count(0), 0u);
    EXPECT_EQ(data->getPorts().count(50), 0u);
    // Skipped lines add no country, so France is not listed.
    EXPECT_EQ(data->getCountryNames(), (std::vector<std::string>{"Norway", "Germany", "China", "Brazil"}));
    EXPECT_NE(output.find("A port id or number that does not parse in 2 lines of " + folder.path() +
                          portTable + " (first: line 7); those lines are skipped."),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("A port id or rank that does not parse in 1 line of"), std::string::npos) << output;
    // Port 20's skipped rank leaves its foPageRank at 0 while the other ranks still load.
    EXPECT_EQ(data->getPorts().at(20).foPageRank, 0.0f);
    EXPECT_EQ(data->getPorts().at(30).foPageRank, 0.3f);
}

TEST(ShippingBadInput, WithoutPortsEveryRangeIsZero) {
    ShippingFolder folder;
    folder.write(portTable, "id,country,lat,lon,temperature,salinity,ecoregion,name\n");
    std::unique_ptr<GlobalShippingDataManager> data;
    loadCapturingOutput(folder, data);
    EXPECT_TRUE(data->isLoaded());
    // The network files are unchanged, yet with no known port the mox holds no edges.
    EXPECT_EQ(data->getMox()->getNumEdges(), 0);
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(data->getFONodeWeightMin(k), 0.0f) << k;
        EXPECT_EQ(data->getFONodeWeightMax(k), 0.0f) << k;
    }
}

TEST_F(ShippingData, CountsFilesRoundTripThroughTheirWriters) {
    // Counts as read at load time, one map or vector per edge of n1.
    std::vector<std::map<std::string, int>> types = data->getVesselTypeCounts();
    std::vector<std::vector<int>> times = data->getVesselTimeCounts();
    ASSERT_EQ(types.size(), 4u);
    EXPECT_EQ(types[0], (std::map<std::string, int>{{"Cargo", 3}, {"Tanker", 5}}));
    EXPECT_EQ(times[2], (std::vector<int>{1, 1, 1}));

    ASSERT_TRUE(data->write_vessel_type_counts(types));
    ASSERT_TRUE(data->write_vessel_time_counts(times));
    // Written back, each line's types come in name order, so edge 0 now reads Cargo before Tanker.
    EXPECT_EQ(folder.read("data/vessels_type_counts.csv"),
              "2,Cargo,3,Tanker,5,\n1,Tanker,2,\n0,\n3,Bulk,1,Cargo,1,Ferry,4,\n");
    std::vector<std::map<std::string, int>> typesAgain;
    std::vector<std::vector<int>> timesAgain;
    ASSERT_TRUE(data->read_vessel_type_counts(typesAgain));
    ASSERT_TRUE(data->read_vessel_time_counts(timesAgain));
    EXPECT_EQ(typesAgain, types);
    EXPECT_EQ(timesAgain, times);
}

// The counts files are rewritten whole or not at all: a write cut short keeps the old file and says why.
TEST_F(ShippingData, CountsWriteThatFailsPartWayKeepsTheOldFile) {
    const std::string before = folder.read("data/vessels_type_counts.csv");
    // Two thousand lines of two types are far more than the 1024 bytes allowed while the limit
    // object is alive.
    std::vector<std::map<std::string, int>> types(2000, {{"Cargo", 3}, {"Tanker", 5}});
    MessageCapture output;
    {
        FileSizeLimit limit(1024);
        EXPECT_FALSE(data->write_vessel_type_counts(types));
    }
    // The message gives the file and the system's error text.
    EXPECT_EQ(output.take(),
              "Cannot write " + folder.path() + "data/vessels_type_counts.csv: File too large\n");
    EXPECT_EQ(folder.read("data/vessels_type_counts.csv"), before);
}

TEST_F(ShippingData, ObservationsBecomeCountsPerEdge) {
    // Vessel 7's type is only "Tanker", the first word of "Tanker ship".
    folder.write("vessels.csv", "vessel,type\n7,Tanker ship\n8,Cargo\n");
    // In each record the first dash-separated field is the vessel and the third the month.
    folder.write("observations.csv",
                 "20|10,30,7-0-3-0,8-0-12-0,9-0-5-0,7-0-13-0,\n"  // vessel 9 has no type, month 13 none
                 "10,30,7-0-1-0,\n"                               // no such edge
                 "30,10,8-0-2-0,\n");
    std::map<int, std::string> vesselTypes;
    ASSERT_TRUE(
        GlobalShippingDataManager::read_vessels_types(vesselTypes, (folder.path() + "vessels.csv").c_str()));
    EXPECT_EQ(vesselTypes, (std::map<int, std::string>{{7, "Tanker"}, {8, "Cargo"}}));

    std::vector<std::map<std::string, int>> types;
    std::vector<std::vector<int>> times;
    HighOrderNetwork* network = data->getNetwork(0);
    // The line for 10->30 matches no edge of n1 and is dropped without failing the read.
    ASSERT_TRUE(GlobalShippingDataManager::read_observations(types, times, vesselTypes, network,
                                                             (folder.path() + "observations.csv").c_str()));
    ASSERT_EQ(types.size(), 4u);
    // Edge 3: vessel 7 twice gives Tanker 2, vessel 8 once gives Cargo 1; vessel 9 has no type and
    // adds no type count.
    EXPECT_EQ(types[3], (std::map<std::string, int>{{"Cargo", 1}, {"Tanker", 2}}));
    // Months count each record with a month 1..12, typed or not: March (7), May (9), December (8);
    // month 13 adds nothing.
    EXPECT_EQ(times[3], (std::vector<int>{0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(types[2], (std::map<std::string, int>{{"Cargo", 1}}));
    // types has one entry per edge of n1, empty for edges with no record.
    EXPECT_TRUE(types[0].empty());
}

// Negative counts are bad counts; sums beyond an int show as the largest int, never wrapped round.
TEST(ShippingBadInput, CountsAreNeverNegativeAndSumWithoutOverflow) {
    ShippingFolder folder;
    // Two edges each at the largest int, then a third line with a negative count.
    folder.write("data/vessels_type_counts.csv",
                 "1,Tanker,2147483647,\n1,Tanker,2147483647,\n2,Cargo,-3,Tanker,1,\n");
    folder.write("data/vessels_time_counts.csv", "1 2147483647 \n1 2147483647 \n2 1 -1 \n");
    std::unique_ptr<GlobalShippingDataManager> data;
    std::string output = loadCapturingOutput(folder, data);
    int const largest = std::numeric_limits<int>::max();

    // The negative Cargo count drops edge 2's whole type line, Tanker 1 included.
    EXPECT_TRUE(data->getVesselTypeCounts()[2].empty());
    EXPECT_EQ(data->getVesselTimeCounts()[2], std::vector<int>{1});
    for (char const* file : {"vessels_type_counts.csv", "vessels_time_counts.csv"})
        EXPECT_NE(output.find("A count that does not parse or is negative in 1 line of " + folder.path() +
                              "data/" + file + " (first: line 3)"),
                  std::string::npos)
            << output;

    std::vector<moxNameHistogram> histograms;
    // Tanker sums to the largest int rather than wrapping: 2147483647 + 2147483647 stays
    // 2147483647.
    data->getEdgeAssociateHistogram(histograms, std::vector<int>{0, 1, 2});
    ASSERT_EQ(histograms.size(), 2u);
    EXPECT_EQ(itemValues(histograms[0]), std::vector<int>{largest});
    EXPECT_EQ(histograms[0].maxValue, largest);
    // The first month sums the same way.
    EXPECT_EQ(histograms[1].items[0].value, largest);

    // Eleven types of the largest count: the two merged into "OTH" stay at the largest int.
    std::map<std::string, int> types;
    for (char name = 'A'; name <= 'K'; ++name)
        types[std::string(1, name)] = largest;
    histograms.clear();
    GlobalShippingDataManager::genHistogram(histograms, types, {});
    EXPECT_EQ(histograms[0].items.back().name, "OTH");
    EXPECT_EQ(histograms[0].items.back().value, largest);
}

// A vessel type with a comma is quoted when written and read back as the same type.
TEST_F(ShippingData, TypeNamesWithCommasRoundTrip) {
    // One name holds a comma and another holds quotes.
    std::vector<std::map<std::string, int>> types = {{{"Cargo, bulk", 3}, {"Tanker", 5}, {"\"Q\" ship", 1}}};
    ASSERT_TRUE(data->write_vessel_type_counts(types));
    // Names with a comma or quote are written quoted, inner quotes doubled; the quote character
    // sorts before letters, so that name leads the line.
    EXPECT_EQ(folder.read("data/vessels_type_counts.csv"),
              "3,\"\"\"Q\"\" ship\",1,\"Cargo, bulk\",3,Tanker,5,\n");
    std::vector<std::map<std::string, int>> typesAgain;
    ASSERT_TRUE(data->read_vessel_type_counts(typesAgain));
    EXPECT_EQ(typesAgain, types);
}

// Spreadsheets quote a port name with a comma; it stays one name and shifts no column.
TEST(ShippingBadInput, QuotedPortFieldsKeepTheirCommas) {
    ShippingFolder folder;
    // Country, region and name are each quoted with a comma inside; the temperature must still
    // come from the fifth column.
    folder.write(portTable, std::string(ports) +
                                "60,\"Korea, South\",35.1,129.0,15.0,30.0,\"Sea, East\",\"Busan, New\"\n");
    std::unique_ptr<GlobalShippingDataManager> data;
    loadCapturingOutput(folder, data);
    ASSERT_EQ(data->getPorts().count(60), 1u);
    PortInfoType const& port = data->getPorts().at(60);
    EXPECT_EQ(port.name, "Busan, New");
    EXPECT_EQ(data->getCountryNames()[port.countryIdx], "Korea, South");
    EXPECT_EQ(data->getEcoRegionNames()[port.ecoRegionIdx], "Sea, East");
    EXPECT_EQ(port.temperature, 15.0f);
}

// Files saved with CR LF line ends, or with the lone CR of old Mac programs, load as with LF: the
// same ports, realms, ranks, counts, networks, average and node attributes, and no line is
// reported skipped. The converters' files read alike too.
TEST(ShippingLineEnds, EveryLineEndLoadsTheSameDataSet) {
    ShippingFolder withLineFeeds;
    // A meta file spread over several lines, so line ends inside the JSON are tested too.
    withLineFeeds.write("Species-data/meta.json",
                        "{\n  \"networks\": [\n    \"n1.csv\",\n    \"n2.csv\"\n  ]\n}\n");
    withLineFeeds.write("vessels.csv", "vessel,type\n7,Tanker\n8,Cargo\n");
    withLineFeeds.write("observations.csv", "20|10,30,7-0-3-0,8-0-12-0,\n30,10,8-0-2-0,\n");
    std::vector<std::string> const files = {
        portTable,
        "Species-data/ecoregion-realm.csv",
        "Species-data/meta.json",
        "Species-data/n1.csv",
        "Species-data/n2.csv",
        "Species-data/avg_network_attribs.csv",
        "data/pagerank-travik-mo1-ms10.csv",
        "data/pagerank-travik-mo5-ms10.csv",
        "data/vessels_type_counts.csv",
        "data/vessels_time_counts.csv",
        "vessels.csv",
        "observations.csv",
    };
    std::unique_ptr<GlobalShippingDataManager> reference;
    loadCapturingOutput(withLineFeeds, reference);
    // The reference load from LF files that every rewritten copy must match.
    ASSERT_EQ(reference->getPorts().size(), 4u);
    ASSERT_EQ(reference->getVesselTypeCounts().size(), 4u);
    ASSERT_EQ(reference->getPorts().at(20).hoPageRank, 0.1f);
    // The converters, on the network the files were made for.
    auto convert = [](TempFolder const& folder, GlobalShippingDataManager& data) {
        std::map<int, std::string> vesselTypes;
        std::vector<std::map<std::string, int>> types;
        std::vector<std::vector<int>> times;
        GlobalShippingDataManager::read_vessels_types(vesselTypes, (folder.path() + "vessels.csv").c_str());
        GlobalShippingDataManager::read_observations(types, times, vesselTypes, data.getNetwork(0),
                                                     (folder.path() + "observations.csv").c_str());
        return std::make_tuple(vesselTypes, types, times);
    };
    auto const referenceCounts = convert(withLineFeeds, *reference);
    ASSERT_EQ(std::get<0>(referenceCounts), (std::map<int, std::string>{{7, "Tanker"}, {8, "Cargo"}}));
    ASSERT_EQ(std::get<1>(referenceCounts)[3], (std::map<std::string, int>{{"Cargo", 1}, {"Tanker", 1}}));
    // The average file the reference load wrote, copied into each folder so the expected output is
    // the one for a folder that already has it.
    std::string const average = withLineFeeds.read("Species-data/avg_network.csv");

    for (char const* end : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(end[0] == '\n' ? "LF" : end[1] == '\n' ? "CR LF" : "CR");
        TempFolder folder;
        for (std::string const& file : files)
            folder.write(file, withLineEnds(withLineFeeds.read(file), end));
        folder.write("Species-data/avg_network.csv", withLineEnds(average, end));
        std::unique_ptr<GlobalShippingDataManager> data;
        std::string const output = loadCapturingOutput(folder, data);
        EXPECT_EQ(output, shippingFolderLoadingOutput(folder.path(), false));
        // Ports, realms, ranks, counts, networks and attributes are compared through one summary
        // of each set.
        EXPECT_EQ(dataSetContents(*data), dataSetContents(*reference));
        EXPECT_EQ(data->getVesselTimeCounts(), reference->getVesselTimeCounts());
        MessageCapture converterOutput;
        EXPECT_EQ(convert(folder, *data), referenceCounts);
        // No message from the converters, so no line was taken as malformed.
        EXPECT_EQ(converterOutput.take(), "");
    }
}

// The vessel list separates id and type by one character or by blanks; the type is its first word,
// whole.
TEST(ShippingConverters, VesselTypesKeepEveryLetter) {
    // One vessel list: a name for the trace, the lines after the header, and the type expected for
    // vessel 1.
    struct Case {
        char const* name;
        std::string lines;  // after the header line
        char const* type;
    };
    // A comma or semicolon ends only the id, while the type runs to its first blank and keeps any
    // comma.
    std::vector<Case> const cases = {
        {"a space", "1 Tanker,Oil\n", "Tanker,Oil"},
        {"a tab", "1\tTanker\n", "Tanker"},
        {"several blanks", "1  \t Tanker\n", "Tanker"},
        {"a comma", "1,Tanker\n", "Tanker"},
        {"a comma between blanks", "1 , Tanker\n", "Tanker"},
        {"a type with a comma inside", "1;Tanker,Oil\n", "Tanker,Oil"},
        {"a type with blanks inside ends at its first blank", "1 Oil Tanker\n", "Oil"},
        {"CR LF line ends", "1 Tanker\r\n2\tCargo \r\n", "Tanker"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        folder.write("vessels.csv", "vessel,type\n" + c.lines);
        std::map<int, std::string> types;
        MessageCapture output;
        EXPECT_TRUE(
            GlobalShippingDataManager::read_vessels_types(types, (folder.path() + "vessels.csv").c_str()));
        EXPECT_EQ(output.take(), "");
        ASSERT_FALSE(types.empty());
        EXPECT_EQ(types.begin()->first, 1);
        EXPECT_EQ(types.begin()->second, c.type);
        // Only the CR LF case has a second line; the blank before its CR LF stays out of Cargo.
        if (types.size() > 1) {
            EXPECT_EQ(types.at(2), "Cargo");
        }
    }
}

// One blank, or several, separate the fields of the rank files and of the observations as well as a
// comma does: no number loses its first digit to the separator.
TEST(ShippingBadInput, FieldsSeparatedByBlanksKeepEveryDigit) {
    ShippingFolder folder;
    // Ranks separated by a space, a tab and " , "; 1.5e-05 also checks that exponent notation is
    // kept whole.
    folder.write("data/pagerank-travik-mo1-ms10.csv", "10 1.5e-05\n20\t2.5\n30 , 0.375\n");
    std::unique_ptr<GlobalShippingDataManager> data;
    std::string const output = loadCapturingOutput(folder, data);
    // The same output as the plain load: no rank line is counted as bad.
    EXPECT_EQ(output, shippingFolderLoadingOutput(folder.path(), true));
    EXPECT_EQ(data->getPorts().at(10).foPageRank, 1.5e-05f);
    EXPECT_EQ(data->getPorts().at(20).foPageRank, 2.5f);
    EXPECT_EQ(data->getPorts().at(30).foPageRank, 0.375f);

    // Fields of one observation split by blanks alone: vessel 7 in March, vessel 8 in December.
    folder.write("observations.csv", "20|10,30,7 0 3 0 8 0 12 0 \n");
    std::vector<std::map<std::string, int>> types;
    std::vector<std::vector<int>> times;
    std::map<int, std::string> vesselTypes = {{7, "Tanker"}, {8, "Cargo"}};
    ASSERT_TRUE(GlobalShippingDataManager::read_observations(types, times, vesselTypes, data->getNetwork(0),
                                                             (folder.path() + "observations.csv").c_str()));
    EXPECT_EQ(types[3], (std::map<std::string, int>{{"Cargo", 1}, {"Tanker", 1}}));
    EXPECT_EQ(times[3], (std::vector<int>{0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
}
