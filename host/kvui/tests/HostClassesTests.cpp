// The host toolkit's controls, its palettes (modeless, owned by the host frame,
// driven between inputs), the style manager and the add-window-assembly settings.
#include <gtest/gtest.h>

#include <cstdlib>

#include "kvbase/strings.h"
#include "kvcore/KvEdFrame.h"
#include "kvdb/resbuf.h"
#include "kvui/ColorCombos.h"
#include "kvui/HostControls.h"
#include "kvui/HostSheets.h"
#include "kvwin/headless.h"
#include "testkit/UiFixture.h"

namespace {

const char* kModule = R"(
[dialog 300]
caption = Palette
size = 120, 60
style = WS_POPUP | WS_CAPTION
control = 3001, Edit, WS_TABSTOP, 7, 7, 50, 14, ""
control = 3002, ComboBox, WS_TABSTOP | CBS_DROPDOWNLIST, 7, 25, 60, 80, ""
control = 3003, Button, WS_TABSTOP | BS_AUTOCHECKBOX, 70, 7, 40, 10, "An"
control = IDOK, Button, WS_TABSTOP | BS_DEFPUSHBUTTON, 63, 40, 50, 14, "OK"
[dialog 301]
caption = Farben
size = 150, 60
style = WS_POPUP | WS_CAPTION
control = 3101, ComboBox, WS_TABSTOP | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, 7, 7, 60, 100, ""
control = 3102, ComboBox, WS_TABSTOP | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, 75, 7, 60, 100, ""
control = IDOK, Button, WS_TABSTOP | BS_DEFPUSHBUTTON, 93, 40, 50, 14, "OK"
[dialog 302]
caption = Knöpfe
size = 120, 40
style = WS_POPUP | WS_CAPTION
control = 3201, Button, BS_OWNERDRAW | WS_TABSTOP, 7, 7, 40, 16, "Wählen"
)";

// A palette whose picture button has no bitmap of its own.
class ButtonPalette : public CKvUiPaletteBase {
public:
    ButtonPalette() : CKvUiPaletteBase(L"KvUiHost", 302) {}
    CWqUiBitmapButton picture;

protected:
    BOOL OnInitDialog() override {
        picture.SubclassDlgItem(3201, this);
        return CKvUiPaletteBase::OnInitDialog();
    }
};

class Palette : public CKvUiPaletteBase {
public:
    Palette() : CKvUiPaletteBase(L"KvUiHost", 300) {}
    CKvUiNumericEdit number{CKvUiNumericEdit::kInteger};
    CKvUiLineWeightComboBox weights;
    int on = 0;
    bool gone = false;

protected:
    BOOL OnInitDialog() override {
        number.SubclassDlgItem(3001, this);
        weights.SubclassDlgItem(3002, this);
        weights.SetUseByLayer(true);
        weights.AddItems();
        return CKvUiPaletteBase::OnInitDialog();
    }
    void DoDataExchange(CDataExchange* dx) override { DDX_Check(dx, 3003, on); }
    void PostNcDestroy() override { gone = true; }
};

class HostClassesTest : public testkit::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        setenv("KORVEX_LOCALE", "de-DE", 1);
        addResourceModule(L"KvUiHost", kModule);
    }
};

TEST_F(HostClassesTest, NumericEditKindsReadAndDropKeys) {
    struct Case {
        const wchar_t* text;
        int kind;
        bool ok;
        double value;
    };
    const Case cases[] = {{L"12", 8, true, 12},       {L"12,5", 8, false, 0},   {L"12,5", 2, true, 12.5},
                          {L"0.365", 4, true, 0.365}, {L"-3e2", 2, true, -300}, {L"drei", 2, false, 0},
                          {L"", 4, false, 0},         {L" 7 ", 8, true, 7},     {L"0,065", 1, true, 0.065},
                          {L"65", 1, true, 65},       {L"lang", 1, false, 0}};
    for (const Case& c : cases) {
        double v = 0;
        EXPECT_EQ(CKvUiNumericEdit::parse(c.text, c.kind, v), c.ok) << kv::toUtf8(c.text) << " kind " << c.kind;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value);
        }
    }
    EXPECT_EQ(CKvUiNumericEdit::format(0.365, CKvUiNumericEdit::kDistance), L"0,365");
    EXPECT_EQ(CKvUiNumericEdit::format(2.6, CKvUiNumericEdit::kInteger), L"3");
    EXPECT_EQ(CKvUiNumericEdit::format(0.065, CKvUiNumericEdit::kLength), L"0,065");
}

