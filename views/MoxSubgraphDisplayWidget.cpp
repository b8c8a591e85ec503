/*
 * Shows flow traced through a higher-order network. Every node with a position is drawn as a dot,
 * and the nodes and edges a trace reaches are drawn over them, with strength set by traced mass or
 * flow. A stacked histogram counts, per group, the reached nodes each contributor sends there; a
 * legend picks which part of a difference trace is shown; a time slider with difference curves
 * spans the networks. A selection from another view becomes the trace's front and start, and
 * startNewTrace, traceFromStart, trace and updateTracingDisplay then run in that order; the last
 * rebuilds contributions, bars and labels and announces "Trace". Drawing, hit tests and labels all
 * read the one record getCurrentDisplayTracingContent picks by legendChoice, and selectedHONodes
 * and coveredHONodes must stay sorted because their membership tests use binary search.
 */
#include "MoxSubgraphDisplayWidget.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "ColorMap.h"
#include "DataManager.h"
#include "Diagnostics.h"
#include "HighOrderNetwork.h"
#include "HighOrderNetworkData.h"
#include "MatrixData.h"
#include "MessageCenter.h"
#include "StressMajorization.h"

namespace {

// The time slider's band at the top of the view, in pixels.
const float kSliderBand = 80.0f;
// A node is under the cursor when it lies within this many view units.
const float kHoverDistance = 10.0f;
const vec4f kBlack = {0.0f, 0.0f, 0.0f, 1.0f};
// Fully transparent colour, passed to addMenuItem for the entries of the right-click menu.
const vec4f kNoColor = {0.0f, 0.0f, 0.0f, 0.0f};

// Leaves ids ascending and without repeats, the form that without and the binary searches need;
// distinctCurrentPlaces relies on it for its output.
void sortedUnique(std::vector<int>& ids) {
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
}

// a minus b, both ascending.
std::vector<int> without(std::vector<int> const& a, std::vector<int> const& b) {
    // std::set_difference needs both inputs ascending; for example a = {1, 3, 5} and b = {3} give
    // {1, 5}, and elements of b that are not in a are ignored.
    std::vector<int> out;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    return out;
}

// Maps v from the span [lo, hi] of an axis onto [0.1 s, 0.9 s], the smallest value to 0.1 s. In
// double: the span of two far-apart floats, and its product with the area, exceed what a float
// holds, and the overflow would put the other nodes at infinity. An axis without spread is centred in
// the area rather than left at its file coordinates, which may lie anywhere.
float fitCoordinate(float const& lo, float const& hi, float const& v, float const& s) {
    // The negated test also catches lo equal to hi, where the division below would be by zero. For
    // lo = 0, hi = 10 and s = 100, v = 0 gives 10, v = 5 gives 50 and v = 10 gives 90, so the
    // smallest value lands at 0.1 s and the largest at 0.9 s.
    if (!(lo < hi))
        return 0.5f * s;
    const double near = 0.9 * double(s);
    const double far = 0.1 * double(s);
    return float(near + ((far - near) * (double(v) - double(hi))) / (double(lo) - double(hi)));
}

// Maps world coordinates left..right and bottom..top onto the current viewport, with a deep enough
// depth range for flat drawing, and leaves an identity model-view matrix so vertices are given
// directly in world units.
void setProjection(float left, float right, float bottom, float top) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(left, right, bottom, top, -1000, 1000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

}  // namespace

// The histogram starts in the right part of the view, 65% to 95% of the width and 5% to 85% of the
// height, and the view rectangle starts equal to the pixel rectangle at zoom 1; -1 marks no focus,
// hover or histogram item.
MoxSubgraphDisplayWidget::MoxSubgraphDisplayWidget(int x, int y, int w, int h, std::string name)
    : DisplayWidget(x, y, w, h, name),
      dataSet(nullptr),
      legendChoice(0),
      maxContributions(20),
      selectedHistItem(-1),
      focusNode(-1),
      hoverNode(-1),
      viewMin(makeVec2f(0.0f, 0.0f)),
      viewMax(makeVec2f(float(w), float(h))),
      wheelSum(0.0f),
      zoom(1.0f),
      histMin(makeVec2f(0.65f * w, 0.05f * h)),
      histMax(makeVec2f(0.95f * w, 0.85f * h)),
      sliderX(0.0f),
      currentNetwork(0),
      compareNetwork(0),
      pickedNetwork(0),
      sliderDragging(false),
      traceOutdated(false),
      overlay(0),
      fontSize(12.0f),
      labelMargin(30.0f),
      nodeColor(makeVec4f(0.973f, 0.106f, 0.518f, 1.0f)),
      contributeNodeColor(makeVec4f(0.961f, 0.808f, 0.157f, 1.0f)),
      coveredNodeColor(makeVec4f(0.263f, 0.753f, 0.965f, 1.0f)),
      traceForward(true),
      positiveColor(getPerceptualColor(1.0f)),
      negativeColor(getPerceptualColor(0.0f)),
      traceNodeOnly(false),
      edgeOpacity(1.0f),
      animationStep(1.0f),
      settings(name, this, settingsTable()) {
    settings.registerItems();
    resetView();
}

// In the order of registration. The colours and ".Trace Node Only" are in no panel. Every change
// repaints the view after its action.
std::vector<ViewSettings::Setting> MoxSubgraphDisplayWidget::settingsTable() {
    typedef ViewSettings S;
    // Shared by the two font settings: a new size or margin changes each label's extent, so the
    // non-overlapping label list is rebuilt.
    const S::Action relabel = [this] { updateDisplayLabels(); };
    return {
        {".Overlay", S::enumItem(overlay, {"Overlay", "Corner", "None"}, ENUM_WIDGET_COMBO_BOX), 2, nullptr},
        {".Trace", S::trigger(), 6, [this] { trace(); }},
        {".Font Size", S::floatItem(fontSize, 20.0f, 0.0f), 3, relabel},
        {".Label Margin", S::floatItem(labelMargin, 50.0f, 0.0f), 4, relabel},
        {".Node Color", S::colorItem(nodeColor), 0, nullptr},
        {".Contribute Node Color", S::colorItem(contributeNodeColor), 0, nullptr},
        {".Covered Node Color", S::colorItem(coveredNodeColor), 0, nullptr},
        {".Trace Forward", S::boolItem(traceForward), 1,
         [this] { MessageCenter::sharedCenter()->processMessage("Get Subgraph", name); }},
        // The trace layout follows at the next trace step.
        {".Trace Node Only", S::boolItem(traceNodeOnly), 0, nullptr},
        {".Edge Opacity", S::floatItem(edgeOpacity, 10.0f, 0.0f), 5, nullptr},
    };
}

QWidget* MoxSubgraphDisplayWidget::createPanel(QWidget* parent) {
    // The panel is built from the names the settings table puts in panels, so a setting with panel
    // 0 gets no widget.
    return DataManager::sharedManager()->createInterface("Subgraph View", settings.panelNames(), parent);
}

// ---------------------------------------------------------------------------------------------
// Set-up

void MoxSubgraphDisplayWidget::setData(HighOrderNetworkData* data) {
    dataSet = data;
    // A new data set always starts on its first network, with the slider at the centre of the
    // first cell; with 4 networks on an 800-pixel view that is x = 100.
    currentNetwork = 0;
    sliderX = getNetworkTimeSliderWidth(0);
    // Set rather than lowered, so that attaching a data set again does not shrink the area twice.
    histMax.y = 0.85f * height - (getNumNetworks() >= 1 ? kSliderBand : 0.0f);
}

void MoxSubgraphDisplayWidget::setMoxAttribs(std::vector<vec2f>& positions, std::vector<int>& groups) {
    this->positions = positions;
    this->groups = groups;
    // groupColumn gives each group id its histogram column; genHistItems skips any group it has no
    // column for.
    HighOrderNetwork::mapGroupIds(this->groups, groupColumn);

    // The bounds of the nodes with a position only: one without, taken at (0, 0), would squeeze
    // all the others into a corner.
    bool anyKnown = false;
    vec2f lo = makeVec2f(0.0f, 0.0f);
    vec2f hi = lo;
    for (const vec2f& p : this->positions) {
        if (!isHONodePositionKnown(p))
            continue;
        // The first known position seeds both bounds, so the bounds never include the (0, 0)
        // starting value unless a node lies there.
        if (!anyKnown) {
            lo = hi = p;
            anyKnown = true;
        }
        lo.x = std::min(lo.x, p.x);
        lo.y = std::min(lo.y, p.y);
        hi.x = std::max(hi.x, p.x);
        hi.y = std::max(hi.y, p.y);
    }
    // Both axes are fitted into the same square of the shorter side, which keeps the layout's
    // proportions apart from the 10% margins that fitCoordinate leaves.
    const float s = float(std::min(width, height));
    for (vec2f& p : this->positions) {
        if (!isHONodePositionKnown(p)) {
            // Kept marked as unknown, so drawAllHONodes, hasPosition and the hit tests skip the
            // node instead of placing it somewhere.
            p = unknownHONodePosition();
            continue;
        }
        p.x = fitCoordinate(lo.x, hi.x, p.x, s);
        p.y = fitCoordinate(lo.y, hi.y, p.y, s);
    }
}

void MoxSubgraphDisplayWidget::resetView() {
    // One world unit is one pixel again; wheelSum returns to zero so that the next wheel step
    // computes zoom from 1 rather than from the old accumulated value.
    viewMin = makeVec2f(0.0f, 0.0f);
    viewMax = makeVec2f(float(width), float(height));
    wheelSum = 0.0f;
    zoom = 1.0f;
}

int MoxSubgraphDisplayWidget::getNumNetworks() const {
    return dataSet != nullptr ? dataSet->getNumNetwork() : 0;
}

float MoxSubgraphDisplayWidget::getNetworkTimeSliderWidth(int const& i) const {
    // Centre x of cell i when the width is split into one equal cell per network; the floor of 1
    // avoids dividing by zero without networks. Width 600 with 3 networks puts i = 1 at 300.
    const int n = std::max(1, getNumNetworks());
    return (i + 0.5f) * (float(width) / n);
}

// ---------------------------------------------------------------------------------------------
// Selections from the other views

void MoxSubgraphDisplayWidget::setSelectedHOSubgraph(std::vector<int> const& ids) {
    // Ids of nodes the current network does not have cannot be traced; they are left out.
    const int numNodes =
        (dataSet != nullptr && dataSet->getMox() != nullptr) ? dataSet->getMox()->getNumNodes() : 0;
    // Only ids within 0..numNodes-1 enter the front; with no data set or network every id is
    // dropped and the trace starts empty.
    std::vector<int> front;
    for (int id : ids) {
        if (id >= 0 && id < numNodes)
            front.push_back(id);
    }
    // selectedFONodes is rebuilt as the sorted distinct places of the kept nodes, so it names
    // places, not higher-order ids.
    distinctCurrentPlaces(selectedFONodes, front);

    traceRecord.clear();
    legendChoice = 0;
    // The front must be assigned before startNewTrace, which copies combined.front as the start of
    // every later retrace.
    traceRecord.assignFront(front);
    startNewTrace();
}

void MoxSubgraphDisplayWidget::setSelectedSubgraph(std::vector<int> const& foIds) {
    std::vector<int> places = foIds;  // the caller's list may change while the trace is reported
    // The places are stored as given: unlike the higher-order path, they are neither sorted nor
    // made distinct here.
    selectedFONodes = places;
    traceRecord.clear();
    legendChoice = 0;
    HighOrderNetwork* network = dataSet != nullptr ? dataSet->getMox() : nullptr;
    if (network != nullptr) {
        std::vector<int> atPlace;
        // For each place, the nodes whose current status is that place are added to the front;
        // with no network the front stays empty and the trace is empty.
        for (int place : places) {
            network->getNodeIdsWithCurrentStatus(atPlace, place);
            traceRecord.addToFront(atPlace);
        }
    }
    startNewTrace();
}

void MoxSubgraphDisplayWidget::setSelectedSubgraph(std::map<vec2i, float> const& edges) {
    // Only stored; no trace, layout or repaint follows from this call.
    selectedSubgraph = edges;
}

void MoxSubgraphDisplayWidget::startNewTrace() {
    // traceStart is what followNetworkChange and other restarts trace from, so a new selection
    // replaces it here before the view is reset.
    traceStart = traceRecord.combined.front;
    resetView();
    traceFromStart();
}

// Everything derived from the previous trace goes before trace runs: with histItems empty and
// selectedHistItem at -1, updateTracingDisplay finds no selected group and labels the trace
// without a selection.
void MoxSubgraphDisplayWidget::traceFromStart() {
    traceRecord.clear();
    legendChoice = 0;
    traceRecord.assignFront(traceStart);
    contributions.clear();
    selectedHONodes.clear();
    coveredHONodes.clear();
    histItems.clear();
    selectedHistItem = -1;
    // The node under the pointer may be gone with the nodes replaced, or lie elsewhere in the view
    // reset for a new selection; the next move finds it again.
    hoverNode = -1;
    traceOutdated = false;
    trace();
}

void MoxSubgraphDisplayWidget::followNetworkChange() {
    // Set before the message so that a new trace started while handling it, which runs
    // traceFromStart and clears the flag, is not followed by a second trace from the old start.
    traceOutdated = true;
    MessageCenter::sharedCenter()->processMessage("Change network", name);
    // The message center starts a new trace only from a selection on the map. Any other trace
    // still names the nodes and edge ids of the network it was made on, so it starts again from
    // the same nodes on the network now shown.
    if (traceOutdated)
        traceFromStart();
}

int MoxSubgraphDisplayWidget::currentPlace(int const& node) const {
    // Needs a data set with a current network; distinctCurrentPlaces checks for both before
    // calling it.
    return dataSet->getMox()->getNode(node).currentNode();
}

void MoxSubgraphDisplayWidget::distinctCurrentPlaces(std::vector<int>& out,
                                                     std::vector<int> const& nodes) const {
    out.clear();
    // Without a network the output stays empty.
    if (dataSet == nullptr || dataSet->getMox() == nullptr)
        return;
    for (int node : nodes)
        out.push_back(currentPlace(node));
    sortedUnique(out);
}

void MoxSubgraphDisplayWidget::tracedNodes(std::vector<int>& out) {
    out.clear();
    // The traced nodes are the keys of the mass of the trace now shown, so the legend choice
    // changes which nodes count.
    for (auto const& entry : getCurrentDisplayTracingContent().mass)
        out.push_back(entry.first);
}

void MoxSubgraphDisplayWidget::getCoveredFONodes(std::vector<int>& out) {
    std::vector<int> traced;
    tracedNodes(traced);
    distinctCurrentPlaces(out, traced);
}

void MoxSubgraphDisplayWidget::getCoveredHONodes(std::vector<int>& out) {
    tracedNodes(out);
}

void MoxSubgraphDisplayWidget::getTracingFONode(std::vector<int>& others, std::vector<int>& contributing,
                                                std::vector<int>& covered) {
    std::vector<int> traced, tracedPlaces, reachedPlaces;
    tracedNodes(traced);
    distinctCurrentPlaces(tracedPlaces, traced);
    distinctCurrentPlaces(contributing, selectedHONodes);
    distinctCurrentPlaces(reachedPlaces, coveredHONodes);
    // Three place lists: contributing holds the places of the selected node, covered the places
    // the selection reaches less those, and others every traced place less covered. Traced {1, 2,
    // 3}, contributing {1} and reached {1, 2} give covered {2} and others {1, 3}; the empty tests
    // only skip a difference that would change nothing.
    covered = contributing.empty() ? reachedPlaces : without(reachedPlaces, contributing);
    others = covered.empty() ? tracedPlaces : without(tracedPlaces, covered);
}

// ---------------------------------------------------------------------------------------------
// Tracing

bool MoxSubgraphDisplayWidget::isDifferenceShown() {
    return dataSet != nullptr && dataSet->getMox() != nullptr && dataSet->getMox()->isDifferenceNetwork();
}

bool MoxSubgraphDisplayWidget::hasDifferenceTrace() const {
    // Mass in either part shows that the last trace ran on a difference network; the legend is
    // drawn and clickable only then.
    return !traceRecord.traceA.mass.empty() || !traceRecord.traceB.mass.empty();
}

int MoxSubgraphDisplayWidget::getNumNodesWithAttributes() const {
    // Nodes are indexed into both positions and groups, so only the shorter list's length is
    // usable.
    return int(std::min(positions.size(), groups.size()));
}

void MoxSubgraphDisplayWidget::trace() {
    HighOrderNetwork* network = dataSet != nullptr ? dataSet->getMox() : nullptr;
    // positions and groups are read by node id, so a network with more nodes than both lists cover
    // is refused and the previous trace display is left as it was.
    if (network != nullptr && getNumNodesWithAttributes() < network->getNumNodes()) {
        // No trace is made, so none is announced: "Trace" would make the other views show the
        // empty trace in place of the selection that asked for it.
        printMessage(
            "The higher-order node attributes cover %d of the %d nodes of the network; nothing is "
            "traced.\n",
            getNumNodesWithAttributes(), network->getNumNodes());
        return;
    }
    if (network != nullptr) {
        // On a difference network the whole record is passed to the trace, so the parts the legend
        // switches between can be filled; otherwise only the combined part is traced.
        if (network->isDifferenceNetwork()) {
            if (traceForward)
                network->traceForward(traceRecord);
            else
                network->traceBackward(traceRecord);
        } else if (traceForward) {
            network->traceForward(traceRecord.combined);
        } else {
            network->traceBackward(traceRecord.combined);
        }
    }
    // Runs with or without a network, so the histogram and labels are rebuilt from whatever the
    // record holds.
    updateTracingDisplay();
}

moxTracingRecord& MoxSubgraphDisplayWidget::getCurrentDisplayTracingContent() {
    // legendChoice 1 shows part A and 2 part B, but only while a difference network is current;
    // choice 0, or any network that is not a difference, shows the combined trace.
    if (isDifferenceShown()) {
        if (legendChoice == 1)
            return traceRecord.traceA;
        if (legendChoice == 2)
            return traceRecord.traceB;
    }
    return traceRecord.combined;
}

void MoxSubgraphDisplayWidget::updateTracingDisplay() {
    HighOrderNetwork::groupContribution(getCurrentDisplayTracingContent().next, groups, contributions);
    const bool hasSelection = selectedHistItem >= 0 && selectedHistItem < int(histItems.size());
    // The selected bar's group is read before genHistItems rebuilds histItems, whose indices then
    // change; the bar is found again by node and group, and if it is gone the index becomes -1 and
    // updateSelectedHistItem clears the selection.
    const int selectedGroup = hasSelection ? histItems[selectedHistItem].group : -1;
    if (traceNodeOnly)
        updateTracePositions();
    genHistItems();
    initLabels();
    if (selectedHONodes.empty()) {
        updateDisplayLabels();
    } else {
        selectedHistItem = getHistItem(selectedHONodes[0], selectedGroup);
        updateSelectedHistItem();
    }
    MessageCenter::sharedCenter()->processMessage("Trace", name);
}

// Sums each group's counts over the top contributions and returns the tallest column, the
// histogram's height unit. Rank 0 with {g1: 3} and rank 1 with {g1: 2, g2: 4} give g1 5 and g2 4,
// so 5.
int MoxSubgraphDisplayWidget::getMaxContributionCount() const {
    const int n = std::min(maxContributions, int(contributions.size()));
    std::map<int, int> perGroup;
    int largest = 0;
    for (int rank = 0; rank < n; ++rank) {
        for (auto const& [group, count] : contributions[rank].groupCounts)
            largest = std::max(largest, perGroup[group] += count);
    }
    return largest;
}

void MoxSubgraphDisplayWidget::genHistItems() {
    const int n = std::min(maxContributions, int(contributions.size()));
    const int m = getMaxContributionCount();
    histItems.clear();
    if (n == 0 || m == 0 || getNumGroups() == 0)
        return;
    // Each group gets an equal column and each counted node an equal height, so the tallest column
    // fills the area exactly.
    const float column = (histMax.x - histMin.x) / getNumGroups();
    const float unit = (histMax.y - histMin.y) / m;
    std::map<int, int> stacked;
    // Stacked from the lowest shown rank upward, so rank 0 ends at the top of each column. With
    // histMin.y = 30 and unit = 10, rank 1 with 2 nodes spans 30 to 50 and rank 0 with 3 spans 50
    // to 80.
    for (int rank = n - 1; rank >= 0; --rank) {
        const moxNodeContribution& contribution = contributions[rank];
        for (auto const& [group, count] : contribution.groupCounts) {
            auto found = groupColumn.find(group);
            if (found == groupColumn.end())
                continue;
            int& below = stacked[group];
            const float x0 = histMin.x + found->second * column;
            const float y0 = histMin.y + below * unit;
            histItems.push_back(MoxSGHistItem{group, contribution.id, rank, makeVec2f(x0, y0),
                                              makeVec2f(x0 + 0.85f * column, y0 + count * unit)});
            below += count;
        }
    }
}

int MoxSubgraphDisplayWidget::getHistItem(int const& node, int const& group) const {
    // Returns the first bar for this node and group, or -1 when none matches.
    for (int i = 0; i < int(histItems.size()); ++i) {
        if (histItems[i].node == node && histItems[i].group == group)
            return i;
    }
    return -1;
}

void MoxSubgraphDisplayWidget::updateSelectedHistItem() {
    // Both lists are cleared first, so an index out of range leaves no selection.
    selectedHONodes.clear();
    coveredHONodes.clear();
    if (selectedHistItem >= 0 && selectedHistItem < int(histItems.size())) {
        const MoxSGHistItem& item = histItems[selectedHistItem];
        selectedHONodes.push_back(item.node);
        auto const& next = getCurrentDisplayTracingContent().next;
        auto reached = next.find(item.node);
        if (reached != next.end()) {
            // Covered nodes are those the trace reaches from the selected node that lie in the
            // bar's group; ids outside the groups list are skipped.
            for (int id : reached->second) {
                if (id >= 0 && id < int(groups.size()) && groups[id] == item.group)
                    coveredHONodes.push_back(id);
            }
        }
        // Sorted for the binary search in isNodeHighlighted.
        std::sort(coveredHONodes.begin(), coveredHONodes.end());
    }
    updateDisplayLabels();
}

// ---------------------------------------------------------------------------------------------
// Labels

void MoxSubgraphDisplayWidget::initLabels() {
    std::vector<int> traced;
    tracedNodes(traced);
    HighOrderNetwork* network = dataSet != nullptr ? dataSet->getMox() : nullptr;
    // One label per traced node; labels, labelNodes and traced share indices, and labelOrder lists
    // those indices by weight.
    labels.assign(traced.size(), DisplayLabel{makeVec2f(0.0f, 0.0f), makeVec2f(0.0f, 0.0f), ""});
    labelNodes = traced;
    std::vector<sortElemDec> priority;
    for (int k = 0; k < int(traced.size()); ++k) {
        const int node = traced[k];
        labels[k].text = dataSet != nullptr ? dataSet->getHONodeName(node) : std::string();
        updateLabelSize(labels[k], fontSize);
        // The weight that ranks a label follows the trace direction: out-going weight for forward
        // traces, in-coming for backward, 0 without a network.
        const float weight = network == nullptr ? 0.0f
                             : traceForward     ? network->getNodeOutGoingWeight(node)
                                                : network->getNodeInComingWeight(node);
        priority.push_back(makeSortElemDec(weight, k));
    }
    std::sort(priority.begin(), priority.end());
    labelOrder.clear();
    for (const sortElemDec& entry : priority)
        labelOrder.push_back(entry.index);
}

void MoxSubgraphDisplayWidget::updateDisplayLabels() {
    std::vector<int> selected, covered, others;
    for (int k : labelOrder) {
        const int node = labelNodes[k];
        // Labels of nodes outside the view or without a position are not candidates.
        if (!isNodeDisplayed(node))
            continue;
        updateLabelSize(labels[k], fontSize);
        updateLabelPos(labels[k], getNodeScreenPos(node), 15.0f);
        if (isNodeSelected(node))
            selected.push_back(k);
        else if (isNodeHighlighted(node))
            covered.push_back(k);
        else
            others.push_back(k);
    }
    // Candidates are passed selected first, then covered, then the rest, each group still in
    // weight order.
    selected.insert(selected.end(), covered.begin(), covered.end());
    selected.insert(selected.end(), others.begin(), others.end());
    computeNonOverlapLabelList(shownLabels, selected, labels, labelMargin);
}

// ---------------------------------------------------------------------------------------------
// Trace layout and geometry

void MoxSubgraphDisplayWidget::updateTracePositions() {
    std::vector<int> traced;
    tracedNodes(traced);
    const int n = int(traced.size());
    // getItemIndex gives each traced node its row in the distance matrix and its slot in
    // tracePositions.
    traceIndex.clear();
    for (int node : traced)
        getItemIndex(traceIndex, node);

    // Every pair starts at the 1e30 fill; only pairs joined by a traced edge get distance 1, in
    // both directions.
    MatrixData<float> distances(n, n, 1e30f);
    HighOrderNetwork* network = dataSet != nullptr ? dataSet->getMox() : nullptr;
    if (network != nullptr) {
        for (auto const& entry : getCurrentDisplayTracingContent().edgeFlow) {
            // A trace made on an earlier network may name edges this one does not have.
            if (entry.first < 0 || entry.first >= network->getNumEdges())
                continue;
            const HighOrderEdge& edge = network->getEdge(entry.first);
            auto a = traceIndex.find(edge.from);
            auto b = traceIndex.find(edge.to);
            if (a == traceIndex.end() || b == traceIndex.end())
                continue;
            distances[b->second][a->second] = 1.0f;
            distances[a->second][b->second] = 1.0f;
        }
    }

    printMessage("Computing layout for %d nodes. ", n);
    MatrixData<float> layout(n, 2);
    stressMajorization(distances.getMatrixPointer(), layout.getMatrixPointer(), n, 2, true);
    printMessage("Finished.\n");

    tracePositions.resize(n);
    for (int i = 0; i < n; ++i)
        tracePositions[i] = makeVec2f(layout[0][i], layout[1][i]);
    printMessage("Fitting points to the current layout. ");
    // The computed layout is fitted to the current view rectangle, so it fills what is shown at
    // the moment it is made.
    scalePointSet(tracePositions, viewMin, viewMax, true);
    printMessage("Finished.\n");
}

vec2f MoxSubgraphDisplayWidget::getHONodePosition(int const& node) const {
    // Uses whichever layout the panes draw in the main area.
    return getHONodePosition(node, traceNodeOnly);
}

bool MoxSubgraphDisplayWidget::hasPosition(int const& node, bool const& inTraceLayout) const {
    return isHONodePositionKnown(getHONodePosition(node, inTraceLayout));
}

vec2f MoxSubgraphDisplayWidget::getHONodePosition(int const& node, bool const& inTraceLayout) const {
    // Returned for a node with no entry in the chosen layout; callers test such results with
    // isHONodePositionKnown.
    const vec2f outside = makeVec2f(-1.0f, -1.0f);
    if (inTraceLayout) {
        auto found = traceIndex.find(node);
        if (found == traceIndex.end() || found->second >= int(tracePositions.size()))
            return outside;
        return tracePositions[found->second];
    }
    return node >= 0 && node < int(positions.size()) ? positions[node] : outside;
}

bool MoxSubgraphDisplayWidget::isNodeDisplayed(int const& node) const {
    const vec2f p = getHONodePosition(node);
    if (!isHONodePositionKnown(p))
        return false;
    // Strict bounds: a node exactly on the view's edge counts as not displayed and gets no label.
    return viewMin.x < p.x && p.x < viewMax.x && viewMin.y < p.y && p.y < viewMax.y;
}

vec2f MoxSubgraphDisplayWidget::getNodeScreenPos(int const& node) const {
    // Linear map from the view rectangle to pixels; screenToWorld is its inverse, and the pair
    // only agree while viewMin..viewMax is the shown area.
    const vec2f p = getHONodePosition(node);
    return makeVec2f(interpolate(viewMin.x, viewMax.x, p.x, 0.0f, float(width)),
                     interpolate(viewMin.y, viewMax.y, p.y, 0.0f, float(height)));
}

vec2f MoxSubgraphDisplayWidget::screenToWorld(const vec2f& p) const {
    return makeVec2f(interpolate(0.0f, float(width), p.x, viewMin.x, viewMax.x),
                     interpolate(0.0f, float(height), p.y, viewMin.y, viewMax.y));
}

bool MoxSubgraphDisplayWidget::isNodeSelected(int const& node) const {
    // Binary search: selectedHONodes holds at most one node, set by updateSelectedHistItem.
    return std::binary_search(selectedHONodes.begin(), selectedHONodes.end(), node);
}

bool MoxSubgraphDisplayWidget::isNodeHighlighted(int const& node) const {
    // Binary search: coveredHONodes is sorted when it is filled in updateSelectedHistItem.
    return std::binary_search(coveredHONodes.begin(), coveredHONodes.end(), node);
}

// ---------------------------------------------------------------------------------------------
// Drawing

void MoxSubgraphDisplayWidget::display() {
    beginSmoothDrawing();
    // Panes, legend and labels are drawn in world units; loadPixelProjection then switches to
    // pixels for the histogram, slider and boundary.
    setProjection(viewMin.x, viewMax.x, viewMin.y, viewMax.y);
    glDisable(GL_LIGHTING);

    drawPanes();
    drawLegend();
    drawLabels();
    drawMouseOverLabel();

    loadPixelProjection();
    drawContribution();
    drawDifferenceCurve();
    drawBoundary(6);
    glPopAttrib();
}

void MoxSubgraphDisplayWidget::drawPanes() {
    // In the trace layout the main area shows the traced nodes and the corner, unless overlay is
    // None, shows the full layout with the trace on it. Otherwise overlay 0 draws all nodes under
    // the trace, 1 puts all nodes in the corner, and 2 draws the trace alone.
    if (traceNodeOnly) {
        if (overlay != 2) {
            setViewport(0.0f, 0.4f, 0.6f, 1.0f);
            drawAllHONodes();
            // The corner pane shows the trace where the nodes sit in the full layout.
            drawTracing(false);
            // Restores the full viewport before the main pane is drawn.
            setViewport();
        }
        drawTracing(true);
    } else if (overlay == 0) {
        drawAllHONodes();
        drawTracing(false);
    } else if (overlay == 1) {
        drawTracing(false);
        setViewport(0.0f, 0.4f, 0.6f, 1.0f);
        drawAllHONodes();
        setViewport();
    } else {
        drawTracing(false);
    }
}

void MoxSubgraphDisplayWidget::drawAllHONodes() {
    glPushAttrib(GL_ENABLE_BIT | GL_POINT_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT);
    enableFlatBlending();
    glPointSize(1.2f);
    glBegin(GL_POINTS);
    for (int i = 0; i < int(positions.size()); ++i) {
        if (!isHONodePositionKnown(positions[i]))
            continue;
        // Nodes without a group entry take the colour of group 0.
        glColor(getD3Color(i < int(groups.size()) ? groups[i] : 0));
        glVertex(positions[i]);
    }
    glEnd();
    glPopAttrib();
}

void MoxSubgraphDisplayWidget::drawTracing(bool const& inTraceLayout) {
    if (dataSet == nullptr || dataSet->getMox() == nullptr)
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT);
    enableFlatBlending();
    const float step = animationStep;
    moxTracingRecord& shown = getCurrentDisplayTracingContent();
    drawTracedEdges(shown, step, inTraceLayout);

