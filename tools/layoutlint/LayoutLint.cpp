// Checks layout files with the engine's own parser: every error and warning is printed as
// "file: JSON path: message" and makes the run fail. Beyond one file, it checks that every
// sub-layout a file embeds exists among the files given (or under --root) and that no file
// embeds itself through others.
//
//     beatling_layoutlint [--root DIR] file.ccbi ...

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/layout/LayoutDocument.h"

namespace fs = std::filesystem;

namespace {

bool readText(const fs::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream out;
    out << in.rdbuf();
    text = out.str();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path root;
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--root" && i + 1 < argc) {
            root = argv[++i];
        } else {
            files.emplace_back(arg);
        }
    }
    if (files.empty()) {
        std::cerr << "usage: beatling_layoutlint [--root DIR] file.ccbi ...\n";
        return 2;
    }

    // Every layout name that can be embedded: the files given, and those under the root.
    std::map<std::string, fs::path> known;
    for (const fs::path& f : files)
        known[f.filename().string()] = f;
    std::error_code ec;
    if (!root.empty() && fs::is_directory(root, ec)) {
        for (const auto& entry : fs::recursive_directory_iterator(root, ec)) {
            if (entry.is_regular_file() && entry.path().extension() == ".ccbi")
                known.emplace(entry.path().filename().string(), entry.path());
        }
    }

    int problems = 0;
    std::map<std::string, std::vector<std::string>> embeds;
    for (const fs::path& file : files) {
        const std::string name = file.filename().string();
        std::string text;
        if (!readText(file, text)) {
            std::cout << file.string() << ": $: cannot read the file\n";
            ++problems;
            continue;
        }
        std::vector<engine::LayoutDiagnostic> diagnostics;
        auto document = engine::LayoutDocument::parse(text, name, diagnostics);
        for (const engine::LayoutDiagnostic& d : diagnostics) {
            std::cout << d.format(file.string()) << (d.error ? "" : " (warning)") << "\n";
            ++problems;
        }
        if (!document) continue;
        for (const std::string& sub : document->subLayoutFiles) {
            if (!known.count(sub)) {
                std::cout << file.string() << ": $: embeds \"" << sub << "\", which does not exist\n";
                ++problems;
            }
        }
        embeds[name] = document->subLayoutFiles;
    }

    // Cycles through sub-layouts, among the files that were read.
    std::map<std::string, int> state;  // 1 visiting, 2 done
    std::function<bool(const std::string&, std::vector<std::string>&)> visit =
        [&](const std::string& name, std::vector<std::string>& chain) {
            if (state[name] == 2) return false;
            if (state[name] == 1) {
                std::string path;
                for (const std::string& c : chain)
                    path += c + " -> ";
                std::cout << name << ": $: embeds itself: " << path << name << "\n";
                return true;
            }
            state[name] = 1;
            chain.push_back(name);
            bool cycle = false;
            for (const std::string& sub : embeds[name]) {
                if (embeds.count(sub)) cycle = visit(sub, chain) || cycle;
            }
            chain.pop_back();
            state[name] = 2;
            return cycle;
        };
    for (const auto& entry : embeds) {
        std::vector<std::string> chain;
        if (visit(entry.first, chain)) ++problems;
    }

    std::cout << files.size() << " layout file(s), " << problems << " problem(s)\n";
    return problems == 0 ? 0 : 1;
}
