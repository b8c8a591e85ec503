// Reads a generated taxi data set back from its files, independently of the generator's own
// classes, so the tests check what is actually on disk.
#ifndef MOXVIEW_DATAGEN_HELPERS_H
#define MOXVIEW_DATAGEN_HELPERS_H

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "TaxiDataGenerator.h"
#include "TempFolder.h"

struct ReadRegion {
    std::string lonText;
    std::string latText;
    double lon;
    double lat;
    std::string name;
    std::string borough;
};

struct ReadOutlines {
    std::vector<int> groups;
    std::vector<int> polygonCounts;
    // (lon, lat) pairs per polygon
    std::vector<std::vector<std::pair<double, double>>> polygons;
};

struct ReadEdge {
    std::vector<int> source;  // oldest first, current place last
    std::vector<int> target;
    int weight;
};

struct ReadNetwork {
    std::string file;
    std::vector<std::string> lines;
    std::vector<ReadEdge> edges;
    // Lines that do not have the form node,node,positive integer weight.
    std::vector<std::string> malformed;

    std::set<std::vector<int>> nodes() const;
    std::set<std::pair<std::vector<int>, std::vector<int>>> edgeKeys() const;
};

struct ReadAttribute {
    std::vector<int> node;
    double x;
    double y;
    int group;
};

struct ReadDataSet {
    std::vector<std::string> regionLines;
    std::vector<ReadRegion> regions;
    ReadOutlines outlines;
    std::vector<std::string> networkFiles;
    std::vector<ReadNetwork> networks;
    std::vector<ReadAttribute> attributes;
};

GenerationSummary generateInto(const std::string& root, unsigned long long seed, double scale);
ReadDataSet readDataSet(const std::string& root);
std::string readWholeFile(const std::string& path);
// Parses "40|7|12" into [12, 7, 40]; false for anything but digits separated by single "|".
bool parseNodeText(const std::string& text, std::vector<int>& path);
bool pointInPolygon(const std::vector<std::pair<double, double>>& polygon, double lon, double lat);

#endif
