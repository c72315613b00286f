// The resize-layout check compiled once for every test program that uses it: its
// regular expressions alone cost each program's batch about 1.7 s at -O0.
#include "ResizeLayoutCheck.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "kvbase/strings.h"
#include "kvwin/controls.h"
#include "kvwin/windows.h"

namespace uitest {

namespace {

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool identChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The text between the parenthesis at `open` and its partner ("" when unbalanced).
std::string parenthesised(const std::string& text, size_t open) {
    int depth = 0;
    for (size_t i = open; i < text.size(); ++i) {
        if (text[i] == '(') ++depth;
        if (text[i] == ')' && --depth == 0) return text.substr(open + 1, i - open - 1);
    }
    return std::string();
}

std::vector<std::string> topLevelArguments(const std::string& text) {
    std::vector<std::string> out(1);
    int depth = 0;
    for (char c : text) {
        if (c == '(' || c == '[' || c == '{' || c == '<') ++depth;
        if (c == ')' || c == ']' || c == '}' || c == '>') --depth;
        if (c == ',' && depth == 0) out.emplace_back();
        else out.back() += c;
    }
    for (std::string& a : out) {
        a.erase(0, a.find_first_not_of(" \t\r\n"));
        a.erase(a.find_last_not_of(" \t\r\n") + 1);
    }
    return out;
}

// The identifier that ends just before `pos`, and where it starts.
std::string identifierBefore(const std::string& text, size_t pos, size_t* start = nullptr) {
    size_t end = pos;
    while (end > 0 && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    size_t begin = end;
    while (begin > 0 && identChar(text[begin - 1])) --begin;
    if (start) *start = begin;
    return text.substr(begin, end - begin);
}

// The nonzero integer literals of an argument ("flag ? 1514 : 1512" gives both).
void addNumbers(const std::string& argument, std::set<unsigned>& to) {
    for (size_t i = 0; i < argument.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(argument[i])) ||
            (i > 0 && (identChar(argument[i - 1]) || argument[i - 1] == '.')))
            continue;
        size_t j = i;
        while (j < argument.size() && std::isdigit(static_cast<unsigned char>(argument[j]))) ++j;
        if ((j == argument.size() || !identChar(argument[j]) || argument[j] == 'u') && j - i < 7) {
            const unsigned n = static_cast<unsigned>(std::stoul(argument.substr(i, j - i)));
            if (n != 0) to.insert(n);
        }
        i = j;
    }
}

} // namespace

PassedLayouts scanPassedLayouts(const std::string& moduleRoot) {
    namespace fs = std::filesystem;
    std::vector<std::string> texts;
    for (const char* folder : {"src", "include"}) {
        std::error_code ec;
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(moduleRoot) / folder, ec)) {
            const std::string ext = entry.path().extension().string();
            if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h"))
                texts.push_back(std::regex_replace(readText(entry.path()), std::regex("//[^\n]*"), ""));
        }
    }
    PassedLayouts out;
    std::map<std::string, size_t> layoutArgument = {{"QzUiDialog", 9},
                                                    {"QzUiPropertyPage", 3},
                                                    {"QzUiPropertySheet", 5},
                                                    {"QzUiModeless", 6},
                                                    {"JnUiDlgWorksheet", 2}};
    const std::regex parameter(R"((const\s+)?(UINT|unsigned(\s+int)?)\s+resizeLayoutId(\s*=\s*(\d+))?)");
    const std::regex constant(R"(\bk\w*(ResizeLayout|DialogLayout)\s*=\s*(\d+))");
    for (const std::string& text : texts) {
        for (size_t open = text.find('('); open != std::string::npos; open = text.find('(', open + 1)) {
            const std::string name = identifierBefore(text, open);
            if (name.empty()) continue;
            const std::vector<std::string> params = topLevelArguments(parenthesised(text, open));
            for (size_t i = 0; i < params.size(); ++i) {
                std::smatch m;
                if (!std::regex_match(params[i], m, parameter)) continue;
                layoutArgument.emplace(name, i);
                if (m[5].matched) addNumbers(m[5].str(), out.own);
            }
        }
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            for (std::sregex_iterator it(line.begin(), line.end(), constant), end; it != end; ++it)
                addNumbers((*it)[2].str(), out.own);
    }
    for (const std::string& text : texts) {
        for (size_t open = text.find('('); open != std::string::npos; open = text.find('(', open + 1)) {
            size_t start = 0;
            std::string name = identifierBefore(text, open, &start);
            auto known = layoutArgument.find(name);
            if (known == layoutArgument.end()) known = layoutArgument.find(identifierBefore(text, start));
            if (known == layoutArgument.end()) continue;
            const std::vector<std::string> args = topLevelArguments(parenthesised(text, open));
            if (args.size() <= known->second) continue;
            addNumbers(args[known->second], known->first == "QzUiPropertySheet" ? out.framework : out.own);
        }
    }
    return out;
}

