// Properties of a generated (small) taxi data set, read back from its files.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "FileSizeLimit.h"
#include "datagen_helpers.h"

namespace {

// Scale of the shared data set that the fixture generates once for every GeneratedDataSetTest.
constexpr double smallScale = 0.15;
// Borough names in the order the tests expect: outline group g and region borough index g both
// mean boroughNames[g].
const std::vector<std::string> boroughNames = {"Manhattan", "Brooklyn", "Queens", "Bronx", "Staten Island"};

// Every test of this suite reads the same generated folder, so no test may change the files or the
// static members.
class GeneratedDataSetTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite: generates with seed 7 into a fresh temporary
    // folder and parses the result into data, which the tests then only read.
    static void SetUpTestSuite() {
        dir = std::make_unique<TempFolder>();
        summary = generateInto(dir->path(), 7, smallScale);
        data = std::make_unique<ReadDataSet>(readDataSet(dir->path()));
    }
    // Releases the parsed data first and then the folder, in reverse order of creation.
    static void TearDownTestSuite() {
        data.reset();
        dir.reset();
    }

    // Polygons of the outline group g, taken in file order after those of the groups before it.
    static std::vector<std::vector<std::pair<double, double>>> polygonsOf(int g) {
        // Offset of group g's first polygon: with polygonCounts {2, 3, 1, ...} and g = 2, first is
        // 5 and the result is polygons[5] only. g must be below polygonCounts.size().
        int first = 0;
        for (int i = 0; i < g; ++i) {
            first += data->outlines.polygonCounts[i];
        }
        return {data->outlines.polygons.begin() + first,
                data->outlines.polygons.begin() + first + data->outlines.polygonCounts[g]};
    }
    // True when the point lies in any polygon of group g, so a borough made of several islands
    // counts as one region.
    static bool inBorough(int g, double lon, double lat) {
        for (const auto& polygon : polygonsOf(g)) {
            if (pointInPolygon(polygon, lon, lat)) {
                return true;
            }
        }
        return false;
    }
    // Sums the shoelace area of each polygon of group g, in square degrees.
    static double areaOf(int g) {
        double area = 0.0;
        for (const auto& polygon : polygonsOf(g)) {
            double twice = 0.0;
            for (size_t i = 0; i < polygon.size(); ++i) {
                const auto& a = polygon[i];
                const auto& b = polygon[(i + 1) % polygon.size()];
                twice += a.first * b.second - b.first * a.second;
            }
            // The absolute value makes the result the same whichever way round a polygon's corners
            // run.
            area += std::fabs(twice) * 0.5;
        }
        return area;
    }
    // The nodes of all networks together.
    static std::set<std::vector<int>> allNodes() {
        std::set<std::vector<int>> all;
        for (const ReadNetwork& network : data->networks) {
            const std::set<std::vector<int>> nodes = network.nodes();
            all.insert(nodes.begin(), nodes.end());
        }
        return all;
    }
    // Position of name in boroughNames, or 5 when the name is not one of them, which callers treat
    // as unknown.
    static int boroughIndex(const std::string& name) {
        return int(std::find(boroughNames.begin(), boroughNames.end(), name) - boroughNames.begin());
    }

    static std::unique_ptr<TempFolder> dir;
    static GenerationSummary summary;
    static std::unique_ptr<ReadDataSet> data;
};

std::unique_ptr<TempFolder> GeneratedDataSetTest::dir;
GenerationSummary GeneratedDataSetTest::summary;
std::unique_ptr<ReadDataSet> GeneratedDataSetTest::data;

TEST_F(GeneratedDataSetTest, WritesExactlyTheDataSetFiles) {
    // The expected paths are built by plain string joining, so this comparison relies on
    // dir->path() ending in a separator and matching the form the directory iterator produces.
    const std::string city = dir->path() + "NYC-data/";
    std::set<std::string> expected = {city + "NYCPOI.csv", city + "nybb.txt", city + "Jul_Aug/meta.json",
                                      city + "Jul_Aug/avg-network-honodes.csv"};
    // The network files listed in meta.json belong to the set too; any other file, or a missing
    // one, fails the comparison.
    for (const std::string& file : data->networkFiles) {
        expected.insert(city + "Jul_Aug/" + file);
    }
    std::set<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir->path())) {
        if (entry.is_regular_file()) {
            found.insert(entry.path().string());
        }
    }
    EXPECT_EQ(found, expected);
    // Cache files derived from an earlier data set must never be among the generated files.
    EXPECT_FALSE(std::filesystem::exists(city + "Jul_Aug/avg_network.csv"));
    EXPECT_FALSE(std::filesystem::exists(city + "Jul_Aug/avg_network.edge_bundle"));
}

