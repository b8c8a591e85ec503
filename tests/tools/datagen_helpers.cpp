/*
 * Helpers that generate a data set for the tests and read its files back into plain structures.
 * readDataSet parses the region table, the borough outlines, the networks listed in meta.json and
 * the node attribute table; malformed network lines are collected for the tests to check, while
 * malformed region or attribute lines fail the current test. The path text of a node lists its
 * current place first and is stored reversed, with the current place last.
 */
#include "datagen_helpers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::vector<std::string> readLines(const std::string& path) {
    // A missing file gives no lines.
    std::ifstream in(path);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    // getline drops an empty last field, so it is added back: "a,b," gives {"a", "b", ""}; an
    // empty text gives no parts.
    while (std::getline(in, part, separator)) {
        parts.push_back(part);
    }
    if (!text.empty() && text.back() == separator) {
        parts.push_back("");
    }
    return parts;
}

bool isPositiveInteger(const std::string& text) {
    // Digits only, no leading zero, so "0" is rejected; at most nine digits keeps the value within
    // int for atoi.
    if (text.empty() || text[0] == '0' || text.size() > 9) {
        return false;
    }
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

std::vector<std::string> networkFilesOf(const std::string& metaText) {
    // The meta file is simple enough to take apart by hand: the quoted strings after "networks".
    std::vector<std::string> files;
    // Takes the first '[' after the "networks" key and the first ']' after it, then every quoted
    // string between them in order.
    const size_t open = metaText.find('[', metaText.find("\"networks\""));
    const size_t close = metaText.find(']', open);
    size_t pos = open;
    while ((pos = metaText.find('"', pos + 1)) < close) {
        const size_t end = metaText.find('"', pos + 1);
        files.push_back(metaText.substr(pos + 1, end - pos - 1));
        pos = end;
    }
    return files;
}

}  // namespace

// Generates without replace and records a test failure with the error message, but still returns
// the summary so the caller continues.
GenerationSummary generateInto(const std::string& root, unsigned long long seed, double scale) {
    GeneratorOptions options;
    options.dataRoot = root;
    options.seed = seed;
    options.scale = scale;
    GenerationSummary summary;
    std::string error;
    EXPECT_TRUE(TaxiDataGenerator(options).run(summary, error)) << error;
    return summary;
}

std::string readWholeFile(const std::string& path) {
    // Binary mode keeps the bytes exactly, so comparisons see every difference; a missing file
    // reads as empty text.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each part is a place id of one to six digits with no leading zero except for "0" itself.
bool parseNodeText(const std::string& text, std::vector<int>& path) {
    path.clear();
    for (const std::string& part : split(text, '|')) {
        if (part.empty() || part.size() > 6 || part.find_first_not_of("0123456789") != std::string::npos ||
            (part.size() > 1 && part[0] == '0')) {
            return false;
        }
        // Parts are inserted at the front, so "40|7|12" becomes {12, 7, 40}, with the current
        // place last.
        path.insert(path.begin(), std::atoi(part.c_str()));
    }
    // Empty text gives no parts and so fails; an empty part such as in "4||5" fails above.
    return !path.empty();
}

bool pointInPolygon(const std::vector<std::pair<double, double>>& polygon, double lon, double lat) {
    bool inside = false;
    // Even-odd ray test: j is the corner before i, wrapping to the last. The loop body never runs
    // for an empty polygon, which then counts as not containing the point.
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const auto& a = polygon[i];
        const auto& b = polygon[j];
        // The first condition holds only when the edge crosses the point's latitude, so the two
        // latitudes differ and the division is never by zero.
        if ((a.second > lat) != (b.second > lat) &&
            lon < (b.first - a.first) * (lat - a.second) / (b.second - a.second) + a.first) {
            inside = !inside;
        }
    }
    return inside;
}

// Every node that appears as source or target of an edge; a node with no edges cannot be seen.
std::set<std::vector<int>> ReadNetwork::nodes() const {
    std::set<std::vector<int>> all;
    for (const ReadEdge& e : edges) {
        all.insert(e.source);
        all.insert(e.target);
    }
    return all;
}

// Source and target pairs without weights, with repeats merged.
std::set<std::pair<std::vector<int>, std::vector<int>>> ReadNetwork::edgeKeys() const {
    std::set<std::pair<std::vector<int>, std::vector<int>>> keys;
    for (const ReadEdge& e : edges) {
        keys.insert({e.source, e.target});
    }
    return keys;
}

ReadDataSet readDataSet(const std::string& root) {
    ReadDataSet data;
    // The joined path may contain a double separator, which file access accepts.
    const std::string city = root + "/NYC-data/";
    data.regionLines = readLines(city + "NYCPOI.csv");
    // Starts at 1 to skip the header line; fields are longitude, latitude, name and borough.
    for (size_t i = 1; i < data.regionLines.size(); ++i) {
        const std::vector<std::string> fields = split(data.regionLines[i], ',');
        if (fields.size() != 4) {
            ADD_FAILURE() << "region line " << i << ": " << data.regionLines[i];
            continue;
        }
        // Coordinates are kept both as the file's text and as numbers.
        data.regions.push_back({fields[0], fields[1], std::atof(fields[0].c_str()),
                                std::atof(fields[1].c_str()), fields[2], fields[3]});
    }

    const std::vector<std::string> outline = readLines(city + "nybb.txt");
    for (size_t i = 0; i < outline.size(); ++i) {
        std::istringstream in(outline[i]);
        // The first line lists the group numbers and the second the number of polygons of each
        // group; every later line is one polygon as longitude and latitude pairs.
        if (i == 0 || i == 1) {
            std::vector<int>& target = i == 0 ? data.outlines.groups : data.outlines.polygonCounts;
            for (int v; in >> v;) {
                target.push_back(v);
            }
            continue;
        }
        std::vector<std::pair<double, double>> polygon;
        for (double lon, lat; in >> lon >> lat;) {
            polygon.push_back({lon, lat});
        }
        data.outlines.polygons.push_back(polygon);
    }

    const std::string networkDir = city + "Jul_Aug/";
    data.networkFiles = networkFilesOf(readWholeFile(networkDir + "meta.json"));
    for (const std::string& file : data.networkFiles) {
        ReadNetwork network;
        network.file = file;
        network.lines = readLines(networkDir + file);
        // Network files have no header: every line must be one edge of source, target and positive
        // weight.
        for (const std::string& line : network.lines) {
            const std::vector<std::string> fields = split(line, ',');
            ReadEdge edge;
            if (fields.size() != 3 || !parseNodeText(fields[0], edge.source) ||
                !parseNodeText(fields[1], edge.target) || !isPositiveInteger(fields[2])) {
                // A bad line is kept rather than failed, so the network test can report it with
                // the file name.
                network.malformed.push_back(line);
                continue;
            }
            edge.weight = std::atoi(fields[2].c_str());
            network.edges.push_back(edge);
        }
        data.networks.push_back(network);
    }

    for (const std::string& line : readLines(networkDir + "avg-network-honodes.csv")) {
        const std::vector<std::string> fields = split(line, ',');
        ReadAttribute row;
        // The attribute table has no header: each line is a node, two coordinates and a group.
        if (fields.size() != 4 || !parseNodeText(fields[0], row.node)) {
            ADD_FAILURE() << "attribute line: " << line;
            continue;
        }
        row.x = std::atof(fields[1].c_str());
        row.y = std::atof(fields[2].c_str());
        row.group = std::atoi(fields[3].c_str());
        data.attributes.push_back(row);
    }
    return data;
}
