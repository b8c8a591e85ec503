/*
 * Lays out and draws a dependency view of selected higher-order nodes: the sources stand in one
 * column, the earlier places of their paths in columns to the left, and the places their edges
 * lead to in a column on the right, joined by curves and smoothed paths. Edges are taken per
 * source and checked against a snapshot, so they stay in step with the data set's current network.
 * They are filtered by probability and weight, then pass through a fixed layout pipeline that ends
 * in non-overlapping labels. A click highlights paths, a box picks targets and asks the data set
 * for contribution histograms, and selections are announced through the message center.
 */
#include "MoxSourceTargetDisplayWidget.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>

#include "CatmullRomSpline.h"
#include "ColorMap.h"
#include "DataManager.h"
#include "HighOrderNetwork.h"
#include "MessageCenter.h"
#include "STHONodeElem.h"
#include "STHOTNodeElem.h"
#include "_DisplayFONode.h"

namespace {
// Subtracted from both minimums so that the strict comparisons in updateFilterEdge still keep an
// edge lying exactly on a minimum: with Minimum Weight 3, a weight of 3 passes because 2.99999 <
// 3.
const float kThresholdSlack = 1e-5f;
// Pixel radius for hovering, dragging and the context menu; nothing farther than this from the
// pointer is picked.
const float kHoverRadius = 10.0f;
// Pixel radius for picking a source or history node on a click in updateSelection.
const float kClickRadius = 12.0f;
// A left release closer than this to its press counts as a click, not a drag.
const float kClickDistance = 10.0f;
const float kLabelAnchorSize = 15.0f;
// Label priority bonuses, added to outgoing weights: a history place on a highlighted path
// outranks its source, and a box-selected target outranks one that is only reachable from the
// highlight.
const float kSourceBonus = 100000.0f;
const float kHistoryBonus = 1000000.0f;
const float kHighlightedTargetBonus = 1000000.0f;
const float kSelectedTargetBonus = 2000000.0f;
// The repulsion loop stops after this many passes, and layouts with this many history nodes or
// more skip it entirely, since each pass compares every pair.
const int kMaxRepulsionIterations = 10000;
const int kRepulsionHistoryLimit = 50;
const float kSquareSize = 6.0f;
const float kLargeSquareSize = 9.0f;
const float kPlaceRadius = 3.0f;
// A negative box start x means no selection box is being dragged; the box code tests boxStart.x >
// 0.
const float kBoxOff = -1.0f;
const vec4f kBlack = {0.0f, 0.0f, 0.0f, 1.0f};
const vec4f kWhite = {1.0f, 1.0f, 1.0f, 1.0f};

vec4f color255(const float& r, const float& g, const float& b) {
    return makeVec4f(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
}

vec4f withAlpha(vec4f c, const float& alpha) {
    c.w = alpha;
    return c;
}

// Binary search, so the list must already be sorted ascending.
bool contains(const std::vector<int>& sorted, const int& value) {
    return std::binary_search(sorted.begin(), sorted.end(), value);
}

// Sorted copy without repeats, e.g. {3, 1, 3} becomes {1, 3}.
std::vector<int> sortedUnique(std::vector<int> values) {
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

// Exact comparison of all four fields; isSelectionStale uses it to tell that an edge id now names
// a different edge.
bool sameEdge(const HighOrderEdge& a, const HighOrderEdge& b) {
    return a.from == b.from && a.to == b.to && a.weight == b.weight && a.probability == b.probability;
}

// The index of the first point strictly nearer to p than best, which then becomes its distance;
// -1 when there is none. Calls can be chained to search several lists as one.
int nearestPoint(const std::vector<vec2f>& points, const vec2f& p, float& best) {
    int nearest = -1;
    for (size_t i = 0; i < points.size(); ++i) {
        const float d = length(points[i] - p);
        // The strict test keeps the earlier point on ties, and a later list in a chained search
        // wins only when strictly nearer.
        if (d < best) {
            best = d;
            nearest = int(i);
        }
    }
    return nearest;
}
}  // namespace

// The drawing area spans 10% to 90% of the width and 5% to 95% of the height; for an 800 by 600
// widget it runs from (80, 30) to (720, 570). Both box corners start off, so no box is drawn.
MoxSourceTargetDisplayWidget::MoxSourceTargetDisplayWidget(int x, int y, int w, int h, std::string name)
    : DisplayWidget(x, y, w, h, name),
      data(nullptr),
      weightMin(0.0f),
      weightMax(1.0f),
      dragNode(-1),
      hoverNode(-1),
      menuNode(-1),
      boxStart(makeVec2f(kBoxOff, 0.0f)),
      boxEnd(makeVec2f(kBoxOff, 0.0f)),
      hasHighlight(false),
      filterDirty(false),
      minProbability(0.0f),
      minWeight(0.0f),
      histogramBarSize(makeVec2f(15.0f, 150.0f)),
      histogramOrigin(makeVec2f(50.0f, 50.0f)),
      fontSize(12.0f),
      labelMargin(30.0f),
      nodeColorType(0),
      destinationOrder(0),
      pathEndColor(color255(255.0f, 102.0f, 112.0f)),
      pathStartColor(color255(0.0f, 170.0f, 226.0f)),
      positiveColor(getPerceptualColor(1.0f)),
      negativeColor(getPerceptualColor(0.0f)),
      areaMin(makeVec2f(0.1f * w, 0.05f * h)),
      areaMax(makeVec2f(0.9f * w, 0.95f * h)),
      animationStep(1.0f),
      edgeNetwork(nullptr),
      settings(name, this, settingsTable()) {
    settings.registerItems();
}

// In the order of registration; ".Node Color" waits for the data set's weight names and is in no
// panel: it follows the geographic view's node weight.
std::vector<ViewSettings::Setting> MoxSourceTargetDisplayWidget::settingsTable() {
    typedef ViewSettings S;
    // Threshold edits only mark the filter dirty; display reruns the filter and layout on its next
    // paint, so several quick edits cost one refilter.
    const S::Action filter = [this] { thresholdChanged(); };
    const S::Action relabel = [this] { labelLayoutChanged(); };
    return {
        {".Minimum Probability", S::floatItem(minProbability, 1.0f, 0.0f), 2, filter},
        {".Minimum Weight", S::floatItem(minWeight, 200.0f, 0.0f), 3, filter},
        {".Font Size", S::floatItem(fontSize, 20.0f, 0.0f), 4, relabel},
        {".Label Margin", S::floatItem(labelMargin, 50.0f, 0.0f), 5, relabel},
        {".Destination Order",
         S::enumItem(destinationOrder, {"Reduce Occ.", "Node Color"}, ENUM_WIDGET_COMBO_BOX), 1,
         [this] { destinationOrderChanged(); }},
        {".Node Color",
         S::checkedEnumItem(0, {}, ENUM_WIDGET_COMBO_BOX, [this](int t) { setNodeColorType(t); }), 0,
         nullptr},
    };
}

void MoxSourceTargetDisplayWidget::init() {}

// ---------------------------------------------------------------------------------------------
// Set-up

void MoxSourceTargetDisplayWidget::setMoxData(HighOrderNetworkData* data) {
    this->data = data;
    // The choices are the data set's weight names followed by Uniform, so Uniform's index equals
    // the number of names; setNodeWeights rejects that index, which leaves places gray and makes
    // targets order by height. Without a data set Uniform is the only choice.
    std::vector<std::string> choices;
    if (data != nullptr)
        choices = data->getFONodeWeightNames();
    choices.push_back("Uniform");
    settings.registerChoices(".Node Color", choices);
}

QWidget* MoxSourceTargetDisplayWidget::createPanel(QWidget* parent) {
    return DataManager::sharedManager()->createInterface("Dependency View", settings.panelNames(), parent);
}

void MoxSourceTargetDisplayWidget::setGeometry(int x, int y, int w, int h) {
    // Refreshed first, so the layout that gets scaled belongs to the current network.
    refreshIfNetworkChanged();
    // The ratio is taken from the old size before the base class stores the new one: going from
    // 400 by 300 to 800 by 300 scales by (2, 1), moving a node at (100, 50) to (200, 50).
    const bool hadArea = width > 0 && height > 0;
    const vec2f scale =
        hadArea ? makeVec2f(float(w) / float(width), float(h) / float(height)) : makeVec2f(1.0f, 1.0f);
    DisplayWidget::setGeometry(x, y, w, h);
    areaMin = makeVec2f(0.1f * w, 0.05f * h);
    areaMax = makeVec2f(0.9f * w, 0.95f * h);
    if (!hadArea) {
        // Nothing to scale from: lay the selection out afresh in the new area.
        updateSequentialDisplay();
        return;
    }
    // Targets keep their rank order and are only stretched with the rest; paths and labels are
    // then rebuilt from the moved points.
    for (vec2f& p : nodePositions)
        p = makeVec2f(p.x * scale.x, p.y * scale.y);
    for (vec2f& p : targetPositions)
        p = makeVec2f(p.x * scale.x, p.y * scale.y);
    updateDisplayPaths();
    updateLabels();
}

void MoxSourceTargetDisplayWidget::setAnimateStep(const float& step) {
    // Drives the fade of paths, links and places through fadeFactor, the spread of sources from
    // the middle below 0.5, and the hiding of labels below 0.7.
    animationStep = step;
}

// ---------------------------------------------------------------------------------------------
// Selection and parameters

void MoxSourceTargetDisplayWidget::setSelectedFONodes(const std::vector<int>& foIds) {
    std::vector<int> ids;
    // Turns first-order places into higher-order node ids through the current network; without a
    // network the selection becomes empty.
    HighOrderNetwork* network = currentNetwork();
    if (network != nullptr)
        network->getNodeIdsWithCurrentStatus(ids, foIds);
    setSelectedHONodes(ids);
}

void MoxSourceTargetDisplayWidget::setSelectedHONodes(const std::vector<int>& ids) {
    // The requested nodes are kept sorted and unique; they are the base from which
    // refreshIfNetworkChanged rebuilds the edges.
    requestedHONodes = sortedUnique(ids);
    collectSelectedEdges();
    updateFilterEdge();
}

void MoxSourceTargetDisplayWidget::setSelectedHOEdges(std::vector<int>& edges) {
    // Keeps only edge ids valid in the current network, with their snapshots in the same order,
    // and takes their from nodes as the requested nodes. Should the network later change, the
    // refresh rebuilds from those nodes and so takes all their outgoing edges, not only the ones
    // given here.
    selectedEdges.clear();
    requestedHONodes.clear();
    edgeSnapshot.clear();
    HighOrderNetwork* network = currentNetwork();
    edgeNetwork = network;
    for (int e : edges) {
        if (!isEdgeUsable(e))
            continue;
        selectedEdges.push_back(e);
        requestedHONodes.push_back(network->getEdge(e).from);
        edgeSnapshot.push_back(network->getEdge(e));
    }
    requestedHONodes = sortedUnique(requestedHONodes);
    updateFilterEdge();
}

void MoxSourceTargetDisplayWidget::setNodeColorType(const int& type) {
    refreshIfNetworkChanged();
    nodeColorType = type;
    setNodeWeights(type);
    // Destination order 0 places targets by their sources' heights, which a new color does not
    // change; any other order ranks them by node weight, so they are placed and labelled anew.
    if (destinationOrder != 0) {
        updateTargetNodePos(destinationOrder);
        updateLabels();
    }
    redraw();
}

void MoxSourceTargetDisplayWidget::onDataItemChanged(const std::string& name) {
    settings.apply(name);
}

void MoxSourceTargetDisplayWidget::thresholdChanged() {
    filterDirty = true;
    redraw();
}

void MoxSourceTargetDisplayWidget::labelLayoutChanged() {
    refreshIfNetworkChanged();
    updateLabels();
    redraw();
}

void MoxSourceTargetDisplayWidget::destinationOrderChanged() {
    refreshIfNetworkChanged();
    updateTargetNodePos(destinationOrder);
    updateLabels();
    redraw();
}

// ---------------------------------------------------------------------------------------------
// Lookups

int MoxSourceTargetDisplayWidget::getMappedId(std::map<int, int>& map, const int& key) {
    return getItemIndex(map, key);
}

int MoxSourceTargetDisplayWidget::getDisplayNodeFOId(const int& i) const {
    // Display indexes cover nodes first, sources then history places, followed by targets: with 3
    // sources, 2 history places and 4 targets, index 6 gives targetFOIds[1] and index 9 gives -1.
    const int n = int(nodeFOIds.size());
    if (i >= 0 && i < n)
        return nodeFOIds[i];
    if (i >= n && i < n + int(targetFOIds.size()))
        return targetFOIds[i - n];
    return -1;
}

int MoxSourceTargetDisplayWidget::getDisplayNodeHOId(const int& i) const {
    // Only sources have a higher-order id; history and target indexes give -1.
    return i >= 0 && i < int(sourceIds.size()) ? sourceIds[i] : -1;
}

int MoxSourceTargetDisplayWidget::getPathHOId(const int& k) const {
    // The first entry of each path is the display index of its source, and path k belongs to
    // source k.
    if (k < 0 || k >= int(pathNodes.size()) || pathNodes[k].empty())
        return -1;
    return getDisplayNodeHOId(pathNodes[k][0]);
}

float MoxSourceTargetDisplayWidget::getFONodeWeight(const int& foId) const {
    auto found = nodeWeights.find(foId);
    // Places without a weight get a very low value so they still have a sort key when targets are
    // ordered by weight.
    return found == nodeWeights.end() ? -1e30f : found->second;
}

bool MoxSourceTargetDisplayWidget::isTargetNode(const int& i) const {
    const int n = int(nodePositions.size());
    return i >= n && i < n + int(targetPositions.size());
}

bool MoxSourceTargetDisplayWidget::isHistoryNode(const int& i) const {
    // History nodes are the entries of nodePositions after the sources; they are the only nodes
    // that can be dragged.
    return i >= int(sourceIds.size()) && i < int(nodePositions.size());
}

HighOrderNetwork* MoxSourceTargetDisplayWidget::currentNetwork() const {
    // Read on every call, since the data set may switch its current network at any time.
    return data == nullptr ? nullptr : data->getMox();
}

bool MoxSourceTargetDisplayWidget::isEdgeUsable(const int& e) const {
    HighOrderNetwork* network = currentNetwork();
    return network != nullptr && e >= 0 && e < network->getNumEdges();
}

// Display index of the edge's source, -1 when the source is not shown.
int MoxSourceTargetDisplayWidget::getEdgeSourceIndex(const int& e) const {
    // Assumes a current network.
    auto found = sourceIndex.find(currentNetwork()->getEdge(e).from);
    return found == sourceIndex.end() ? -1 : found->second;
}

// Target index of the place the edge leads to, -1 when that place is not shown.
int MoxSourceTargetDisplayWidget::getEdgeTargetIndex(const int& e) const {
    HighOrderNetwork* network = currentNetwork();
    // Targets are keyed by the current first-order place of the edge's head node, so edges to
    // different higher-order nodes of one place share a target.
    auto found = targetIndex.find(network->getNode(network->getEdge(e).to).currentNode());
    return found == targetIndex.end() ? -1 : found->second;
}

float MoxSourceTargetDisplayWidget::getFOOutGoingWeight(const int& foId) const {
    HighOrderNetwork* network = currentNetwork();
    if (network == nullptr)
        return 0.0f;
    // A place's weight is that of the order-one node made of it alone; 0 when the network has no
    // such node or there is no network.
    const int id = network->getNodeId(HighOrderNode(std::vector<int>{foId}));
    return id < 0 ? 0.0f : network->getNodeOutGoingWeight(id);
}

// ---------------------------------------------------------------------------------------------
// Keeping the edge ids in step with the current network

void MoxSourceTargetDisplayWidget::collectSelectedEdges() {
    // Takes every outgoing edge of each requested node, skipping ids outside the network, sorts
    // the edge ids and snapshots each edge in that order. The network is recorded even when null,
    // so a network that appears later counts as a change.
    selectedEdges.clear();
    edgeSnapshot.clear();
    HighOrderNetwork* network = currentNetwork();
    edgeNetwork = network;
    if (network == nullptr)
        return;
    for (int id : requestedHONodes) {
        if (id < 0 || id >= network->getNumNodes())
            continue;
        for (const auto& targetAndEdge : network->getOutGoingEdgeIds(id))
            selectedEdges.push_back(targetAndEdge.second);
    }
    std::sort(selectedEdges.begin(), selectedEdges.end());
    for (int e : selectedEdges)
        edgeSnapshot.push_back(network->getEdge(e));
}

// The data set may have made another network current (or rebuilt a difference network in the
// same place) since the edges were taken; their ids are then meaningless.
bool MoxSourceTargetDisplayWidget::isSelectionStale() const {
    HighOrderNetwork* network = currentNetwork();
    if (network != edgeNetwork)
        return true;
    if (network == nullptr)
        return false;
    // The snapshot is walked in step with selectedEdges; an id out of range or an edge whose from,
    // to, weight or probability differ marks the selection stale.
    size_t k = 0;
    for (int e : selectedEdges) {
        if (!isEdgeUsable(e))
            return true;
        if (k >= edgeSnapshot.size() || !sameEdge(network->getEdge(e), edgeSnapshot[k++]))
            return true;
    }
    return false;
}

void MoxSourceTargetDisplayWidget::refreshIfNetworkChanged() {
    // A refresh rebuilds the edges from the requested nodes and redoes the whole layout, so
    // dragged positions, highlights and target selections are lost.
    if (!isSelectionStale())
        return;
    collectSelectedEdges();
    updateFilterEdge();
}

// ---------------------------------------------------------------------------------------------
// Layout pipeline

void MoxSourceTargetDisplayWidget::updateFilterEdge() {
    filteredEdges.clear();
    HighOrderNetwork* network = currentNetwork();
    if (network != nullptr) {
        // Thresholds are lowered by the slack so that the strict tests below keep edges equal to a
        // minimum.
        const float p = minProbability - kThresholdSlack;
        const float q = minWeight - kThresholdSlack;
        // In a difference network probabilities and weights can be negative; their magnitudes are
        // compared, so a weight of -5 passes a minimum of 3 just as 5 does.
        const bool difference = network->isDifferenceNetwork();
        for (int e : selectedEdges) {
            if (!isEdgeUsable(e))
                continue;
            const HighOrderEdge& edge = network->getEdge(e);
            const float probability = difference ? std::fabs(edge.probability) : edge.probability;
            const float weight = difference ? std::fabs(edge.weight) : edge.weight;
            if (p < probability && q < weight)
                filteredEdges.push_back(e);
        }
    }
    // The layout is rebuilt even when no edge passes, which leaves an empty view.
    updateSequentialDisplay();
    filterDirty = false;
}

void MoxSourceTargetDisplayWidget::updateSequentialDisplay() {
    // The steps run in a fixed order: positions are set in column and index units, scaled to
    // pixels, spread apart, then targets are placed from the scaled source heights and node
    // weights, and only then are paths and labels built from the final points.
    clearLayout();
    const std::vector<STHONodeElem> sources = placeSourcesAndTargets();
    const int historyCount = placeHistoryNodes(sources);
    // A new layout starts with no target selection and with every source counted as selected.
    selectedTargets.clear();
    highlightedTargets.clear();
    selectedHONodes = sourceIds;

    scaleSubgraph();
    const int sourceCount = int(sources.size());
    // Repulsion spacing is half the pixel height per source: an area 540 pixels high with 9
    // sources gives 30.
    if (sourceCount > 0 && historyCount < kRepulsionHistoryLimit)
        postAdjustLayout((areaMax.y - areaMin.y) / float(sourceCount) / 2.0f);
    setNodeWeights(nodeColorType);
    updateTargetNodePos(destinationOrder);
    updateDisplayPaths();
    updateLabels();
}

void MoxSourceTargetDisplayWidget::clearLayout() {
    // Every index into the old layout is dropped, since display indexes are reassigned; hover,
    // menu and drag marks go with them.
    hasHighlight = false;
    hoverNode = -1;
    menuNode = -1;
    dragNode = -1;
    pathNodes.clear();
    sourceIndex.clear();
    targetIndex.clear();
    histograms.clear();
    sourceIds.clear();
    nodePositions.clear();
    nodeFOIds.clear();
    targetPositions.clear();
    targetFOIds.clear();
}

// Sources in display order at (0, display index); targets at x 1, numbered in the order in which
// the filtered edges first reach them. Returns the sorted source records.
std::vector<STHONodeElem> MoxSourceTargetDisplayWidget::placeSourcesAndTargets() {
    // Expects a current network whenever filteredEdges is not empty.
    HighOrderNetwork* network = currentNetwork();
    std::set<int> sourceSet;
    for (int e : filteredEdges) {
        const HighOrderEdge& edge = network->getEdge(e);
        // The set gathers each source once, in ascending id order, before the records are sorted.
        sourceSet.insert(edge.from);
        getMappedId(targetIndex, network->getNode(edge.to).currentNode());
    }

    std::vector<STHONodeElem> sources;
    for (int id : sourceSet)
        sources.push_back(STHONodeElem{&network->getNode(id), id, network->getNodeUsageStatus(id)});
    // The sorted order of the source records fixes each source's display index and so its height:
    // source i is placed at y = i.
    std::sort(sources.begin(), sources.end());
    for (int i = 0; i < int(sources.size()); ++i) {
        sourceIndex[sources[i].id] = i;
        sourceIds.push_back(sources[i].id);
        nodePositions.push_back(makeVec2f(0.0f, float(i)));
        nodeFOIds.push_back(sources[i].node->currentNode());
    }

    // Targets get x 1 and a provisional y; updateTargetNodePos sets their heights after scaling.
    // targetFOIds is filled as the inverse of targetIndex.
    targetPositions.assign(targetIndex.size(), makeVec2f(1.0f, 0.0f));
    targetFOIds.assign(targetIndex.size(), -1);
    for (const auto& placeAndTarget : targetIndex)
        targetFOIds[placeAndTarget.second] = placeAndTarget.first;
    return sources;
}

// History places: each stands once, in the leftmost column it occurs in (-1 the most recent), at
// the mean display index of its occurrences. Builds the path of every source; returns the number
// of history nodes.
int MoxSourceTargetDisplayWidget::placeHistoryNodes(const std::vector<STHONodeElem>& sources) {
    const int sourceCount = int(sources.size());
    std::map<int, _DisplayFONode> places;
    for (int i = 0; i < sourceCount; ++i) {
        const std::vector<int>& path = sources[i].node->path;
        const int order = int(path.size());
        std::vector<int> pathList(1, i);
        // Walks the path from its second-to-last entry back to the first, skipping the last: for a
        // path a, b, c, place b lands in column -1 and a in column -2.
        for (int k = order - 2; k >= 0; --k) {
            const int column = k - order + 1;
            // Places are shared across sources by first-order id; each occurrence adds its
            // source's index to the sum, so a place reached from sources 1 and 3 stands at height
            // 2.
            _DisplayFONode& place = places[path[k]];
            place.foId = path[k];
            place.minColumn = std::min(place.minColumn, column);
            place.sumY += float(i);
            place.count += 1;
            // A fresh entry is recognized by a negative index and takes the next index after the
            // sources; places.size() already counts the new entry, so the first one gets
            // sourceCount.
            if (place.index < 0)
                place.index = sourceCount + int(places.size()) - 1;
            // Each path lists its source's index, then its history indexes from the most recent
            // place to the oldest; the spline is drawn in this order.
            pathList.push_back(place.index);
        }
        pathNodes.push_back(pathList);
    }
    nodePositions.resize(sourceCount + places.size());
    nodeFOIds.resize(sourceCount + places.size());
    for (const auto& entry : places) {
        const _DisplayFONode& place = entry.second;
        nodePositions[place.index] = makeVec2f(float(place.minColumn), place.sumY / float(place.count));
        nodeFOIds[place.index] = place.foId;
    }
    return int(places.size());
}

void MoxSourceTargetDisplayWidget::scaleSubgraph() {
    if (nodePositions.empty())
        return;
    float minX = 1e30f;
    float maxY = -1e30f;
    for (const vec2f& p : nodePositions) {
        minX = std::min(minX, p.x);
        maxY = std::max(maxY, p.y);
    }
    float minY = 0.0f;
    // Display indexes start at 0, so y is mapped from [0, maxY]; when every node sits at 0 the
    // range [-1, 1] is used instead, which puts them at mid height rather than dividing by zero.
    if (maxY == 0.0f) {
        minY = -1.0f;
        maxY = 1.0f;
    }
    for (vec2f& p : nodePositions) {
        // x is mapped linearly from [minX, 1] to the area's width; sources sit at x 0, so minX is
        // at most 0 and the range is never empty. With minX -2 and the area from 80 to 720,
        // columns -2, -1, 0 and 1 land at 80, about 293, about 507 and 720.
        p.x = interpolate(minX, 1.0f, p.x, areaMin.x, areaMax.x);
        p.y = interpolate(minY, maxY, p.y, areaMin.y, areaMax.y);
    }
    for (vec2f& p : targetPositions)
        p.x = interpolate(minX, 1.0f, p.x, areaMin.x, areaMax.x);
}

// Pushes history nodes that stand closer than spacing apart vertically, with a shrinking step,
// then stretches them to the top of the area. True when the last iteration moved nothing.
bool MoxSourceTargetDisplayWidget::postAdjustLayout(const float& spacing) {
    const int first = int(sourceIds.size());
    const int end = int(nodePositions.size());
    // The lowest history height before repulsion becomes the start of the final stretch.
    float y0 = 1e30f;
    for (int k = first; k < end; ++k)
        y0 = std::min(y0, nodePositions[k].y);

    float step = 0.2f;
    bool moved = true;
    std::vector<float> shift(end - first);
    for (int iteration = 0; moved && iteration < kMaxRepulsionIterations; ++iteration) {
        std::fill(shift.begin(), shift.end(), 0.0f);
        for (int a = first; a < end; ++a) {
            for (int b = a + 1; b < end; ++b) {
                // Only close pairs push: a's y grows and b's shrinks by step times the shortfall,
                // e.g. with spacing 30, distance 10 and the first step 0.2, by 4 pixels each.
                // Distance counts x and y, but only y changes.
                float d = length(nodePositions[a] - nodePositions[b]);
                if (d >= spacing)
                    continue;
                // Coincident nodes count as 0.1 apart so they still push each other.
                if (d < 1e-8f)
                    d = 0.1f;
                const float push = step * (spacing - d);
                shift[a - first] += push;
                shift[b - first] -= push;
            }
        }
        // Pushes too small to change a position end the iterations.
        moved = false;
        for (int k = first; k < end; ++k) {
            const float before = nodePositions[k].y;
            nodePositions[k].y += shift[k - first];
            moved = moved || nodePositions[k].y != before;
        }
        // The step shrinks by 10% per pass, so pushes fade until adding them no longer changes a
        // float, which ends the loop.
        step *= 0.9f;
    }

    float minY = 1e30f;
    float maxY = -1e30f;
    for (int k = first; k < end; ++k) {
        minY = std::min(minY, nodePositions[k].y);
        maxY = std::max(maxY, nodePositions[k].y);
    }
    // The y range is stretched to run from the original lowest height to areaMax.y; a single
    // history node, or none, is left as it is.
    if (minY < maxY) {
        for (int k = first; k < end; ++k)
            nodePositions[k].y = interpolate(minY, maxY, nodePositions[k].y, y0, areaMax.y);
    }
    return !moved;
}

void MoxSourceTargetDisplayWidget::setNodeWeights(const int& type) {
    nodeWeights.clear();
    // Out-of-range types, including the Uniform choice, leave the map empty and the weight range
    // as before; places then draw gray.
    if (data == nullptr || type < 0 || type >= int(data->getFONodeWeightNames().size()))
        return;
    const std::map<int, float>& weights = data->getFONodeWeights(type);
    // Only weights of places on display, history places and targets, are copied; the range still
    // comes from the whole data set.
    for (const std::vector<int>* places : {&nodeFOIds, &targetFOIds}) {
        for (int place : *places) {
            auto found = weights.find(place);
            if (found != weights.end())
                nodeWeights[place] = found->second;
        }
    }
    weightMin = data->getFONodeWeightMin(type);
    weightMax = data->getFONodeWeightMax(type);
}

void MoxSourceTargetDisplayWidget::updateTargetNodePos(const int& order) {
    const int targetCount = int(targetPositions.size());
    if (targetCount == 0)
        return;
    if (targetCount == 1) {
        // A lone target sits at half the widget height.
        targetPositions[0].y = float(height / 2);
        return;
    }

    // Probability-weighted mean height of each target's sources; the plain mean stands in where
    // the probabilities cancel out (difference networks) and the weighted mean is undefined.
    std::vector<float> sumPY(targetCount, 0.0f), sumP(targetCount, 0.0f);
    std::vector<float> sumY(targetCount, 0.0f), count(targetCount, 0.0f);
    for (int e : filteredEdges) {
        const int s = getEdgeSourceIndex(e);
        const int t = getEdgeTargetIndex(e);
        if (s < 0 || t < 0)
            continue;
        const float probability = currentNetwork()->getEdge(e).probability;
        const float y = nodePositions[s].y;
        sumPY[t] += probability * y;
        sumP[t] += probability;
        sumY[t] += y;
        count[t] += 1.0f;
    }

    std::vector<STHOTNodeElem> keys;
    for (int t = 0; t < targetCount; ++t) {
        // Probabilities 0.4 and -0.4 from sources at heights 100 and 200 sum to 0, so the plain
        // mean 150 is used.
        float a = sumP[t] != 0.0f ? sumPY[t] / sumP[t] : 0.0f;
        if (sumP[t] == 0.0f || !std::isfinite(a))
            a = count[t] > 0.0f ? sumY[t] / count[t] : 0.0f;
        // Order 0 ranks by mean source height so targets line up with their sources; other orders
        // rank by the place's weight, falling back to height when no weights are loaded.
        const bool byHeight = order == 0 || nodeWeights.empty();
        keys.push_back(makeSTHOTNodeElem(a, byHeight ? a : getFONodeWeight(targetFOIds[t]), t));
    }
    // The stable sort keeps target index order among equal keys.
    std::stable_sort(keys.begin(), keys.end());

    // Rank 0 goes to areaMax.y and each next rank one gap toward areaMin.y: with 3 targets in an
    // area from 30 to 570 the heights are 570, 300 and 30.
    const float gap = (areaMax.y - areaMin.y) / float(targetCount - 1);
    for (int rank = 0; rank < targetCount; ++rank)
        targetPositions[keys[rank].index].y = areaMax.y - float(rank) * gap;
}

void MoxSourceTargetDisplayWidget::updateDisplayPaths() {
    displayPaths.clear();
    for (const std::vector<int>& path : pathNodes) {
        // Each spline runs through the source and then its history places, from the most recent to
        // the oldest.
        std::vector<vec2f> points;
        for (int node : path)
            points.push_back(nodePositions[node]);
        std::vector<vec2f> smooth;
        catmullRomCubic(points, smooth, 3.0f, 0.5f);
        displayPaths.push_back(smooth);
    }
    // Rebuilding paths clears every path highlight.
    pathHighlighted.assign(pathNodes.size(), false);
}

void MoxSourceTargetDisplayWidget::updateLabels() {
    const int sourceCount = int(sourceIds.size());
    const int nodeCount = int(nodePositions.size());
    const int targetCount = int(targetPositions.size());
    // Labels share the display indexing: nodes first, then targets.
    labels.resize(nodeCount + targetCount);
    visibleLabels.clear();
    HighOrderNetwork* network = currentNetwork();
    if (network == nullptr || labels.empty())
        return;

    // Places on a highlighted path get a bonus, history places more than sources: a source with
    // outgoing weight 50 on a highlighted path gets priority 100050.
    std::vector<float> bonus(nodeCount, 0.0f);
    for (size_t k = 0; k < pathNodes.size(); ++k) {
        if (!pathHighlighted[k])
            continue;
        bonus[pathNodes[k][0]] = kSourceBonus;
        for (size_t j = 1; j < pathNodes[k].size(); ++j)
            bonus[pathNodes[k][j]] = kHistoryBonus;
    }
    std::vector<float> targetBonus(targetCount, 0.0f);
    for (int t : highlightedTargets)
        targetBonus[t] = kHighlightedTargetBonus;
    // Selected targets come after highlighted ones so the larger bonus wins for a target in both
    // lists.
    for (int t : selectedTargets)
        targetBonus[t] = kSelectedTargetBonus;

    std::vector<sortElemDec> priorities;
    // Sets a label's text, its size for the font and its position next to the anchor, and records
    // its priority under the label's display index.
    auto place = [&](int index, const std::string& text, const vec2f& anchor, float priority) {
        DisplayLabel& label = labels[index];
        label.text = text;
        updateLabelSize(label, fontSize);
        updateLabelPos(label, anchor, kLabelAnchorSize);
        priorities.push_back(makeSortElemDec(priority, index));
    };
    for (int i = 0; i < sourceCount; ++i)
        place(i, data->getHONodeName(sourceIds[i]), nodePositions[i],
              network->getNodeOutGoingWeight(sourceIds[i]) + bonus[i]);
    for (int k = sourceCount; k < nodeCount; ++k)
        place(k, data->getFONodeName(nodeFOIds[k]), nodePositions[k],
              getFOOutGoingWeight(nodeFOIds[k]) + bonus[k]);
    for (int t = 0; t < targetCount; ++t)
        place(nodeCount + t, data->getFONodeName(targetFOIds[t]), targetPositions[t],
              getFOOutGoingWeight(targetFOIds[t]) + targetBonus[t]);

    // The priorities are sorted in sortElemDec order, and the resulting index order goes with the
    // margin to computeNonOverlapLabelList, which fills visibleLabels.
    std::sort(priorities.begin(), priorities.end());
    std::vector<int> order;
    for (const sortElemDec& p : priorities)
        order.push_back(p.index);
    computeNonOverlapLabelList(visibleLabels, order, labels, labelMargin);
}

// ---------------------------------------------------------------------------------------------
// Drawing

float MoxSourceTargetDisplayWidget::fadeFactor() const {
    // 0 until the animation is halfway, then linear up to 1: a step of 0.75 gives 0.5.
    return animationStep < 0.5f ? 0.0f : 2.0f * (animationStep - 0.5f);
}

float MoxSourceTargetDisplayWidget::middleHeight() const {
    return 0.5f * (areaMin.y + areaMax.y);
}

vec4f MoxSourceTargetDisplayWidget::getFONodeColor(const int& foId) const {
    auto found = nodeWeights.find(foId);
    if (found == nodeWeights.end())
        return makeVec4f(0.8f, 0.8f, 0.8f, 1.0f);
    // Weights are normalized to the data set's range, e.g. 5 in [0, 10] gives the color at 0.5;
    // when the range is a single value the weight is taken as a category number for
    // getD3ColorNoGray.
    if (weightMin != weightMax)
        return getPerceptualColor((found->second - weightMin) / (weightMax - weightMin));
    return getD3ColorNoGray(int(found->second));
}

void MoxSourceTargetDisplayWidget::display() {
    // The network refresh comes before the deferred filter so the filter runs on current edges.
    refreshIfNetworkChanged();
    if (filterDirty)
        updateFilterEdge();

    beginSmoothDrawing();
    glDisable(GL_LIGHTING);
    loadPixelProjection();

    // Layers are painted back to front: paths under links, nodes over both, then labels, the hover
    // label, histograms and the selection box on top.
    drawPaths();
    drawHighlightedPaths();
    drawLinks();
    drawHighlightedTargets();
    drawNodes();
    drawLabels();
    drawMouseOverLabel();
    drawHistogram();
    drawTargetSelectionBox();
    drawBoundary(3);
    glPopAttrib();
}

// A line strip fading from pathStartColor at the source to pathEndColor at the oldest place.
void MoxSourceTargetDisplayWidget::drawGradientPath(const std::vector<vec2f>& path, const float& startAlpha,
                                                    const float& endAlpha) {
    if (path.size() < 2)
        return;
    // Color and alpha blend linearly by point index: with 5 points the colors sit at 0, 0.25, 0.5,
    // 0.75 and 1 of the way to the end color.
    const vec4f start = withAlpha(pathStartColor, startAlpha);
    const vec4f end = withAlpha(pathEndColor, endAlpha);
    glBegin(GL_LINE_STRIP);
    for (size_t k = 0; k < path.size(); ++k) {
        const float t = float(k) / float(path.size() - 1);
        glColor((1.0f - t) * start + t * end);
        glVertex(path[k]);
    }
    glEnd();
}

void MoxSourceTargetDisplayWidget::drawPaths() {
    glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_CURRENT_BIT);
    enableFlatBlending();
    glLineWidth(1.0f);
    const float f = fadeFactor();
    for (size_t k = 0; k < displayPaths.size(); ++k) {
        const std::vector<vec2f>& path = displayPaths[k];
        // While a highlight is on, every path is drawn as a faint gray backdrop and
        // drawHighlightedPaths draws the highlighted ones over it; otherwise paths fade in with
        // the animation.
        if (hasHighlight) {
            if (path.size() < 2)
                continue;
            glColor4f(0.4f, 0.4f, 0.4f, 0.3f);
            glBegin(GL_LINE_STRIP);
            for (const vec2f& p : path)
                glVertex(p);
            glEnd();
        } else if (!pathHighlighted[k]) {
            drawGradientPath(path, pathStartColor.w * f, pathEndColor.w * f);
        }
    }
    glPopAttrib();
}

void MoxSourceTargetDisplayWidget::drawHighlightedPaths() {
    if (!hasHighlight)
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_CURRENT_BIT);
    enableFlatBlending();
    glLineWidth(2.5f);
    for (size_t k = 0; k < displayPaths.size(); ++k) {
        // Highlighted paths are thicker and not faded by the animation.
        if (pathHighlighted[k])
            drawGradientPath(displayPaths[k], 0.8f, 0.8f);
    }
    glPopAttrib();
}

