// kvres: checks resource modules (.kvr) at build time.
//   kvres --check PATH...   files, or folders searched for */<language>/*.kvr
// Reports malformed lines, duplicate identifiers, identifiers that a module
// has in one language folder but not in another, [dialog N] sections that do
// not parse (malformed control line, unknown class, duplicate control id) or
// exist in one language only, [bitmap NAME] files that are missing, and unquoted
// texts that end with blanks (the blanks would be dropped).
// Exit 0 when clean, 1 otherwise.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kvbase/strings.h"
#include "kvwin/headless.h"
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
    // module name -> language -> dialog sections
    std::map<std::string, std::map<std::string, std::set<std::wstring>>> dialogs;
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
        auto& dlgs = dialogs[f.stem().string()][f.parent_path().filename().string()];
        // Section problems of this file, reported in line order.
        std::vector<std::pair<int, std::string>> found;
        for (const auto& [name, lines] : m.sections) {
            int header = m.sectionHeaderLines.count(name) ? m.sectionHeaderLines.at(name) : 0;
            if (name.rfind(L"dialog ", 0) == 0) {
                dlgs.insert(name);
                kvwin::ResourceSection sec;
                sec.file = m.path;
                sec.lines = lines;
                sec.lineNumbers = m.sectionLines.at(name);
                kvwin::DialogTemplate tpl;
                std::vector<kvwin::TemplateIssue> tplIssues;
                if (!kvwin::parseDialogTemplate(sec, tpl, &tplIssues)) {
                    for (const auto& is : tplIssues)
                        found.push_back(
                            {is.line ? is.line : header, "[" + kv::toUtf8(name) + "] " + kv::toUtf8(is.message)});
                }
            } else if (name.rfind(L"bitmap ", 0) == 0) {
                const auto& numbers = m.sectionLines.at(name);
                for (size_t i = 0; i < lines.size(); ++i) {
                    std::wstring line = lines[i];
                    size_t eq = line.find(L'=');
                    if (eq == std::wstring::npos) continue;
                    std::wstring key = line.substr(0, eq), value = line.substr(eq + 1);
                    auto trim = [](std::wstring t) {
                        size_t a = t.find_first_not_of(L" \t\r"), b = t.find_last_not_of(L" \t\r");
                        return a == std::wstring::npos ? std::wstring() : t.substr(a, b - a + 1);
                    };
                    if (trim(key) != L"file") continue;
                    fs::path file = f.parent_path() / kv::toUtf8(trim(value));
                    std::error_code ec;
                    if (!fs::is_regular_file(file, ec))
                        found.push_back(
                            {numbers[i], "[" + kv::toUtf8(name) + "] missing bitmap file " + file.string()});
                }
            }
        }
        // The parser trims an unquoted text: blanks it ends with are lost, and a prompt that
        // should end in ": " runs into the user's answer. Such a text has to be quoted.
        {
            std::ifstream in(f, std::ios::binary);
            std::string line;
            bool strings = false;
            for (int number = 1; std::getline(in, line); ++number) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                const size_t first = line.find_first_not_of(" \t");
                if (first == std::string::npos || line[first] == '#' || line[first] == ';') continue;
                if (line[first] == '[') {
                    strings = line.compare(first, 9, "[strings]") == 0;
                    continue;
                }
                const size_t eq = line.find('=');
                if (!strings || eq == std::string::npos) continue;
                const size_t start = line.find_first_not_of(" \t", eq + 1);
                if (start == std::string::npos || line[start] == '"') continue;
                if (line.back() == ' ' || line.back() == '\t')
                    found.push_back({number, "text " +
                                                 line.substr(first, line.find_last_not_of(" \t", eq - 1) + 1 - first) +
                                                 " ends with blanks that are dropped: quote it to keep them"});
            }
        }
        std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [line, text] : found) {
            std::fprintf(stderr, "%s:%d: %s\n", f.string().c_str(), line, text.c_str());
            ++problems;
        }
    }
    for (const auto& [module, langs] : dialogs) {
        if (langs.size() < 2) continue;
        std::set<std::wstring> all;
        for (const auto& l : langs) all.insert(l.second.begin(), l.second.end());
        for (const auto& [lang, set] : langs)
            for (const auto& d : all)
                if (!set.count(d)) {
                    std::fprintf(stderr, "%s (%s): [%s] exists in another language only\n", module.c_str(),
                                 lang.c_str(), kv::toUtf8(d).c_str());
                    ++problems;
                }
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
