#include "TaxiDataManager.h"

#include <algorithm>
#include <string_view>

#include "Diagnostics.h"
#include "TextParsing.h"

namespace {

char const* const defaultFolder = "../../data/NYC-data/";
int const numWeights = 2;

}  // namespace

TaxiDataManager::TaxiDataManager() : TaxiDataManager(defaultFolder) {}

TaxiDataManager::TaxiDataManager(std::string const& folder) : folder(folder) {
    std::string regionPath = folder + "NYCPOI.csv";
    std::string dir = folder + "Jul_Aug/";

    printMessage("Reading regions information.\n");
    if (!readRegions(regionNames, boroughNames, regions)) {
        failLoading("the region table " + regionPath + " cannot be read; the data set is not loaded.");
        return;
    }
    printMessage("Finished.\n");

    if (!loadNetworks(dir, dir + "avg_network.csv", dir + "avg-network-honodes.csv"))
        return;
    setRegionWeights();
    setNetwork(0);
}

bool TaxiDataManager::readRegions(std::vector<std::string>& regionNames,
                                  std::vector<std::string>& boroughNames,
                                  std::vector<TaxiRegionInfoType>& regions) {
    std::string path = folder + "NYCPOI.csv";
    std::string text;
    if (!readWholeFile(path.c_str(), text))
        return false;

    std::vector<std::string_view> lines;
    LineReader reader(text);
    std::string_view line;
    while (reader.next(line))
        lines.push_back(line);
    // Empty lines at the end of the file make no region; one in the middle still does, so that the
    // ids of the regions after it stay their line positions.
    while (!lines.empty() && isBlankText(lines.back()))
        lines.pop_back();

    std::map<std::string, int> nameIndex, boroughIndex;
    MalformedLines badLines;
    for (size_t k = 1; k < lines.size(); ++k) {
        std::string_view rest = lines[k];
        bool complete = std::count(rest.begin(), rest.end(), ',') >= 3;
        std::string_view x = nextField(rest, ',');
        std::string_view y = nextField(rest, ',');
        std::string name(nextField(rest, ','));
        std::string borough(nextField(rest, ','));
        double xValue = 0.0, yValue = 0.0;
        bool xParsed = parseDouble(x, xValue);
        bool yParsed = parseDouble(y, yValue);
        if (!complete || !xParsed || !yParsed)
            badLines.add(int(k) + 1);
        TaxiRegionInfoType region;
        region.nameIdx = getItemIndex(nameIndex, name);
        region.boroughIdx = getItemIndex(boroughIndex, borough);
        region.location = makeVec2f(float(xValue), float(yValue));
        regions.push_back(region);
    }
    badLines.report(path.c_str(), "Fewer than four fields or a coordinate that is not a number",
                    "the missing values are read as empty names and 0");

    keysInNumberOrder(nameIndex, regionNames);
    keysInNumberOrder(boroughIndex, boroughNames);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Weights and network choice

void TaxiDataManager::setRegionWeights() {
    foWeightNames = {"#HONodes", "Borough"};
    foWeights.resize(numWeights);
    for (int r = 0; r < int(regions.size()); ++r)
        foWeights[1][r] = float(regions[r].boroughIdx);
}

void TaxiDataManager::setNetwork(int const& i) {
    if (!makeNetworkCurrent(i))
        return;
    for (int r = 0; r < int(regions.size()); ++r)
        foWeights[0][r] = float(current->getNumNodeWithCurrentStatus(r));
}

void TaxiDataManager::setNetwork(int const& i, int const& j) {
    if (!makeDifferenceNetworkCurrent(i, j))
        return;
    for (int r = 0; r < int(regions.size()); ++r)
        foWeights[0][r] = countNodesInOneNetworkOnly(r);
}

// ---------------------------------------------------------------------------------------------
// Queries

bool TaxiDataManager::isHONodeValid(std::vector<int>& ids) {
    return std::all_of(ids.begin(), ids.end(), [this](int id) { return isRegion(id); });
}

std::string TaxiDataManager::getFONodeName(int const& id) {
    if (!isRegion(id))
        return "Unknown Region";
    return regionNames[regions[id].nameIdx];
}

void TaxiDataManager::getFONodeInfo(std::vector<std::string>& out, int const& id) {
    out.clear();
    if (!isRegion(id))
        return;
    out.push_back("Name");
    out.push_back(regionNames[regions[id].nameIdx]);
    out.push_back("Borough");
    out.push_back(boroughNames[regions[id].boroughIdx]);
}

void TaxiDataManager::getFONodesInfo(std::vector<std::string>& out, std::vector<int> const& ids,
                                     int const& k) {
    std::vector<int> rowIds;
    getFONodesInfo(out, ids, k, rowIds);
}

void TaxiDataManager::getFONodesInfo(std::vector<std::string>& out, std::vector<int> const& ids, int const& k,
                                     std::vector<int>& rowIds) {
    out.clear();
    rowIds.clear();
    bool const knownWeight = k >= 0 && k < int(foWeightNames.size());
    out.push_back("Regions");
    out.push_back(knownWeight ? foWeightNames[k] : std::string());
    if (!knownWeight || !current)
        return;
    for (int id : ids) {
        if (!isRegion(id))
            continue;
        int n = current->getNumNodeWithCurrentStatus(id);
        if (k == 0 && n == 0)
            continue;
        out.push_back(regionNames[regions[id].nameIdx]);
        out.push_back(std::to_string(k == 0 ? n : regions[id].boroughIdx));
        rowIds.push_back(id);
    }
}

void TaxiDataManager::getFONodeLocations(std::map<int, vec2f>& out) {
    out.clear();
    for (int r = 0; r < int(regions.size()); ++r)
        out[r] = regions[r].location;
}

float TaxiDataManager::getFONodeWeightMin(int const&) {
    return 0.0f;
}

float TaxiDataManager::getFONodeWeightMax(int const& k) {
    return k == 0 ? 20.0f : 0.0f;
}

void TaxiDataManager::getFONodeGroup(std::map<int, int>& out, int const&) {
    for (int r = 0; r < int(regions.size()); ++r)
        out[r] = regions[r].boroughIdx;
}

void TaxiDataManager::getEdgeAssociateHistogram(std::vector<moxNameHistogram>&, int const&) {}

void TaxiDataManager::getEdgeAssociateHistogram(std::vector<moxNameHistogram>&, std::vector<int> const&) {}

void TaxiDataManager::getHONodesInfo(std::vector<std::string>& out, std::vector<int> const& ids) {
    getHONodeNames(out, ids);
}