    // Nodes grow with the square root of zoom and the minimum alphas rise when zoom is below 1. At
    // zoom 4 the radius is 6 and m1 0.2; at zoom 0.25 the radius is 1.5, m1 0.4 and m2 0.8.
    const float radius = 3.0f * std::sqrt(zoom);
    const float m1 = zoom > 1.0f ? 0.2f : 0.2f / std::sqrt(zoom);
    const float m2 = zoom > 1.0f ? 0.4f : 0.4f / std::sqrt(zoom);
    FlatBatch batch(*this);
    // Difference colouring only when the combined part of a difference trace is shown; a single
    // part or a plain network uses nodeColor.
    if (isDifferenceShown() && legendChoice == 0)
        drawDifferenceNodes(shown, radius, m1, m2, step, inTraceLayout);
    else
        drawPlainNodes(shown, radius, m1, m2, step, inTraceLayout);
    // Selected nodes come last so they lie on top of the others.
    drawSelectedNodes(radius, step, inTraceLayout);
    glPopAttrib();
}

void MoxSubgraphDisplayWidget::drawTracedEdges(moxTracingRecord& shown, float const& step,
                                               bool const& inTraceLayout) {
    HighOrderNetwork* network = dataSet->getMox();
    const float a = 3.0f * edgeOpacity;
    const float lo = 0.05f * edgeOpacity;
    const float hi = 0.15f * edgeOpacity;
    glLineWidth(1.0f);
    glBegin(GL_LINES);
    for (auto const& [edgeId, flow] : shown.edgeFlow) {
        // A trace made on an earlier network may name edges this one does not have.
        if (edgeId < 0 || edgeId >= network->getNumEdges())
            continue;
        const HighOrderEdge& edge = network->getEdge(edgeId);
        if (!hasPosition(edge.from, inTraceLayout) || !hasPosition(edge.to, inTraceLayout))
            continue;
        // Alpha is three times the flow, clamped between 5% and 15% of the edge opacity; at
        // opacity 1, flow 0.02 gives 0.06 and flow 0.1 is cut to 0.15, all scaled by the animation
        // step.
        glColor(makeVec4f(0.0f, 0.0f, 0.0f, clamp(flow * a, lo, hi) * step));
        glVertex(getHONodePosition(edge.from, inTraceLayout));
        glVertex(getHONodePosition(edge.to, inTraceLayout));
    }
    glEnd();
}