TEST_F(GeneratedDataSetTest, BoroughOutlinesArePlausible) {
    const ReadOutlines& o = data->outlines;
    // Exactly five outline groups numbered 0 to 4, each with at least one polygon, and the polygon
    // lines add up to the counts.
    ASSERT_EQ(o.groups, (std::vector<int>{0, 1, 2, 3, 4}));
    ASSERT_EQ(o.polygonCounts.size(), 5u);
    int total = 0;
    for (int count : o.polygonCounts) {
        EXPECT_GE(count, 1);
        total += count;
    }
    ASSERT_EQ(int(o.polygons.size()), total);

    // Largest distance between two corners of each group, with longitude and latitude differences
    // scaled by the same two factors whose product gives kmSquaredPerDegreeSquared below.
    std::vector<double> diameterKm(5, 0.0);
    for (int g = 0; g < 5; ++g) {
        for (const auto& polygon : polygonsOf(g)) {
            ASSERT_GE(polygon.size(), 3u);
            for (const auto& a : polygon) {
                // Every corner must lie in a fixed longitude-latitude box.
                EXPECT_TRUE(a.first >= -74.26 && a.first <= -73.70 && a.second >= 40.49 && a.second <= 40.92)
                    << "outside the city: " << a.first << " " << a.second;
                for (const auto& b : polygon) {
                    diameterKm[g] = std::max(
                        diameterKm[g], std::hypot((a.first - b.first) * 84.3, (a.second - b.second) * 111.2));
                }
                // No corner of one borough lies in another.
                for (int other = 0; other < 5; ++other) {
                    // Checks each corner against the four other groups, so overlapping borough
                    // outlines are caught.
                    EXPECT_TRUE(other == g || !inBorough(other, a.first, a.second))
                        << "corner of group " << g << " inside group " << other;
                }
            }
        }
    }
    // The island is long and narrow (a disc would give 0.79, a square 0.5); every outer borough
    // is larger.
    const double kmSquaredPerDegreeSquared = 84.3 * 111.2;
    // Area over squared diameter measures how compact a shape is: a 20 km by 3 km rectangle gives
    // 60 / 20.2² ≈ 0.15, under the 0.2 limit.
    EXPECT_LT(areaOf(0) * kmSquaredPerDegreeSquared / (diameterKm[0] * diameterKm[0]), 0.2);
    EXPECT_GT(diameterKm[0], 15.0);
    // Compared in square degrees; the same scale factor on both sides makes the unit irrelevant.
    for (int g = 1; g < 5; ++g) {
        EXPECT_GT(areaOf(g), areaOf(0)) << boroughNames[g];
    }
}

TEST_F(GeneratedDataSetTest, RegionsAreDistinctNamedAndInsideTheirBorough) {
    // The first line of the region table is its header; readDataSet skips it when building
    // regions.
    ASSERT_EQ(data->regionLines[0], "longitude,latitude,region,borough");
    ASSERT_GE(data->regions.size(), 240u);
    ASSERT_LE(data->regions.size(), 280u);
    std::set<std::string> names, locations;
    std::vector<int> perBorough(5, 0);
    for (const ReadRegion& r : data->regions) {
        // An unknown borough name gives index 5, which the assertion rejects before perBorough is
        // indexed with it.
        const int b = boroughIndex(r.borough);
        ASSERT_LT(b, 5) << r.borough;
        ++perBorough[b];
        EXPECT_TRUE(inBorough(b, r.lon, r.lat)) << r.name << " not in " << r.borough;
        EXPECT_TRUE(names.insert(r.name).second) << "repeated name " << r.name;
        // Duplicate locations are compared by the text of the coordinates, exactly as written in
        // the file.
        EXPECT_TRUE(locations.insert(r.lonText + "," + r.latText).second)
            << "repeated location of " << r.name;
        EXPECT_GE(r.name.size(), 4u);
        // A comma, quote or tab in a name would break the comma-separated row.
        EXPECT_EQ(r.name.find_first_of(",\"\t"), std::string::npos);
    }
    // Boroughs appear in file order, so the application numbers them 0 to 4 like the outline groups.
    std::vector<std::string> order;
    // Collects each borough name at its first appearance, so the list shows the order of first
    // appearance in the file.
    for (const ReadRegion& r : data->regions) {
        if (std::find(order.begin(), order.end(), r.borough) == order.end()) {
            order.push_back(r.borough);
        }
    }
    EXPECT_EQ(order, boroughNames);
    // The island borough is the densest, the outer ones are sparser.
    for (int b = 1; b < 5; ++b) {
        // Regions per square degree: the first borough must be more than twice as dense as each
        // other one.
        EXPECT_GT(perBorough[0] / areaOf(0), 2.0 * perBorough[b] / areaOf(b)) << boroughNames[b];
    }
}

