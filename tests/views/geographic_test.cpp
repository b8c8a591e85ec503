// The geographic view's data, files, bundles, selections and paths, without painting: a small
// hand-drawn network over four located places.
#include "MoxFirstOrderNetworkDisplayWidget.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "DataManager.h"
#include "Diagnostics.h"
#include "FileSizeLimit.h"
#include "HighOrderNetwork.h"
#include "KilledWriter.h"
#include "StubDataSet.h"

namespace {

const int A = 0, B = 1, C = 2, D = 4;  // place 3 has no location

// Nodes [A], [B], [C], [A, B]. Edges A->B (3), A->[A,B] (1), B->A (2), B->C (4), C->C (6) and
// [A,B]->C (7): one bundle A->B of weight 5, a second A->B of weight 1 and B->C of weight 4.
class HandDrawnData : public StubDataSet {
public:
    HandDrawnData() {
        nodes = {HighOrderNode({A}), HighOrderNode({B}), HighOrderNode({C}), HighOrderNode({A, B})};
        for (int i = 0; i < int(nodes.size()); ++i)
            nodeIndex[nodes[i]] = i;
        const std::map<vec2i, float> edges = {{makeVec2i(0, 1), 3.0f}, {makeVec2i(0, 3), 1.0f},
                                              {makeVec2i(1, 0), 2.0f}, {makeVec2i(1, 2), 4.0f},
                                              {makeVec2i(2, 2), 6.0f}, {makeVec2i(3, 2), 7.0f}};
        current = addNetwork(edges);
        foWeightNames = {"Weight", "Group"};
        foWeights = {{{A, 5.0f}, {B, 2.0f}, {C, 9.0f}, {D, 1.0f}}, {{A, 1.0f}, {B, 0.0f}, {C, 1.0f}}};
    }

    std::string getFONodeName(int const& id) override { return std::to_string(id); }
    void getFONodeLocations(std::map<int, vec2f>& out) override {
        out = {{A, makeVec2f(-74.0f, 40.70f)},
               {B, makeVec2f(-73.9f, 40.75f)},
               {C, makeVec2f(-73.95f, 40.80f)},
               {D, makeVec2f(-73.8f, 40.60f)}};
    }
    float getFONodeWeightMax(int const& k) override { return k == 0 ? 10.0f : 0.0f; }
};

using View = MoxFirstOrderNetworkDisplayWidget;

// The registry keeps every observer for the life of the process, so each view of one process
// gets a name of its own and no parameter change reaches a view an earlier test deleted.
std::string uniqueName() {
    static int count = 0;
    return "Geo " + std::to_string(++count);
}

class GeographicTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        view = std::make_unique<View>(0, 0, 600, 360, uniqueName());
    }

    std::string param(const std::string& suffix) const { return view->getName() + suffix; }

    std::string path(const std::string& file) const {
        return (dir.path() + "/" + QString::fromStdString(file)).toStdString();
    }

    void write(const std::string& file, const std::string& text) const {
        std::ofstream out(path(file));
        out << text;
    }

    // The start-up calls up to the bundles; returns what building the bundles printed.
    std::string startUp(View& v, const std::string& cache = "bundles.edge_bundle") {
        std::map<int, vec2f> locations;
        data.getFONodeLocations(locations);
        v.setShippingDataNodePositions(locations);
        v.setMoxData(&data);
        MessageCapture output;
        v.readEdgeBundles(path(cache).c_str());
        const std::string printed = output.take();
        v.setNodeWeightType(0);
        return printed;
    }

    QTemporaryDir dir;
    HandDrawnData data;
    std::unique_ptr<View> view;
};

