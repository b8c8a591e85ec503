// The command line of moxview-datagen: --out DIR, --seed N, --scale F, --replace and --help.
#ifndef MOXVIEW_GENERATOR_COMMAND_LINE_H
#define MOXVIEW_GENERATOR_COMMAND_LINE_H

#include <string>
#include <vector>

#include "TaxiDataGenerator.h"

class GeneratorCommandLine {
public:
    enum class Outcome { Run, ShowHelp, Error };

    // args excludes the program name; options.dataRoot keeps its value unless --out is given.
    // On Error, error holds a one-line message.
    static Outcome parse(const std::vector<std::string>& args, GeneratorOptions& options, std::string& error);
    static std::string usage();
    // The repository's data folder for a program in build/bin: two levels up, then data/.
    static std::string dataRootBeside(const std::string& programPath);

    // Above this the simulation would need more memory than a desktop has.
    static constexpr double maxScale = 200.0;

private:
    static bool parseSeed(const std::string& text, GeneratorOptions& options);
    static bool parseScale(const std::string& text, GeneratorOptions& options);
};

#endif
