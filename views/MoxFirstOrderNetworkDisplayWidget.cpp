/*
 * Draws a network of places on a Mercator map whose left and right edges meet: outlines, bundled
 * edges between places, places coloured by a chosen weight, and highlighted selections and paths.
 * Positions and outlines go from longitude and latitude through latLonToMap and map_scale_factor
 * into map units once, when they are set. Positions must be set before the network, since setMox
 * narrows validNodes to the located ends of its edges; the weights then fix drawOrder, and the
 * edge bundles are built or read from a cache checked against the network. Each display saves its
 * matrices so that a later press can pick the place under the mouse. Clicks, other views and
 * settings change the selection and highlight arrays that the drawing methods read, and lines that
 * cross the map's edge are split into one piece ending at each edge.
 */
#include "MoxFirstOrderNetworkDisplayWidget.h"

#include <GL/glu.h>

#include <QImage>
#include <QWidget>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "CacheFileWriter.h"
#include "CatmullRomSpline.h"
#include "EdgeBundleCache.h"
#include "OutlineFile.h"
#include "DataManager.h"
#include "Diagnostics.h"
#include "HighOrderNetwork.h"
#include "HighOrderNetworkData.h"
#include "MapRange.h"
#include "MessageCenter.h"
#include "TextParsing.h"
#include "cudaSelection.h"

// Projection metres times this give map units; with it the whole map is 2 × 20037508 × 7e-6 ≈
// 280.5 units wide.
const float map_scale_factor = 7e-6f;

namespace {
const float kEarthRadius = 6378137.0f;
// kHalfCircumference is π times kEarthRadius, so lonToX sends −180° to 0 and 180° to twice this.
const float kHalfCircumference = 20037508.0f;
// kMercatorYScale is half of kEarthRadius, so latToY's half-radius times log((1+s)/(1−s)) equals
// the radius times atanh(s).
const float kMercatorYScale = 3189068.5f;
// A valid place counts as under the mouse when cpuDistanceToPointSet gives it a distance below
// this.
const float kPickDistance = 0.08f;
const float kHighlightStraightening = 0.1f;
const float kPathSampleStep = 0.7f;
const float kPathTension = 0.5f;
const vec4f kBlack = {0.0f, 0.0f, 0.0f, 1.0f};
const vec4f kBackgroundBundleColor = {0.6f, 0.6f, 0.6f, 0.15f};
// The map's width in map units: longitudes -180 to 180. Places more than half of it apart are
// joined the short way round, across the map's edge.
const float kMapWidth = 2.0f * kHalfCircumference * map_scale_factor;

// The longitude of a map x, in degrees.
float longitudeOf(const float& x) {
    // Map x 0 gives −180, kMapWidth gives 180 and the middle, x ≈ 140.26, gives 0; the segment
    // tests can then work in degrees whatever the map units.
    return x / kMapWidth * 360.0f - 180.0f;
}

// The map x of the map's edge on the side of a longitude: east for positive ones.
float edgeOnTheSideOf(const float& longitude) {
    // A longitude of exactly 0 counts as west and gives the edge at x 0.
    return longitude > 0.0f ? kMapWidth : 0.0f;
}

}  // namespace

// Starts with no data set, a 0 to 100 weight range and no picture yet; nothing can be picked until
// display has run once, since hasPainted starts false.
MoxFirstOrderNetworkDisplayWidget::MoxFirstOrderNetworkDisplayWidget(int x, int y, int w, int h,
                                                                     std::string name)
    : DisplayWidget(x, y, w, h, name),
      data(nullptr),
      weightMin(0.0f),
      weightMax(100.0f),
      savedModelview{},
      savedProjection{},
      hasPainted(false),
      cameraCenter(makeVec2f(0.0f, 0.0f)),
      backgroundTexture(-1),
      edgeStraightening(0.1f),
      selectionMode(0),
      highlightColor(makeVec4f(0.973f, 0.106f, 0.518f, 1.0f)),
      nodeWeightType(0),
      preferHighWeight(true),
      pathStartColor(makeVec4f(1.0f, 60.0f / 255.0f, 70.0f / 255.0f, 1.0f)),
      pathEndColor(makeVec4f(0.0f, 170.0f / 255.0f, 226.0f / 255.0f, 1.0f)),
      bundleHighlightColor(makeVec4f(1.0f, 0.498f, 0.055f, 1.0f)),
      contributingColor(makeVec4f(0.961f, 0.808f, 0.157f, 1.0f)),
      coveredColor(makeVec4f(0.263f, 0.753f, 0.965f, 1.0f)),
      edgeMode(0),
      settings(name, this, settingsTable()) {
    addMenuItem("Adjust Parameters", true, makeVec4f(0.0f, 0.0f, 0.0f, 0.0f));
    settings.registerItems();
}

MoxFirstOrderNetworkDisplayWidget::~MoxFirstOrderNetworkDisplayWidget() {
    // A QPointer becomes null once its window is deleted elsewhere, and deleting null does
    // nothing, so only the windows still open are freed here.
    for (QPointer<QWidget>& window : parameterWindows)
        delete window.data();
}