std::vector<std::string> readLines(const std::string& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The text with every "\n" replaced by end.
std::string withLineEnds(const std::string& text, const std::string& end) {
    std::string changed;
    for (char c : text)
        changed += c == '\n' ? end : std::string(1, c);
    return changed;
}

std::string withLineEnds(const std::vector<std::string>& lines, const std::string& end) {
    std::string text;
    for (const std::string& line : lines)
        text += line + end;
    return text;
}

TEST(GeographicMapUnits, WebMercatorShiftedAndScaled) {
    EXPECT_NEAR(View::lonToX(-180.0f), 0.0f, 2.0f);
    EXPECT_NEAR(View::lonToX(0.0f), 20037508.0f, 2.0f);
    EXPECT_NEAR(View::latToY(0.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(View::latToY(45.0f), 5621521.0f, 50.0f);
    EXPECT_NEAR(View::latToY(-45.0f), -View::latToY(45.0f), 1.0f);
    const vec2f taxi = map_scale_factor * View::latLonToMap(makeVec2f(-74.0f, 40.7f));
    EXPECT_NEAR(taxi.x, 82.6f, 0.05f);
    EXPECT_NEAR(taxi.y, 34.8f, 0.1f);
}

// The camera looks at the mean of the located places: neither a gap in the ids nor a location off
// the map, which would be an infinite or far-away position, moves it away from them.
TEST_F(GeographicTest, PositionsFillGapsAndCentreTheCameraOnTheLocatedPlaces) {
    std::map<int, vec2f> locations;
    data.getFONodeLocations(locations);
    locations[5] = makeVec2f(-73.9f, 90.0f);
    locations[6] = makeVec2f(1e30f, 40.7f);
    MessageCapture output;
    view->setShippingDataNodePositions(locations);
    EXPECT_EQ(output.take(), "2 places with a location off the map are not drawn.\n");

    ASSERT_EQ(view->getNodePositions().size(), 5u);
    EXPECT_EQ(view->getValidNodes(), std::vector<bool>({true, true, true, false, true}));
    EXPECT_EQ(view->getNodePositions()[3].x, 0.0f);
    vec2f sum = makeVec2f(0, 0);
    for (const vec2f& p : view->getNodePositions())
        sum += p;
    EXPECT_NEAR(view->getCameraCenter().x, sum.x / 4.0f, 1e-4f);
    EXPECT_NEAR(view->getCameraCenter().y, sum.y / 4.0f, 1e-4f);
    EXPECT_EQ(view->getNodeWeights(), std::vector<float>(5, 1.0f));
}

TEST_F(GeographicTest, EmptyLocationsKeepTheCameraAtTheOrigin) {
    std::map<int, vec2f> none;
    view->setShippingDataNodePositions(none);
    EXPECT_TRUE(view->getNodePositions().empty());
    EXPECT_EQ(view->getCameraCenter().x, 0.0f);
    EXPECT_EQ(view->getCameraCenter().y, 0.0f);
}

TEST_F(GeographicTest, DataSetMarksEdgeEndsValidAndRegistersTheWeightChoice) {
    startUp(*view);
    // D ends no edge, so it is neither drawn nor pickable.
    EXPECT_EQ(view->getValidNodes(), std::vector<bool>({true, true, true, false, false}));
    bool ok = false;
    EXPECT_EQ(DataManager::sharedManager()->getEnumValue(param(".Node Weight"), ok), 0);
    EXPECT_TRUE(ok);
    EXPECT_EQ(DataManager::sharedManager()->getEnumItems().at(param(".Node Weight")).items,
              std::vector<std::string>({"Weight", "Group"}));
}

TEST_F(GeographicTest, WeightChoiceOrdersValidNodesByWeight) {
    startUp(*view);
    EXPECT_EQ(view->getDrawOrder(), std::vector<int>({B, A, C}));
    EXPECT_EQ(view->getWeightMax(), 10.0f);
    EXPECT_EQ(view->getNodeWeights()[D], 1.0f);

    view->setNodeWeightType(1);
    EXPECT_EQ(view->getNodeWeightType(), 1);
    EXPECT_EQ(view->getDrawOrder().front(), B);
    EXPECT_EQ(view->getWeightMin(), view->getWeightMax());

    MessageCapture output;
    view->setNodeWeightType(7);
    EXPECT_NE(output.take().find("Unknown node weight 7"), std::string::npos);
    EXPECT_EQ(view->getNodeWeightType(), 1);
    EXPECT_EQ(view->getDrawOrder().size(), 3u);
}

TEST_F(GeographicTest, BundlesMergeTheWayBackAndSkipSelfEdges) {
    const std::string printed = startUp(*view);
    EXPECT_NE(printed.find("Fail to read file: "), std::string::npos);
    EXPECT_NE(printed.find("Building Edge Bundles (# 3)...Finish.\n"), std::string::npos);

    ASSERT_EQ(view->getEdgeBundles().size(), 3u);
    EXPECT_EQ(view->getBundleEnds()[0].x, A);
    EXPECT_EQ(view->getBundleEnds()[0].y, B);
    EXPECT_EQ(view->getBundleWeights()[0], 5.0f);
    EXPECT_EQ(view->getBundleEnds()[1].x, A);
    EXPECT_EQ(view->getBundleEnds()[1].y, B);
    EXPECT_EQ(view->getBundleWeights()[1], 1.0f);
    EXPECT_EQ(view->getBundleEnds()[2].x, B);
    EXPECT_EQ(view->getBundleEnds()[2].y, C);
    EXPECT_EQ(view->getBundleWeights()[2], 4.0f);
    EXPECT_EQ(view->getBundleHighlight(), std::vector<float>(3, 0.0f));
    for (const EBEdge& e : view->getEdgeBundles())
        EXPECT_EQ(e.points.size(), 32u);
}

TEST_F(GeographicTest, CacheIsWrittenOnceAndReadBackAsStored) {
    startUp(*view);
    const std::vector<std::string> lines = readLines(path("bundles.edge_bundle"));
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "3");
    EXPECT_EQ(lines[1], "0 1 5");

    View second(0, 0, 600, 360, uniqueName());
    EXPECT_EQ(startUp(second), "");
    ASSERT_EQ(second.getEdgeBundles().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const EBEdge& stored = view->getEdgeBundles()[i];
        const EBEdge& read = second.getEdgeBundles()[i];
        EXPECT_EQ(second.getBundleEnds()[i].x, view->getBundleEnds()[i].x);
        EXPECT_EQ(second.getBundleEnds()[i].y, view->getBundleEnds()[i].y);
        EXPECT_EQ(second.getBundleWeights()[i], view->getBundleWeights()[i]);
        ASSERT_EQ(read.points.size(), stored.points.size());
        EXPECT_NEAR(read.source.x, stored.source.x, 1e-4f);
        EXPECT_NEAR(read.target.y, stored.target.y, 1e-4f);
        for (size_t k = 0; k < read.points.size(); ++k) {
            EXPECT_NEAR(read.points[k].x, stored.points[k].x, 1e-4f);
            EXPECT_NEAR(read.points[k].y, stored.points[k].y, 1e-4f);
        }
    }
}

// A start killed while it wrote the cache left its temporary file; the next start removes it, also
// when the cache itself is whole and is only read, but not the user's own files beside it.
TEST_F(GeographicTest, TemporaryFilesOfAKilledStartAreRemovedAtTheNextStart) {
    startUp(*view);
    ASSERT_EQ(temporariesOfKilledWriters(path("bundles.edge_bundle"), "3\n").size(), 1u);
    write(".bundles.edge_bundle.notes", "kept");
    write(".bundles.edge_bundle.2024-01.tmp", "kept");
    View second(0, 0, 600, 360, uniqueName());
    EXPECT_EQ(startUp(second), "");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name).join(", ").toStdString(),
              ".bundles.edge_bundle.2024-01.tmp, .bundles.edge_bundle.notes, bundles.edge_bundle");
}

