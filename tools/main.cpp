// moxview-datagen: writes Moxview's built-in synthetic taxi data set.
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "TaxiDataGenerator.h"

namespace {

void printUsage(FILE* out) {
    std::fprintf(
        out,
        "Usage: moxview-datagen [--out DIR] [--seed N] [--scale F]\n"
        "Writes the synthetic taxi data set of Moxview under DIR (the data root that holds NYC-data/).\n"
        "  --out DIR    data root; default: the repository's data/ folder (../../data beside this program)\n"
        "  --seed N     random seed, a non-negative integer (default 2013); a seed always gives the same "
        "files\n"
        "  --scale F    multiplies the number of simulated trips (default 1; e.g. 4 for a benchmark set)\n");
}

// The program lives in build/bin; the repository's data folder is two levels up.
std::string defaultDataRoot(const char* argv0) {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        exe = std::filesystem::absolute(argv0, ec);
    }
    return (exe.parent_path() / ".." / ".." / "data").lexically_normal().string();
}

bool parseSeed(const std::string& text, uint64_t& seed) {
    if (text.empty() || text[0] == '-' || text[0] == '+') {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') {
        return false;
    }
    seed = value;
    return true;
}

bool parseScale(const std::string& text, double& scale) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // Above this the simulation would need more memory than a desktop has.
    constexpr double maxScale = 200.0;
    if (text.empty() || *end != '\0' || !std::isfinite(value) || value <= 0.0 || value > maxScale) {
        return false;
    }
    scale = value;
    return true;
}

bool parseArguments(int argc, char** argv, GeneratorOptions& options) {
    options.dataRoot = defaultDataRoot(argv[0]);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            printUsage(stdout);
            std::exit(0);
        }
        if (i + 1 >= argc || (arg != "--out" && arg != "--seed" && arg != "--scale")) {
            std::fprintf(stderr, "moxview-datagen: unknown or incomplete option \"%s\"\n", arg.c_str());
            return false;
        }
        const std::string value = argv[++i];
        if (arg == "--out") {
            options.dataRoot = value;
        } else if (arg == "--seed" && !parseSeed(value, options.seed)) {
            std::fprintf(stderr, "moxview-datagen: --seed needs a non-negative integer, not \"%s\"\n",
                         value.c_str());
            return false;
        } else if (arg == "--scale" && !parseScale(value, options.scale)) {
            std::fprintf(stderr,
                         "moxview-datagen: --scale needs a number above 0 and at most 200, not \"%s\"\n",
                         value.c_str());
            return false;
        }
    }
    return true;
}

void printSummary(const GenerationSummary& summary, double seconds) {
    std::printf("%d regions, %d node groups, %d nodes in the data set\n", summary.regions, summary.groups,
                summary.datasetNodes);
    std::printf("%-8s %8s %7s %7s %7s %7s %8s %10s\n", "network", "trips", "nodes", "order1", "order2",
                "order3", "edges", "FO edges");
    for (const NetworkSummary& n : summary.networks) {
        std::printf("%-8s %8ld %7d %7d %7d %7d %8d %10d\n", n.name.c_str(), n.trips, n.nodes,
                    n.nodesOfOrder[1], n.nodesOfOrder[2], n.nodesOfOrder[3], n.edges, n.firstOrderEdges);
    }
    for (const std::string& file : summary.files) {
        std::printf("wrote %s\n", file.c_str());
    }
    std::printf("done in %.2f s\n", seconds);
}

}  // namespace

int main(int argc, char** argv) {
    GeneratorOptions options;
    if (!parseArguments(argc, argv, options)) {
        printUsage(stderr);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    GenerationSummary summary;
    std::string error;
    if (!TaxiDataGenerator(options).run(summary, error)) {
        std::fprintf(stderr, "moxview-datagen: %s\n", error.c_str());
        return 1;
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    printSummary(summary, elapsed.count());
    return 0;
}
