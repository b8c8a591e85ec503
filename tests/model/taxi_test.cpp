// The taxi data set on a small region table and two networks written into a temporary folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "TaxiDataManager.h"
#include "dataset_fixture.h"

namespace {

// Regions 0 to 4: Midtown (Manhattan), Flatbush (Brooklyn), East Village (Manhattan), Midtown
// (Queens) and Riverdale (Bronx), which no network uses. Trailing empty lines make no region.
char const* const regionTable =
    "x,y,name,borough\n"
    "-73.99,40.75,Midtown,Manhattan\n"
    "-73.95,40.65,Flatbush,Brooklyn\n"
    "-73.98,40.72,East Village,Manhattan\n"
    "-73.80,40.70,Midtown,Queens\n"
    "-73.90,40.88,Riverdale,Bronx\n"
    "\n"
    "\n";

// Nodes by first appearance: [0], [1], [2], [0, 1], [3]. In "jul" places 0..3 have 1, 2, 1, 1
// in-use nodes; in "aug" 1, 1, 1, 0. The line of the unknown region 9 is skipped and reported.
char const* const julNetwork = "0,1,5\n1,0,3\n1,2,1\n1|0,2,2\n2,3,1\n";
char const* const augNetwork = "0,1,4\n1,2,2\n9,1,1\n";

// Each TaxiFolder builds a complete data set: the region table at the folder's root and, under
// Jul_Aug, two networks listed in meta.json. The order in that list fixes the network indices, so
// network 0 is "jul" and network 1 is "aug".
struct TaxiFolder : TempFolder {
    TaxiFolder() {
        write("NYCPOI.csv", regionTable);
        write("Jul_Aug/meta.json", "{\"networks\": [\"jul.csv\", \"aug.csv\"]}");
        write("Jul_Aug/jul.csv", julNetwork);
        write("Jul_Aug/aug.csv", augNetwork);
        // The attribute rows read as node, x, y, group. Row "1|0,4,5,6" puts node 3 at (4, 5) in
        // group 6, and row "0,…,3" gives node 0 group 3. No other node has a row.
        write("Jul_Aug/avg-network-honodes.csv", "0,1.5,2.5,3\n1|0,4,5,6\n");
    }
};

using TaxiData = LoadedDataSet<TaxiDataManager, TaxiFolder>;

}  // namespace

// The first load writes Jul_Aug/avg_network.csv. The second load finds that file in place, so its
// expected output differs from the first only in the flag given to networkLoadingOutput.
TEST(TaxiLoading, PrintsTheProgressLinesAndWritesTheAverageOnce) {
    TaxiFolder folder;
    std::string const dir = folder.path() + "Jul_Aug/";
    std::unique_ptr<TaxiDataManager> data;
    std::string output = loadCapturingOutput(folder, data);
    std::string const regionLines = "Reading regions information.\nFinished.\n";
    std::string const unknownRegion =
        "Lines of " + dir +
        "aug.csv skipped: 1 with a node that names no place of the data set (first: line 3).\n";
    // The attribute file has rows for [0] and [0, 1] only.
    std::string const unpositioned =
        "3 nodes of the networks have no position in " + dir + "avg-network-honodes.csv (first: 1).\n";
    // The output is exact: region reading, then network loading, with both the skipped-line report
    // and the unpositioned-node report inside it.
    EXPECT_EQ(output, regionLines + networkLoadingOutput(dir, true, unknownRegion, unpositioned));
    EXPECT_TRUE(data->isLoaded());
    EXPECT_TRUE(folder.exists("Jul_Aug/avg_network.csv"));

    output = loadCapturingOutput(folder, data);
    EXPECT_EQ(output, regionLines + networkLoadingOutput(dir, false, unknownRegion, unpositioned));
}

