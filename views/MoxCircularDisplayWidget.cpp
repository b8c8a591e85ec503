/*
 * Builds and draws the ring view of the data set's current network, merged by group path. The flow
 * is fixed: updateMox picks the node filter, aggregate builds or reuses a merged network, setMox
 * orders its nodes around the ring, updateNodeWeights turns weights into sector angles, and
 * updateEdges bundles the edges from the sector midpoints. display only reads the vectors this
 * chain fills, so every path that changes the network must run it to the end. A press selects a
 * sector and sends "Nodes Selected" through the message center, which may call back into
 * filterNodes before the press handler returns; ownSelection keeps that echo from re-aggregating
 * the view.
 */
#include "MoxCircularDisplayWidget.h"

#include <algorithm>
#include <cmath>

#include "ColorMap.h"
#include "DataManager.h"
#include "HighOrderNetwork.h"
#include "HighOrderNetworkData.h"
#include "MessageCenter.h"

namespace {

// 2π as a float; the last cumulative angle reaches it, and selectAt maps left-half angles into [π,
// 2π) with it.
const float kFullCircle = 6.2831855f;
const vec4f kOtherGroupBandColor = makeVec4f(0.78f, 0.78f, 0.78f, 1.0f);
const vec4f kFadedEdgeColor = makeVec4f(0.8f, 0.8f, 0.8f, 0.2f);
const vec4f kOutlineColor = makeVec4f(0.0f, 0.0f, 0.0f, 1.0f);
const vec4f kNoColor = makeVec4f(0.0f, 0.0f, 0.0f, 0.0f);

// a comes before b when, read from the current place backwards, its first differing group is the
// larger one; a path that only extends the other comes first. Sectors of one current group thus
// sit together, and within a group the paths that stayed in it come first.
bool isBeforeOnCircle(const MoxCDSortElem& a, const MoxCDSortElem& b) {
    const std::vector<int>& pa = a.node->path;
    const std::vector<int>& pb = b.node->path;
    const size_t common = std::min(pa.size(), pb.size());
    // k counts from the end of each path, so k = 1 compares the current groups and later steps go
    // further into the past.
    for (size_t k = 1; k <= common; ++k) {
        const int ea = pa[pa.size() - k];
        const int eb = pb[pb.size() - k];
        if (ea != eb)
            return ea > eb;
    }
    // Example: [3,5] against [4,5] ties on 5, then 4 > 3 puts [4,5] first; [5] against [3,5] ties
    // on every common step, so the longer [3,5] comes first.
    return pa.size() > pb.size();
}

}  // namespace

// Radius and ring width scale with the smaller side: a 500 by 400 view gets radius 160 and ring
// width 6 pixels. settings is initialised last because settingsTable binds the members above it,
// which must already hold their values.
MoxCircularDisplayWidget::MoxCircularDisplayWidget(int x, int y, int w, int h, std::string name)
    : DisplayWidget(x, y, w, h, name),
      data(nullptr),
      shownNetwork(nullptr),
      weightType(MOX_CD_WEIGHT_NUMBER_OF_NODES),
      radius(0.4f * float(std::min(w, h))),
      ringWidth(0.015f * float(std::min(w, h))),
      edgeStraightening(0.03f),
      edgeOpacity(3.0f),
      showInGroupEdges(true),
      showBetweenGroupEdges(true),
      exactGroup(false),
      useSubgraph(false),
      ownSelection(false),
      betweenGroupColor(makeVec4f(175.0f / 255.0f, 53.0f / 255.0f, 71.0f / 255.0f, 1.0f)),
      inGroupColor(makeVec4f(0.0f, 116.0f / 255.0f, 188.0f / 255.0f, 1.0f)),
      positiveColor(getPerceptualColor(1.0f)),
      negativeColor(getPerceptualColor(0.0f)),
      hideView(false),
      layoutCenter(makeVec2f(0.5f * float(w), 0.5f * float(h))),
      settings(name, this, settingsTable()) {
    // Registration runs after settings is built, so each registered action already points at this
    // fully initialised view.
    settings.registerItems();
}