void MoxSourceTargetDisplayWidget::drawLinks() {
    HighOrderNetwork* network = currentNetwork();
    if (network == nullptr)
        return;
    const float f = fadeFactor();
    const bool difference = network->isDifferenceNetwork();
    FlatBatch batch(*this);
    // With a highlight, a second pass draws the highlighted links over the others.
    for (int pass = 0; pass < (hasHighlight ? 2 : 1); ++pass) {
        const bool highlightPass = pass == 1;
        for (int e : filteredEdges) {
            const int s = getEdgeSourceIndex(e);
            const int t = getEdgeTargetIndex(e);
            if (s < 0 || t < 0)
                continue;
            // Source index s also indexes pathHighlighted, since path k belongs to source k.
            const bool highlighted = hasHighlight && pathHighlighted[s];
            if (highlighted != highlightPass)
                continue;
            const float probability = network->getEdge(e).probability;
            // Opacity follows the probability's magnitude, at least 0.1, times the fade: a
            // probability of 0.05 still draws at 0.1.
            const float opacity = std::max(std::fabs(probability), 0.1f) * f;
            vec4f color = makeVec4f(0.5f, 0.5f, 0.5f, opacity);
            // Difference colors apply to highlighted links, or to all links when nothing is
            // highlighted; links outside a highlight stay gray.
            if (difference && (highlightPass || !hasHighlight)) {
                // A link whose probability did not change is no increase nor decrease: not drawn.
                if (!ColorMap::getDifferenceColor(probability, positiveColor, negativeColor, color))
                    continue;
                color.w = opacity;
            } else if (highlightPass) {
                // In a plain network highlighted links take a fixed highlight color and are drawn
                // thicker.
                color = makeVec4f(1.0f, 0.0f, 0.0f, opacity);
            }
            drawHorizontalCurve(nodePositions[s], targetPositions[t], highlightPass ? 2.0f : 1.0f, color);
        }
    }
}