// After loading, the current network (getMox) is network 0. Each region has two weights: index 0
// is "#HONodes" and index 1 is "Borough".
TEST_F(TaxiData, StartsOnNetworkZeroWithBothWeightsForEveryRegion) {
    ASSERT_EQ(data->getNumRegions(), 5);
    ASSERT_EQ(data->getNumNetwork(), 2);
    EXPECT_EQ(data->getMox(), data->getNetwork(0));
    EXPECT_EQ(data->getFONodeWeightNames(), (std::vector<std::string>{"#HONodes", "Borough"}));
    // The "#HONodes" weights match the "jul" counts in the comment above julNetwork. Riverdale
    // (region 4) is in no network, so it gets 0.
    EXPECT_EQ(placeWeights(*data, 0), (std::vector<float>{1, 2, 1, 1, 0}));
    // The borough weight is the borough's index in order of first appearance. Manhattan is 0,
    // Brooklyn 1, Queens 2 and Bronx 3, and it does not change with the chosen network.
    EXPECT_EQ(placeWeights(*data, 1), (std::vector<float>{0, 1, 0, 2, 3}));
    EXPECT_EQ(data->getHONodePositions()[3].y, 5.0f);
    EXPECT_EQ(data->getHONodeGroups()[3], 6);
    EXPECT_EQ(data->getHONodeGroups()[0], 3);
}

TEST_F(TaxiData, InvalidNetworkIndicesChangeNothing) {
    // Choosing two networks builds a difference network. Every call below that uses an index
    // outside 0..1 must leave that same pointer and its weights in place.
    data->setNetwork(0, 1);
    HighOrderNetwork* difference = data->getMox();
    ASSERT_TRUE(difference->isDifferenceNetwork());
    std::vector<float> weights = placeWeights(*data, 0);
    // Each pair has one bad index, either 2 or -1, on one side or the other, so no pair may
    // replace the difference network.
    for (auto const& [i, j] : std::vector<std::pair<int, int>>{{2, 0}, {0, 2}, {-1, 1}, {1, -1}}) {
        data->setNetwork(i, j);
        EXPECT_EQ(data->getMox(), difference) << i << ", " << j;
    }
    // The single-index form ignores out-of-range indices in the same way.
    data->setNetwork(2);
    data->setNetwork(-1);
    EXPECT_EQ(data->getMox(), difference);
    EXPECT_EQ(placeWeights(*data, 0), weights);
}

TEST_F(TaxiData, DifferenceWeightCountsNodesInUseInExactlyOneNetwork) {
    // Worked example for the difference of jul and aug. Region 1 has nodes [1] and [0, 1] in jul
    // but only [1] in aug, which gives 1. Region 3 has node [3] in jul only, which also gives 1.
    // Regions 0 and 2 have the same nodes in both networks, so they get 0.
    data->setNetwork(0, 1);
    EXPECT_EQ(placeWeights(*data, 0), (std::vector<float>{0, 1, 0, 1, 0}));
    // The borough weight does not depend on which network is chosen.
    EXPECT_EQ(placeWeights(*data, 1), (std::vector<float>{0, 1, 0, 2, 3}));

    // Picking the same network twice still builds a difference network. No node is in exactly one
    // network, so every weight is 0.
    data->setNetwork(1, 1);
    EXPECT_TRUE(data->getMox()->isDifferenceNetwork());
    EXPECT_EQ(placeWeights(*data, 0), (std::vector<float>{0, 0, 0, 0, 0}));
}

TEST_F(TaxiData, ANetworkChoiceReplacesTheDifferenceButKeepsPlainNetworks) {
    data->setNetwork(0, 1);
    data->setNetwork(1, 0);  // the first difference network is deleted here
    // Picking a single network puts the stored network itself back as current, not a copy.
    data->setNetwork(1);
    EXPECT_EQ(data->getMox(), data->getNetwork(1));
    // These are the aug counts. Region 3 gets 0 because aug has no node there, and the line naming
    // region 9 added nothing.
    EXPECT_EQ(placeWeights(*data, 0), (std::vector<float>{1, 1, 1, 0, 0}));
    data->setNetwork(0);
    // Selecting the network that is already current is harmless.
    data->setNetwork(0);
    EXPECT_EQ(data->getMox(), data->getNetwork(0));
    // Building differences left the plain aug network intact: it still has its two edges, the
    // third line having been skipped.
    EXPECT_EQ(data->getNetwork(1)->getNumEdges(), 2);
}

