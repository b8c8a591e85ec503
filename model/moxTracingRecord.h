// Caller-owned state of a flow trace, its difference-network form, and the per-node group
// contribution rows built from a trace. The network itself is never changed by tracing.
#ifndef MOXVIEW_MOX_TRACING_RECORD_H
#define MOXVIEW_MOX_TRACING_RECORD_H

#include <map>
#include <vector>

struct moxTracingRecord {
    void clear();
    void addToFront(std::vector<int> const& ids);
    void assignFront(std::vector<int> const& ids);

    // Nodes to expand at the next step.
    std::vector<int> front;
    // Node id -> traced mass; empty while the trace has not started.
    std::map<int, float> mass;
    // Edge id -> mass that passed along the edge.
    std::map<int, float> edgeFlow;
    // Node id -> nodes it passed mass to, in the order reached.
    std::map<int, std::vector<int>> next;
};

// A trace of a difference network runs in both source networks; combined holds A minus B.
// Every edge flow key of all three records is an edge id of the difference network.
struct moxDiffTracingRecord {
    void clear();
    // The start set is given on combined only; the sub-traces copy it when they start.
    void addToFront(std::vector<int> const& ids);
    void assignFront(std::vector<int> const& ids);

    moxTracingRecord combined;
    moxTracingRecord traceA;
    moxTracingRecord traceB;
};

struct moxNodeContribution {
    int id = 0;
    int numNodes = 0;
    int maxGroupCount = 0;
    // Group id -> number of next nodes in that group.
    std::map<int, int> groupCounts;
};

// Larger numNodes first, then larger maxGroupCount.
bool operator<(moxNodeContribution const& a, moxNodeContribution const& b);

// out = a - b key by key; keys of b alone come out negated.
void subtract(std::map<int, float>& out, std::map<int, float> const& a, std::map<int, float> const& b);
// Per key the sorted union of the two ascending lists.
void combine(std::map<int, std::vector<int>>& out, std::map<int, std::vector<int>> const& a,
             std::map<int, std::vector<int>> const& b);
// Masses and edge flows subtracted, next lists combined; out's front is left alone.
void subtract(moxTracingRecord& out, moxTracingRecord const& a, moxTracingRecord const& b);
// Element-wise a - b over a's length.
void subtract(std::vector<int>& out, std::vector<int> const& a, std::vector<int> const& b);
void subtract(std::map<int, std::vector<int>>& out, std::map<int, std::vector<int>> const& a,
              std::map<int, std::vector<int>> const& b);

#endif
