// The abstract data set: several higher-order networks over one shared node list, read from a
// folder of network files named by its "meta.json", with their average network, a layout position
// and a group per node, the differences between the networks, the current network and the
// first-order weights that the views colour by. A concrete data set does all loading in its
// constructor and supplies the first-order domain knowledge through the virtual operations.
#ifndef MOXVIEW_HIGH_ORDER_NETWORK_DATA_H
#define MOXVIEW_HIGH_ORDER_NETWORK_DATA_H

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "HighOrderNetwork.h"
#include "HighOrderNode.h"
#include "typeOperation.h"

// One bar of a name histogram.
struct moxNameHistogramItem {
    std::string name;
    int value;
};

moxNameHistogramItem makeMoxNameHistogramItem(std::string const& name, int const& value);

// Bars in display order; maxValue scales them and is set by every producer.
struct moxNameHistogram {
    std::vector<moxNameHistogramItem> items;
    int maxValue;
    std::string name;
};

// The layout position of a higher-order node that the attribute file gives none: NaN, which no
// position read from the file has, so that such a node is never taken for one at (0, 0).
vec2f unknownHONodePosition();
bool isHONodePositionKnown(vec2f const& p);

class HighOrderNetworkData {
public:
    HighOrderNetworkData(HighOrderNetworkData const&) = delete;
    HighOrderNetworkData& operator=(HighOrderNetworkData const&) = delete;

    // Makes network i current and recomputes the first-order weights; an invalid i changes nothing.
    virtual void setNetwork(int const& i) = 0;
    // Makes the difference network of networks i and j current; invalid indices change nothing.
    virtual void setNetwork(int const& i, int const& j) = 0;
    // True when every id of a parsed node is a known first-order id.
    virtual bool isHONodeValid(std::vector<int>& ids) = 0;
    virtual std::string getFONodeName(int const& id) = 0;
    // Key and value texts alternately; out is emptied first.
    virtual void getFONodeInfo(std::vector<std::string>& out, int const& id) = 0;
    // Two header texts (node kind, name of weight k), then a name and a value text per listed
    // node; nodes without a row are left out. out is emptied first.
    virtual void getFONodesInfo(std::vector<std::string>& out, std::vector<int> const& ids, int const& k) = 0;
    virtual void getFONodeLocations(std::map<int, vec2f>& out) = 0;
    virtual float getFONodeWeightMin(int const& k) = 0;
    virtual float getFONodeWeightMax(int const& k) = 0;
    virtual void getFONodeGroup(std::map<int, int>& out, int const& kind) = 0;
    virtual void getEdgeAssociateHistogram(std::vector<moxNameHistogram>& out, int const& edgeId) = 0;
    virtual void getEdgeAssociateHistogram(std::vector<moxNameHistogram>& out,
                                           std::vector<int> const& edgeIds) = 0;
    // As the three-argument form, and rowIds receives the id of each emitted row in row order, so
    // that a caller pairing rows with ids is not misled by the rows left out.
    virtual void getFONodesInfo(std::vector<std::string>& out, std::vector<int> const& ids, int const& k,
                                std::vector<int>& rowIds) = 0;

    // False when loading stopped at a fatal error; getLoadError() then holds the printed message
    // and the data set has no current network.
    bool isLoaded() const { return loadError.empty(); }
    std::string const& getLoadError() const { return loadError; }

    HighOrderNetwork* getMox() { return current; }
    int getNumNetwork() const { return int(networks.size()); }
    HighOrderNetwork* getNetwork(int const& i) { return networks[i].get(); }
    std::string& getMoxName(int const& i) { return networkNames[i]; }
    std::vector<HighOrderNode> const& getNodes() const { return nodes; }
    std::map<HighOrderNode, int> const& getNodeIndex() const { return nodeIndex; }
    std::map<vec2i, float> const& getNetworkEdges(int const& i) const { return networkEdges[i]; }
    std::map<vec2i, float> const& getAverageEdges() const { return averageEdges; }
    std::vector<std::string>& getFONodeWeightNames() { return foWeightNames; }
    std::map<int, float>& getFONodeWeights(int const& k) { return foWeights[k]; }
    std::vector<float>& getDifferenceFromNetwork(int const& i) { return diffMatrix[i]; }
    std::vector<float>& getDifferenceBetweenNeighborNetworks() { return neighborDiffs; }
    float getMaxDifferenceBetweenNetworks() const { return maxDiff; }
    // Per node id (sized to the node index): layout position and ranked group of the attribute file.
    // A node without a usable row has the unknown position and group 0.
    std::vector<vec2f>& getHONodePositions() { return hoNodePositions; }
    std::vector<int>& getHONodeGroups() { return hoNodeGroups; }