void MoxSubgraphDisplayWidget::drawDifferenceNodes(moxTracingRecord& shown, float const& radius,
                                                   float const& m1, float const& m2, float const& step,
                                                   bool const& inTraceLayout) {
    const vec4f grey = makeVec4f(0.6f, 0.6f, 0.6f, 1.0f);
    for (auto const& [node, mass] : shown.mass) {
        if (isNodeSelected(node) || isNodeHighlighted(node) || !hasPosition(node, inTraceLayout))
            continue;
        // Selected and covered nodes are skipped here and drawn afterwards, so no node is drawn
        // twice.
        const float v = 10.0f * mass;
        // With a histogram item chosen every other node is grey, changed or not; otherwise a node
        // whose mass is the same in both traces did not change and is left out.
        vec4f fill = grey;
        if (selectedHONodes.empty() && !ColorMap::getDifferenceColor(v, positiveColor, negativeColor, fill))
            continue;
        // Alpha grows with the scaled mass but stays at least m1 and at most 1; a mass of 0.05
        // gives v = 0.5 and an alpha of 0.5 times the step.
        const float alpha = clamp(std::fabs(v), m1, 1.0f) * step;
        fill.w = alpha;
        drawCircle(getHONodePosition(node, inTraceLayout), radius, fill, 0.5f,
                   makeVec4f(0.0f, 0.0f, 0.0f, alpha));
    }
    for (int node : coveredHONodes) {
        if (!hasPosition(node, inTraceLayout))
            continue;
        auto found = shown.mass.find(node);
        // Covered nodes use half the scale of the others and the higher floor m2, so they stay
        // visible at small mass.
        const float d = found == shown.mass.end() ? 0.0f : 5.0f * found->second;
        vec4f fill;
        if (!ColorMap::getDifferenceColor(d, positiveColor, negativeColor, fill))
            continue;
        const float alpha = clamp(std::fabs(d), m2, 1.0f) * step;
        fill.w = alpha;
        drawCircle(getHONodePosition(node, inTraceLayout), radius, fill, 0.5f,
                   makeVec4f(0.0f, 0.0f, 0.0f, alpha));
    }
}

