// The subgraph view: every higher-order node of the data set as a point, the flow traced forward or
// backward from a selection made elsewhere drawn on top, a stacked histogram of how the traced
// nodes pass their flow on to the node groups, a legend choosing among the three traces of a
// difference network, and a time slider that changes or compares the data set's networks.
#ifndef MOXVIEW_MOX_SUBGRAPH_DISPLAY_WIDGET_H
#define MOXVIEW_MOX_SUBGRAPH_DISPLAY_WIDGET_H

#include "DisplayWidget.h"

#include <map>
#include <string>
#include <vector>

#include "DataUser.h"
#include "MoxSGHistItem.h"
#include "moxTracingRecord.h"
#include "ViewSettings.h"
#include "typeOperation.h"

class HighOrderNetworkData;
class QWidget;

class MoxSubgraphDisplayWidget : public DisplayWidget, public DataUser {
public:
    MoxSubgraphDisplayWidget(int x, int y, int w, int h, std::string name);

    // Set-up, in this order, before the view is hosted.
    void setData(HighOrderNetworkData* data);
    // One position and one group per node id of the data set, fitted into the view per axis; an
    // axis on which all positions agree is centred. A node with the unknown position
    // (HighOrderNetworkData.h) stays out of the fitted bounds and is not drawn.
    void setMoxAttribs(std::vector<vec2f>& positions, std::vector<int>& groups);
    QWidget* createPanel(QWidget* parent);

    // Selections from the other views. Each restarts the trace, runs its first step and sends
    // "Trace" before returning.
    void setSelectedHOSubgraph(std::vector<int> const& ids);
    void setSelectedSubgraph(std::vector<int> const& foIds);
    // Only kept; nothing reads it.
    void setSelectedSubgraph(std::map<vec2i, float> const& edges);

    // Read back by the message center. The first returns the view's own list.
    std::vector<int>& getSelectedFONodes() { return selectedFONodes; }
    void getCoveredFONodes(std::vector<int>& out);
    void getCoveredHONodes(std::vector<int>& out);
    void getTracingFONode(std::vector<int>& others, std::vector<int>& contributing,
                          std::vector<int>& covered);

    // Animation progress 0..1: scales the trace's opacities and gates the labels.
    void setAnimateStep(float const& step) { animationStep = step; }

    // View base overrides
    void init() override {}
    void display() override;
    void menuCallback(const std::string& text) override;
    void mousePressEvent(const MouseEvent& e) override;
    void mouseMoveEvent(const MouseEvent& e) override;
    void mouseReleaseEvent(const MouseEvent& e) override;
    void wheelEvent(const float& delta, const vec2f& pos) override;
    void mouseLeaveEvent() override;
    void onDataItemChanged(const std::string& name) override;

    // Tracing and what is derived from a trace
    void trace();
    moxTracingRecord& getCurrentDisplayTracingContent();
    void updateTracingDisplay();
    int getMaxContributionCount() const;
    int getNumGroups() const { return int(groupColumn.size()); }
    void genHistItems();
    int getHistItem(int const& node, int const& group) const;
    void updateSelectedHistItem();
    void initLabels();
    void updateDisplayLabels();
    void updateTracePositions();

    // Geometry: node positions in view units, screen positions in view pixels.
    void resetView();
    float getNetworkTimeSliderWidth(int const& i) const;
    // In the layout shown now: the trace layout while ".Trace Node Only" is on.
    vec2f getHONodePosition(int const& node) const;
    // In the trace layout or the attribute layout; (-1, -1) for a node that layout lacks, and the
    // unknown position for a node that the attribute file gives none.
    vec2f getHONodePosition(int const& node, bool const& inTraceLayout) const;
    // False in the attribute layout for a node that the attribute file gives no position: such a
    // node is drawn nowhere there.
    bool hasPosition(int const& node, bool const& inTraceLayout) const;
    bool isNodeDisplayed(int const& node) const;
    vec2f getNodeScreenPos(int const& node) const;
    vec2f screenToWorld(const vec2f& p) const;
    bool isNodeSelected(int const& node) const;
    bool isNodeHighlighted(int const& node) const;

    // Hit tests, p in view pixels
    bool clickLegend(const vec2f& p);
    // The legend square of entry 0, 1 or 2 in view pixels, as drawn and as hit by a click.
    Area getLegendCell(int const& entry) const;
    int getMouseOverNode(const vec2f& p);
    int getMouseOverHistItem(const vec2f& p) const;
    bool isTimeSliderClicked(const vec2f& p) const;
    int getNetworkId(const vec2f& p) const;

