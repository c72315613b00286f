// The dialog base: remembered placement per unit, the default placement, what the
// close box, Escape and Cancel do, roll-up and context help.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseUi/QzUiDialog.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvwin/dialogs.h"
#include "kvwin/headless.h"
#include "kvwin/registry.h"
#include "testkit/TempDir.h"
#include "testkit/UiFixture.h"

namespace {

constexpr UINT kTemplate = 100;
constexpr int kEdit = 1001;
constexpr const wchar_t* kModule = L"KvTestDialog";

class TestDialog : public QzUiDialog {
public:
    explicit TestDialog(bool ignoreEscape = false, bool rollUp = false, CString defaultSize = CString())
        : QzUiDialog(kModule, kTemplate, nullptr, 0, ignoreEscape, false, 0, 0, rollUp, 0, defaultSize) {}
    unsigned getHelpId() override { return kTemplate + 12000; }
    BOOL OnInitDialog() override {
        QzUiDialog::OnInitDialog();
        EnableSaveRestore(L"General\\Dialog", L"KvTestRaum Position");
        if (onInit) onInit(*this);
        return TRUE;
    }
    bool restoreDialogSettings() override {
        ++restores;
        return true;
    }
    bool initialize() override { return initResult; }
    using QzUiDialog::isCancelled;
    std::function<void(TestDialog&)> onInit;
    int restores = 0;
    bool initResult = true;
};

// A dialog that can be cut at the divider 1050.
class CollapsingDialog : public QzUiDialog {
public:
    explicit CollapsingDialog(int resizeFlags)
        : QzUiDialog(kModule, kTemplate, nullptr, resizeFlags, false, true, 1050, 1060) {}
    unsigned getHelpId() override { return kTemplate + 12000; }
    BOOL OnInitDialog() override {
        QzUiDialog::OnInitDialog();
        EnableSaveRestore(L"General\\Dialog", L"KvTestRaum Position");
        return TRUE;
    }
    void disableControlsOnCollapse(bool collapsed) override {
        QzUiDialog::disableControlsOnCollapse(collapsed);
        reported.push_back(collapsed);
    }
    std::vector<bool> reported;
};

class DialogTest : public testkit::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        kvwin::registrySetFolder(mRegistry.path);
        addResourceModule(kModule, "[dialog 100]\n"
                                   "caption = Raum\n"
                                   "size = 200, 120\n"
                                   "control = 1001, Edit, WS_TABSTOP, 7, 7, 50, 14, \"\"\n"
                                   "control = IDOK, Button, BS_DEFPUSHBUTTON, 7, 90, 50, 14, OK\n"
                                   "control = IDCANCEL, Button, 0, 60, 90, 50, 14, Abbrechen\n"
                                   "control = 1050, Static, 0, 7, 60, 180, 2, \"\"\n");
        useDrawing(KvDb::kMetric);
    }
    void TearDown() override {
        kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
        delete mDb;
        kvwin::registrySetFolder(std::string());
        UiFixture::TearDown();
    }
    void useDrawing(KvDb::MeasurementValue measurement) {
        kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
        delete mDb;
        mDb = new KvDbDatabase(true, true);
        EXPECT_EQ(mDb->setMeasurement(measurement), Korv::eOk);
        kvdbHostApplicationServices()->setWorkingDatabase(mDb);
    }
    static std::wstring stored(const wchar_t* unit, const wchar_t* name = L"KvTestRaum Position") {
        HKEY k = nullptr;
        std::wstring full = std::wstring(QzRegistry_::get_key_QZ_OPTRA_PATH()) + L"\\General\\Dialog\\" + unit;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, full.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return L"<no key>";
        wchar_t buf[256] = {};
        DWORD size = sizeof buf, type = 0;
        LSTATUS st = RegQueryValueExW(k, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size);
        RegCloseKey(k);
        return st == ERROR_SUCCESS ? std::wstring(buf) : std::wstring(L"<missing>");
    }
    static void store(const wchar_t* text) {
        QzRegistry_ registry(L"General\\Dialog", KvDb::kForWrite, CString(), true);
        ASSERT_TRUE(registry.setString(L"KvTestRaum Position", text));
    }
    static CRect windowRect(HWND h) {
        CRect r;
        ::GetWindowRect(h, &r);
        return r;
    }
    static LONG fontHeight(CWnd& dialog) {
        LOGFONTW font{};
        dialog.GetFont()->GetLogFont(&font);
        return font.lfHeight;
    }
    // Opens the dialog, moves it to the rectangle and closes it with OK.
    void closeAt(const RECT& r) {
        ui().expectDialog({kModule, static_cast<int>(kTemplate)}, [&](kvui::DialogDriver& d) {
            ::SetWindowPos(d.window(), nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER);
            d.ok();
        });
        TestDialog dialog;
        EXPECT_EQ(dialog.DoModal(), IDOK);
    }

    testkit::TempDir mRegistry{"zeva-dialog-reg"};
    KvDbDatabase* mDb = nullptr;
};

