// The default data set, generated once, loaded by the application's own taxi data set.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>

#include "Diagnostics.h"
#include "HighOrderNetwork.h"
#include "HighOrderNetworkData.h"
#include "TaxiDataManager.h"
#include "datagen_helpers.h"

namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

bool isProgressLine(const std::string& line) {
    static const std::vector<std::string> expected = {"Reading ", "Finished.",
                                                      "Computing difference between networks.",
                                                      "Fail. Generating average network."};
    for (const std::string& start : expected) {
        if (line.compare(0, start.size(), start) == 0) {
            return true;
        }
    }
    // The average network does not exist before the first load.
    return line.find("Fail to read file") != std::string::npos &&
           line.find("avg_network.csv") != std::string::npos;
}

TEST(DefaultTaxiDataSet, HasTheIntendedSizeAndLoadsWithoutAnyComplaint) {
    TempFolder dir;
    const GenerationSummary summary = generateInto(dir.path(), GeneratorOptions().seed, 1.0);
    const ReadDataSet files = readDataSet(dir.path());

    // Size of the default set: a few thousand nodes and tens of thousands of edges per week, and
    // a first-order network that the geographic view can bundle.
    ASSERT_GE(summary.networks.size(), 8u);
    for (const NetworkSummary& n : summary.networks) {
        EXPECT_GE(n.nodes, 1500) << n.name;
        EXPECT_LE(n.nodes, 6000) << n.name;
        EXPECT_GE(n.edges, 15000) << n.name;
        EXPECT_LE(n.edges, 80000) << n.name;
        EXPECT_GT(n.nodesOfOrder[2], 0) << n.name;
        EXPECT_GT(n.nodesOfOrder[3], 0) << n.name;
    }
    EXPECT_GE(summary.networks[0].firstOrderEdges, 2000);
    EXPECT_LE(summary.networks[0].firstOrderEdges, 5000);

    MessageCapture messages;
    TaxiDataManager data(dir.path() + "NYC-data/");
    const std::string output = messages.take();
    ASSERT_TRUE(data.isLoaded()) << data.getLoadError();
    for (const std::string& line : linesOf(output)) {
        EXPECT_TRUE(isProgressLine(line)) << line;
    }
    EXPECT_EQ(output.find("abnormal distribution"), std::string::npos);

    // No line was skipped: every network file line is one edge of its network.
    ASSERT_EQ(data.getNumNetwork(), int(files.networks.size()));
    for (int i = 0; i < data.getNumNetwork(); ++i) {
        EXPECT_EQ(data.getNetworkEdges(i).size(), files.networks[i].lines.size()) << files.networkFiles[i];
        EXPECT_EQ(data.getMoxName(i) + ".csv", files.networkFiles[i]);
    }
    EXPECT_EQ(data.getNumRegions(), int(files.regions.size()));
    EXPECT_EQ(data.getNodes().size(), files.attributes.size());
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "NYC-data/Jul_Aug/avg_network.csv"));

    // More than twelve groups: the loader ranks them into 0 to 12.
    const std::vector<int>& groups = data.getHONodeGroups();
    EXPECT_EQ(std::set<int>(groups.begin(), groups.end()).size(), 13u);

    // "#HONodes": most places have at most 20 in-use nodes in every week, and many have more than
    // one.
    for (int i = 0; i < data.getNumNetwork(); ++i) {
        data.setNetwork(i);
        int atMost20 = 0, withHigherOrder = 0;
        for (const auto& entry : data.getFONodeWeights(0)) {
            atMost20 += entry.second <= 20.0f;
            withHigherOrder += entry.second > 1.0f;
        }
        EXPECT_GE(atMost20, data.getNumRegions() * 8 / 10) << i;
        EXPECT_GE(withHigherOrder, data.getNumRegions() / 4) << i;
    }

    // The weeks are not all alike.
    float smallest = 1.0f, largest = 0.0f;
    for (float d : data.getDifferenceBetweenNeighborNetworks()) {
        smallest = std::min(smallest, d);
        largest = std::max(largest, d);
    }
    EXPECT_GT(largest - smallest, 0.02f);
}

// The default set with three in five positions moved onto one x, or one spot, up to noise in the
// fifth decimal: they become one dot and every other position stays, while a single absurd x is
// still left out and said.
TEST(DefaultTaxiDataSet, PositionsThatAgreeUpToNoiseLeaveTheOthersInPlace) {
    TempFolder dir;
    generateInto(dir.path(), GeneratorOptions().seed, 1.0);
    const std::string attributes = "NYC-data/Jul_Aug/avg-network-honodes.csv";
    const std::vector<std::string> rows = linesOf(dir.read(attributes));
    ASSERT_GT(rows.size(), 1000u);
    struct Case {
        const char* name;
        // The row's x and y, as text, given its index.
        std::function<std::string(size_t row, const std::string& x, const std::string& y)> position;
        int leftOut;
    };
    const auto noise = [](size_t row) { return std::to_string(row % 7); };  // a digit
    const std::vector<Case> cases = {
        {"60% on x = 27.00000 to 27.00006",
         [&](size_t row, const std::string& x, const std::string& y) {
             return (row % 5 < 3 ? "27.0000" + noise(row) : x) + "," + y;
         },
         0},
        {"60% within 2e-5 of one spot",
         [&](size_t row, const std::string& x, const std::string& y) {
             return row % 5 < 3 ? "27.0000" + noise(row) + ",30.0000" + noise(row / 7) : x + "," + y;
         },
         0},
        {"one x of 1e37",
         [](size_t row, const std::string& x, const std::string& y) {
             return (row == 99 ? "1e37" : x) + "," + y;
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string changed;
        for (size_t row = 0; row < rows.size(); ++row) {
            std::vector<std::string> fields;
            std::istringstream in(rows[row]);
            for (std::string field; std::getline(in, field, ',');)
                fields.push_back(field);
            ASSERT_EQ(fields.size(), 4u) << rows[row];
            changed += fields[0] + "," + c.position(row, fields[1], fields[2]) + "," + fields[3] + "\n";
        }
        dir.write(attributes, changed);

        MessageCapture messages;
        TaxiDataManager data(dir.path() + "NYC-data/");
        const std::string output = messages.take();
        ASSERT_TRUE(data.isLoaded()) << data.getLoadError();
        const std::vector<vec2f>& positions = data.getHONodePositions();
        const int unpositioned = int(std::count_if(positions.begin(), positions.end(),
                                                   [](const vec2f& p) { return !isHONodePositionKnown(p); }));
        EXPECT_EQ(unpositioned, c.leftOut);
        EXPECT_EQ(output.find("too far") != std::string::npos, c.leftOut > 0) << output;
    }
}

}  // namespace
