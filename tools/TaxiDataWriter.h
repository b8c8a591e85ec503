// Writes the files of the taxi data set in the formats the application reads.
#ifndef MOXVIEW_TAXI_DATA_WRITER_H
#define MOXVIEW_TAXI_DATA_WRITER_H

#include <string>
#include <vector>

#include "CityGeography.h"
#include "NodeLayout.h"
#include "TaxiRegion.h"
#include "VariableOrderNetwork.h"

class TaxiDataWriter {
public:
    // Each returns false, with a message in error, when the file cannot be written.
    static bool writeRegions(const std::string& path, const std::vector<TaxiRegion>& regions,
                             const CityGeography& city, std::string& error);
    static bool writeBoroughOutlines(const std::string& path, const CityGeography& city, std::string& error);
    static bool writeMeta(const std::string& path, const std::vector<std::string>& networkFiles,
                          std::string& error);
    static bool writeNetwork(const std::string& path, const VariableOrderNetwork& network,
                             std::string& error);
    static bool writeNodeAttributes(const std::string& path, const std::vector<PlacePath>& nodes,
                                    const NodeLayout& layout, std::string& error);

    // The nodes of all networks in the order in which they first appear in the network files
    // (networks in order, lines in order, source before target): the application numbers them so.
    static std::vector<PlacePath> nodesInFileOrder(const std::vector<VariableOrderNetwork>& networks);
};

#endif
