/*
 * Builds each data-set file's whole text as a string, leaving file writing to callers: a regions
 * CSV with header, borough outlines, a small JSON meta file listing the network files, one edge
 * list per network and a node attribute list. networkText and nodesInFileOrder both walk
 * network.edges in its map order, source index then target index. So the node order returned here
 * is the order in which node texts first appear in those files.
 */
#include "TaxiDataWriter.h"

#include <set>

#include "Diagnostics.h"

std::string TaxiDataWriter::regionsText(const std::vector<TaxiRegion>& regions, const CityGeography& city) {
    std::string text = "longitude,latitude,region,borough\n";
    for (const TaxiRegion& r : regions) {
        text += formattedText("%.6f,%.6f,%s,%s\n", r.location.lon, r.location.lat, r.name.c_str(),
                              city.borough(r.borough).name.c_str());
    }
    return text;
}

std::string TaxiDataWriter::boroughOutlinesText(const CityGeography& city) {
    std::string text;
    // Group ids are the borough indexes of the region table, so outline and region colours agree.
    for (int b = 0; b < city.numBoroughs(); ++b) {
        // The first value has no leading space, so with three boroughs this line reads "0 1 2".
        text += formattedText(b ? " %d" : "%d", b);
    }
    text += "\n";
    for (int b = 0; b < city.numBoroughs(); ++b) {
        // Second line holds the polygon count per borough, e.g. "2 1 1". That count says how many
        // of the following point lines belong to each group id.
        text += formattedText(b ? " %d" : "%d", int(city.borough(b).polygons.size()));
    }
    text += "\n";
    for (int b = 0; b < city.numBoroughs(); ++b) {
        // One line per polygon, boroughs in index order, with lon and lat pairs separated by
        // single spaces.
        for (const GeoPolygon& polygon : city.borough(b).polygons) {
            for (size_t i = 0; i < polygon.size(); ++i) {
                text += formattedText(i ? " %.4f %.4f" : "%.4f %.4f", polygon[i].lon, polygon[i].lat);
            }
            text += "\n";
        }
    }
    return text;
}

std::string TaxiDataWriter::metaText(const std::vector<std::string>& networkFiles) {
    std::string text = "{\n    \"networks\": [";
    for (size_t i = 0; i < networkFiles.size(); ++i) {
        // The comma for an earlier entry is written before the next entry's newline. With files a
        // and b the array reads "[\n        \"a\",\n        \"b\"" and is closed below.
        text += formattedText("%s\n        \"%s\"", i ? "," : "", networkFiles[i].c_str());
    }
    text += "\n    ]\n}\n";
    return text;
}

std::string TaxiDataWriter::networkText(const VariableOrderNetwork& network) {
    // Each node's text is built once and indexed like network.nodes, so every edge line can look
    // up both ends by index.
    std::vector<std::string> texts;
    for (const PlacePath& node : network.nodes) {
        texts.push_back(placePathText(node));
    }
    std::string text;
    for (const auto& edge : network.edges) {
        text += formattedText("%s,%s,%d\n", texts[edge.first.first].c_str(), texts[edge.first.second].c_str(),
                              edge.second);
    }
    return text;
}

std::string TaxiDataWriter::nodeAttributesText(const std::vector<PlacePath>& nodes,
                                               const NodeLayout& layout) {
    std::string text;
    for (const PlacePath& node : nodes) {
        const PlanePoint p = layout.position(node);
        // Each line is the node's path text, its x and y to four decimals and its group id.
        text += formattedText("%s,%.4f,%.4f,%d\n", placePathText(node).c_str(), p.x, p.y, layout.group(node));
    }
    return text;
}

std::vector<PlacePath> TaxiDataWriter::nodesInFileOrder(const std::vector<VariableOrderNetwork>& networks) {
    std::vector<PlacePath> ordered;
    // The set keeps each path only at its first sighting, across all networks, so a node shared by
    // several weeks keeps its earliest position.
    std::set<PlacePath, PlacePathLess> seen;
    for (const VariableOrderNetwork& network : networks) {
        for (const auto& edge : network.edges) {
            for (int id : {edge.first.first, edge.first.second}) {
                if (seen.insert(network.nodes[id]).second) {
                    ordered.push_back(network.nodes[id]);
                }
            }
        }
    }
    return ordered;
}
