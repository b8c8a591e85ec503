// The source-target view: chosen higher-order nodes (sources) in one column, the places their
// out-going edges reach (targets) in a column at the right, and the places of their histories in
// columns to the left, each source with a display path through its history. A click highlights the
// paths through a node and announces the selection; a box around targets selects them and shows
// histograms of the edges into them; history nodes can be dragged.
#ifndef MOXVIEW_MOX_SOURCE_TARGET_DISPLAY_WIDGET_H
#define MOXVIEW_MOX_SOURCE_TARGET_DISPLAY_WIDGET_H

#include "DisplayWidget.h"

#include <map>
#include <string>
#include <vector>

#include "DataUser.h"
#include "HighOrderNetworkData.h"
#include "STHONodeElem.h"
#include "ViewSettings.h"
#include "typeOperation.h"

class HighOrderNetwork;
class QWidget;

class MoxSourceTargetDisplayWidget : public DisplayWidget, public DataUser {
public:
    MoxSourceTargetDisplayWidget(int x, int y, int w, int h, std::string name);
    ~MoxSourceTargetDisplayWidget() override = default;

    void init() override;
    void display() override;
    void menuCallback(const std::string& text) override;
    void mousePressEvent(const MouseEvent& e) override;
    void mouseMoveEvent(const MouseEvent& e) override;
    void mouseReleaseEvent(const MouseEvent& e) override;
    void mouseLeaveEvent() override;
    void onDataItemChanged(const std::string& name) override;

    // Set-up by the main window
    void setMoxData(HighOrderNetworkData* data);
    QWidget* createPanel(QWidget* parent);
    // Rescales the current layout to the new rectangle; the caller repaints.
    void setGeometry(int x, int y, int w, int h);
    void setAnimateStep(const float& step);

    // Selection, set by the message center; each call rebuilds the whole layout.
    void setSelectedFONodes(const std::vector<int>& foIds);
    void setSelectedHONodes(const std::vector<int>& ids);
    void setSelectedHOEdges(std::vector<int>& edges);
    void setNodeColorType(const int& type);
    // The view's own lists, not copies.
    std::vector<int>& getSelectedHONodes() { return selectedHONodes; }
    std::vector<int>& getSelectedFONodes() { return selectedFONodes; }

    // Lookups over the index spaces: display nodes 0..N-1 (sources first), then targets N..N+T-1.
    static int getMappedId(std::map<int, int>& map, const int& key);
    int getDisplayNodeFOId(const int& i) const;
    int getDisplayNodeHOId(const int& i) const;
    int getPathHOId(const int& k) const;
    float getFONodeWeight(const int& foId) const;
    bool isTargetNode(const int& i) const;
    vec4f getFONodeColor(const int& foId) const;

    // Picking in view pixels; -1 when nothing is near enough.
    int getMouseOverNode(const vec2f& p) const;
    int getMouseOverSNode(const vec2f& p) const;
    int getMouseOverTNode(const vec2f& p) const;
    void updateSelection(const vec2f& p);
    void updateTargetSelection();

