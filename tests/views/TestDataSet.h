// A small generated taxi data set shared by the view tests of one process: generated once into a
// temporary folder and loaded with the application's own loader.
#ifndef MOXVIEW_TESTS_TEST_DATA_SET_H
#define MOXVIEW_TESTS_TEST_DATA_SET_H

#include <string>

class MoxFirstOrderNetworkDisplayWidget;
class TaxiDataManager;

// The loaded data set; the test fails when it cannot be generated or loaded.
TaxiDataManager* sharedTestDataSet();

// The folder of the generated data set ("<root>/NYC-data/", ending with "/"), e.g. for the
// borough outlines "nybb.txt" or an edge-bundle cache file.
const std::string& sharedTestDataFolder();

// The main window's start-up of the geographic view on the loaded data set: outlines, positions,
// data set, the edge bundles of the cache at cachePath (built and written there when missing) and
// the first node weight. Returns what reading the cache printed.
std::string startUpGeographicView(MoxFirstOrderNetworkDisplayWidget* view, const std::string& cachePath);

#endif
