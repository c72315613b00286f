// Project files: a project's member drawings and its configuration in "key=value" lines.
#include "qelproject/QelProjectFile.h"

#include <cstdio>

#include "kvbase/strings.h"
#include "kvwin/files.h"
#include "qelbase/QelDbProject.h"

namespace {

std::wstring folderOf(const std::wstring& path) {
    const size_t cut = path.find_last_of(L"\\/");
    return cut == std::wstring::npos ? std::wstring() : path.substr(0, cut + 1);
}

bool isAbsolute(const std::wstring& path) {
    return (path.size() > 1 && path[1] == L':') || (!path.empty() && (path[0] == L'\\' || path[0] == L'/'));
}

} // namespace

namespace qelproject {

Korv::ErrorStatus openProjectFile(const wchar_t* path, std::unique_ptr<QelDbProject>& project,
                                  QelProjectConfig& config) {
    if (path == nullptr) return Korv::eNotFound;
    FILE* file = _wfopen(path, L"rb");
    if (file == nullptr) return Korv::eNotFound;
    std::string bytes;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, n);
    std::fclose(file);
    auto made = std::make_unique<QelDbProject>();
    QelProjectConfig read;
    const std::wstring folder = folderOf(path);
    const std::wstring text = kv::fromUtf8(bytes);
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find(L'\n', pos);
        if (end == std::wstring::npos) end = text.size();
        std::wstring line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == L'\r') line.pop_back();
        if (line.empty() || line[0] == L'#') continue;
        if (line == L"[details]") {
            read.details.emplace_back();
            continue;
        }
        const size_t eq = line.find(L'=');
        if (eq == std::wstring::npos) return Korv::eInvalidFormat;
        const std::wstring key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == L"number") read.number = value;
        else if (key == L"name") read.name = value;
        else if (key == L"description") read.description = value;
        else if (key == L"bulletin") read.bulletinBoard = value;
        else if (key == L"image") read.image = value;
        else if (key == L"prefix") read.prefix = value == L"1" || value == L"Yes" || value == L"yes";
        else if (key == L"constructs") read.constructs = value;
        else if (key == L"elements") read.elements = value;
        else if (key == L"views") read.views = value;
        else if (key == L"sheets") read.sheets = value;
        else if (key == L"drawing") made->addDrawing((isAbsolute(value) ? value : folder + value).c_str());
        else if (key == L"item") {
            if (read.details.empty()) return Korv::eInvalidFormat;
            const size_t bar = value.find(L'|');
            read.details.back().push_back(
                {value.substr(0, bar), bar == std::wstring::npos ? std::wstring() : value.substr(bar + 1)});
        } else {
            return Korv::eInvalidFormat;
        }
    }
    made->setName(read.name.c_str());
    project = std::move(made);
    config = read;
    return Korv::eOk;
}

} // namespace qelproject