void MoxSourceTargetDisplayWidget::drawHighlightedTargets() {
    FlatBatch batch(*this);
    // Halos mark only the targets picked with the selection box.
    for (int t : selectedTargets)
        drawCircleHalo(targetPositions[t], 6.0f, makeVec4f(0.95f, 0.95f, 0.0f, 0.5f));
}

void MoxSourceTargetDisplayWidget::drawNodes() {
    FlatBatch batch(*this);
    drawSources();
    drawPlaces();
}

void MoxSourceTargetDisplayWidget::drawSources() {
    HighOrderNetwork* network = currentNetwork();
    const int sourceCount = int(sourceIds.size());
    if (network == nullptr || sourceCount == 0)
        return;
    const float mid = middleHeight();
    // Sources count as roomy when the widget is taller than three square sizes per source: 20
    // sources need more than 360 pixels. Roomy sources get larger squares, or two stacked squares.
    const bool roomy = float(height) > 3.0f * kSquareSize * float(sourceCount);
    const vec2f halfStep = makeVec2f(0.0f, 0.5f * kSquareSize);
    for (int i = 0; i < sourceCount; ++i) {
        const int id = sourceIds[i];
        vec2f p = nodePositions[i];
        // In the first half of the animation sources spread out from the middle: at step 0.25 each
        // stands halfway between the middle and its place.
        if (animationStep < 0.5f)
            p.y = mid + 2.0f * animationStep * (p.y - mid);
        if (network->isDifferenceNetwork()) {
            const float size = roomy ? kLargeSquareSize : kSquareSize;
            // In a difference network the square follows the node's usage status: 3 draws a split
            // square with both colors, 1 the positive and 2 the negative color; any other status
            // draws nothing.
            const unsigned char status = network->getNodeUsageStatus(id);
            if (status == 3)
                drawSquareLeftRight(p, size, positiveColor, negativeColor, 0.5f, kBlack);
            else if (status == 1 || status == 2)
                drawSquare(p, size, status == 1 ? positiveColor : negativeColor, 0.5f, kBlack);
            continue;
        }
        // Otherwise the fill goes from white toward a fixed color with the normalized KLD, and
        // roomy sources stack a second square colored by normalized entropy.
        const vec4f divergence =
            interpolate(kWhite, color255(175.0f, 53.0f, 71.0f), network->getNodeNormalizedKLD(id));
        if (roomy) {
            const vec4f entropy =
                interpolate(color255(0.0f, 116.0f, 188.0f), kWhite, network->getNodeNormalizedEntropy(id));
            drawSquare(p - halfStep, kSquareSize, divergence, 0.5f, kBlack);
            drawSquare(p + halfStep, kSquareSize, entropy, 0.5f, kBlack);
        } else {
            drawSquare(p, kSquareSize, divergence, 0.5f, kBlack);
        }
    }
}