// In the order of registration; ".Node Weight" waits for the data set's weight names.
std::vector<ViewSettings::Setting> MoxFirstOrderNetworkDisplayWidget::settingsTable() {
    typedef ViewSettings S;
    // Shared by the items whose change only needs a new picture.
    const S::Action repaint = [this] { redraw(); };
    return {
        // Changed in the "Adjust Parameters" window only.
        {".Edge Straightening", S::floatItem(edgeStraightening, 1.0f, 0.0f), 0, repaint},
        {".Selection Mode",
         S::enumItem(selectionMode, {"Select Port", "Select Edge"}, ENUM_WIDGET_RADIO_BUTTONS), 0, nullptr},
        {".Edge Mode", S::enumItem(edgeMode, {"Show Destinations", "Show Origins"}, ENUM_WIDGET_COMBO_BOX), 0,
         [this] {
             // Running the selection again with the same places redoes the bundle highlight or the
             // destination paths for the newly chosen mode.
             setSelectedNodes(std::vector<int>(selectedNodes));
             redraw();
         }},
        {".Highlight Color", S::colorItem(highlightColor), 0, repaint},
        {".Prefer High Weight", S::boolItem(preferHighWeight), 2, repaint},
        {".Node Weight",
         S::checkedEnumItem(0, {}, ENUM_WIDGET_COMBO_BOX, [this](int k) { chooseNodeWeight(k); }), 1,
         nullptr},
    };
}

void MoxFirstOrderNetworkDisplayWidget::init() {}

// Map units

float MoxFirstOrderNetworkDisplayWidget::lonToX(const float& lon) {
    // Longitude in degrees to metres east of the map's western edge: 0° gives kHalfCircumference,
    // −180° gives 0 and 180° gives twice kHalfCircumference.
    return degreeToRadian(lon) * kEarthRadius + kHalfCircumference;
}

float MoxFirstOrderNetworkDisplayWidget::latToY(const float& lat) {
    const float s = std::sin(degreeToRadian(lat));
    // The equator gives 0 and the sign follows the latitude; at ±90° the quotient is infinite or
    // zero, so the result is not finite.
    return std::log((1.0f + s) / (1.0f - s)) * kMercatorYScale;
}

vec2f MoxFirstOrderNetworkDisplayWidget::latLonToMap(const vec2f& v) {
    // v.x is the longitude and v.y the latitude; the result is in metres, and callers scale it by
    // map_scale_factor.
    return makeVec2f(lonToX(v.x), latToY(v.y));
}

vec2f MoxFirstOrderNetworkDisplayWidget::getNodePos(const int& id) const {
    // Any id outside nodePositions gives (0, 0) rather than reading past the array, so paths
    // through unknown ids still build.
    if (id < 0 || id >= int(nodePositions.size()))
        return makeVec2f(0.0f, 0.0f);
    return nodePositions[id];
}

// Outlines

void MoxFirstOrderNetworkDisplayWidget::readContours(const char* path) {
    // Every failing case returns before anything is appended; the read failure brings no message
    // of its own here, while an empty or malformed file is reported.
    std::string text;
    if (!readWholeFile(path, text))
        return;
    if (text.empty()) {
        printMessage("Empty outline file: %s; no outlines read.\n", path);
        return;
    }
    OutlineFile outlines;
    std::string problem;
    if (!read_outline_file(text, outlines, problem)) {
        printMessage("Malformed outline file: %s (%s); no outlines read.\n", path, problem.c_str());
        return;
    }
    // Groups and counts are appended, not replaced, so several outline files add up; each count
    // says how many of the following polygons belong to its group, which drawContours relies on.
    contourGroups.insert(contourGroups.end(), outlines.groups.begin(), outlines.groups.end());
    contourPolygonCounts.insert(contourPolygonCounts.end(), outlines.polygonCounts.begin(),
                                outlines.polygonCounts.end());
    // A point off the map would be an infinite or far-away vertex. Only the point is left out, so
    // that the outline closes over its neighbours; dropping its polygon would lose a whole borough
    // shape to one bad pair of numbers.
    MalformedLines linesWithPointsOffTheMap;
    const int firstPolygonLine = 3;
    for (size_t k = 0; k < outlines.polygons.size(); ++k) {
        std::vector<vec2f>& polygon = contourPolygons.emplace_back();
        for (const vec2f& point : outlines.polygons[k])
            if (isOnMap(point))
                polygon.push_back(map_scale_factor * latLonToMap(point));
        // Fewer points kept than read means at least one was dropped; a polygon left with no
        // points is still stored, so the group counts stay in step with the polygons.
        if (polygon.size() < outlines.polygons[k].size())
            linesWithPointsOffTheMap.add(firstPolygonLine + int(k));
    }
    const std::string what = std::string("Outline points off the map (") + kMapSpan + ")";
    linesWithPointsOffTheMap.report(path, what.c_str(), "those points are left out of their outlines");
}

// Positions, data set and weights

void MoxFirstOrderNetworkDisplayWidget::setShippingDataNodePositions(std::map<int, vec2f>& locations) {
    // Positions from earlier calls stay and the arrays only grow; the camera centre is recomputed
    // from this call's places alone.
    cameraCenter = makeVec2f(0.0f, 0.0f);
    int numLocated = 0;
    int offTheMap = 0;
    for (const auto& location : locations) {
        const int id = location.first;
        if (id < 0) {
            printMessage("Node location with negative id %d ignored.\n", id);
            continue;
        }
        if (!isOnMap(location.second)) {
            ++offTheMap;
            continue;
        }
        // Growing to id + 1 gives every skipped id the position (0, 0) and marks it neither valid
        // nor located.
        if (id >= int(nodePositions.size())) {
            nodePositions.resize(id + 1, makeVec2f(0.0f, 0.0f));
            validNodes.resize(id + 1, false);
            locatedNodes.resize(id + 1, false);
        }
        // Example: longitude 0, latitude 0 becomes about (140.26, 0) in map units.
        nodePositions[id] = map_scale_factor * latLonToMap(location.second);
        validNodes[id] = true;
        locatedNodes[id] = true;
        cameraCenter += nodePositions[id];
        ++numLocated;
    }
    if (offTheMap > 0)
        printMessage("%d places with a location off the map are not drawn.\n", offTheMap);
    // The mean of the located places only: a place without a location counted at the map origin
    // would pull the camera away from all of them. Without any, the camera stays at the origin.
    if (numLocated > 0)
        cameraCenter *= 1.0f / float(numLocated);
    // Every place starts with weight 1 until setNodeWeights replaces these.
    nodeWeights.assign(nodePositions.size(), 1.0f);
}

