/*
 * Hands out unique two-word neighbourhood names drawn from fixed word lists. Every name it returns
 * or reserves is recorded in used, so no name repeats.
 */
#include "RegionNamer.h"

#include <vector>

namespace {

const std::vector<std::string>& firstWords() {
    static const std::vector<std::string> words = {
        "Ashford", "Bayview",  "Beacon",   "Birch",  "Briar",    "Cedar",   "Chapel",  "Clover", "Cobble",
        "Copper",  "Crescent", "Cypress",  "Elm",    "Fairview", "Fern",    "Fox",     "Garnet", "Glen",
        "Granite", "Harbor",   "Hawthorn", "Hazel",  "Heron",    "Ivy",     "Juniper", "Laurel", "Linden",
        "Maple",   "Marble",   "Meadow",   "Mill",   "Oak",      "Orchard", "Pier",    "Pine",   "Quarry",
        "Raven",   "Ridge",    "River",    "Rose",   "Saffron",  "Sparrow", "Spruce",  "Stone",  "Summit",
        "Thorn",   "Tulip",    "Violet",   "Willow", "Wren",     "Yarrow",  "Lantern"};
    return words;
}

const std::vector<std::string>& secondWords() {
    static const std::vector<std::string> words = {"Heights", "Park",    "Hill",     "Square",   "Village",
                                                   "Point",   "Gardens", "Terrace",  "Junction", "Landing",
                                                   "Flats",   "Commons", "Crossing", "Yards",    "Green",
                                                   "Slope",   "Court",   "Bend",     "Row",      "Basin"};
    return words;
}

}  // namespace

std::string RegionNamer::nextName(DatagenRandom& random) {
    const std::vector<std::string>& first = firstWords();
    const std::vector<std::string>& second = secondWords();
    // There are far more combinations than regions, so a few draws always find a free one; the
    // numbered fallback only keeps the loop finite for absurd region counts.
    for (int attempt = 0; attempt < 200; ++attempt) {
        // Each attempt takes two draws, so collisions change how many numbers a name consumes from
        // random and shift everything drawn after it.
        std::string name =
            first[random.uniformInt(int(first.size()))] + " " + second[random.uniformInt(int(second.size()))];
        if (used.insert(name).second) {
            return name;
        }
    }
    // After 200 collisions a first word plus a counter from 2 is tried, such as "Cedar 2". The
    // counter rises with each clash, so the loop ends once an unused number comes up.
    for (int number = 2;; ++number) {
        std::string name = first[random.uniformInt(int(first.size()))] + " " + std::to_string(number);
        if (used.insert(name).second) {
            return name;
        }
    }
}