void MoxSourceTargetDisplayWidget::drawPlaces() {
    const float f = fadeFactor();
    const vec4f outline = makeVec4f(0.0f, 0.0f, 0.0f, f);
    auto drawPlace = [&](const vec2f& p, const int& foId) {
        vec4f fill = getFONodeColor(foId);
        fill.w *= f;
        drawCircle(p, kPlaceRadius, fill, 0.5f, outline);
    };
    // Only history places and targets are circles; fill and outline fade with the animation.
    for (int k = int(sourceIds.size()); k < int(nodePositions.size()); ++k)
        drawPlace(nodePositions[k], nodeFOIds[k]);
    for (size_t t = 0; t < targetPositions.size(); ++t)
        drawPlace(targetPositions[t], targetFOIds[t]);
}

void MoxSourceTargetDisplayWidget::drawLabels() {
    // Labels are hidden for fonts under one pixel and until the animation reaches 0.7.
    if (fontSize < 1.0f || animationStep < 0.7f)
        return;
    for (int index : visibleLabels)
        drawText(labels[index].pos, labels[index].text, fontSize, 10.0f, kBlack);
}

void MoxSourceTargetDisplayWidget::drawMouseOverLabel() {
    // hoverNode uses the display indexing shared with labels, so a target's hover label is found
    // after the nodes.
    if (hoverNode < 0 || hoverNode >= int(labels.size()))
        return;
    const DisplayLabel& label = labels[hoverNode];
    // The hover label is boxed with a padding of 0.3 font sizes on each side.
    const vec2f pad = makeVec2f(0.3f * fontSize, 0.3f * fontSize);
    drawRect(label.pos - pad, label.pos + label.size + pad, makeVec4f(1.0f, 1.0f, 0.878f, 1.0f), 1.0f,
             kBlack);
    drawText(label.pos, label.text, fontSize, 10.0f, kBlack);
}