void MoxSubgraphDisplayWidget::drawPlainNodes(moxTracingRecord& shown, float const& radius, float const& m1,
                                              float const& m2, float const& step, bool const& inTraceLayout) {
    for (auto const& [node, mass] : shown.mass) {
        if (isNodeSelected(node) || isNodeHighlighted(node) || !hasPosition(node, inTraceLayout))
            continue;
        // A mass of 0.02 gives 0.1, raised to m1 = 0.2 at zoom 1, then scaled by the animation
        // step.
        const float alpha = std::max(5.0f * mass, m1) * step;
        drawCircle(getHONodePosition(node, inTraceLayout), radius, makeVec4f(makeVec3f(nodeColor), alpha),
                   0.5f, makeVec4f(0.0f, 0.0f, 0.0f, alpha));
    }
    for (int node : coveredHONodes) {
        if (!hasPosition(node, inTraceLayout))
            continue;
        auto found = shown.mass.find(node);
        const float d = found == shown.mass.end() ? 0.0f : 5.0f * found->second;
        // A covered node not in the shown trace gets d = 0 and is drawn at the floor m2.
        const float alpha = std::max(d, m2) * step;
        drawCircle(getHONodePosition(node, inTraceLayout), radius,
                   makeVec4f(makeVec3f(coveredNodeColor), alpha), 0.5f, makeVec4f(0.0f, 0.0f, 0.0f, alpha));
    }
}

