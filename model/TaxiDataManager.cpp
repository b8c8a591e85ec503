#include "TaxiDataManager.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "Diagnostics.h"
#include "MapRange.h"
#include "TextParsing.h"

namespace {

char const* const defaultFolder = "../../data/NYC-data/";
int const numWeights = 2;

// A coordinate that cannot be read stays NaN, which no map position has: the region then has no
// location, rather than one at longitude or latitude 0, far from the city, that would also pull
// the map's camera away from every other place.
struct RegionRow {
    float x = std::numeric_limits<float>::quiet_NaN();
    float y = std::numeric_limits<float>::quiet_NaN();
    std::string name;
    std::string borough;
};

// One line of the region table: x, y, region name, borough, as spreadsheets write them (a name
// with a comma in double quotes). False when a field is missing or the coordinates are no
// longitude and latitude on the map; what could be read is still in row.
bool parseRegionRow(std::string_view line, RegionRow& row) {
    std::vector<std::string> fields;
    bool const quotesClosed = splitCsvLine(line, fields);
    bool const complete = fields.size() >= 4;
    fields.resize(std::max<size_t>(fields.size(), 4));
    row.name = fields[2];
    row.borough = fields[3];
    parseNarrowedFloat(fields[0], row.x);
    parseNarrowedFloat(fields[1], row.y);
    return quotesClosed && complete && isOnMap(makeVec2f(row.x, row.y));
}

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
    if (regions.empty()) {
        // Without regions every network line would be dropped and the views left empty.
        failLoading("the region table " + regionPath + " has no region lines; the data set is not loaded.");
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
        RegionRow row;
        if (!parseRegionRow(lines[k], row))
            badLines.add(int(k) + 1);
        TaxiRegionInfoType region;
        region.nameIdx = getItemIndex(nameIndex, row.name);
        region.boroughIdx = getItemIndex(boroughIndex, row.borough);
        region.location = makeVec2f(row.x, row.y);
        regions.push_back(region);
    }
    const std::string what =
        std::string("Fewer than four fields, or a location off the map (") + kMapSpan + "),";
    badLines.report(
        path.c_str(), what.c_str(),
        "missing names are read as empty, and a region without a location on the map is not drawn");
    RegionRow firstRow;
    if (!lines.empty() && parseRegionRow(lines[0], firstRow))
        printMessage(
            "The first line of %s is a region, not a header; it is skipped as the header, so the regions "
            "start at line 2.\n",
            path.c_str());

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
    // A region whose line had no usable location keeps its id but is left off the map.
    for (int r = 0; r < int(regions.size()); ++r)
        if (isOnMap(regions[r].location))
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