void MoxSourceTargetDisplayWidget::drawHistogram() {
    // Histograms run left to right from histogramOrigin: each item takes one pitch, 90% filled by
    // its bar, and one extra pitch separates histograms, so 4 items at pitch 15 span 60 pixels and
    // the next histogram starts 75 pixels later.
    vec2f origin = histogramOrigin;
    const float pitch = histogramBarSize.x;
    const float full = histogramBarSize.y;
    for (size_t i = 0; i < histograms.size(); ++i) {
        const moxNameHistogram& histogram = histograms[i];
        const float span = float(histogram.items.size()) * pitch;
        drawRect(origin + makeVec2f(-0.5f * pitch, -0.5f * pitch - 3.2f * fontSize),
                 origin + makeVec2f(span + 0.5f * pitch, full + 1.4f * fontSize + 0.5f * pitch),
                 makeVec4f(1.0f, 1.0f, 1.0f, 0.8f), 0.0f, kBlack);
        // Title width is estimated at 0.83 font sizes per character to center it over the bars.
        const float titleWidth = float(histogram.name.size()) * 0.83f * fontSize;
        drawText(origin + makeVec2f(0.5f * (span - titleWidth), full + 0.4f * fontSize), histogram.name,
                 fontSize, 10.0f, kBlack);
        const vec4f barColor = getD3ColorNoGray(int(i));
        for (const moxNameHistogramItem& item : histogram.items) {
            // An all-zero histogram has nothing to scale by; its bars stay flat.
            const float share = histogram.maxValue > 0 ? float(item.value) / float(histogram.maxValue) : 0.0f;
            drawRect(origin, origin + makeVec2f(0.9f * pitch, full * share), barColor, 1.0f, kBlack);
            // Item names are stacked one character per line at decreasing y from the bar's origin.
            for (size_t c = 0; c < item.name.size(); ++c)
                drawText(origin + makeVec2f(0.0f, -(float(c) + 1.2f) * fontSize), item.name.substr(c, 1),
                         fontSize, 10.0f, kBlack);
            origin.x += pitch;
        }
        origin.x += pitch;
    }
}

