#include "HighOrderNetworkData.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <memory>
#include <set>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "CacheFileWriter.h"
#include "Diagnostics.h"
#include "OutlyingPositions.h"
#include "TextParsing.h"

vec2f unknownHONodePosition() {
    float const nan = std::numeric_limits<float>::quiet_NaN();
    return makeVec2f(nan, nan);
}

bool isHONodePositionKnown(vec2f const& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

moxNameHistogramItem makeMoxNameHistogramItem(std::string const& name, int const& value) {
    return moxNameHistogramItem{name, value};
}

void HighOrderNetworkData::failLoading(std::string const& message) {
    printMessage("Error: %s\n", message.c_str());
    loadError = message;
}

bool HighOrderNetworkData::makeNetworkCurrent(int const& i) {
    if (i < 0 || i >= getNumNetwork())
        return false;
    current = networks[i].get();
    differenceNetwork.reset();
    return true;
}

bool HighOrderNetworkData::makeDifferenceNetworkCurrent(int const& i, int const& j) {
    if (i < 0 || i >= getNumNetwork() || j < 0 || j >= getNumNetwork())
        return false;
    auto difference = std::make_unique<HighOrderNetwork>();
    difference->setNetwork(nodes, networks[i].get(), networks[j].get());
    differenceNetwork = std::move(difference);
    current = differenceNetwork.get();
    return true;
}

float HighOrderNetworkData::countNodesInOneNetworkOnly(int const& place) const {
    int a = 0, b = 0;
    int d = current->getNumNodeWithCurrentStatus(a, b, place);
    return float(2 * d - a - b);
}

// ---------------------------------------------------------------------------------------------
// Names

std::string HighOrderNetworkData::getHONodeName(int const& i) {
    if (!current || i < 0 || i >= current->getNumNodes())
        return std::string();
    std::vector<int> const& path = current->getNode(i).path;
    std::string name;
    for (int k = int(path.size()) - 1; k >= 0; --k) {
        name += getFONodeName(path[k]);
        if (k == int(path.size()) - 1)
            name += "|";
        else if (k > 0)
            name += ",";
    }
    return name;
}

void HighOrderNetworkData::getHONodeNames(std::vector<std::string>& out, std::vector<int> const& ids) {
    out.clear();
    out.push_back("Higher-Order Nodes");
    for (int id : ids)
        out.push_back(getHONodeName(id));
}

// ---------------------------------------------------------------------------------------------
// Loading

namespace {

// "sub/week_01.csv" gives "week_01": the text after the last "/" up to its last ".".
std::string shortNetworkName(std::string const& entry) {
    size_t slash = entry.rfind('/');
    size_t start = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = entry.rfind('.');
    size_t end = (dot == std::string::npos || dot < start) ? entry.size() : dot;
    return entry.substr(start, end - start);
}

// The entries of the meta file's "networks" array; false with a reason when the text is not a
// JSON object holding such an array of texts.
bool parseMetaNetworks(std::string text, std::vector<std::string>& entries, std::string& problem) {
    // Line ends go wherever they are, also inside a text broken over two lines; a lone '\r' is a
    // line end too.
    text.erase(
        std::remove_if(text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }),
        text.end());
    rapidjson::Document meta;
    meta.Parse(text.c_str(), text.size());
    if (meta.HasParseError()) {
        problem = std::string("is not valid JSON (") + rapidjson::GetParseError_En(meta.GetParseError()) +
                  " at offset " + std::to_string(meta.GetErrorOffset()) + ")";
        return false;
    }
    if (!meta.IsObject()) {
        problem = "is not a JSON object";
        return false;
    }
    auto member = meta.FindMember("networks");
    if (member == meta.MemberEnd() || !member->value.IsArray()) {
        problem = "has no array \"networks\"";
        return false;
    }
    for (auto const& element : member->value.GetArray()) {
        if (!element.IsString()) {
            problem = "lists a network that is not a text";
            return false;
        }
        entries.emplace_back(element.GetString(), element.GetStringLength());
    }
    if (entries.empty()) {
        problem = "lists no network file";
        return false;
    }
    return true;
}

// One line per network, however many nodes it concerns: one extreme weight can make dozens.
void reportAbnormalDistributions(HighOrderNetwork const& network, std::string const& path) {
    std::set<int> const& abnormal = network.getAbnormalDistributionNodes();
    if (!abnormal.empty())
        printMessage("Err: %s: abnormal distribution at %d node%s (first: Node[%i]).\n",
                     pathForMessage(path).c_str(), int(abnormal.size()), abnormal.size() == 1 ? "" : "s",
                     *abnormal.begin());
}

}  // namespace