// In the order of registration.
std::vector<ViewSettings::Setting> MoxCircularDisplayWidget::settingsTable() {
    typedef ViewSettings S;
    // The shared action for settings that change only how things are drawn, not the layout.
    const S::Action repaint = [this] { redraw(); };
    return {
        {".Exact Group", S::boolItem(exactGroup), 2,
         [this] {
             // Passing the member itself lets updateMox skip the copy. The new exactGroup value
             // picks the other cache in aggregate, so the layout is rebuilt with the other kind of
             // grouping.
             updateMox(nodeFilter);
             redraw();
         }},
        {".Node Weight",
         S::checkedEnumItem(MOX_CD_WEIGHT_NUMBER_OF_NODES, {"Uniform", "Number of Nodes", "Number of Trips"},
                            ENUM_WIDGET_COMBO_BOX, [this](int t) { setWeightType(MoxCDAggWeightType(t)); }),
         5, repaint},
        // One choice only: the grouping always comes from the data set.
        {".Node Group", S::checkedEnumItem(0, {"Borough"}, ENUM_WIDGET_COMBO_BOX, nullptr), 4, nullptr},
        {".Edge Straightening", S::floatItem(edgeStraightening, 1.0f, 0.0f), 0, repaint},
        {".Edge Opacity", S::floatItem(edgeOpacity, 100.0f, 0.0f), 8, repaint},
        {".Display In-Group Edges", S::boolItem(showInGroupEdges), 6, repaint},
        {".Display Between-Group Edges", S::boolItem(showBetweenGroupEdges), 7, repaint},
        {".Use Subgraph", S::boolItem(useSubgraph), 3, [this] { useSubgraphChanged(); }},
        // No repaint here: the main window's hide-view slot repaints.
        {".Hide View", S::boolItem(hideView), 1,
         [this] { MessageCenter::sharedCenter()->processMessage("Hide Circular View", name); }},
    };
}

MoxCircularDisplayWidget::~MoxCircularDisplayWidget() = default;

// ---------------------------------------------------------------------------------------------
// Data and aggregation

void MoxCircularDisplayWidget::setMoxData(HighOrderNetworkData* d) {
    data = d;
    // A new data set makes both cached whole-network aggregates stale, so the overload that drops
    // them is used.
    updateMox();
}

void MoxCircularDisplayWidget::updateMox() {
    // The old aggregates may be on show: they go once the fresh one is.
    std::unique_ptr<HighOrderNetwork> oldExact = std::move(exactAggregate);
    std::unique_ptr<HighOrderNetwork> oldCoarse = std::move(coarseAggregate);
    // With both caches moved out, aggregate has to build a fresh whole-network aggregate.
    updateMox(completeFilter());
}

void MoxCircularDisplayWidget::updateMox(const std::vector<bool>& filter) {
    // Selected positions index the old ring order, so they would point at the wrong sectors after
    // re-layout.
    clearSelection();
    // Compares addresses so that a call with nodeFilter itself does not copy the vector onto
    // itself.
    if (&filter != &nodeFilter)
        nodeFilter = filter;
    // The old subgraph aggregate may be on show: it goes once the fresh network is.
    std::unique_ptr<HighOrderNetwork> oldFiltered = std::move(filteredAggregate);
    // setMox replaces shownNetwork before the old subgraph aggregate, held by oldFiltered, is
    // freed when this function returns.
    setMox(aggregate(nodeFilter));
}

void MoxCircularDisplayWidget::filterNodes(const std::vector<int>& ids) {
    // After this view's own press sets ownSelection, the next filterNodes call is consumed and
    // clears the flag, so the view does not re-aggregate around its own selection.
    if (!useSubgraph || ownSelection) {
        ownSelection = false;
        return;
    }
    HighOrderNetwork* current = data ? data->getMox() : nullptr;
    if (!current)
        return;
    const int n = current->getNumNodes();
    // An empty list fills the filter with true, which is complete, so the cached whole network is
    // shown again. Example: n = 4 and ids {1,3} give {false,true,false,true}.
    std::vector<bool> filter(n, ids.empty());
    for (int id : ids)
        if (id >= 0 && id < n)  // another view's list may lag behind a network change
            filter[id] = true;
    updateMox(filter);
}

