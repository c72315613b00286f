// Bound buttons: the varying mark of a check box, which clicks count with the
// fix for Vista and with ignore-click-from-key, and the centred bitmap.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "../UiTestSupport.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "kvwin/controls.h"
#include "kvwin/windows.h"
#include "mfcx/CDialog.h"
#include "kvbase/strings.h"
#include "qelbase/QelResMgr.h"
#include "testkit/TempDir.h"
#include "testkit/UiFixture.h"

namespace {

// A window that is the root of the bound tree and records the changes its children report.
class ButtonRoot : public uitest::BoundRoot {
public:
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override {
        auto* button = dynamic_cast<CButton*>(child);
        changes.push_back(button ? button->GetCheck() : -1);
        codes.push_back(code);
    }
    std::vector<int> changes;
    std::vector<unsigned> codes;
};

class ButtonTest : public testkit::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        mRoot.SubclassWindow(CreateWindowExW(0, L"STATIC", L"Dialog", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                                             nullptr, nullptr, nullptr));
    }
    void TearDown() override {
        mRoot.DestroyWindow();
        UiFixture::TearDown();
    }
    HWND child(int id, DWORD style, const wchar_t* text = L"", int w = 80, int h = 20) {
        return CreateWindowExW(0, L"BUTTON", text, WS_CHILD | WS_VISIBLE | style, 10, 10, w, h, mRoot.GetSafeHwnd(),
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    }
    QzUiButton* checkBox(int id, bool fixForVista) {
        child(id, BS_AUTOCHECKBOX);
        auto* button = new QzUiButton(static_cast<unsigned>(id), fixForVista);
        mRoot.addProperty(button);
        EXPECT_TRUE(mRoot.UpdateData(FALSE));
        return button;
    }
    static void mouseClick(HWND h) {
        SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        SendMessageW(h, WM_LBUTTONUP, 0, 0);
    }
    static void spaceKey(HWND h) {
        SendMessageW(h, WM_KEYDOWN, VK_SPACE, 0);
        SendMessageW(h, WM_KEYUP, VK_SPACE, 0);
    }
    ButtonRoot mRoot;
};

TEST_F(ButtonTest, AVaryingCheckBoxShowsIndeterminateUntilClicked) {
    QzUiButton* box = checkBox(1001, false);
    box->setVal(0);
    box->save();
    box->setMultiSelect();
    ASSERT_TRUE(mRoot.UpdateData(FALSE));
    EXPECT_EQ(box->GetCheck(), BST_INDETERMINATE);
    ASSERT_TRUE(mRoot.UpdateData(TRUE));
    EXPECT_EQ(box->getVal(), 0);
    EXPECT_TRUE(box->isMultiSelect());

    mouseClick(box->GetSafeHwnd());
    EXPECT_EQ(box->getVal(), 1);
    EXPECT_FALSE(box->isMultiSelect());
    EXPECT_EQ(mRoot.changes, std::vector<int>{1});
}

TEST_F(ButtonTest, WhichClicksCount) {
    const struct {
        bool fixForVista, ignoreKeys;
        size_t mouseChanges, keyChanges;
    } cases[] = {{false, false, 1, 1}, {true, false, 1, 0}, {false, true, 1, 0}};
    int id = 1100;
    for (const auto& c : cases) {
        QzUiButton* box = checkBox(++id, c.fixForVista);
        box->setIgnoreClickFromKey(c.ignoreKeys);
        mRoot.changes.clear();
        mouseClick(box->GetSafeHwnd());
        ASSERT_EQ(mRoot.changes.size(), c.mouseChanges) << id;
        // Reported after the state changed, with the new state stored.
        EXPECT_EQ(mRoot.changes[0], BST_CHECKED) << id;
        EXPECT_EQ(box->getVal(), 1);
        EXPECT_EQ(box->getOldVal(), 0);
        mRoot.changes.clear();
        spaceKey(box->GetSafeHwnd());
        EXPECT_EQ(mRoot.changes.size(), c.keyChanges) << id;
        EXPECT_EQ(box->GetCheck(), BST_UNCHECKED);
    }
}

// A 24-bit bitmap file of the given size.
void writeBitmap(const std::string& path, int width, int height) {
    const int row = (width * 3 + 3) & ~3;
    const uint32_t dataSize = static_cast<uint32_t>(row * height), fileSize = 54 + dataSize;
    std::vector<uint8_t> b(fileSize, 0x80);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, fileSize);
    put32(6, 0);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(height));
    b[26] = 1;
    b[27] = 0;
    b[28] = 24;
    b[29] = 0;
    for (size_t i = 30; i < 54; ++i) b[i] = 0;
    put32(34, dataSize);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Bitmaps come from the resource module named at construction, under the resource root.
TEST(BitmapButton, CentresItsBitmapAndShowsItsValue) {
    testkit::TempDir temp("bitmapbutton");
    const std::string folder = temp.path + "/" + kv::toUtf8(QelResMgr::language());
    ASSERT_TRUE(std::filesystem::create_directories(folder));
    writeBitmap(folder + "/pic.bmp", 32, 32);
    std::ofstream(folder + "/KvTestButtons.kvr") << "[bitmap PICU]\nfile = pic.bmp\n";
    const std::string oldRoot = QelResMgr::resourceRoot();
    QelResMgr::setResourceRoot(temp.path);
    QelResMgr::flush();
    {
        ButtonRoot root;
        root.SubclassWindow(CreateWindowExW(0, L"STATIC", L"Dialog", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                                            nullptr, nullptr, nullptr));
        CreateWindowExW(0, L"BUTTON", L"PIC", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 10, 10, 24, 22, root.GetSafeHwnd(),
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(1200)), nullptr, nullptr);
        auto* button = new QzUiBitmapButton(1200, L"KvTestButtons");
        root.addProperty(button);
        button->setVal(1);
        ASSERT_TRUE(root.UpdateData(FALSE));
        EXPECT_EQ(button->CalcBitmapSize(), CSize(32, 32));
        EXPECT_EQ(button->bitmapOffsets(), CPoint(-4, -5));
        CRect rect;
        button->GetWindowRect(&rect);
        EXPECT_EQ(rect.Width(), 24); // not sized to the bitmap
        EXPECT_TRUE(button->GetState() & BST_PUSHED);

        SendMessageW(button->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, 0);
        SendMessageW(button->GetSafeHwnd(), WM_LBUTTONUP, 0, 0);
        EXPECT_EQ(root.changes.size(), 1u);
        ASSERT_TRUE(root.UpdateData(TRUE));
        EXPECT_EQ(button->getVal(), 1);
        button->setVal(0);
        ASSERT_TRUE(root.UpdateData(FALSE));
        EXPECT_FALSE(button->GetState() & BST_PUSHED);
        root.DestroyWindow();
    }
    QelResMgr::setResourceRoot(oldRoot);
    QelResMgr::flush();
}

} // namespace
