// One directed, weighted higher-order network over the whole node list of a data set: edges with
// weights and transition probabilities, per-node statistics, usage status and lookup indexes.
// A network is filled once (one setNetwork call or one aggregation) and read-only afterwards.
#ifndef MOXVIEW_HIGH_ORDER_NETWORK_H
#define MOXVIEW_HIGH_ORDER_NETWORK_H

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "HighOrderNode.h"
#include "SparseMatrix.h"
#include "moxTracingRecord.h"
#include "typeOperation.h"

class HighOrderNetwork {
public:
    HighOrderNetwork() = default;

    // Building. The edge map's key is (source id, target id), its value the weight.
    void setNetwork(std::vector<HighOrderNode> const& nodes, std::map<vec2i, float> const& edges);
    // The difference a - b over the same node list; a and b are not owned and must outlive this.
    void setNetwork(std::vector<HighOrderNode> const& nodes, HighOrderNetwork* a, HighOrderNetwork* b);
    void init();
    void updateNodeIds();
    int addEdge(int const& from, int const& to, float const& weight);
    // For difference and aggregate building: the end nodes' status is ORed with status.
    int addEdge(int const& from, int const& to, float const& weight, float const& probability,
                unsigned char const& status);
    void updateIdsWithCurrentStatus();
    void updateStatistics();
    void updateTransitionProbabilities();
    void updateTransitionProbabilities(int const& i);
    void updateKLDEntropy();
    void updateKLDEntropy(int const& i);
    // Node i's next-place distribution: edge probabilities summed per current place of the target.
    void computeDistribution(std::map<int, float>& out, int const& i) const;
    static float computeEntropy(std::map<int, float> const& d);

    void setDifferenceNetwork(bool const& isDifferenceNetwork) { isDifference = isDifferenceNetwork; }
    void setAggNodeChildrenIds(std::vector<std::vector<int>> children) { aggChildren = std::move(children); }
    // Also marks the network as a difference network.
    void setNodeStatuses(std::vector<unsigned char> const& statuses);

    // Aggregation by first-order groups; the caller owns the result. A first-order id missing from
    // group counts as group 0 and is added to it. keep holds one flag per node id.
    HighOrderNetwork* aggregateNetwork(std::map<int, int>& group, std::vector<bool> const& keep) const;
    HighOrderNetwork* aggregateNetworkCoarse(std::map<int, int>& group, std::vector<bool> const& keep) const;
    void aggregateEdges(std::vector<int> const& nodeToAgg, std::map<vec2i, float>& out) const;

    // Queries. Node and edge ids are trusted.
    int getNumNodes() const { return int(nodes.size()); }
    int getNumEdges() const { return int(edges.size()); }
    HighOrderNode& getNode(int const& i) { return nodes[i]; }
    HighOrderNode const& getNode(int const& i) const { return nodes[i]; }
    HighOrderEdge& getEdge(int const& e) { return edges[e]; }
    HighOrderEdge const& getEdge(int const& e) const { return edges[e]; }
    std::vector<HighOrderNode>& getNodes() { return nodes; }
    std::vector<HighOrderNode> const& getNodes() const { return nodes; }
    std::vector<HighOrderEdge>& getEdges() { return edges; }
    std::vector<HighOrderEdge> const& getEdges() const { return edges; }
    // -1 when the node is not in the list.
    int getNodeId(HighOrderNode const& node) const;
    int getCurrentStatus(int const& i) const { return nodes[i].currentNode(); }
    // Id of the first-order node of node i's current place, -1 when the list has none.
    int getFONodeId(int const& i) const;
    // -1 when there is no such edge.
    int getEdgeId(int const& from, int const& to) const { return getOutGoingEdgeId(from, to); }
    int getOutGoingEdgeId(int const& from, int const& to) const;
    int getInComingEdgeId(int const& to, int const& from) const;
    // Target id -> edge id, ascending target.
    std::map<int, int>& getOutGoingEdgeIds(int const& i) { return outEdgeIds[i]; }
    std::map<int, int> const& getOutGoingEdgeIds(int const& i) const { return outEdgeIds[i]; }
    // Source id -> edge id, ascending source.
    std::map<int, int>& getInComingEdgeIds(int const& i) { return inEdgeIds[i]; }
    std::map<int, int> const& getInComingEdgeIds(int const& i) const { return inEdgeIds[i]; }
    SparseMatrix<int>& getOutGoingEdgeIds() { return outEdgeIds; }
    SparseMatrix<int> const& getOutGoingEdgeIds() const { return outEdgeIds; }
    SparseMatrix<int>& getInComingEdgeIds() { return inEdgeIds; }
    SparseMatrix<int> const& getInComingEdgeIds() const { return inEdgeIds; }
    std::vector<float>& getNodeOutGoingWeights() { return outWeight; }
    std::vector<float> const& getNodeOutGoingWeights() const { return outWeight; }
    std::vector<float>& getNodeInComingWeights() { return inWeight; }
    std::vector<float> const& getNodeInComingWeights() const { return inWeight; }
    float getNodeOutGoingWeight(int const& i) const { return outWeight[i]; }
    float getNodeInComingWeight(int const& i) const { return inWeight[i]; }
    int getNodeOutDegree(int const& i) const { return int(outEdgeIds[i].size()); }
    float getNodeNormalizedKLD(int const& i) const { return normalizedKLD[i]; }
    float getNodeNormalizedEntropy(int const& i) const { return normalizedEntropy[i]; }
    unsigned char getNodeUsageStatus(int const& i) const { return nodeStatus[i]; }
    bool isNodeInUse(int const& i) const { return nodeStatus[i] != 0; }
    float getMaxEdgeWeight() const { return maxEdgeWeight; }
    // Nodes whose next-place distribution has a place that their first-order node does not reach:
    // their divergence leaves those places out. The builder of the network reports them, as only it
    // knows where the network came from.
    std::set<int> const& getAbnormalDistributionNodes() const { return abnormalNodes; }
    bool isDifferenceNetwork() const { return isDifference; }
    bool isAggregateNetwork() const { return !aggChildren.empty(); }
    std::vector<int>& getChildrensOfAggNode(int const& a) { return aggChildren[a]; }
    std::vector<int> const& getChildrensOfAggNode(int const& a) const { return aggChildren[a]; }
    // 1 for any network that is not an aggregate.
    int getSizeOfAggNode(int const& a) const;

