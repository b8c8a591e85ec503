// moxview-datagen: writes Moxview's built-in synthetic taxi data set.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "GeneratorCommandLine.h"
#include "TaxiDataGenerator.h"

namespace {

// Resolves the running executable through /proc/self/exe, and otherwise makes argv[0] absolute;
// the error code is reused for the fallback.
std::string programPath(const char* argv0) {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::absolute(argv0, ec).string() : exe.string();
}

// The nodesOfOrder column for index 0 is not printed; the three order columns show path lengths 1
// to 3.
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
    for (const std::string& file : summary.removedFiles) {
        std::printf("removed the outdated cache %s\n", file.c_str());
    }
    std::printf("done in %.2f s\n", seconds);
}

}  // namespace

int main(int argc, char** argv) {
    GeneratorOptions options;
    // The default data root, beside the executable, is set before parsing; parse receives these
    // options.
    options.dataRoot = GeneratorCommandLine::dataRootBeside(programPath(argv[0]));
    std::string error;
    // Exit codes: 0 after help, 2 for a command-line error (the usage text is printed too), and 1
    // when generation fails.
    switch (GeneratorCommandLine::parse(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        case GeneratorCommandLine::Outcome::ShowHelp:
            std::fputs(GeneratorCommandLine::usage().c_str(), stdout);
            return 0;
        case GeneratorCommandLine::Outcome::Error:
            std::fprintf(stderr, "moxview-datagen: %s\n%s", error.c_str(),
                         GeneratorCommandLine::usage().c_str());
            return 2;
        case GeneratorCommandLine::Outcome::Run:
            break;
    }

    // The timing covers only the generator run.
    const auto start = std::chrono::steady_clock::now();
    GenerationSummary summary;
    // Uses the default change observer, which ignores every notification.
    if (!TaxiDataGenerator(options).run(summary, error)) {
        std::fprintf(stderr, "moxview-datagen: %s\n", error.c_str());
        return 1;
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    printSummary(summary, elapsed.count());
    return 0;
}