void MoxSubgraphDisplayWidget::drawSelectedNodes(float const& radius, float const& step,
                                                 bool const& inTraceLayout) {
    for (int node : selectedHONodes) {
        if (hasPosition(node, inTraceLayout))
            drawCircle(getHONodePosition(node, inTraceLayout), 1.5f * radius, contributeNodeColor, 0.5f,
                       makeVec4f(0.0f, 0.0f, 0.0f, step));
    }
}

Area MoxSubgraphDisplayWidget::getLegendCell(int const& entry) const {
    // Three cells side by side, 10 pixels in from the right edge and 15 below the slider's band.
    const float cell = 30.0f;
    // Entry 0 starts 100 pixels from the right, entry 1 at 70 and entry 2 at 40, all 120 pixels
    // below the top.
    return Area{makeVec2f(width - 100.0f + cell * entry, height - 120.0f), makeVec2f(cell, cell)};
}

void MoxSubgraphDisplayWidget::drawLegend() {
    if (!hasDifferenceTrace())
        return;
    for (int entry = 2; entry >= 0; --entry) {
        const Area cell = getLegendCell(entry);
        // The cells are defined in pixels but drawn under the world projection; since one pixel
        // spans zoom world units, sizes times zoom keep the squares the same on screen.
        const vec2f centre = screenToWorld(cell.pos + 0.5f * cell.size);
        // The chosen entry gets a 30-pixel black square behind its 24-pixel one, which shows as a
        // 3-pixel border.
        if (entry == legendChoice)
            drawSquare(centre, cell.size.x * zoom, kBlack, 0.0f, kBlack);
        if (entry == 2)
            drawSquare(centre, 24.0f * zoom, negativeColor, 0.0f, kBlack);
        else if (entry == 1)
            drawSquare(centre, 24.0f * zoom, positiveColor, 0.0f, kBlack);
        else
            drawSquareLeftRight(centre, 24.0f * zoom, positiveColor, negativeColor, 0.0f, kBlack);
    }
}