TEST_F(HostClassesTest, PaletteOwnedByTheFrameIsDrivenBetweenInputs) {
    CWnd* frame = kvedGetKorvFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame, kvedGetKorvFrame()) << "one main window";
    auto* palette = new Palette();
    ASSERT_TRUE(palette->CreatePalette());
    EXPECT_EQ(::GetParent(palette->m_hWnd) ? ::GetParent(palette->m_hWnd) : ::GetWindow(palette->m_hWnd, GW_OWNER),
              frame->m_hWnd);
    kvui::DialogDriver d = ui().window(palette->m_hWnd);
    // Keys a whole number cannot have are dropped.
    d.type(3001, L"4x2");
    EXPECT_EQ(d.text(3001), L"42");
    double n = 0;
    EXPECT_TRUE(palette->number.GetValue(n));
    EXPECT_EQ(n, 42);
    // The line weights: by layer first, then the default, then the weights.
    int i25 = palette->weights.FindItemByLineWeight(25);
    ASSERT_GT(i25, 1);
    CString text;
    palette->weights.GetLBText(i25, text);
    EXPECT_EQ(std::wstring(text.GetString()), L"0,25 mm");
    d.select(3002, i25);
    EXPECT_EQ(palette->weights.GetCurrentItemLineWeight(), 25);
    d.click(3003).ok();
    EXPECT_EQ(palette->on, 1);
    EXPECT_TRUE(palette->gone) << "OK closed the palette";
    delete palette;
}

TEST_F(HostClassesTest, StyleManagerRecordsItsCallsAndAddWindowAssemblySettingsRead) {
    kvui::StyleManager::clearCalls();
    EXPECT_EQ(kvui::StyleManager::editStyle(KvDbObjectId()), IDCANCEL) << "no plug-in adds pages: nothing to show";
    ASSERT_EQ(kvui::StyleManager::calls().size(), 1u);
    EXPECT_EQ(kvui::StyleManager::calls()[0], L"edit style null");

    kvwin::registrySetFolder(tempDir() + "/registry");
    const std::wstring profile = L"Software\\Korvex\\R24\\Korvex\\Profiles\\Test";
    kvui::AddWindowAssemblySettings s;
    EXPECT_FALSE(s.read(profile, true));
    ASSERT_TRUE(kvui::AddWindowAssemblySettings::createKeys(profile));
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER,
                            (kvui::AddWindowAssemblySettings::dialogKey(profile) + L"\\UNIT_MM").c_str(), 0,
                            KEY_ALL_ACCESS, &key),
              ERROR_SUCCESS);
    const wchar_t height[] = L"1260";
    RegSetValueExW(key, L"Height", 0, REG_SZ, reinterpret_cast<const BYTE*>(height), sizeof(height));
    DWORD one = 1;
    RegSetValueExW(key, L"isSillHt", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof(one));
    RegCloseKey(key);
    ASSERT_TRUE(s.read(profile, true));
    EXPECT_EQ(s.height, L"1260");
    EXPECT_EQ(s.sillHeightMode, 1u);
    kvwin::registrySetFolder(std::string());
}

TEST_F(HostClassesTest, FileNavigationDialogIsAnsweredByTheDriver) {
    kvui::FileRequest seen;
    ui().expectFile([&](const kvui::FileRequest& r) {
        seen = r;
        return std::optional<std::wstring>(LR"(C:\out\plan)");
    });
    resbuf* rb = kvutNewRb(RTSTR);
    ASSERT_EQ(kvedGetFileNavDialog(L"DXF ausgeben", L"Haus", L"dxf", L"ZevaDxfOut", 1, rb), RTNORM);
    EXPECT_EQ(std::wstring(rb->resval.rstring), LR"(C:\out\plan.dxf)");
    EXPECT_TRUE(seen.save);
    EXPECT_EQ(seen.proposed, L"Haus");
    EXPECT_EQ(seen.filter, L"DXF-Dateien (*.dxf)|*.dxf");
    ui().expectFileCancel();
    EXPECT_EQ(kvedGetFileNavDialog(L"Öffnen", L"", L"dwg", L"x", 0, rb), RTCAN);
    EXPECT_EQ(kvedGetFileNavDialog(L"Öffnen", L"", L"dwg", L"x", 0, nullptr), RTERROR);
    kvutRelRb(rb);
}

