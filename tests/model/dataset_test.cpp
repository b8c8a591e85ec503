// The abstract data set's file formats and computations, through the stub data set whose places
// are the ids 0 to 15, named "P<id>".
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "HighOrderNetworkData.h"
#include "KilledWriter.h"
#include "NetworkTestSupport.h"
#include "PositionedCycle.h"
#include "StubDataSet.h"
#include "TextParsing.h"
#include "FileSizeLimit.h"
#include "dataset_fixture.h"

namespace {

std::string metaOf(std::vector<std::string> const& files) {
    std::string meta = "{\n\t\"comment\": \"test\",\n\t\"networks\": [";
    for (size_t k = 0; k < files.size(); ++k)
        meta += (k ? ", \"" : "\"") + files[k] + "\"";
    return meta + "]\n}\n";
}

std::vector<int> pathOf(HighOrderNetworkData& data, int const& id) {
    return data.getNodes()[id].path;
}

float edgeWeight(std::map<vec2i, float> const& edges, int from, int to) {
    auto found = edges.find(makeVec2i(from, to));
    return found == edges.end() ? NAN : found->second;
}

// The edges as (source, target, weight) triples, comparable with ==.
std::vector<std::tuple<int, int, float>> edgeList(std::map<vec2i, float> const& edges) {
    std::vector<std::tuple<int, int, float>> list;
    for (auto const& edge : edges)
        list.emplace_back(edge.first.x, edge.first.y, edge.second);
    return list;
}

// Lists the networks in the folder's meta file, in this order, and loads the data set; what
// loading prints stays out of the test log and comes back through output when asked for.
std::unique_ptr<StubDataSet> loadListed(TempFolder const& folder, std::vector<std::string> const& networks,
                                        std::string* output = nullptr) {
    folder.write("meta.json", metaOf(networks));
    std::unique_ptr<StubDataSet> data;
    std::string printed = loadCapturingOutput(folder, data);
    if (output)
        *output = printed;
    return data;
}

}  // namespace

TEST(DataSetFiles, NodesAreNumberedByFirstAppearanceSourceBeforeTarget) {
    TempFolder folder;
    folder.write("a.csv", "3|1,4|3,2\n1,3,5\n");
    folder.write("b.csv", "7,3|1,1\n1,7,1\n");
    std::unique_ptr<StubDataSet> data = loadListed(folder, {"a.csv", "b.csv"});

    ASSERT_TRUE(data->isLoaded());
    ASSERT_EQ(data->getNodes().size(), 5u);
    EXPECT_EQ(pathOf(*data, 0), (std::vector<int>{1, 3}));
    EXPECT_EQ(pathOf(*data, 1), (std::vector<int>{3, 4}));
    EXPECT_EQ(pathOf(*data, 2), (std::vector<int>{1}));
    EXPECT_EQ(pathOf(*data, 3), (std::vector<int>{3}));
    EXPECT_EQ(pathOf(*data, 4), (std::vector<int>{7}));
    EXPECT_EQ(edgeWeight(data->getNetworkEdges(0), 0, 1), 2.0f);
    EXPECT_EQ(edgeWeight(data->getNetworkEdges(1), 4, 0), 1.0f);
    // Every network holds the whole shared node list.
    EXPECT_EQ(data->getNetwork(0)->getNumNodes(), 5);
    EXPECT_EQ(data->getNetwork(1)->getNumNodes(), 5);
}

TEST(DataSetFiles, LaterLinesReplaceEarlierOnesAndMalformedLinesAreSkipped) {
    TempFolder folder;
    folder.write("a.csv",
                 "source,target,weight\n"
                 "1,2,5\n"
                 "\n"
                 "1,16,3\n"  // unknown place
                 "1,2,abc\n"
                 "2,1,-4\n"
                 "2,3,\n"
                 "2,3,0\n"
                 "-1|2,3,1\n"       // negative id
                 "3,x,1\n"          // one node only
                 "x,y,3\n"          // no node at all
                 "\"0\",\"6\",1\n"  // ids in quotes
                 "1,2,7\r\n");
    std::string output;
    std::unique_ptr<StubDataSet> data = loadListed(folder, {"a.csv"}, &output);

    std::map<vec2i, float> const& edges = data->getNetworkEdges(0);
    ASSERT_EQ(edges.size(), 1u);
    EXPECT_EQ(edgeWeight(edges, 0, 1), 7.0f);
    // One line for the file, counting every line but the empty one and the edge kept.
    EXPECT_NE(output.find("Lines of " + folder.path() +
                          "a.csv skipped: 4 with a weight that is missing, not a number, not positive or too "
                          "large (first: line 5); 2 with a node that names no place of the data set (first: "
                          "line 4); 4 with no node in the first two fields (first: line 1); 1 replaced by a "
                          "later line with the same two nodes (first: line 2).\n"),
              std::string::npos)
        << output;
    // Nodes of skipped lines get no number.
    EXPECT_EQ(data->getNodes().size(), 2u);
}

// Only a line of two node texts whose places are unknown is an edge of unknown places; a field that is
// no node text at all, whatever id a lenient reading finds in it, makes a line without nodes.
TEST(DataSetFiles, LinesWithoutTwoNodeTextsAreLinesWithNoNode) {
    std::string const noNode = "1 with no node in the first two fields (first: line 2).\n";
    std::string const unknownPlace = "1 with a node that names no place of the data set (first: line 2).\n";
    std::string const mark = "\xEF\xBB\xBF";
    struct Case {
        std::string line;
        std::string summary;
    };
    std::vector<Case> const cases = {
        {"16,2,1", unknownPlace},         {"3|16,2,1", unknownPlace}, {" 2 | -1 ,2,1", unknownPlace},
        {"source,target,weight", noNode}, {"abc,2,1", noNode},        {"1,abc,1", noNode},
        {mark + "3|4,2,1", noNode},       {"3|4x,16,1", noNode},      {"16,abc,1", noNode},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.line);
        TempFolder folder;
        folder.write("a.csv", "1,2,1\n" + c.line + "\n");
        std::string output;
        std::unique_ptr<StubDataSet> data = loadListed(folder, {"a.csv"}, &output);

        ASSERT_TRUE(data->isLoaded()) << output;
        EXPECT_EQ(data->getNetworkEdges(0).size(), 1u);
        EXPECT_NE(output.find("Lines of " + folder.path() + "a.csv skipped: " + c.summary), std::string::npos)
            << output;
    }
}

// A file of many lines over few node pairs keeps one edge per pair, and says how many lines it dropped.
TEST(DataSetFiles, RepeatedPairsKeepTheirLastLineAndCountTheOthers) {
    TempFolder folder;
    std::string lines;
    for (int k = 0; k < 3000; ++k)
        lines += std::to_string(k % 6) + "," + std::to_string(k % 5) + "," + std::to_string(k + 1) + "\n";
    folder.write("a.csv", lines);
    std::string output;
    std::unique_ptr<StubDataSet> data = loadListed(folder, {"a.csv"}, &output);

    // 30 distinct pairs; the last line of pair (0, 0) is line 2971, k = 2970.
    std::map<vec2i, float> const& edges = data->getNetworkEdges(0);
    ASSERT_EQ(edges.size(), 30u);
    EXPECT_EQ(edgeWeight(edges, 0, 0), 2971.0f);
    EXPECT_NE(output.find(
                  "Lines of " + folder.path() +
                  "a.csv skipped: 2970 replaced by a later line with the same two nodes (first: line 1).\n"),
              std::string::npos)
        << output;
}