// A cache of other data is not drawn: the bundles are built again and the file replaced.
TEST_F(GeographicTest, CacheThatDoesNotFitTheNetworkIsRebuiltAndReplaced) {
    const vec2f a = view->latLonToMap(makeVec2f(-74.0f, 40.70f)) * map_scale_factor;
    const vec2f b = view->latLonToMap(makeVec2f(-73.9f, 40.75f)) * map_scale_factor;
    const vec2f c = view->latLonToMap(makeVec2f(-73.95f, 40.80f)) * map_scale_factor;
    auto bundle = [](int from, int to, vec2f p, vec2f q, std::vector<vec2f> points = {}) {
        std::ostringstream text;
        text << from << ' ' << to << " 1\n" << points.size() << ' ' << p.x << ' ' << p.y;
        for (const vec2f& point : points)
            text << ' ' << point.x << ' ' << point.y;
        text << ' ' << q.x << ' ' << q.y << '\n';
        return text.str();
    };
    // The places span about 0.1 map units: a point 0.03 beyond them is bundling, one 1 beyond is not.
    const vec2f nearBy = a - makeVec2f(0.03f, 0.0f);
    const vec2f farAway = a - makeVec2f(1.0f, 0.0f);
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"empty", "0\n", "it holds 0 bundles, the network has 3"},
        {"other data", "1\n7 8 2.5\n2 1 2 3 4 5 6 7 8\n", "it holds 1 bundles, the network has 3"},
        {"one bundle short", "2\n" + bundle(A, B, a, b) + bundle(B, C, b, c), "it holds 2 bundles"},
        {"a place of no edge", "3\n" + bundle(A, B, a, b) + bundle(A, B, a, b) + bundle(C, A, c, a),
         "bundle 2 from 2 to 0 is no first-order edge of the network"},
        {"ends elsewhere", "3\n" + bundle(A, B, a, b) + bundle(A, B, a, b) + bundle(B, C, b, a),
         "bundle 2 from 1 to 2 is no first-order edge of the network"},
        {"a bundle repeated in place of another",
         "3\n" + bundle(A, B, a, b) + bundle(B, C, b, c) + bundle(B, C, b, c),
         "bundle 2 from 1 to 2 repeats an edge that an earlier bundle has"},
        {"a point far off the map",
         "3\n" + bundle(A, B, a, b) + bundle(A, B, a, b) + bundle(B, C, b, c, {b, farAway, c}),
         "bundle 2 from 1 to 2 has a point outside the map"},
    };
    // The same bundles with the right ends are taken as they are.
    write("fits.edge_bundle", "3\n" + bundle(A, B, a, b, {nearBy}) + bundle(A, B, a, b) + bundle(B, C, b, c));
    View fitting(0, 0, 600, 360, uniqueName());
    EXPECT_EQ(startUp(fitting, "fits.edge_bundle"), "");
    EXPECT_EQ(fitting.getEdgeBundles()[0].points.size(), 1u);
    EXPECT_EQ(fitting.getEdgeBundles()[1].points.size(), 0u);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write("other.edge_bundle", c.text);
        View v(0, 0, 600, 360, uniqueName());
        const std::string printed = startUp(v, "other.edge_bundle");
        EXPECT_NE(printed.find("The edge-bundle cache " + path("other.edge_bundle") +
                               " does not fit the network (" + c.reason),
                  std::string::npos)
            << printed;
        EXPECT_NE(printed.find("Building Edge Bundles (# 3)...Finish.\n"), std::string::npos);
        ASSERT_EQ(v.getEdgeBundles().size(), 3u);
        EXPECT_EQ(v.getBundleEnds()[2].x, B);
        EXPECT_EQ(v.getBundleWeights()[0], 5.0f);
        EXPECT_EQ(readLines(path("other.edge_bundle")).size(), 7u);
    }
}

// Without edges there is nothing to cache: an empty cache would hide the bundles of every later
// start with good data.
TEST_F(GeographicTest, NoCacheIsWrittenWithoutEdges) {
    struct NoEdges : StubDataSet {
        NoEdges() { current = addNetwork(std::map<vec2i, float>()); }
    } empty;
    View v(0, 0, 600, 360, uniqueName());
    std::map<int, vec2f> locations;
    data.getFONodeLocations(locations);
    v.setShippingDataNodePositions(locations);
    v.setMoxData(&empty);
    MessageCapture output;
    v.readEdgeBundles(path("empty.edge_bundle").c_str());
    const std::string printed = output.take();
    EXPECT_NE(printed.find("the edge-bundle cache " + path("empty.edge_bundle") + " is not written"),
              std::string::npos)
        << printed;
    EXPECT_FALSE(std::ifstream(path("empty.edge_bundle")).is_open());
    EXPECT_TRUE(v.getEdgeBundles().empty());
}