void MoxFirstOrderNetworkDisplayWidget::setMoxData(HighOrderNetworkData* d) {
    // A null data set is stored as well, which turns off every method that reaches the network
    // through data.
    data = d;
    if (data == nullptr)
        return;
    setMox(data->getMox());
    // The weight names fill the ".Node Weight" choices that settingsTable left empty; the range is
    // that of the current weight index, which is kept across data sets.
    settings.registerChoices(".Node Weight", data->getFONodeWeightNames());
    weightMin = data->getFONodeWeightMin(nodeWeightType);
    weightMax = data->getFONodeWeightMax(nodeWeightType);
}

void MoxFirstOrderNetworkDisplayWidget::setMox(HighOrderNetwork* network) {
    if (network == nullptr)
        return;
    // Sized here by the network's node count; setNodeWeights sizes the weights by the number of
    // place slots instead.
    nodeWeights.assign(network->getNumNodes(), 1.0f);
    // With no positions yet there is nothing to narrow, so places must be located before the
    // network is given for its edges to limit which places are drawn.
    if (validNodes.empty())
        return;
    // Only located places that end an edge of the network are drawn and can be picked.
    validNodes.assign(validNodes.size(), false);
    int unlocatedEdges = 0;
    for (const HighOrderEdge& edge : network->getEdges()) {
        bool located = true;
        for (int end : {edge.from, edge.to}) {
            // Each end of an edge is a network node; the place marked is that node's current
            // place.
            const int place = network->getNode(end).currentNode();
            if (isLocated(place))
                validNodes[place] = true;
            else
                located = false;
        }
        // An edge with one unlocated end still marks its located end as valid; the edge is counted
        // once in the message.
        unlocatedEdges += !located;
    }
    if (unlocatedEdges > 0)
        printMessage("%d edges end at places without a location; they are not drawn.\n", unlocatedEdges);
}

bool MoxFirstOrderNetworkDisplayWidget::isLocated(const int& id) const {
    // Located, not valid: a located place that ends no edge still passes here.
    return id >= 0 && id < int(locatedNodes.size()) && locatedNodes[id];
}

bool MoxFirstOrderNetworkDisplayWidget::isLocated(const std::vector<int>& ids) const {
    // True for an empty list, so an empty path passes.
    return std::all_of(ids.begin(), ids.end(), [this](int id) { return isLocated(id); });
}

void MoxFirstOrderNetworkDisplayWidget::setNodeWeightType(const int& k) {
    if (data == nullptr)
        return;
    // The index is checked against the weight names, so k picks a name together with its weights,
    // minimum and maximum.
    if (k < 0 || k >= int(data->getFONodeWeightNames().size())) {
        printMessage("Unknown node weight %d; the node weights stay as they are.\n", k);
        return;
    }
    nodeWeightType = k;
    setNodeWeights(data->getFONodeWeights(k));
    weightMin = data->getFONodeWeightMin(k);
    weightMax = data->getFONodeWeightMax(k);
}

void MoxFirstOrderNetworkDisplayWidget::setNodeWeights(const std::map<int, float>& weights) {
    // Places absent from the given map get weight 0, and weights for ids beyond the known places
    // are dropped.
    nodeWeights.assign(nodePositions.size(), 0.0f);
    for (const auto& weight : weights)
        if (weight.first >= 0 && weight.first < int(nodeWeights.size()))
            nodeWeights[weight.first] = weight.second;
    // Only valid places enter drawOrder, which drawNodes walks; ordering by weight decides which
    // places end up drawn on top.
    std::vector<sortElemInc> order;
    for (int id = 0; id < int(validNodes.size()); ++id)
        if (validNodes[id])
            order.push_back(makeSortElemInc(nodeWeights[id], id));
    std::sort(order.begin(), order.end());
    drawOrder.clear();
    for (const sortElemInc& e : order)
        drawOrder.push_back(e.index);
}

QWidget* MoxFirstOrderNetworkDisplayWidget::createPanel(QWidget* parent) {
    return DataManager::sharedManager()->createInterface("Geographic View", settings.panelNames(), parent);
}

// Edge bundles

EdgeBundleSet MoxFirstOrderNetworkDisplayWidget::collectStraightBundles() const {
    // Only edges leaving a first-order node are kept, each as its two places and its weight; with
    // no data set the list stays empty.
    std::vector<FirstOrderEdge> edges;
    HighOrderNetwork* network = data != nullptr ? data->getMox() : nullptr;
    if (network != nullptr) {
        for (const HighOrderEdge& edge : network->getEdges()) {
            const HighOrderNode& from = network->getNode(edge.from);
            if (!from.isFirstOrder())
                continue;
            const int f = from.currentNode();
            const int t = network->getNode(edge.to).currentNode();
            // A place without a location has no bundle.
            if (isLocated(f) && isLocated(t))
                edges.push_back({f, t, edge.weight});
        }
    }
    EdgeBundleSet straight;
    collect_straight_bundles(edges, nodePositions, kMapWidth, straight);
    return straight;
}

void MoxFirstOrderNetworkDisplayWidget::takeBundles(EdgeBundleSet& set) {
    // Swapping takes the vectors without copying them and leaves the set holding the old ones; the
    // highlights reset to one zero per bundle, so an earlier selection does not carry over.
    edgeBundles.swap(set.bundles);
    bundleEnds.swap(set.ends);
    bundleWeights.swap(set.weights);
    bundleHighlight.assign(edgeBundles.size(), 0.0f);
}

