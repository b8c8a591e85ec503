// The edge bundler written the plain way, straight from its building blocks: every pair of edges
// measured, every edge's points and forces in its own lists. It is the yardstick for the fast
// bundler (same points) and for its benchmark (time). Also: a generator of map-like edge sets.
#ifndef MOXVIEW_EDGEBUNDLE_REFERENCE_H
#define MOXVIEW_EDGEBUNDLE_REFERENCE_H

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "EdgeBundle.h"

namespace reference {

inline void allPairsCompatibilityList(std::vector<EBEdge>& edges, float threshold,
                                      std::vector<EBCompatiblePair>& out) {
    const int N = int(edges.size());
    for (int i = 0; i < N; ++i) {
        for (int j = i + 1; j < N; ++j) {
            const EBEdge& P = edges[i];
            const EBEdge& Q = edges[j];
            const float C = angle_compatilibity(P, Q) * scale_compatibility(P, Q) *
                            position_compatibility(P, Q) * visibility_compability(P, Q);
            if (C >= threshold)
                out.push_back({i, j, C});
        }
    }
}

// Edges this short in the normalised space stay straight and unpaired (see the bundler).
inline bool isMoving(const EBEdge& e, float K) {
    const float L = length(e);
    return L > std::max(0.1f * K, 1e-6f) && L <= FLT_MAX;
}

inline void edgeBundle(std::vector<EBEdge>& edges, float K, const vec2f* centre, float exponent,
                       float threshold, float s) {
    std::vector<EBCompatiblePair> all;
    allPairsCompatibilityList(edges, threshold, all);
    vec2f c;
    float scale;
    map_points(c, scale, edges);
    const vec2f g = centre ? (*centre - c) / scale : makeVec2f(0.0f, 0.0f);

    std::vector<char> moving;
    for (const EBEdge& e : edges)
        moving.push_back(isMoving(e, K));
    std::vector<EBCompatiblePair> pairs;
    for (const EBCompatiblePair& p : all) {
        if (moving[p.i] && moving[p.j])
            pairs.push_back(p);
    }

    float S = 0.1f;
    int I = 90;
    for (int cycle = 0; cycle < 6; ++cycle) {
        for (EBEdge& e : edges)
            subdivide(e);
        for (int iteration = 0; iteration < I; ++iteration) {
            for (size_t e = 0; e < edges.size(); ++e) {
                if (moving[e])
                    add_spring_forces(edges[e], K);
            }
            for (size_t e = 0; centre && e < edges.size(); ++e) {
                if (moving[e])
                    add_gravitational_forces(edges[e], g, exponent);
            }
            for (const EBCompatiblePair& p : pairs)
                add_electrostatic_forces(edges, p);
            for (EBEdge& e : edges)
                apply_forces(e, S);
        }
        I = int(float(I) * 0.66667f);
        S = 0.5f * S;
    }
    std::vector<float> kernel;
    compute_gaussian_kernel(kernel);
    for (EBEdge& e : edges) {
        e.forces.clear();
        smoothing(e, kernel);
        straightening(e, s);
    }
    unmap_points(edges, c, scale);
}

// Edges between places gathered in a few clusters on a world map (map units, x from 0 to 280):
// distinct directed place pairs, drawn with probability growing with the weights of both places,
// as flows between ports or cities are.
inline std::vector<EBEdge> mapLikeEdges(int edgeCount, int placeCount, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::normal_distribution<float> spread(0.0f, 4.0f);
    const int clusterCount = std::max(1, placeCount / 25);
    std::vector<vec2f> centres;
    for (int k = 0; k < clusterCount; ++k)
        centres.push_back(makeVec2f(20.0f + 240.0f * unit(random), -70.0f + 140.0f * unit(random)));
    std::vector<vec2f> places;
    std::vector<double> weights;
    for (int k = 0; k < placeCount; ++k) {
        const vec2f centre = centres[k % clusterCount];
        places.push_back(makeVec2f(centre.x + spread(random), centre.y + spread(random)));
        weights.push_back(1.0 / std::pow(1.0 - 0.95 * unit(random), 1.2));
    }
    std::discrete_distribution<int> pick(weights.begin(), weights.end());
    std::set<std::pair<int, int>> used;
    std::vector<EBEdge> edges;
    const long long possible = (long long)placeCount * (placeCount - 1);
    while (int(edges.size()) < edgeCount && (long long)used.size() < possible) {
        const int a = pick(random), b = pick(random);
        if (a == b || !used.insert({a, b}).second)
            continue;
        edges.push_back(makeEBEdge(places[a], places[b]));
    }
    return edges;
}

}  // namespace reference

#endif
