/*
 * Turns the program's argument list into GeneratorOptions. parse walks the arguments once, sets
 * flags directly and hands the values of --seed and --scale to parseSeed and parseScale, which
 * write into options only when the text is valid. Options are applied in the order given, so a
 * repeated option keeps its last value, and whatever was set before an Error or ShowHelp stays in
 * options.
 */
#include "GeneratorCommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>

std::string GeneratorCommandLine::usage() {
    return "Usage: moxview-datagen [--out DIR] [--seed N] [--scale F] [--replace]\n"
           "Writes Moxview's synthetic taxi data set under DIR (the data root that holds NYC-data/).\n"
           "  --out DIR    data root; default: the repository's data/ folder (../../data beside this "
           "program)\n"
           "  --seed N     random seed, a non-negative integer (default 2013); a seed always gives the same "
           "files\n"
           "  --scale F    multiplies the number of simulated trips (default 1; e.g. 4 for a benchmark "
           "set)\n"
           "  --replace    replace the files of a data set that DIR holds already (without it, such a "
           "folder is left as it is, unless a stopped run of this program left it)\n";
}

// Pure path arithmetic with no file-system access: for "build/bin/moxview-datagen" the parent is
// build/bin, and build/bin/../../data normalizes to "data".
std::string GeneratorCommandLine::dataRootBeside(const std::string& programPath) {
    const std::filesystem::path program(programPath);
    return (program.parent_path() / ".." / ".." / "data").lexically_normal().string();
}

bool GeneratorCommandLine::parseSeed(const std::string& text, GeneratorOptions& options) {
    // Digits only, so signs, spaces and an empty string are refused before strtoull, which would
    // otherwise accept leading whitespace or a minus sign.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    // errno is cleared first because strtoull sets ERANGE on overflow but never resets it, so a
    // number too large for unsigned long long fails here.
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    if (errno != 0) {
        return false;
    }
    options.seed = value;
    return true;
}

bool GeneratorCommandLine::parseScale(const std::string& text, GeneratorOptions& options) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // end must reach the terminator, so "2x" is refused; NaN and infinity fail isfinite, and 0,
    // negatives and anything above maxScale fail the range test.
    if (text.empty() || *end != '\0' || !std::isfinite(value) || value <= 0.0 || value > maxScale) {
        return false;
    }
    options.scale = value;
    return true;
}

GeneratorCommandLine::Outcome GeneratorCommandLine::parse(const std::vector<std::string>& args,
                                                          GeneratorOptions& options, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            return Outcome::ShowHelp;
        }
        if (arg == "--replace") {
            options.replace = true;
            continue;
        }
        if (arg != "--out" && arg != "--seed" && arg != "--scale") {
            error = "unknown option \"" + arg + "\"";
            return Outcome::Error;
        }
        // Only these three options take a value. The next argument is always consumed as that
        // value, so "--out --seed" sets the data root to "--seed".
        if (i + 1 >= args.size()) {
            error = arg + " needs a value";
            return Outcome::Error;
        }
        const std::string& value = args[++i];
        if (arg == "--out") {
            if (value.empty()) {
                error = "--out needs a folder";
                return Outcome::Error;
            }
            options.dataRoot = value;
        } else if (arg == "--seed" && !parseSeed(value, options)) {
            error = "--seed needs a non-negative integer, not \"" + value + "\"";
            return Outcome::Error;
        } else if (arg == "--scale" && !parseScale(value, options)) {
            error = "--scale needs a number above 0 and at most 200, not \"" + value + "\"";
            return Outcome::Error;
        }
    }
    return Outcome::Run;
}
