// A temporary folder for the files a test writes, removed again when the test ends.
#ifndef MOXVIEW_TESTS_TEMP_FOLDER_H
#define MOXVIEW_TESTS_TEMP_FOLDER_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "moxview-data-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            ADD_FAILURE() << "cannot create a temporary folder";
        root = pattern + "/";
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    TempFolder(TempFolder const&) = delete;
    TempFolder& operator=(TempFolder const&) = delete;

    // The folder's path, ending with "/".
    std::string const& path() const { return root; }

    // Writes a file below the folder, creating its parent folders.
    void write(std::string const& relativePath, std::string const& content) const {
        std::filesystem::path file = root + relativePath;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }

    std::string read(std::string const& relativePath) const {
        std::ifstream file(root + relativePath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    bool exists(std::string const& relativePath) const {
        return std::filesystem::exists(root + relativePath);
    }

    // The names of the entries of the folder, hidden ones too, in ascending order.
    std::vector<std::string> entryNames() const {
        std::vector<std::string> names;
        for (auto const& entry : std::filesystem::directory_iterator(root))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string root;
};

#endif
