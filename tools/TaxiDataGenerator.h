// Generates the whole synthetic taxi data set under a data root:
//   NYC-data/NYCPOI.csv, NYC-data/nybb.txt, NYC-data/Jul_Aug/meta.json, one network file per week
//   and NYC-data/Jul_Aug/avg-network-honodes.csv.
// The application computes the average network and the edge bundles itself on its first run.
#ifndef MOXVIEW_TAXI_DATA_GENERATOR_H
#define MOXVIEW_TAXI_DATA_GENERATOR_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "DataSetReplacement.h"

struct GeneratorOptions {
    std::string dataRoot;
    uint64_t seed = 2013;
    // Multiplies the number of simulated trips; 1 gives the default data set.
    double scale = 1.0;
    // Whether the files of a data set that is there already may be replaced.
    bool replace = false;
};

struct NetworkSummary {
    std::string name;
    long trips = 0;
    int nodes = 0;
    int nodesOfOrder[4] = {0, 0, 0, 0};
    int edges = 0;
    int firstOrderEdges = 0;
};

struct GenerationSummary {
    int regions = 0;
    int groups = 0;
    int datasetNodes = 0;
    std::vector<NetworkSummary> networks;
    std::vector<std::string> files;
    // Caches of an earlier data set that no longer match the new files.
    std::vector<std::string> removedFiles;
};

class TaxiDataGenerator {
public:
    explicit TaxiDataGenerator(
        const GeneratorOptions& options,
        DataSetReplacement::ChangeObserver observeChange = [](const std::string&) {})
        : options(options), observeChange(std::move(observeChange)) {}

    // Writes every file, or none: without options.replace, none when any of them is there already,
    // unless a run that was stopped while it replaced them left them; when one cannot be written,
    // none is replaced. On failure returns false with a message in error.
    bool run(GenerationSummary& summary, std::string& error) const;

    static constexpr int numGroups = 16;

private:
    GeneratorOptions options;
    DataSetReplacement::ChangeObserver observeChange;
};

#endif
