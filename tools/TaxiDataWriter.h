// The texts of the taxi data set's files, in the formats the application reads.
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
    static std::string regionsText(const std::vector<TaxiRegion>& regions, const CityGeography& city);
    static std::string boroughOutlinesText(const CityGeography& city);
    static std::string metaText(const std::vector<std::string>& networkFiles);
    static std::string networkText(const VariableOrderNetwork& network);
    static std::string nodeAttributesText(const std::vector<PlacePath>& nodes, const NodeLayout& layout);

    // The nodes of all networks in the order in which they first appear in the network files
    // (networks in order, lines in order, source before target): the application numbers them so.
    static std::vector<PlacePath> nodesInFileOrder(const std::vector<VariableOrderNetwork>& networks);
};

#endif