TEST_F(HostClassesTest, ColourCombosListIndexesAndTrueColoursAndAskForOthers) {
    CKvUiColorComboBox indexes;
    CKvUiTrueColorComboBox colours;
    ui().expectDialog({L"KvUiHost", 301}, [&](kvui::DialogDriver& d) {
        ASSERT_TRUE(indexes.SubclassWindow(d.control(3101)));
        ASSERT_TRUE(colours.SubclassWindow(d.control(3102)));
        for (CKvUiMRUComboBox* c :
             {static_cast<CKvUiMRUComboBox*>(&indexes), static_cast<CKvUiMRUComboBox*>(&colours)}) {
            c->SetUseByLayer(true);
            c->SetUseByBlock(true);
            c->SetUseOther(true);
            c->AddItems();
        }
        // A standard colour is found where it is; another index joins the recently used part.
        EXPECT_EQ(indexes.AddColorToMRU(1), 2);
        EXPECT_EQ(indexes.AddColorToMRU(42), 2);
        CString name;
        indexes.GetLBText(2, name);
        EXPECT_EQ(std::wstring(name.GetString()), L"Farbe 42");
        d.select(3101, 2);
        EXPECT_EQ(indexes.GetCurrentItemColorIndex(), 42);
        d.select(3101, 0);
        EXPECT_EQ(indexes.GetCurrentItemColorIndex(), 256) << "by layer";

        KvCmColor brown;
        brown.setRGB(120, 80, 40);
        int at = colours.AddColorToMRU(brown);
        colours.GetLBText(at, name);
        EXPECT_EQ(std::wstring(name.GetString()), L"120,80,40");
        // "Andere…" asks the colour dialog, which the driver answers.
        ui().expectColor(RGB(0, 128, 255));
        d.select(3102, colours.GetCount() - 1);
        KvCmColor chosen = colours.GetCurrentItemColor();
        EXPECT_TRUE(chosen.isByColor());
        EXPECT_EQ(chosen.blue(), 255);
        EXPECT_EQ(kvui::colorDisplayName(chosen), L"0,128,255");
        d.ok();
    });
    QelRmCDialog dlg(L"KvUiHost", 301);
    EXPECT_EQ(dlg.DoModal(), IDOK);

    // The host's true-colour dialog.
    KvCmColor c;
    ui().expectColor(RGB(10, 20, 30));
    EXPECT_TRUE(kvedSetColorDialogTrueColor(c, true, 7));
    EXPECT_EQ(kvui::colorDisplayName(c), L"10,20,30");
    ui().expectColor([](COLORREF) { return std::optional<COLORREF>(); });
    EXPECT_FALSE(kvedSetColorDialogTrueColor(c, true, 7));
    EXPECT_EQ(c.red(), 10) << "a cancelled dialog leaves the colour";
}

TEST_F(HostClassesTest, APictureButtonWithoutItsBitmapShowsItsCaption) {
    auto* palette = new ButtonPalette();
    ASSERT_TRUE(palette->CreatePalette());
    EXPECT_FALSE(palette->picture.LoadBitmaps(L"KeinBildU")) << "no such bitmap in the module";
    HWND button = ::GetDlgItem(palette->m_hWnd, 3201);
    ASSERT_NE(button, nullptr);
    const kvwin::Image picture = kvwin::snapshot(button);
    RECT face{CWqUiBitmapButton::kFrame, CWqUiBitmapButton::kFrame, picture.width - CWqUiBitmapButton::kFrame,
              picture.height - CWqUiBitmapButton::kFrame};
    EXPECT_GT(picture.countColor(face, ::GetSysColor(COLOR_BTNTEXT)), 20) << "the caption is drawn";
    palette->DestroyWindow();
    delete palette;
}

} // namespace
