#pragma once
// The resize layouts of a module held against its code and its dialog templates:
// every layout id that the module's sources hand to the framework's dialogs, pages
// and sheets has its "[resize N]" section in each language, and a template grown by
// 100 x 80 pixels moves or grows the controls its layout anchors, every control stays
// inside the window and none comes to lie over another.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "ZevaBaseUi/QzUiGridCtrl.h"
#include "ZevaBaseUi/QzUiResizeManager.h"
#include "kvui/QelRmDialogs.h"
#include "testkit/UiFixture.h"

namespace uitest {

// Layout ids a module's code passes: `own` are read from the module's resources,
// `framework` (the sheets' layouts) from those of the framework.
struct PassedLayouts {
    std::set<unsigned> own, framework;
};

// One layout and the template it is laid over.
struct LayoutCase {
    unsigned layout;
    unsigned templateId;
};

// Every layout id passed in the sources under moduleRoot/src and moduleRoot/include: the
// layout argument of the framework's bases, of every constructor with a `resizeLayoutId`
// parameter (and its default), and the constants named ...ResizeLayout or ...DialogLayout.
PassedLayouts scanPassedLayouts(const std::string& moduleRoot);

// The "[resize N]" sections of a .kvr file, each with its anchoring lines.
std::map<unsigned, std::vector<std::string>> resizeSections(const std::string& kvrPath);

class ResizeLayoutFixture : public testkit::UiFixture {
protected:
    static constexpr int kGrowX = 100, kGrowY = 80, kTolerance = 4;

    // The whole check of one module: `cases` must name exactly the layouts its code
    // passes, with the template each is laid over.
    void checkModule(const std::wstring& module, const std::string& moduleRoot, const std::string& kvrName,
                     const std::string& frameworkRoot, const std::vector<LayoutCase>& cases);

    // A template laid out by its layout and grown by 100 x 80 pixels.
    void checkGrowth(const std::wstring& module, const LayoutCase& c, const std::vector<std::string>& lines);

    static const QzUiResizeItemData* entry(const QzUiResizeManager& m, unsigned id);

    // The visible part of every child but group boxes (which hold others); a drop-down
    // list counts with its edit field only.
    static std::map<unsigned, CRect> childRects(HWND window);

    static bool overlaps(const CRect& a, const CRect& b);

    // One direction of a managed control against what its mode asks for.
    static void expectAxis(unsigned id, const char* axis, int mode, double p1, double p2, int near0, int far0,
                           int near1, int far1, int change, int size0, int size1);
};

} // namespace uitest