void MoxSourceTargetDisplayWidget::drawTargetSelectionBox() {
    // Drawn only while a box is being dragged, marked by a positive start x.
    if (boxStart.x > 0.0f)
        drawRect(boxStart, boxEnd, makeVec4f(0.6f, 0.6f, 0.6f, 0.2f), 0.8f,
                 makeVec4f(0.3f, 0.3f, 0.3f, 1.0f));
}

// ---------------------------------------------------------------------------------------------
// Mouse

// Targets are numbered after the nodes.
int MoxSourceTargetDisplayWidget::getMouseOverNode(const vec2f& p) const {
    float best = 1e30f;
    int nearest = nearestPoint(nodePositions, p, best);
    // The target search continues from the nodes' best distance, so a target wins only when
    // strictly nearer; nothing farther than kHoverRadius is picked.
    const int nearerTarget = nearestPoint(targetPositions, p, best);
    if (nearerTarget >= 0)
        nearest = int(nodePositions.size()) + nearerTarget;
    return best > kHoverRadius ? -1 : nearest;
}

int MoxSourceTargetDisplayWidget::getMouseOverSNode(const vec2f& p) const {
    float best = 1e30f;
    // Searches all nodes, history places included, but not targets, with the wider click radius.
    const int nearest = nearestPoint(nodePositions, p, best);
    return best > kClickRadius ? -1 : nearest;
}