void MoxFirstOrderNetworkDisplayWidget::buildEdgeBundles() {
    EdgeBundleSet set = collectStraightBundles();
    printMessage("Building Edge Bundles (# %d)...", int(set.bundles.size()));
    // edgeBundle works on set.bundles in place before they are taken; it is skipped when there are
    // no bundles.
    if (!set.bundles.empty())
        edgeBundle(set.bundles, 0.1f, 0.6f, 0.0f);
    printMessage("Finish.\n");
    takeBundles(set);
}

void MoxFirstOrderNetworkDisplayWidget::saveEdgeBundles(const char* path) {
    // Builds afresh even if bundles are already shown, so the written cache matches the current
    // network.
    buildEdgeBundles();
    // An empty cache would hide the bundles of every later start that has its network again.
    if (edgeBundles.empty()) {
        printMessage("No edge to bundle; the edge-bundle cache %s is not written.\n", path);
        return;
    }
    std::ostringstream text;
    // The whole cache is written to text in memory first and handed to the writer in one piece.
    write_edge_bundle_cache(text, EdgeBundleSet{edgeBundles, bundleEnds, bundleWeights});
    CacheFileWriter(path).write(text.str());
}

void MoxFirstOrderNetworkDisplayWidget::readEdgeBundles(const char* path) {
    // What a start killed while it wrote the cache left beside it; see loading the average network.
    removeStaleTemporaries(path);
    // A file that cannot be opened is treated as having no cache: the bundles are built and the
    // cache is written.
    std::ifstream file;
    if (!open_file(file, path, false)) {
        saveEdgeBundles(path);
        return;
    }
    EdgeBundleSet cache;
    const bool complete = read_edge_bundle_cache(file, cache);
    file.close();
    if (!complete) {
        // Half a cache would show wrong bundles beside missing ones; a fresh build replaces it.
        printMessage("Malformed edge-bundle cache file: %s; building the edge bundles again.\n", path);
        saveEdgeBundles(path);
        return;
    }
    // A cache of other data, or an empty one written before the network was there, would be shown
    // in place of the network's bundles at every start.
    std::string problem;
    // The read bundles are compared with the straight bundles the network gives now; problem
    // receives what differs.
    if (!fit_edge_bundle_cache(cache, collectStraightBundles(), problem)) {
        printMessage(
            "The edge-bundle cache %s does not fit the network (%s); building the edge bundles again.\n",
            path, problem.c_str());
        saveEdgeBundles(path);
        return;
    }
    // Only a cache that is complete and fits reaches here and replaces the shown bundles.
    takeBundles(cache);
}

// Selection

void MoxFirstOrderNetworkDisplayWidget::clearBundleHighlight() {
    // Also resizes the array to the bundle count, so it can be indexed beside edgeBundles.
    bundleHighlight.assign(edgeBundles.size(), 0.0f);
}

void MoxFirstOrderNetworkDisplayWidget::highlightBundlesLeaving(const int& v) {
    // bundleEnds[i].x is the place bundle i leaves; every bundle leaving v is marked, however many
    // there are.
    for (size_t i = 0; i < bundleEnds.size() && i < bundleHighlight.size(); ++i)
        if (bundleEnds[i].x == v)
            bundleHighlight[i] = kHighlightStraightening;
}

void MoxFirstOrderNetworkDisplayWidget::setSelectedNodes(const std::vector<int>& ids) {
    const std::vector<int> selection = ids;  // ids may be one of this view's own lists
    selectedNodes = selection;
    contributingNodes.clear();
    coveredNodes.clear();
    clearBundleHighlight();
    // Only a single place gets bundles or paths; no place or several places leave just the marks.
    if (selection.size() != 1)
        return;
    // In mode 0 the earlier paths stay; in mode 1 they are replaced by the paths ending at the
    // place.
    if (edgeMode == 0) {
        highlightBundlesLeaving(selection[0]);
    } else if (edgeMode == 1) {
        paths.clear();
        addPathsWithDestination(selection[0]);
    }
}

void MoxFirstOrderNetworkDisplayWidget::setSelectedHONodes(const std::vector<int>& ids) {
    const std::vector<int> selection = ids;
    // Paths are built from the selected high-order nodes themselves before the selection is turned
    // into places.
    paths.clear();
    for (int id : selection)
        addPathForHONode(id);
    contributingNodes.clear();
    coveredNodes.clear();
    std::set<int> places;
    HighOrderNetwork* network = data != nullptr ? data->getMox() : nullptr;
    if (network != nullptr)
        for (int id : selection)
            if (id >= 0 && id < network->getNumNodes())
                places.insert(network->getNode(id).currentNode());
    // With one place and edgeMode 1, setSelectedNodes clears these paths and draws the destination
    // paths instead.
    setSelectedNodes(std::vector<int>(places.begin(), places.end()));
}

void MoxFirstOrderNetworkDisplayWidget::setTracingNodes(const std::vector<int>& selected,
                                                        const std::vector<int>& contributing,
                                                        const std::vector<int>& covered) {
    // Taken as given without checking; drawMarkedNodes skips the ids that are not located.
    selectedNodes = selected;
    contributingNodes = contributing;
    coveredNodes = covered;
    clearBundleHighlight();
    // Bundles are highlighted only for one selected place with nothing contributing, so tracing
    // marks and bundle highlights do not mix.
    if (selectedNodes.size() == 1 && contributingNodes.empty())
        highlightBundlesLeaving(selectedNodes[0]);
}

void MoxFirstOrderNetworkDisplayWidget::sortSelectedNeighbors() {
    std::vector<sortElemDec> order;
    // Reorders mouseOverNodes in place by weight; ids beyond the weights sort as weight 0.
    for (int id : mouseOverNodes) {
        const bool known = id >= 0 && id < int(nodeWeights.size());
        order.push_back(makeSortElemDec(known ? nodeWeights[id] : 0.0f, id));
    }
    std::sort(order.begin(), order.end());
    mouseOverNodes.clear();
    for (const sortElemDec& e : order)
        mouseOverNodes.push_back(e.index);
}