TEST_F(DialogTest, OkStoresThePlacementPerUnitAndTheDialogReopensThere) {
    const RECT at{200, 150, 640, 470};
    closeAt(at);
    LONG height = 0;
    {
        TestDialog probe;
        probe.onInit = [&](TestDialog& d) {
            height = fontHeight(d);
            EXPECT_EQ(windowRect(d.GetSafeHwnd()), CRect(at));
        };
        ui().expectDialog({kModule, static_cast<int>(kTemplate)}, [](kvui::DialogDriver& d) { d.cancel(); });
        EXPECT_EQ(probe.DoModal(), IDCANCEL);
    }
    CString expected;
    expected.Format(L"200,150,640,470,1,0,%d", static_cast<int>(height));
    EXPECT_EQ(stored(L"UNIT_MM"), std::wstring(expected.GetString()));
    EXPECT_EQ(stored(L"UNIT_IN"), L"<no key>");

    useDrawing(KvDb::kEnglish);
    closeAt(RECT{10, 20, 450, 340});
    EXPECT_EQ(stored(L"UNIT_IN").substr(0, 15), L"10,20,450,340,1");
    EXPECT_EQ(stored(L"UNIT_MM"), std::wstring(expected.GetString()));
}

TEST_F(DialogTest, ShortGarbageOrForeignFontPlacementsGiveTheDefault) {
    struct Case {
        const wchar_t* text;
        bool defaultPlacement;
    };
    const Case cases[] = {
        {L"1,2,300,200,1,0", true},
        {L"a,b,c,d,e,f,g", true},
        {L"", true},
        {L"1,2,300,200,1,0,99", false}, // another font: left where the template put it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << CString(c.text).GetString());
        store(c.text);
        TestDialog dialog(false, false, L"400,300");
        CRect placed;
        dialog.onInit = [&](TestDialog& d) { placed = windowRect(d.GetSafeHwnd()); };
        ui().expectDialog({kModule, static_cast<int>(kTemplate)}, [](kvui::DialogDriver& d) { d.cancel(); });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        RECT desktop{};
        ::GetClientRect(::GetDesktopWindow(), &desktop);
        const CRect centred((desktop.right - 400) / 2, (desktop.bottom - 300) / 2, (desktop.right - 400) / 2 + 400,
                            (desktop.bottom - 300) / 2 + 300);
        if (c.defaultPlacement) EXPECT_EQ(placed, centred);
        else EXPECT_NE(placed, centred);
    }
}

TEST_F(DialogTest, CloseBoxAndCancelSaveNothingAndSkipTheExchange) {
    ui().expectDialog({kModule, static_cast<int>(kTemplate)}, [](kvui::DialogDriver& d) { d.closeBox(); });
    TestDialog boxed;
    EXPECT_EQ(boxed.DoModal(), IDCANCEL);
    EXPECT_TRUE(boxed.isCancelled());
    EXPECT_EQ(stored(L"UNIT_MM"), L"<missing>");

    ui().expectDialog({kModule, static_cast<int>(kTemplate)}, [](kvui::DialogDriver& d) { d.cancel(); });
    TestDialog cancelled;
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(stored(L"UNIT_MM"), L"<missing>");
}