TEST_F(GeneratedDataSetTest, EveryNetworkLineIsAnEdgeBetweenValidNodes) {
    // Between eight and ten weekly networks are expected at this scale.
    ASSERT_GE(data->networks.size(), 8u);
    ASSERT_LE(data->networks.size(), 10u);
    const int numRegions = int(data->regions.size());
    for (const ReadNetwork& network : data->networks) {
        // The streamed message is only evaluated when the check fails, so front() is never called
        // on an empty list.
        EXPECT_TRUE(network.malformed.empty()) << network.file << ": " << network.malformed.front();
        // edgeKeys is a set of source and target pairs, so a smaller size means some pair appears
        // on two lines.
        EXPECT_EQ(network.edges.size(), network.edgeKeys().size()) << network.file << " repeats an edge";
        ASSERT_FALSE(network.edges.empty()) << network.file;
        for (const ReadEdge& e : network.edges) {
            for (const std::vector<int>* path : {&e.source, &e.target}) {
                // Nodes have at most three places, and every place must be a region index;
                // parseNodeText already rules out negative ids.
                ASSERT_LE(path->size(), 3u);
                for (int id : *path) {
                    ASSERT_LT(id, numRegions);
                }
            }
        }
    }
}

TEST_F(GeneratedDataSetTest, EdgesLeadToTheHighestOrderNodeThatContinuesThePath) {
    for (const ReadNetwork& network : data->networks) {
        const std::set<std::vector<int>> nodes = network.nodes();
        for (const ReadEdge& e : network.edges) {
            // The target's history is the most recent part of the source's path.
            const std::vector<int> history(e.target.begin(), e.target.end() - 1);
            ASSERT_LE(history.size(), e.source.size());
            ASSERT_TRUE(std::equal(history.begin(), history.end(), e.source.end() - history.size()))
                << network.file;
            // No longer node of the network continues it.
            std::vector<int> longer(e.source.end() - std::min<size_t>(e.source.size(), 2), e.source.end());
            longer.push_back(e.target.back());
            if (longer.size() > e.target.size()) {
                // The candidate is one place longer than the target. Example: source {0, 2} and
                // target {3} give longer {0, 2, 3} and candidate {2, 3}, which must not be a node,
                // since the edge would then lead to it.
                std::vector<int> candidate(longer.end() - (e.target.size() + 1), longer.end());
                EXPECT_FALSE(nodes.count(candidate)) << network.file;
            }
        }
    }
}

TEST_F(GeneratedDataSetTest, EveryHigherOrderNodeIsEnteredAndLeft) {
    for (const ReadNetwork& network : data->networks) {
        std::set<std::vector<int>> entered, left;
        for (const ReadEdge& e : network.edges) {
            // A node counts as left when it is the source of some edge and entered when it is the
            // target of some edge.
            left.insert(e.source);
            entered.insert(e.target);
        }
        for (const std::vector<int>& node : network.nodes()) {
            // Only higher-order nodes are checked; a first-order node may be just a start or an
            // end.
            if (node.size() > 1) {
                EXPECT_TRUE(entered.count(node) && left.count(node)) << network.file << " " << node.back();
            }
        }
    }
}