int MoxSourceTargetDisplayWidget::getMouseOverTNode(const vec2f& p) const {
    float best = 1e30f;
    // Returns a target index, not a display index.
    const int nearest = nearestPoint(targetPositions, p, best);
    return best > kHoverRadius ? -1 : nearest;
}

void MoxSourceTargetDisplayWidget::mousePressEvent(const MouseEvent& e) {
    refreshIfNetworkChanged();
    if (e.button == 1) {
        // A left press more than 5 pixels right of the source column starts a selection box; a
        // press on or left of it picks a node for dragging.
        if (!nodePositions.empty() && e.pos.x > nodePositions[0].x + 5.0f) {
            boxStart = e.pos;
            boxEnd = e.pos;
        } else {
            dragNode = getMouseOverNode(e.pos);
        }
    }
    DisplayWidget::mousePressEvent(e);
}

void MoxSourceTargetDisplayWidget::mouseMoveEvent(const MouseEvent& e) {
    // While histograms are shown, hover and drag are frozen until the next release closes them.
    if (!histograms.empty())
        return;
    // Without a held left button in previousMouseEvent the move only updates the hover; with one
    // it extends the box or drags a history node, which follows the pointer exactly.
    if (previousMouseEvent.button != 1) {
        hoverNode = getMouseOverNode(e.pos);
    } else if (boxStart.x > 0.0f) {
        boxEnd = e.pos;
    } else if (isHistoryNode(dragNode)) {
        // Sources and targets cannot be dragged; the moved node's paths and labels are rebuilt on
        // every move.
        nodePositions[dragNode] = e.pos;
        updateDisplayPaths();
        updateLabels();
        redraw();
    }
    DisplayWidget::mouseMoveEvent(e);
}