std::vector<bool> MoxCircularDisplayWidget::completeFilter() const {
    HighOrderNetwork* current = data ? data->getMox() : nullptr;
    // Without a current network the filter is empty, and isFilterComplete counts an empty filter
    // as complete.
    return std::vector<bool>(current ? current->getNumNodes() : 0, true);
}

bool MoxCircularDisplayWidget::isFilterComplete(const std::vector<bool>& filter) const {
    // all_of is true for an empty filter.
    return std::all_of(filter.begin(), filter.end(), [](bool kept) { return kept; });
}

HighOrderNetwork* MoxCircularDisplayWidget::aggregate(const std::vector<bool>& filter) {
    HighOrderNetwork* source = data ? data->getMox() : nullptr;
    if (!source)
        return nullptr;
    const bool complete = isFilterComplete(filter);
    // One cache per grouping kind, chosen by the current ".Exact Group" value.
    std::unique_ptr<HighOrderNetwork>& cache = exactGroup ? exactAggregate : coarseAggregate;
    // Only a complete filter can reuse a cache; a partial one is aggregated anew each time.
    if (complete && cache)
        return cache.get();

    std::map<int, int> groups;
    data->getFONodeGroup(groups, 0);
    // The model reads one flag per node: a complete filter may be empty, and a kept-node list
    // from before a network change may be shorter, so the flags are always sized to the network.
    std::vector<bool> keep(source->getNumNodes(), true);
    if (!complete)
        for (size_t v = 0; v < keep.size(); ++v)
            keep[v] = v < filter.size() && filter[v];
    // A partial filter's result replaces the previous subgraph aggregate; a complete one fills the
    // cache for the current grouping.
    std::unique_ptr<HighOrderNetwork>& owner = complete ? cache : filteredAggregate;
    owner.reset(exactGroup ? source->aggregateNetwork(groups, keep)
                           : source->aggregateNetworkCoarse(groups, keep));
    return owner.get();
}

// ---------------------------------------------------------------------------------------------
// Layout on the circle

void MoxCircularDisplayWidget::setMox(HighOrderNetwork* net) {
    shownNetwork = net;
    std::vector<MoxCDSortElem> elems;
    if (net)
        for (int i = 0; i < net->getNumNodes(); ++i)
            elems.push_back({i, &net->getNode(i)});
    // stable_sort keeps nodes whose paths compare equal in their index order, so the layout is the
    // same every time.
    std::stable_sort(elems.begin(), elems.end(), isBeforeOnCircle);

    nodeOrder.clear();
    nodePositions.clear();
    for (size_t p = 0; p < elems.size(); ++p) {
        // nodeOrder maps ring position to aggregate index, and nodePositions is its inverse; both
        // are rebuilt together.
        nodeOrder.push_back(elems[p].index);
        nodePositions[elems[p].index] = int(p);
    }
    updateNodeWeights();
}

void MoxCircularDisplayWidget::setWeightType(const MoxCDAggWeightType& t) {
    weightType = t;
    updateNodeWeights();
}

// shownNetwork is not null here: this is only reached through nodeOrder, which is empty when there
// is no network.
float MoxCircularDisplayWidget::nodeWeight(const int& n) const {
    switch (weightType) {
        case MOX_CD_WEIGHT_UNIFORM:
            return 1.0f;
        case MOX_CD_WEIGHT_NUMBER_OF_NODES:
            return float(shownNetwork->getSizeOfAggNode(n));
        case MOX_CD_WEIGHT_NUMBER_OF_TRIPS:
            return shownNetwork->getNodeInComingWeight(n) + shownNetwork->getNodeOutGoingWeight(n);
    }
    return 1.0f;
}

