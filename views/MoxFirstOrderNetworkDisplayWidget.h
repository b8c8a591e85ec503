// The geographic view "Linked Display": the first-order places of the data set as discs on a map,
// the outlines of their groups, the first-order edges as force-directed bundles read from (or built
// into) a cache file, the bundles of a selected place, the map paths of chosen higher-order nodes
// and the marks of a flow trace. A left press selects the place under the mouse and tells the other
// views through the message center.
#ifndef MOXVIEW_MOX_FIRST_ORDER_NETWORK_DISPLAY_WIDGET_H
#define MOXVIEW_MOX_FIRST_ORDER_NETWORK_DISPLAY_WIDGET_H

#include "DisplayWidget.h"

#include <QPointer>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "DataUser.h"
#include "EdgeBundle.h"
#include "EdgeBundleCache.h"
#include "ViewSettings.h"
#include "typeOperation.h"

class HighOrderNetwork;
class HighOrderNetworkData;
class QWidget;

// Map units: Web-Mercator metres (x shifted so that every longitude gives x >= 0) times this.
extern const float map_scale_factor;

class MoxFirstOrderNetworkDisplayWidget : public DisplayWidget, public DataUser {
public:
    MoxFirstOrderNetworkDisplayWidget(int x, int y, int w, int h, std::string name);
    ~MoxFirstOrderNetworkDisplayWidget() override;

    void init() override;
    void display() override;
    void menuCallback(const std::string& item) override;
    void mousePressEvent(const MouseEvent& e) override;
    void onDataItemChanged(const std::string& name) override;

    // Start-up, in this order: outlines, positions, data set, bundles, weight choice.
    void readContours(const char* path);
    void setShippingDataNodePositions(std::map<int, vec2f>& locations);
    void setMoxData(HighOrderNetworkData* d);
    void setMox(HighOrderNetwork* network);
    void readEdgeBundles(const char* path);
    void saveEdgeBundles(const char* path);
    void buildEdgeBundles();
    void setNodeWeightType(const int& k);
    void setNodeWeights(const std::map<int, float>& weights);
    QWidget* createPanel(QWidget* parent);
    void setBackground(const std::string& path);

    // Map units
    static float lonToX(const float& lon);
    static float latToY(const float& lat);
    static vec2f latLonToMap(const vec2f& v);
    vec2f getNodePos(const int& id) const;
    vec2f translatePoint(const vec2f& p) const { return p; }
    vec3f translatePoint(const vec3f& p) const { return p; }

    // Selection, called by the message center. The getters return the live lists, not copies.
    void setSelectedNodes(const std::vector<int>& ids);
    void setSelectedHONodes(const std::vector<int>& ids);
    void setTracingNodes(const std::vector<int>& selected, const std::vector<int>& contributing,
                         const std::vector<int>& covered);
    void sortSelectedNeighbors();
    std::vector<int>& getSelectedNodes() { return selectedNodes; }
    std::vector<int>& getSelectedNeighborNodes() { return mouseOverNodes; }
    int getNodeWeightType() const { return nodeWeightType; }
    void getSelectedSubgraph(std::map<vec2i, float>& out) const;

    // Paths of higher-order nodes across the map
    void addPathForHONode(const int& id);
    void addPathsWithDestination(const int& id);
    void addPathsWithState(const int& id);
    void buildPath(std::vector<vec3f>& out, const std::vector<int>& ids);

    // Picking: m in normalized view units; out receives the valid places under m, preferred first.
    void getMouseOverNodes(std::vector<int>& out, const vec2f& m);

