// Readable, unique, made-up neighbourhood names ("Cedar Heights", "Harbor Landing", ...).
#ifndef MOXVIEW_REGION_NAMER_H
#define MOXVIEW_REGION_NAMER_H

#include <set>
#include <string>

#include "DatagenRandom.h"

class RegionNamer {
public:
    // Names already taken (landmarks) are never handed out.
    void reserve(const std::string& name) { used.insert(name); }
    std::string nextName(DatagenRandom& random);

private:
    std::set<std::string> used;
};

#endif
