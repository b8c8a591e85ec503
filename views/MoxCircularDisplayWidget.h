// The circular aggregation view ("Agg Display"): the current network merged by first-order group
// path, one ring sector per aggregate node with a band per path step, the aggregate edges bundled
// inside the ring. A left press on a sector selects the higher-order nodes merged into it.
#ifndef MOXVIEW_MOX_CIRCULAR_DISPLAY_WIDGET_H
#define MOXVIEW_MOX_CIRCULAR_DISPLAY_WIDGET_H

#include "DisplayWidget.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DataUser.h"
#include "EdgeBundle.h"
#include "ViewSettings.h"

class HighOrderNetwork;
class HighOrderNetworkData;
class HighOrderNode;
struct HighOrderEdge;
class QWidget;

// How large a node's sector is.
enum MoxCDAggWeightType : int {
    MOX_CD_WEIGHT_UNIFORM = 0,
    MOX_CD_WEIGHT_NUMBER_OF_NODES = 1,
    MOX_CD_WEIGHT_NUMBER_OF_TRIPS = 2
};

// An aggregate node and its group path, sorted to give the order on the circle.
struct MoxCDSortElem {
    int index;
    HighOrderNode* node;
};

class MoxCircularDisplayWidget : public DisplayWidget, public DataUser {
public:
    MoxCircularDisplayWidget(int x, int y, int w, int h, std::string name);
    ~MoxCircularDisplayWidget() override;

    void init() override {}
    void display() override;
    void menuCallback(const std::string&) override {}
    void mousePressEvent(const MouseEvent& e) override;
    void onDataItemChanged(const std::string& name) override;

    // The data set must already have a current network.
    void setMoxData(HighOrderNetworkData* data);
    // Drops both whole-network aggregates and shows the data set's current network again.
    void updateMox();
    // filter holds one flag per node of the current network (true = kept).
    void updateMox(const std::vector<bool>& filter);
    // Shows only the given nodes of the current network (all of them for an empty list); only
    // while ".Use Subgraph" is on, and not right after a press of this view.
    void filterNodes(const std::vector<int>& ids);
    void setWeightType(const MoxCDAggWeightType& t);

    // The view's own list, not a copy.
    std::vector<int>& getSelectedNodes() { return selectedNodes; }
    bool isViewHidden() const { return hideView; }
    bool isDisplayEdgeBetweenGroup(const int& b) const;
    QWidget* createPanel(QWidget* parent);

    // Read-only state for callers that need to know what is shown.
    HighOrderNetwork* getShownNetwork() const { return shownNetwork; }
    const std::vector<int>& getNodeOrder() const { return nodeOrder; }
    const std::vector<float>& getCumulativeAngles() const { return cumulativeAngles; }
    const std::vector<int>& getSelectedPositions() const { return selectedPositions; }
    const std::vector<EBEdge>& getBundles() const { return bundles; }
    float getRadius() const { return radius; }
    float getRingWidth() const { return ringWidth; }
    // The colour an edge of the shown network is drawn in, normal or highlighted; false for an
    // edge the display switches hide and for an edge of a difference network that did not change.
    bool getEdgeColor(const HighOrderEdge& edge, const bool& highlighted, vec4f& color) const;

private:
    bool isFilterComplete(const std::vector<bool>& filter) const;
    // The aggregate of the current network for filter, held by this view: a whole-network one is
    // cached, a subgraph's replaces the last subgraph's.
    HighOrderNetwork* aggregate(const std::vector<bool>& filter);
    void setMox(HighOrderNetwork* net);
    void updateNodeWeights();
    float nodeWeight(const int& n) const;
    void updateEdges();
    vec2f getCenter() const;
    vec2f getNodePos(const int& id) const;
    float sectorStart(const int& p) const;
    void clearSelection();
    void selectAt(const vec2f& pos);
    std::vector<bool> completeFilter() const;
    std::vector<ViewSettings::Setting> settingsTable();
    void useSubgraphChanged();

    void drawEdges();
    bool touchesSelection(const int& edgeId) const;
    bool setEdgeColor(const HighOrderEdge& edge, const bool& highlighted);
    void drawEdge(const int& b);
    void drawNodes();
    void drawNode(const int& p);
    void drawSelection();

    HighOrderNetworkData* data;
    // One of the aggregates below; never owning.
    HighOrderNetwork* shownNetwork;
    // The whole-network aggregates by exact and by coarse group path, kept until the data changes,
    // and the aggregate of the last subgraph.
    std::unique_ptr<HighOrderNetwork> exactAggregate;
    std::unique_ptr<HighOrderNetwork> coarseAggregate;
    std::unique_ptr<HighOrderNetwork> filteredAggregate;
    std::vector<int> nodeOrder;
    std::map<int, int> nodePositions;
    std::vector<float> nodeWeights;
    std::vector<float> cumulativeAngles;
    std::vector<bool> nodeFilter;
    MoxCDAggWeightType weightType;
    float radius;
    float ringWidth;
    float edgeStraightening;
    float edgeOpacity;
    bool showInGroupEdges;
    bool showBetweenGroupEdges;
    bool exactGroup;
    bool useSubgraph;
    bool ownSelection;
    vec4f betweenGroupColor;
    vec4f inGroupColor;
    vec4f positiveColor;
    vec4f negativeColor;
    bool hideView;
    std::vector<int> selectedNodes;
    std::vector<int> selectedPositions;
    std::vector<int> edgeIds;
    std::vector<EBEdge> bundles;
    // The centre of the ring in view pixels. Like the radius it is fixed when the view is built:
    // a view hidden by an empty rectangle keeps its layout and its bundles for when it is shown.
    vec2f layoutCenter;
    ViewSettings settings;
};

#endif