void MoxSubgraphDisplayWidget::drawLabels() {
    // Labels are hidden below a font size of 1 and while the animation step is under 0.8.
    if (fontSize < 1.0f || animationStep < 0.8f)
        return;
    for (int k : shownLabels)
        drawText(labels[k].pos, labels[k].text, fontSize, 10.0f, kBlack);
}

void MoxSubgraphDisplayWidget::drawMouseOverLabel() {
    if (hoverNode < 0 || dataSet == nullptr || !hasPosition(hoverNode, traceNodeOnly))
        return;
    DisplayLabel label{makeVec2f(0.0f, 0.0f), makeVec2f(0.0f, 0.0f), dataSet->getHONodeName(hoverNode)};
    updateLabelSize(label, fontSize);
    updateLabelPos(label, getNodeScreenPos(hoverNode), 15.0f);
    // The pale box reaches 0.3 of the font size beyond the label on every side; the box is
    // converted to world units, as the projection in force at this point expects.
    const vec2f pad = makeVec2f(0.3f * fontSize, 0.3f * fontSize);
    drawRect(screenToWorld(label.pos - pad), screenToWorld(label.pos + label.size + pad),
             makeVec4f(1.0f, 1.0f, 0.878f, 1.0f), 1.0f, kBlack);
    drawText(label.pos, label.text, fontSize, 10.0f, kBlack);
}