bool HighOrderNetworkData::readMetaFile(std::string const& metaPath, std::vector<std::string>& entries,
                                        std::string& problem) {
    std::string text;
    if (!readWholeFile(metaPath.c_str(), text)) {
        problem = "cannot be read";
        return false;
    }
    return parseMetaNetworks(std::move(text), entries, problem);
}

bool HighOrderNetworkData::readDirectory(char const* dir) {
    std::string metaPath = std::string(dir) + "meta.json";
    std::vector<std::string> entries;
    std::string problem;
    if (!readMetaFile(metaPath, entries, problem)) {
        failLoading(metaPath + " " + problem + "; the data set has no networks.");
        return false;
    }

    networkEdges.assign(entries.size(), std::map<vec2i, float>());
    int numRead = 0;
    for (size_t k = 0; k < entries.size(); ++k) {
        std::string path = std::string(dir) + entries[k];
        // A network file that cannot be read stays an empty network, with open_file's message. A
        // path longer than the system opens names no file, and the message shows the start of its
        // entry only: the entry is text of the meta file, which may be a line of megabytes.
        if (path.size() >= PATH_MAX)
            printMessage("Fail to read file: %s%s.\n", pathForMessage(dir).c_str(),
                         textForMessage(entries[k]).c_str());
        else if (readMox(nodeIndex, networkEdges[k], path.c_str()))
            ++numRead;
        networkNames.push_back(shortNetworkName(entries[k]));
    }
    if (numRead == 0) {
        failLoading("none of the network files that " + metaPath +
                    " lists can be read; the data set has no networks.");
        networkEdges.clear();
        networkNames.clear();
        return false;
    }

    keysInNumberOrder(nodeIndex, nodes);

    for (size_t k = 0; k < networkEdges.size(); ++k) {
        networks.push_back(std::make_unique<HighOrderNetwork>());
        networks.back()->setNetwork(nodes, networkEdges[k]);
        reportAbnormalDistributions(*networks.back(), std::string(dir) + entries[k]);
    }
    return true;
}

namespace {

// A node text of a network file as far as it has been looked at: whether it reads as a node of
// valid ids, and its number once a line with it has been accepted.
struct NodeText {
    bool valid = false;
    int number = -1;
    HighOrderNode node;
};

struct NetworkLine {
    vec2i key;
    float weight;
    int lineNumber;
};

// The lines in key order, the later of two lines with the same key alone kept; the earlier ones
// are counted as replaced.
std::vector<NetworkLine> latestLinePerKey(std::vector<NetworkLine> lines, MalformedLines& replaced) {
    std::stable_sort(lines.begin(), lines.end(),
                     [](NetworkLine const& a, NetworkLine const& b) { return a.key < b.key; });
    size_t numKept = 0;
    for (size_t k = 0; k < lines.size(); ++k) {
        if (k + 1 == lines.size() || lines[k].key < lines[k + 1].key)
            lines[numKept++] = lines[k];
        else
            replaced.add(lines[k].lineNumber);
    }
    lines.resize(numKept);
    return lines;
}

// Moves the edges into the map, except those of a source node whose out-going weights add up to
// more than a float holds: its probabilities would all be 0. Their lines count as bad weights.
// The sum is taken in the order in which a network adds the weights up.
void storeEdges(std::vector<NetworkLine> const& lines, std::map<vec2i, float>& edges,
                MalformedLines& badWeights) {
    for (size_t first = 0; first < lines.size();) {
        size_t last = first;
        float total = 0.0f;
        for (; last < lines.size() && lines[last].key.x == lines[first].key.x; ++last)
            total += lines[last].weight;
        for (size_t k = first; k < last; ++k) {
            if (std::isfinite(total))
                edges.insert_or_assign(edges.end(), lines[k].key, lines[k].weight);
            else
                badWeights.add(lines[k].lineNumber);
        }
        first = last;
    }
}

}  // namespace

