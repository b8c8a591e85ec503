// Force-directed edge bundling: straight 2-D edges become polylines of 32 points whose interior is
// pulled toward the points of compatible edges, so that edges running side by side merge visually.
//
// Every function is free and stateless. The entry points are the two edgeBundle forms; the others
// are their building blocks, kept public so that each step can be checked on its own.
#ifndef MOXVIEW_EDGE_BUNDLE_H
#define MOXVIEW_EDGE_BUNDLE_H

#include <vector>

#include "typeOperation.h"

struct EBEdge {
    vec2f source;
    vec2f target;
    std::vector<vec2f> points;  // interior subdivision points, source to target, ends excluded
    std::vector<vec2f> forces;  // one per point while bundling, empty afterwards
};

// i < j always; compatibility is the product of the four measures and the pair's attraction.
struct EBCompatiblePair {
    int i;
    int j;
    float compatibility;
};

EBEdge makeEBEdge(const vec2f& source, const vec2f& target);

// Both forms bundle in place; on return every edge holds 32 points and no forces. Points an edge
// already had are discarded: bundling always starts from the straight edges.
void edgeBundle(std::vector<EBEdge>& edges, const float& K, const float& threshold, const float& s);
// The same with a further pull of every point toward centre, growing with the distance as
// (distance + 1)^exponent.
void edgeBundle(std::vector<EBEdge>& edges, const float& K, const vec2f& centre, const float& exponent,
                const float& threshold, const float& s);

// Geometry of the straight edge, whatever its points.
vec2f mid_point(const EBEdge& e);
float length(const EBEdge& e);
vec2f project(const vec2f& p, const EBEdge& Q);

// Compatibility measures, each from 0 to 1 (up to rounding).
float edge_visibility(const EBEdge& P, const EBEdge& Q);
float angle_compatilibity(const EBEdge& P, const EBEdge& Q);
float scale_compatibility(const EBEdge& P, const EBEdge& Q);
float position_compatibility(const EBEdge& P, const EBEdge& Q);
float visibility_compability(const EBEdge& P, const EBEdge& Q);

// Appends every pair (i < j) whose product of the four measures reaches threshold, ordered by i,
// then by j.
void build_compatibility_lists(std::vector<EBEdge>& edges, const float& threshold,
                               std::vector<EBCompatiblePair>& out);

void map_points(vec2f& c, float& scale, std::vector<EBEdge>& edges);
void unmap_points(std::vector<EBEdge>& edges, const vec2f& c, const float& scale);

void subdivide(EBEdge& e);
void add_spring_forces(EBEdge& e, const float& K);
void add_electrostatic_forces(std::vector<EBEdge>& edges, const EBCompatiblePair& pair);
void add_gravitational_forces(EBEdge& e, const vec2f& centre, const float& exponent);
void apply_forces(EBEdge& e, const float& step);

void compute_gaussian_kernel(std::vector<float>& kernel);
void smoothing(EBEdge& e, std::vector<float>& kernel);
void straightening(EBEdge& e, const float& s);

#endif