TEST_F(TaxiData, RegionNamesAndInformation) {
    // Regions 0 and 3 share the name "Midtown", so names do not identify regions.
    EXPECT_EQ(data->getFONodeName(0), "Midtown");
    EXPECT_EQ(data->getFONodeName(3), "Midtown");
    // Any id outside 0..4, including negatives, gives the fixed text "Unknown Region".
    EXPECT_EQ(data->getFONodeName(5), "Unknown Region");
    EXPECT_EQ(data->getFONodeName(-1), "Unknown Region");

    // The vector starts non-empty to show that getFONodeInfo replaces its contents rather than
    // appending to them.
    std::vector<std::string> info = {"stale"};
    data->getFONodeInfo(info, 1);
    EXPECT_EQ(info, (std::vector<std::string>{"Name", "Flatbush", "Borough", "Brooklyn"}));
    // Region 5 does not exist, so the info comes back empty instead of keeping the old rows.
    data->getFONodeInfo(info, 5);
    EXPECT_TRUE(info.empty());

    // The rows start with a header. Each node is the names of its regions joined by "|". Node 3
    // ("1|0") gives "Flatbush|Midtown", and node 4, the single region [3], gives "Midtown|" with a
    // trailing bar.
    data->getHONodesInfo(info, {3, 4});
    EXPECT_EQ(info, (std::vector<std::string>{"Higher-Order Nodes", "Flatbush|Midtown", "Midtown|"}));
}

TEST_F(TaxiData, NodesInfoRowsNameTheirRegions) {
    std::vector<std::string> rows;
    std::vector<int> rowIds;
    // Ids 99 and -1 give no row. Region 4, whose "#HONodes" weight is 0, gives no row here either.
    // The duplicate id 1 gives two rows, and rowIds records the region behind each row, in input
    // order.
    data->getFONodesInfo(rows, {4, 1, 99, 0, 1, -1}, 0, rowIds);
    EXPECT_EQ(rows, (std::vector<std::string>{"Regions", "#HONodes", "Flatbush", "2", "Midtown", "1",
                                              "Flatbush", "2"}));
    EXPECT_EQ(rowIds, (std::vector<int>{1, 0, 1}));

    // With the borough weight, Riverdale's weight is 3, so it now gets a row. Unknown id 7 is
    // still dropped.
    data->getFONodesInfo(rows, {4, 1, 7}, 1, rowIds);
    EXPECT_EQ(rows, (std::vector<std::string>{"Regions", "Borough", "Riverdale", "3", "Flatbush", "1"}));
    EXPECT_EQ(rowIds, (std::vector<int>{4, 1}));

    // The slot without row ids gives the same texts.
    std::vector<std::string> plain;
    data->getFONodesInfo(plain, {4, 1, 7}, 1);
    EXPECT_EQ(plain, rows);
}

TEST_F(TaxiData, LocationsGroupsRangesAndHistograms) {
    // The pre-filled entry 42 is gone afterwards (the size is exactly 5), so the locations map is
    // replaced rather than merged.
    std::map<int, vec2f> locations = {{42, makeVec2f(1, 1)}};
    data->getFONodeLocations(locations);
    ASSERT_EQ(locations.size(), 5u);
    EXPECT_EQ(locations[2].x, -73.98f);
    EXPECT_EQ(locations[2].y, 40.72f);

    // Unlike locations, the groups map keeps its foreign entry {100, 7}. The regions' borough
    // groups are added beside it.
    std::map<int, int> groups = {{100, 7}};
    data->getFONodeGroup(groups, 1);
    EXPECT_EQ(groups, (std::map<int, int>{{0, 0}, {1, 1}, {2, 0}, {3, 2}, {4, 3}, {100, 7}}));

    EXPECT_EQ(data->getFONodeWeightMin(0), 0.0f);
    // These are the range values the data set reports for each weight index.
    EXPECT_EQ(data->getFONodeWeightMax(0), 20.0f);
    EXPECT_EQ(data->getFONodeWeightMin(1), 0.0f);
    EXPECT_EQ(data->getFONodeWeightMax(1), 0.0f);

    // Neither form of getEdgeAssociateHistogram may resize the vector the caller passes in.
    std::vector<moxNameHistogram> histograms(1);
    data->getEdgeAssociateHistogram(histograms, std::vector<int>{0, 1});
    data->getEdgeAssociateHistogram(histograms, 0);
    EXPECT_EQ(histograms.size(), 1u);
}

TEST(TaxiBadInput, AMissingRegionTableStopsLoadingWithOneClearLine) {
    TaxiFolder folder;
    // Without the region table nothing else loads. The test expects no network, a null current
    // network and isLoaded false.
    std::filesystem::remove(folder.path() + "NYCPOI.csv");
    std::unique_ptr<TaxiDataManager> data;
    std::string output = loadCapturingOutput(folder, data);
    std::string table = folder.path() + "NYCPOI.csv";
    // There are exactly two lines after the opening step: the read failure, then one error line
    // naming the table. There is no "Finished.".
    EXPECT_EQ(output,
              "Reading regions information.\n"
              "Fail to read file: " +
                  table +
                  ".\n"
                  "Error: the region table " +
                  table + " cannot be read; the data set is not loaded.\n");
    EXPECT_FALSE(data->isLoaded());
    EXPECT_EQ(data->getMox(), nullptr);
    EXPECT_EQ(data->getNumNetwork(), 0);
}