TEST_F(DialogTest, EscapeAndTheCancelState) {
    // Swallowed Escape: the dialog stays open and OK still saves.
    TestDialog ignoring(true);
    ui().expectDialog({kModule, static_cast<int>(kTemplate)}, [&](kvui::DialogDriver& d) {
        d.key(VK_ESCAPE);
        EXPECT_FALSE(d.ended());
        EXPECT_FALSE(ignoring.isCancelled());
        // A press on Cancel marks the dialog cancelled; a press anywhere else clears it.
        MSG press{::GetDlgItem(d.window(), IDCANCEL), WM_LBUTTONDOWN, MK_LBUTTON, 0, 0, {0, 0}};
        (void)ignoring.PreTranslateMessage(&press);
        EXPECT_TRUE(ignoring.isCancelled());
        press.hwnd = ::GetDlgItem(d.window(), kEdit);
        (void)ignoring.PreTranslateMessage(&press);
        EXPECT_FALSE(ignoring.isCancelled());
        d.ok();
    });
    EXPECT_EQ(ignoring.DoModal(), IDOK);
    EXPECT_NE(stored(L"UNIT_MM"), L"<missing>");

    ui().expectDialog({kModule, static_cast<int>(kTemplate)}, [](kvui::DialogDriver& d) { d.key(VK_ESCAPE); });
    TestDialog closing;
    EXPECT_EQ(closing.DoModal(), IDCANCEL);
    EXPECT_TRUE(closing.isCancelled());
}

TEST_F(DialogTest, RollUpShrinksToTheCaptionWithoutMovingControlsAndIsRemembered) {
    TestDialog dialog(false, true);
    ui().expectDialog({kModule, static_cast<int>(kTemplate)}, [&](kvui::DialogDriver& d) {
        const CRect before = windowRect(d.window());
        CRect edit = windowRect(::GetDlgItem(d.window(), kEdit));
        NMHDR click{::GetDlgItem(d.window(), QzUiDialog::kRollUpButtonId), QzUiDialog::kRollUpButtonId,
                    static_cast<UINT>(NM_CLICK)};
        // A click on the caption button: the frame is laid out when it is painted.
        QzUiCaptionBitmapButton* button = dialog.captionButtons().buttonById(QzUiDialog::kRollUpButtonId);
        ASSERT_NE(button, nullptr);
        ::SendMessageW(d.window(), WM_NCPAINT, 1, 0);
        const CPoint centre = button->buttonRect().CenterPoint() + before.TopLeft();
        EXPECT_EQ(::SendMessageW(d.window(), WM_NCHITTEST, 0, MAKELPARAM(centre.x, centre.y)), HTCAPTION);
        kvwin::postMouseAt(WM_LBUTTONDOWN, centre);
        kvwin::postMouseAt(WM_LBUTTONUP, centre);
        for (MSG m{}; ::PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE);) ::DispatchMessageW(&m);
        EXPECT_TRUE(dialog.isRolledUp());
        const CRect rolled = windowRect(d.window());
        EXPECT_EQ(rolled.TopLeft(), before.TopLeft());
        EXPECT_EQ(rolled.Width(), before.Width());
        EXPECT_EQ(rolled.Height(), GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CXDLGFRAME));
        EXPECT_EQ(windowRect(::GetDlgItem(d.window(), kEdit)), edit);
        ::SendMessageW(d.window(), WM_NOTIFY, QzUiDialog::kRollUpButtonId, reinterpret_cast<LPARAM>(&click));
        EXPECT_FALSE(dialog.isRolledUp());
        EXPECT_EQ(windowRect(d.window()), before);
        ::SendMessageW(d.window(), WM_NOTIFY, QzUiDialog::kRollUpButtonId, reinterpret_cast<LPARAM>(&click));
        d.ok();
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    TestDialog again(false, true);
    again.onInit = [](TestDialog& d) { EXPECT_TRUE(d.isRolledUp()); };
    ui().expectDialog({kModule, static_cast<int>(kTemplate)}, [](kvui::DialogDriver& d) { d.cancel(); });
    EXPECT_EQ(again.DoModal(), IDCANCEL);
}