void MoxFirstOrderNetworkDisplayWidget::getSelectedSubgraph(std::map<vec2i, float>& out) const {
    // Adds to what out already holds: each highlighted bundle's (from, to) pair maps to its
    // weight, overwriting an equal pair.
    for (size_t i = 0; i < bundleHighlight.size(); ++i)
        if (bundleHighlight[i] > 0.0f)
            out[bundleEnds[i]] = bundleWeights[i];
}

// Paths

void MoxFirstOrderNetworkDisplayWidget::appendPath(const std::vector<int>& ids) {
    // A place without a location has nowhere on the map to be drawn.
    if (!isLocated(ids))
        return;
    std::vector<vec3f> path;
    buildPath(path, ids);
    paths.push_back(path);
}

void MoxFirstOrderNetworkDisplayWidget::addPathForHONode(const int& id) {
    HighOrderNetwork* network = data != nullptr ? data->getMox() : nullptr;
    if (network == nullptr || id < 0 || id >= network->getNumNodes())
        return;
    // The node's path lists the places it stands for; it is drawn only if every one is located.
    appendPath(network->getNode(id).path);
}

void MoxFirstOrderNetworkDisplayWidget::addPathsWithDestination(const int& id) {
    HighOrderNetwork* network = data != nullptr ? data->getMox() : nullptr;
    if (network == nullptr)
        return;
    // The node holding just this place; a negative id means the network has none and no path is
    // drawn.
    const int node = network->getNodeId(HighOrderNode(std::vector<int>{id}));
    if (node < 0)
        return;
    std::vector<int> origins;
    // Each incoming node's path with the destination added gives one path: an incoming node with
    // path [3, 7] and id 9 yields [3, 7, 9].
    network->getInComingNodeIds(origins, node);
    for (int u : origins) {
        std::vector<int> ids = network->getNode(u).path;
        ids.push_back(id);
        appendPath(ids);
    }
}

void MoxFirstOrderNetworkDisplayWidget::addPathsWithState(const int& id) {
    HighOrderNetwork* network = data != nullptr ? data->getMox() : nullptr;
    if (network == nullptr)
        return;
    std::vector<int> nodes;
    // Every node getNodeIdsWithCurrentStatus returns for id adds its own path.
    network->getNodeIdsWithCurrentStatus(nodes, id);
    for (int u : nodes)
        appendPath(network->getNode(u).path);
}

void MoxFirstOrderNetworkDisplayWidget::buildPath(std::vector<vec3f>& out, const std::vector<int>& ids) {
    // One or two places go out as they are, flat at z 0; a crossing of the map's edge is then
    // split when the segment is drawn.
    out.clear();
    if (ids.size() < 3) {
        for (int id : ids) {
            const vec2f p = getNodePos(id);
            out.push_back(makeVec3f(p.x, p.y, 0.0f));
        }
        return;
    }
    std::vector<vec3f> q;
    for (int id : ids) {
        const vec2f p = getNodePos(id);
        q.push_back(makeVec3f(p.x, p.y, 0.0f));
    }
    // Unwrap across the map's edge so that the curve takes the short way round.
    for (size_t i = 1; i < q.size(); ++i) {
        // Example with the map ≈ 280.5 wide: x 270 then 10 differ by 260, more than half, so the
        // later point moves to 290.5; when the later point is far east instead, all earlier points
        // shift east, keeping the whole path in one frame.
        while (std::fabs(double(q[i - 1].x) - double(q[i].x)) > 0.5 * kMapWidth) {
            if (q[i - 1].x > q[i].x)
                q[i].x += kMapWidth;
            else
                for (size_t j = 0; j < i; ++j)
                    q[j].x += kMapWidth;
        }
    }
    // The sampled curve can run past either edge, so each x is then wrapped back: fmod keeps a
    // negative sign, so kMapWidth is added and the remainder taken again, turning −5 into 275.5
    // and 290.5 into 10.
    catmullRomCubic(q, out, 0.0f, kPathSampleStep, kPathTension);
    // Back onto the map: a curve that left it on one side goes on from the other.
    for (vec3f& p : out)
        p.x = float(std::fmod(std::fmod(double(p.x), double(kMapWidth)) + kMapWidth, double(kMapWidth)));
}

// Input

void MoxFirstOrderNetworkDisplayWidget::mousePressEvent(const MouseEvent& e) {
    // Button 1 picks a place only in Select Port mode; every press still goes to the base class
    // and repaints.
    if (e.button == 1 && selectionMode == 0) {
        getMouseOverNodes(mouseOverNodes, normalizeCoord(e.pos));
        selectedNodes.clear();
        paths.clear();
        clearBundleHighlight();
        if (!mouseOverNodes.empty()) {
            // The first found place is taken, and getMouseOverNodes puts first the heaviest or
            // lightest by preferHighWeight; a miss leaves the selection empty.
            selectedNodes.push_back(mouseOverNodes[0]);
            highlightBundlesLeaving(mouseOverNodes[0]);
        }
        // Other views are told even when the selection became empty.
        MessageCenter::sharedCenter()->processMessage("Nodes Selected", getName());
    }
    DisplayWidget::mousePressEvent(e);
    redraw();
}

