/*
 * Builds a high-order network either from a node list and a map of weighted edges or as the
 * edge-by-edge difference of two source networks. It keeps per-node in and out weights, sparse
 * matrices from node pairs to edge ids, status flags, and an index from each place to its
 * first-order node. Statistics run in two passes: first every transition probability, then each
 * node's entropy and its divergence from the first-order node at the same place. Aggregation maps
 * node paths through a group table into a new network, and tracing spreads a unit mass along edge
 * probabilities one step per call. Difference tracing traces both sources and subtracts the
 * results.
 */
#include "HighOrderNetwork.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numeric>

namespace {

// Thresholds are compared in double precision against float values on purpose: the views'
// colours depend on exactly which nodes fall below them.
constexpr double kMinOutWeight = 1e-30;
// Probabilities below this count as zero in entropy and divergence, and a reference probability
// not above it marks a node abnormal.
constexpr double kMinProbability = 1e-10;
// If the start weights of a trace front sum to less than this, every front node gets mass 0 rather
// than a division by that sum.
constexpr double kMinStartWeight = 1e-10;
// A front node whose traced mass is below this is not expanded further.
constexpr double kMinTracedMass = 1e-20;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Building

void HighOrderNetwork::setNetwork(std::vector<HighOrderNode> const& nodeList,
                                  std::map<vec2i, float> const& edgeWeights) {
    nodes = nodeList;
    // init sizes every per-node vector to the new node count and empties the edges, so it must
    // follow the assignment to nodes and come before any addEdge.
    init();
    // Builds the sorted id list used by getNodeId and the place index used by getFONodeId; both
    // depend only on nodes.
    updateNodeIds();
    edges.reserve(edgeWeights.size());
    for (auto const& [ends, weight] : edgeWeights)
        addEdge(ends.x, ends.y, weight);
    // Only nodes touched by an edge, meaning a nonzero status, are listed under their current
    // place.
    updateIdsWithCurrentStatus();
    // The exact aggregate is flagged before it is filled and gets no statistics.
    if (!isDifference)
        updateStatistics();
}

// Edge endpoints are used as node ids in a, b and this network alike, so all three must number
// their nodes the same way. Status 1 marks an edge only in a, 2 an edge only in b, and 3 an edge
// in both; weights and probabilities are a minus b. For example, weight 5 in a and 2 in b gives 3,
// and weight 4 only in b gives -4.
void HighOrderNetwork::setNetwork(std::vector<HighOrderNode> const& nodeList, HighOrderNetwork* a,
                                  HighOrderNetwork* b) {
    isDifference = true;
    sourceA = a;
    sourceB = b;
    nodes = nodeList;
    init();
    updateNodeIds();
    // All of a's edges are added first and in a's order, so each of a's edge ids equals this
    // network's id for the same edge.
    for (HighOrderEdge const& e : a->edges) {
        int inB = b->getEdgeId(e.from, e.to);
        if (inB >= 0) {
            HighOrderEdge const& f = b->edges[inB];
            addEdge(e.from, e.to, e.weight - f.weight, e.probability - f.probability, 3);
        } else {
            addEdge(e.from, e.to, e.weight, e.probability, 1);
        }
    }
    for (HighOrderEdge const& f : b->edges) {
        if (a->getEdgeId(f.from, f.to) < 0)
            addEdge(f.from, f.to, -f.weight, -f.probability, 2);
    }
    // No statistics are computed here. The probabilities are already differences, and the out
    // weights may be negative.
    updateIdsWithCurrentStatus();
}

void HighOrderNetwork::init() {
    size_t n = nodes.size();
    nodeStatus.assign(n, 0);
    inWeight.assign(n, 0.0f);
    outWeight.assign(n, 0.0f);
    outEdgeIds.clear();
    outEdgeIds.resize(int(n));
    inEdgeIds.clear();
    inEdgeIds.resize(int(n));
    edges.clear();
    kld.assign(n, 0.0f);
    normalizedKLD.assign(n, 0.0f);
    entropy.assign(n, 0.0f);
    normalizedEntropy.assign(n, 0.0f);
    // Starting this low means the first edge always raises the maximum, even when it has a
    // negative difference weight.
    maxEdgeWeight = -1e30f;
}

void HighOrderNetwork::updateNodeIds() {
    idsInNodeOrder.resize(nodes.size());
    std::iota(idsInNodeOrder.begin(), idsInNodeOrder.end(), 0);
    // The sort is stable, so equal nodes stay in id order; getNodeId relies on this to return the
    // last of them.
    std::stable_sort(idsInNodeOrder.begin(), idsInNodeOrder.end(),
                     [this](int const& a, int const& b) { return nodes[a] < nodes[b]; });
    // If a place has two first-order nodes, the later id overwrites the earlier one.
    foNodeIdOfPlace.clear();
    for (int j = 0; j < int(nodes.size()); ++j) {
        if (nodes[j].isFirstOrder())
            foNodeIdOfPlace[nodes[j].currentNode()] = j;
    }
}

// The five-argument addEdge ORs in status 0, so this overload explicitly marks both endpoints as
// in use. The probability stays 0 until updateTransitionProbabilities runs.
int HighOrderNetwork::addEdge(int const& from, int const& to, float const& weight) {
    int id = addEdge(from, to, weight, 0.0f, 0);
    nodeStatus[to] = 1;
    nodeStatus[from] = 1;
    return id;
}

// An edge's id is its index in edges. Both sparse matrices point to it, and its weight accumulates
// into the endpoints' out and in sums.
int HighOrderNetwork::addEdge(int const& from, int const& to, float const& weight, float const& probability,
                              unsigned char const& status) {
    int id = int(edges.size());
    edges.emplace_back(from, to, weight);
    edges.back().probability = probability;
    outEdgeIds.setValue(from, to, id);
    inEdgeIds.setValue(to, from, id);
    outWeight[from] += weight;
    inWeight[to] += weight;
    // Statuses are ORed, so a node on an a-only edge (1) and on a b-only edge (2) ends with status
    // 3.
    nodeStatus[to] |= status;
    nodeStatus[from] |= status;
    if (weight > maxEdgeWeight)
        maxEdgeWeight = weight;
    return id;
}

// Node ids are appended per current place in ascending id order, for getNodeIdsWithCurrentStatus.
void HighOrderNetwork::updateIdsWithCurrentStatus() {
    for (int i = 0; i < int(nodes.size()); ++i) {
        if (nodeStatus[i] != 0)
            idsWithCurrentStatus[nodes[i].currentNode()].push_back(i);
    }
}

// This replaces the statuses set by addEdge and also sets the difference flag.
void HighOrderNetwork::setNodeStatuses(std::vector<unsigned char> const& statuses) {
    nodeStatus = statuses;
    isDifference = true;
}

// ---------------------------------------------------------------------------------------------
// Statistics

void HighOrderNetwork::updateStatistics() {
    // The divergence reads the first-order nodes' probabilities: all of them must be ready first.
    updateTransitionProbabilities();
    updateKLDEntropy();
}

// Each node's probabilities depend only on its own out-edges, so the order of nodes here does not
// matter.
void HighOrderNetwork::updateTransitionProbabilities() {
    for (int i = 0; i < int(nodes.size()); ++i)
        updateTransitionProbabilities(i);
}

// Probability is weight divided by the node's out weight; out weights 3 and 1 give 0.75 and 0.25.
// A node whose out weight is below 1e-30 keeps its previous probabilities.
void HighOrderNetwork::updateTransitionProbabilities(int const& i) {
    float total = outWeight[i];
    if (double(total) < kMinOutWeight)
        return;
    for (auto const& [target, e] : outEdgeIds[i])
        edges[e].probability = edges[e].weight / total;
}

// One cache is shared by all nodes, so each first-order reference distribution is built only once
// per pass. The set of abnormal nodes is rebuilt from scratch.
void HighOrderNetwork::updateKLDEntropy() {
    abnormalNodes.clear();
    DistributionCache foDistributions;
    for (int i = 0; i < int(nodes.size()); ++i)
        updateKLDEntropy(i, foDistributions);
}

// Updating a single node uses a fresh cache, so the reference distribution is recomputed.
void HighOrderNetwork::updateKLDEntropy(int const& i) {
    DistributionCache foDistributions;
    updateKLDEntropy(i, foDistributions);
}

void HighOrderNetwork::computeDistribution(std::map<int, float>& out, int const& i) const {
    Distribution d;
    distribution(d, i);
    out = std::map<int, float>(d.begin(), d.end());
}

// Merges out-edges by the target's place. Targets at places 7, 3, 7 with probabilities 0.2, 0.5,
// 0.3 become (3, 0.5) and (7, 0.5). The write index never passes the read index, so compaction in
// place is sound. The output is sorted by place, which the lower_bound in updateKLDEntropy
// requires.
void HighOrderNetwork::distribution(Distribution& out, int const& i) const {
    out.clear();
    for (auto const& [target, e] : outEdgeIds[i])
        out.emplace_back(nodes[target].currentNode(), edges[e].probability);
    // Stable, so that each place's probabilities are added up in ascending target order.
    std::stable_sort(out.begin(), out.end(), [](auto const& a, auto const& b) { return a.first < b.first; });
    size_t numPlaces = 0;
    for (size_t first = 0; first < out.size();) {
        int const place = out[first].first;
        float sum = 0.0f;
        size_t last = first;
        for (; last < out.size() && out[last].first == place; ++last)
            sum += out[last].second;
        out[numPlaces++] = {place, sum};
        first = last;
    }
    out.resize(numPlaces);
}

namespace {

template <typename PlaceProbabilities>
float entropyOf(PlaceProbabilities const& d) {
    float h = 0.0f;
    for (auto const& [place, p] : d) {
        if (double(p) >= kMinProbability)
            h -= p * logf(p);
    }
    return h;
}

}  // namespace

float HighOrderNetwork::computeEntropy(std::map<int, float> const& d) {
    return entropyOf(d);
}

// Reference distributions are cached by first-order node id.
HighOrderNetwork::Distribution const& HighOrderNetwork::foDistribution(int const& f,
                                                                       DistributionCache& cache) const {
    auto found = cache.find(f);
    if (found != cache.end())
        return found->second;
    Distribution& d = cache[f];
    distribution(d, f);
    return d;
}

void HighOrderNetwork::updateKLDEntropy(int const& i, DistributionCache& foDistributions) {
    abnormalNodes.erase(i);
    Distribution d;
    distribution(d, i);
    float h = entropyOf(d);
    entropy[i] = h;
    // Out-degree 4 with entropy ln 4 gives normalized entropy 1. An out-degree of 1 gives 0 rather
    // than a division by ln 1 = 0.
    int outDegree = getNodeOutDegree(i);
    // No out-going edge gives 0 / logf(0) = 0 / -inf, which is 0.
    normalizedEntropy[i] = outDegree == 1 ? 0.0f : h / logf(float(outDegree));

    // First-order nodes, and nodes whose place has no first-order node, get divergence 0 and keep
    // the normalization by out-degree.
    int f = nodes[i].isFirstOrder() ? -1 : getFONodeId(i);
    if (f < 0) {
        kld[i] = normalizedKLD[i] = 0.0f;
        return;
    }
    Distribution const& reference = foDistribution(f, foDistributions);
    float divergence = 0.0f;
    for (auto const& [place, p] : d) {
        // A vanishing p contributes nothing (its limit is 0), while p * logf(0) would be NaN.
        if (double(p) < kMinProbability)
            continue;
        auto q = std::lower_bound(reference.begin(), reference.end(), place,
                                  [](auto const& entry, int const& wanted) { return entry.first < wanted; });
        // If the place is absent from the reference or has near-zero probability there, the
        // divergence would be infinite. The node is marked abnormal and the term is left out of
        // the sum.
        if (q == reference.end() || q->first != place || !(double(q->second) > kMinProbability)) {
            abnormalNodes.insert(i);
            continue;
        }
        divergence += p * logf(p / q->second);
    }
    kld[i] = divergence;
    // For a node with a reference, both normalizations switch to the log of the reference's place
    // count. Example: d = (0.9, 0.1) against (0.5, 0.5) gives divergence 0.9 ln 1.8 + 0.1 ln 0.2 ≈
    // 0.368, and dividing by ln 2 gives about 0.531.
    int numPlaces = int(reference.size());
    if (numPlaces == 1) {
        normalizedKLD[i] = normalizedEntropy[i] = 0.0f;
    } else {
        float scale = logf(float(numPlaces));
        normalizedKLD[i] = divergence / scale;
        normalizedEntropy[i] = h / scale;
    }
}

// ---------------------------------------------------------------------------------------------
// Queries

int HighOrderNetwork::getNodeId(HighOrderNode const& node) const {
    // A node listed twice is found under its last id.
    auto after =
        std::upper_bound(idsInNodeOrder.begin(), idsInNodeOrder.end(), node,
                         [this](HighOrderNode const& wanted, int const& id) { return wanted < nodes[id]; });
    // upper_bound returns the first id whose node is greater, so the id just before it matches
    // only if that node is not less than the one searched for.
    if (after == idsInNodeOrder.begin() || nodes[*std::prev(after)] < node)
        return -1;
    return *std::prev(after);
}

// Returns -1 when no first-order node exists at node i's place.
int HighOrderNetwork::getFONodeId(int const& i) const {
    auto found = foNodeIdOfPlace.find(nodes[i].currentNode());
    return found == foNodeIdOfPlace.end() ? -1 : found->second;
}

int HighOrderNetwork::getOutGoingEdgeId(int const& from, int const& to) const {
    auto const& row = outEdgeIds[from];
    auto found = row.find(to);
    return found == row.end() ? -1 : found->second;
}

int HighOrderNetwork::getInComingEdgeId(int const& to, int const& from) const {
    auto const& row = inEdgeIds[to];
    auto found = row.find(from);
    return found == row.end() ? -1 : found->second;
}

// In an aggregate, the size is the number of child nodes stored by setAggNodeChildrenIds.
int HighOrderNetwork::getSizeOfAggNode(int const& a) const {
    return isAggregateNetwork() ? int(aggChildren[a].size()) : 1;
}

void HighOrderNetwork::getNodeIdsWithCurrentStatus(std::vector<int>& out, int const& r) const {
    out.clear();
    auto found = idsWithCurrentStatus.find(r);
    if (found != idsWithCurrentStatus.end())
        out = found->second;
}

void HighOrderNetwork::getNodeIdsWithCurrentStatus(std::vector<int>& out, std::vector<int> const& rs) const {
    out.clear();
    for (int r : rs) {
        auto found = idsWithCurrentStatus.find(r);
        if (found != idsWithCurrentStatus.end())
            out.insert(out.end(), found->second.begin(), found->second.end());
    }
}

int HighOrderNetwork::getNumNodeWithCurrentStatus(int const& r) const {
    auto found = idsWithCurrentStatus.find(r);
    return found == idsWithCurrentStatus.end() ? 0 : int(found->second.size());
}

// Returns the count in this network; a and b receive the two sources' counts. Without sources, a
// gets the same count and b gets 0.
int HighOrderNetwork::getNumNodeWithCurrentStatus(int& a, int& b, int const& r) const {
    // Aggregates may carry the difference flag but have no sources.
    if (hasDifferenceSources()) {
        a = sourceA->getNumNodeWithCurrentStatus(r);
        b = sourceB->getNumNodeWithCurrentStatus(r);
        return getNumNodeWithCurrentStatus(r);
    }
    a = getNumNodeWithCurrentStatus(r);
    b = 0;
    return a;
}

// Appends to out without clearing it.
void HighOrderNetwork::getInComingNodeIds(std::vector<int>& out, int const& i) const {
    for (auto const& [source, e] : inEdgeIds[i])
        out.push_back(source);
}

// Appends to out without clearing it.
void HighOrderNetwork::getOutGoingNodeIds(std::vector<int>& out, int const& i) const {
    for (auto const& [target, e] : outEdgeIds[i])
        out.push_back(target);
}

// Sums the values of node ids by place; ids 4 and 9 at place 2 with 0.2 and 0.3 give {2: 0.5}.
void HighOrderNetwork::computeFOProbabilityMap(std::map<int, float>& out,
                                               std::map<int, float> const& in) const {
    out.clear();
    for (auto const& [id, value] : in)
        out[nodes[id].currentNode()] += value;
}

// ---------------------------------------------------------------------------------------------
// Aggregation

template <typename GroupPath>
std::unique_ptr<HighOrderNetwork> HighOrderNetwork::aggregate(std::map<int, int>& group,
                                                              std::vector<bool> const& keep,
                                                              GroupPath groupPath,
                                                              bool const& markDifference) const {
    // aggIndex maps a grouped path to an aggregate index, and nodeToAgg holds -1 for each dropped
    // node.
    std::map<HighOrderNode, int> aggIndex;
    std::vector<int> nodeToAgg(nodes.size(), -1);
    std::vector<std::vector<int>> children;
    std::vector<unsigned char> statuses;
    for (int v = 0; v < int(nodes.size()); ++v) {
        // A keep list shorter than the node list drops the nodes it does not mention.
        if (size_t(v) >= keep.size() || !keep[v] || !isNodeInUse(v))
            continue;
        // An index equal to the current number of groups is treated as a new aggregate node.
        int a = getItemIndex(aggIndex, HighOrderNode(groupPath(nodes[v].path, group)));
        if (a == int(children.size())) {
            children.emplace_back();
            // An aggregate node's status is the OR of its children's statuses.
            statuses.push_back(nodeStatus[v]);
        } else {
            statuses[a] |= nodeStatus[v];
        }
        children[a].push_back(v);
        nodeToAgg[v] = a;
    }

    std::vector<HighOrderNode> aggNodes;
    // aggNodes must be ordered by aggregate index so that aggNodes[a] matches children[a] and
    // nodeToAgg.
    keysInNumberOrder(aggIndex, aggNodes);
    std::map<vec2i, float> aggEdges;
    aggregateEdges(nodeToAgg, aggEdges);

    auto result = std::make_unique<HighOrderNetwork>();
    // The flag is set before setNetwork, so when it is true setNetwork skips the statistics.
    result->setDifferenceNetwork(markDifference);
    result->setNetwork(aggNodes, aggEdges);
    result->setAggNodeChildrenIds(std::move(children));
    // Only a difference network passes on its children's statuses. These replace the status 1 that
    // plain addEdge gives every node used by an edge.
    if (isDifference)
        result->setNodeStatuses(statuses);
    return result;
}

HighOrderNetwork* HighOrderNetwork::aggregateNetwork(std::map<int, int>& group,
                                                     std::vector<bool> const& keep) const {
    // Using operator[] adds any place missing from group under group 0, which is why group is not
    // const.
    auto exactPath = [](std::vector<int> const& path, std::map<int, int>& group) {
        std::vector<int> groups(path.size());
        for (size_t k = 0; k < path.size(); ++k)
            groups[k] = group[path[k]];
        return groups;
    };
    // Always flagged as a difference network, so that it gets no statistics.
    return aggregate(group, keep, exactPath, true).release();
}

HighOrderNetwork* HighOrderNetwork::aggregateNetworkCoarse(std::map<int, int>& group,
                                                           std::vector<bool> const& keep) const {
    // The group of the path's last place is kept, and every other group becomes ~current. With
    // current 2, groups (2, 5, 2) become (2, -3, 2), so paths that differ only in which other
    // groups they pass through merge.
    auto coarsePath = [](std::vector<int> const& path, std::map<int, int>& group) {
        int current = group[path.back()];
        std::vector<int> groups(path.size());
        for (size_t k = 0; k < path.size(); ++k)
            groups[k] = group[path[k]] == current ? current : ~current;
        return groups;
    };
    return aggregate(group, keep, coarsePath, isDifference).release();
}

// Edges with a dropped endpoint are skipped, and parallel edges are summed; weights 1.5 and 2 that
// both map to (0, 1) give 3.5.
void HighOrderNetwork::aggregateEdges(std::vector<int> const& nodeToAgg, std::map<vec2i, float>& out) const {
    for (HighOrderEdge const& e : edges) {
        int from = nodeToAgg[e.from];
        int to = nodeToAgg[e.to];
        if (from < 0 || to < 0)
            continue;
        auto [entry, isNew] = out.emplace(makeVec2i(from, to), e.weight);
        if (!isNew)
            entry->second += e.weight;
    }
}

// ---------------------------------------------------------------------------------------------
// Flow tracing

void HighOrderNetwork::traceForward(moxTracingRecord& r) const {
    // An empty mass map marks the first call, which sets the start masses; each later call
    // advances one step.
    if (r.mass.empty())
        initTracing(r, outEdgeIds, outWeight);
    else
        trace(r, outEdgeIds);
}

void HighOrderNetwork::traceBackward(moxTracingRecord& r) const {
    if (r.mass.empty())
        initTracing(r, inEdgeIds, inWeight);
    else
        trace(r, inEdgeIds);
}

void HighOrderNetwork::traceForward(moxDiffTracingRecord& r) const {
    traceDifference(r, true);
}

void HighOrderNetwork::traceBackward(moxDiffTracingRecord& r) const {
    traceDifference(r, false);
}

void HighOrderNetwork::initTracing(moxTracingRecord& r, SparseMatrix<int> const&,
                                   std::vector<float> const& w) const {
    // Start mass is proportional to node weight: front nodes with weights 3 and 1 get 0.75 and
    // 0.25.
    float sum = 0.0f;
    for (int f : r.front)
        sum += w[f];
    bool noWeight = double(sum) < kMinStartWeight;
    for (int f : r.front)
        r.mass[f] = noWeight ? 0.0f : w[f] / sum;
}

// Flow is mass times edge probability; mass 0.5 over probabilities 0.6 and 0.4 gives 0.3 and 0.2.
// Flows from several front nodes into the same new node are summed.
void HighOrderNetwork::trace(moxTracingRecord& r, SparseMatrix<int> const& m) const {
    std::map<int, float> reached;
    for (int u : r.front) {
        auto traced = r.mass.find(u);
        if (traced == r.mass.end() || double(traced->second) < kMinTracedMass)
            continue;
        float massOfU = traced->second;
        for (auto const& [v, e] : m[u]) {
            // Mass that flows back into the traced part is dropped: every node keeps its first mass.
            if (r.mass.count(v))
                continue;
            float flow = massOfU * edges[e].probability;
            reached[v] += flow;
            r.edgeFlow[e] = flow;
            r.next[u].push_back(v);
        }
    }
    r.front.clear();
    // The new front holds the newly reached nodes in ascending id order.
    for (auto const& [v, newMass] : reached) {
        r.mass.emplace(v, newMass);
        r.front.push_back(v);
    }
}

void HighOrderNetwork::traceDifference(moxDiffTracingRecord& r, bool const& forward) const {
    if (!hasDifferenceSources()) {
        // An aggregate carries the difference flag without sources: trace it as it is.
        if (forward)
            traceForward(r.combined);
        else
            traceBackward(r.combined);
        return;
    }
    // This is decided before stepping, because the subtraction at the end fills the combined mass.
    bool starting = r.combined.mass.empty();
    auto step = [&](HighOrderNetwork const& source, moxTracingRecord& record) {
        SparseMatrix<int> const& m = forward ? source.outEdgeIds : source.inEdgeIds;
        if (starting) {
            // Each source shares the unit mass by its own weights.
            record.assignFront(r.combined.front);
            source.initTracing(record, m, forward ? source.outWeight : source.inWeight);
        } else {
            source.trace(record, m);
        }
    };
    step(*sourceA, r.traceA);
    // A's edge ids are also this network's ids of the same edges; B's are renumbered after its step,
    // so that every flow key of the three records is an edge id of this network.
    std::map<int, float> flowsB;
    // Flows from earlier steps already use this network's ids. They are set aside so that B's step
    // writes only B's ids, and only those get renumbered. On insert, this step's flows win over
    // old entries with the same key.
    flowsB.swap(r.traceB.edgeFlow);
    step(*sourceB, r.traceB);
    mapFlowsToOwnEdgeIds(*sourceB, r.traceB.edgeFlow);
    r.traceB.edgeFlow.insert(flowsB.begin(), flowsB.end());
    subtract(r.combined, r.traceA, r.traceB);
}

// Source edges that have no matching edge in this network are dropped.
void HighOrderNetwork::mapFlowsToOwnEdgeIds(HighOrderNetwork const& source,
                                            std::map<int, float>& flows) const {
    std::map<int, float> renumbered;
    for (auto const& [e, flow] : flows) {
        HighOrderEdge const& edge = source.edges[e];
        int own = getEdgeId(edge.from, edge.to);
        if (own >= 0)
            renumbered[own] = flow;
    }
    flows.swap(renumbered);
}

// ---------------------------------------------------------------------------------------------
// Group contribution

void HighOrderNetwork::mapGroupIds(std::vector<int> const& groups, std::map<int, int>& out) {
    out.clear();
    for (int g : groups)
        out.emplace(g, 0);
    int number = 0;
    for (auto& entry : out)
        entry.second = number++;
}

// For each list, counts members per group and records the largest count. Each member x indexes
// group directly, so x must be a valid index.
void HighOrderNetwork::groupContribution(std::map<int, std::vector<int>> const& lists,
                                         std::vector<int> const& group,
                                         std::vector<moxNodeContribution>& out) {
    out.clear();
    out.reserve(lists.size());
    for (auto const& [id, list] : lists) {
        moxNodeContribution row;
        row.id = id;
        row.numNodes = int(list.size());
        for (int x : list) {
            int count = ++row.groupCounts[group[x]];
            if (count > row.maxGroupCount)
                row.maxGroupCount = count;
        }
        out.push_back(std::move(row));
    }
    std::sort(out.begin(), out.end());
}

// Ranks values by frequency, highest first. Groups {7, 3, 7, 3, 7, 1} give ranks 7→0, 3→1, 1→2, so
// out is {0, 1, 0, 1, 0, 2}, and the return value is 3.
int HighOrderNetwork::reorderGroups(std::vector<int> const& groups, std::vector<int>& out) {
    std::map<int, int> counts;
    for (int g : groups)
        ++counts[g];
    std::vector<std::pair<int, int>> byCount(counts.begin(), counts.end());
    // Stable, so that equally frequent values keep ascending order and the ranks are reproducible.
    std::stable_sort(byCount.begin(), byCount.end(),
                     [](auto const& a, auto const& b) { return a.second > b.second; });
    std::map<int, int> rank;
    for (int r = 0; r < int(byCount.size()); ++r)
        rank[byCount[r].first] = r;
    out.resize(groups.size());
    for (size_t k = 0; k < groups.size(); ++k)
        out[k] = rank[groups[k]];
    return int(byCount.size());
}
