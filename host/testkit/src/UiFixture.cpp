#include "testkit/UiFixture.h"

#include "testkit/HostFixture.h"

#include <fstream>
#include <sstream>

#include "kvbase/strings.h"
#include "kvbase/transcript.h"

namespace testkit {

namespace {

// The lines of section `name` ("dialog 100") of .kvr text.
bool sectionOf(const std::string& text, const std::wstring& name, const std::wstring& file,
               kvwin::ResourceSection& out) {
    std::istringstream in(text);
    std::string raw;
    int line = 0;
    bool inside = false;
    out = kvwin::ResourceSection{};
    out.file = file;
    bool found = false;
    while (std::getline(in, raw)) {
        ++line;
        std::wstring l = kv::trimmed(kv::fromUtf8(raw));
        if (!l.empty() && l.front() == L'[' && l.back() == L']') {
            inside = _wcsicmp(kv::trimmed(l.substr(1, l.size() - 2)).c_str(), name.c_str()) == 0;
            found = found || inside;
            continue;
        }
        if (inside) {
            out.lines.push_back(l);
            out.lineNumbers.push_back(line);
        }
    }
    return found;
}

} // namespace

void UiFixture::SetUp() {
    usePrivateTempFolder();
    usePrivateProduct();
    mTemp = std::make_unique<TempDir>("ui");
    mTranscriptStart = kv::Transcript::instance().text().size();
    mDriver = std::make_unique<kvui::UiDriver>();
    mDriver->setPolicy(kvui::UiPolicy::Fail);
    mDriver->setSnapshotFolder(mTemp->path);
    mDriver->install();
    mHostFinder = kvwin::resourceFinder();
    kvwin::setResourceFinder(
        [this](const std::wstring& module, const std::wstring& section, kvwin::ResourceSection& out) {
            auto it = mModules.find(module);
            return it != mModules.end() && sectionOf(it->second, section, module + L".kvr", out);
        });
}

void UiFixture::TearDown() {
    for (const auto& f : mDriver->failures()) ADD_FAILURE() << "UI driver: " << kv::toUtf8(f);
    for (const auto& p : mDriver->pending()) ADD_FAILURE() << "no dialog used the handler for " << kv::toUtf8(p);
    mDriver->uninstall();
    mDriver.reset();
    kvwin::setResourceFinder(std::move(mHostFinder));
    mHostFinder = nullptr;
    mTemp.reset();
}

void UiFixture::addResourceModule(const std::wstring& module, const std::string& kvrText) {
    mModules[module] = kvrText;
}

bool UiFixture::addResourceFile(const std::wstring& module, const std::string& nativePath) {
    std::ifstream in(nativePath, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    addResourceModule(module, text.str());
    return true;
}

std::vector<std::wstring> UiFixture::takeUiFailures() {
    std::vector<std::wstring> f = mDriver->failures();
    mDriver->clearFailures();
    return f;
}

std::wstring UiFixture::transcript() const {
    const std::wstring& t = kv::Transcript::instance().text();
    return mTranscriptStart <= t.size() ? t.substr(mTranscriptStart) : t;
}

std::wstring windowTree(HWND root) { return kvwin::dumpWindowTree(root); }
int countColor(const kvwin::Image& image, const RECT& rect, COLORREF color) { return image.countColor(rect, color); }
COLORREF colorAt(const kvwin::Image& image, int x, int y) { return image.colorAt(x, y); }

} // namespace testkit