TEST_F(GeneratedDataSetTest, FirstOrderNodeReachesEveryPlaceItsHigherOrderNodesReach) {
    int higherOrderNodes = 0;
    std::set<size_t> orders;
    for (const ReadNetwork& network : data->networks) {
        // For each source node, the set of places its edges lead to, by the last place of each
        // target.
        std::map<std::vector<int>, std::set<int>> nextPlaces;
        for (const ReadEdge& e : network.edges) {
            nextPlaces[e.source].insert(e.target.back());
        }
        for (const auto& entry : nextPlaces) {
            // Records the order of every source node, so the final check sees which orders occur
            // across all weeks.
            orders.insert(entry.first.size());
            if (entry.first.size() == 1) {
                continue;
            }
            ++higherOrderNodes;
            // The first-order node of the same current place, for example {3} for {0, 3}; it must
            // itself have outgoing edges.
            const auto firstOrder = nextPlaces.find({entry.first.back()});
            ASSERT_NE(firstOrder, nextPlaces.end()) << network.file;
            for (int place : entry.second) {
                // A higher-order node may only reach places its first-order node also reaches.
                EXPECT_TRUE(firstOrder->second.count(place)) << network.file << ": abnormal distribution";
            }
        }
    }
    EXPECT_GT(higherOrderNodes, 0);
    // Taken over all networks, source nodes of order one, two and three must all occur, and no
    // other order.
    EXPECT_EQ(orders, (std::set<size_t>{1, 2, 3}));
}

TEST_F(GeneratedDataSetTest, EveryPlaceHasItsFirstOrderNode) {
    const std::set<std::vector<int>> all = allNodes();
    // Region r, counted from zero in file order, is the place id r in the networks.
    for (int r = 0; r < int(data->regions.size()); ++r) {
        EXPECT_TRUE(all.count({r})) << "region " << r;
    }
}

TEST_F(GeneratedDataSetTest, WeeksDifferSoThatComparisonsShowAllThreeStatuses) {
    // Compares each week with the next one only, by source and target pairs, with weights ignored.
    for (size_t w = 0; w + 1 < data->networks.size(); ++w) {
        const auto a = data->networks[w].edgeKeys();
        const auto b = data->networks[w + 1].edgeKeys();
        int onlyA = 0, onlyB = 0, both = 0;
        for (const auto& key : a) {
            // Counts each key of week w as shared or found only in week w.
            b.count(key) ? ++both : ++onlyA;
        }
        for (const auto& key : b) {
            onlyB += !a.count(key);
        }
        EXPECT_GT(onlyA, 0) << w;
        EXPECT_GT(onlyB, 0) << w;
        EXPECT_GT(both, 0) << w;
    }
}

TEST_F(GeneratedDataSetTest, AttributesCoverEveryNodeOnceWithMoreThanTwelveGroups) {
    std::set<std::vector<int>> rows;
    std::set<int> groups;
    std::map<int, std::pair<double, double>> firstOrderPosition;
    for (const ReadAttribute& a : data->attributes) {
        // Each node has one attribute row, and the rows cover exactly the nodes of all networks
        // together.
        EXPECT_TRUE(rows.insert(a.node).second) << "repeated attribute row";
        groups.insert(a.group);
        if (a.node.size() == 1) {
            firstOrderPosition[a.node[0]] = {a.x, a.y};
        }
    }
    EXPECT_EQ(rows, allNodes());
    ASSERT_GT(groups.size(), 12u);
    // With distinct values, a smallest value of 0 and a largest of size - 1 mean the groups are
    // numbered 0 to n - 1 without gaps.
    EXPECT_EQ(*groups.begin(), 0);
    EXPECT_EQ(*groups.rbegin(), int(groups.size()) - 1);
    EXPECT_EQ(int(groups.size()), summary.groups);

    // The nodes of one place sit close around its first-order node, in the same group.
    std::map<int, int> placeGroup;
    // Group of each place, taken from its first-order row.
    for (const ReadAttribute& a : data->attributes) {
        if (a.node.size() == 1) {
            placeGroup[a.node[0]] = a.group;
        }
    }
    for (const ReadAttribute& a : data->attributes) {
        // at() throws, failing the test, when a node's place has no first-order row.
        const auto& anchor = firstOrderPosition.at(a.node.back());
        // Every node, including the first-order one at distance zero, must lie within 0.6 of its
        // place's first-order position.
        EXPECT_LT(std::hypot(a.x - anchor.first, a.y - anchor.second), 0.6);
        EXPECT_EQ(a.group, placeGroup.at(a.node.back()));
    }
}

