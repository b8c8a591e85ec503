// Companion of compare_neato.sh: writes the benchmark graphs as DOT files, lays them out with
// stressMajorization, and measures the stress of any layout of them with one formula.
//
//   stress_layout_tool generate N SEED            DOT graph on standard output
//   stress_layout_tool layout GRAPH.dot [SEED]    seconds and stress of our layout; with SEED the
//                                                 random start is drawn from that seed, not the clock
//   stress_layout_tool stress GRAPH.dot LAYOUT    stress of a layout in Graphviz "plain" format

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "StressMajorization.h"
#include "../tests/layout/stress_graphs.h"

namespace {

struct Graph {
    std::vector<std::string> names;
    std::vector<std::pair<int, int>> edges;
};

int nodeIndex(Graph& graph, std::map<std::string, int>& index, const std::string& name) {
    const auto found = index.find(name);
    if (found != index.end()) {
        return found->second;
    }
    index[name] = static_cast<int>(graph.names.size());
    graph.names.push_back(name);
    return static_cast<int>(graph.names.size()) - 1;
}

// Reads the edge lines "a -- b;" of an undirected DOT graph as written by "generate".
bool readGraph(const std::string& path, Graph& graph) {
    std::ifstream in(path);
    if (!in) {
        std::cerr << "Cannot open graph file " << path << "\n";
        return false;
    }
    std::map<std::string, int> index;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string a, arrow, b;
        if (!(words >> a >> arrow >> b) || arrow != "--") {
            continue;
        }
        if (!b.empty() && b.back() == ';') {
            b.pop_back();
        }
        graph.edges.emplace_back(nodeIndex(graph, index, a), nodeIndex(graph, index, b));
    }
    if (graph.names.empty()) {
        std::cerr << "No edges in graph file " << path << "\n";
        return false;
    }
    return true;
}

int generate(int n, unsigned seed) {
    std::cout << "graph G {\n";
    for (const auto& e : connectedSparseGraph(n, seed)) {
        std::cout << e.first << " -- " << e.second << ";\n";
    }
    std::cout << "}\n";
    return 0;
}

int layout(const Graph& graph, const unsigned* seed) {
    const int n = static_cast<int>(graph.names.size());
    MatrixData<float> D(n, n, 1e30f);
    MatrixData<float> X(n, 2, 0.0f);
    fillUnitDistances(D, graph.edges);
    const auto start = std::chrono::steady_clock::now();
    if (seed) {
        // The layout's own random start, but from a given seed rather than the clock, so that runs
        // within one second differ and can be paired with neato's start seeds.
        randomStart(X.getMatrixPointer(), n, 2, *seed);
    }
    stressMajorization(D.getMatrixPointer(), X.getMatrixPointer(), n, 2, seed == nullptr);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    std::printf("%.3f %.3f\n", elapsed.count(),
                layoutStress(D.getMatrixPointer(), X.getMatrixPointer(), n, 2));
    return 0;
}

int stressOfPlainLayout(const Graph& graph, const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        std::cerr << "Cannot open layout file " << path << "\n";
        return 1;
    }
    const int n = static_cast<int>(graph.names.size());
    std::map<std::string, int> index;
    for (int i = 0; i < n; ++i) {
        index[graph.names[i]] = i;
    }
    MatrixData<float> X(n, 2, 0.0f);
    std::vector<bool> placed(n, false);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind, name;
        double x = 0.0, y = 0.0;
        if (!(words >> kind >> name >> x >> y) || kind != "node" || !index.count(name)) {
            continue;
        }
        X[0][index[name]] = static_cast<float>(x);
        X[1][index[name]] = static_cast<float>(y);
        placed[index[name]] = true;
    }
    for (int i = 0; i < n; ++i) {
        if (!placed[i]) {
            std::cerr << "Layout file " << path << " has no position for node " << graph.names[i] << "\n";
            return 1;
        }
    }
    MatrixData<float> D(n, n, 1e30f);
    fillUnitDistances(D, graph.edges);
    shortestPaths(D.getMatrixPointer(), n);
    std::printf("%.3f\n", layoutStress(D.getMatrixPointer(), X.getMatrixPointer(), n, 2));
    return 0;
}

int usage() {
    std::cerr
        << "usage: stress_layout_tool generate N SEED | layout GRAPH.dot [SEED] | stress GRAPH.dot LAYOUT\n";
    return 2;
}

bool parseCount(const std::string& text, unsigned long& value) {
    try {
        size_t used = 0;
        value = std::stoul(text, &used);
        return used == text.size();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    unsigned long n = 0, seed = 0;
    if (args.size() == 3 && args[0] == "generate") {
        if (!parseCount(args[1], n) || !parseCount(args[2], seed) || n == 0 || n > 100000) {
            return usage();
        }
        return generate(static_cast<int>(n), static_cast<unsigned>(seed));
    }
    Graph graph;
    if ((args.size() == 2 || args.size() == 3) && args[0] == "layout") {
        if (args.size() == 3 && !parseCount(args[2], seed)) {
            return usage();
        }
        const unsigned start = static_cast<unsigned>(seed);
        return readGraph(args[1], graph) ? layout(graph, args.size() == 3 ? &start : nullptr) : 1;
    }
    if (args.size() == 3 && args[0] == "stress") {
        return readGraph(args[1], graph) ? stressOfPlainLayout(graph, args[2]) : 1;
    }
    return usage();
}