    // In-use nodes whose current place is r, ascending; out is emptied first.
    void getNodeIdsWithCurrentStatus(std::vector<int>& out, int const& r) const;
    // The lists of every r in rs, in the order of rs; out is emptied first.
    void getNodeIdsWithCurrentStatus(std::vector<int>& out, std::vector<int> const& rs) const;
    int getNumNodeWithCurrentStatus(int const& r) const;
    // For a difference network a and b are the counts in its two sources and the result the count
    // here; otherwise a is the count here, b is 0, and a is returned.
    int getNumNodeWithCurrentStatus(int& a, int& b, int const& r) const;
    // Both APPEND (out is not emptied), in ascending id order.
    void getInComingNodeIds(std::vector<int>& out, int const& i) const;
    void getOutGoingNodeIds(std::vector<int>& out, int const& i) const;
    // out[current place of node k] += in[k]; out is emptied first.
    void computeFOProbabilityMap(std::map<int, float>& out, std::map<int, float> const& in) const;

    // Flow tracing: the first call on a record sets the start masses of its front, each later
    // call advances the trace by one step.
    void traceForward(moxTracingRecord& r) const;
    void traceBackward(moxTracingRecord& r) const;
    // On a difference network: traces both sources and stores their difference in r.combined.
    void traceForward(moxDiffTracingRecord& r) const;
    void traceBackward(moxDiffTracingRecord& r) const;
    // The front shares a unit mass in proportion to w; the matrix is not used.
    void initTracing(moxTracingRecord& r, SparseMatrix<int> const& m, std::vector<float> const& w) const;
    // One propagation step over the rows of m (this network's out- or in-going edge ids).
    void trace(moxTracingRecord& r, SparseMatrix<int> const& m) const;

    // Distinct group values, ascending, numbered 0, 1, 2, ...
    static void mapGroupIds(std::vector<int> const& groups, std::map<int, int>& out);
    // One row per key of lists, sorted largest first; group is indexed by node id.
    static void groupContribution(std::map<int, std::vector<int>> const& lists, std::vector<int> const& group,
                                  std::vector<moxNodeContribution>& out);
    // out[k] = frequency rank (0 = most frequent) of groups[k]; returns the number of distinct values.
    static int reorderGroups(std::vector<int> const& groups, std::vector<int>& out);

private:
    // A next-place distribution as computeDistribution gives it, as (place, probability) pairs in
    // ascending place order: the statistics of every node need one, and a vector costs one
    // allocation where a map costs one per place.
    using Distribution = std::vector<std::pair<int, float>>;
    using DistributionCache = std::map<int, Distribution>;

    void distribution(Distribution& out, int const& i) const;
    void updateKLDEntropy(int const& i, DistributionCache& foDistributions);
    Distribution const& foDistribution(int const& f, DistributionCache& cache) const;
    bool hasDifferenceSources() const { return isDifference && sourceA && sourceB; }
    void traceDifference(moxDiffTracingRecord& r, bool const& forward) const;
    void mapFlowsToOwnEdgeIds(HighOrderNetwork const& source, std::map<int, float>& flows) const;
    template <typename GroupPath>
    std::unique_ptr<HighOrderNetwork> aggregate(std::map<int, int>& group, std::vector<bool> const& keep,
                                                GroupPath groupPath, bool const& markDifference) const;

    std::vector<HighOrderNode> nodes;
    // The node ids in ascending node order, equal nodes by ascending id: getNodeId's index, without
    // a copy of every node.
    std::vector<int> idsInNodeOrder;
    std::map<int, std::vector<int>> idsWithCurrentStatus;
    std::vector<float> inWeight;
    std::vector<float> outWeight;
    std::vector<float> kld;
    std::vector<float> normalizedKLD;
    std::vector<float> entropy;
    std::vector<float> normalizedEntropy;
    std::vector<unsigned char> nodeStatus;
    std::vector<std::vector<int>> aggChildren;
    SparseMatrix<int> outEdgeIds;
    SparseMatrix<int> inEdgeIds;
    std::vector<HighOrderEdge> edges;
    float maxEdgeWeight = -1e30f;
    bool isDifference = false;
    HighOrderNetwork* sourceA = nullptr;
    HighOrderNetwork* sourceB = nullptr;
    // Place -> id of the first-order node at that place, so that getFONodeId needs no temporary node.
    std::map<int, int> foNodeIdOfPlace;
    std::set<int> abnormalNodes;
};

#endif
