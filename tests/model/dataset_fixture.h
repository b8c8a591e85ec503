// A temporary folder of data files written by a test, removed again when the test ends, and the
// loading of a data set from such a folder.
#ifndef MOXVIEW_TESTS_DATASET_FIXTURE_H
#define MOXVIEW_TESTS_DATASET_FIXTURE_H

#include <gtest/gtest.h>

#include "Diagnostics.h"
#include "TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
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
