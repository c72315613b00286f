// The display-properties page over walls: the source level and the modified
// flag, the grid's columns by representation, the others dialog.
#include <gtest/gtest.h>

#include "FrameworkDialogFixture.h"
#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/QzDispCompData.h"
#include "ZevaBaseUi/QzUiDispPropGrid.h"
#include "ZevaBaseUi/QzUiDispPropPage.h"
#include "ZevaBaseUi/QzUiDispRepsCombo1.h"
#include "ZevaBaseUi/QzUiEnumCombo.h"
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "qelarch/QelDbWall.h"
#include "qeldisplay/QelDispRepManager.h"

namespace {

class WallDispPage : public QzUiDispPropPage {
public:
    WallDispPage() : QzUiDispPropPage(L"", QelDbWall::desc()) {
        if (auto* source = dynamic_cast<QzUiEnumCombo<QzDispPropSourceData::Source>*>(getProperty(kSourceCombo))) {
            source->registerString(zeva::ui::text(10549), QzDispPropSourceData::kSysDef);
            source->registerString(L"Stil", QzDispPropSourceData::kStyle);
            source->registerString(L"Objekt", QzDispPropSourceData::kEntity);
            source->setVal(QzDispPropSourceData::kSysDef);
        }
    }
    unsigned getHelpId() override { return 12000 + getId(); }
    bool showOthersDialog(const CString&, QzDbPropsData*) override {
        ++othersShown;
        return true;
    }
    bool hasOthers(const CString&) override { return true; }
    using QzUiDispPropPage::OnKillActive;
    QzUiDispPropGrid* grid() { return dynamic_cast<QzUiDispPropGrid*>(getProperty(kGrid)); }
    CString representation() {
        auto* reps = dynamic_cast<QzUiDispRepsCombo1*>(getProperty(kRepCombo));
        return reps ? reps->getVal() : CString();
    }
    int othersShown = 0;
};

class DispSheet : public QzUiPropertySheet {
public:
    DispSheet() : QzUiPropertySheet(nullptr, 0, 10008) {
        enableMruAndPreview(false);
        page = new WallDispPage();
        AddPage(page);
        addProperty(page);
    }
    void childWasChanged(QzUiAbstractProperty*, unsigned int) override {}
    WallDispPage* page;
};

class DispPropPageTest : public FrameworkDialogFixture {
protected:
    void SetUp() override {
        FrameworkDialogFixture::SetUp();
        ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(mDb.get()), Korv::eOk);
        QzDbDispPropsManager::instance().createDisplayPropsTree();
        // The sheet reads the class before it builds its pages.
        QzDbTree* node = nullptr;
        ASSERT_EQ(QzDbDispPropsManager::instance().readClassFromDwg(QelDbWall::desc(), node, false), Korv::eOk);
    }
    void TearDown() override {
        QzDbDispPropsManager::instance().createDisplayPropsTree();
        FrameworkDialogFixture::TearDown();
    }
    void run(DispSheet& sheet, const std::function<void(kvui::DialogDriver&)>& act) {
        ui().expectDialog({zeva::ui::kResourceModule, static_cast<int>(QzUiDispPropPage::kTemplate)}, act);
        (void)sheet.DoModal();
    }
};

TEST_F(DispPropPageTest, SourceChangesMarkThePageAndTheGridFollowsTheRepresentation) {
    DispSheet sheet;
    WallDispPage& page = *sheet.page;
    run(sheet, [&](kvui::DialogDriver& d) {
        ASSERT_NE(page.grid(), nullptr);
        const int reps = static_cast<int>(::SendMessageW(d.control(QzUiDispPropPage::kRepCombo), CB_GETCOUNT, 0, 0));
        ASSERT_GT(reps, 0);
        for (int i = 0; i < reps; ++i) {
            d.select(QzUiDispPropPage::kRepCombo, i);
            const CString rep = page.representation();
            SCOPED_TRACE(rep.GetString());
            const bool hatches = QzDbDispPropsManager::instance().hasHatchComponents(rep);
            EXPECT_EQ(page.grid()->columns(), hatches ? 12 : 8);
            EXPECT_EQ(page.getCurrentSource(), QzDispPropSourceData::kSysDef);
        }
        page.setModified(false);
        d.select(QzUiDispPropPage::kSourceCombo, zeva::ui::text(10549).GetString());
        EXPECT_FALSE(page.isModified()) << "the same source again changes nothing";
        // A grid edit at the drawing-default level leaves the flag.
        page.childWasChanged(page.grid(), 0);
        EXPECT_FALSE(page.isModified());
        d.select(QzUiDispPropPage::kSourceCombo, L"Stil");
        EXPECT_TRUE(page.isModified());
        EXPECT_EQ(page.getCurrentSource(), QzDispPropSourceData::kStyle);
        EXPECT_EQ(QzDbDispPropsManager::instance().getCurrentSource(page.representation(), true),
                  QzDispPropSourceData::kStyle)
            << "the manager took the level";
        page.setModified(false);
        page.childWasChanged(page.grid(), 0);
        EXPECT_TRUE(page.isModified()) << "an edit at style level";
        // The others dialog at style level marks the page.
        page.setModified(false);
        d.click(QzUiDispPropPage::kOthersButton);
        EXPECT_EQ(page.othersShown, 1);
        EXPECT_TRUE(page.isModified());
        d.cancel();
    });
}

TEST_F(DispPropPageTest, LeavingThePageCommitsTheOpenCellEditOrStays) {
    DispSheet sheet;
    WallDispPage& page = *sheet.page;
    int refusals = 0;
    run(sheet, [&](kvui::DialogDriver& d) {
        QzUiDispPropGrid* grid = page.grid();
        ASSERT_NE(grid, nullptr);
        ASSERT_GT(grid->rows(), 1);
        const QzCellID scale(1, grid->columnOf(QzUiDispPropGrid::colLinetypeScale));
        auto type = [&](const wchar_t* text) {
            grid->setCurrentCell(scale);
            grid->beginInPlaceEdit(scale, 1);
            HWND editor = ::GetDlgItem(grid->GetSafeHwnd(), QzUiGridCtrl::kEditorId);
            ASSERT_NE(editor, nullptr);
            ::SetWindowTextW(editor, text);
        };
        ui().expectMessageBox([&](const kvui::MessageBoxRequest&) {
            ++refusals;
            return IDOK;
        });
        type(L"-1");
        EXPECT_FALSE(page.OnKillActive()) << "a refused value keeps the page";
        EXPECT_EQ(refusals, 1);
        ASSERT_TRUE(grid->isEditControlCreated()) << "the editor stays open";
        ::SetWindowTextW(::GetDlgItem(grid->GetSafeHwnd(), QzUiGridCtrl::kEditorId), L"4");
        EXPECT_TRUE(page.OnKillActive());
        EXPECT_FALSE(grid->isEditControlCreated());
        QzDispCompData* copy = nullptr;
        ASSERT_TRUE(grid->getVal()->getDataAt(0, copy));
        std::unique_ptr<QzDispCompData> owned(copy);
        auto* ent = dynamic_cast<QzDispCompEntData*>(copy);
        ASSERT_NE(ent, nullptr);
        EXPECT_NEAR(ent->linetypeScale, 4.0, 1e-12) << "the edit was committed";
        d.cancel();
    });
}

} // namespace
