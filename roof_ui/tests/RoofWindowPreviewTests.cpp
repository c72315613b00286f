// The roof-window sheet's preview: the picture and the 2D view drawn into a bitmap, and the 3D
// previews leaving no temporary window style behind.
#include <functional>
#include <vector>

#include "RoofWindowSheetTestSupport.h"
#include "ZevaBaseUi/QzUiDispRepsCombo1.h"
#include "ZevaRoofUi/JnUiRWPreviewGroup.h"
#include "ZevaRoofUi/JnUiRWPropertySheet.h"
#include "kvcore/KvEdDisplay.h"
#include "kvwin/gdi.h"
#include "kvwin/user.h"
#include "mfcx/gdi.h"
#include "mfcx/module.h"
#include "qelbase/QelResMgr.h"

namespace {

// A bitmap of the size, filled with one colour, drawn into through a device context.
class Canvas {
public:
    Canvas(int w, int h, COLORREF fill) : mWidth(w), mHeight(h) {
        mDc.Attach(::CreateCompatibleDC(nullptr));
        mBitmap = ::CreateCompatibleBitmap(mDc.m_hDC, w, h);
        mOld = ::SelectObject(mDc.m_hDC, mBitmap);
        HBRUSH brush = ::CreateSolidBrush(fill);
        RECT all = {0, 0, w, h};
        ::FillRect(mDc.m_hDC, &all, brush);
        ::DeleteObject(brush);
    }
    ~Canvas() {
        ::SelectObject(mDc.m_hDC, mOld);
        ::DeleteObject(mBitmap);
        ::DeleteDC(mDc.Detach());
    }
    CDC* dc() { return &mDc; }
    CRect rect() const { return CRect(0, 0, mWidth, mHeight); }
    COLORREF at(int x, int y) { return ::GetPixel(mDc.m_hDC, x, y) & 0xFFFFFF; }

private:
    CDC mDc;
    HBITMAP mBitmap = nullptr;
    HGDIOBJ mOld = nullptr;
    int mWidth, mHeight;
};

class RoofWindowPreviewTest : public roofuitest::RoofWindowDialogTest {
protected:
    void TearDown() override {
        kvcore::displayRecord().colorsUnreadable = false;
        RoofWindowDialogTest::TearDown();
    }
    JnDbRoofWindowData record() {
        JnDbRoofWindowData d;
        d.setStyleId(standardStyle());
        d.setWidth(780);
        d.setHeight(1400);
        d.setParapetDist(900);
        return d;
    }
    void run(JnUiRWPropertySheet& sheet, const std::function<void(kvui::DialogDriver&)>& body) {
        runSheet(sheet, body);
    }
    std::vector<std::wstring> windowStyles() {
        std::vector<std::wstring> names;
        KvDbObjectIdArray ids;
        EXPECT_EQ(QelDictWindowStyle(db).getNameList(names, ids), Korv::eOk);
        return names;
    }
};

TEST_F(RoofWindowPreviewTest, ThePictureIsCentredOnTheButtonFaceAndALargerOneStartsAtTheCorner) {
    JnUiRWPreviewWnd window;
    window.previewType = 1;
    window.bitmapId = JnUiRWPreviewGroup::kPictureBitmap;
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE) & 0xFFFFFF;
    {
        QelRmResourceSwitch scope(L"ZevaRoofUi");
        HBITMAP probe = ::LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(1062));
        EXPECT_NE(probe, nullptr) << "the bitmap loads from the module whose resources are active";
        if (probe) ::DeleteObject(probe);
    }
    {
        Canvas wide(200, 160, RGB(255, 0, 255));
        window.drawPreview(wide.dc(), wide.rect());
        EXPECT_EQ(wide.at(1, 1), face) << "around the picture: the button face";
        EXPECT_EQ(wide.at(199, 159), face);
        EXPECT_NE(wide.at(100, 80), face) << "the picture in the middle";
        // The 96 x 72 picture's grey corner sits at ((200 - 96) / 2, (160 - 72) / 2).
        EXPECT_EQ(wide.at(52, 44), RGB(192, 192, 192));
    }
    {
        Canvas small(40, 30, RGB(255, 0, 255));
        window.drawPreview(small.dc(), small.rect());
        EXPECT_EQ(small.at(0, 0), RGB(192, 192, 192)) << "the picture's own top left corner";
    }
    window.bitmapId = 9999;
    Canvas none(40, 30, RGB(255, 0, 255));
    window.drawPreview(none.dc(), none.rect());
    EXPECT_EQ(none.at(20, 15), RGB(255, 0, 255)) << "a missing bitmap leaves the area";
}

TEST_F(RoofWindowPreviewTest, PreviewsLeaveNoStyleBehindAndAFailed2dDrawFillsWhiteWithoutColours) {
    const JnDbRoofWindowData d = record();
    ASSERT_EQ(QelDictWindowStyle(db).openDictionary(), Korv::eOk);
    const std::vector<std::wstring> before = windowStyles();
    JnUiRWPropertySheet sheet(nullptr, 0);
    sheet.setData(d, QzDbMaterialData());
    run(sheet, [&](kvui::DialogDriver&) {
        JnUiRWPreviewGroup* group = sheet.previewGroup();
        ASSERT_NE(group, nullptr);
        const int built = group->previewsBuilt();
        for (int i = 0; i < 20; ++i) group->updatePreview();
        EXPECT_EQ(group->previewsBuilt(), built + 20) << "each change builds a preview";
        EXPECT_EQ(windowStyles(), before);

        auto* window = dynamic_cast<JnUiRWPreviewWnd*>(group->getPreviewWnd());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->sheet, &sheet);
        auto* reps = dynamic_cast<QzUiLeafProperty<CString>*>(sheet.getProperty(12133));
        ASSERT_NE(reps, nullptr);
        reps->getVal() = L"No such representation";
        kvcore::displayRecord().colorsUnreadable = true;
        window->previewType = 0;
        Canvas area(80, 60, RGB(0, 0, 0));
        window->drawPreview(area.dc(), area.rect());
        EXPECT_EQ(area.at(40, 30), RGB(255, 255, 255));
        EXPECT_EQ(windowStyles(), before);
    });
    EXPECT_EQ(windowStyles(), before);
}

} // namespace