void MoxFirstOrderNetworkDisplayWidget::getMouseOverNodes(std::vector<int>& out, const vec2f& m) {
    out.clear();
    // Before the first paint there is no picture to match the press against.
    if (nodePositions.empty() || !hasPainted)
        return;
    std::vector<float> dist;
    // Distances are measured with the matrices of the last paint, so a press matches what is on
    // screen.
    cpuDistanceToPointSet(nodePositions, 0.0f, savedModelview, savedProjection, m, dist);
    std::vector<sortElemDec> found;
    for (int id = 0; id < int(validNodes.size()) && id < int(dist.size()); ++id) {
        if (validNodes[id] && dist[id] < kPickDistance) {
            // Only valid places closer than kPickDistance become candidates.
            const float weight = id < int(nodeWeights.size()) ? nodeWeights[id] : 0.0f;
            found.push_back(makeSortElemDec(weight, id));
        }
    }
    // Sorted by weight with sortElemDec; reversing puts the other end of that order first when
    // high weights are not preferred.
    std::sort(found.begin(), found.end());
    for (const sortElemDec& e : found)
        out.push_back(e.index);
    if (!preferHighWeight)
        std::reverse(out.begin(), out.end());
}

void MoxFirstOrderNetworkDisplayWidget::menuCallback(const std::string& item) {
    // Any other menu item is ignored.
    if (item != "Adjust Parameters")
        return;
    // A top-level window that stays open on its own; nobody closes it.
    parameterWindows.push_back(DataManager::sharedManager()->createInterface(
        "", {settings.fullName(".Edge Straightening")}, nullptr));
}

void MoxFirstOrderNetworkDisplayWidget::onDataItemChanged(const std::string& name) {
    // The settings decide which item the name belongs to and run its action.
    settings.apply(name);
}

void MoxFirstOrderNetworkDisplayWidget::chooseNodeWeight(const int& k) {
    // An index the data set has no weight for is refused there: the old choice stays, and the
    // other views are not told of a choice this view does not show.
    setNodeWeightType(k);
    // A refused index leaves nodeWeightType unchanged, so it differs from k unless k was already
    // the choice.
    if (nodeWeightType != k)
        return;
    MessageCenter::sharedCenter()->processMessage("Node Weight Change", getName());
    redraw();
}

// Painting

void MoxFirstOrderNetworkDisplayWidget::display() {
    beginSmoothDrawing();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A zero height would divide by zero, so the aspect falls back to 1.
    const float aspect = height > 0 ? float(width) / float(height) : 1.0f;
    gluPerspective(90.0, aspect, 0.1, 5000.0);

    // The camera rises with distance: d 0 puts it 0.2 above the map and d 6400 at 1.2.
    const float d = getCameraDistance();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(cameraCenter.x, cameraCenter.y, 0.2f + d / 6400.0f, cameraCenter.x, cameraCenter.y, 0.0, 0.0,
              1.0, 0.0);
    // The map turns about the point the camera looks at, so that a drag tilts it in place.
    glTranslatef(cameraCenter.x, cameraCenter.y, 0.0f);
    glMultMatrixf(getRotationMatrix());
    glTranslatef(-cameraCenter.x, -cameraCenter.y, 0.0f);
    // Place radius grows with distance so places stay visible far out: d 0 gives 0.0035 and d
    // 160000 gives 0.007.
    const float r = std::fabs(0.0035f * (1.0f + d / 160000.0f));

    glDisable(GL_LIGHTING);
    // Saved after the rotation, so picking sees the map as drawn.
    glGetFloatv(GL_MODELVIEW_MATRIX, savedModelview);
    glGetFloatv(GL_PROJECTION_MATRIX, savedProjection);
    hasPainted = true;

    // Each later call draws over the earlier ones: outlines, plain bundles, places, highlighted
    // bundles, marked places, paths, then the boundary.
    drawContours();
    drawBackgroundEdgeBundles();
    drawNodes(r);
    drawHighlightedEdgeBundles();
    drawSelectedNodes(r);
    drawHONodes();
    drawBoundary(7);
    glPopAttrib();
}

void MoxFirstOrderNetworkDisplayWidget::drawContours() {
    glPushAttrib(GL_LINE_BIT | GL_CURRENT_BIT);
    glLineWidth(2.0f);
    size_t polygon = 0;
    for (size_t g = 0; g < contourPolygonCounts.size(); ++g) {
        // A group without an id on the first line takes its position as colour key.
        const int group = g < contourGroups.size() ? contourGroups[g] : int(g);
        // Each group's colour is 80 % its D3 colour and 20 % white.
        glColor(0.8f * getD3Color(group) + 0.2f * makeVec4f(1.0f, 1.0f, 1.0f, 1.0f));
        // polygon runs on across groups, giving group g the next contourPolygonCounts[g] polygons;
        // it stops at the last stored polygon.
        for (int k = 0; k < contourPolygonCounts[g] && polygon < contourPolygons.size(); ++k, ++polygon) {
            glBegin(GL_LINE_LOOP);
            for (const vec2f& p : contourPolygons[polygon])
                glVertex(p);
            glEnd();
        }
    }
    glPopAttrib();
}

void MoxFirstOrderNetworkDisplayWidget::drawBackgroundEdgeBundles() {
    glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_CURRENT_BIT);
    enableFlatBlending();
    // Only bundles with highlight 0 are drawn here, in the faint colour, so their straightening is
    // edgeStraightening alone.
    glColor(kBackgroundBundleColor);
    glBegin(GL_LINES);
    for (size_t i = 0; i < edgeBundles.size() && i < bundleHighlight.size(); ++i)
        if (!(bundleHighlight[i] > 0.0f))
            drawEdgeBundle(int(i), edgeStraightening + bundleHighlight[i]);
    glEnd();
    glPopAttrib();
}

void MoxFirstOrderNetworkDisplayWidget::drawHighlightedEdgeBundles() {
    glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_CURRENT_BIT);
    enableFlatBlending();
    glLineWidth(2.0f);
    vec4f color = bundleHighlightColor;
    // With paths shown, the highlighted bundles are drawn half transparent so the paths stand out
    // above them.
    if (!paths.empty())
        color.w = 0.5f;
    glColor(color);
    glBegin(GL_LINES);
    for (size_t i = 0; i < edgeBundles.size() && i < bundleHighlight.size(); ++i)
        if (bundleHighlight[i] > 0.0f)
            drawEdgeBundle(int(i), edgeStraightening + bundleHighlight[i]);
    glEnd();
    glPopAttrib();
}