    // State, for the views' tests and diagnostics
    const moxDiffTracingRecord& getTraceRecord() const { return traceRecord; }
    int getLegendChoice() const { return legendChoice; }
    const std::vector<moxNodeContribution>& getContributions() const { return contributions; }
    const std::vector<MoxSGHistItem>& getHistItems() const { return histItems; }
    int getSelectedHistItem() const { return selectedHistItem; }
    const std::vector<int>& getSelectedHONodes() const { return selectedHONodes; }
    const std::vector<int>& getHighlightedHONodes() const { return coveredHONodes; }
    const std::vector<DisplayLabel>& getLabels() const { return labels; }
    const std::vector<int>& getLabelNodes() const { return labelNodes; }
    const std::vector<int>& getLabelOrder() const { return labelOrder; }
    const std::vector<int>& getShownLabels() const { return shownLabels; }
    const std::vector<vec2f>& getPositions() const { return positions; }
    const std::map<int, int>& getGroupColumn() const { return groupColumn; }
    vec2f getViewMin() const { return viewMin; }
    vec2f getViewMax() const { return viewMax; }
    float getZoom() const { return zoom; }
    vec2f getHistMin() const { return histMin; }
    vec2f getHistMax() const { return histMax; }
    float getSliderX() const { return sliderX; }
    int getCurrentNetwork() const { return currentNetwork; }
    int getCompareNetwork() const { return compareNetwork; }
    bool isSliderDragging() const { return sliderDragging; }
    int getFocusNode() const { return focusNode; }
    int getHoverNode() const { return hoverNode; }
    float getAnimateStep() const { return animationStep; }

protected:
    void drawAllHONodes();
    void drawTracing(bool const& inTraceLayout);
    void drawLegend();
    void drawLabels();
    void drawMouseOverLabel();
    void drawContribution();
    void drawDifferenceCurve();

private:
    std::vector<ViewSettings::Setting> settingsTable();
    // Traces from the front just set, with the world rectangle reset.
    void startNewTrace();
    // Starts the trace again from its start nodes on the current network.
    void traceFromStart();
    // Tells the other views that the data set shows another network; the trace follows.
    void followNetworkChange();
    bool isDifferenceShown();
    bool hasDifferenceTrace() const;
    // Nodes that have both a position and a group: drawing and the histogram look every traced
    // node up in these lists.
    int getNumNodesWithAttributes() const;
    int getNumNetworks() const;
    int currentPlace(int const& node) const;
    void distinctCurrentPlaces(std::vector<int>& out, std::vector<int> const& nodes) const;
    void tracedNodes(std::vector<int>& out);
    void drawPanes();
    void drawTracedEdges(moxTracingRecord& shown, float const& step, bool const& inTraceLayout);
    void drawDifferenceNodes(moxTracingRecord& shown, float const& radius, float const& m1, float const& m2,
                             float const& step, bool const& inTraceLayout);
    void drawPlainNodes(moxTracingRecord& shown, float const& radius, float const& m1, float const& m2,
                        float const& step, bool const& inTraceLayout);
    void drawSelectedNodes(float const& radius, float const& step, bool const& inTraceLayout);
    void drawSliderCurves(int const& n, float const& cell);
    void drawNetworkLabel(const vec2f& anchor, int const& network);
    void releaseLeft(const MouseEvent& e);
    void releaseRight(const MouseEvent& e);

    HighOrderNetworkData* dataSet;
    moxDiffTracingRecord traceRecord;
    int legendChoice;
    std::vector<moxNodeContribution> contributions;
    std::vector<MoxSGHistItem> histItems;
    int maxContributions;
    std::vector<DisplayLabel> labels;
    std::vector<int> labelNodes;
    std::vector<int> labelOrder;
    std::vector<int> shownLabels;
    std::vector<int> selectedHONodes;
    std::vector<int> coveredHONodes;
    int selectedHistItem;
    std::vector<vec2f> positions;
    std::vector<int> groups;
    std::map<int, int> groupColumn;
    std::map<vec2i, float> selectedSubgraph;
    std::map<int, int> traceIndex;
    std::vector<vec2f> tracePositions;
    std::vector<int> selectedFONodes;
    int focusNode;
    int hoverNode;
    vec2f viewMin;
    vec2f viewMax;
    float wheelSum;
    float zoom;
    vec2f histMin;
    vec2f histMax;
    float sliderX;
    int currentNetwork;
    int compareNetwork;
    // The cell under the last right-button release over the slider: the network "Compare Network"
    // compares with, once it is chosen.
    int pickedNetwork;
    bool sliderDragging;
    // The front the trace started from, and whether the trace was made on a network that is no
    // longer the current one.
    std::vector<int> traceStart;
    bool traceOutdated;

    int overlay;
    float fontSize;
    float labelMargin;
    vec4f nodeColor;
    vec4f contributeNodeColor;
    vec4f coveredNodeColor;
    bool traceForward;
    vec4f positiveColor;
    vec4f negativeColor;
    bool traceNodeOnly;
    float edgeOpacity;
    float animationStep;
    ViewSettings settings;
};

#endif
