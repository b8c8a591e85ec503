#include "TaxiDataWriter.h"

#include <cstdio>
#include <memory>
#include <set>

namespace {

using FileHandle = std::unique_ptr<FILE, int (*)(FILE*)>;

FileHandle openForWriting(const std::string& path, std::string& error) {
    FileHandle file(std::fopen(path.c_str(), "w"), &std::fclose);
    if (!file) {
        error = "cannot write " + path;
    }
    return file;
}

bool finish(FileHandle& file, const std::string& path, std::string& error) {
    const bool ok = !std::ferror(file.get()) && std::fclose(file.release()) == 0;
    if (!ok) {
        error = "error while writing " + path;
    }
    return ok;
}

}  // namespace

bool TaxiDataWriter::writeRegions(const std::string& path, const std::vector<TaxiRegion>& regions,
                                  const CityGeography& city, std::string& error) {
    FileHandle file = openForWriting(path, error);
    if (!file) {
        return false;
    }
    std::fprintf(file.get(), "longitude,latitude,region,borough\n");
    for (const TaxiRegion& r : regions) {
        std::fprintf(file.get(), "%.6f,%.6f,%s,%s\n", r.location.lon, r.location.lat, r.name.c_str(),
                     city.borough(r.borough).name.c_str());
    }
    return finish(file, path, error);
}

bool TaxiDataWriter::writeBoroughOutlines(const std::string& path, const CityGeography& city,
                                          std::string& error) {
    FileHandle file = openForWriting(path, error);
    if (!file) {
        return false;
    }
    // Group ids are the borough indexes of the region table, so outline and region colours agree.
    for (int b = 0; b < city.numBoroughs(); ++b) {
        std::fprintf(file.get(), b ? " %d" : "%d", b);
    }
    std::fprintf(file.get(), "\n");
    for (int b = 0; b < city.numBoroughs(); ++b) {
        std::fprintf(file.get(), b ? " %d" : "%d", int(city.borough(b).polygons.size()));
    }
    std::fprintf(file.get(), "\n");
    for (int b = 0; b < city.numBoroughs(); ++b) {
        for (const GeoPolygon& polygon : city.borough(b).polygons) {
            for (size_t i = 0; i < polygon.size(); ++i) {
                std::fprintf(file.get(), i ? " %.4f %.4f" : "%.4f %.4f", polygon[i].lon, polygon[i].lat);
            }
            std::fprintf(file.get(), "\n");
        }
    }
    return finish(file, path, error);
}

bool TaxiDataWriter::writeMeta(const std::string& path, const std::vector<std::string>& networkFiles,
                               std::string& error) {
    FileHandle file = openForWriting(path, error);
    if (!file) {
        return false;
    }
    std::fprintf(file.get(), "{\n    \"networks\": [");
    for (size_t i = 0; i < networkFiles.size(); ++i) {
        std::fprintf(file.get(), "%s\n        \"%s\"", i ? "," : "", networkFiles[i].c_str());
    }
    std::fprintf(file.get(), "\n    ]\n}\n");
    return finish(file, path, error);
}

bool TaxiDataWriter::writeNetwork(const std::string& path, const VariableOrderNetwork& network,
                                  std::string& error) {
    FileHandle file = openForWriting(path, error);
    if (!file) {
        return false;
    }
    std::vector<std::string> texts;
    for (const PlacePath& node : network.nodes) {
        texts.push_back(placePathText(node));
    }
    for (const auto& edge : network.edges) {
        std::fprintf(file.get(), "%s,%s,%d\n", texts[edge.first.first].c_str(),
                     texts[edge.first.second].c_str(), edge.second);
    }
    return finish(file, path, error);
}

bool TaxiDataWriter::writeNodeAttributes(const std::string& path, const std::vector<PlacePath>& nodes,
                                         const NodeLayout& layout, std::string& error) {
    FileHandle file = openForWriting(path, error);
    if (!file) {
        return false;
    }
    for (const PlacePath& node : nodes) {
        const PlanePoint p = layout.position(node);
        std::fprintf(file.get(), "%s,%.4f,%.4f,%d\n", placePathText(node).c_str(), p.x, p.y,
                     layout.group(node));
    }
    return finish(file, path, error);
}

std::vector<PlacePath> TaxiDataWriter::nodesInFileOrder(const std::vector<VariableOrderNetwork>& networks) {
    std::vector<PlacePath> ordered;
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