void MoxFirstOrderNetworkDisplayWidget::drawEdgeBundle(const int& i, const float& s) {
    const EBEdge& e = edgeBundles[i];
    const int n = int(e.points.size());
    // A bundle with no control points is a single segment, still split at the map's edge.
    if (n == 0) {
        drawLineOnCircularMap(e.source, e.target);
        return;
    }
    // n control points split source to target into n + 1 equal steps, giving one straight-line
    // point per control point.
    const vec2f step = (e.target - e.source) / float(n + 1);
    vec2f linePoint = e.source;
    vec2f previous = e.source;
    for (int k = 0; k < n; ++k) {
        linePoint += step;
        // s blends each control point toward its straight-line point: 0 keeps the bundled curve, 1
        // draws a straight line; with s 0.2, control point (10, 0) and straight point (10, 5) give
        // (10, 1).
        const vec2f v = (1.0f - s) * e.points[k] + s * linePoint;
        drawLineOnCircularMap(previous, v);
        previous = v;
    }
    drawLineOnCircularMap(previous, e.target);
}

void MoxFirstOrderNetworkDisplayWidget::drawNodes(const float& r) {
    // Equal minimum and maximum make the weight a category coloured by its integer value, which
    // also avoids dividing by zero.
    const bool categorical = weightMax == weightMin;
    const float scale = categorical ? 0.0f : 1.0f / (weightMax - weightMin);
    auto drawNode = [&](int id) {
        if (id < 0 || id >= int(nodePositions.size()))
            return;
        const float w = id < int(nodeWeights.size()) ? nodeWeights[id] : 0.0f;
        // Otherwise weights map to 0 to 1: minimum 0, maximum 100 and weight 25 give 0.25.
        const vec4f fill =
            categorical ? getD3ColorNoGray(int(w)) : getPerceptualColor((w - weightMin) * scale);
        drawCircle(getNodePos(id), r, fill, 0.5f, kBlack);
    };
    // The node drawn last lies on top: the heaviest when high weights are preferred.
    FlatBatch batch(*this);
    if (preferHighWeight)
        std::for_each(drawOrder.begin(), drawOrder.end(), drawNode);
    else
        std::for_each(drawOrder.rbegin(), drawOrder.rend(), drawNode);
}

void MoxFirstOrderNetworkDisplayWidget::drawMarkedNodes(const std::vector<int>& ids, const float& r,
                                                        const vec4f& color) {
    // The halo is the mark's colour at 20 % opacity and three times its radius.
    const vec4f haloColor = makeVec4f(color.x, color.y, color.z, 0.2f);
    FlatBatch batch(*this);
    // A place without a location has no position to mark: its (0, 0) is the map's western edge.
    for (int id : ids)
        if (isLocated(id))
            drawCircleHalo(getNodePos(id), 3.0f * r, haloColor);
    // All halos are drawn before any circle, so no halo covers a marked place.
    for (int id : ids)
        if (isLocated(id))
            drawCircle(getNodePos(id), r, color, 2.0f, kBlack);
}

void MoxFirstOrderNetworkDisplayWidget::drawSelectedNodes(const float& r) {
    // In this order contributing places lie over covered ones, and both over the selection.
    drawMarkedNodes(selectedNodes, r, highlightColor);
    drawMarkedNodes(coveredNodes, r, coveredColor);
    drawMarkedNodes(contributingNodes, r, contributingColor);
}

void MoxFirstOrderNetworkDisplayWidget::drawHONodes() {
    glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_CURRENT_BIT);
    enableFlatBlending();
    for (const std::vector<vec3f>& path : paths)
        drawPath(path);
    glPopAttrib();
}

void MoxFirstOrderNetworkDisplayWidget::drawPath(const std::vector<vec3f>& points) {
    const int n = int(points.size());
    // Fewer than two points make no segment.
    if (n < 2)
        return;
    glLineWidth(2.0f);
    // n points make n − 1 segments, so the last one ends exactly in pathEndColor; with 3 points
    // each segment adds half the difference.
    const vec4f step = (pathEndColor - pathStartColor) / float(n - 1);
    vec4f color = pathStartColor;
    glBegin(GL_LINES);
    for (int i = 1; i < n; ++i) {
        const vec4f next = color + step;
        drawLineOnCircularMap(points[i - 1], points[i], color, next);
        color = next;
    }
    glEnd();
}

// The segment tests take longitudes; the split vertices go to the map's two edges.
void MoxFirstOrderNetworkDisplayWidget::drawLineOnCircularMap(const vec2f& a, const vec2f& b) {
    // Called inside glBegin(GL_LINES): either two vertices (a, b) or four (a, edge, other edge,
    // b), so the vertex count stays even and a crossing line becomes two segments.
    glVertex(a);
    float y = 0.0f;
    const float longitude = longitudeOf(a.x);
    if (crossBoundary(makeVec2f(longitude, a.y), makeVec2f(longitudeOf(b.x), b.y), y)) {
        // Example: a at 170° and b at −170°: a's piece ends at the eastern edge kMapWidth and b's
        // piece starts at x 0, both at the crossing height y.
        glVertex2f(edgeOnTheSideOf(longitude), y);
        glVertex2f(edgeOnTheSideOf(-longitude), y);
    }
    glVertex(b);
}

