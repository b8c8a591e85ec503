#include "TaxiDataGenerator.h"

#include <filesystem>
#include <memory>
#include <utility>
#include <system_error>

#include "CacheFileWriter.h"
#include "CityGeography.h"
#include "DatagenRandom.h"
#include "NodeLayout.h"
#include "RegionPlacer.h"
#include "TaxiCalendar.h"
#include "TaxiDataWriter.h"
#include "TrajectorySimulator.h"
#include "TravelModel.h"
#include "VariableOrderNetworkBuilder.h"

namespace {

NetworkSummary summarize(const std::string& name, const std::vector<Trajectory>& trajectories,
                         const VariableOrderNetwork& network) {
    NetworkSummary s;
    s.name = name;
    for (const Trajectory& t : trajectories) {
        s.trips += long(t.size()) - 1;
    }
    s.nodes = int(network.nodes.size());
    for (int order = 1; order <= 3; ++order) {
        s.nodesOfOrder[order] = network.numNodesOfOrder(order);
    }
    s.edges = int(network.edges.size());
    s.firstOrderEdges = network.numFirstOrderEdges();
    return s;
}

// The files of the data set that are there already.
std::vector<std::string> existingFiles(const std::vector<std::string>& paths) {
    std::vector<std::string> found;
    for (const std::string& path : paths) {
        std::error_code ec;
        if (std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found) {
            found.push_back(path);
        }
    }
    return found;
}

std::string refusalToReplace(const std::string& dataRoot, const std::vector<std::string>& existing) {
    std::string files = existing.front();
    if (existing.size() > 1) {
        files +=
            " and " + std::to_string(existing.size() - 1) + " other file" + (existing.size() > 2 ? "s" : "");
    }
    return dataRoot + " already holds a taxi data set (" + files +
           "); nothing was written. To replace it, run again with --replace.";
}

// Writes every file whole, and replaces the existing ones only when all of them could be written:
// a data set of new and old files mixed would load as one. The files take their names in the
// order given, so the last one's presence says the set is complete.
bool writeAllOrNothing(const std::vector<std::pair<std::string, std::string>>& files, std::string& error) {
    std::vector<std::unique_ptr<CacheFileWriter>> writers;
    for (const auto& [path, text] : files) {
        writers.push_back(std::make_unique<CacheFileWriter>(
            path, [&error](const std::string& failed, const std::string& cause) {
                error = "cannot write " + failed + ": " + cause;
            }));
        if (!writers.back()->prepare(text)) {
            return false;
        }
    }
    for (const auto& writer : writers) {
        if (!writer->commit()) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool TaxiDataGenerator::run(GenerationSummary& summary, std::string& error) const {
    namespace fs = std::filesystem;
    const fs::path cityDir = fs::path(options.dataRoot) / "NYC-data";
    const fs::path networkDir = cityDir / "Jul_Aug";

    // Separate streams per stage: changing one stage leaves the numbers of the others alone.
    DatagenRandom master(options.seed);
    DatagenRandom placementRandom = master.fork(1);
    DatagenRandom modelRandom = master.fork(2);

    const CityGeography city = CityGeography::newYorkCity();
    const std::vector<TaxiRegion> regions = RegionPlacer(city).place(placementRandom);
    const std::vector<WeekProfile> weeks = TaxiCalendar::julyAugust(regions);

    const std::string regionFile = (cityDir / "NYCPOI.csv").string();
    const std::string outlineFile = (cityDir / "nybb.txt").string();
    const std::string metaFile = (networkDir / "meta.json").string();
    const std::string attributeFile = (networkDir / "avg-network-honodes.csv").string();
    std::vector<std::string> networkFiles, networkPaths;
    for (const WeekProfile& week : weeks) {
        networkFiles.push_back(week.name + ".csv");
        networkPaths.push_back((networkDir / networkFiles.back()).string());
    }
    std::vector<std::string> paths = {outlineFile, metaFile, attributeFile};
    paths.insert(paths.end(), networkPaths.begin(), networkPaths.end());
    // Last: run.sh takes a region table as the sign of a complete data set.
    paths.push_back(regionFile);
    // The folder may hold a data set of the user's own, which is not ours to overwrite unasked.
    const std::vector<std::string> existing = existingFiles(paths);
    if (!existing.empty() && !options.replace) {
        error = refusalToReplace(options.dataRoot, existing);
        return false;
    }

    std::error_code ec;
    fs::create_directories(networkDir, ec);
    if (ec) {
        error = "cannot create " + networkDir.string() + ": " + ec.message();
        return false;
    }

    TravelModel model(regions, modelRandom);
    TrajectorySimulator simulator(regions, model, options.scale);
    const VariableOrderNetworkBuilder builder;

    summary = GenerationSummary();
    summary.regions = int(regions.size());
    std::vector<VariableOrderNetwork> networks;
    for (size_t w = 0; w < weeks.size(); ++w) {
        DatagenRandom weekRandom = master.fork(100 + w);
        const std::vector<Trajectory> trajectories = simulator.simulateWeek(weeks[w], weekRandom);
        networks.push_back(builder.build(trajectories));
        summary.networks.push_back(summarize(weeks[w].name, trajectories, networks.back()));
    }

    const NodeLayout layout(regions, numGroups);
    const std::vector<PlacePath> allNodes = TaxiDataWriter::nodesInFileOrder(networks);
    summary.groups = layout.numGroups();
    summary.datasetNodes = int(allNodes.size());

    std::vector<std::pair<std::string, std::string>> files = {
        {outlineFile, TaxiDataWriter::boroughOutlinesText(city)},
        {metaFile, TaxiDataWriter::metaText(networkFiles)},
        {attributeFile, TaxiDataWriter::nodeAttributesText(allNodes, layout)}};
    for (size_t w = 0; w < networks.size(); ++w) {
        files.emplace_back(networkPaths[w], TaxiDataWriter::networkText(networks[w]));
    }
    files.emplace_back(regionFile, TaxiDataWriter::regionsText(regions, city));
    if (!writeAllOrNothing(files, error)) {
        return false;
    }
    summary.files = paths;
    // The application keeps the average network and the edge bundles of the last data set it
    // loaded beside the networks; they describe the old networks, so a new data set drops them.
    for (const char* cache : {"avg_network.csv", "avg_network.edge_bundle"}) {
        if (fs::remove(networkDir / cache, ec)) {
            summary.removedFiles.push_back((networkDir / cache).string());
        }
    }
    return true;
}
