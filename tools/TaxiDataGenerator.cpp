#include "TaxiDataGenerator.h"

#include <filesystem>
#include <system_error>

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

}  // namespace

bool TaxiDataGenerator::run(GenerationSummary& summary, std::string& error) const {
    namespace fs = std::filesystem;
    const fs::path cityDir = fs::path(options.dataRoot) / "NYC-data";
    const fs::path networkDir = cityDir / "Jul_Aug";
    std::error_code ec;
    fs::create_directories(networkDir, ec);
    if (ec) {
        error = "cannot create " + networkDir.string() + ": " + ec.message();
        return false;
    }

    // Separate streams per stage: changing one stage leaves the numbers of the others alone.
    DatagenRandom master(options.seed);
    DatagenRandom placementRandom = master.fork(1);
    DatagenRandom modelRandom = master.fork(2);

    const CityGeography city = CityGeography::newYorkCity();
    const std::vector<TaxiRegion> regions = RegionPlacer(city).place(placementRandom);
    TravelModel model(regions, modelRandom);
    TrajectorySimulator simulator(regions, model, options.scale);
    const VariableOrderNetworkBuilder builder;

    summary = GenerationSummary();
    summary.regions = int(regions.size());
    std::vector<VariableOrderNetwork> networks;
    std::vector<std::string> networkFiles;
    const std::vector<WeekProfile> weeks = TaxiCalendar::julyAugust(regions);
    for (size_t w = 0; w < weeks.size(); ++w) {
        DatagenRandom weekRandom = master.fork(100 + w);
        const std::vector<Trajectory> trajectories = simulator.simulateWeek(weeks[w], weekRandom);
        networks.push_back(builder.build(trajectories));
        networkFiles.push_back(weeks[w].name + ".csv");
        summary.networks.push_back(summarize(weeks[w].name, trajectories, networks.back()));
    }

    const NodeLayout layout(regions, numGroups);
    const std::vector<PlacePath> allNodes = TaxiDataWriter::nodesInFileOrder(networks);
    summary.groups = layout.numGroups();
    summary.datasetNodes = int(allNodes.size());

    const std::string regionFile = (cityDir / "NYCPOI.csv").string();
    const std::string outlineFile = (cityDir / "nybb.txt").string();
    const std::string metaFile = (networkDir / "meta.json").string();
    const std::string attributeFile = (networkDir / "avg-network-honodes.csv").string();
    if (!TaxiDataWriter::writeRegions(regionFile, regions, city, error) ||
        !TaxiDataWriter::writeBoroughOutlines(outlineFile, city, error) ||
        !TaxiDataWriter::writeMeta(metaFile, networkFiles, error)) {
        return false;
    }
    summary.files = {regionFile, outlineFile, metaFile};
    for (size_t w = 0; w < networks.size(); ++w) {
        const std::string file = (networkDir / networkFiles[w]).string();
        if (!TaxiDataWriter::writeNetwork(file, networks[w], error)) {
            return false;
        }
        summary.files.push_back(file);
    }
    if (!TaxiDataWriter::writeNodeAttributes(attributeFile, allNodes, layout, error)) {
        return false;
    }
    summary.files.push_back(attributeFile);
    // The application keeps the average network and the edge bundles of the last data set it
    // loaded beside the networks; they describe the old networks, so a new data set drops them.
    for (const char* cache : {"avg_network.csv", "avg_network.edge_bundle"}) {
        if (fs::remove(networkDir / cache, ec)) {
            summary.removedFiles.push_back((networkDir / cache).string());
        }
    }
    return true;
}
