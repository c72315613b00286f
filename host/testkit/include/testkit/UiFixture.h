#pragma once
// Tests that drive dialogs: a UI driver installed for the test (policy "fail"),
// resource modules given as .kvr text or files, and helpers to look at windows
// and pixels. At the end every failure the driver recorded and every handler
// that no dialog used fails the test.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kvui/UiDriver.h"
#include "kvwin/headless.h"
#include "testkit/TempDir.h"

namespace testkit {

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    kvui::UiDriver& ui() { return *mDriver; }
    // A resource module held in memory, in .kvr form ("[dialog 100]\n…").
    void addResourceModule(const std::wstring& module, const std::string& kvrText);
    // The same from a .kvr file (native path); false when it cannot be read.
    bool addResourceFile(const std::wstring& module, const std::string& nativePath);
    // The failures the driver recorded so far; they no longer fail the test.
    std::vector<std::wstring> takeUiFailures();
    // The transcript written since SetUp.
    std::wstring transcript() const;
    const std::string& tempDir() const { return mTemp->path; }

private:
    std::unique_ptr<TempDir> mTemp;
    std::unique_ptr<kvui::UiDriver> mDriver;
    std::map<std::wstring, std::string> mModules;
    // The resource manager's finder, installed once per process: put back at TearDown, or
    // every later test of the program would find no dialog template.
    kvwin::ResourceFinder mHostFinder;
    size_t mTranscriptStart = 0;
};

// One line per window of the tree (class, id, text, state).
std::wstring windowTree(HWND root);
// Pixels of an image: how many have the colour in the rectangle, and the colour at a point.
int countColor(const kvwin::Image& image, const RECT& rect, COLORREF color);
COLORREF colorAt(const kvwin::Image& image, int x, int y);

} // namespace testkit
