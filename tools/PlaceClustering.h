// Groups places into compact clusters of nearby places (k-means on positions), which serve as the
// groups of the higher-order nodes.
#ifndef MOXVIEW_PLACE_CLUSTERING_H
#define MOXVIEW_PLACE_CLUSTERING_H

#include <vector>

struct PlanePoint {
    double x;
    double y;
};

class PlaceClustering {
public:
    // Cluster id per point, dense from 0 to min(k, number of points) - 1, every id used. Ids are
    // numbered by the cluster's first point, so the result depends on nothing but the points.
    static std::vector<int> cluster(const std::vector<PlanePoint>& points, int k);

private:
    static std::vector<PlanePoint> farthestPointSeeds(const std::vector<PlanePoint>& points, int k);
    static std::vector<int> assign(const std::vector<PlanePoint>& points,
                                   const std::vector<PlanePoint>& centres);
};

#endif
