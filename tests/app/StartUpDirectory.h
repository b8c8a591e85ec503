// The program finds its data at "../../data/" relative to its working directory, so a test of the
// main window runs in root/work/bin of a folder of its own, with or without a small generated
// root/data.
#ifndef MOXVIEW_TESTS_START_UP_DIRECTORY_H
#define MOXVIEW_TESTS_START_UP_DIRECTORY_H

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <string>

#include "TaxiDataGenerator.h"

class StartUpDirectory {
public:
    explicit StartUpDirectory(bool withData) : previous(QDir::currentPath()) {
        QDir(root.path()).mkpath("work/bin");
        if (withData)
            generateData();
        QDir::setCurrent(root.path() + "/work/bin");
    }
    ~StartUpDirectory() { QDir::setCurrent(previous); }
    const GenerationSummary& getSummary() const { return summary; }

private:
    void generateData() {
        GeneratorOptions options;
        options.dataRoot = (root.path() + "/data").toStdString();
        options.scale = 0.05;
        std::string error;
        if (!TaxiDataGenerator(options).run(summary, error))
            ADD_FAILURE() << error;
    }

    QTemporaryDir root;
    QString previous;
    GenerationSummary summary;
};

#endif