// A damaged cache is never half used: the bundles are built again and the file replaced.
TEST_F(GeographicTest, MalformedCacheIsRebuiltAndReplaced) {
    const std::vector<std::string> damaged = {
        "",                                   // empty
        "two\n",                              // not a number
        "-1\n",                               // negative count
        "2\n0 1 5\n0 1 2 3 4\n",              // second bundle missing
        "1\n0 1 5\n3 1 2 3 4\n",              // fewer points than announced
        "1\n0 1 5\n-2 1 2 3 4\n",             // negative point count
        "1000000000\n0 1 5\n0 1 2 3 4\n",     // count far beyond the file
        "1\n0 1 5\n1000000000000 1 2 3 4\n",  // point count far beyond the file
        "1\n0 1 x\n0 1 2 3 4\n",              // malformed weight
    };
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text);
        write("damaged.edge_bundle", text);
        View v(0, 0, 600, 360, uniqueName());
        const std::string printed = startUp(v, "damaged.edge_bundle");
        EXPECT_NE(printed.find("Malformed edge-bundle cache file"), std::string::npos);
        EXPECT_NE(printed.find("Building Edge Bundles (# 3)...Finish.\n"), std::string::npos);
        EXPECT_EQ(v.getEdgeBundles().size(), 3u);
        EXPECT_EQ(v.getBundleWeights()[0], 5.0f);
        EXPECT_EQ(readLines(path("damaged.edge_bundle")).size(), 7u);
    }
}

TEST_F(GeographicTest, UnwritableCacheKeepsTheBuiltBundlesAndSaysWhy) {
    const std::string printed = startUp(*view, "no-such-folder/bundles.edge_bundle");
    EXPECT_NE(printed.find("Building Edge Bundles (# 3)...Finish.\nCannot write " +
                           path("no-such-folder/bundles.edge_bundle") + ": No such file or directory\n"),
              std::string::npos)
        << printed;
    EXPECT_EQ(view->getEdgeBundles().size(), 3u);
}

// A disk that fills up while the cache is written: the old file stays whole and nothing is left
// beside it; the view draws the bundles it built.
TEST_F(GeographicTest, CacheWriteThatFailsPartWayKeepsTheOldFile) {
    write("bundles.edge_bundle", "0\n");
    std::string printed;
    {
        FileSizeLimit limit(100);
        printed = startUp(*view);
    }
    EXPECT_NE(printed.find("Cannot write " + path("bundles.edge_bundle") + ": File too large\n"),
              std::string::npos)
        << printed;
    EXPECT_EQ(readLines(path("bundles.edge_bundle")), std::vector<std::string>({"0"}));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"bundles.edge_bundle"}));
    EXPECT_EQ(view->getEdgeBundles().size(), 3u);
}

