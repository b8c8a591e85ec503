/*
 * Loads a shipping data set from text tables under a root directory: ports with location, country,
 * eco-region, temperature and salinity, a realm per eco-region, two PageRanks per port, the
 * networks, and per-edge vessel-type and per-month counts. Ports are read first, because the realm
 * and rank readers and the network check look ports up by id or eco-region index. From these it
 * fills seven per-port weight maps, their display ranges and name lists. Queries then turn them
 * into info rows and histograms. The converters turn a vessel list and an observation file into
 * per-edge counts of the shape the write functions store.
 */
#include "GlobalShippingDataManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string_view>

#include "CacheFileWriter.h"
#include "TextParsing.h"

// Bar labels of the time histogram; index m stands for month m + 1 as numbered in the
// observations.
std::string months[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

char const* const GlobalShippingDataManager::vesselListPath = "D:/data/project_data/Moxview/vessels.csv";
char const* const GlobalShippingDataManager::observationsPath =
    "D:/data/project_data/Moxview/network-travik-mo5-ms10-shipdate.csv";

namespace {

// Relative to root; each reader puts root in front.
char const* const portTablePath = "Species-data/AllPortDataWithArcticUltimateSolved.csv";
char const* const ecoRealmTablePath = "Species-data/ecoregion-realm.csv";
char const* const foRankPath = "data/pagerank-travik-mo1-ms10.csv";
char const* const hoRankPath = "data/pagerank-travik-mo5-ms10.csv";
char const* const typeCountsPath = "data/vessels_type_counts.csv";
char const* const timeCountsPath = "data/vessels_time_counts.csv";
char const* const dataSetDirectory = "Species-data/";
// Realm given to every port whose eco-region has no line in the realm table.
char const* const freshWaterRealm = "Fresh Water Regions";
// Name of the bar that merges the smallest vessel types.
char const* const otherTypes = "OTH";

// Weight indexes follow foWeightNames: 0 high-order node count, 1 and 2 the two PageRanks, 3 their
// difference, 4 temperature, 5 salinity, 6 eco-realm index.
int const numWeights = 7;
int const numMonths = 12;
// With more vessel types than this the smallest are merged into one bar.
int const maxTypeBars = 10;
// Indexes of the two weights whose ranges computeWeightRanges sets apart from the percentile rule.
int const realmWeight = 6;
int const pageRankDiffWeight = 3;

// A vessel count: a whole number, not negative.
bool parseCount(std::string_view field, int& count) {
    return parseInt(field, count) && count >= 0;
}

// Counts are summed in 64 bits; a bar shows at most what an int holds.
int clampedCount(int64_t const& count) {
    // For example, a sum of 3,000,000,000 becomes 2147483647.
    return int(std::min<int64_t>(count, std::numeric_limits<int>::max()));
}

// snprintf cuts the text to 63 characters and always ends it with a terminator.
std::string formatted(char const* format, double value) {
    char text[64];
    snprintf(text, sizeof(text), format, value);
    return text;
}

}  // namespace

// Table paths are then taken relative to the working directory.
GlobalShippingDataManager::GlobalShippingDataManager() : GlobalShippingDataManager("./") {}

// Loading stops after a failed port table or network load, leaving counts, names, weights and
// ranges empty. Otherwise the steps follow their dependencies: realms need the eco-region index
// the ports built, weight 0 needs a current network, and the ranges need every weight filled.
GlobalShippingDataManager::GlobalShippingDataManager(std::string const& root) : root(root) {
    // The ports come first: the validity test of every network line asks for them.
    if (!read_port(countryIndex, ecoRegionIndex, ports)) {
        failLoading("the port table " + root + portTablePath +
                    " cannot be read; the data set is not loaded.");
        return;
    }
    // Their results go unchecked: a port these tables say nothing about keeps the fresh-water
    // realm, or the rank of 0 from its zero-initialised record.
    read_ecorealm(ecoRealmIndex, ecoRegionIndex, ports);
    read_fo_rank(ports);
    read_ho_rank(ports);

    std::string dir = root + dataSetDirectory;
    // A failed network load ends construction before the count tables and weights.
    if (!loadNetworks(dir, dir + "avg_network.csv", dir + "avg_network_attribs.csv"))
        return;

    read_vessel_type_counts(vesselTypeCounts);
    read_vessel_time_counts(vesselTimeCounts);
    createNameArray(countryIndex, countryNames);
    createNameArray(ecoRegionIndex, ecoRegionNames);
    createNameArray(ecoRealmIndex, ecoRealmNames);

    // Order matches the indexes setPortWeights and setNetwork write.
    foWeightNames = {"#HO Nodes",   "FO PageRank", "HO PageRank", "PageRank Diff.",
                     "Temperature", "Salinity",    "Eco-realm"};
    // One map per weight, from port id to value.
    foWeights.resize(numWeights);
    setNetwork(0);
    setPortWeights();
    // Ranges come last because they read every weight of every port.
    computeWeightRanges();
}

// ---------------------------------------------------------------------------------------------
// Tables

bool GlobalShippingDataManager::read_port(std::map<std::string, int>& countryIndex,
                                          std::map<std::string, int>& ecoRegionIndex,
                                          std::map<int, PortInfoType>& ports) {
    std::string path = root + portTablePath;
    auto readPort = [&](std::string_view line) {
        if (isBlankText(line))
            return true;
        // Spreadsheets quote a name with a comma; a field the line lacks is empty.
        std::vector<std::string> fields;
        if (!splitCsvLine(line, fields))
            return false;
        // Padding to eight fields lets fields 0 to 7 be read whatever the line held; fields past
        // the eighth are ignored.
        fields.resize(std::max<size_t>(fields.size(), 8));
        PortInfoType port{};
        // Field 2 is y and field 3 is x, so location is stored as (field 3, field 2).
        float y = 0.0f, x = 0.0f;
        // A line with a malformed number is left out whole: a port id read as 0 would replace port 0.
        if (!parseInt(fields[0], port.id) || !parseNarrowedFloat(fields[2], y) ||
            !parseNarrowedFloat(fields[3], x) || !parseNarrowedFloat(fields[4], port.temperature) ||
            !parseNarrowedFloat(fields[5], port.salinity))
            return false;
        port.location = makeVec2f(x, y);
        // Names become numbers through the shared maps; read_ecorealm reuses ecoRegionIndex, and
        // createNameArray turns the maps back into name lists.
        port.countryIdx = getItemIndex(countryIndex, fields[1]);
        port.ecoRegionIdx = getItemIndex(ecoRegionIndex, fields[6]);
        port.name = fields[7];
        // A repeated id keeps the record of its last line.
        ports[port.id] = port;
        return true;
    };
    return readTableLines(path.c_str(), FirstLine::header, "A port id or number that does not parse",
                          "those lines are skipped", readPort);
}

bool GlobalShippingDataManager::read_ecorealm(std::map<std::string, int>& ecoRealmIndex,
                                              std::map<std::string, int>& ecoRegionIndex,
                                              std::map<int, PortInfoType>& ports) {
    std::string path = root + ecoRealmTablePath;
    std::map<int, int> realmOfRegion;
    auto readRegionRealm = [&](std::string_view line) {
        if (isBlankText(line))
            return true;
        // Split at the first comma: the region name comes before it and the realm name after, so
        // only the realm name may hold commas.
        size_t comma = line.find(',');
        if (comma == std::string_view::npos)
            return false;
        int realm = getItemIndex(ecoRealmIndex, std::string(line.substr(comma + 1)));
        // Looked up in ecoRegionIndex, the map read_port filled, so region numbers agree with the
        // ports' ecoRegionIdx.
        int region = getItemIndex(ecoRegionIndex, std::string(line.substr(0, comma)));
        // A region listed twice keeps the realm of its last line.
        realmOfRegion[region] = realm;
        return true;
    };
    bool const readable = readTableLines(path.c_str(), FirstLine::header, "An eco-region without a realm",
                                         "those lines are skipped", readRegionRealm);

    // Looked up before the loop so that ports of regions the table does not list get this realm.
    int freshWater = getItemIndex(ecoRealmIndex, std::string(freshWaterRealm));
    for (auto& entry : ports) {
        auto found = realmOfRegion.find(entry.second.ecoRegionIdx);
        entry.second.ecoRealmIdx = found == realmOfRegion.end() ? freshWater : found->second;
    }
    // Realms are still assigned to the ports when the table cannot be read.
    return readable;
}

// rank is a pointer to member, so this one reader fills either foPageRank or hoPageRank.
bool GlobalShippingDataManager::readRank(std::string const& path, float PortInfoType::*rank,
                                         std::map<int, PortInfoType>& ports) {
    auto readPortRank = [&](std::string_view line) {
        if (isBlankText(line))
            return true;
        int id = 0;
        float value = 0.0f;
        // A line is an id, a separator and the rank; anything after the rank is not checked.
        if (!(readIntPrefix(line, id) && skipFieldSeparator(line) && readFloatPrefix(line, value)))
            return false;
        // Ranks of ids missing from the port table are dropped, so ports must be read first.
        auto port = ports.find(id);
        if (port != ports.end())
            port->second.*rank = value;
        return true;
    };
    return readTableLines(path.c_str(), FirstLine::data, "A port id or rank that does not parse",
                          "those lines are ignored", readPortRank);
}

bool GlobalShippingDataManager::read_fo_rank(std::map<int, PortInfoType>& ports) {
    return readRank(root + foRankPath, &PortInfoType::foPageRank, ports);
}

bool GlobalShippingDataManager::read_ho_rank(std::map<int, PortInfoType>& ports) {
    return readRank(root + hoRankPath, &PortInfoType::hoPageRank, ports);
}

bool GlobalShippingDataManager::read_vessel_type_counts(
    std::vector<std::map<std::string, int>>& vesselTypeCounts) {
    std::string path = root + typeCountsPath;
    // Every line makes an edge's counts, a malformed one those before its first bad count. Type
    // names with a comma come in double quotes.
    auto readEdgeCounts = [&](std::string_view line) {
        // The edge's entry is added before parsing, so the k-th line passed in always becomes edge
        // k, even when malformed, keeping line order matched to edge ids.
        std::map<std::string, int>& counts = vesselTypeCounts.emplace_back();
        int n = 0;
        // Line format: n, then n type-and-count pairs, all comma-separated. For example
        // "3,Cargo,5,Tanker,2" keeps two pairs and returns true, because a line that ends early is
        // no fault.
        bool wellFormed = parseCount(nextField(line, ','), n);
        std::string type;
        for (int k = 0; wellFormed && k < n && !line.empty(); ++k) {
            wellFormed = nextCsvField(line, type);
            int count = 0;
            wellFormed = wellFormed && parseCount(nextField(line, ','), count);
            if (wellFormed)
                counts[type] = count;
        }
        return wellFormed;
    };
    return readTableLines(path.c_str(), FirstLine::data, "A count that does not parse or is negative",
                          "the counts after it are left out", readEdgeCounts);
}

bool GlobalShippingDataManager::read_vessel_time_counts(std::vector<std::vector<int>>& vesselTimeCounts) {
    std::string path = root + timeCountsPath;
    auto readEdgeCounts = [&](std::string_view line) {
        std::vector<int>& counts = vesselTimeCounts.emplace_back();
        int n = 0;
        // Same shape separated by readIntPrefix's separators: n, then n counts, month 1 first; a
        // line ending before n counts stops without fault.
        bool wellFormed = readIntPrefix(line, n) && n >= 0;
        for (int k = 0; wellFormed && k < n && !isBlankText(line); ++k) {
            int count = 0;
            wellFormed = readIntPrefix(line, count) && count >= 0;
            if (wellFormed)
                counts.push_back(count);
        }
        return wellFormed;
    };
    return readTableLines(path.c_str(), FirstLine::data, "A count that does not parse or is negative",
                          "the counts after it are left out", readEdgeCounts);
}

void GlobalShippingDataManager::createNameArray(std::map<std::string, int> const& index,
                                                std::vector<std::string>& names) {
    // The name lists are indexed by the numbers ports store, as getFONodeInfo reads
    // countryNames[port.countryIdx] and the others.
    keysInNumberOrder(index, names);
}

bool GlobalShippingDataManager::write_vessel_type_counts(
    std::vector<std::map<std::string, int>> const& vesselTypeCounts) {
    // Writes what read_vessel_type_counts reads: the pair count, then each type and count, every
    // field followed by a comma; csvField handles names that need quoting.
    std::ostringstream text;
    for (auto const& counts : vesselTypeCounts) {
        text << counts.size() << ',';
        for (auto const& entry : counts)
            text << csvField(entry.first) << ',' << entry.second << ',';
        text << '\n';
    }
    return CacheFileWriter(root + typeCountsPath).write(text.str());
}

bool GlobalShippingDataManager::write_vessel_time_counts(
    std::vector<std::vector<int>> const& vesselTimeCounts) {
    std::ostringstream text;
    for (auto const& counts : vesselTimeCounts) {
        // Space-separated, as read_vessel_time_counts reads it back with readIntPrefix.
        text << counts.size() << ' ';
        for (int count : counts)
            text << count << ' ';
        text << '\n';
    }
    return CacheFileWriter(root + timeCountsPath).write(text.str());
}

// ---------------------------------------------------------------------------------------------
// Converters

bool GlobalShippingDataManager::read_vessels_types(std::map<int, std::string>& types, char const* path) {
    auto readVesselType = [&](std::string_view line) {
        int vessel = 0;
        // What is left after a failed read decides: nothing but blanks is no fault.
        if (!(readIntPrefix(line, vessel) && skipFieldSeparator(line)))
            return isBlankText(line);
        // The type is the first blank-delimited word after the separator; the rest of the line is
        // ignored. A repeated vessel id keeps its last type.
        line = trimBlanks(line);
        size_t end = 0;
        while (end < line.size() && !isBlank(line[end]))
            ++end;
        types[vessel] = std::string(line.substr(0, end));
        return true;
    };
    return readTableLines(path, FirstLine::header, "A vessel id that does not parse",
                          "those lines are skipped", readVesselType);
}

bool GlobalShippingDataManager::read_observations(std::vector<std::map<std::string, int>>& typeCounts,
                                                  std::vector<std::vector<int>>& timeCounts,
                                                  std::map<int, std::string>& types,
                                                  HighOrderNetwork* network, char const* path) {
    // Every edge gets an empty type map and twelve zero months first, so edges without
    // observations still have entries and the indexes match edge ids.
    typeCounts.assign(network->getNumEdges(), std::map<std::string, int>());
    timeCounts.assign(network->getNumEdges(), std::vector<int>(numMonths, 0));
    std::string text;
    // An unreadable file returns false with the counts already reset.
    if (!readWholeFile(path, text))
        return false;
    HighOrderNode source, target;
    LineReader lines(text);
    std::string_view line;
    while (lines.next(line)) {
        // A line holds the source node, the target node, then four integers per observation.
        parseNodeText(nextField(line, ','), source.path);
        parseNodeText(nextField(line, ','), target.path);
        int from = network->getNodeId(source);
        // An unknown node or edge skips the whole line; the -1 chain spares lookups with an id
        // already missing.
        int to = from < 0 ? -1 : network->getNodeId(target);
        int edge = to < 0 ? -1 : network->getEdgeId(from, to);
        if (edge < 0)
            continue;
        int observation[4];
        // Groups of four are read until one is incomplete, so a partial group at the end of a line
        // is dropped. Value 0 is the vessel, value 2 the month: vessel 42 in month 7 adds one to
        // its type's count and to timeCounts[edge][6].
        for (;;) {
            bool complete = true;
            for (int& value : observation)
                complete = complete && readIntPrefix(line, value) && skipFieldSeparator(line);
            if (!complete)
                break;
            auto type = types.find(observation[0]);
            // A vessel with no known type still counts toward its month.
            if (type != types.end())
                ++typeCounts[edge][type->second];
            int month = observation[2];
            // A month outside 1 to 12 still counts toward the type.
            if (month >= 1 && month <= numMonths)
                ++timeCounts[edge][month - 1];
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Weights and network choice

void GlobalShippingDataManager::setPortWeights() {
    // Weight 0 is not set here; setNetwork fills it.
    for (auto const& entry : ports) {
        int const id = entry.first;
        PortInfoType const& port = entry.second;
        foWeights[1][id] = port.foPageRank;
        foWeights[2][id] = port.hoPageRank;
        foWeights[3][id] = port.hoPageRank - port.foPageRank;
        foWeights[4][id] = port.temperature;
        foWeights[5][id] = port.salinity;
        // The realm index kept as a float; getFONodesInfo shows it as a realm name.
        foWeights[6][id] = float(port.ecoRealmIdx);
    }
}

void GlobalShippingDataManager::computeWeightRanges() {
    weightMin.assign(numWeights, 0.0f);
    weightMax.assign(numWeights, 0.0f);
    for (int k = 0; k < numWeights; ++k) {
        // Only ids in the port table count, so entries for other ids do not move the range.
        std::vector<float> values;
        values.reserve(ports.size());
        for (auto const& entry : ports)
            values.push_back(foWeights[k][entry.first]);
        // Without ports the range stays 0 to 0.
        if (values.empty())
            continue;
        // The ends are the 5th and 95th percentile values, so a few extreme ports do not set them.
        // With 20 ports, n * 0.05 = 1 and n * 0.95 = 19 give values[1] and values[19]; with one
        // port both are values[0]. Since 0.95 n < n the index stays inside.
        std::sort(values.begin(), values.end());
        float const n = float(values.size());
        weightMin[k] = values[size_t(n * 0.05f)];
        weightMax[k] = values[size_t(n * 0.95f)];
    }
    // The PageRank difference is given a range centred on zero, from minus its upper end to it.
    weightMin[pageRankDiffWeight] = -weightMax[pageRankDiffWeight];
    weightMin[realmWeight] = weightMax[realmWeight];
}

// Weight 0 is refilled for every port on each network change, but the ranges are not recomputed
// here.
void GlobalShippingDataManager::setNetwork(int const& i) {
    if (!makeNetworkCurrent(i))
        return;
    for (auto const& entry : ports)
        foWeights[0][entry.first] = float(current->getNumNodeWithCurrentStatus(entry.first));
}

// Pairs two networks: weight 0 takes countNodesInOneNetworkOnly for each port.
void GlobalShippingDataManager::setNetwork(int const& i, int const& j) {
    if (!makeDifferenceNetworkCurrent(i, j))
        return;
    for (auto const& entry : ports)
        foWeights[0][entry.first] = countNodesInOneNetworkOnly(entry.first);
}

// ---------------------------------------------------------------------------------------------
// Queries

bool GlobalShippingDataManager::isHONodeValid(std::vector<int>& ids) {
    // Valid only when every id in the path is a known port; an empty path is valid.
    return std::all_of(ids.begin(), ids.end(), [this](int id) { return isPort(id); });
}

std::string GlobalShippingDataManager::getFONodeName(int const& id) {
    auto port = ports.find(id);
    return port == ports.end() ? "Unknown Port" : port->second.name;
}

void GlobalShippingDataManager::getFONodeInfo(std::vector<std::string>& out, int const& id) {
    out.clear();
    auto found = ports.find(id);
    if (found == ports.end())
        return;
    PortInfoType const& port = found->second;
    // Label and value alternate in one flat list; for an unknown id out stays empty.
    out.insert(out.end(), {"Name", port.name, "Country", countryNames[port.countryIdx], "Eco-region",
                           ecoRegionNames[port.ecoRegionIdx], "Eco-realm", ecoRealmNames[port.ecoRealmIdx],
                           "Temperature", formatted("%5.2f", port.temperature), "Salinity",
                           formatted("%5.2f", port.salinity)});
}

void GlobalShippingDataManager::getFONodesInfo(std::vector<std::string>& out, std::vector<int> const& ids,
                                               int const& k) {
    // The row ids are thrown away.
    std::vector<int> rowIds;
    getFONodesInfo(out, ids, k, rowIds);
}

void GlobalShippingDataManager::getFONodesInfo(std::vector<std::string>& out, std::vector<int> const& ids,
                                               int const& k, std::vector<int>& rowIds) {
    out.clear();
    rowIds.clear();
    // Two header cells always come first; a k outside the weights leaves "Ports" and an empty
    // header only.
    bool const knownWeight = k >= 0 && k < int(foWeightNames.size()) && k < int(foWeights.size());
    out.push_back("Ports");
    out.push_back(knownWeight ? foWeightNames[k] : std::string());
    if (!knownWeight)
        return;
    for (int id : ids) {
        auto port = ports.find(id);
        if (port == ports.end())
            continue;
        // A port with no entry for this weight shows 0.
        auto weight = foWeights[k].find(id);
        float const v = weight == foWeights[k].end() ? 0.0f : weight->second;
        // For the node-count weight, ports with no nodes get no row; other weights list every
        // known port.
        if (k == 0 && int(v) == 0)
            continue;
        out.push_back(port->second.name);
        if (k == 0)
            out.push_back(std::to_string(int(v)));
        else if (k == realmWeight)
            out.push_back(ecoRealmNames[port->second.ecoRealmIdx]);
        else if (k == 4 || k == 5)
            out.push_back(formatted("%4.2f", v));
        else
            out.push_back(formatted("%f", v));
        // rowIds[r] holds the port of the r-th data row after the header cells; skipped ports have
        // no row.
        rowIds.push_back(id);
    }
}

void GlobalShippingDataManager::getFONodeLocations(std::map<int, vec2f>& out) {
    out.clear();
    for (auto const& entry : ports)
        out[entry.first] = entry.second.location;
}

float GlobalShippingDataManager::getFONodeWeightMin(int const& k) {
    // A k outside the ranges, or any k before the ranges exist, gives 0.
    return k >= 0 && k < int(weightMin.size()) ? weightMin[k] : 0.0f;
}

float GlobalShippingDataManager::getFONodeWeightMax(int const& k) {
    return k >= 0 && k < int(weightMax.size()) ? weightMax[k] : 0.0f;
}

void GlobalShippingDataManager::getFONodeGroup(std::map<int, int>& out, int const& kind) {
    // Only kind 0, the eco-realms, fills out; any other kind leaves it untouched.
    if (kind == 0)
        getPortEcoRealmIds(out);
}

void GlobalShippingDataManager::getPortEcoRealmIds(std::map<int, int>& out) {
    out.clear();
    for (auto const& entry : ports)
        out[entry.first] = entry.second.ecoRealmIdx;
}

// ---------------------------------------------------------------------------------------------
// Histograms

void GlobalShippingDataManager::getEdgeAssociateHistogram(std::vector<moxNameHistogram>& out,
                                                          int const& edgeId) {
    getEdgeAssociateHistogram(out, std::vector<int>{edgeId});
}

void GlobalShippingDataManager::getEdgeAssociateHistogram(std::vector<moxNameHistogram>& out,
                                                          std::vector<int> const& edgeIds) {
    // Sums are 64-bit so that many edges do not overflow before clamping.
    std::map<std::string, int64_t> typeSums;
    std::vector<int64_t> monthSums(numMonths, 0);
    // An edge beyond the counts files has no counts.
    for (int e : edgeIds) {
        if (e >= 0 && e < int(vesselTypeCounts.size()))
            for (auto const& entry : vesselTypeCounts[e])
                typeSums[entry.first] += entry.second;
        if (e >= 0 && e < int(vesselTimeCounts.size())) {
            std::vector<int> const& counts = vesselTimeCounts[e];
            // A month list shorter than twelve adds only the months it has.
            for (int m = 0; m < numMonths && m < int(counts.size()); ++m)
                monthSums[m] += counts[m];
        }
    }
    std::map<std::string, int> types;
    for (auto const& entry : typeSums)
        types.emplace_hint(types.end(), entry.first, clampedCount(entry.second));
    std::vector<int> monthCounts(numMonths, 0);
    for (int m = 0; m < numMonths; ++m)
        monthCounts[m] = clampedCount(monthSums[m]);
    genHistogram(out, types, monthCounts);
}

void GlobalShippingDataManager::genHistogram(std::vector<moxNameHistogram>& out,
                                             std::map<std::string, int> const& types,
                                             std::vector<int> const& monthCounts) {
    moxNameHistogram typeHistogram;
    typeHistogram.name = "Types";
    typeHistogram.maxValue = 0;
    for (auto const& entry : types) {
        typeHistogram.items.push_back(makeMoxNameHistogramItem(entry.first, entry.second));
        // maxValue is the largest single type count.
        typeHistogram.maxValue = std::max(typeHistogram.maxValue, entry.second);
    }
    std::vector<moxNameHistogramItem>& items = typeHistogram.items;
    if (int(items.size()) > maxTypeBars) {
        // The smallest types are merged into "OTH"; the largest value is deliberately kept from
        // before the merge, so the "OTH" bar may exceed it.
        std::vector<size_t> byCount(items.size());
        for (size_t k = 0; k < byCount.size(); ++k)
            byCount[k] = k;
        // stable_sort keeps name order among equal counts, so ties merge the names earlier in
        // string order first.
        std::stable_sort(byCount.begin(), byCount.end(),
                         [&items](size_t a, size_t b) { return items[a].value < items[b].value; });
        // Leaves room for nine kept bars plus the merged one: 14 types merge the 5 smallest and
        // keep 9 beside "OTH".
        size_t const numMerged = items.size() - (maxTypeBars - 1);
        std::vector<bool> merged(items.size(), false);
        int64_t mergedCount = 0;
        for (size_t k = 0; k < numMerged; ++k) {
            merged[byCount[k]] = true;
            mergedCount += items[byCount[k]].value;
        }
        std::vector<moxNameHistogramItem> kept;
        // Kept bars stay in name order, and the merged bar goes last.
        for (size_t k = 0; k < items.size(); ++k)
            if (!merged[k])
                kept.push_back(items[k]);
        kept.push_back(makeMoxNameHistogramItem(otherTypes, clampedCount(mergedCount)));
        items.swap(kept);
    }

    moxNameHistogram timeHistogram;
    timeHistogram.name = "Time";
    timeHistogram.maxValue = 0;
    for (int m = 0; m < numMonths; ++m) {
        // A missing month counts 0, so there are always twelve bars.
        int count = m < int(monthCounts.size()) ? monthCounts[m] : 0;
        timeHistogram.items.push_back(makeMoxNameHistogramItem(months[m], count));
        timeHistogram.maxValue = std::max(timeHistogram.maxValue, count);
    }

    // Appended after whatever out already holds: the types histogram, then the time histogram.
    out.push_back(typeHistogram);
    out.push_back(timeHistogram);
}
