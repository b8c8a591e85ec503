/*
 * Runs the whole generation. It places the regions, builds the week calendar, works out every
 * output path and refuses to overwrite an existing data set unless asked. It then simulates each
 * week, turns the trajectories into a variable-order network, lays out the nodes of all networks
 * together and writes every file through one DataSetReplacement. Random numbers come from separate
 * forks of the seed's generator for each stage and each week. summary.files is set only after the
 * replacement succeeds.
 */
#include "TaxiDataGenerator.h"

#include <filesystem>
#include <system_error>

#include "CityGeography.h"
#include "DataSetReplacement.h"
#include "DatagenRandom.h"
#include "NodeLayout.h"
#include "RegionPlacer.h"
#include "TaxiCalendar.h"
#include "TaxiDataWriter.h"
#include "TrajectorySimulator.h"
#include "TravelModel.h"
#include "VariableOrderNetworkBuilder.h"

namespace fs = std::filesystem;

namespace {

NetworkSummary summarize(const std::string& name, const std::vector<Trajectory>& trajectories,
                         const VariableOrderNetwork& network) {
    NetworkSummary s;
    s.name = name;
    for (const Trajectory& t : trajectories) {
        // A trajectory of n stops holds n - 1 trips.
        s.trips += long(t.size()) - 1;
    }
    s.nodes = int(network.nodes.size());
    // Only orders 1 to 3 are counted.
    for (int order = 1; order <= 3; ++order) {
        s.nodesOfOrder[order] = network.numNodesOfOrder(order);
    }
    s.edges = int(network.edges.size());
    s.firstOrderEdges = network.numFirstOrderEdges();
    return s;
}

std::string refusalToReplace(const std::string& dataRoot, const std::vector<std::string>& existing) {
    // Called only with a non-empty list. With three files the text reads "<first path> and 2 other
    // files".
    std::string files = existing.front();
    if (existing.size() > 1) {
        files +=
            " and " + std::to_string(existing.size() - 1) + " other file" + (existing.size() > 2 ? "s" : "");
    }
    return dataRoot + " already holds a taxi data set (" + files +
           "); nothing was written. To replace it, run again with --replace.";
}

// In the order in which the files take their names. Last: run.sh takes a region table as the sign
// of a complete data set.
std::vector<std::string> dataSetPaths(const fs::path& cityDir, const fs::path& networkDir,
                                      const std::vector<std::string>& networkFiles) {
    // Paths and texts are built as parallel lists, so dataSetTexts must produce its texts in this
    // same order.
    std::vector<std::string> paths = {(cityDir / "nybb.txt").string(), (networkDir / "meta.json").string(),
                                      (networkDir / "avg-network-honodes.csv").string()};
    for (const std::string& file : networkFiles) {
        paths.push_back((networkDir / file).string());
    }
    paths.push_back((cityDir / "NYCPOI.csv").string());
    return paths;
}

// The texts of the files of dataSetPaths, in its order.
std::vector<std::string> dataSetTexts(const CityGeography& city, const std::vector<TaxiRegion>& regions,
                                      const std::vector<std::string>& networkFiles,
                                      const std::vector<VariableOrderNetwork>& networks,
                                      const std::vector<PlacePath>& allNodes, const NodeLayout& layout) {
    std::vector<std::string> texts = {TaxiDataWriter::boroughOutlinesText(city),
                                      TaxiDataWriter::metaText(networkFiles),
                                      TaxiDataWriter::nodeAttributesText(allNodes, layout)};
    for (const VariableOrderNetwork& network : networks) {
        texts.push_back(TaxiDataWriter::networkText(network));
    }
    texts.push_back(TaxiDataWriter::regionsText(regions, city));
    return texts;
}

// The application keeps the average network and the edge bundles of the last data set it loaded
// beside the networks; they describe the old networks, so a new data set drops them.
DataSetReplacement replacementOf(const std::vector<std::string>& paths, const fs::path& cityDir,
                                 const fs::path& networkDir) {
    // The second argument is the marker path of an unfinished run, and the list after it holds the
    // files that a new data set drops.
    return DataSetReplacement(
        paths, (cityDir / ".moxview-datagen-unfinished").string(),
        {(networkDir / "avg_network.csv").string(), (networkDir / "avg_network.edge_bundle").string()});
}

}  // namespace

bool TaxiDataGenerator::run(GenerationSummary& summary, std::string& error) const {
    const fs::path cityDir = fs::path(options.dataRoot) / "NYC-data";
    const fs::path networkDir = cityDir / "Jul_Aug";

    // Separate streams per stage: changing one stage leaves the numbers of the others alone.
    DatagenRandom master(options.seed);
    // Fixed salts: 1 for placement, 2 for the model and 100 + w for week w, so every stream has
    // its own salt.
    DatagenRandom placementRandom = master.fork(1);
    DatagenRandom modelRandom = master.fork(2);

    const CityGeography city = CityGeography::newYorkCity();
    const std::vector<TaxiRegion> regions = RegionPlacer(city).place(placementRandom);
    const std::vector<WeekProfile> weeks = TaxiCalendar::julyAugust(regions);

    std::vector<std::string> networkFiles;
    for (const WeekProfile& week : weeks) {
        networkFiles.push_back(week.name + ".csv");
    }
    const std::vector<std::string> paths = dataSetPaths(cityDir, networkDir, networkFiles);
    const DataSetReplacement replacement = replacementOf(paths, cityDir, networkDir);
    // Temporaries are cleared before existingFiles is read. The refusal below is skipped when the
    // folder is marked unfinished, because a stopped run of this program left it.
    replacement.removeStaleTemporaries();
    // The folder may hold a data set of the user's own, which is not ours to overwrite unasked.
    const std::vector<std::string> existing = replacement.existingFiles();
    if (!existing.empty() && !options.replace && !replacement.isUnfinished()) {
        error = refusalToReplace(options.dataRoot, existing);
        return false;
    }

    std::error_code ec;
    // The folders are created before the long simulation, so a folder that cannot be made fails at
    // once.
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
        // Each week gets a fresh fork, so one week's numbers do not depend on how many draws the
        // earlier weeks used.
        DatagenRandom weekRandom = master.fork(100 + w);
        const std::vector<Trajectory> trajectories = simulator.simulateWeek(weeks[w], weekRandom);
        networks.push_back(builder.build(trajectories));
        summary.networks.push_back(summarize(weeks[w].name, trajectories, networks.back()));
    }

    // The layout and the node list come after all weeks because the node attribute file covers the
    // nodes of every network together.
    const NodeLayout layout(regions, numGroups);
    const std::vector<PlacePath> allNodes = TaxiDataWriter::nodesInFileOrder(networks);
    summary.groups = layout.numGroups();
    summary.datasetNodes = int(allNodes.size());
    // If this fails, summary.files stays unset, while the counts filled in above remain.
    if (!replacement.replace(dataSetTexts(city, regions, networkFiles, networks, allNodes, layout),
                             summary.removedFiles, error, observeChange)) {
        return false;
    }
    summary.files = paths;
    return true;
}