    // "current|most recent,...,oldest" in first-order names, e.g. "C|B,A" for the path [A, B, C].
    std::string getHONodeName(int const& i);
    // "Higher-Order Nodes", then the name of each id; out is emptied first.
    void getHONodeNames(std::vector<std::string>& out, std::vector<int> const& ids);

    // File formats. Readers return false when the file cannot be opened.
    // The network files listed by a meta file, in its order; false with the reason in problem when
    // the file cannot be read, is not a JSON object with an array "networks" of texts, or lists none.
    static bool readMetaFile(std::string const& metaPath, std::vector<std::string>& entries,
                             std::string& problem);
    bool readMox(std::map<HighOrderNode, int>& index, std::map<vec2i, float>& edges, char const* path);
    static void readHONode(std::stringstream& text, std::vector<int>& ids);
    static bool writeMox(std::vector<HighOrderNode> const& nodes, std::map<vec2i, float> const& edges,
                         char const* path);
    // The later of two rows of one node wins. A row whose position lies too far from the others
    // to be drawn with them (OutlyingPositions.h) gives its node no position but its group, and is
    // counted in the file's summary line. The nodes left without a position are said in one line,
    // also when the file cannot be opened.
    static bool readMoxAttribs(std::vector<vec2f>& positions, std::vector<int>& groups,
                               std::map<HighOrderNode, int>& index, char const* path);
    // A key missing from some maps is averaged over the maps that have it.
    static void average(std::vector<std::map<vec2i, float>> const& maps, std::map<vec2i, float>& out);
    // Mean over all distinct (source, target) pairs: 1 for an edge of one network only, else the
    // relative probability change; 0 when neither network has an edge.
    static float diff(HighOrderNetwork* a, HighOrderNetwork* b);

protected:
    HighOrderNetworkData() = default;
    // Not virtual: a data set is destroyed through its concrete class only.
    ~HighOrderNetworkData() = default;

    // Reads the meta file and every network file it names; false after a fatal error of the
    // meta file (reported through failLoading).
    bool readDirectory(char const* dir);
    void computeDifferencesBetweenNetworks();
    // The shared part of every data set's loading, with its progress lines: the directory, the
    // average network (written when missing or when it does not fit the networks), the node
    // attributes and the differences. False after a fatal error.
    bool loadNetworks(std::string const& dir, std::string const& averagePath, std::string const& attribPath);
    // Reads the average network file into averageEdges; false when the file is missing, or when it
    // is not the average of the networks (a file of other data, or one older than a network file),
    // which is then said on one line and leaves averageEdges empty and the node index as it was.
    bool readAverageNetwork(std::string const& path);
    // Reports a fatal loading error on one line and marks the data set as not loaded.
    void failLoading(std::string const& message);
    // Make network i, or the difference network of networks i and j, current; an invalid index
    // changes nothing and gives false.
    bool makeNetworkCurrent(int const& i);
    bool makeDifferenceNetworkCurrent(int const& i, int const& j);
    // With a difference network current: the nodes of the place in use in exactly one of the two.
    float countNodesInOneNetworkOnly(int const& place) const;

    std::map<HighOrderNode, int> nodeIndex;
    std::vector<HighOrderNode> nodes;
    std::vector<std::map<vec2i, float>> networkEdges;
    std::map<vec2i, float> averageEdges;
    std::vector<std::unique_ptr<HighOrderNetwork>> networks;
    std::vector<std::string> networkNames;
    std::vector<std::vector<float>> diffMatrix;
    std::vector<float> neighborDiffs;
    float maxDiff = 0.0f;
    // One of the networks or the difference network; never owning.
    HighOrderNetwork* current = nullptr;
    // The difference network of the last pair chosen, while it is the current one.
    std::unique_ptr<HighOrderNetwork> differenceNetwork;
    std::vector<std::string> foWeightNames;
    std::vector<std::map<int, float>> foWeights;
    std::vector<vec2f> hoNodePositions;
    std::vector<int> hoNodeGroups;

private:
    std::string loadError;
};

#endif
