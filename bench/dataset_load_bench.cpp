// Start-up loading of the built-in taxi data set, phase by phase, from files in the page cache:
// parsing the network files, building the networks with their statistics, the average network,
// the differences between the networks, and the whole constructor.
//
// The data set is the one under MOXVIEW_BENCH_DATA (a data root holding "NYC-data/") when that is
// set; otherwise the default data set is generated into a temporary folder first.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "HighOrderNetwork.h"
#include "TaxiDataGenerator.h"
#include "TaxiDataManager.h"

namespace {

// Silences standard output while alive: the loaders print progress lines.
class QuietStdout {
public:
    QuietStdout() {
        fflush(stdout);
        saved = dup(STDOUT_FILENO);
        int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        close(devNull);
    }
    ~QuietStdout() {
        fflush(stdout);
        dup2(saved, STDOUT_FILENO);
        close(saved);
    }

private:
    int saved;
};

struct BenchData {
    std::string folder;  // the NYC-data folder, ending with "/"
    std::string directory;
    std::vector<std::string> networkFiles;
    std::unique_ptr<TaxiDataManager> data;
};

BenchData* bench = nullptr;

void parseNetworkFiles(benchmark::State& state) {
    long edges = 0;
    for (auto _ : state) {
        std::map<HighOrderNode, int> index;
        std::vector<std::map<vec2i, float>> maps(bench->networkFiles.size());
        for (size_t k = 0; k < maps.size(); ++k)
            bench->data->readMox(index, maps[k], (bench->directory + bench->networkFiles[k]).c_str());
        edges = 0;
        for (auto const& map : maps)
            edges += long(map.size());
        benchmark::DoNotOptimize(index);
    }
    state.counters["edges"] = double(edges);
}

void buildNetworksWithStatistics(benchmark::State& state) {
    std::vector<HighOrderNode> const& nodes = bench->data->getNodes();
    for (auto _ : state) {
        QuietStdout quiet;
        for (int i = 0; i < bench->data->getNumNetwork(); ++i) {
            HighOrderNetwork network;
            network.setNetwork(nodes, bench->data->getNetworkEdges(i));
            benchmark::DoNotOptimize(network.getNumEdges());
        }
    }
    state.counters["nodes"] = double(nodes.size());
}

void averageNetwork(benchmark::State& state) {
    std::vector<std::map<vec2i, float>> maps;
    for (int i = 0; i < bench->data->getNumNetwork(); ++i)
        maps.push_back(bench->data->getNetworkEdges(i));
    std::map<vec2i, float> average;
    for (auto _ : state) {
        HighOrderNetworkData::average(maps, average);
        benchmark::DoNotOptimize(average);
    }
    state.counters["edges"] = double(average.size());
}

void differencesBetweenNetworks(benchmark::State& state) {
    int const n = bench->data->getNumNetwork();
    for (auto _ : state) {
        float largest = 0.0f;
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j)
                largest = std::max(largest, HighOrderNetworkData::diff(bench->data->getNetwork(i),
                                                                       bench->data->getNetwork(j)));
        benchmark::DoNotOptimize(largest);
    }
}

void wholeLoad(benchmark::State& state) {
    for (auto _ : state) {
        QuietStdout quiet;
        TaxiDataManager data(bench->folder);
        benchmark::DoNotOptimize(data.getMox());
    }
}

// The data root: MOXVIEW_BENCH_DATA, or a freshly generated one in temporary (set to true).
bool prepareDataRoot(std::string& root, bool& temporary) {
    if (char const* given = std::getenv("MOXVIEW_BENCH_DATA")) {
        root = given;
        temporary = false;
        return true;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "moxview-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return false;
    root = pattern;
    temporary = true;
    GeneratorOptions options;
    options.dataRoot = root;
    GenerationSummary summary;
    std::string error;
    QuietStdout quiet;
    if (!TaxiDataGenerator(options).run(summary, error)) {
        fprintf(stderr, "dataset_load_bench: cannot generate the data set: %s\n", error.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::string root;
    bool temporary = false;
    if (!prepareDataRoot(root, temporary))
        return 1;

    BenchData data;
    data.folder = root + "/NYC-data/";
    data.directory = data.folder + "Jul_Aug/";
    std::string problem;
    if (!HighOrderNetworkData::readMetaFile(data.directory + "meta.json", data.networkFiles, problem)) {
        fprintf(stderr, "dataset_load_bench: %smeta.json %s; nothing to measure.\n", data.directory.c_str(),
                problem.c_str());
        return 0;
    }
    {
        // The first load also writes the average network, as the application's first run does.
        QuietStdout quiet;
        data.data = std::make_unique<TaxiDataManager>(data.folder);
    }
    if (!data.data->isLoaded()) {
        fprintf(stderr, "dataset_load_bench: %s\n", data.data->getLoadError().c_str());
        return 1;
    }
    bench = &data;

    benchmark::RegisterBenchmark("Load/1_ParseNetworkFiles", parseNetworkFiles)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Load/2_BuildNetworksAndStatistics", buildNetworksWithStatistics)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Load/3_AverageNetwork", averageNetwork)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Load/4_DifferencesBetweenNetworks", differencesBetweenNetworks)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Load/WholeDataSet", wholeLoad)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    bench = nullptr;
    data.data.reset();
    if (temporary)
        std::filesystem::remove_all(root);
    return 0;
}