// The cache gives the bundles their shape only: their weights are the network's, whatever the file
// says, so a cache whose weights were changed by hand or by other data is shown as a fresh one is.
TEST_F(GeographicTest, CacheWeightsAreTakenFromTheNetwork) {
    startUp(*view);
    const std::vector<std::string> written = readLines(path("bundles.edge_bundle"));
    ASSERT_EQ(written.size(), 7u);
    ASSERT_EQ(written[1], "0 1 5");
    ASSERT_EQ(written[3], "0 1 1");
    ASSERT_EQ(written[5], "1 2 4");
    struct Case {
        const char* name;
        std::vector<const char*> weightLines;
    };
    const std::vector<Case> cases = {
        {"all weights 1", {"0 1 1", "0 1 1", "1 2 1"}},
        {"one weight doubled", {"0 1 5", "0 1 1", "1 2 8"}},
        {"the two bundles A->B swapped weights", {"0 1 1", "0 1 5", "1 2 4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = written;
        for (size_t b = 0; b < 3; ++b)
            lines[1 + 2 * b] = c.weightLines[b];
        write("changed.edge_bundle", withLineEnds(lines, "\n"));
        View v(0, 0, 600, 360, uniqueName());
        EXPECT_EQ(startUp(v, "changed.edge_bundle"), "");
        EXPECT_EQ(v.getBundleWeights(), std::vector<float>({5.0f, 1.0f, 4.0f}));
        v.setSelectedNodes({B});
        std::map<vec2i, float> subgraph;
        v.getSelectedSubgraph(subgraph);
        ASSERT_EQ(subgraph.size(), 1u);
        EXPECT_EQ(subgraph.count(makeVec2i(B, C)), 1u);
        EXPECT_EQ(subgraph.begin()->second, 4.0f);
    }
}

// Files saved with CR LF line ends, or with the lone CR of old Mac programs, read as with LF.
TEST_F(GeographicTest, OutlineAndCacheFilesReadAlikeWithEveryLineEnd) {
    startUp(*view);
    const std::string cache = withLineEnds(readLines(path("bundles.edge_bundle")), "\n");
    const std::string outline = "1 2\n1 2\n-74 40.7 -73.9 40.7 -73.9 40.8\n-74 40 -73 40\n-74 41\n";
    for (const char* end : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(end[0] == '\n' ? "LF" : end[1] == '\n' ? "CR LF" : "CR");
        write("lines.edge_bundle", withLineEnds(cache, end));
        write("nybb.txt", withLineEnds(outline, end));
        View v(0, 0, 600, 360, uniqueName());
        MessageCapture output;
        v.readContours(path("nybb.txt").c_str());
        const std::string printed = output.take() + startUp(v, "lines.edge_bundle");
        EXPECT_EQ(printed, "");
        EXPECT_EQ(v.getContourGroups(), std::vector<int>({1, 2}));
        EXPECT_EQ(v.getContourPolygonCounts(), std::vector<int>({1, 2}));
        ASSERT_EQ(v.getContourPolygons().size(), 3u);
        EXPECT_EQ(v.getContourPolygons()[0].size(), 3u);
        EXPECT_EQ(v.getContourPolygons()[1].size(), 2u);
        EXPECT_EQ(v.getContourPolygons()[2].size(), 1u);
        EXPECT_EQ(v.getContourPolygons()[2][0].x,
                  (map_scale_factor * View::latLonToMap(makeVec2f(-74.0f, 41.0f))).x);
        ASSERT_EQ(v.getEdgeBundles().size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(v.getBundleEnds()[i].x, view->getBundleEnds()[i].x);
            EXPECT_EQ(v.getBundleEnds()[i].y, view->getBundleEnds()[i].y);
            EXPECT_EQ(v.getEdgeBundles()[i].points.size(), 32u);
        }
    }
}

struct OutlineCase {
    const char* name;
    const char* text;
    std::vector<int> groups;
    std::vector<int> counts;
    std::vector<size_t> polygonSizes;
    bool malformed;
};

TEST_F(GeographicTest, OutlineFileGroupsPolygonsInFileOrder) {
    const std::vector<OutlineCase> cases = {
        {"two groups, extra line ignored",
         "1 2\n1 2\n-74 40.7 -73.9 40.7 -73.9 40.8\n-74 40 -73 40\n-74 41\n-70 40 -71 41\n",
         {1, 2},
         {1, 2},
         {3, 2, 1},
         false},
        {"odd trailing number and text end a line", "5\n1\n-74 40.7 -73.9 abc 1 2\n", {5}, {1}, {1}, false},
        {"empty file", "", {}, {}, {}, false},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "5\n1\n-74 40.7\n",
         {5},
         {1},
         {1},
         false},
        {"too few polygon lines", "1 2\n1 2\n-74 40 -73 40\n", {}, {}, {}, true},
        {"negative count", "1\n-1\n", {}, {}, {}, true},
        {"count beyond the file", "1\n2000000000\n-74 40 -73 40\n", {}, {}, {}, true},
    };
    for (const OutlineCase& c : cases) {
        SCOPED_TRACE(c.name);
        write("nybb.txt", c.text);
        View v(0, 0, 600, 360, uniqueName());
        MessageCapture output;
        v.readContours(path("nybb.txt").c_str());
        const std::string printed = output.take();
        EXPECT_EQ(printed.find("Malformed outline file") != std::string::npos, c.malformed);
        EXPECT_EQ(printed == "Empty outline file: " + path("nybb.txt") + "; no outlines read.\n",
                  *c.text == '\0')
            << printed;
        EXPECT_EQ(v.getContourGroups(), c.groups);
        EXPECT_EQ(v.getContourPolygonCounts(), c.counts);
        ASSERT_EQ(v.getContourPolygons().size(), c.polygonSizes.size());
        for (size_t j = 0; j < c.polygonSizes.size(); ++j)
            EXPECT_EQ(v.getContourPolygons()[j].size(), c.polygonSizes[j]);
    }
    const vec2f first = View::latLonToMap(makeVec2f(-74.0f, 40.7f)) * map_scale_factor;
    write("nybb.txt", "1\n1\n-74 40.7\n");
    View v(0, 0, 600, 360, uniqueName());
    v.readContours(path("nybb.txt").c_str());
    EXPECT_FLOAT_EQ(v.getContourPolygons()[0][0].x, first.x);
    EXPECT_FLOAT_EQ(v.getContourPolygons()[0][0].y, first.y);
}

// A point beyond the map's latitudes or longitudes would be an infinite or far-away vertex: it is
// left out of its outline, which closes over its neighbours, and the lines holding such points are
// counted in one line that names the file.
TEST_F(GeographicTest, OutlinePointsOffTheMapAreLeftOutAndCounted) {
    write("nybb.txt",
          "1 2\n1 2\n"
          "-74 40.7 -74 95 -73.9 40.8 -73.8 40.7\n"
          "-74 40.6 -73.9 40.6 -73.9 40.7\n"
          "-74 -90 200 40.5 -73.8 40.6 -73.7 40.6\n");
    MessageCapture output;
    view->readContours(path("nybb.txt").c_str());
    EXPECT_EQ(
        output.take(),
        "Outline points off the map (the map spans longitudes -180 to 180 and latitudes -85.05 to 85.05) "
        "in 2 lines of " +
            path("nybb.txt") + " (first: line 3); those points are left out of their outlines.\n");
    ASSERT_EQ(view->getContourPolygons().size(), 3u);
    EXPECT_EQ(view->getContourPolygons()[0].size(), 3u);
    EXPECT_EQ(view->getContourPolygons()[1].size(), 3u);
    EXPECT_EQ(view->getContourPolygons()[2].size(), 2u);
    EXPECT_EQ(view->getContourPolygonCounts(), std::vector<int>({1, 2}));
    const vec2f kept = map_scale_factor * View::latLonToMap(makeVec2f(-73.9f, 40.8f));
    EXPECT_EQ(view->getContourPolygons()[0][1].x, kept.x);
    EXPECT_EQ(view->getContourPolygons()[0][1].y, kept.y);
}

TEST_F(GeographicTest, MissingOutlineFileLeavesNoOutlines) {
    MessageCapture output;
    view->readContours(path("missing.txt").c_str());
    EXPECT_NE(output.take().find("Fail to read file: "), std::string::npos);
    EXPECT_TRUE(view->getContourPolygons().empty());
}

TEST_F(GeographicTest, OneSelectedPlaceHighlightsTheBundlesLeavingIt) {
    startUp(*view);
    view->setSelectedNodes({A});
    EXPECT_EQ(view->getBundleHighlight(), std::vector<float>({0.1f, 0.1f, 0.0f}));
    std::map<vec2i, float> subgraph;
    view->getSelectedSubgraph(subgraph);
    ASSERT_EQ(subgraph.size(), 1u);
    EXPECT_EQ(subgraph.begin()->second, 1.0f);  // the later of two bundles A->B wins the key

    view->addPathForHONode(3);
    view->setSelectedNodes({A, B});
    EXPECT_EQ(view->getBundleHighlight(), std::vector<float>(3, 0.0f));
    EXPECT_EQ(view->getPaths().size(), 1u);
    EXPECT_EQ(view->getSelectedNodes(), std::vector<int>({A, B}));

    view->setSelectedNodes({99});  // an id another view knows and this one does not
    EXPECT_EQ(view->getBundleHighlight(), std::vector<float>(3, 0.0f));
}

TEST_F(GeographicTest, ShowOriginsReplacesHighlightsByOriginPaths) {
    startUp(*view);
    view->setSelectedNodes({C});
    EXPECT_EQ(view->getBundleHighlight()[2], 0.0f);

    DataManager::sharedManager()->setEnumValue(param(".Edge Mode"), 1);
    EXPECT_EQ(view->getEdgeMode(), 1);
    EXPECT_EQ(view->getSelectedNodes(), std::vector<int>({C}));
    // Nodes with an edge into [C], ascending: [B], [C], [A, B]; each path ends at C.
    ASSERT_EQ(view->getPaths().size(), 3u);
    EXPECT_EQ(view->getPaths()[0].size(), 2u);
    EXPECT_EQ(view->getPaths()[2].size(), 3u);
    const vec2f c = view->getNodePos(C);
    EXPECT_NEAR(view->getPaths()[2].back().x, c.x, 1e-3f);
    EXPECT_NEAR(view->getPaths()[2].back().y, c.y, 1e-3f);

    view->setSelectedNodes({3});  // [3] is not a node of the network: no paths
    EXPECT_TRUE(view->getPaths().empty());
}

TEST_F(GeographicTest, HigherOrderSelectionDrawsPathsAndSelectsCurrentPlaces) {
    startUp(*view);
    view->setTracingNodes({A}, {B}, {C});
    view->setSelectedHONodes({3, 1, 3, -1, 50});
    EXPECT_EQ(view->getSelectedNodes(), std::vector<int>({B}));
    ASSERT_EQ(view->getPaths().size(), 3u);
    EXPECT_EQ(view->getPaths()[0].size(), 2u);
    EXPECT_EQ(view->getPaths()[1].size(), 1u);
    EXPECT_TRUE(view->getContributingNodes().empty());
    EXPECT_TRUE(view->getCoveredNodes().empty());
    EXPECT_EQ(view->getBundleHighlight()[2], 0.1f);  // B leaves towards C

    view->setSelectedHONodes({});
    EXPECT_TRUE(view->getPaths().empty());
    EXPECT_TRUE(view->getSelectedNodes().empty());
}

TEST_F(GeographicTest, TracingMarksHighlightOnlyWithoutContributors) {
    startUp(*view);
    view->addPathForHONode(3);
    view->setTracingNodes({B}, {}, {C});
    EXPECT_EQ(view->getBundleHighlight(), std::vector<float>({0.0f, 0.0f, 0.1f}));
    EXPECT_EQ(view->getCoveredNodes(), std::vector<int>({C}));
    EXPECT_EQ(view->getPaths().size(), 1u);

    view->setTracingNodes({B}, {A}, {C});
    EXPECT_EQ(view->getBundleHighlight(), std::vector<float>(3, 0.0f));
    EXPECT_EQ(view->getContributingNodes(), std::vector<int>({A}));
}

TEST_F(GeographicTest, PathsThroughThreePlacesPassEveryPlace) {
    startUp(*view);
    std::vector<vec3f> out(5);
    view->buildPath(out, {});
    EXPECT_TRUE(out.empty());
    view->buildPath(out, {A, B, C});
    // The step is longer than the whole path, so only the places themselves remain.
    ASSERT_EQ(out.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(out[i].x, view->getNodePos(i).x, 1e-4f);
        EXPECT_NEAR(out[i].y, view->getNodePos(i).y, 1e-4f);
        EXPECT_EQ(out[i].z, 0.0f);
    }
}

// A few ports around the world, as the shipping data set gives them: sparse port ids, and port 4,
// which the network names but which has no location.
const int Oslo = 1, Shanghai = 2, Yokohama = 3, Nowhere = 4, LosAngeles = 5, Singapore = 7;

// Nodes [Oslo], [Shanghai], [Yokohama], [LosAngeles], [Singapore], [Nowhere], then the paths
// [Singapore, Shanghai, Yokohama], [Shanghai, Yokohama, LosAngeles] and [Nowhere, Oslo, Shanghai].
// Every first-order edge below makes a bundle except the two that touch Nowhere.
class PortsData : public StubDataSet {
public:
    PortsData() {
        const std::vector<std::vector<int>> paths = {{Oslo},
                                                     {Shanghai},
                                                     {Yokohama},
                                                     {LosAngeles},
                                                     {Singapore},
                                                     {Nowhere},
                                                     {Singapore, Shanghai, Yokohama},
                                                     {Shanghai, Yokohama, LosAngeles},
                                                     {Nowhere, Oslo, Shanghai}};
        for (const auto& path : paths)
            nodes.emplace_back(path);
        for (int i = 0; i < int(nodes.size()); ++i)
            nodeIndex[nodes[i]] = i;
        std::map<vec2i, float> edges;
        for (const vec2i& e :
             std::vector<vec2i>{{4, 1}, {1, 2}, {2, 3}, {1, 3}, {4, 3}, {0, 5}, {5, 0}, {8, 2}})
            edges[e] = 1.0f;
        current = addNetwork(edges);
        foWeightNames = {"Weight"};
        foWeights = {{}};
    }
    void getFONodeLocations(std::map<int, vec2f>& out) override {
        out = {{Oslo, makeVec2f(10.7f, 59.9f)},
               {Shanghai, makeVec2f(121.5f, 31.2f)},
               {Yokohama, makeVec2f(139.6f, 35.4f)},
               {LosAngeles, makeVec2f(-118.2f, 33.7f)},
               {Singapore, makeVec2f(103.8f, 1.3f)}};
    }
};

class GeographicPortsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        view = std::make_unique<View>(0, 0, 600, 360, uniqueName());
        std::map<int, vec2f> locations;
        ports.getFONodeLocations(locations);
        view->setShippingDataNodePositions(locations);
        MessageCapture output;
        view->setMoxData(&ports);
        attached = output.take();
        MessageCapture quiet;
        view->readEdgeBundles((dir.path() + "/ports.edge_bundle").toStdString().c_str());
        view->setNodeWeightType(0);
    }

    float x(int port) const { return view->getNodePos(port).x; }

    // The map's width: longitudes -180 to 180 in map units.
    const float mapWidth = map_scale_factor * (View::lonToX(180.0f) - View::lonToX(-180.0f));
    QTemporaryDir dir;
    PortsData ports;
    std::unique_ptr<View> view;
    std::string attached;
};