bool HighOrderNetworkData::readMox(std::map<HighOrderNode, int>& index, std::map<vec2i, float>& edges,
                                   char const* path) {
    std::string text;
    if (!readWholeFile(path, text))
        return false;
    if (isBlankText(text)) {
        printMessage("Empty network file: %s; the network has no edges.\n", pathForMessage(path).c_str());
        return true;
    }

    // Most node texts recur on many lines: each distinct text is parsed and tested once.
    std::unordered_map<std::string_view, NodeText> seen;
    auto lookUp = [&](std::string_view nodeText) -> NodeText& {
        auto [entry, inserted] = seen.try_emplace(nodeText);
        if (inserted) {
            NodeText& parsed = entry->second;
            parsed.valid = parseNodeText(nodeText, parsed.node.path) && isHONodeValid(parsed.node.path);
        }
        return entry->second;
    };

    std::vector<NetworkLine> accepted;
    // Edge lines are rarely shorter than 8 characters; the guess never takes more than twice the
    // text's size.
    accepted.reserve(text.size() / 8);
    MalformedLines badWeights, unknownPlaces, noNodes, replaced;
    LineReader lines(text);
    std::string_view line;
    while (lines.next(line)) {
        if (isBlankText(line))
            continue;
        std::string_view const sourceText = nextField(line, ',');
        std::string_view const targetText = nextField(line, ',');
        NodeText& source = lookUp(sourceText);
        NodeText& target = lookUp(targetText);
        if (!source.valid || !target.valid) {
            // Only a line of two node texts is an edge lost to a place the data set does not have;
            // any other (a header, ids in quotes, garbage, a second byte-order mark) holds no edge
            // at all, whatever id a lenient reading finds in it.
            bool const twoNodes = isNodeText(sourceText) && isNodeText(targetText);
            (twoNodes ? unknownPlaces : noNodes).add(lines.lineNumber());
            continue;
        }
        float weight = 0.0f;
        if (!parseFloat(line, weight) || !(weight > 0.0f)) {
            badWeights.add(lines.lineNumber());
            continue;
        }
        // Numbers are given on acceptance, so nodes are numbered by first appearance on a used
        // line, a new source before a new target.
        if (source.number < 0)
            source.number = getItemIndex(index, source.node);
        if (target.number < 0)
            target.number = getItemIndex(index, target.node);
        accepted.push_back(NetworkLine{makeVec2i(source.number, target.number), weight, lines.lineNumber()});
    }
    storeEdges(latestLinePerKey(std::move(accepted), replaced), edges, badWeights);
    reportSkippedLines(
        path, {{badWeights, "with a weight that is missing, not a number, not positive or too large"},
               {unknownPlaces, "with a node that names no place of the data set"},
               {noNodes, "with no node in the first two fields"},
               {replaced, "replaced by a later line with the same two nodes"}});
    return true;
}

void HighOrderNetworkData::readHONode(std::stringstream& text, std::vector<int>& ids) {
    ids.clear();
    int current = -1;
    if (!(text >> current))
        current = -1;
    char separator = 0;
    int id = 0;
    while (text >> separator >> id)
        ids.push_back(id);
    std::reverse(ids.begin(), ids.end());
    ids.push_back(current);
}

bool HighOrderNetworkData::writeMox(std::vector<HighOrderNode> const& nodes,
                                    std::map<vec2i, float> const& edges, char const* path) {
    std::string text;
    char weight[32];
    int const numNodes = int(nodes.size());
    for (auto const& edge : edges) {
        vec2i const& key = edge.first;
        // An edge of a node missing from the list cannot be written in node form.
        if (key.x < 0 || key.x >= numNodes || key.y < 0 || key.y >= numNodes)
            continue;
        // The default stream format of a float: six significant digits, no trailing zeros.
        snprintf(weight, sizeof(weight), "%g", double(edge.second));
        text += nodes[key.x].toString();
        text += ',';
        text += nodes[key.y].toString();
        text += ',';
        text += weight;
        text += '\n';
    }
    return CacheFileWriter(path).write(text);
}

