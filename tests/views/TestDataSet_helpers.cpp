/*
 * Generates a small taxi data set once per process into a temporary folder and loads it once, each
 * step held in a function-local static so every caller gets the same result. The folder accessor
 * runs generation before it hands out its path, and the loader reads from that path. The
 * geographic start-up helper then drives a view through the main window's start-up steps on the
 * loaded set.
 */
#include "TestDataSet.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <map>

#include "Diagnostics.h"
#include "MoxFirstOrderNetworkDisplayWidget.h"
#include "TaxiDataGenerator.h"
#include "TaxiDataManager.h"

namespace {

QTemporaryDir& dataRoot() {
    static QTemporaryDir root;
    return root;
}

bool generateOnce() {
    // Runs on the first call only. A failed generation is recorded as a non-fatal failure and is
    // not retried, so later calls just return false.
    static const bool generated = [] {
        GeneratorOptions options;
        options.dataRoot = (dataRoot().path() + "/data").toStdString();
        options.scale = 0.05;
        GenerationSummary summary;
        std::string error;
        if (TaxiDataGenerator(options).run(summary, error))
            return true;
        ADD_FAILURE() << "cannot generate the test data set: " << error;
        return false;
    }();
    return generated;
}

}  // namespace

const std::string& sharedTestDataFolder() {
    generateOnce();
    static const std::string folder = (dataRoot().path() + "/data/NYC-data/").toStdString();
    return folder;
}

TaxiDataManager* sharedTestDataSet() {
    static TaxiDataManager* data = [] {
        MessageCapture quiet;  // keep the loading lines out of the test log
        TaxiDataManager* loaded = new TaxiDataManager(sharedTestDataFolder());
        // A failed load is reported, but the manager is still returned, so callers always get a
        // non-null pointer.
        if (!loaded->isLoaded())
            ADD_FAILURE() << "cannot load the test data set: " << loaded->getLoadError();
        return loaded;
    }();
    return data;
}

std::string startUpGeographicView(MoxFirstOrderNetworkDisplayWidget* view, const std::string& cachePath) {
    TaxiDataManager* data = sharedTestDataSet();
    view->readContours((sharedTestDataFolder() + "nybb.txt").c_str());
    std::map<int, vec2f> locations;
    data->getFONodeLocations(locations);
    view->setShippingDataNodePositions(locations);
    view->setMoxData(data);
    MessageCapture output;
    view->readEdgeBundles(cachePath.c_str());
    const std::string printed = output.take();
    view->setNodeWeightType(0);
    return printed;
}
