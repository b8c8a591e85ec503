// A temporary folder of data files written by a test, removed again when the test ends, and the
// loading of a data set from such a folder.
#ifndef MOXVIEW_TESTS_DATASET_FIXTURE_H
#define MOXVIEW_TESTS_DATASET_FIXTURE_H

#include <gtest/gtest.h>

#include "Diagnostics.h"
#include "HighOrderNetwork.h"
#include "HighOrderNetworkData.h"
#include "TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// Loads the data set of the folder into data and hands back what loading printed, which thus
// stays out of the test log.
template <typename DataSet>
std::string loadCapturingOutput(TempFolder const& folder, std::unique_ptr<DataSet>& data) {
    MessageCapture output;
    data = std::make_unique<DataSet>(folder.path());
    return output.take();
}

// The values of one place weight of a loaded data set, in place-id order.
template <typename DataSet>
std::vector<float> placeWeights(DataSet& data, int k) {
    std::vector<float> values;
    for (auto const& entry : data.getFONodeWeights(k))
        values.push_back(entry.second);
    return values;
}

// Everything a loaded data set shows of its files, as text: networks, nodes, edges, the average,
// node attributes, and per place its name, information, location and weights; edges of network 0
// with their histograms. Two data sets read from the same content compare equal by it.
inline std::string dataSetContents(HighOrderNetworkData& data) {
    std::ostringstream out;
    for (int k = 0; k < data.getNumNetwork(); ++k) {
        out << "network " << data.getMoxName(k) << ":";
        for (auto const& edge : data.getNetworkEdges(k))
            out << ' ' << edge.first.x << '>' << edge.first.y << '=' << edge.second;
        out << '\n';
    }
    out << "average:";
    for (auto const& edge : data.getAverageEdges())
        out << ' ' << edge.first.x << '>' << edge.first.y << '=' << edge.second;
    out << "\nnodes:";
    for (size_t id = 0; id < data.getNodes().size(); ++id)
        out << ' ' << data.getNodes()[id].toString() << '@' << data.getHONodePositions()[id].x << ','
            << data.getHONodePositions()[id].y << '#' << data.getHONodeGroups()[id];
    out << '\n';
    std::map<int, vec2f> locations;
    data.getFONodeLocations(locations);
    for (auto const& [id, location] : locations) {
        out << "place " << id << ' ' << data.getFONodeName(id) << " at " << location.x << ',' << location.y;
        std::vector<std::string> info;
        data.getFONodeInfo(info, id);
        for (std::string const& text : info)
            out << " [" << text << ']';
        for (size_t k = 0; k < data.getFONodeWeightNames().size(); ++k)
            out << ' ' << data.getFONodeWeightNames()[k] << '=' << data.getFONodeWeights(int(k))[id];
        out << '\n';
    }
    if (data.getNumNetwork() > 0) {
        for (int e = 0; e < data.getNetwork(0)->getNumEdges(); ++e) {
            std::vector<moxNameHistogram> histograms;
            data.getEdgeAssociateHistogram(histograms, std::vector<int>{e});
            out << "edge " << e << ':';
            for (moxNameHistogram const& histogram : histograms)
                for (moxNameHistogramItem const& item : histogram.items)
                    out << ' ' << histogram.name << '.' << item.name << '=' << item.value;
            out << '\n';
        }
    }
    return out.str();
}

// The text with every "\n" replaced by end.
inline std::string withLineEnds(std::string const& text, std::string const& end) {
    std::string changed;
    for (char c : text)
        changed += c == '\n' ? end : std::string(1, c);
    return changed;
}

// What loading the networks of dir prints; an average network file that is missing is generated
// and written on the way. readingLines are what reading the network files reports, attributeLines
// what reading the node attributes does.
inline std::string networkLoadingOutput(std::string const& dir, bool averageFileMissing,
                                        std::string const& readingLines = "",
                                        std::string const& attributeLines = "") {
    std::string average = "Reading average network.\n";
    if (averageFileMissing)
        average += "Fail to read file: " + dir + "avg_network.csv.\nFail. Generating average network.\n";
    return "Reading directory: " + dir + "\n" + readingLines + "Finished.\n" + average +
           "Finished.\n"
           "Reading higher-order node attributes.\n" +
           attributeLines +
           "Finished.\n"
           "Computing difference between networks.\n"
           "Finished.\n";
}

// A test fixture holding the data set loaded from a Folder, a TempFolder that writes its files
// when it is made.
template <typename DataSet, typename Folder>
class LoadedDataSet : public testing::Test {
protected:
    void SetUp() override { loadCapturingOutput(folder, data); }

    Folder folder;
    std::unique_ptr<DataSet> data;
};

#endif