namespace {

// With more than twelve groups the twelve with the most rows become 0 to 11 and every other value,
// also one that no row has, becomes 12. Ranking goes through a map so that any group value, also
// a negative one or one beyond the number of groups, is ranked safely.
void rankGroups(std::vector<int>& groups, std::map<int, int> const& rowCounts) {
    int const maxRanked = 12;
    if (int(rowCounts.size()) <= maxRanked)
        return;
    std::vector<std::pair<int, int>> byCount(rowCounts.begin(), rowCounts.end());
    // Most rows first; equal counts in ascending group value, so the ranking is reproducible.
    std::stable_sort(byCount.begin(), byCount.end(),
                     [](auto const& a, auto const& b) { return a.second > b.second; });
    std::map<int, int> rankOfGroup;
    for (int p = 0; p < maxRanked; ++p)
        rankOfGroup[byCount[p].first] = p;
    for (int& group : groups) {
        auto found = rankOfGroup.find(group);
        group = found == rankOfGroup.end() ? maxRanked : found->second;
    }
}

// One line for all nodes of the index without a position, naming the one numbered first: a node
// without a position is left out of the subgraph view's layout and pictures, so a file that lacks
// rows would otherwise thin the view without a word.
void reportNodesWithoutPosition(std::vector<vec2f> const& positions,
                                std::map<HighOrderNode, int> const& index, char const* path) {
    int count = 0;
    int firstId = 0;
    HighOrderNode const* first = nullptr;
    for (auto const& [node, id] : index) {
        if (id < 0 || id >= int(positions.size()) || isHONodePositionKnown(positions[id]))
            continue;
        if (count++ == 0 || id < firstId) {
            firstId = id;
            first = &node;
        }
    }
    if (count > 0)
        printMessage("%d node%s of the networks %s no position in %s (first: %s).\n", count,
                     count == 1 ? "" : "s", count == 1 ? "has" : "have", path,
                     textForMessage(first->toString()).c_str());
}

// A position so far from the others that they could not be drawn with it is no position: its row
// is counted, and its group, which is not in doubt, is kept. Only positions of rows are dropped.
void dropOutlyingPositions(std::vector<vec2f>& positions, std::vector<int> const& rowLine,
                           MalformedLines& tooFar) {
    std::vector<bool> const outlying = findOutlyingPositions(positions);
    for (size_t id = 0; id < positions.size(); ++id) {
        if (!outlying[id] || rowLine[id] == 0)
            continue;
        positions[id] = unknownHONodePosition();
        tooFar.add(rowLine[id]);
    }
}

}  // namespace

bool HighOrderNetworkData::readMoxAttribs(std::vector<vec2f>& positions, std::vector<int>& groups,
                                          std::map<HighOrderNode, int>& index, char const* path) {
    positions.resize(index.size(), unknownHONodePosition());
    groups.resize(index.size(), 0);
    std::string text;
    if (!readWholeFile(path, text)) {
        reportNodesWithoutPosition(positions, index, path);
        return false;
    }
    std::map<int, int> rowCounts;
    MalformedLines badNumbers, unknownNodes, replaced;
    // Per node id: the line of the row it took, 0 for none yet.
    std::vector<int> rowLine(positions.size(), 0);
    HighOrderNode node;
    LineReader lines(text);
    std::string_view line;
    while (lines.next(line)) {
        if (isBlankText(line))
            continue;
        parseNodeText(nextField(line, ','), node.path);
        auto found = index.find(node);
        if (found == index.end()) {
            unknownNodes.add(lines.lineNumber());
            continue;
        }
        float x = 0.0f, y = 0.0f;
        int group = 0;
        if (!(readFloatPrefix(line, x) && skipFieldSeparator(line) && readFloatPrefix(line, y) &&
              skipFieldSeparator(line) && readIntPrefix(line, group))) {
            badNumbers.add(lines.lineNumber());
            continue;
        }
        int id = found->second;
        // As in a network file, a later row of the same node replaces the earlier one.
        if (rowLine[id] > 0)
            replaced.add(rowLine[id]);
        rowLine[id] = lines.lineNumber();
        positions[id] = makeVec2f(x, y);
        groups[id] = group;
        ++rowCounts[group];
    }
    MalformedLines tooFar;
    dropOutlyingPositions(positions, rowLine, tooFar);
    reportSkippedLines(path, {{badNumbers, "with a position or group that is not a number"},
                              {unknownNodes, "with a node that no network has"},
                              {replaced, "replaced by a later line with the same node"},
                              {tooFar, "with a position too far from the others to be drawn"}});
    reportNodesWithoutPosition(positions, index, path);
    rankGroups(groups, rowCounts);
    return true;
}