std::map<unsigned, std::vector<std::string>> resizeSections(const std::string& kvrPath) {
    std::map<unsigned, std::vector<std::string>> out;
    std::istringstream in(readText(kvrPath));
    std::vector<std::string>* current = nullptr;
    const std::regex header(R"(\s*\[resize (\d+)\]\s*)");
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_match(line, m, header)) {
            current = &out[static_cast<unsigned>(std::stoul(m[1].str()))];
        } else if (!line.empty() && line[0] == '[') {
            current = nullptr;
        } else if (current && line.find('|') != std::string::npos) {
            current->push_back(line);
        }
    }
    return out;
}

void ResizeLayoutFixture::checkModule(const std::wstring& module, const std::string& moduleRoot,
                                      const std::string& kvrName, const std::string& frameworkRoot,
                                      const std::vector<LayoutCase>& cases) {
    const PassedLayouts passed = scanPassedLayouts(moduleRoot);
    std::set<unsigned> listed, dialogs;
    for (const LayoutCase& c : cases) listed.insert(c.layout);
    // The framework's own sheet layouts are passed as constants too; they are no template's.
    for (unsigned id : passed.own)
        if (!passed.framework.count(id)) dialogs.insert(id);
    EXPECT_EQ(listed, dialogs) << "the table of cases and the layouts the code passes differ";
    QzUiGridCtrl registersTheGridClass;
    for (const char* language : {"de-DE", "en-US"}) {
        SCOPED_TRACE(language);
        const std::string file = moduleRoot + "/res/" + language + "/" + kvrName;
        const auto own = resizeSections(file);
        const auto framework = resizeSections(frameworkRoot + "/res/" + language + "/ZevaBaseUi.kvr");
        for (unsigned id : passed.own) EXPECT_TRUE(own.count(id)) << "no [resize " << id << "] in " << file;
        for (unsigned id : passed.framework)
            EXPECT_TRUE(framework.count(id)) << "no [resize " << id << "] of a sheet in the framework";
        ASSERT_TRUE(addResourceFile(module, file));
        for (const LayoutCase& c : cases)
            if (own.count(c.layout)) checkGrowth(module, c, own.at(c.layout));
    }
}