    // Read access for inspection
    HighOrderNetworkData* getData() const { return data; }
    const std::vector<int>& getDrawOrder() const { return drawOrder; }
    const std::vector<bool>& getValidNodes() const { return validNodes; }
    const std::vector<vec2f>& getNodePositions() const { return nodePositions; }
    const std::vector<float>& getNodeWeights() const { return nodeWeights; }
    const std::vector<EBEdge>& getEdgeBundles() const { return edgeBundles; }
    const std::vector<vec2i>& getBundleEnds() const { return bundleEnds; }
    const std::vector<float>& getBundleWeights() const { return bundleWeights; }
    const std::vector<float>& getBundleHighlight() const { return bundleHighlight; }
    const std::vector<std::vector<vec3f>>& getPaths() const { return paths; }
    const std::vector<int>& getContourGroups() const { return contourGroups; }
    const std::vector<int>& getContourPolygonCounts() const { return contourPolygonCounts; }
    const std::vector<std::vector<vec2f>>& getContourPolygons() const { return contourPolygons; }
    const std::vector<int>& getContributingNodes() const { return contributingNodes; }
    const std::vector<int>& getCoveredNodes() const { return coveredNodes; }
    float getWeightMin() const { return weightMin; }
    float getWeightMax() const { return weightMax; }
    vec2f getCameraCenter() const { return cameraCenter; }
    float getEdgeStraightening() const { return edgeStraightening; }
    int getSelectionMode() const { return selectionMode; }
    int getEdgeMode() const { return edgeMode; }
    bool isPreferHighWeight() const { return preferHighWeight; }
    vec4f getHighlightColor() const { return highlightColor; }
    int getBackgroundTexture() const { return backgroundTexture; }

    // Drawing layers, in painting order
    void drawContours();
    void drawBackgroundEdgeBundles();
    void drawNodes(const float& r);
    void drawHighlightedEdgeBundles();
    void drawSelectedNodes(const float& r);
    void drawHONodes();
    void drawEdgeBundle(const int& i, const float& s);
    void drawPath(const std::vector<vec3f>& points);
    void drawLineOnCircularMap(const vec2f& a, const vec2f& b);
    void drawLineOnCircularMap(const vec3f& a, const vec3f& b, const vec4f& ca, const vec4f& cb);
    void drawLineOnCircularMap(const vec3f& a, const vec3f& b);
    static bool crossBoundary(vec2f a, vec2f b, float& y);
    void drawBackground();
    void drawEdgeBundlesSimple();
    vec4f getColor(const float& t) const;

private:
    std::vector<ViewSettings::Setting> settingsTable();
    void chooseNodeWeight(const int& k);
    // Whether a place, or every place of a list, has a location on the map.
    bool isLocated(const int& id) const;
    bool isLocated(const std::vector<int>& ids) const;
    void clearBundleHighlight();
    void highlightBundlesLeaving(const int& v);
    // The network's first-order edges as straight bundles, before bundling.
    EdgeBundleSet collectStraightBundles() const;
    // Makes the set the view's bundles, leaving set with the previous ones.
    void takeBundles(EdgeBundleSet& set);
    void appendPath(const std::vector<int>& ids);
    void drawMarkedNodes(const std::vector<int>& ids, const float& r, const vec4f& color);

    HighOrderNetworkData* data;
    std::vector<int> drawOrder;
    std::vector<bool> validNodes;
    // Per first-order id: the data set gave the place a location.
    std::vector<bool> locatedNodes;
    std::vector<vec2f> nodePositions;
    std::vector<float> nodeWeights;
    std::vector<EBEdge> edgeBundles;
    std::vector<vec2i> bundleEnds;
    std::vector<float> bundleWeights;
    std::vector<std::vector<vec3f>> paths;
    std::vector<float> bundleHighlight;
    std::vector<int> contourGroups;
    std::vector<int> contourPolygonCounts;
    std::vector<std::vector<vec2f>> contourPolygons;
    float weightMin;
    float weightMax;
    std::vector<int> selectedNodes;
    std::vector<int> contributingNodes;
    std::vector<int> coveredNodes;
    std::vector<int> mouseOverNodes;
    float savedModelview[16];
    float savedProjection[16];
    bool hasPainted;
    vec2f cameraCenter;
    int backgroundTexture;
    float edgeStraightening;
    int selectionMode;
    vec4f highlightColor;
    int nodeWeightType;
    bool preferHighWeight;
    vec4f pathStartColor;
    vec4f pathEndColor;
    vec4f bundleHighlightColor;
    vec4f contributingColor;
    vec4f coveredColor;
    int edgeMode;
    ViewSettings settings;
    // The "Adjust Parameters" windows stay open as long as the view lives, and go with it.
    std::vector<QPointer<QWidget>> parameterWindows;
};

#endif