// Weights that add up beyond what a float holds would leave their node with no probability at all.
TEST(DataSetFiles, WeightsWhoseNodeTotalOverflowsAreBadWeights) {
    TempFolder folder;
    folder.write("a.csv", "1,2,3e38\n2,3,1\n1,3,3e38\n3,1,3e38\n3,2,1e38\n1e39,2,1\n");
    std::string output;
    std::unique_ptr<StubDataSet> data = loadListed(folder, {"a.csv"}, &output);

    ASSERT_TRUE(data->isLoaded());
    std::map<vec2i, float> const& edges = data->getNetworkEdges(0);
    // Node 1 loses both its edges; node 3's total 4e38 is too large as well; 2->3 stays.
    ASSERT_EQ(edges.size(), 1u);
    HighOrderNetwork* network = data->getNetwork(0);
    ASSERT_EQ(network->getNumEdges(), 1);
    EXPECT_EQ(network->getEdge(0).probability, 1.0f);
    EXPECT_EQ(pathOf(*data, network->getEdge(0).from), (std::vector<int>{2}));
    EXPECT_NE(
        output.find("a.csv skipped: 4 with a weight that is missing, not a number, not positive or too large "
                    "(first: line 1); 1 with no node in the first two fields"),
        std::string::npos)
        << output;
    EXPECT_EQ(output.find("abnormal distribution"), std::string::npos) << output;
}

// One extreme weight leaves every other place of its first-order node below the probabilities the
// divergence takes: each network file says so once, with the number of nodes concerned.
TEST(DataSetFiles, AbnormalDistributionsAreOneLinePerNetworkFile) {
    TempFolder folder;
    std::string const network = "1,2,1e30\n1,3,1\n1|0,3,1\n1|4,3,1\n1|5,3,2\n1|5,2,2\n";
    folder.write("a.csv", network);
    folder.write("b.csv", network);
    folder.write("c.csv", "1,2,1\n");
    std::string output;
    std::unique_ptr<StubDataSet> data = loadListed(folder, {"a.csv", "b.csv", "c.csv"}, &output);

    ASSERT_TRUE(data->isLoaded()) << output;
    // Nodes [1], [2], [3], then [0, 1] (id 3), [4, 1] and [5, 1] all reach place 3.
    for (char const* file : {"a.csv", "b.csv"})
        EXPECT_NE(output.find("Err: " + folder.path() + file +
                              ": abnormal distribution at 3 nodes (first: Node[3]).\n"),
                  std::string::npos)
            << output;
    size_t numLines = 0;
    for (size_t at = output.find("abnormal distribution"); at != std::string::npos;
         at = output.find("abnormal distribution", at + 1))
        ++numLines;
    EXPECT_EQ(numLines, 2u) << output;
}

TEST(DataSetFiles, EmptyNetworkFilesAreSaidInOneLine) {
    TempFolder folder;
    folder.write("a.csv", "1,2,1\n");
    folder.write("empty.csv", "");
    folder.write("marked.csv", "\xEF\xBB\xBF");
    folder.write("blank.csv", "\n \r\n");
    std::string output;
    std::unique_ptr<StubDataSet> data =
        loadListed(folder, {"a.csv", "empty.csv", "marked.csv", "blank.csv"}, &output);

    ASSERT_EQ(data->getNumNetwork(), 4);
    for (char const* file : {"empty.csv", "marked.csv", "blank.csv"})
        EXPECT_NE(
            output.find("Empty network file: " + folder.path() + file + "; the network has no edges.\n"),
            std::string::npos)
            << output;
    EXPECT_EQ(output.find("Empty network file: " + folder.path() + "a.csv"), std::string::npos) << output;
}

// A data path that names a folder is a file that cannot be read, never an abort.
TEST(DataSetFiles, NetworkPathsThatAreFoldersAreReportedLikeMissingFiles) {
    TempFolder folder;
    folder.write("a.csv", "1,2,1\n");
    folder.write("sub/b.csv", "2,3,1\n");
    std::string output;
    std::unique_ptr<StubDataSet> data = loadListed(folder, {"", ".", "a.csv", "sub", "sub/"}, &output);

    ASSERT_TRUE(data->isLoaded()) << output;
    ASSERT_EQ(data->getNumNetwork(), 5);
    EXPECT_EQ(data->getNetwork(2)->getNumEdges(), 1);
    for (int k : {0, 1, 3, 4})
        EXPECT_EQ(data->getNetwork(k)->getNumEdges(), 0) << k;
    for (std::string entry : {"", ".", "sub", "sub/"})
        EXPECT_NE(output.find("Fail to read file: " + folder.path() + entry + ".\n"), std::string::npos)
            << entry << ": " << output;
}

// A meta entry longer than any path the system opens names no file: its network is empty, and the
// message shows the entry's first characters only.
TEST(DataSetFiles, MetaEntriesTooLongForAPathAreShortenedInTheMessage) {
    TempFolder folder;
    folder.write("a.csv", "1,2,1\n");
    std::string const longEntry = "week_" + std::string(5000, 'x') + ".csv";
    std::string output;
    std::unique_ptr<StubDataSet> data = loadListed(folder, {"a.csv", longEntry}, &output);

    ASSERT_TRUE(data->isLoaded()) << output.substr(0, 1000);
    ASSERT_EQ(data->getNumNetwork(), 2);
    EXPECT_EQ(data->getNetwork(0)->getNumEdges(), 1);
    EXPECT_EQ(data->getNetwork(1)->getNumEdges(), 0);
    EXPECT_NE(output.find("Fail to read file: " + folder.path() + longEntry.substr(0, kMessageTextLength) +
                          "\u2026.\n"),
              std::string::npos)
        << output.substr(0, 1000);
    EXPECT_LT(output.size(), 1000u);
}

// Meta entries are text of a file: a terminal escape or a line feed in one shows escaped in every
// message that names its file, which neither clears the terminal nor splits the message in two.
TEST(DataSetFiles, ControlCharactersOfMetaEntriesAreEscapedInMessages) {
    TempFolder folder;
    folder.write("a.csv", "1,2,1\n");
    folder.write("\x1b[2J.csv", "1,2,1\n16,2,1\n");
    std::string output;
    std::unique_ptr<StubDataSet> data = loadListed(folder, {"a.csv", "\\u001b[2J.csv", "b\\nc.csv"}, &output);

    ASSERT_TRUE(data->isLoaded()) << output;
    EXPECT_EQ(data->getNetwork(1)->getNumEdges(), 1);
    EXPECT_EQ(output.find('\x1b'), std::string::npos) << output;
    EXPECT_NE(
        output.find("Lines of " + folder.path() + "\\x1b[2J.csv skipped: 1 with a node that names no place"),
        std::string::npos)
        << output;
    EXPECT_NE(output.find("Fail to read file: " + folder.path() + "b\\x0ac.csv.\n"), std::string::npos)
        << output;
}

