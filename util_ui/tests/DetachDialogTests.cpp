// The detail detach dialog: its scale texts, the detail name and its default, and the checks and
// results of OK.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "UtilUiDrawingTest.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaUtilDb/ZevaDbDetailMarker.h"
#include "ZevaUtilUi/JnUiDetach2dDlg.h"
#include "ZevaUtilUi/QzUiDetachManager.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvrx/KvRxService.h"
#include "kvbase/strings.h"
#include "kvwin/gdi.h"
#include "kvwin/user.h"
#include "qelbase/QelResMgr.h"
#include "qeldisplay/QelDispRepManager.h"
#include "testkit/ModelSpace.h"

namespace {

using Dd = JnUiDetach2dDlg;

std::wstring detachTestText(unsigned id) { return QelResMgr::getString(L"ZevaUtilUi", id); }

TEST(DetachDialog, ScaleTextsAreTwoWholeNumbersWithAColon) {
    const struct {
        const wchar_t* text;
        bool valid;
        double value;
    } cases[] = {
        {L"1:10", true, 0.1}, {L"1: 10", true, 0.1}, {L" 1:10 ", true, 0.1}, {L"1:0", true, 1.0},
        {L"1 :10", false, 0}, {L"1:10m", false, 0},  {L"1.5:10", false, 0},  {L"1:10.5", false, 0},
        {L"0:10", false, 0},  {L"", false, 0},       {L"10", false, 0},
    };
    for (const auto& c : cases) {
        double value = -1;
        EXPECT_EQ(Dd::parseScale(CString(c.text), value), c.valid) << kv::toUtf8(c.text);
        if (c.valid) {
            EXPECT_DOUBLE_EQ(value, c.value) << kv::toUtf8(c.text);
        }
    }
}

TEST(DetachDialog, ANameNeedsACharacterAndNoneABlockNameCannotHold) {
    const struct {
        const wchar_t* text;
        unsigned problem;
    } cases[] = {
        {L"Detail 01", 0}, {L"Detail 01 ", 0}, {L"A|B", 10440}, {L"a:b", 10440},
        {L"x?", 10440},    {L"   ", 4005},     {L"", 4005},
    };
    for (const auto& c : cases) EXPECT_EQ(Dd::checkName(CString(c.text)), c.problem) << kv::toUtf8(c.text);
}

class DetachDialogTest : public utilui_testing::UtilUiDrawingTest {
protected:
    void addMarker(const std::wstring& label) {
        auto* marker = new ZevaDbDetailMarker;
        ASSERT_EQ(marker->addVertexAt(0, KvGePoint2d(0, 0)), Korv::eOk);
        ASSERT_EQ(marker->addVertexAt(1, KvGePoint2d(1, 0)), Korv::eOk);
        ASSERT_EQ(marker->addVertexAt(2, KvGePoint2d(1, 1)), Korv::eOk);
        marker->setClosed(true);
        marker->setLabel(CString(label.c_str()));
        testkit::addEntity(db, marker);
    }
    void addBlock(const std::wstring& name) {
        KvDbBlockTable* table = nullptr;
        ASSERT_EQ(db->getBlockTable(table, KvDb::kForWrite), Korv::eOk);
        auto* record = new KvDbBlockTableRecord;
        ASSERT_EQ(record->setName(name.c_str()), Korv::eOk);
        ASSERT_EQ(table->add(record), Korv::eOk);
        record->close();
        table->close();
    }
    // Collects the message boxes' texts, answering each with OK.
    void collectBoxes(std::vector<std::wstring>& texts, int count) {
        for (int i = 0; i < count; ++i)
            ui().expectMessageBox([&texts](const kvui::MessageBoxRequest& r) {
                texts.push_back(r.text);
                return IDOK;
            });
    }
};

TEST_F(DetachDialogTest, TheDefaultNameSkipsMarkerLabelsAndBlockNames) {
    const std::wstring base = detachTestText(5007);
    EXPECT_EQ(std::wstring(Dd::defaultDetailName(db).GetString()), base + L" 01");
    addMarker(base + L" 01");
    addMarker(base + L" 02");
    addBlock(base + L" 03");
    addMarker(L"x" + base + L" 04");
    EXPECT_EQ(std::wstring(Dd::defaultDetailName(db).GetString()), base + L" 04");
    for (int n = 4; n <= 9; ++n) addBlock(base + L" 0" + std::to_wstring(n));
    EXPECT_EQ(std::wstring(Dd::defaultDetailName(db).GetString()), base + L" 10") << "not 010";
}

// Points the template roots (the framework's content root and LOCALROOTPREFIX) at `root` for
// one test and puts the product's roots back afterwards.
struct DetachDialogTemplateRoot {
    static constexpr const wchar_t* kKey = L"SOFTWARE\\Veltrane\\Veltrane Plinthor\\82";
    std::wstring content, local;
    explicit DetachDialogTemplateRoot(const std::wstring& root) : content(contentRoot()), local(localRoot()) {
        set(root, root);
    }
    ~DetachDialogTemplateRoot() { set(content, local); }
    static std::wstring contentRoot() {
        HKEY key = nullptr;
        wchar_t buffer[512] = {0};
        DWORD size = sizeof(buffer) - sizeof(wchar_t);
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return std::wstring();
        const bool read = RegQueryValueExW(key, L"ToolContentRoot", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer),
                                           &size) == ERROR_SUCCESS;
        RegCloseKey(key);
        return read ? std::wstring(buffer) : std::wstring();
    }
    static std::wstring localRoot() {
        resbuf rb{};
        std::wstring root;
        if (kvedGetVar(L"LOCALROOTPREFIX", &rb) == RTNORM && rb.restype == RTSTR && rb.resval.rstring != nullptr) {
            root = rb.resval.rstring;
            kvutDelString(rb.resval.rstring);
        }
        return root;
    }
    static void set(const std::wstring& contentRoot, const std::wstring& localRoot) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        EXPECT_EQ(RegSetValueExW(key, L"ToolContentRoot", 0, REG_SZ, reinterpret_cast<const BYTE*>(contentRoot.c_str()),
                                 static_cast<DWORD>((contentRoot.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
        RegCloseKey(key);
        resbuf rb{};
        rb.restype = RTSTR;
        rb.resval.rstring = const_cast<wchar_t*>(localRoot.c_str());
        EXPECT_EQ(kvedSetVar(L"LOCALROOTPREFIX", &rb), RTNORM);
    }
};

TEST_F(DetachDialogTest, OkChecksTheScalesAndTheTargetAndGivesTheFactor) {
    // A root without the shipped template, so that mode 1 has no template file.
    DetachDialogTemplateRoot missing(L"C:\\no-such-product\\");
    std::vector<std::wstring> boxes;
    collectBoxes(boxes, 2);
    Dd dialog;
    ui().expectDialog({L"ZevaUtilUi", Dd::kTemplateId}, [&](kvui::DialogDriver& d) {
        EXPECT_EQ(d.text(Dd::kName), detachTestText(5007) + L" 01");
        EXPECT_EQ(d.text(Dd::kFactor), L"10.00") << "1:10 over 1:100";
        EXPECT_FALSE(IsWindowEnabled(d.control(Dd::kTargetScale))) << "scaling is off";
        EXPECT_FALSE(IsWindowEnabled(d.control(Dd::kIncludeXRefs))) << "no external reference";
        d.click(Dd::kScaleDetail);
        EXPECT_TRUE(IsWindowEnabled(d.control(Dd::kTargetScale)));
        d.setText(Dd::kTargetScale, L"1 :10");
        d.ok(); // refused: 4003
        d.setText(Dd::kTargetScale, L"1:1");
        d.click(Dd::kInsertTemplate);
        d.ok(); // refused: the default template's file is missing, 4006
        d.click(Dd::kInsertBlock);
        d.ok();
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], detachTestText(4003));
    EXPECT_EQ(boxes[1], detachTestText(4006));
    dialog.collectResults();
    EXPECT_EQ(dialog.mInsertIn, 0);
    EXPECT_TRUE(dialog.mScaleDetail);
    EXPECT_DOUBLE_EQ(dialog.mScaleFactor, 100.0) << "1:1 over 1:100";
    EXPECT_EQ(std::wstring(dialog.mLabel.GetString()), detachTestText(5007) + L" 01");
    EXPECT_TRUE(dialog.mBold) << "the default format is bold";
    EXPECT_FALSE(dialog.mItalic);
    QzRegistry_ reg(L"D2Utilities\\Detach2D", KvDb::kForRead, L"", false);
    CString target;
    EXPECT_TRUE(reg.getString(L"Insertion Scale Target", target));
    EXPECT_EQ(std::wstring(target.GetString()), L"1:1");
    bool include = true;
    EXPECT_TRUE(reg.getBool(L"Include XRefs", include, L"1"));
    EXPECT_FALSE(include);
}

TEST_F(DetachDialogTest, TheShippedDetailTemplateIsTheDefaultAndHoldsTheDetailsLayersAndStyle) {
    const std::wstring root = DetachDialogTemplateRoot::contentRoot();
    ASSERT_FALSE(root.empty()) << "the host names its content root";
    EXPECT_EQ(root, DetachDialogTemplateRoot::localRoot()) << "both roots are the product folder";
    EXPECT_EQ(root.back(), L'\\');
    const std::wstring path = root + L"Template\\" + detachTestText(5005);
    EXPECT_EQ(std::wstring(Dd::defaultTemplatePath().GetString()), path) << "the framework's content root";
    {
        // Without the framework's service the root is LOCALROOTPREFIX.
        ASSERT_TRUE(kvrxUnregisterService(L"QelGuiBase80"));
        DetachDialogTemplateRoot restore(L"");
        DetachDialogTemplateRoot::set(L"C:\\content\\", L"C:\\local\\");
        EXPECT_EQ(std::wstring(Dd::defaultTemplatePath().GetString()), L"C:\\local\\Template\\" + detachTestText(5005));
        ASSERT_NE(kvrxRegisterService(L"QelGuiBase80"), nullptr);
        EXPECT_EQ(std::wstring(Dd::defaultTemplatePath().GetString()),
                  L"C:\\content\\Template\\" + detachTestText(5005));
    }

    // OK in mode 1 passes without a box: the template is found.
    Dd dialog;
    ui().expectDialog({L"ZevaUtilUi", Dd::kTemplateId}, [&](kvui::DialogDriver& d) {
        d.click(Dd::kInsertTemplate);
        d.ok();
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    dialog.collectResults();
    EXPECT_EQ(dialog.mInsertIn, 1);
    EXPECT_EQ(std::wstring(dialog.mTemplatePath.GetString()), path);

    KvDbDatabase templ(false, true);
    ASSERT_EQ(templ.readDwgFile(path.c_str()), Korv::eOk);
    EXPECT_EQ(templ.insunits(), 6) << "a metre drawing";
    KvDbLayerTable* layers = nullptr;
    ASSERT_EQ(templ.getLayerTable(layers), Korv::eOk);
    for (const wchar_t* name : {L"0", L"Detail", L"Detail-Marker", L"Detail-Text"})
        EXPECT_TRUE(layers->has(name)) << kv::toUtf8(name);
    (void)layers->close();
    KvDbTextStyleTable* styles = nullptr;
    ASSERT_EQ(templ.getTextStyleTable(styles), Korv::eOk);
    EXPECT_TRUE(styles->has(L"Detail-Marker"));
    (void)styles->close();
}

TEST_F(DetachDialogTest, WithoutScalingTheFactorIsOne) {
    Dd dialog;
    ui().expectDialog({L"ZevaUtilUi", Dd::kTemplateId}, [&](kvui::DialogDriver& d) {
        EXPECT_EQ(d.checked(Dd::kScaleDetail), 0) << "scaling is off by default";
        EXPECT_EQ(d.text(Dd::kFactor), L"10.00");
        d.ok();
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    dialog.collectResults();
    EXPECT_FALSE(dialog.mScaleDetail);
    EXPECT_DOUBLE_EQ(dialog.mScaleFactor, 1.0);
}

TEST_F(DetachDialogTest, ANameOfBlanksOrABarKeepsTheDialogOpen) {
    std::vector<std::wstring> boxes;
    collectBoxes(boxes, 2);
    Dd dialog;
    ui().expectDialog({L"ZevaUtilUi", Dd::kTemplateId}, [&](kvui::DialogDriver& d) {
        d.setText(Dd::kName, L"   ");
        d.ok();
        d.setText(Dd::kName, L"A|B");
        d.ok();
        d.cancel();
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], detachTestText(4005));
    EXPECT_EQ(boxes[1], QelResMgr::getString(L"ZevaBaseUi", 10440));
}

} // namespace

namespace {

// The detach manager keeps its values from run to run; a run changes only what it sets.
TEST(DetachManager, KeepsTheLabelTheFlatBasePointAndTheTranslationInXY) {
    QzUiDetachManager* manager = QzUiDetachManager::instance();
    ASSERT_EQ(manager, QzUiDetachManager::instance());
    EXPECT_EQ(std::wstring(manager->getLabel().GetString()), L"Detail");
    manager->setLabel(L"");
    EXPECT_EQ(std::wstring(manager->getLabel().GetString()), L"Detail") << "an empty label changes nothing";
    manager->setLabel(L"D 01");
    EXPECT_EQ(std::wstring(manager->getLabel().GetString()), L"D 01");
    manager->setBasePoint(KvGePoint3d(1, 2, 3));
    EXPECT_TRUE(manager->basePoint.isEqualTo(KvGePoint3d(1, 2, 0)));
    manager->setTranslation(KvGePoint3d::kOrigin, KvGePoint3d(5, 7, 3));
    KvGePoint3d moved = KvGePoint3d::kOrigin;
    moved.transformBy(manager->transform);
    EXPECT_TRUE(moved.isEqualTo(KvGePoint3d(-5, -7, 0)));
    manager->clearEntities();
    EXPECT_TRUE(manager->entities.empty());
    manager->entities.emplace(KvDbObjectId(), new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
    manager->clearEntities();
    EXPECT_TRUE(manager->entities.empty());
    KvGePlane plane;
    QelDispRepManager::setCurrentViewDirection(KvGeVector3d(0, -2, 0));
    manager->computeViewPlane(plane);
    EXPECT_TRUE(plane.normal().isEqualTo(KvGeVector3d(0, -1, 0)));
    QelDispRepManager::setCurrentViewDirection(KvGeVector3d::kZAxis);
}

} // namespace

#include "ZevaUtilUi/ZevaUiAppD2utilities.h"

namespace {

TEST_F(DetachDialogTest, TheDrawingChoiceStartsAmongTheProjectsAndTheTemplateChoiceAtTheDefault) {
    const std::wstring folder = ZevaUiAppD2utilities::getApp()->appFolder();
    ASSERT_GE(folder.size(), 2u);
    ASSERT_EQ(folder.back(), L'\\');
    const std::wstring parent = folder.substr(0, folder.find_last_of(L'\\', folder.size() - 2));
    EXPECT_EQ(std::wstring(Dd::projectsPattern().GetString()), parent + L"\\projects\\*.dwg");

    std::vector<std::wstring> proposed;
    for (int i = 0; i < 2; ++i)
        ui().expectFile([&proposed](const kvui::FileRequest& r) -> std::optional<std::wstring> {
            proposed.push_back(r.proposed);
            return std::nullopt; // cancelled: nothing changes
        });
    Dd dialog;
    ui().expectDialog({L"ZevaUtilUi", Dd::kTemplateId}, [&](kvui::DialogDriver& d) {
        d.click(Dd::kInsertDrawing);
        d.click(Dd::kBrowseDrawing);
        d.click(Dd::kInsertTemplate);
        d.click(Dd::kBrowseTemplate);
        d.cancel();
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(proposed.size(), 2u);
    EXPECT_EQ(proposed[0], parent + L"\\projects\\*.dwg");
    EXPECT_EQ(proposed[1], std::wstring(Dd::defaultTemplatePath().GetString()));
}

// A long drawing path shows in its text shortened with an ellipsis to its control's width: the
// start and the file name stay; after the dialog grows the text is fitted to the new width.
TEST_F(DetachDialogTest, ALongPathIsShortenedToItsControlAndFittedAgainAfterAResize) {
    std::wstring path = L"C:\\Projekte";
    for (int i = 0; i < 12; ++i) path += L"\\Bauabschnitt " + std::to_wstring(i);
    path += L"\\Detail 07.dwg";
    ui().expectFile([&](const kvui::FileRequest&) -> std::optional<std::wstring> { return path; });
    auto fitted = [](kvui::DialogDriver& d, int id) {
        HWND item = d.control(id);
        RECT client{};
        GetClientRect(item, &client);
        HDC dc = GetDC(item);
        HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageW(item, WM_GETFONT, 0, 0));
        HGDIOBJ before = font != nullptr ? SelectObject(dc, font) : nullptr;
        const std::wstring text = d.text(id);
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        if (before != nullptr) SelectObject(dc, before);
        ReleaseDC(item, dc);
        return std::make_pair(text, size.cx <= client.right - client.left);
    };
    Dd dialog;
    ui().expectDialog({L"ZevaUtilUi", Dd::kTemplateId}, [&](kvui::DialogDriver& d) {
        d.click(Dd::kInsertDrawing);
        d.click(Dd::kBrowseDrawing);
        const auto [shown, fits] = fitted(d, Dd::kDrawingPath);
        EXPECT_TRUE(fits) << "the text fits its control";
        EXPECT_NE(shown, path);
        EXPECT_EQ(shown.rfind(L"C:\\Projekte", 0), 0u) << kv::toUtf8(shown);
        EXPECT_NE(shown.find(L"...\\Detail 07.dwg"), std::wstring::npos) << kv::toUtf8(shown);
        RECT r{};
        GetWindowRect(d.window(), &r);
        d.resize(r.right - r.left + 400, r.bottom - r.top);
        const auto [wider, stillFits] = fitted(d, Dd::kDrawingPath);
        EXPECT_TRUE(stillFits);
        EXPECT_GE(wider.size(), shown.size()) << "a wider control shows at least as much";
        d.cancel();
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(std::wstring(dialog.mDrawingPath.GetString()), path) << "the setting keeps the whole path";
}

} // namespace