// The hovered node's name follows the pointer, so it goes with it.
void MoxSourceTargetDisplayWidget::mouseLeaveEvent() {
    if (hoverNode < 0)
        return;
    hoverNode = -1;
    redraw();
}

void MoxSourceTargetDisplayWidget::mouseReleaseEvent(const MouseEvent& e) {
    refreshIfNetworkChanged();
    const int button = previousMouseEvent.button;
    // Any release while histograms are shown only closes them.
    if (!histograms.empty()) {
        histograms.clear();
        // A right release here only dismisses the histograms; no earlier menu may come back.
        clearMenuItem();
        redraw();
    } else if (button == 1) {
        // A box release selects targets and ends the box; a short move is a click on a node; a
        // longer move drops a dragged history node at the pointer.
        if (boxStart.x > 0.0f) {
            boxEnd = e.pos;
            updateTargetSelection();
            boxStart.x = kBoxOff;
            updateLabels();
            redraw();
        } else if (length(e.pos - firstMouseEvent.pos) < kClickDistance) {
            updateSelection(e.pos);
            updateLabels();
            redraw();
        } else if (isHistoryNode(dragNode)) {
            nodePositions[dragNode] = e.pos;
            updateDisplayPaths();
            redraw();
        }
        // The drag ends with every left release.
        dragNode = -1;
    } else if (button == 3) {
        clearMenuItem();
        // Button 3 offers Set Focus only over a node or target.
        menuNode = getMouseOverNode(e.pos);
        if (menuNode >= 0)
            addMenuItem("Set Focus", true, makeVec4f(0.0f, 0.0f, 0.0f, 0.0f));
    }
    DisplayWidget::mouseReleaseEvent(e);
}

void MoxSourceTargetDisplayWidget::menuCallback(const std::string& text) {
    // Set Focus makes the place under the menu the only selected first-order place, which rebuilds
    // the view around the higher-order nodes found for it.
    if (text == "Set Focus" && menuNode >= 0)
        setSelectedFONodes(std::vector<int>{getDisplayNodeFOId(menuNode)});
}

void MoxSourceTargetDisplayWidget::updateSelection(const vec2f& p) {
    refreshIfNetworkChanged();
    // Every click resets path highlights and target selections before choosing again.
    pathHighlighted.assign(pathNodes.size(), false);
    selectedTargets.clear();
    selectedFONodes.clear();
    selectedHONodes.clear();
    highlightedTargets.clear();

    const int s = getMouseOverSNode(p);
    // A click on empty space drops the highlight, reports the first node's place (-1 when nothing
    // is shown) and counts all sources as selected.
    if (s < 0) {
        hasHighlight = false;
        selectedFONodes.push_back(getDisplayNodeFOId(0));
        selectedHONodes = sourceIds;
    } else {
        hasHighlight = true;
        // A click on a source or history place highlights every path that contains it and selects
        // those paths' sources: clicking a place shared by sources 0 and 2 highlights both paths.
        for (size_t k = 0; k < pathNodes.size(); ++k) {
            const std::vector<int>& path = pathNodes[k];
            if (std::find(path.begin(), path.end(), s) == path.end())
                continue;
            pathHighlighted[k] = true;
            selectedHONodes.push_back(getPathHOId(int(k)));
        }
        selectedFONodes.push_back(getDisplayNodeFOId(s));
        std::sort(selectedHONodes.begin(), selectedHONodes.end());
        // Reached targets are those of the filtered edges leaving the selected sources; the set
        // keeps them sorted, as the intersection in updateTargetSelection needs.
        std::set<int> reached;
        for (int e : filteredEdges) {
            if (contains(selectedHONodes, currentNetwork()->getEdge(e).from))
                reached.insert(getEdgeTargetIndex(e));
        }
        highlightedTargets.assign(reached.begin(), reached.end());
    }
    // Other views learn of the selection through the message center, under this view's name.
    MessageCenter::sharedCenter()->processMessage("Nodes Selected", name);
}

void MoxSourceTargetDisplayWidget::updateTargetSelection() {
    refreshIfNetworkChanged();
    // The box is normalized so it may be dragged in any direction.
    const vec2f lo = makeVec2f(std::min(boxStart.x, boxEnd.x), std::min(boxStart.y, boxEnd.y));
    const vec2f hi = makeVec2f(std::max(boxStart.x, boxEnd.x), std::max(boxStart.y, boxEnd.y));
    std::vector<int> inBox;
    for (size_t t = 0; t < targetPositions.size(); ++t) {
        if (isContained(lo, hi, targetPositions[t]))
            inBox.push_back(int(t));
    }

    // With Ctrl the box toggles targets: selected {1, 3} and a box over {3, 4} give {1, 4}. Both
    // lists are ascending, as the symmetric difference needs.
    if (isCtrlPressed()) {
        std::vector<int> toggled;
        std::set_symmetric_difference(selectedTargets.begin(), selectedTargets.end(), inBox.begin(),
                                      inBox.end(), std::back_inserter(toggled));
        selectedTargets.swap(toggled);
    } else {
        selectedTargets.swap(inBox);
    }
    if (selectedTargets.empty())
        return;
    // Under a highlight only targets reachable from the highlighted sources stay selected.
    if (!highlightedTargets.empty()) {
        std::vector<int> reachable;
        std::set_intersection(selectedTargets.begin(), selectedTargets.end(), highlightedTargets.begin(),
                              highlightedTargets.end(), std::back_inserter(reachable));
        selectedTargets.swap(reachable);
    }

    // Histograms are built from the filtered edges running from the selected sources to the chosen
    // places; the data set fills them, and the next release closes them.
    std::vector<int> places;
    for (int t : selectedTargets)
        places.push_back(targetFOIds[t]);
    std::sort(places.begin(), places.end());
    const std::vector<int> sources = sortedUnique(selectedHONodes);
    HighOrderNetwork* network = currentNetwork();
    std::vector<int> edges;
    for (int e : filteredEdges) {
        const HighOrderEdge& edge = network->getEdge(e);
        if (contains(sources, edge.from) && contains(places, network->getNode(edge.to).currentNode()))
            edges.push_back(e);
    }
    if (edges.empty())
        return;
    histograms.clear();
    data->getEdgeAssociateHistogram(histograms, edges);
}