// With no network file to read the data set would be empty: that is as fatal as a bad meta file.
TEST(DataSetFiles, NoReadableNetworkFileStopsLoading) {
    for (std::vector<std::string> networks :
         {std::vector<std::string>{"missing.csv"}, std::vector<std::string>{"", "missing.csv", "."}}) {
        TempFolder folder;
        std::string output;
        std::unique_ptr<StubDataSet> data = loadListed(folder, networks, &output);
        EXPECT_FALSE(data->isLoaded()) << output;
        EXPECT_EQ(data->getMox(), nullptr);
        EXPECT_EQ(data->getNumNetwork(), 0);
        EXPECT_NE(output.find("Error: none of the network files that " + folder.path() +
                              "meta.json lists can be read; the data set has no networks.\n"),
                  std::string::npos)
            << output;
        EXPECT_EQ(output.find("Finished."), std::string::npos) << output;
    }
}

// The meta file, the average network and the attributes as folders: fatal, rebuilt, ignored.
TEST(DataSetFiles, OtherDataPathsThatAreFoldersDoNotAbort) {
    TempFolder folder;
    folder.write("a.csv", "1,2,1\n");
    folder.write("avg_network.csv/x", "");
    folder.write("attribs.csv/x", "");
    std::string output;
    std::unique_ptr<StubDataSet> data = loadListed(folder, {"a.csv"}, &output);
    ASSERT_TRUE(data->isLoaded()) << output;
    EXPECT_EQ(data->getAverageEdges().size(), 1u);
    EXPECT_NE(output.find("Cannot write " + folder.path() + "avg_network.csv: Is a directory\n"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("Fail to read file: " + folder.path() + "attribs.csv.\n"), std::string::npos);

    TempFolder metaFolder;
    metaFolder.write("meta.json/x", "");
    std::unique_ptr<StubDataSet> noMeta;
    output = loadCapturingOutput(metaFolder, noMeta);
    EXPECT_FALSE(noMeta->isLoaded());
    EXPECT_NE(output.find("Error: " + metaFolder.path() + "meta.json cannot be read"), std::string::npos)
        << output;
}

TEST(DataSetFiles, ShortNamesDropFolderAndExtension) {
    TempFolder folder;
    folder.write("sub/week_01.csv", "1,2,1\n");
    folder.write("week01", "1,2,1\n");
    folder.write("v1.2/net", "1,2,1\n");
    std::unique_ptr<StubDataSet> data = loadListed(folder, {"sub/week_01.csv", "week01", "v1.2/net"});

    ASSERT_EQ(data->getNumNetwork(), 3);
    EXPECT_EQ(data->getMoxName(0), "week_01");
    EXPECT_EQ(data->getMoxName(1), "week01");
    EXPECT_EQ(data->getMoxName(2), "net");
}

TEST(DataSetFiles, AverageCountsOnlyTheNetworksHavingAnEdgeAndIsWrittenOnce) {
    TempFolder folder;
    folder.write("a.csv", "1,2,1\n2,3,4\n");
    folder.write("b.csv", "1,2,2\n");
    folder.write("c.csv", "1,2,4.5\n3,1,0.25\n");
    std::string firstOutput;
    std::unique_ptr<StubDataSet> first = loadListed(folder, {"a.csv", "b.csv", "c.csv"}, &firstOutput);

    std::map<vec2i, float> const& average = first->getAverageEdges();
    ASSERT_EQ(average.size(), 3u);
    EXPECT_EQ(edgeWeight(average, 0, 1), 2.5f);
    EXPECT_EQ(edgeWeight(average, 1, 2), 4.0f);
    EXPECT_EQ(edgeWeight(average, 2, 0), 0.25f);
    EXPECT_NE(firstOutput.find("Fail. Generating average network.\n"), std::string::npos);
    EXPECT_EQ(folder.read("avg_network.csv"), "1,2,2.5\n2,3,4\n3,1,0.25\n");

    std::unique_ptr<StubDataSet> second;
    std::string secondOutput = loadCapturingOutput(folder, second);
    EXPECT_EQ(secondOutput.find("Fail. Generating"), std::string::npos) << secondOutput;
    EXPECT_EQ(edgeList(second->getAverageEdges()), edgeList(average));
}

// A start killed while it wrote the average left its temporary file; the next start removes it,
// also when the average itself is whole and need not be written again, but not the user's own files
// beside it, also those named like temporary files.
TEST(DataSetFiles, TemporaryFilesOfAKilledStartAreRemovedAtTheNextStart) {
    TempFolder folder;
    folder.write("a.csv", "1,2,1\n2,3,4\n");
    loadListed(folder, {"a.csv"});
    ASSERT_TRUE(folder.exists("avg_network.csv"));
    std::vector<std::string> const left =
        temporariesOfKilledWriters(folder.path() + "avg_network.csv", "1,2,1\n", 2);
    ASSERT_EQ(left.size(), 2u);
    std::vector<std::string> const users = {".avg_network.csv.notes", ".avg_network.csv.2024-01.tmp"};
    for (std::string const& name : users)
        folder.write(name, "kept");

    std::string output;
    loadListed(folder, {"a.csv"}, &output);
    EXPECT_EQ(output.find("Fail. Generating"), std::string::npos) << output;
    for (std::string const& name : left)
        EXPECT_FALSE(folder.exists(name)) << name;
    for (std::string const& name : users)
        EXPECT_EQ(folder.read(name), "kept") << name;
}

// The average network of a.csv and b.csv below, as written: nodes [1], [2], [3] and [2, 3].
char const* const fittingAverage = "1,2,1.5\n2,3,4\n3,1,1\n3|2,1,3\n";

void writeTwoNetworks(TempFolder const& folder) {
    folder.write("a.csv", "1,2,1\n2,3,4\n");
    folder.write("b.csv", "1,2,2\n3|2,1,3\n3,1,1\n");
    folder.write("meta.json", metaOf({"a.csv", "b.csv"}));
    folder.write("attribs.csv", "1,0,0,0\n2,1,0,0\n3,2,0,0\n3|2,3,0,0\n");
}

// An average file of other data, or older than the networks, is not taken: one line says why, and
// the average is computed and written again. Its nodes never enter the data set.
TEST(DataSetFiles, AverageThatDoesNotFitTheNetworksIsRebuiltWithOneLineSayingWhy) {
    struct Case {
        char const* name;
        std::string text;
        char const* reason;
    };
    std::vector<Case> const cases = {
        {"a node no network has", std::string(fittingAverage) + "9|7|5,3,1\n",
         "it names the node 9|7|5, which no network has"},
        {"cut mid-line by a full disk", "1,2,1.5\n2,3,4\n3,1,1\n3|2,1",
         "it lacks the edge 3|2,1 of the networks"},
        {"older than a network", "1,2,1.5\n2,3,4\n3,1,1\n", "it lacks the edge 3|2,1 of the networks"},
        {"empty", "", "it lacks the edge 1,2 of the networks"},
        {"an edge no network has", std::string(fittingAverage) + "2,1,2\n",
         "it has the edge 2,1, which no network has"},
        {"a weight that is not the average", "1,2,1.5\n2,3,5\n3,1,1\n3|2,1,3\n",
         "its edge 2,3 weighs 5 where the networks average 4"},
        {"an overflowed weight", "1,2,inf\n2,3,4\n3,1,1\n3|2,1,3\n", "it lacks the edge 1,2 of the networks"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        folder.write("avg_network.csv", c.text);
        writeTwoNetworks(folder);
        std::unique_ptr<StubDataSet> data;
        std::string const output = loadCapturingOutput(folder, data);

        ASSERT_TRUE(data->isLoaded()) << output;
        EXPECT_NE(output.find("The average network " + folder.path() +
                              "avg_network.csv does not fit the networks (" + c.reason +
                              ").\nFail. Generating average network.\nFinished.\n"),
                  std::string::npos)
            << output;
        EXPECT_EQ(folder.read("avg_network.csv"), fittingAverage);
        EXPECT_EQ(edgeList(data->getAverageEdges()),
                  (std::vector<std::tuple<int, int, float>>{
                      {0, 1, 1.5f}, {1, 2, 4.0f}, {2, 0, 1.0f}, {3, 0, 3.0f}}));
        EXPECT_EQ(data->getNodes().size(), 4u);
        EXPECT_EQ(data->getNodeIndex().size(), 4u);
        EXPECT_EQ(data->getHONodePositions().size(), 4u);

        std::unique_ptr<StubDataSet> again;
        std::string const secondOutput = loadCapturingOutput(folder, again);
        EXPECT_EQ(secondOutput, networkLoadingOutput(folder.path(), false));
    }
}

// A node text of any length, as a damaged file may hold, is echoed in a message by its first
// characters only, so that the message stays one short line.
TEST(DataSetFiles, LongNodeTextsAreShortenedInMessages) {
    std::string huge = "12|";
    for (int k = 0; k < 100000; ++k)
        huge += "3|4|";
    huge += "5";
    std::string const shown = huge.substr(0, kMessageTextLength) + "\u2026";
    struct Case {
        char const* name;
        std::string network;
        std::string average;
        std::string reason;
    };
    std::vector<Case> const cases = {
        {"a node no network has", "1,2,1\n2,3,4\n", std::string(fittingAverage) + huge + ",3,1\n",
         "it names the node " + shown + ", which no network has"},
        {"an edge the average lacks", "1,2,1\n2,3,4\n" + huge + ",3,2\n", fittingAverage,
         "it lacks the edge " + shown + ",3 of the networks"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        writeTwoNetworks(folder);
        folder.write("a.csv", c.network);
        folder.write("avg_network.csv", c.average);
        std::unique_ptr<StubDataSet> data;
        std::string const output = loadCapturingOutput(folder, data);
        std::string const line = "The average network " + folder.path() +
                                 "avg_network.csv does not fit the networks (" + c.reason + ").\n";
        EXPECT_NE(output.find(line), std::string::npos) << output.substr(0, 1000);
        EXPECT_LT(output.size(), 1000u);
    }
}

// Averages are taken in double: weights near the largest float do not average to infinity. A file
// is taken when it holds the average to the six digits written.
TEST(DataSetFiles, AverageOfLargeWeightsIsFiniteAndTakenAtTheNextStart) {
    TempFolder folder;
    folder.write("a.csv", "1,2,1\n2,3,3e38\n");
    folder.write("b.csv", "1,2,1\n2,3,3e38\n");
    folder.write("c.csv", "1,2,2\n");
    folder.write("attribs.csv", "1,0,0,0\n2,1,0,0\n3,2,0,0\n");
    std::unique_ptr<StubDataSet> first = loadListed(folder, {"a.csv", "b.csv", "c.csv"});
    EXPECT_EQ(edgeWeight(first->getAverageEdges(), 1, 2), 3e38f);
    EXPECT_EQ(folder.read("avg_network.csv"), "1,2,1.33333\n2,3,3e+38\n");

    std::unique_ptr<StubDataSet> second;
    std::string const secondOutput = loadCapturingOutput(folder, second);
    EXPECT_EQ(secondOutput, networkLoadingOutput(folder.path(), false));
    EXPECT_EQ(edgeWeight(second->getAverageEdges(), 0, 1), 1.33333f);
    EXPECT_EQ(edgeWeight(second->getAverageEdges(), 1, 2), 3e38f);
}

// A disk that fills up while the average is written: the old file stays whole, the reason is
// said, and the data set goes on with the average it computed.
TEST(DataSetFiles, AverageThatCannotBeWrittenKeepsTheOldFileAndSaysWhy) {
    TempFolder folder;
    std::string const stale = "1,2,1.5\n";
    folder.write("avg_network.csv", stale);
    writeTwoNetworks(folder);
    std::unique_ptr<StubDataSet> data;
    std::string output;
    {
        FileSizeLimit limit(stale.size() + 2);
        output = loadCapturingOutput(folder, data);
    }
    ASSERT_TRUE(data->isLoaded()) << output;
    EXPECT_NE(output.find("Fail. Generating average network.\nCannot write " + folder.path() +
                          "avg_network.csv: File too large\nFinished.\n"),
              std::string::npos)
        << output;
    EXPECT_EQ(folder.read("avg_network.csv"), stale);
    EXPECT_EQ(folder.entryNames(),
              (std::vector<std::string>{"a.csv", "attribs.csv", "avg_network.csv", "b.csv", "meta.json"}));
    EXPECT_EQ(data->getAverageEdges().size(), 4u);
}

TEST(DataSetFiles, WriteMoxUsesTheNodeTextAndSixSignificantDigits) {
    TempFolder folder;
    std::vector<HighOrderNode> nodes = {HighOrderNode({12, 7, 40}), HighOrderNode({3})};
    std::map<vec2i, float> edges = {{makeVec2i(0, 1), 1.0f / 3.0f}, {makeVec2i(1, 0), 1234567.0f}};
    ASSERT_TRUE(HighOrderNetworkData::writeMox(nodes, edges, (folder.path() + "out.csv").c_str()));
    EXPECT_EQ(folder.read("out.csv"), "40|7|12,3,0.333333\n3,40|7|12,1.23457e+06\n");
}

namespace {

int groupOfPlace(StubDataSet& data, int place) {
    int id = data.getNodeIndex().at(HighOrderNode({place}));
    return data.getHONodeGroups()[id];
}

}  // namespace

TEST(DataSetFiles, ThirteenGroupsAreRankedByRowCount) {
    TempFolder folder;
    // One group per place of 0 to 9: the three further groups ride on nodes of order 2.
    std::string network, attribs;
    for (int g = 0; g < 13; ++g) {
        std::string node = g < 10 ? std::to_string(g) : std::to_string(g - 10) + "|9";
        network += node + ",9,1\n";
        for (int row = 0; row <= g; ++row)
            attribs += node + ",0.5,1.5," + std::to_string(g) + "\n";
    }
    folder.write("a.csv", network);
    folder.write("attribs.csv", attribs);
    std::unique_ptr<StubDataSet> data = loadListed(folder, {"a.csv"});

    std::map<HighOrderNode, int> const& index = data->getNodeIndex();
    for (int g = 0; g < 13; ++g) {
        HighOrderNode node = g < 10 ? HighOrderNode({g}) : HighOrderNode({9, g - 10});
        EXPECT_EQ(data->getHONodeGroups()[index.at(node)], 12 - g) << "group " << g;
    }
    EXPECT_EQ(data->getHONodePositions()[index.at(HighOrderNode({4}))].y, 1.5f);
}

TEST(DataSetFiles, TwelveGroupsKeepTheirValues) {
    TempFolder folder;
    std::string network = "0,1,1\n1,2,1\n";
    std::string attribs = "0,1,1,11\n1,1,1,-3\n2,1,1,5\n";
    // Nine further groups on rows of one node: twelve distinct values in all.
    for (int g = 20; g < 29; ++g)
        attribs += "2,1,1," + std::to_string(g) + "\n";
    attribs += "2,1,1,5\n";
    folder.write("a.csv", network);
    folder.write("attribs.csv", attribs);
    std::unique_ptr<StubDataSet> data = loadListed(folder, {"a.csv"});

    EXPECT_EQ(groupOfPlace(*data, 0), 11);
    EXPECT_EQ(groupOfPlace(*data, 1), -3);
    EXPECT_EQ(groupOfPlace(*data, 2), 5);
}

TEST(DataSetFiles, GroupValuesOutsideTheRangeAreRankedSafely) {
    TempFolder folder;
    std::string network = "0,1,1\n1,2,1\n2,3,1\n";
    // Thirteen groups with values far outside 0..12: -50 has three rows, 1000 two, the rest one.
    std::string attribs = "0,0,0,-50\n0,0,0,-50\n0,0,0,-50\n1,0,0,1000\n1,0,0,1000\n";
    for (int g = 0; g < 11; ++g)
        attribs += "2,0,0," + std::to_string(100 + g) + "\n";
    attribs += "3,0,0,x\n";  // not a number: reported, skipped
    folder.write("a.csv", network);
    folder.write("attribs.csv", attribs);
    std::string output;
    std::unique_ptr<StubDataSet> data = loadListed(folder, {"a.csv"}, &output);

    EXPECT_EQ(groupOfPlace(*data, 0), 0);
    EXPECT_EQ(groupOfPlace(*data, 1), 1);
    // Node [2] took its last row's value 110, the smallest-ranked of the one-row groups.
    EXPECT_EQ(groupOfPlace(*data, 2), 12);
    // Node [3] has no valid row: its value 0 is no group of the file and falls into the last rank.
    EXPECT_EQ(groupOfPlace(*data, 3), 12);
    EXPECT_NE(
        output.find("Lines of " + folder.path() +
                    "attribs.csv skipped: 1 with a position or group that is not a number (first: line 17)"),
        std::string::npos)
        << output;
}

TEST(DataSetDifferences, OneNetworkGivesAOneByOneMatrix) {
    TempFolder folder;
    folder.write("a.csv", "1,2,1\n");
    std::unique_ptr<StubDataSet> data = loadListed(folder, {"a.csv"});

    EXPECT_EQ(data->getDifferenceFromNetwork(0), std::vector<float>{0.0f});
    EXPECT_TRUE(data->getDifferenceBetweenNeighborNetworks().empty());
    EXPECT_EQ(data->getMaxDifferenceBetweenNetworks(), 0.0f);
}

TEST(DataSetDifferences, TwoNetworksGiveTheMeanRelativeChange) {
    TempFolder folder;
    // a: 1->2 and 1->3 with probability 0.5; b: 1->2 with 0.25 and 1->4 with 0.75.
    folder.write("a.csv", "1,2,1\n1,3,1\n");
    folder.write("b.csv", "1,2,1\n1,4,3\n");
    std::unique_ptr<StubDataSet> data = loadListed(folder, {"a.csv", "b.csv"});

    float const d = (0.5f + 1.0f + 1.0f) / 3.0f;
    EXPECT_FLOAT_EQ(data->getDifferenceFromNetwork(0)[1], d);
    EXPECT_FLOAT_EQ(data->getDifferenceFromNetwork(1)[0], d);
    EXPECT_EQ(data->getDifferenceFromNetwork(0)[0], 0.0f);
    ASSERT_EQ(data->getDifferenceBetweenNeighborNetworks().size(), 1u);
    EXPECT_FLOAT_EQ(data->getDifferenceBetweenNeighborNetworks()[0], d);
    EXPECT_FLOAT_EQ(data->getMaxDifferenceBetweenNetworks(), d);
    EXPECT_EQ(HighOrderNetworkData::diff(data->getNetwork(0), data->getNetwork(0)), 0.0f);
}

TEST(DataSetDifferences, NetworksWithoutEdgesOrProbabilitiesDifferByZero) {
    TempFolder folder;
    folder.write("empty1.csv", "");
    folder.write("empty2.csv", "");
    // Weights this small leave every probability at 0.
    folder.write("tiny1.csv", "1,2,1e-31\n");
    folder.write("tiny2.csv", "1,2,1e-31\n");
    std::unique_ptr<StubDataSet> data =
        loadListed(folder, {"empty1.csv", "empty2.csv", "tiny1.csv", "tiny2.csv"});

    EXPECT_EQ(data->getDifferenceFromNetwork(0)[1], 0.0f);
    EXPECT_EQ(data->getDifferenceFromNetwork(2)[3], 0.0f);
    EXPECT_EQ(data->getDifferenceFromNetwork(0)[2], 1.0f);
    EXPECT_FALSE(std::isnan(data->getMaxDifferenceBetweenNetworks()));
}

TEST(DataSetNames, HigherOrderNamesStartWithTheCurrentPlace) {
    TempFolder folder;
    folder.write("a.csv", "3|2|1,4,1\n5,3|2|1,1\n");
    std::unique_ptr<StubDataSet> data = loadListed(folder, {"a.csv"});

    EXPECT_EQ(data->getHONodeName(0), "P3|P2,P1");
    EXPECT_EQ(data->getHONodeName(1), "P4|");
    std::vector<std::string> names = {"stale"};
    data->getHONodeNames(names, {});
    EXPECT_EQ(names, std::vector<std::string>{"Higher-Order Nodes"});
    data->getHONodeNames(names, {1, 0});
    EXPECT_EQ(names, (std::vector<std::string>{"Higher-Order Nodes", "P4|", "P3|P2,P1"}));
}

TEST(DataSetNodeText, FastParserAgreesWithTheStreamReader) {
    struct Case {
        char const* text;
        std::vector<int> ids;
    };
    std::vector<Case> cases = {
        {"40|7|12", {12, 7, 40}}, {"40", {40}},      {"40|7|", {7, 40}},
        {"40|x", {40}},           {"", {-1}},        {"source", {-1}},
        {" 40 | 7", {7, 40}},     {"40||7", {40}},   {"-3|2", {2, -3}},
        {"+5|+6", {6, 5}},        {"40:7", {7, 40}}, {"99999999999|1", {-1}},
    };
    for (Case const& c : cases) {
        std::vector<int> fast, streamed;
        parseNodeText(c.text, fast);
        std::stringstream text(c.text);
        HighOrderNetworkData::readHONode(text, streamed);
        EXPECT_EQ(fast, c.ids) << '"' << c.text << '"';
        EXPECT_EQ(streamed, c.ids) << '"' << c.text << '"';
    }
}

namespace {

template <typename Real, typename FastReader>
void expectPrefixReaderAgreesWithTheStream(char const* text, FastReader readPrefix) {
    std::string_view fast = text;
    Real fastValue = -7;
    bool const fastRead = readPrefix(fast, fastValue);
    std::istringstream stream(text);
    Real streamValue = -7;
    bool const streamRead = bool(stream >> streamValue);
    EXPECT_EQ(fastRead, streamRead) << '"' << text << '"';
    if (fastRead && streamRead) {
        EXPECT_EQ(fastValue, streamValue) << '"' << text << '"';
        EXPECT_EQ(std::signbit(fastValue), std::signbit(streamValue)) << '"' << text << '"';
        stream.clear();
        std::string rest(std::istreambuf_iterator<char>(stream), {});
        EXPECT_EQ(std::string(fast), rest) << '"' << text << '"';
    }
}

}  // namespace

// The fast readers stand in for reading the same text with a stream: they accept and leave
// exactly what the stream does.
TEST(DataSetNumbers, PrefixReaderAgreesWithTheStream) {
    for (char const* text :
         {"2100e", "2100E+", "5.e-", "2100e 5", "1e5", "1.5e+2x", "-2.5,3", " 7", "2100ex", ".5", "e5", "1e",
          "3.", "-", "+.e1",
          // Below the range: a zero of the number's sign. Above it: no number.
          "2e-95", "-2e-95", "1e-46", "1e-45", "1e-400", "-1e-400",
          "0.00000000000000000000000000000000000000000000000001", "1e-99999999999999999999", "1e39", "-1e39",
          "1e309", "100000000000000000000000000000000000000000e-2", "0.0001e-320", "1e400x",
          // An exponent ends the number: a further 'e' stays unread.
          "1e0e", "1e0e5", "1.5e2e+", "1E+0e-", "2e-95e"}) {
        expectPrefixReaderAgreesWithTheStream<float>(text, readFloatPrefix);
        expectPrefixReaderAgreesWithTheStream<double>(text, readDoublePrefix);
    }
}

// A row for a node that no network has is left out like a malformed one, and counted with it.
TEST(DataSetFiles, AttributeRowsOfUnknownNodesAreCounted) {
    TempFolder folder;
    folder.write("a.csv", "1,2,1\n");
    folder.write("attribs.csv", "node,x,y,group\n1,0.5,1.5,3\n\n9|8,1,1,1\n2,x,1,1\n7,1,1,1\n");
    std::string output;
    std::unique_ptr<StubDataSet> data = loadListed(folder, {"a.csv"}, &output);

    EXPECT_EQ(data->getHONodePositions()[0].y, 1.5f);
    EXPECT_EQ(data->getHONodeGroups()[0], 3);
    EXPECT_NE(
        output.find("Lines of " + folder.path() +
                    "attribs.csv skipped: 1 with a position or group that is not a number (first: line 5); 3 "
                    "with a node that no network has (first: line 1).\n"),
        std::string::npos)
        << output;
}

// A node that the attribute file gives no usable row has no position, rather than one at (0, 0):
// loading says how many such nodes there are in one line, naming the one numbered first.
TEST(DataSetFiles, NodesWithoutAPositionAreSaidInOneLine) {
    struct Case {
        char const* name;
        char const* attribs;  // null: no attribute file
        char const* line;     // the line after "N node(s) of the networks", empty for none
        std::vector<bool> known;
    };
    // Nodes [1], [2], [1, 2] and [3], numbered 0 to 3.
    std::vector<Case> const cases = {
        {"a row for every node", "1,0,0,5\n2,1,1,5\n2|1,2,2,6\n3,3,3,6\n", "", {true, true, true, true}},
        {"two rows missing",
         "1,0,0,5\n3,3,3,6\n",
         "2 nodes of the networks have no position in ATTRIBS (first: 2)",
         {true, false, false, true}},
        {"a higher-order node missing",
         "3,3,3,6\n1,0,0,5\n2,1,1,5\n",
         "1 node of the networks has no position in ATTRIBS (first: 2|1)",
         {true, true, false, true}},
        {"a row that is not a number",
         "1,0,0,5\n2,x,1,5\n2|1,2,2,6\n3,3,3,6\n",
         "1 node of the networks has no position in ATTRIBS (first: 2)",
         {true, false, true, true}},
        {"an empty file",
         "",
         "4 nodes of the networks have no position in ATTRIBS (first: 1)",
         {false, false, false, false}},
        {"no file",
         nullptr,
         "4 nodes of the networks have no position in ATTRIBS (first: 1)",
         {false, false, false, false}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        folder.write("a.csv", "1,2,1\n2|1,3,1\n3,1,1\n");
        if (c.attribs)
            folder.write("attribs.csv", c.attribs);
        std::string output;
        std::unique_ptr<StubDataSet> data = loadListed(folder, {"a.csv"}, &output);
        ASSERT_TRUE(data->isLoaded()) << output;

        std::string line = c.line;
        size_t const at = line.find("ATTRIBS");
        if (at != std::string::npos)
            line.replace(at, 7, folder.path() + "attribs.csv");
        size_t const said = output.find("no position");
        if (line.empty()) {
            EXPECT_EQ(said, std::string::npos) << output;
        } else {
            // The last line of reading the attributes, after what reading the file said.
            EXPECT_NE(output.find("\n" + line + ".\nFinished.\nComputing difference"), std::string::npos)
                << output;
            EXPECT_EQ(output.find("no position", said + 1), std::string::npos) << "said once: " << output;
        }
        ASSERT_EQ(data->getHONodePositions().size(), c.known.size());
        for (size_t id = 0; id < c.known.size(); ++id) {
            vec2f const p = data->getHONodePositions()[id];
            EXPECT_EQ(isHONodePositionKnown(p), c.known[id]) << "node " << id;
            // Without a row, a node falls into group 0, which no row of these files has.
            if (!c.known[id]) {
                EXPECT_EQ(data->getHONodeGroups()[id], 0) << "node " << id;
            }
        }
    }
}

// A position so far from the others that they could not be drawn with it is no position: its line
// is counted in the file's summary and its node among those without a position, and it keeps its
// group. Two such positions together go alike. A lonely position, a small group outside the others,
// a column that holds most nodes and a cluster whose own spread is noise, beside ordinary positions
// on one side or all round, are a layout's own and stay; so does anything among too few positions
// to tell a stray. The order of the rows changes nothing.
TEST(DataSetFiles, PositionsTooFarFromTheOthersAreLeftOutAndSaid) {
    struct Case {
        char const* name;
        std::function<std::string(int)> position;
        std::string lines;  // what reading the attributes says, ATTRIBS standing for the file
        std::vector<int> unpositioned;
    };
    // Only nodes 0 to count - 1 have a row: ordinary positions but the last, 5000 out.
    auto fewWithAFarOne = [](int count) {
        return [count](int k) {
            return k >= count       ? std::string()
                   : k == count - 1 ? std::string("5000,0")
                                    : std::to_string(k) + ",0";
        };
    };
    auto noPositionFrom = [](int count) {
        return std::to_string(kCycleNodes - count) +
               " nodes of the networks have no position in ATTRIBS (first: " + std::to_string(count) + ").\n";
    };
    auto idsFrom = [](int count) {
        std::vector<int> ids;
        for (int id = count; id < kCycleNodes; ++id)
            ids.push_back(id);
        return ids;
    };
    std::vector<Case> const cases = {
        {"one x of 1e37",
         [](int k) { return k == 5 ? std::string("1e37,10") : gridPosition(k); },
         "Lines of ATTRIBS skipped: 1 with a position too far from the others to be drawn (first: line 6).\n"
         "1 node of the networks has no position in ATTRIBS (first: 5).\n",
         {5}},
        {"one y of -1e30",
         [](int k) { return k == 9 ? std::string("10,-1e30") : gridPosition(k); },
         "Lines of ATTRIBS skipped: 1 with a position too far from the others to be drawn (first: line 10).\n"
         "1 node of the networks has no position in ATTRIBS (first: 9).\n",
         {9}},
        {"two far values together",
         [](int k) {
             return k == 5 ? std::string("1e30,10") : k == 11 ? std::string("3e30,20") : gridPosition(k);
         },
         "Lines of ATTRIBS skipped: 2 with a position too far from the others to be drawn (first: line 6).\n"
         "2 nodes of the networks have no position in ATTRIBS (first: 5).\n",
         {5, 11}},
        {"a single positioned node",
         [](int k) { return k == 3 ? std::string("5000,-300") : std::string(); },
         "15 nodes of the networks have no position in ATTRIBS (first: 0).\n",
         {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {"two positioned nodes", fewWithAFarOne(2), noPositionFrom(2), idsFrom(2)},
        {"three positioned nodes", fewWithAFarOne(3), noPositionFrom(3), idsFrom(3)},
        {"four positioned nodes", fewWithAFarOne(4), noPositionFrom(4), idsFrom(4)},
        {"a shared x", [](int k) { return "7000," + std::to_string(10 * k); }, "", {}},
        {"a lonely node 500 spreads out",
         [](int k) { return k == 0 ? std::string("5000,0") : gridPosition(k); },
         "",
         {}},
        {"a small group outside the others",  // an airport outside its city
         [](int k) {
             return k == 14 ? std::string("300,-200") : k == 15 ? std::string("310,-190") : gridPosition(k);
         },
         "",
         {}},
        {"most nodes in one column",
         [](int k) { return (k < 13 ? "0," : "10,") + std::to_string(10 * k); },
         "",
         {}},
        {"60% within 1e-5 of one x, the others on one side",
         [](int k) {
             return k < 10 ? "40.00000" + std::to_string(k) + "," + std::to_string(k) : gridPosition(k);
         },
         "",
         {}},
        {"60% within 2e-5 of one spot, the others all round",
         [](int k) {
             char const* near[] = {"14.99998", "15", "15.00002"};
             return k < 10 ? std::string(near[k % 3]) + "," + near[k / 3 % 3] : gridPosition(k);
         },
         "",
         {}},
    };
    for (Case const& c : cases) {
        for (bool reversed : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (reversed ? ", rows last node first" : ""));
            TempFolder folder;
            writePositionedCycle(folder, c.position, reversed);
            std::unique_ptr<StubDataSet> data;
            std::string const output = loadCapturingOutput(folder, data);
            ASSERT_TRUE(data->isLoaded()) << output;

            // Reversed, the lines named are others.
            if (!reversed) {
                std::string lines = c.lines;
                for (size_t at = lines.find("ATTRIBS"); at != std::string::npos; at = lines.find("ATTRIBS"))
                    lines.replace(at, 7, folder.path() + "attribs.csv");
                EXPECT_EQ(output, networkLoadingOutput(folder.path(), true, "", lines));
            }
            std::vector<int> unpositioned;
            for (int id = 0; id < kCycleNodes; ++id) {
                if (!isHONodePositionKnown(data->getHONodePositions()[id]))
                    unpositioned.push_back(id);
                if (!c.position(id).empty()) {
                    EXPECT_EQ(data->getHONodeGroups()[id], id % 3) << "node " << id;
                }
            }
            EXPECT_EQ(unpositioned, c.unpositioned);
        }
    }
}

// As in a network file, the later row of a node wins, and the rows it replaced are counted in the
// file's summary line.
TEST(DataSetFiles, RepeatedAttributeRowsKeepTheLastAndCountTheOthers) {
    struct Case {
        char const* name;
        char const* attribs;
        char const* skipped;  // after "Lines of <path> skipped: "
        vec2f first;          // the position of node [1]
        int firstGroup;
    };
    // Nodes [1], [2] and [3], numbered 0 to 2.
    std::vector<Case> const cases = {
        {"one node twice", "1,0.5,0.5,1\n2,1,1,1\n3,2,2,2\n1,4.5,5.5,2\n",
         "1 replaced by a later line with the same node (first: line 1)", makeVec2f(4.5f, 5.5f), 2},
        {"three rows of one node and two of another",
         "2,1,1,1\n1,0,0,0\n2,2,2,2\n3,3,3,3\n1,7,7,7\n2,9,9,9\n",
         "3 replaced by a later line with the same node (first: line 1)", makeVec2f(7.0f, 7.0f), 7},
        {"a later row that is not a number replaces nothing", "1,0.5,0.5,1\n2,1,1,1\n3,2,2,2\n1,x,1,1\n",
         "1 with a position or group that is not a number (first: line 4)", makeVec2f(0.5f, 0.5f), 1},
        {"beside a row of an unknown node", "1,0.5,0.5,1\n9,1,1,1\n2,1,1,1\n3,2,2,2\n1,6,6,3\n",
         "1 with a node that no network has (first: line 2); 1 replaced by a later line with the same node "
         "(first: line 1)",
         makeVec2f(6.0f, 6.0f), 3},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        folder.write("a.csv", "1,2,1\n2,3,1\n");
        folder.write("attribs.csv", c.attribs);
        std::string output;
        std::unique_ptr<StubDataSet> data = loadListed(folder, {"a.csv"}, &output);
        ASSERT_TRUE(data->isLoaded()) << output;

        EXPECT_NE(output.find("Reading higher-order node attributes.\nLines of " + folder.path() +
                              "attribs.csv skipped: " + c.skipped + ".\nFinished.\n"),
                  std::string::npos)
            << output;
        EXPECT_EQ(data->getHONodePositions()[0].x, c.first.x);
        EXPECT_EQ(data->getHONodePositions()[0].y, c.first.y);
        EXPECT_EQ(data->getHONodeGroups()[0], c.firstGroup);
    }
}

// A byte-order mark, as some editors write, is not part of the first line: node 0 of a network and
// of the attribute file is read, and the meta file parses.
TEST(DataSetFiles, ByteOrderMarksAreSkipped) {
    std::string const mark = "\xEF\xBB\xBF";
    TempFolder folder;
    folder.write("a.csv", mark + "1,2,4\n2,1,1\n");
    folder.write("avg_network.csv", mark + "1,2,4\n2,1,1\n");
    folder.write("attribs.csv", mark + "1,0.5,1.5,3\n2,2.5,3.5,4\n");
    folder.write("meta.json", mark + metaOf({"a.csv"}));
    std::unique_ptr<StubDataSet> data;
    std::string const output = loadCapturingOutput(folder, data);

    ASSERT_TRUE(data->isLoaded()) << output;
    EXPECT_EQ(output, networkLoadingOutput(folder.path(), false));
    EXPECT_EQ(edgeList(data->getNetworkEdges(0)),
              (std::vector<std::tuple<int, int, float>>{{0, 1, 4.0f}, {1, 0, 1.0f}}));
    EXPECT_EQ(edgeList(data->getAverageEdges()), edgeList(data->getNetworkEdges(0)));
    EXPECT_EQ(data->getHONodePositions()[0].x, 0.5f);
    EXPECT_EQ(data->getHONodeGroups()[0], 3);
    EXPECT_EQ(data->getHONodeGroups()[1], 4);
}

// Blanks alone separate the numbers of an attribute row as well as a comma does: no number loses its
// first digit to the separator.
TEST(DataSetFiles, AttributeNumbersSeparatedByBlanksKeepEveryDigit) {
    TempFolder folder;
    folder.write("a.csv", "1,2,1\n2,3,1\n");
    folder.write("attribs.csv", "1,0.5 1.5 3\n2, 2.5\t3.5\t4\n3,4.5 ,5.5 , 6\n");
    std::string output;
    std::unique_ptr<StubDataSet> data = loadListed(folder, {"a.csv"}, &output);
    EXPECT_EQ(output, networkLoadingOutput(folder.path(), true));
    std::vector<vec2f> const& positions = data->getHONodePositions();
    ASSERT_EQ(positions.size(), 3u);
    EXPECT_EQ(std::make_tuple(positions[0].x, positions[0].y, data->getHONodeGroups()[0]),
              std::make_tuple(0.5f, 1.5f, 3));
    EXPECT_EQ(std::make_tuple(positions[1].x, positions[1].y, data->getHONodeGroups()[1]),
              std::make_tuple(2.5f, 3.5f, 4));
    EXPECT_EQ(std::make_tuple(positions[2].x, positions[2].y, data->getHONodeGroups()[2]),
              std::make_tuple(4.5f, 5.5f, 6));
}

TEST(DataSetFiles, AttributeNumbersWithADanglingExponentAreMalformed) {
    TempFolder folder;
    folder.write("a.csv", "1,2,1\n");
    folder.write("attribs.csv", "1,2100e 5,3\n2,1.5,2.5e,4\n");
    std::string output;
    std::unique_ptr<StubDataSet> data = loadListed(folder, {"a.csv"}, &output);
    EXPECT_FALSE(isHONodePositionKnown(data->getHONodePositions()[0]));
    EXPECT_EQ(data->getHONodeGroups()[1], 0);
    EXPECT_NE(
        output.find("Lines of " + folder.path() +
                    "attribs.csv skipped: 2 with a position or group that is not a number (first: line 1)"),
        std::string::npos)
        << output;
}

TEST(DataSetNumbers, WholeFieldsMustBeOneNumber) {
    struct Case {
        char const* text;
        bool parses;
        float value;
    };
    std::vector<Case> cases = {
        {"35", true, 35.0f},  {" 2.5 ", true, 2.5f}, {"+1e2", true, 100.0f}, {"-.5", true, -0.5f},
        {"", false, 0.0f},    {"abc", false, 0.0f},  {"3x", false, 0.0f},    {"inf", false, 0.0f},
        {"nan", false, 0.0f}, {"1e99", false, 0.0f}, {"+-1", false, 0.0f},   {"4,5", false, 0.0f},
    };
    for (Case const& c : cases) {
        float value = -7.0f;
        EXPECT_EQ(parseFloat(c.text, value), c.parses) << '"' << c.text << '"';
        EXPECT_EQ(value, c.parses ? c.value : -7.0f) << '"' << c.text << '"';
    }
    int id = -7;
    EXPECT_FALSE(parseInt("12a", id));
    EXPECT_FALSE(parseInt("4294967296", id));
    EXPECT_TRUE(parseInt(" -12\r", id));
    EXPECT_EQ(id, -12);
}

TEST(DataSetMeta, AnUnusableMetaFileStopsLoadingWithOneClearLine) {
    struct Case {
        char const* name;
        char const* meta;  // null: no meta file
        char const* problem;
    };
    std::vector<Case> cases = {
        {"missing", nullptr, "cannot be read"},
        {"not JSON", "{\"networks\": [\"a.csv\"", "is not valid JSON"},
        {"not an object", "[\"a.csv\"]", "is not a JSON object"},
        {"no array", "{\"networks\": \"a.csv\"}", "has no array \"networks\""},
        {"not a text", "{\"networks\": [\"a.csv\", 3]}", "lists a network that is not a text"},
        {"no network", "{\"networks\": []}", "lists no network file"},
    };
    for (Case const& c : cases) {
        TempFolder folder;
        folder.write("a.csv", "1,2,1\n");
        if (c.meta)
            folder.write("meta.json", c.meta);
        std::unique_ptr<StubDataSet> data;
        std::string output = loadCapturingOutput(folder, data);

        EXPECT_FALSE(data->isLoaded()) << c.name;
        EXPECT_EQ(data->getMox(), nullptr) << c.name;
        EXPECT_EQ(output.find("Finished."), std::string::npos) << c.name << ": " << output;
        std::string line = "Error: " + folder.path() + "meta.json " + c.problem;
        EXPECT_NE(output.find(line), std::string::npos) << c.name << ": " << output;
        EXPECT_NE(data->getLoadError().find(c.problem), std::string::npos) << c.name;
    }
}

// Line ends of every kind: LF, CR LF and the lone CR of old Mac programs.
TEST(DataSetMeta, TabsAndLineFeedsInsideTextsAreRemovedBeforeParsing) {
    for (char const* end : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(end[0] == '\n' ? "LF" : end[1] == '\n' ? "CR LF" : "CR");
        TempFolder folder;
        folder.write("ab.csv", "1,2,1\n");
        folder.write("meta.json", "{\"networks\": [\"a\tb" + std::string(end) + ".csv\"]}");
        std::unique_ptr<StubDataSet> data;
        loadCapturingOutput(folder, data);

        ASSERT_TRUE(data->isLoaded());
        EXPECT_EQ(data->getMoxName(0), "ab");
        EXPECT_EQ(data->getNetwork(0)->getNumEdges(), 1);
    }
}

TEST(DataSetDifferences, EdgeOrderDoesNotChangeTheDifference) {
    std::vector<HighOrderNode> nodes = makePlaces(3);
    HighOrderNetwork a, ascending, shuffled;
    a.setNetwork(nodes, {{makeVec2i(0, 1), 1.0f}, {makeVec2i(0, 2), 1.0f}, {makeVec2i(2, 0), 1.0f}});
    std::map<vec2i, float> edges = {
        {makeVec2i(0, 1), 1.0f}, {makeVec2i(1, 2), 2.0f}, {makeVec2i(0, 2), 3.0f}};
    ascending.setNetwork(nodes, edges);
    // The same edges added against key order, as only a hand-built network has them.
    shuffled.setNetwork(nodes, std::map<vec2i, float>());
    shuffled.addEdge(1, 2, 2.0f);
    shuffled.addEdge(0, 2, 3.0f);
    shuffled.addEdge(0, 1, 1.0f);
    shuffled.updateStatistics();

    // Edges 0->1 (0.5 vs 0.25) and 0->2 (0.5 vs 0.75) are shared, 2->0 and 1->2 are not.
    float const expected = (0.25f / 0.5f + 0.25f / 0.75f + 1.0f + 1.0f) / 4.0f;
    EXPECT_FLOAT_EQ(HighOrderNetworkData::diff(&a, &ascending), expected);
    EXPECT_EQ(HighOrderNetworkData::diff(&a, &shuffled), HighOrderNetworkData::diff(&a, &ascending));
    EXPECT_EQ(HighOrderNetworkData::diff(&shuffled, &a), HighOrderNetworkData::diff(&ascending, &a));
}