TEST_F(GeneratedDataSetTest, SummaryMatchesTheFiles) {
    ASSERT_EQ(summary.networks.size(), data->networks.size());
    for (size_t w = 0; w < data->networks.size(); ++w) {
        // Networks appear in the same order in the summary and in meta.json, each file named after
        // its network.
        EXPECT_EQ(summary.networks[w].name + ".csv", data->networkFiles[w]);
        EXPECT_EQ(summary.networks[w].edges, int(data->networks[w].edges.size()));
        // Node counts are those the edges mention, as ReadNetwork::nodes collects them.
        EXPECT_EQ(summary.networks[w].nodes, int(data->networks[w].nodes().size()));
    }
    EXPECT_EQ(summary.datasetNodes, int(data->attributes.size()));
    EXPECT_EQ(summary.regions, int(data->regions.size()));
}

TEST(GeneratorDeterminism, SameSeedGivesIdenticalFilesAndAnotherSeedDoesNot) {
    TempFolder first, second, third;
    // Two runs with the same seed and one with another seed, all at the same scale.
    generateInto(first.path(), 42, 0.05);
    generateInto(second.path(), 42, 0.05);
    generateInto(third.path(), 43, 0.05);
    int compared = 0;
    bool anyDifference = false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(first.path())) {
        if (!entry.is_regular_file()) {
            continue;
        }
        const std::string relative = std::filesystem::relative(entry.path(), first.path()).string();
        const std::string text = readWholeFile(entry.path().string());
        // A file missing in the second folder reads as empty text and so shows up as a difference.
        EXPECT_EQ(text, readWholeFile(second.path() + relative)) << relative;
        // Only one differing file is needed to show that the seed is used.
        anyDifference |= text != readWholeFile(third.path() + relative);
        ++compared;
    }
    // One count covers the whole data set, network files included, so an extra or missing file in
    // the first folder fails here.
    EXPECT_EQ(compared, 13);
    EXPECT_TRUE(anyDifference);
}

TEST(GeneratorCaches, RegeneratingDropsTheCachesOfTheOldDataSet) {
    TempFolder dir;
    const std::string networkDir = dir.path() + "NYC-data/Jul_Aug/";
    std::filesystem::create_directories(networkDir);
    std::ofstream(networkDir + "avg_network.csv") << "0,1,5\n";
    std::ofstream(networkDir + "avg_network.edge_bundle") << "0\n";
    const GenerationSummary summary = generateInto(dir.path(), 1, 0.02);
    EXPECT_FALSE(std::filesystem::exists(networkDir + "avg_network.csv"));
    EXPECT_FALSE(std::filesystem::exists(networkDir + "avg_network.edge_bundle"));
    // The summary reports exactly the two cache files it deleted.
    EXPECT_EQ(summary.removedFiles.size(), 2u);
}

// Every file under root, by its path relative to root, with its bytes; hidden files included.
std::map<std::string, std::string> filesUnder(const std::string& root) {
    // Maps each regular file's path relative to root to its full contents, so two folders compare
    // equal only when names and bytes all match.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            files[std::filesystem::relative(entry.path(), root).string()] =
                readWholeFile(entry.path().string());
        }
    }
    return files;
}

// Like generateInto, but it exposes replace and returns the outcome and error instead of expecting
// success.
bool generate(const std::string& root, unsigned long long seed, bool replace, double scale,
              std::string& error) {
    GeneratorOptions options;
    options.dataRoot = root;
    options.seed = seed;
    options.scale = scale;
    options.replace = replace;
    GenerationSummary summary;
    return TaxiDataGenerator(options).run(summary, error);
}