// Paths through three or more ports stay on the map, east of 51 degrees too, and a path across the
// Pacific takes the short way over the map's edge.
TEST_F(GeographicPortsTest, PathsStayOnTheMapAndCrossItsEdgeTheShortWay) {
    view->addPathForHONode(6);  // Singapore, Shanghai, Yokohama
    view->addPathForHONode(7);  // Shanghai, Yokohama, Los Angeles
    ASSERT_EQ(view->getPaths().size(), 2u);

    const std::vector<vec3f>& asian = view->getPaths()[0];
    ASSERT_GT(asian.size(), 3u);
    EXPECT_NEAR(asian.front().x, x(Singapore), 1e-3f);
    EXPECT_NEAR(asian.back().x, x(Yokohama), 1e-3f);
    const float west = std::min(x(Singapore), x(Shanghai)), east = std::max(x(Shanghai), x(Yokohama));
    for (const vec3f& p : asian)
        EXPECT_TRUE(p.x > west - 1.0f && p.x < east + 1.0f) << p.x;

    const std::vector<vec3f>& pacific = view->getPaths()[1];
    ASSERT_GT(pacific.size(), 3u);
    EXPECT_NEAR(pacific.front().x, x(Shanghai), 1e-3f);
    EXPECT_NEAR(pacific.back().x, x(LosAngeles), 1e-3f);
    int pastTheEdge = 0;
    for (const vec3f& p : pacific) {
        EXPECT_TRUE(p.x >= 0.0f && p.x < mapWidth) << p.x;
        EXPECT_TRUE(p.x > x(Shanghai) - 1.0f || p.x < x(LosAngeles) + 1.0f) << "the long way round: " << p.x;
        pastTheEdge += p.x < x(LosAngeles) + 1.0f;
    }
    EXPECT_GT(pastTheEdge, 1);
}