void MoxSubgraphDisplayWidget::drawContribution() {
    FlatBatch batch(*this);
    for (int i = 0; i < int(histItems.size()); ++i) {
        // The selected bar is drawn after the others, with a thicker red outline, so it lies on
        // top; bars are coloured by rank.
        if (i != selectedHistItem)
            drawRect(histItems[i].min, histItems[i].max, getD3Color(histItems[i].rank), 1.0f, kBlack);
    }
    if (selectedHistItem >= 0 && selectedHistItem < int(histItems.size())) {
        const MoxSGHistItem& item = histItems[selectedHistItem];
        drawRect(item.min, item.max, getD3Color(item.rank), 2.0f, makeVec4f(1.0f, 0.0f, 0.0f, 1.0f));
    }
}

void MoxSubgraphDisplayWidget::drawDifferenceCurve() {
    const int n = getNumNetworks();
    // With fewer than two networks there is nothing to compare or slide between.
    if (n < 2)
        return;
    const float cell = float(width) / n;
    for (int i = 0; i < n; ++i) {
        // Cells whose index modulo 7 is 5 or 6 take the tinted colour; every cell covers 7% to 93%
        // of its width.
        const bool tinted = i % 7 == 5 || i % 7 == 6;
        drawRect(
            makeVec2f(cell * (i + 0.07f), height - kSliderBand), makeVec2f(cell * (i + 0.93f), float(height)),
            tinted ? makeVec4f(0.4f, 0.4f, 0.0f, 0.3f) : makeVec4f(0.3f, 0.3f, 0.3f, 0.3f), 0.0f, kBlack);
    }
    drawSliderCurves(n, cell);

    // The slider line follows the pointer while dragged; the compare network's line is drawn only
    // while a difference network is shown.
    drawLine(makeVec2f(sliderX, float(height)), makeVec2f(sliderX, height - kSliderBand), 2.0f,
             positiveColor);
    if (isDifferenceShown()) {
        const float x = getNetworkTimeSliderWidth(compareNetwork);
        drawLine(makeVec2f(x, float(height)), makeVec2f(x, height - kSliderBand), 2.0f, negativeColor);
        drawNetworkLabel(makeVec2f(x, float(height)), getNetworkId(makeVec2f(x, float(height))));
    }
    const vec2f anchor = makeVec2f(sliderX, height - kSliderBand);
    drawNetworkLabel(anchor, getNetworkId(anchor));
}

void MoxSubgraphDisplayWidget::drawSliderCurves(int const& n, float const& cell) {
    // The current network index is clamped into 0..n-1 before it selects the row of differences.
    const int k = std::min(std::max(currentNetwork, 0), n - 1);
    const std::vector<float>& fromCurrent = dataSet->getDifferenceFromNetwork(k);
    const std::vector<float>& neighbours = dataSet->getDifferenceBetweenNeighborNetworks();
    // Maps a difference of 0.55 to 70 pixels below the top and 0.8 to 15 below, linearly.
    auto y = [this](float v) { return interpolate(0.55f, 0.8f, v, height - 70.0f, height - 15.0f); };
    // Never reads past the network count or the data's own lengths.
    const int rowLength = std::min(n, int(fromCurrent.size()));
    const int steps = std::min(n - 1, int(neighbours.size()));

    glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT);
    enableFlatBlending();
    glColor3f(0.2f, 0.2f, 0.2f);
    glLineWidth(1.5f);
    // The current network's own point is left out, and the line is not carried across it.
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i < rowLength; ++i) {
        if (i == k) {
            glEnd();
            glBegin(GL_LINE_STRIP);
            continue;
        }
        glVertex2f(cell * (i + 0.5f), y(fromCurrent[i]));
    }
    glEnd();
    glPointSize(5.0f);
    glBegin(GL_POINTS);
    for (int i = 0; i < rowLength; ++i) {
        if (i != k)
            glVertex2f(cell * (i + 0.5f), y(fromCurrent[i]));
    }
    glEnd();

    glColor(getD3Color(1));
    glBegin(GL_LINE_STRIP);
    // Each difference between neighbours sits on the border between their cells; with 4 networks
    // of 200 pixels the points lie at 200, 400 and 600.
    for (int j = 0; j < steps; ++j)
        glVertex2f(cell * (j + 1), y(neighbours[j]));
    glEnd();
    glBegin(GL_POINTS);
    for (int j = 0; j < steps; ++j)
        glVertex2f(cell * (j + 1), y(neighbours[j]));
    glEnd();
    glPopAttrib();
}

void MoxSubgraphDisplayWidget::drawNetworkLabel(const vec2f& anchor, int const& network) {
    DisplayLabel label{anchor, makeVec2f(0.0f, 0.0f), dataSet->getMoxName(network)};
    updateLabelSize(label, fontSize);
    // The label is laid out from the anchor with an offset of one font size.
    updateLabelPos(label, label.pos, fontSize);
    drawText(label.pos, label.text, fontSize, 10.0f, kBlack);
}

// ---------------------------------------------------------------------------------------------
// Hit tests

bool MoxSubgraphDisplayWidget::clickLegend(const vec2f& p) {
    if (!hasDifferenceTrace())
        return false;
    // Neighbouring cells share their border, which belongs to the right one.
    for (int entry = 2; entry >= 0; --entry) {
        const Area cell = getLegendCell(entry);
        if (inBound(p, cell.pos, cell.pos + cell.size)) {
            // The choice changes which part of the trace is shown, so updateTracingDisplay
            // rebuilds bars and labels and announces "Trace"; returning true ends the left release
            // here.
            legendChoice = entry;
            // The trace now shown may lack the node under the pointer.
            if (getCurrentDisplayTracingContent().mass.count(hoverNode) == 0)
                hoverNode = -1;
            updateTracingDisplay();
            redraw();
            return true;
        }
    }
    return false;
}