void MoxCircularDisplayWidget::updateNodeWeights() {
    nodeWeights.clear();
    float sum = 0.0f;
    bool anyNegative = false;
    for (int n : nodeOrder) {
        nodeWeights.push_back(nodeWeight(n));
        sum += nodeWeights.back();
        anyNegative = anyNegative || nodeWeights.back() < 0.0f;
    }
    // Signed trip counts of a difference network can cancel or turn negative; sectors must still
    // follow one another around the circle, so such weights fall back to equal sectors.
    const bool uniform = anyNegative || !(sum > 0.0f);
    // Example: weights {2,-1,1} contain a negative, so sum becomes 3 and each sector spans 2π/3.
    if (uniform)
        sum = float(nodeWeights.size());

    cumulativeAngles.clear();
    float total = 0.0f;
    for (float w : nodeWeights) {
        // A running sum of sector ends. Example: weights {1,3} give sum 4 and ends {π/2, 2π}.
        total = kFullCircle / sum * (uniform ? 1.0f : w) + total;
        cumulativeAngles.push_back(total);
    }
    // Edge endpoints sit at sector midpoints, so the edges must be rebuilt after every change of
    // the angles.
    updateEdges();
}

vec2f MoxCircularDisplayWidget::getCenter() const {
    return layoutCenter;
}

float MoxCircularDisplayWidget::sectorStart(const int& p) const {
    // Sector p spans from the previous sector's end to cumulativeAngles[p].
    return p == 0 ? 0.0f : cumulativeAngles[p - 1];
}

vec2f MoxCircularDisplayWidget::getNodePos(const int& id) const {
    const int p = nodePositions.at(id);
    const float a = 0.5f * (sectorStart(p) + cumulativeAngles[p]);
    // The angle runs from the +y direction towards +x, the same convention selectAt inverts.
    return getCenter() + makeVec2f(radius * std::sin(a), radius * std::cos(a));
}

void MoxCircularDisplayWidget::updateEdges() {
    bundles.clear();
    edgeIds.clear();
    if (!shownNetwork)
        return;
    for (int e = 0; e < shownNetwork->getNumEdges(); ++e) {
        const HighOrderEdge& edge = shownNetwork->getEdge(e);
        bundles.push_back(makeEBEdge(getNodePos(edge.from), getNodePos(edge.to)));
        // edgeIds stays parallel to bundles and maps each bundle back to its edge in shownNetwork.
        edgeIds.push_back(e);
    }
    if (!bundles.empty())
        edgeBundle(bundles, 0.1f, getCenter(), 0.5f, 0.6f, 0.0f);
}

bool MoxCircularDisplayWidget::isDisplayEdgeBetweenGroup(const int& b) const {
    const HighOrderEdge& edge = shownNetwork->getEdge(edgeIds[b]);
    // An edge is between groups when its two nodes have different current groups.
    return shownNetwork->getNode(edge.from).currentNode() != shownNetwork->getNode(edge.to).currentNode();
}

// ---------------------------------------------------------------------------------------------
// Selection

void MoxCircularDisplayWidget::clearSelection() {
    selectedNodes.clear();
    selectedPositions.clear();
}

void MoxCircularDisplayWidget::selectAt(const vec2f& pos) {
    const vec2f d = pos - getCenter();
    const float l = std::sqrt(d.x * d.x + d.y * d.y);
    // Presses are accepted from 3 ring widths inside the radius to 5 outside it; with radius 160
    // and ring width 6 that is 142 to 190 pixels from the centre. Any other press clears the
    // selection.
    if (l < radius - 3.0f * ringWidth || l > radius + 5.0f * ringWidth || nodeOrder.empty()) {
        clearSelection();
        return;
    }
    float angle = 0.0f;
    if (l >= 1e-5f)
        angle = d.x > 0.0f ? std::acos(d.y / l) : kFullCircle - std::acos(d.y / l);
    const auto found = std::lower_bound(cumulativeAngles.begin(), cumulativeAngles.end(), angle);
    const int p = found == cumulativeAngles.end() ? int(cumulativeAngles.size()) - 1
                                                  : int(found - cumulativeAngles.begin());
    selectedPositions.assign(1, p);
    selectedNodes.clear();
    // Only an aggregate sector lists children; otherwise the list stays empty, and the message
    // center then clears the other views' selections.
    if (shownNetwork->isAggregateNetwork())
        selectedNodes = shownNetwork->getChildrensOfAggNode(nodeOrder[p]);
}