void ResizeLayoutFixture::checkGrowth(const std::wstring& module, const LayoutCase& c,
                                      const std::vector<std::string>& lines) {
    SCOPED_TRACE("layout " + std::to_string(c.layout) + " over template " + std::to_string(c.templateId));
    CWnd host;
    host.Attach(::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 1200, 900, nullptr, nullptr, nullptr,
                                  nullptr));
    {
        QelRmCDialog dialog(module.c_str(), c.templateId, &host);
        ASSERT_TRUE(dialog.Create(c.templateId, &host));
        QzUiResizeManager manager(QzUiResizeManager::kVertical | QzUiResizeManager::kHorizontal);
        manager.RM_Initialize(&dialog, module.c_str(), c.layout);
        ASSERT_EQ(manager.RM_OnInitDialog(0), 1);
        for (const std::string& line : lines) {
            const unsigned id = static_cast<unsigned>(std::atoi(line.c_str()));
            EXPECT_NE(entry(manager, id), nullptr) << "the layout names control " << id << ", not in the template";
        }
        const HWND window = dialog.GetSafeHwnd();
        const std::map<unsigned, CRect> before = childRects(window);
        CRect client0, outer;
        ::GetClientRect(window, &client0);
        ::GetWindowRect(window, &outer);
        ::SetWindowPos(window, nullptr, 0, 0, outer.Width() + kGrowX, outer.Height() + kGrowY,
                       SWP_NOMOVE | SWP_NOZORDER);
        CRect client1;
        ::GetClientRect(window, &client1);
        manager.RM_OnSize(0, client1.Width(), client1.Height());
        const std::map<unsigned, CRect> after = childRects(window);
        const int dx = client1.Width() - client0.Width(), dy = client1.Height() - client0.Height();
        for (const QzUiResizeItemData& e : manager.entries()) {
            if (e.id == QzUiResizeManager::kGripId || !before.count(e.id)) continue;
            const CRect& b = before.at(e.id);
            const CRect& a = after.at(e.id);
            expectAxis(e.id, "horizontal", e.horizontalMode, e.horizontal1, e.horizontal2, b.left, b.right, a.left,
                       a.right, dx, client0.Width(), client1.Width());
            expectAxis(e.id, "vertical", e.verticalMode, e.vertical1, e.vertical2, b.top, b.bottom, a.top, a.bottom, dy,
                       client0.Height(), client1.Height());
        }
        for (const auto& [id, a] : after) {
            if (id == QzUiResizeManager::kGripId) continue;
            EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.right <= client1.right + 1 && a.bottom <= client1.bottom + 1)
                << "control " << id << " leaves the window";
            for (const auto& [other, o] : after) {
                if (other <= id || other == QzUiResizeManager::kGripId) continue;
                if (!overlaps(before.at(id), before.at(other)) && overlaps(a, o))
                    ADD_FAILURE() << "controls " << id << " and " << other << " overlap after the growth";
            }
        }
        dialog.DestroyWindow();
    }
    host.DestroyWindow();
}

const QzUiResizeItemData* ResizeLayoutFixture::entry(const QzUiResizeManager& m, unsigned id) {
    for (const QzUiResizeItemData& e : m.entries())
        if (e.id == id) return &e;
    return nullptr;
}

std::map<unsigned, CRect> ResizeLayoutFixture::childRects(HWND window) {
    std::map<unsigned, CRect> out;
    for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        const int id = ::GetDlgCtrlID(child);
        wchar_t cls[32] = {};
        ::GetClassNameW(child, cls, 32);
        const LONG style = ::GetWindowLongW(child, GWL_STYLE);
        if (id <= 0 || id == 0xFFFF || (_wcsicmp(cls, L"Button") == 0 && (style & 0xF) == BS_GROUPBOX)) continue;
        CRect r;
        ::GetWindowRect(child, &r);
        ::MapWindowPoints(nullptr, window, reinterpret_cast<LPPOINT>(&r), 2);
        if (_wcsicmp(cls, L"ComboBox") == 0) r.bottom = std::min(r.bottom, r.top + 24);
        out[static_cast<unsigned>(id)] = r;
    }
    return out;
}

bool ResizeLayoutFixture::overlaps(const CRect& a, const CRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

void ResizeLayoutFixture::expectAxis(unsigned id, const char* axis, int mode, double p1, double p2, int near0, int far0,
                                     int near1, int far1, int change, int size0, int size1) {
    double nearWanted = near0, sizeWanted = far0 - near0;
    switch (mode) {
    case QzUiResizeManager::kGrow: sizeWanted += change; break;
    case QzUiResizeManager::kMove: nearWanted += change; break;
    case QzUiResizeManager::kDelta:
        nearWanted += p1 * change;
        sizeWanted += p2 * change;
        break;
    case QzUiResizeManager::kRelative: nearWanted = (near0 + far0) / 2.0 * size1 / size0 - (far0 - near0) / 2.0; break;
    case QzUiResizeManager::kZoom: return;
    default: break;
    }
    EXPECT_NEAR(near1, nearWanted, kTolerance) << "control " << id << ", " << axis << " position";
    EXPECT_NEAR(far1 - near1, sizeWanted, kTolerance) << "control " << id << ", " << axis << " size";
}

} // namespace uitest