void MoxFirstOrderNetworkDisplayWidget::drawLineOnCircularMap(const vec3f& a, const vec3f& b, const vec4f& ca,
                                                              const vec4f& cb) {
    glColor(ca);
    glVertex(a);
    float y = 0.0f;
    const float longitude = longitudeOf(a.x);
    if (crossBoundary(makeVec2f(longitude, a.y), makeVec2f(longitudeOf(b.x), b.y), y)) {
        // t is the fraction of the way from a to b at height y, used for both the colour and z of
        // the split vertices.
        const float t = (y - a.y) / (b.y - a.y);
        const float z = interpolate(a.z, b.z, t);
        glColor(interpolate(ca, cb, t));
        glVertex3f(edgeOnTheSideOf(longitude), y, z);
        glVertex3f(edgeOnTheSideOf(-longitude), y, z);
    }
    glColor(cb);
    glVertex(b);
}

void MoxFirstOrderNetworkDisplayWidget::drawLineOnCircularMap(const vec3f& a, const vec3f& b) {
    glVertex(a);
    float y = 0.0f;
    const float longitude = longitudeOf(a.x);
    if (crossBoundary(makeVec2f(longitude, a.y), makeVec2f(longitudeOf(b.x), b.y), y)) {
        const float z = interpolate(a.z, b.z, (y - a.y) / (b.y - a.y));
        glVertex3f(edgeOnTheSideOf(longitude), y, z);
        glVertex3f(edgeOnTheSideOf(-longitude), y, z);
    }
    glVertex(b);
}

bool MoxFirstOrderNetworkDisplayWidget::crossBoundary(vec2f a, vec2f b, float& y) {
    // Both ends east, or both west, of 0° never cross the edge.
    if (a.x > 0.0f && b.x > 0.0f)
        return false;
    if (a.x < 0.0f && b.x < 0.0f)
        return false;
    // Puts the eastern end in a.
    if (a.x < 0.0f)
        std::swap(a, b);
    // Ends less than 180° apart are joined directly, through the middle of the map.
    if (a.x - b.x < 180.0f)
        return false;
    // The short way round spans 360 − a.x + b.x degrees, of which 180 − a.x lie east of a; with a
    // (170, 0) and b (−170, 10) that is 10 of 20, so y is 5.
    y = a.y + (b.y - a.y) * (180.0f - a.x) / (360.0f - a.x + b.x);
    return true;
}

// Operations kept for other data sets; the taxi start-up does not use them.

void MoxFirstOrderNetworkDisplayWidget::setBackground(const std::string& path) {
    // Texturing and alpha test are turned on around the upload and off again after it, whatever
    // the load gives.
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.1f);
    QImage image;
    if (!image.load(QString::fromStdString(path), "PNG")) {
        printMessage("Fail to read file: %s.\n", path.c_str());
    } else {
        // Drawing onto a transparent ARGB canvas gives every loaded image the same four channels
        // before conversion.
        QImage canvas(image.size(), QImage::Format_ARGB32);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        painter.drawImage(0, 0, image);
        painter.end();
        // OpenGL wants RGBA bytes with the bottom row first.
        const QImage texture = canvas.convertToFormat(QImage::Format_RGBA8888).mirrored();
        GLuint id = 0;
        glGenTextures(1, &id);
        // A zero id means no texture name was made; backgroundTexture then keeps its earlier
        // value, −1 at first.
        if (id == 0) {
            printMessage("Fail to create background texture.\n");
            printMessage("Image size %dx%d\n", image.width(), image.height());
        } else {
            backgroundTexture = int(id);
            glBindTexture(GL_TEXTURE_2D, id);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture.width(), texture.height(), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, texture.constBits());
        }
    }
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_TEXTURE_2D);
}

void MoxFirstOrderNetworkDisplayWidget::drawBackground() {
    // A negative value means no texture was loaded.
    if (backgroundTexture < 0)
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, GLuint(backgroundTexture));
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    // Slightly below the plane z 0 on which the rest is drawn.
    const float z = -1e-6f;
    const float lo = 0.001f;
    const float hi = 0.999f;
    glBegin(GL_QUADS);
    // Two quads in degrees: the western half takes u from lo to 0.5 and the eastern half from 0.5
    // to hi, with v from lo to hi.
    glTexCoord2f(lo, lo), glVertex3f(-180.0f, -90.0f, z);
    glTexCoord2f(0.5f, lo), glVertex3f(0.0f, -90.0f, z);
    glTexCoord2f(0.5f, hi), glVertex3f(0.0f, 90.0f, z);
    glTexCoord2f(lo, hi), glVertex3f(-180.0f, 90.0f, z);
    glTexCoord2f(0.5f, lo), glVertex3f(0.0f, -90.0f, z);
    glTexCoord2f(hi, lo), glVertex3f(180.0f, -90.0f, z);
    glTexCoord2f(hi, hi), glVertex3f(180.0f, 90.0f, z);
    glTexCoord2f(0.5f, hi), glVertex3f(0.0f, 90.0f, z);
    glEnd();
    glPopAttrib();
}

void MoxFirstOrderNetworkDisplayWidget::drawEdgeBundlesSimple() {
    glBegin(GL_LINES);
    for (size_t i = 0; i < edgeBundles.size(); ++i) {
        const EBEdge& e = edgeBundles[i];
        // Neighbouring bundles alternate between the two ends of the perceptual scale; segments
        // are drawn as stored, with no split at the map's edge.
        glColor(getPerceptualColor(i % 2 == 0 ? 1.0f : 0.0f));
        vec2f previous = e.source;
        for (const vec2f& p : e.points) {
            glVertex(previous), glVertex(p);
            previous = p;
        }
        glVertex(previous), glVertex(e.target);
    }
    glEnd();
}

vec4f MoxFirstOrderNetworkDisplayWidget::getColor(const float& t) const {
    // Straight blend: t 0 gives green, 1 red and 0.5 half of each; t outside 0 to 1 is not
    // clamped.
    return (1.0f - t) * makeVec4f(0.0f, 1.0f, 0.0f, 1.0f) + t * makeVec4f(1.0f, 0.0f, 0.0f, 1.0f);
}
