// The edge-bundle cache: the bundles of a network's first-order edges, kept in a text file so that
// later starts need not bundle again, and the checks that keep a cache of other data from being
// shown. The file holds the bundle count, then per bundle a line "source target weight" and a line
// with the number of subdivision points, the start point, the points and the end point.
#ifndef MOXVIEW_EDGE_BUNDLE_CACHE_H
#define MOXVIEW_EDGE_BUNDLE_CACHE_H

#include <iosfwd>
#include <string>
#include <vector>

#include "EdgeBundle.h"
#include "typeOperation.h"

// A first-order edge between two places, by first-order id.
struct FirstOrderEdge {
    int from;
    int to;
    float weight;
};

// Parallel lists, one entry per bundle: its geometry, its (source, target) places and summed weight.
struct EdgeBundleSet {
    std::vector<EBEdge> bundles;
    std::vector<vec2i> ends;
    std::vector<float> weights;
};

// The straight bundles of the edges, not yet bundled. positions holds the place of each first-order
// id ((0, 0) for an id outside it). An edge whose ends lie together makes no bundle; an edge B->A
// adds its weight to an existing bundle A->B; ends more than half the map's width apart in x are
// joined the short way round, across the map's edge.
void collect_straight_bundles(const std::vector<FirstOrderEdge>& edges, const std::vector<vec2f>& positions,
                              const float& mapWidth, EdgeBundleSet& out);

// Reads a whole cache; false, with out unchanged, when it is malformed or truncated.
bool read_edge_bundle_cache(std::istream& in, EdgeBundleSet& out);
void write_edge_bundle_cache(std::ostream& out, const EdgeBundleSet& set);

// True when the cache belongs to the network whose straight bundles are expected: as many bundles,
// each between the places of an expected bundle and starting and ending where that one does (up to
// the six digits of the file), no expected bundle matched twice, and every point finite and inside
// the box around the expected ends, widened by half its larger side. Otherwise problem says what
// does not fit.
bool check_edge_bundle_cache(const EdgeBundleSet& cache, const EdgeBundleSet& expected, std::string& problem);

// Checks the cache as check_edge_bundle_cache does and, when it fits, gives each of its bundles the
// weight of the expected bundle it stands for: the file supplies the geometry, the network the
// weights, so a weight changed in the file, or by a network whose edges kept their places, is not
// shown. False, with the cache unchanged, when it does not fit.
bool fit_edge_bundle_cache(EdgeBundleSet& cache, const EdgeBundleSet& expected, std::string& problem);

#endif