// An edge between ports more than half the map apart is bundled the short way round: one end is
// moved on by the map's width, not by 360 map units.
TEST_F(GeographicPortsTest, BundlesJoinFarPortsTheShortWayRound) {
    ASSERT_EQ(view->getEdgeBundles().size(), 5u);
    for (size_t b = 0; b < view->getEdgeBundles().size(); ++b) {
        const EBEdge& e = view->getEdgeBundles()[b];
        const vec2i ends = view->getBundleEnds()[b];
        SCOPED_TRACE(std::to_string(ends.x) + " -> " + std::to_string(ends.y));
        EXPECT_LE(std::fabs(e.source.x - e.target.x), 0.5f * mapWidth);
        for (const auto& [end, point] :
             {std::make_pair(ends.x, e.source), std::make_pair(ends.y, e.target)}) {
            const float shift = point.x - x(end);
            EXPECT_TRUE(std::fabs(shift) < 1e-3f || std::fabs(shift - mapWidth) < 1e-3f) << shift;
            EXPECT_NEAR(point.y, view->getNodePos(end).y, 1e-3f);
        }
    }
}

// A port without a location is neither drawn nor joined: its edges make no bundle, paths through
// it are left out, and attaching the network says in one line how many edges are not drawn.
TEST_F(GeographicPortsTest, PortsWithoutALocationAreLeftOffTheMap) {
    EXPECT_EQ(attached, "2 edges end at places without a location; they are not drawn.\n");
    EXPECT_FALSE(view->getValidNodes()[Nowhere]);
    EXPECT_TRUE(view->getValidNodes()[Oslo]);
    for (int id : view->getDrawOrder())
        EXPECT_NE(id, Nowhere);
    for (const vec2i& ends : view->getBundleEnds()) {
        EXPECT_NE(ends.x, Nowhere);
        EXPECT_NE(ends.y, Nowhere);
    }

    view->addPathForHONode(8);  // Nowhere, Oslo, Shanghai
    EXPECT_TRUE(view->getPaths().empty());
    DataManager::sharedManager()->setEnumValue(view->getName() + ".Edge Mode", 1);  // origins of a port
    view->setSelectedNodes({Oslo});
    EXPECT_TRUE(view->getPaths().empty()) << "the only way into Oslo comes from Nowhere";
    view->setSelectedNodes({Yokohama});
    EXPECT_EQ(view->getPaths().size(), 1u);
}