    // Read-only state of the layout and the interaction.
    int getNumSources() const { return int(sourceIds.size()); }
    int getNumDisplayNodes() const { return int(nodePositions.size()); }
    int getNumTargets() const { return int(targetPositions.size()); }
    const std::vector<int>& getSourceIds() const { return sourceIds; }
    const std::vector<int>& getNodeFOIds() const { return nodeFOIds; }
    const std::vector<int>& getTargetFOIds() const { return targetFOIds; }
    const std::vector<vec2f>& getNodePositions() const { return nodePositions; }
    const std::vector<vec2f>& getTargetPositions() const { return targetPositions; }
    const std::vector<int>& getFilteredEdges() const { return filteredEdges; }
    const std::vector<std::vector<int>>& getPathNodes() const { return pathNodes; }
    const std::vector<std::vector<vec2f>>& getDisplayPaths() const { return displayPaths; }
    const std::vector<bool>& getPathHighlighted() const { return pathHighlighted; }
    const std::vector<DisplayLabel>& getLabels() const { return labels; }
    const std::vector<int>& getVisibleLabels() const { return visibleLabels; }
    const std::vector<int>& getSelectedTargets() const { return selectedTargets; }
    const std::vector<int>& getHighlightedTargets() const { return highlightedTargets; }
    const std::vector<moxNameHistogram>& getHistograms() const { return histograms; }
    bool isHighlighted() const { return hasHighlight; }
    int getHoverNode() const { return hoverNode; }
    float getAnimateStep() const { return animationStep; }
    vec2f getAreaMin() const { return areaMin; }
    vec2f getAreaMax() const { return areaMax; }

private:
    // Layout pipeline
    void updateFilterEdge();
    void updateSequentialDisplay();
    void clearLayout();
    std::vector<STHONodeElem> placeSourcesAndTargets();
    int placeHistoryNodes(const std::vector<STHONodeElem>& sources);
    void scaleSubgraph();
    bool postAdjustLayout(const float& spacing);
    void setNodeWeights(const int& type);
    void updateTargetNodePos(const int& order);
    void updateDisplayPaths();
    void updateLabels();
    float getFOOutGoingWeight(const int& foId) const;
    HighOrderNetwork* currentNetwork() const;
    bool isEdgeUsable(const int& e) const;
    bool isHistoryNode(const int& i) const;
    int getEdgeSourceIndex(const int& e) const;
    int getEdgeTargetIndex(const int& e) const;
    void collectSelectedEdges();
    bool isSelectionStale() const;
    void refreshIfNetworkChanged();
    std::vector<ViewSettings::Setting> settingsTable();
    void thresholdChanged();
    void labelLayoutChanged();
    void destinationOrderChanged();

    // Drawing
    float fadeFactor() const;
    float middleHeight() const;
    void drawPaths();
    void drawHighlightedPaths();
    void drawGradientPath(const std::vector<vec2f>& path, const float& startAlpha, const float& endAlpha);
    void drawLinks();
    void drawHighlightedTargets();
    void drawNodes();
    void drawSources();
    void drawPlaces();
    void drawLabels();
    void drawMouseOverLabel();
    void drawHistogram();
    void drawTargetSelectionBox();

    HighOrderNetworkData* data;
    std::map<int, int> sourceIndex;
    std::vector<int> selectedEdges;
    std::vector<int> filteredEdges;
    std::map<int, int> targetIndex;
    std::vector<vec2f> nodePositions;
    std::vector<vec2f> targetPositions;
    std::vector<DisplayLabel> labels;
    std::vector<int> nodeFOIds;
    std::vector<int> sourceIds;
    std::vector<int> targetFOIds;
    std::vector<std::vector<vec2f>> displayPaths;
    std::vector<std::vector<int>> pathNodes;
    std::vector<bool> pathHighlighted;
    std::map<int, float> nodeWeights;
    float weightMin;
    float weightMax;
    std::vector<int> visibleLabels;
    std::vector<int> selectedTargets;
    std::vector<int> selectedFONodes;
    std::vector<int> selectedHONodes;
    std::vector<int> highlightedTargets;
    std::vector<moxNameHistogram> histograms;
    int dragNode;
    int hoverNode;
    int menuNode;
    vec2f boxStart;
    vec2f boxEnd;
    bool hasHighlight;
    bool filterDirty;
    float minProbability;
    float minWeight;
    vec2f histogramBarSize;
    vec2f histogramOrigin;
    float fontSize;
    float labelMargin;
    int nodeColorType;
    int destinationOrder;
    vec4f pathEndColor;
    vec4f pathStartColor;
    vec4f positiveColor;
    vec4f negativeColor;
    vec2f areaMin;
    vec2f areaMax;
    float animationStep;

    // The edge ids above belong to the network that was current when the selection was given; a
    // later network change makes them meaningless, so the selection is rebuilt on the new network
    // from the node ids it was given. The copies of the selected edges tell a rebuilt difference
    // network at the old address from the old one.
    HighOrderNetwork* edgeNetwork;
    std::vector<HighOrderEdge> edgeSnapshot;
    std::vector<int> requestedHONodes;
    ViewSettings settings;
};

#endif
