// kvres: checks resource modules (.kvr) at build time.
//   kvres --check PATH...   files, or folders searched for */<language>/*.kvr
// Reports malformed lines, duplicate identifiers and identifiers that a module
// has in one language folder but not in another. Exit 0 when clean, 1 otherwise.
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kvbase/strings.h"
#include "qelbase/QelResMgr.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc < 3 || std::string(argv[1]) != "--check") {
        std::fprintf(stderr, "usage: kvres --check FILE_OR_FOLDER...\n");
        return 2;
    }
    std::vector<fs::path> files;
    for (int i = 2; i < argc; ++i) {
        fs::path p = argv[i];
        std::error_code ec;
        if (fs::is_directory(p, ec)) {
            for (auto& e : fs::recursive_directory_iterator(p, ec))
                if (e.is_regular_file() && e.path().extension() == ".kvr") files.push_back(e.path());
        } else {
            files.push_back(p);
        }
    }
    int problems = 0;
    // module name -> language -> identifiers
    std::map<std::string, std::map<std::string, std::set<unsigned>>> ids;
    for (const fs::path& f : files) {
        qel::ResourceModule m;
        std::vector<qel::ResourceIssue> issues;
        if (!qel::loadResourceFile(f.string(), m, &issues)) {
            std::fprintf(stderr, "%s: cannot be read\n", f.string().c_str());
            ++problems;
            continue;
        }
        for (const auto& is : issues) {
            std::fprintf(stderr, "%s:%d: %s\n", f.string().c_str(), is.line, kv::toUtf8(is.message).c_str());
            ++problems;
        }
        auto& set = ids[f.stem().string()][f.parent_path().filename().string()];
        for (const auto& s : m.strings) set.insert(s.first);
    }
    for (const auto& [module, langs] : ids) {
        if (langs.size() < 2) continue;
        std::set<unsigned> all;
        for (const auto& l : langs) all.insert(l.second.begin(), l.second.end());
        for (const auto& [lang, set] : langs) {
            for (unsigned id : all) {
                if (set.count(id)) continue;
                std::fprintf(stderr, "%s (%s): text %u is missing\n", module.c_str(), lang.c_str(), id);
                ++problems;
            }
        }
    }
    if (problems == 0) std::printf("kvres: %zu resource file(s) ok\n", files.size());
    return problems == 0 ? 0 : 1;
}