// The folder may hold a data set of the user's own: it is replaced only when asked to.
TEST(GeneratorReplacing, ADataSetThatIsThereIsReplacedOnlyWhenAskedTo) {
    TempFolder dir;
    generateInto(dir.path(), 1, 0.02);
    const std::map<std::string, std::string> before = filesUnder(dir.path());
    // Thirteen files make up a data set at this scale, as the determinism test counts too.
    ASSERT_EQ(before.size(), 13u);

    std::string error;
    // A run without replace must fail and leave every file, hidden ones included, byte for byte as
    // it was.
    EXPECT_FALSE(generate(dir.path(), 2, false, 0.02, error));
    EXPECT_EQ(filesUnder(dir.path()), before);
    EXPECT_NE(error.find(dir.path() + " already holds a taxi data set"), std::string::npos) << error;
    // The message names one file and counts the remaining twelve.
    EXPECT_NE(error.find("and 12 other files"), std::string::npos) << error;
    EXPECT_NE(error.find("--replace"), std::string::npos) << error;

    // One file of a data set is enough to stop it.
    TempFolder partial;
    // A folder holding only one data set file, with content the generator did not write, is
    // refused the same way and left untouched.
    std::filesystem::create_directories(partial.path() + "NYC-data");
    std::ofstream(partial.path() + "NYC-data/nybb.txt") << "mine\n";
    EXPECT_FALSE(generate(partial.path(), 2, false, 0.02, error));
    EXPECT_EQ(filesUnder(partial.path()),
              (std::map<std::string, std::string>{{"NYC-data/nybb.txt", "mine\n"}}));

    // With replace the same folder takes the seed 2 set, with the same number of files but
    // different contents.
    EXPECT_TRUE(generate(dir.path(), 2, true, 0.02, error)) << error;
    const std::map<std::string, std::string> after = filesUnder(dir.path());
    ASSERT_EQ(after.size(), before.size());
    EXPECT_NE(after, before);
}

// Every file under root by its path relative to root, with a hash of its bytes, short enough to be
// printed when a comparison fails. Without the hidden files, it is what run.sh and the application
// see: the generator's temporary files and its marker of an unfinished run are hidden.
std::map<std::string, size_t> fingerprintsUnder(const std::string& root, bool withHidden) {
    // Hidden means the file name starts with a dot; directories in the path do not count.
    std::map<std::string, size_t> fingerprints;
    for (const auto& [name, text] : filesUnder(root)) {
        if (withHidden || std::filesystem::path(name).filename().string()[0] != '.') {
            fingerprints[name] = std::hash<std::string>()(text);
        }
    }
    return fingerprints;
}

// Scale of every run in the kill test, so the old and new sets are generated alike.
constexpr double killTestScale = 0.005;

// Replaces the data set under root by the one of seed 2 and reports each change it makes to the folder.
bool replaceObserved(const std::string& root, const DataSetReplacement::ChangeObserver& observer) {
    GeneratorOptions options;
    options.dataRoot = root;
    options.seed = 2;
    options.scale = killTestScale;
    options.replace = true;
    GenerationSummary summary;
    std::string error;
    return TaxiDataGenerator(options, observer).run(summary, error);
}

