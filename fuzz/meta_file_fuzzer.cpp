// A meta file beside two network files (one of which cannot be read: it is a folder): loading
// either stops with a reason or gives one network per listed entry, with a current network.
#include <cstring>

#include "FuzzSupport.h"
#include "StubDataSet.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
    std::string_view const text(reinterpret_cast<char const*>(data), size);
    // Entries are paths below the data set's folder: none may lead out of it.
    if (text.find("..") != std::string_view::npos)
        return 0;
    std::string const dir = fuzzFolder() + "set/";
    static bool const filesWritten = [] {
        writeFuzzFile("set/a.csv", "0,1,2\n1,2,1\n1|0,2,3\n");
        writeFuzzFile("set/b.csv", "2,0,1\n0,1,1\n");
        writeFuzzFile("set/folder/x", "");
        writeFuzzFile("set/avg_network.csv", "0,1,1\n");
        writeFuzzFile("set/attribs.csv", "0,1,2,0\n");
        return true;
    }();
    FUZZ_CHECK(filesWritten);
    writeFuzzFile("set/meta.json", text);

    std::vector<std::string> entries;
    std::string problem;
    bool const metaUsable = HighOrderNetworkData::readMetaFile(dir + "meta.json", entries, problem);
    FUZZ_CHECK(metaUsable == problem.empty());
    FUZZ_CHECK(!metaUsable || !entries.empty());

    StubDataSet loaded(dir);
    FUZZ_CHECK(loaded.isLoaded() == (loaded.getLoadError().empty()));
    if (!metaUsable)
        FUZZ_CHECK(!loaded.isLoaded());
    if (!loaded.isLoaded()) {
        FUZZ_CHECK(loaded.getMox() == nullptr && loaded.getNumNetwork() == 0);
        return 0;
    }
    FUZZ_CHECK(loaded.getNumNetwork() == int(entries.size()));
    FUZZ_CHECK(loaded.getMox() == loaded.getNetwork(0));
    for (int k = 0; k < loaded.getNumNetwork(); ++k)
        FUZZ_CHECK(loaded.getNetwork(k)->getNumNodes() == int(loaded.getNodes().size()));
    FUZZ_CHECK(int(loaded.getDifferenceBetweenNeighborNetworks().size()) == loaded.getNumNetwork() - 1);
    return 0;
}