void HighOrderNetworkData::average(std::vector<std::map<vec2i, float>> const& maps,
                                   std::map<vec2i, float>& out) {
    struct Weight {
        vec2i key;
        float weight;
    };
    size_t total = 0;
    for (auto const& edges : maps)
        total += edges.size();
    std::vector<Weight> weights;
    weights.reserve(total);
    for (auto const& edges : maps)
        for (auto const& edge : edges)
            weights.push_back(Weight{edge.first, edge.second});
    // Stable, so that each key's weights are summed in the order of the maps.
    std::stable_sort(weights.begin(), weights.end(),
                     [](Weight const& a, Weight const& b) { return a.key < b.key; });

    out.clear();
    for (size_t first = 0; first < weights.size();) {
        // In double: two weights near the largest float would add up to infinity in float.
        double sum = 0.0;
        size_t last = first;
        for (; last < weights.size() && !(weights[first].key < weights[last].key); ++last)
            sum += double(weights[last].weight);
        out.emplace_hint(out.end(), weights[first].key, float(sum / double(last - first)));
        first = last;
    }
}

namespace {

// The file holds six significant digits of each weight.
bool sameAverageWeight(float const& stored, double const& average) {
    double const scale = std::max(std::fabs(average), double(std::numeric_limits<float>::min()));
    return std::fabs(double(stored) - average) <= 1e-5 * scale;
}

// Why edges is not the average of the networks, or empty when it is: it must hold every edge of
// every network and no other, each with the average weight of the networks that have it. A network
// read from a file lists its edges in ascending (source, target) order, so one walk over all lists
// at once finds the weights of each edge, as average() would, without building anything; the lists
// lie in contiguous memory where the edge maps do not, which keeps the walk quick.
std::string averageMismatch(std::vector<std::vector<HighOrderEdge> const*> const& networkEdges,
                            std::map<vec2i, float> const& edges, std::vector<HighOrderNode> const& nodes) {
    auto edgeText = [&](vec2i const& key) {
        return textForMessage(nodes[key.x].toString()) + "," + textForMessage(nodes[key.y].toString());
    };
    auto lacking = [&](vec2i const& key) {
        return "it lacks the edge " + edgeText(key) + " of the networks";
    };
    std::vector<size_t> next(networkEdges.size(), 0);
    for (auto const& [key, weight] : edges) {
        double sum = 0.0;
        int count = 0;
        for (size_t k = 0; k < networkEdges.size(); ++k) {
            if (next[k] == networkEdges[k]->size())
                continue;
            HighOrderEdge const& edge = (*networkEdges[k])[next[k]];
            vec2i const edgeKey = makeVec2i(edge.from, edge.to);
            if (key < edgeKey)
                continue;
            if (edgeKey < key)
                return lacking(edgeKey);
            sum += double(edge.weight);
            ++count;
            ++next[k];
        }
        if (count == 0)
            return "it has the edge " + edgeText(key) + ", which no network has";
        double const mean = sum / count;
        if (!sameAverageWeight(weight, mean)) {
            char numbers[64];
            snprintf(numbers, sizeof(numbers), "%g where the networks average %g", double(weight), mean);
            return "its edge " + edgeText(key) + " weighs " + numbers;
        }
    }
    for (size_t k = 0; k < networkEdges.size(); ++k)
        if (next[k] != networkEdges[k]->size()) {
            HighOrderEdge const& edge = (*networkEdges[k])[next[k]];
            return lacking(makeVec2i(edge.from, edge.to));
        }
    return std::string();
}

}  // namespace

bool HighOrderNetworkData::readAverageNetwork(std::string const& path) {
    if (!readMox(nodeIndex, averageEdges, path.c_str()))
        return false;
    std::string problem;
    if (nodeIndex.size() > nodes.size()) {
        // The file's own nodes were numbered after those of the networks; they must not stay in the
        // shared index, where they would get attribute slots and count as nodes of the data set.
        int const firstForeign = int(nodes.size());
        for (auto entry = nodeIndex.begin(); entry != nodeIndex.end();) {
            if (entry->second == firstForeign)
                problem =
                    "it names the node " + textForMessage(entry->first.toString()) + ", which no network has";
            entry = entry->second >= firstForeign ? nodeIndex.erase(entry) : std::next(entry);
        }
    } else {
        std::vector<std::vector<HighOrderEdge> const*> edgeLists;
        for (auto const& network : networks)
            edgeLists.push_back(&network->getEdges());
        problem = averageMismatch(edgeLists, averageEdges, nodes);
    }
    if (problem.empty())
        return true;
    printMessage("The average network %s does not fit the networks (%s).\n", path.c_str(), problem.c_str());
    averageEdges.clear();
    return false;
}