// A replacement killed at any moment leaves the old set whole, the new set whole, or a folder without
// its region table, which run.sh takes for missing and has generated by a run without --replace. The
// next run, also one without --replace, leaves the new set whole, or the old set if it refuses, and in
// either case none of the temporary files of the killed one.
TEST(GeneratorReplacing, AReplacementKilledAfterAnyChangeLeavesNoMixedSet) {
    TempFolder oldSet, newSet;
    // Old set from seed 1, plus the two cache files the replacement must remove.
    generateInto(oldSet.path(), 1, killTestScale);
    // Caches the application derived from the old set; they must not outlive it.
    oldSet.write("NYC-data/Jul_Aug/avg_network.csv", "0,1,5\n");
    oldSet.write("NYC-data/Jul_Aug/avg_network.edge_bundle", "0\n");
    // New set generated in its own folder as the reference for a finished replacement.
    generateInto(newSet.path(), 2, killTestScale);
    const std::map<std::string, size_t> oldFiles = fingerprintsUnder(oldSet.path(), true);
    const std::map<std::string, size_t> newFiles = fingerprintsUnder(newSet.path(), true);

    std::vector<std::string> changes;
    {
        TempFolder dir;
        std::filesystem::copy(oldSet.path(), dir.path(), std::filesystem::copy_options::recursive);
        ASSERT_TRUE(
            replaceObserved(dir.path(), [&](const std::string& change) { changes.push_back(change); }));
        ASSERT_EQ(fingerprintsUnder(dir.path(), true), newFiles);
    }
    // After the last change the run is done.
    for (size_t k = 1; k < changes.size(); ++k) {
        SCOPED_TRACE("killed after: " + changes[k - 1]);
        TempFolder dir;
        std::filesystem::copy(oldSet.path(), dir.path(), std::filesystem::copy_options::recursive);
        size_t made = 0;
        // The run happens in a death-test child that kills itself right after its k-th change; the
        // files it changed stay on disk for the parent to inspect.
        EXPECT_EXIT(replaceObserved(dir.path(),
                                    [&](const std::string&) {
                                        if (++made == k)
                                            std::raise(SIGKILL);
                                    }),
                    ::testing::KilledBySignal(SIGKILL), "");

        // Hidden files are ignored here, since the generator's temporary files and unfinished-run
        // marker may remain after a kill.
        const std::map<std::string, size_t> left = fingerprintsUnder(dir.path(), false);
        // A folder without its region table counts as missing a data set, so a later run without
        // replace may fill it.
        const bool incomplete = !std::filesystem::exists(dir.path() + "NYC-data/NYCPOI.csv");
        EXPECT_TRUE(left == oldFiles || left == newFiles || incomplete) << ::testing::PrintToString(left);

        std::string error;
        // The recovery run has no replace option, so it may only succeed where the set is
        // incomplete.
        const bool replaced = generate(dir.path(), 2, false, killTestScale, error);
        EXPECT_TRUE(replaced || !incomplete) << error;
        // Whether it succeeded or refused, the folder must then hold one whole set with no hidden
        // leftovers.
        EXPECT_EQ(fingerprintsUnder(dir.path(), true), replaced ? newFiles : oldFiles);
    }
}

// A data set of new and old files mixed would load as one: a write that fails part-way replaces
// no file, and leaves no temporary file behind.
TEST(GeneratorFailure, AWriteThatFailsPartWayReplacesNoFile) {
    TempFolder dir;
    generateInto(dir.path(), 1, 0.02);
    const std::map<std::string, std::string> before = filesUnder(dir.path());
    // The new data set's largest file fails; files written before it would replace old ones.
    TempFolder scratch;
    // Generates the seed 2 set separately, only to learn its file sizes.
    generateInto(scratch.path(), 2, 0.02);
    size_t largest = 0;
    std::string failing;
    for (const auto& [name, text] : filesUnder(scratch.path())) {
        if (text.size() > largest) {
            largest = text.size();
            failing = name;
        }
    }
    // One byte under the largest file, so only that file exceeds the limit, and files written
    // before it succeed.
    const size_t limit = largest - 1;
    // The attribute file must stay under the limit so that it is not the file that fails.
    ASSERT_LT(filesUnder(scratch.path()).at("NYC-data/Jul_Aug/avg-network-honodes.csv").size(), limit);

    std::string error;
    {
        // The limit holds only inside this block, so the checks after it can read and compare
        // files freely.
        FileSizeLimit limited(limit);
        EXPECT_FALSE(generate(dir.path(), 2, true, 0.02, error));
    }
    // The error names the full path of the file that hit the limit and the system's reason.
    EXPECT_NE(error.find("cannot write " + dir.path() + failing + ": File too large"), std::string::npos)
        << error;
    // Every old file is unchanged and, since hidden files are compared too, no temporary file
    // remains.
    EXPECT_EQ(filesUnder(dir.path()), before);
}

TEST(GeneratorFailure, ReportsAnOutputFolderThatCannotBeMade) {
    TempFolder dir;
    // A regular file where the data folder should be, so the folder cannot be created.
    const std::string blocker = dir.path() + "file";
    std::ofstream(blocker) << "not a folder";
    GeneratorOptions options;
    options.dataRoot = blocker;
    GenerationSummary summary;
    std::string error;
    EXPECT_FALSE(TaxiDataGenerator(options).run(summary, error));
    EXPECT_NE(error.find(blocker), std::string::npos) << error;
}

}  // namespace
