// A working folder laid out as the program expects: the program finds its data at "../../data/"
// relative to its working directory, so the test runs in root/work/bin of a temporary folder of
// its own, with or without a small generated root/data. The previous working directory comes back
// when the folder goes.
#ifndef MOXVIEW_TESTS_START_UP_DIRECTORY_H
#define MOXVIEW_TESTS_START_UP_DIRECTORY_H

#include <QDir>
#include <QTemporaryDir>
#include <string>

#include "TaxiDataGenerator.h"

class StartUpDirectory {
public:
    explicit StartUpDirectory(bool withData, double scale = 0.05) : previous(QDir::currentPath()) {
        QDir(root.path()).mkpath("work/bin");
        if (withData)
            generateData(scale);
        QDir::setCurrent(root.path() + "/work/bin");
    }
    ~StartUpDirectory() { QDir::setCurrent(previous); }
    StartUpDirectory(StartUpDirectory const&) = delete;
    StartUpDirectory& operator=(StartUpDirectory const&) = delete;

    const GenerationSummary& getSummary() const { return summary; }
    // Empty when the data was generated (or none was asked for), else why it could not be.
    const std::string& getError() const { return error; }

private:
    void generateData(double scale) {
        GeneratorOptions options;
        options.dataRoot = (root.path() + "/data").toStdString();
        options.scale = scale;
        TaxiDataGenerator(options).run(summary, error);
    }

    QTemporaryDir root;
    QString previous;
    GenerationSummary summary;
    std::string error;
};

#endif