TEST(GeographicBoundary, CrossingIsFoundOnlyTheShortWayRound) {
    struct Case {
        vec2f a, b;
        bool crosses;
        float y;
    };
    const std::vector<Case> cases = {
        {{170, 0}, {-170, 10}, true, 5.0f},  {{-170, 10}, {170, 0}, true, 5.0f},
        {{10, 0}, {-10, 10}, false, 0.0f},   {{10, 0}, {20, 10}, false, 0.0f},
        {{-10, 0}, {-20, 10}, false, 0.0f},  {{100, 0}, {-79, 10}, false, 0.0f},
        {{150, 0}, {-150, 60}, true, 30.0f},
    };
    for (const Case& c : cases) {
        float y = -1.0f;
        EXPECT_EQ(View::crossBoundary(c.a, c.b, y), c.crosses) << c.a.x << " " << c.b.x;
        if (c.crosses) {
            EXPECT_NEAR(y, c.y, 1e-4f);
        }
    }
}

TEST_F(GeographicTest, NeighboursAreResortedByTheCurrentWeights) {
    startUp(*view);
    view->getSelectedNeighborNodes() = {A, C, 77, B};
    view->sortSelectedNeighbors();
    EXPECT_EQ(view->getSelectedNeighborNodes(), std::vector<int>({C, A, B, 77}));
}

TEST_F(GeographicTest, ParametersUpdateTheView) {
    startUp(*view);
    DataManager* registry = DataManager::sharedManager();
    registry->setFloatValue(param(".Edge Straightening"), 0.7f);
    registry->setEnumValue(param(".Selection Mode"), 1);
    registry->setColorValue(param(".Highlight Color"), makeVec4f(0, 1, 0, 1));
    registry->setBoolValue(param(".Prefer High Weight"), false);
    registry->setEnumValue(param(".Node Weight"), 1);
    EXPECT_EQ(view->getEdgeStraightening(), 0.7f);
    EXPECT_EQ(view->getSelectionMode(), 1);
    EXPECT_EQ(view->getHighlightColor().y, 1.0f);
    EXPECT_FALSE(view->isPreferHighWeight());
    EXPECT_EQ(view->getNodeWeightType(), 1);
    EXPECT_EQ(view->getWeightMax(), 0.0f);
}

// The registry's choices may outnumber the data set's weights (an item re-created with other
// choices); a choice the data set has no weight for leaves the view on the weight it shows.
TEST_F(GeographicTest, WeightChoiceTheDataSetLacksKeepsTheShownWeight) {
    startUp(*view);
    DataManager* registry = DataManager::sharedManager();
    MessageCapture quiet;
    registry->createEnum(param(".Node Weight"), {"Weight", "Group", "Other"}, 0, ENUM_WIDGET_COMBO_BOX,
                         nullptr);
    const std::vector<float> shownWeights = view->getNodeWeights();
    const std::vector<int> shownOrder = view->getDrawOrder();

    MessageCapture output;
    registry->setEnumValue(param(".Node Weight"), 2);
    const std::string printed = output.take();
    EXPECT_EQ(view->getNodeWeightType(), 0);
    EXPECT_EQ(view->getNodeWeights(), shownWeights);
    EXPECT_EQ(view->getDrawOrder(), shownOrder);
    EXPECT_NE(printed.find("Unknown node weight 2"), std::string::npos) << printed;

    registry->setEnumValue(param(".Node Weight"), 1);
    EXPECT_EQ(view->getNodeWeightType(), 1);
}

TEST(GeographicWithoutData, OperationsOnAnEmptyViewDoNothing) {
    View v(0, 0, 600, 360, uniqueName());
    v.setNodeWeightType(0);
    v.setSelectedNodes({1, 2});
    v.setSelectedNodes({1});
    v.setSelectedHONodes({0, 5});
    v.setTracingNodes({1}, {}, {});
    v.addPathsWithDestination(0);
    v.addPathsWithState(0);
    v.sortSelectedNeighbors();
    std::vector<int> found = {1};
    v.getMouseOverNodes(found, makeVec2f(0, 0));
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(v.getSelectedNodes(), std::vector<int>({1}));  // the trace marks are kept as given
    EXPECT_TRUE(v.getPaths().empty());
    MessageCapture output;
    v.buildEdgeBundles();
    EXPECT_EQ(output.take(), "Building Edge Bundles (# 0)...Finish.\n");

    QTemporaryDir dir;
    const std::string cache = (dir.path() + "/empty.edge_bundle").toStdString();
    v.readEdgeBundles(cache.c_str());
    EXPECT_NE(output.take().find("is not written"), std::string::npos);
    EXPECT_FALSE(std::ifstream(cache).is_open());
}

}  // namespace