TEST(TaxiBadInput, AMissingOrEmptyMetaFileStopsLoading) {
    for (char const* meta : {"", "{\"networks\": []}"}) {
        TaxiFolder folder;
        std::string const metaPath = folder.path() + "Jul_Aug/meta.json";
        // The empty string stands for deleting meta.json. The other case keeps the file but lists
        // no networks.
        if (*meta)
            folder.write("Jul_Aug/meta.json", meta);
        else
            std::filesystem::remove(metaPath);
        std::unique_ptr<TaxiDataManager> data;
        std::string output = loadCapturingOutput(folder, data);
        EXPECT_FALSE(data->isLoaded()) << meta;
        EXPECT_EQ(data->getMox(), nullptr);
        // The error line starts with the meta.json path, so the user sees which file stopped the
        // load.
        EXPECT_NE(output.find("Error: " + metaPath), std::string::npos) << output;
        // "Finished." only closes the region table's step.
        EXPECT_EQ(output.rfind("Finished."), output.find("Finished.")) << output;
    }
}

TEST(TaxiBadInput, MalformedRegionLinesAreReportedAndKeepTheirIds) {
    TaxiFolder folder;
    folder.write("NYCPOI.csv",
                 "x,y,name,borough\n"
                 "-73.99,40.75,Midtown,Manhattan\n"
                 "west,40.65,Flatbush,Brooklyn\n"
                 "\n"
                 "-73.80,40.70,Jamaica,Queens,ignored\n");
    std::unique_ptr<TaxiDataManager> data;
    std::string output = loadCapturingOutput(folder, data);
    EXPECT_TRUE(data->isLoaded());
    // The blank middle line still takes an id and becomes region 2 with an empty name. Jamaica
    // therefore becomes region 3, and 4 regions are counted.
    ASSERT_EQ(data->getNumRegions(), 4);
    EXPECT_EQ(data->getFONodeName(1), "Flatbush");
    EXPECT_EQ(data->getFONodeName(2), "");
    EXPECT_EQ(data->getFONodeName(3), "Jamaica");
    std::vector<std::string> info;
    data->getFONodeInfo(info, 3);
    EXPECT_EQ(info[3], "Queens");
    // A coordinate that is no number gives no location, rather than one at longitude 0.
    std::map<int, vec2f> locations;
    data->getFONodeLocations(locations);
    EXPECT_EQ(locations.count(1), 0u);
    EXPECT_EQ(locations.count(2), 0u);
    EXPECT_EQ(locations.count(3), 1u);
    EXPECT_NE(output.find("in 2 lines of " + folder.path() + "NYCPOI.csv (first: line 3)"), std::string::npos)
        << output;
}