void MoxCircularDisplayWidget::mousePressEvent(const MouseEvent& e) {
    if (e.button == 1) {
        selectAt(e.pos);
        // Set before the message is sent, so the nested filterNodes call triggered by it sees the
        // flag.
        if (useSubgraph)
            ownSelection = true;
        // The message is handled before this call returns, and the handler reads selectedNodes by
        // reference.
        MessageCenter::sharedCenter()->processMessage("Nodes Selected", name);
    }
    DisplayWidget::mousePressEvent(e);
    redraw();
}

// ---------------------------------------------------------------------------------------------
// Parameters

void MoxCircularDisplayWidget::onDataItemChanged(const std::string& item) {
    settings.apply(item);
}

void MoxCircularDisplayWidget::useSubgraphChanged() {
    if (useSubgraph) {
        // Clears any pending flag so the subgraph this message brings back through filterNodes is
        // applied.
        ownSelection = false;
        MessageCenter::sharedCenter()->processMessage("Get Subgraph", name);
    } else {
        // With the option off, the whole network is shown again from the cache.
        updateMox(completeFilter());
    }
    redraw();
}

QWidget* MoxCircularDisplayWidget::createPanel(QWidget* parent) {
    return DataManager::sharedManager()->createInterface("Aggregation View", settings.panelNames(), parent);
}

// ---------------------------------------------------------------------------------------------
// Drawing

void MoxCircularDisplayWidget::display() {
    // A hidden view has an empty rectangle, which no projection can map.
    if (width <= 0 || height <= 0)
        return;
    beginSmoothDrawing();
    loadPixelProjection();
    glDisable(GL_LIGHTING);

    if (shownNetwork) {
        drawEdges();
        drawNodes();
        drawSelection();
    }
    // The boundary is drawn even when no network is shown.
    drawBoundary(2);
    glPopAttrib();
}

bool MoxCircularDisplayWidget::touchesSelection(const int& edgeId) const {
    const HighOrderEdge& edge = shownNetwork->getEdge(edgeId);
    // binary_search needs a sorted list; selectedPositions holds at most one entry, since it is
    // only assigned one element or cleared.
    return std::binary_search(selectedPositions.begin(), selectedPositions.end(),
                              nodePositions.at(edge.from)) ||
           std::binary_search(selectedPositions.begin(), selectedPositions.end(), nodePositions.at(edge.to));
}

void MoxCircularDisplayWidget::drawEdges() {
    glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT);
    enableFlatBlending();
    glLineWidth(1.0f);
    // Without a selection each edge gets its normal colour, and the in-group and between-group
    // switches apply.
    if (selectedPositions.empty()) {
        for (size_t b = 0; b < bundles.size(); ++b)
            if (setEdgeColor(shownNetwork->getEdge(edgeIds[b]), false))
                drawEdge(int(b));
    } else {
        // With a selection, edges away from it are drawn faded, whatever the switches say, and the
        // touching ones are drawn over them, wider and highlighted.
        glColor(kFadedEdgeColor);
        for (size_t b = 0; b < bundles.size(); ++b)
            if (!touchesSelection(edgeIds[b]))
                drawEdge(int(b));
        glLineWidth(2.0f);
        for (size_t b = 0; b < bundles.size(); ++b)
            if (touchesSelection(edgeIds[b]) && setEdgeColor(shownNetwork->getEdge(edgeIds[b]), true))
                drawEdge(int(b));
    }
    glPopAttrib();
}

bool MoxCircularDisplayWidget::getEdgeColor(const HighOrderEdge& edge, const bool& highlighted,
                                            vec4f& color) const {
    const float scale = highlighted ? 0.1f : 0.05f;
    const float minAlpha = highlighted ? 0.4f : 0.2f;
    const float denominator = scale * shownNetwork->getMaxEdgeWeight();
    // Example: opacity 3, weight 1, largest weight 100. Unhighlighted, x = 3 / 5 = 0.6.
    // Highlighted, x = 0.3, which is raised to the minimum of 0.4.
    const float x = denominator != 0.0f ? edgeOpacity * edge.weight / denominator : 0.0f;

    if (shownNetwork->isDifferenceNetwork()) {
        // The colour says which way the edge changed: the sign of its own weight, not of x, whose
        // scale may be 0 (zero opacity) or negative (a comparison in which every edge lost trips,
        // whose largest weight is below 0). An unchanged edge gets no colour.
        if (!ColorMap::getDifferenceColor(edge.weight, positiveColor, negativeColor, color))
            return false;
    } else if (shownNetwork->getNode(edge.from).currentNode() ==
               shownNetwork->getNode(edge.to).currentNode()) {
        if (!showInGroupEdges)
            return false;
        color = inGroupColor;
    } else {
        if (!showBetweenGroupEdges)
            return false;
        color = betweenGroupColor;
    }
    // fabs makes a negative difference weight as visible as a positive one of the same size.
    color.w = clamp(std::fabs(x), minAlpha, 1.0f);
    return true;
}