int MoxSubgraphDisplayWidget::getMouseOverNode(const vec2f& p) {
    const vec2f target = screenToWorld(p);
    int best = -1;
    float bestDistance = 0.0f;
    // Finds the nearest traced node in world units, so the hover radius on screen is
    // kHoverDistance divided by zoom pixels: 5 pixels at zoom 2.
    for (auto const& entry : getCurrentDisplayTracingContent().mass) {
        // A node drawn nowhere cannot be under the cursor.
        if (!hasPosition(entry.first, traceNodeOnly))
            continue;
        const float d = length(getHONodePosition(entry.first) - target);
        if (best < 0 || d < bestDistance) {
            best = entry.first;
            bestDistance = d;
        }
    }
    return best >= 0 && bestDistance <= kHoverDistance ? best : -1;
}

int MoxSubgraphDisplayWidget::getMouseOverHistItem(const vec2f& p) const {
    // Returns -1 outside the histogram area or when the point falls on no bar.
    if (!inBound(p, histMin, histMax))
        return -1;
    for (int i = 0; i < int(histItems.size()); ++i) {
        if (histItems[i].contains(p))
            return i;
    }
    return -1;
}

bool MoxSubgraphDisplayWidget::isTimeSliderClicked(const vec2f& p) const {
    // The slider answers only with two or more networks, the same test drawDifferenceCurve uses to
    // draw it.
    return getNumNetworks() >= 2 && p.y > height - kSliderBand;
}

int MoxSubgraphDisplayWidget::getNetworkId(const vec2f& p) const {
    const int n = getNumNetworks();
    if (n <= 0)
        return 0;
    const float cell = float(width) / n;
    // The expression reduces to the cell holding x, truncated; width 800 with 4 networks puts x =
    // 450 in cell 2, and clamping keeps points beyond either end in the first or last cell.
    return clamp(int((p.x - 0.5f * cell) / cell + 0.5f), 0, n - 1);
}

// ---------------------------------------------------------------------------------------------
// Input

void MoxSubgraphDisplayWidget::mousePressEvent(const MouseEvent& e) {
    // A left press in the slider's band starts a drag, which the move and release handlers then
    // follow.
    if (e.button == 1 && isTimeSliderClicked(e.pos))
        sliderDragging = true;
    DisplayWidget::mousePressEvent(e);
}

void MoxSubgraphDisplayWidget::mouseMoveEvent(const MouseEvent& e) {
    // The button comes from the earlier event, which the base handler updates only at the end of
    // this method.
    const int button = previousMouseEvent.button;
    if (button == 1) {
        if (sliderDragging)
            sliderX = e.pos.x;
    } else if (button == 2) {
        // Panning moves the view opposite the pointer, scaled by zoom, so the content stays under
        // the pointer: 10 pixels right moves the view 10 times zoom world units left.
        const vec2f shift = zoom * (previousMouseEvent.pos - e.pos);
        viewMin += shift;
        viewMax += shift;
        updateDisplayLabels();
        redraw();
    } else {
        // With no button held only the hover node is updated; no repaint is requested here.
        hoverNode = getMouseOverNode(e.pos);
    }
    DisplayWidget::mouseMoveEvent(e);
}

void MoxSubgraphDisplayWidget::mouseReleaseEvent(const MouseEvent& e) {
    const int button = previousMouseEvent.button;
    if (button == 1)
        releaseLeft(e);
    else if (button == 3)
        releaseRight(e);
    DisplayWidget::mouseReleaseEvent(e);
}

void MoxSubgraphDisplayWidget::releaseLeft(const MouseEvent& e) {
    if (sliderDragging) {
        // The slider snaps to the centre of the cell it was released over, and that network
        // becomes current before the trace is restarted on it.
        currentNetwork = getNetworkId(e.pos);
        sliderX = getNetworkTimeSliderWidth(currentNetwork);
        dataSet->setNetwork(currentNetwork);
        sliderDragging = false;
        followNetworkChange();
        return;
    }
    if (clickLegend(e.pos))
        return;
    selectedHistItem = getMouseOverHistItem(e.pos);
    // A release on no bar clears the selection without announcing it or repainting.
    if (selectedHistItem < 0) {
        selectedHONodes.clear();
        coveredHONodes.clear();
        return;
    }
    updateSelectedHistItem();
    // Other views are told of the new selection after the covered nodes are known.
    MessageCenter::sharedCenter()->processMessage("Select Hist Item", name);
    redraw();
}

void MoxSubgraphDisplayWidget::releaseRight(const MouseEvent& e) {
    clearMenuItem();
    focusNode = getMouseOverNode(e.pos);
    if (isTimeSliderClicked(e.pos)) {
        // The network under the pointer is kept for the menu callback, as the menu choice arrives
        // later.
        addMenuItem("Compare Network", true, kNoColor);
        pickedNetwork = getNetworkId(e.pos);
    }
    if (focusNode < 0) {
        addMenuItem("Reset View", true, kNoColor);
    } else {
        addMenuItem("Set Focus", true, kNoColor);
        // selectedFONodes becomes the focus node's place; "Set Focus" itself reaches the message
        // center through menuCallback.
        distinctCurrentPlaces(selectedFONodes, {focusNode});
    }
}

void MoxSubgraphDisplayWidget::menuCallback(const std::string& text) {
    if (text == "Reset View") {
        resetView();
    } else if (text == "Compare Network") {
        if (dataSet == nullptr)
            return;
        compareNetwork = pickedNetwork;
        // The current network is compared with the one picked on the slider, and the trace
        // restarts on the resulting network.
        dataSet->setNetwork(currentNetwork, compareNetwork);
        followNetworkChange();
    } else {
        // Any other entry, such as "Set Focus", is passed to the message center under this view's
        // name.
        MessageCenter::sharedCenter()->processMessage(text, name);
    }
}

void MoxSubgraphDisplayWidget::mouseLeaveEvent() {
    // Repaints only when a hover label was shown.
    if (hoverNode < 0)
        return;
    hoverNode = -1;
    redraw();
}

void MoxSubgraphDisplayWidget::wheelEvent(const float& delta, const vec2f& pos) {
    const vec2f anchor = screenToWorld(pos);
    wheelSum += delta;
    // The accumulated wheel amount sets zoom directly: +1000 gives 2 and -500 gives 0.5, and both
    // branches give 1 at zero, so zoom changes smoothly across it.
    zoom = wheelSum > 0.0f ? 1.0f + wheelSum / 1000.0f : 1.0f / (1.0f - wheelSum / 500.0f);
    // The world point that was under the pointer stays under it, because screenToWorld(pos) is
    // viewMin plus zoom times pos.
    viewMin = anchor - zoom * pos;
    viewMax = anchor + zoom * (makeVec2f(float(width), float(height)) - pos);
    updateDisplayLabels();
    redraw();
}

// ---------------------------------------------------------------------------------------------
// Parameters

void MoxSubgraphDisplayWidget::onDataItemChanged(const std::string& changed) {
    // Names that are not this view's settings are ignored.
    if (settings.apply(changed))
        redraw();
}