TEST_F(DialogTest, CollapseCutsAtTheDividerAndIsRememberedOnlyWhenFixedInSize) {
    CollapsingDialog dialog(0);
    ui().expectDialog({kModule, static_cast<int>(kTemplate)}, [&](kvui::DialogDriver& d) {
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(d.window(), 1050)));
        const CRect full = windowRect(d.window());
        CRect client;
        ::GetClientRect(d.window(), &client);
        CRect divider = windowRect(::GetDlgItem(d.window(), 1050));
        ::MapWindowPoints(nullptr, d.window(), reinterpret_cast<POINT*>(&divider), 2);
        dialog.setCollapsed(true);
        EXPECT_TRUE(dialog.isCollapsed());
        const CRect cut = windowRect(d.window());
        EXPECT_EQ(cut.TopLeft(), full.TopLeft());
        EXPECT_EQ(cut.Width(), full.Width());
        EXPECT_EQ(cut.Height(), divider.top + (full.Height() - client.bottom));
        dialog.setCollapsed(false);
        EXPECT_FALSE(dialog.isCollapsed());
        EXPECT_GE(windowRect(d.window()).Height(), full.Height());
        dialog.setCollapsed(true);
        d.ok();
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.reported, (std::vector<bool>{false, false, true, false, true}));

    CollapsingDialog again(0);
    ui().expectDialog({kModule, static_cast<int>(kTemplate)}, [&](kvui::DialogDriver& d) {
        EXPECT_TRUE(again.isCollapsed());
        d.cancel();
    });
    EXPECT_EQ(again.DoModal(), IDCANCEL);

    // A resizable dialog never collapses, and gets a sizing frame.
    CollapsingDialog resizable(QzUiResizeManager::kHorizontal);
    ui().expectDialog({kModule, static_cast<int>(kTemplate)}, [&](kvui::DialogDriver& d) {
        EXPECT_NE(::GetWindowLongW(d.window(), GWL_STYLE) & WS_THICKFRAME, 0);
        EXPECT_EQ(::GetWindowLongW(d.window(), GWL_STYLE) & DS_MODALFRAME, 0);
        resizable.setCollapsed(true);
        EXPECT_FALSE(resizable.isCollapsed());
        d.cancel();
    });
    EXPECT_EQ(resizable.DoModal(), IDCANCEL);
}

TEST_F(DialogTest, FailedInitializeIsRetriedAtTheNextExchange) {
    TestDialog dialog;
    dialog.initResult = false;
    ui().expectDialog({kModule, static_cast<int>(kTemplate)}, [&](kvui::DialogDriver& d) {
        const int before = dialog.restores;
        dialog.UpdateData(FALSE);
        EXPECT_EQ(dialog.restores, before + 1);
        dialog.initResult = true;
        dialog.UpdateData(FALSE);
        dialog.UpdateData(FALSE);
        EXPECT_EQ(dialog.restores, before + 2);
        d.cancel();
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(DialogTest, F1OpensTheFrameworkHelpWithTheDialogsContext) {
    kvwin::clearHelpCalls();
    ui().expectDialog({kModule, static_cast<int>(kTemplate)}, [](kvui::DialogDriver& d) {
        ::SendMessageW(d.window(), WM_COMMAND, ID_HELP, 0);
        ::SendMessageW(d.window(), WM_SYSCOMMAND, SC_CONTEXTHELP | 3, 0);
        HELPINFO info{sizeof(HELPINFO), 0, kEdit, nullptr, 0, {0, 0}};
        EXPECT_EQ(::SendMessageW(d.window(), WM_HELP, 0, reinterpret_cast<LPARAM>(&info)), TRUE);
        d.cancel();
    });
    TestDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    const auto calls = kvwin::helpCalls();
    ASSERT_EQ(calls.size(), 3u);
    const std::wstring file =
        std::wstring(ZevaDbApp::helpPath().GetString()) + QzUiUtils::getHelpFileNameBase().GetString();
    for (const auto& call : calls) {
        EXPECT_EQ(call.file, file);
        EXPECT_EQ(call.command, 15u);
        EXPECT_EQ(call.contextId, 12000u + kTemplate);
    }
}

} // namespace
