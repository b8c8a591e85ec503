/*
 * Builds and compares tracing records. A moxTracingRecord holds a front of ids and per-key mass,
 * edge flow and next lists, and moxDiffTracingRecord keeps its front in combined. The subtract
 * overloads compute key-wise differences where a missing side counts as zero, and combine merges
 * next lists by sorted union.
 */
#include "moxTracingRecord.h"

#include <algorithm>
#include <iterator>

void moxTracingRecord::clear() {
    front.clear();
    mass.clear();
    edgeFlow.clear();
    next.clear();
}

void moxTracingRecord::addToFront(std::vector<int> const& ids) {
    front.insert(front.end(), ids.begin(), ids.end());
}

void moxTracingRecord::assignFront(std::vector<int> const& ids) {
    front = ids;
}

void moxDiffTracingRecord::clear() {
    combined.clear();
    traceA.clear();
    traceB.clear();
}

// Only combined receives the front; traceA and traceB are left unchanged.
void moxDiffTracingRecord::addToFront(std::vector<int> const& ids) {
    combined.addToFront(ids);
}

void moxDiffTracingRecord::assignFront(std::vector<int> const& ids) {
    combined.assignFront(ids);
}

// Orders by descending numNodes, then descending maxGroupCount, so sorting puts the largest first:
// {5, 1} comes before {3, 9}.
bool operator<(moxNodeContribution const& a, moxNodeContribution const& b) {
    if (a.numNodes != b.numNodes)
        return a.numNodes > b.numNodes;
    return a.maxGroupCount > b.maxGroupCount;
}

void subtract(std::map<int, float>& out, std::map<int, float> const& a, std::map<int, float> const& b) {
    out.clear();
    for (auto const& [key, value] : a) {
        auto inB = b.find(key);
        out[key] = inB == b.end() ? value : value - inB->second;
    }
    // Keys only in b get b's value negated: a = {1: 3}, b = {1: 1, 2: 4} gives {1: 2, 2: -4}.
    for (auto const& [key, value] : b) {
        if (a.find(key) == a.end())
            out[key] = -value;
    }
}

void combine(std::map<int, std::vector<int>>& out, std::map<int, std::vector<int>> const& a,
             std::map<int, std::vector<int>> const& b) {
    out.clear();
    for (auto const& [key, list] : a) {
        auto inB = b.find(key);
        if (inB == b.end()) {
            out[key] = list;
            continue;
        }
        std::vector<int>& merged = out[key];
        // set_union needs both lists sorted ascending; an id that each list holds once appears
        // once in the result.
        std::set_union(list.begin(), list.end(), inB->second.begin(), inB->second.end(),
                       std::back_inserter(merged));
    }
    for (auto const& [key, list] : b) {
        if (a.find(key) == a.end())
            out[key] = list;
    }
}

void subtract(moxTracingRecord& out, moxTracingRecord const& a, moxTracingRecord const& b) {
    subtract(out.mass, a.mass, b.mass);
    subtract(out.edgeFlow, a.edgeFlow, b.edgeFlow);
    combine(out.next, a.next, b.next);
}

// Elements that b lacks count as 0 rather than being read past its end.
void subtract(std::vector<int>& out, std::vector<int> const& a, std::vector<int> const& b) {
    // The result has a's length, so elements of b beyond it are ignored: a = [5, 2], b = [1] gives
    // [4, 2].
    out.resize(a.size());
    for (size_t k = 0; k < a.size(); ++k)
        out[k] = a[k] - (k < b.size() ? b[k] : 0);
}

void subtract(std::map<int, std::vector<int>>& out, std::map<int, std::vector<int>> const& a,
              std::map<int, std::vector<int>> const& b) {
    out.clear();
    for (auto const& [key, list] : a) {
        auto inB = b.find(key);
        if (inB == b.end())
            out[key] = list;
        else
            subtract(out[key], list, inB->second);
    }
    for (auto const& [key, list] : b) {
        if (a.find(key) != a.end())
            continue;
        std::vector<int>& negated = out[key];
        for (int value : list)
            negated.push_back(-value);
    }
}