bool MoxCircularDisplayWidget::setEdgeColor(const HighOrderEdge& edge, const bool& highlighted) {
    vec4f color;
    if (!getEdgeColor(edge, highlighted, color))
        return false;
    glColor(color);
    return true;
}

void MoxCircularDisplayWidget::drawEdge(const int& b) {
    const EBEdge& e = bundles[b];
    const float s = edgeStraightening;
    const float k = float(e.points.size());
    glBegin(GL_LINE_STRIP);
    glVertex(e.source);
    for (size_t i = 0; i < e.points.size(); ++i) {
        // Interior point i is blended towards its place on the straight source-target line at
        // fraction (i+1)/(k+1), which is 1/4, 1/2 and 3/4 for k = 3. s = 0 keeps the bundled curve
        // and s = 1 draws a straight line.
        const vec2f straight = e.source + (float(i + 1) / (k + 1.0f)) * (e.target - e.source);
        glVertex((1.0f - s) * e.points[i] + s * straight);
    }
    glVertex(e.target);
    glEnd();
}

void MoxCircularDisplayWidget::drawNodes() {
    FlatBatch batch(*this);
    for (size_t p = 0; p < nodeOrder.size(); ++p)
        drawNode(int(p));
}

void MoxCircularDisplayWidget::drawNode(const int& p) {
    const vec2f c = getCenter();
    const float a0 = sectorStart(p);
    const float a1 = cumulativeAngles[p];
    const int n = nodeOrder[p];
    const std::vector<int>& path = shownNetwork->getNode(n).path;
    for (size_t k = 0; k < path.size(); ++k) {
        // Band k = 0 shows the current group at the radius; older path steps lie further out, one
        // ring width apart, each band 0.8 ring widths thick. A negative step gets the grey band.
        const int element = path[path.size() - 1 - k];
        const vec4f color = element < 0 ? kOtherGroupBandColor : getD3ColorNoGray(element);
        const float r0 = radius + float(k) * ringWidth;
        drawArc(c, r0, r0 + 0.8f * ringWidth, a0, a1, color, 0.0f, color);
    }
    if (!shownNetwork->isDifferenceNetwork())
        return;
    const float mid = 0.5f * (a0 + a1);
    const vec2f direction = makeVec2f(std::sin(mid), std::cos(mid));
    const unsigned char status = shownNetwork->getNodeUsageStatus(n);
    // Bit 1 and bit 2 of the status each add a dot outside the ring, at 5 and 6 ring widths beyond
    // the radius.
    if (status & 1)
        drawCircle(c + (radius + 5.0f * ringWidth) * direction, 0.4f * ringWidth, positiveColor, 0.0f,
                   positiveColor);
    if (status & 2)
        drawCircle(c + (radius + 6.0f * ringWidth) * direction, 0.4f * ringWidth, negativeColor, 0.0f,
                   negativeColor);
}

void MoxCircularDisplayWidget::drawSelection() {
    for (int p : selectedPositions) {
        const int order = shownNetwork->getNode(nodeOrder[p]).order();
        // The outline's outer radius, radius + ringWidth × (order − 1 + 0.8), is the outer edge of
        // band k = order − 1.
        drawArc(getCenter(), radius, radius + ringWidth * (float(order) - 1.0f + 0.8f), sectorStart(p),
                cumulativeAngles[p], kNoColor, 2.0f, kOutlineColor);
    }
}