// A location off the Web-Mercator map would put its place at an infinite or far-away position. The
// line counts as malformed and its region keeps its id but gets no location; the map's own corners
// are still locations.
TEST(TaxiBadInput, RegionLinesWithALocationOffTheMapAreCountedAndLeftOffTheMap) {
    struct Case {
        const char* line;
        bool onTheMap;
    };
    // The edges of the map: latitudes ±85.05 and longitudes ±180 are on it. Latitude 85.06, ±90,
    // longitude -180.5, 1e30 and nan are off it.
    const Case cases[] = {
        {"-73.95,90,Pole,Brooklyn", false},      {"-73.95,-90,Pole,Brooklyn", false},
        {"-73.95,4050,Wrapped,Brooklyn", false}, {"1e30,40.65,Far,Brooklyn", false},
        {"-180.5,40.65,Far,Brooklyn", false},    {"-73.95,85.06,North,Brooklyn", false},
        {"nan,40.65,Far,Brooklyn", false},       {"-180,85.05,Corner,Brooklyn", true},
        {"180,-85.05,Corner,Brooklyn", true},    {"-73.95,40.65,Flatbush,Brooklyn", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TaxiFolder folder;
        folder.write("NYCPOI.csv", std::string("x,y,name,borough\n-73.99,40.75,Midtown,Manhattan\n") +
                                       c.line + "\n-73.98,40.72,East Village,Manhattan\n");
        std::unique_ptr<TaxiDataManager> data;
        std::string output = loadCapturingOutput(folder, data);
        ASSERT_TRUE(data->isLoaded());
        // Every line still makes a region, so ids 0 to 2 stay put whatever the middle line holds.
        ASSERT_EQ(data->getNumRegions(), 3);
        EXPECT_NE(data->getFONodeName(1), "Unknown Region");
        std::map<int, vec2f> locations;
        data->getFONodeLocations(locations);
        EXPECT_EQ(locations.count(1), c.onTheMap ? 1u : 0u);
        // The two valid regions always keep their locations, so only the middle region can be
        // missing.
        EXPECT_EQ(locations.size(), c.onTheMap ? 3u : 2u);
        const std::string summary =
            "Fewer than four fields, or a location off the map (the map spans longitudes "
            "-180 to 180 and latitudes -85.05 to 85.05), in 1 line of " +
            folder.path() +
            "NYCPOI.csv (first: line 3); missing names are read as empty, and a "
            "region without a location on the map is not drawn.\n";
        // The summary line appears exactly when the middle line is off the map.
        EXPECT_EQ(output.find(summary) != std::string::npos, !c.onTheMap) << output;
    }
}

TEST(TaxiBadInput, ARegionTableWithoutRegionsStopsLoading) {
    // A header only, a header followed by blank lines, and an empty file all leave zero regions.
    for (char const* table : {"x,y,name,borough\n", "x,y,name,borough\n\n\n", ""}) {
        TaxiFolder folder;
        folder.write("NYCPOI.csv", table);
        std::unique_ptr<TaxiDataManager> data;
        std::string output = loadCapturingOutput(folder, data);
        EXPECT_FALSE(data->isLoaded()) << '"' << table << '"';
        EXPECT_EQ(data->getMox(), nullptr);
        // This is a read that succeeded but found no regions, so there is no "Fail to read file"
        // line, only the error.
        EXPECT_EQ(output, "Reading regions information.\nError: the region table " + folder.path() +
                              "NYCPOI.csv has no region lines; the data set is not loaded.\n");
    }
}

TEST(TaxiBadInput, ARegionTableThatIsAFolderStopsLoading) {
    TaxiFolder folder;
    std::filesystem::remove(folder.path() + "NYCPOI.csv");
    // A folder at the table's path fails like a missing file and gives the same two output lines.
    std::filesystem::create_directory(folder.path() + "NYCPOI.csv");
    std::unique_ptr<TaxiDataManager> data;
    std::string output = loadCapturingOutput(folder, data);
    EXPECT_FALSE(data->isLoaded());
    std::string const table = folder.path() + "NYCPOI.csv";
    EXPECT_EQ(output, "Reading regions information.\nFail to read file: " + table +
                          ".\nError: the region table " + table +
                          " cannot be read; the data set is not loaded.\n");
}

// The first line is always the header; one that reads as a region is still skipped, but said.
TEST(TaxiBadInput, AFirstLineThatIsARegionIsReported) {
    TaxiFolder folder;
    std::string const table = folder.path() + "NYCPOI.csv";
    std::string const warning = "The first line of " + table + " is a region, not a header;";
    // A first line counts as a region when it has four fields and a numeric location, even with
    // quotes. The real header and a three-field line get no warning. In every case, the first line
    // is skipped as the header.
    for (auto const& [firstLine, reported] : std::vector<std::pair<std::string, bool>>{
             {"-74.01,40.70,Battery Park,Manhattan", true},
             {"\"-74.01\",40.70,\"Battery Park, South\",Manhattan", true},
             {"x,y,name,borough", false},
             {"-74.01,40.70,Battery Park", false}}) {
        folder.write("NYCPOI.csv", firstLine + "\n-73.99,40.75,Midtown,Manhattan\n");
        std::unique_ptr<TaxiDataManager> data;
        std::string output = loadCapturingOutput(folder, data);
        EXPECT_EQ(output.find(warning) != std::string::npos, reported) << firstLine << "\n" << output;
        ASSERT_EQ(data->getNumRegions(), 1);
        EXPECT_EQ(data->getFONodeName(0), "Midtown");
    }
}

// Spreadsheets quote a name with a comma: it stays one name and shifts no borough.
TEST(TaxiBadInput, QuotedRegionNamesKeepTheirCommas) {
    TaxiFolder folder;
    folder.write("NYCPOI.csv",
                 "x,y,name,borough\n"
                 "-73.99,40.75,\"Midtown, North\",Manhattan\n"
                 "\"-73.95\",40.65,\"Flatbush \"\"Junction\"\"\",\"Brooklyn\"\n"
                 "-73.98,40.72,East Village,Manhattan\n"
                 "-73.80,40.70,\"Jamaica, \n");
    std::unique_ptr<TaxiDataManager> data;
    std::string output = loadCapturingOutput(folder, data);
    ASSERT_EQ(data->getNumRegions(), 4);
    EXPECT_EQ(data->getFONodeName(0), "Midtown, North");
    EXPECT_EQ(data->getFONodeName(1), "Flatbush \"Junction\"");
    std::map<int, int> boroughs;
    data->getFONodeGroup(boroughs, 0);
    // Region 3, whose quote is unclosed, falls into group 2, a group distinct from Manhattan and
    // Brooklyn. The commas in quoted names shifted no borough.
    EXPECT_EQ(boroughs, (std::map<int, int>{{0, 0}, {1, 1}, {2, 0}, {3, 2}}));
    std::map<int, vec2f> locations;
    data->getFONodeLocations(locations);
    EXPECT_EQ(locations[1].x, -73.95f);
    // The unclosed quote of the last line is reported.
    EXPECT_NE(output.find("in 1 line of " + folder.path() + "NYCPOI.csv (first: line 5)"), std::string::npos)
        << output;
}

// Files saved with CR LF line ends, or with the lone CR of old Mac programs, load as with LF: the
// same regions, networks, average and node attributes, and no line is reported skipped.
TEST(TaxiLineEnds, EveryLineEndLoadsTheSameDataSet) {
    // This aug.csv has no line naming region 9. With every line valid, the expected output can
    // pass an empty skipped-line report.
    std::map<std::string, std::string> const files = {
        {"NYCPOI.csv", regionTable},
        {"Jul_Aug/meta.json", "{\n\t\"networks\": [\n\t\t\"jul.csv\",\n\t\t\"aug.csv\"\n\t]\n}\n"},
        {"Jul_Aug/jul.csv", julNetwork},
        {"Jul_Aug/aug.csv", "0,1,4\n1,2,2\n"},
        {"Jul_Aug/avg-network-honodes.csv", "0,1.5,2.5,3\n1|0,4,5,6\n"},
    };
    TempFolder withLineFeeds;
    for (auto const& [name, text] : files)
        withLineFeeds.write(name, text);
    std::unique_ptr<TaxiDataManager> reference;
    loadCapturingOutput(withLineFeeds, reference);
    ASSERT_EQ(reference->getNumRegions(), 5);
    ASSERT_EQ(reference->getNetworkEdges(0).size(), 5u);
    ASSERT_EQ(reference->getHONodePositions()[3].y, 5.0f);
    std::string const average = withLineFeeds.read("Jul_Aug/avg_network.csv");
    // The generated average has 5 lines, which is used as a sanity check before it is copied into
    // every variant.
    ASSERT_EQ(std::count(average.begin(), average.end(), '\n'), 5);

    for (char const* end : {"\n", "\r\n", "\r"}) {
        // end[1] is read only when end[0] is not '\n', so the single-character "\r" is never
        // indexed past its terminator.
        SCOPED_TRACE(end[0] == '\n' ? "LF" : end[1] == '\n' ? "CR LF" : "CR");
        TempFolder folder;
        for (auto const& [name, text] : files)
            folder.write(name, withLineEnds(text, end));
        // The average file is written in advance with the same line ends. The load then reads it
        // instead of writing it, which matches the false flag below.
        folder.write("Jul_Aug/avg_network.csv", withLineEnds(average, end));
        std::unique_ptr<TaxiDataManager> data;
        std::string const output = loadCapturingOutput(folder, data);
        // The attribute rows cover two of the five nodes, whatever the line ends.
        EXPECT_EQ(output,
                  "Reading regions information.\nFinished.\n" +
                      networkLoadingOutput(folder.path() + "Jul_Aug/", false, "",
                                           "3 nodes of the networks have no position in " + folder.path() +
                                               "Jul_Aug/avg-network-honodes.csv (first: 1).\n"));
        // dataSetContents compares the full loaded state, so any line end that left a stray CR in
        // a name or number would show up here.
        EXPECT_EQ(dataSetContents(*data), dataSetContents(*reference));
    }
}