namespace {

bool edgeBefore(HighOrderEdge const& a, HighOrderEdge const& b) {
    return a.from != b.from ? a.from < b.from : a.to < b.to;
}

bool strictlyAscending(std::vector<HighOrderEdge> const& edges) {
    return std::adjacent_find(edges.begin(), edges.end(), [](HighOrderEdge const& a, HighOrderEdge const& b) {
               return !edgeBefore(a, b);
           }) == edges.end();
}

// The contribution of an edge present in both networks; one without probability in either has
// not changed.
float relativeChange(float const& pa, float const& pb) {
    float larger = std::max(pa, pb);
    return larger > 0.0f ? std::fabs(pa - pb) / larger : 0.0f;
}

}  // namespace

float HighOrderNetworkData::diff(HighOrderNetwork* a, HighOrderNetwork* b) {
    std::vector<HighOrderEdge> const& edgesA = a->getEdges();
    std::vector<HighOrderEdge> const& edgesB = b->getEdges();
    float s = 0.0f;
    int n = 0;
    int onlyInB = 0;
    if (strictlyAscending(edgesA) && strictlyAscending(edgesB)) {
        // Networks built from edge maps number their edges by ascending (source, target): one merge
        // walk finds the common edges. The terms are added in the same order as by lookups.
        size_t j = 0;
        for (HighOrderEdge const& e : edgesA) {
            ++n;
            for (; j < edgesB.size() && edgeBefore(edgesB[j], e); ++j)
                ++onlyInB;
            if (j < edgesB.size() && !edgeBefore(e, edgesB[j]))
                s += relativeChange(e.probability, edgesB[j++].probability);
            else
                s += 1.0f;
        }
        onlyInB += int(edgesB.size() - j);
    } else {
        for (HighOrderEdge const& e : edgesA) {
            ++n;
            int f = b->getEdgeId(e.from, e.to);
            s += f < 0 ? 1.0f : relativeChange(e.probability, b->getEdge(f).probability);
        }
        for (HighOrderEdge const& f : edgesB)
            if (a->getEdgeId(f.from, f.to) < 0)
                ++onlyInB;
    }
    for (int k = 0; k < onlyInB; ++k) {
        s += 1.0f;
        ++n;
    }
    return n == 0 ? 0.0f : s / float(n);
}

void HighOrderNetworkData::computeDifferencesBetweenNetworks() {
    int const count = int(networks.size());
    maxDiff = 0.0f;
    diffMatrix.assign(count, std::vector<float>(count, 0.0f));
    for (int i = 0; i < count; ++i) {
        for (int j = i + 1; j < count; ++j) {
            float x = diff(networks[i].get(), networks[j].get());
            diffMatrix[i][j] = diffMatrix[j][i] = x;
            if (x > maxDiff)
                maxDiff = x;
        }
    }
    neighborDiffs.clear();
    for (int j = 1; j < count; ++j)
        neighborDiffs.push_back(diffMatrix[j - 1][j]);
}

bool HighOrderNetworkData::loadNetworks(std::string const& dir, std::string const& averagePath,
                                        std::string const& attribPath) {
    printMessage("Reading directory: %s\n", dir.c_str());
    if (!readDirectory(dir.c_str()))
        return false;
    printMessage("Finished.\n");

    printMessage("Reading average network.\n");
    // A start killed while it wrote the average left its temporary file beside it; the average it
    // was replacing may be whole and never written again, so the leftovers go at every start.
    removeStaleTemporaries(averagePath);
    if (!readAverageNetwork(averagePath)) {
        printMessage("Fail. Generating average network.\n");
        average(networkEdges, averageEdges);
        writeMox(nodes, averageEdges, averagePath.c_str());
    }
    printMessage("Finished.\n");

    printMessage("Reading higher-order node attributes.\n");
    readMoxAttribs(hoNodePositions, hoNodeGroups, nodeIndex, attribPath.c_str());
    printMessage("Finished.\n");

    printMessage("Computing difference between networks.\n");
    computeDifferencesBetweenNetworks();
    printMessage("Finished.\n");
    return true;
}
