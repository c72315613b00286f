// The material definition sheet through editMaterialDefinition: Cancel and OK,
// the starting definition, the save question when another definition is
// chosen, deleting the shown one; the other page's render materials and
// material data; the material page opening the sheet for its first selected row.
#include <gtest/gtest.h>

#include <memory>

#include "FrameworkDialogFixture.h"
#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/QzDbMaterialDisplayManager.h"
#include "ZevaBaseDb/QzDbMaterialManager.h"
#include "ZevaBaseDb/QzDbOtherData.h"
#include "ZevaBaseUi/QzUiBaseUiDialogManager.h"
#include "ZevaBaseUi/QzUiMaterialAssignGrid.h"
#include "ZevaBaseUi/QzUiMaterialDefPropSheet.h"
#include "ZevaBaseUi/QzUiMaterialMainPage.h"
#include "ZevaBaseUi/QzUiMaterialOtherPage.h"
#include "ZevaBaseUi/QzUiMaterialPage.h"
#include "kvdb/KvDbMaterial.h"
#include "kvdb/kvdb.h"
#include "qelarch/QelDbMaterialDef.h"
#include "qeldisplay/QelDispPropsOverrides.h"
#include "qeldisplay/QelDispRepManager.h"

namespace {

QzDbDispPropsManager& base() { return QzDbMaterialDisplayManager::baseInstance(); }

const kvui::DialogKey kSheetKey{zeva::ui::kResourceModule, static_cast<int>(QzUiMaterialMainPage::kTemplate)};

class MaterialDefSheetTest : public FrameworkDialogFixture {
protected:
    void SetUp() override {
        FrameworkDialogFixture::SetUp();
        ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(mDb.get()), Korv::eOk);
        base().createDisplayPropsTree();
        mStandard = definition(L"Standard");
        mConcrete = definition(L"Beton");
        mWood = definition(L"Holz");
    }
    void TearDown() override {
        base().createDisplayPropsTree();
        FrameworkDialogFixture::TearDown();
    }
    KvDbObjectId definition(const wchar_t* name) {
        KvDbObjectId id;
        EXPECT_EQ(QelDbMaterialDef::create(mDb.get(), name, L"", id), Korv::eOk);
        return id;
    }
    static QzUiMaterialDefPropSheet* sheetOf(kvui::DialogDriver& d) {
        return dynamic_cast<QzUiMaterialDefPropSheet*>(CWnd::FromHandlePermanent(d.window()));
    }
    static int overrides(const KvDbObjectId& id) {
        KvDbObject* def = nullptr;
        if (kvdbOpenObject(def, id, KvDb::kForRead) != Korv::eOk) return -1;
        const int n = qeldisplay::numDispPropsOverrides(def);
        def->close();
        return n;
    }
    bool edit(KvDbObjectId& id, const std::function<void(kvui::DialogDriver&)>& act) {
        ui().expectDialog(kSheetKey, act);
        return QzUiBaseUiDialogManager::instance().editMaterialDefinition(nullptr, id);
    }
    KvDbObjectId mStandard, mConcrete, mWood;
};

TEST_F(MaterialDefSheetTest, CancelKeepsTheIdAndTheRegistryAndResetsTheTree) {
    KvDbObjectId id = mConcrete;
    EXPECT_FALSE(edit(id, [&](kvui::DialogDriver& d) {
        EXPECT_EQ(d.text(QzUiMaterialMainPage::kStyleCombo), L"Beton");
        QzUiMaterialDefPropSheet* sheet = sheetOf(d);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->getId(), QzUiMaterialDefPropSheet::kSheetId);
        EXPECT_EQ(sheet->getHelpId(), 22008u);
        EXPECT_EQ(CString(d.caption().c_str()), zeva::ui::text(QzUiMaterialDefPropSheet::kCaption));
        EXPECT_EQ(sheet->mainPage()->getHelpId(), 13002u);
        EXPECT_EQ(sheet->otherPage()->getHelpId(), 24027u);
        d.select(QzUiMaterialMainPage::kStyleCombo, L"Holz");
        d.cancel();
    }));
    EXPECT_EQ(id, mConcrete);
    EXPECT_EQ(stored(L"Material Definition", L"Style"), CString(L"<missing>"));
    int64_t index = -1;
    EXPECT_EQ(base().findClassNode(QelDbMaterialDef::desc(), index), nullptr) << "the tree is reset";
}

TEST_F(MaterialDefSheetTest, ANullIdOpensTheStandardDefinitionAndOkGivesTheChosenOne) {
    KvDbObjectId id;
    EXPECT_TRUE(edit(id, [&](kvui::DialogDriver& d) {
        EXPECT_EQ(d.text(QzUiMaterialMainPage::kStyleCombo), L"Standard");
        d.select(QzUiMaterialMainPage::kStyleCombo, L"Holz");
        d.ok();
    }));
    EXPECT_EQ(id, mWood);
    EXPECT_EQ(stored(L"Material Definition", L"Style"), CString(L"Holz"));
    KvDbObjectId last;
    ASSERT_TRUE(QzUiBaseUiDialogManager::instance().getLastMaterialDefinition(last));
    EXPECT_EQ(last, mWood);
    int64_t index = -1;
    EXPECT_EQ(base().findClassNode(QelDbMaterialDef::desc(), index), nullptr);
}

// Edits at the definition's own level, then another definition is chosen.
TEST_F(MaterialDefSheetTest, TheSaveQuestionStoresDropsOrReturns) {
    struct Case {
        int answer;
        int overridesOfConcrete;
        const wchar_t* shownAfter;
        bool modifiedAfter;
    };
    const Case cases[] = {{IDYES, 1, L"Holz", false}, {IDNO, 0, L"Holz", false}, {IDCANCEL, 0, L"Beton", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // A fresh drawing's definition has no own level yet.
        const KvDbObjectId concrete = definition(c.answer == IDYES  ? L"Beton1"
                                                 : c.answer == IDNO ? L"Beton2"
                                                                    : L"Beton3");
        KvDbObjectId id = concrete;
        const CString name = c.answer == IDYES ? L"Beton1" : c.answer == IDNO ? L"Beton2" : L"Beton3";
        int asked = 0;
        EXPECT_FALSE(edit(id, [&](kvui::DialogDriver& d) {
            QzUiMaterialMainPage* main = sheetOf(d)->mainPage();
            ASSERT_EQ(d.text(QzUiMaterialMainPage::kStyleCombo), std::wstring(name.GetString()));
            EXPECT_FALSE(main->isModified());
            d.select(QzUiMaterialMainPage::kSourceCombo, zeva::ui::text(10599).GetString());
            EXPECT_TRUE(main->isModified()) << "the definition's own level now governs";
            ui().expectMessageBox([&](const kvui::MessageBoxRequest& box) {
                ++asked;
                EXPECT_EQ(CString(box.text.c_str()), zeva::ui::text(10429));
                return c.answer;
            });
            d.select(QzUiMaterialMainPage::kStyleCombo, L"Holz");
            EXPECT_EQ(d.text(QzUiMaterialMainPage::kStyleCombo), c.shownAfter == std::wstring(L"Beton")
                                                                     ? std::wstring(name.GetString())
                                                                     : std::wstring(c.shownAfter));
            EXPECT_EQ(main->isModified(), c.modifiedAfter);
            d.cancel();
        }));
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(overrides(concrete) > 0, c.overridesOfConcrete > 0) << "Yes stores the edits under the old name";
        EXPECT_EQ(overrides(mWood), 0);
        EXPECT_EQ(id, concrete);
    }
}

TEST_F(MaterialDefSheetTest, DeletingTheShownDefinitionSwitchesToTheStandardOne) {
    KvDbObjectId id = mWood;
    EXPECT_TRUE(edit(id, [&](kvui::DialogDriver& d) {
        ui().expectMessageBox(IDYES);
        d.click(QzUiMaterialMainPage::kDelete);
        EXPECT_EQ(d.text(QzUiMaterialMainPage::kStyleCombo), L"Standard");
        EXPECT_EQ(::SendMessageW(d.control(QzUiMaterialMainPage::kStyleCombo), CB_FINDSTRINGEXACT,
                                 static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"Holz")),
                  CB_ERR);
        d.ok();
    }));
    EXPECT_EQ(id, mStandard);
    EXPECT_TRUE(mWood.isErased());
}

TEST_F(MaterialDefSheetTest, RenderMaterialsAreCollatedAfterTheNoMaterialEntry) {
    // The dictionary's own order is by code: "Ölfarbe" would come last.
    for (const wchar_t* name : {L"Zink", L"Olive", L"Ölfarbe", L"Glas & Stahl"}) {
        KvDbObjectId id;
        ASSERT_EQ(KvDbMaterial::create(mDb.get(), name, id), Korv::eOk);
    }
    KvDbObjectId id = mConcrete;
    (void)edit(id, [&](kvui::DialogDriver& d) {
        ASSERT_TRUE(d.page(1));
        for (int combo : {12181, 12182, 12183}) {
            SCOPED_TRACE(combo);
            const HWND h = d.control(combo);
            ASSERT_EQ(::SendMessageW(h, CB_GETCOUNT, 0, 0), 5);
            const wchar_t* expected[] = {nullptr, L"Glas & Stahl", L"Ölfarbe", L"Olive", L"Zink"};
            wchar_t text[64];
            ::SendMessageW(h, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
            EXPECT_EQ(CString(text), zeva::ui::text(10602));
            for (int i = 1; i < 5; ++i) {
                ::SendMessageW(h, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
                EXPECT_STREQ(text, expected[i]);
            }
            EXPECT_GE(::SendMessageW(h, CB_GETDROPPEDWIDTH, 0, 0), 0);
        }
        d.cancel();
    });
}

TEST_F(MaterialDefSheetTest, TheOtherPageLoadsAndStoresTheShownComponentsMaterialData) {
    KvDbObjectId render;
    ASSERT_EQ(KvDbMaterial::create(mDb.get(), L"Eiche", render), Korv::eOk);
    KvDbObjectId id = mConcrete;
    (void)edit(id, [&](kvui::DialogDriver& d) {
        QzUiMaterialDefPropSheet* sheet = sheetOf(d);
        QzUiMaterialMainPage* main = sheet->mainPage();
        d.select(QzUiMaterialMainPage::kSourceCombo, zeva::ui::text(10599).GetString());
        ASSERT_NE(main->getCurrentData(), nullptr);
        ASSERT_TRUE(d.page(1)) << "the shown component carries material data";
        EXPECT_EQ(d.text(QzUiMaterialOtherPage::kSurfaceMaterial), std::wstring(zeva::ui::text(10602).GetString()));
        QzUiMaterialOtherPage* other = sheet->otherPage();
        other->setModified(false);
        d.check(QzUiMaterialOtherPage::kTop);
        d.select(QzUiMaterialOtherPage::kSurfaceMaterial, L"Eiche");
        d.select(QzUiMaterialOtherPage::kMapping, zeva::ui::text(10603).GetString());
        EXPECT_TRUE(other->isModified()) << "at the definition's own level";
        ASSERT_TRUE(d.page(0));
        std::unique_ptr<QzDbAbstractOtherData> stored(main->getCurrentData()->otherData());
        auto* material = dynamic_cast<QzDbDispPropsMaterialOther*>(stored.get());
        ASSERT_NE(material, nullptr);
        EXPECT_TRUE(material->top());
        EXPECT_FALSE(material->bottom());
        EXPECT_EQ(material->materialId(), render);
        EXPECT_TRUE(material->cutSurfaceMaterialId().isNull());
        EXPECT_EQ(material->mappingType(), 2);
        d.ok();
    });
    KvDbObject* def = nullptr;
    ASSERT_EQ(kvdbOpenObject(def, mConcrete, KvDb::kForRead), Korv::eOk);
    ASSERT_GE(qeldisplay::numDispPropsOverrides(def), 1) << "OK wrote the definition's own level";
    QelDbDispPropsMaterial* props = nullptr;
    ASSERT_EQ(kvdbOpenObject(props, qeldisplay::dispPropsOverrideAt(def, 0)->dispPropsId(), KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(props->materialId(), render);
    props->close();
    def->close();
}

TEST_F(MaterialDefSheetTest, AtTheDrawingDefaultLevelEditsLeaveTheFlags) {
    KvDbObjectId id = mConcrete;
    (void)edit(id, [&](kvui::DialogDriver& d) {
        QzUiMaterialDefPropSheet* sheet = sheetOf(d);
        QzUiMaterialMainPage* main = sheet->mainPage();
        ASSERT_EQ(main->getCurrentSource(), QzDispPropSourceData::kSysDef);
        main->childWasChanged(main->getProperty(QzUiMaterialMainPage::kGrid), 0);
        EXPECT_FALSE(main->isModified());
        ASSERT_TRUE(d.page(1));
        d.check(QzUiMaterialOtherPage::kBack);
        EXPECT_FALSE(sheet->otherPage()->isModified());
        d.cancel();
    });
}

// ---- the material page --------------------------------------------------------------------

class WallMaterialPage : public QzUiMaterialPage {
public:
    bool selectStyle(const CString&) override { return true; }
    int getGridFlags() override { return 14; }
    QzUiMaterialAssignGrid* grid() { return dynamic_cast<QzUiMaterialAssignGrid*>(getProperty(kGrid)); }
};

class MaterialPageSheet : public QzUiPropertySheet {
public:
    MaterialPageSheet() : QzUiPropertySheet(nullptr, 0, 10008) {
        enableMruAndPreview(false);
        page = new WallMaterialPage();
        AddPage(page);
        addProperty(page);
    }
    void childWasChanged(QzUiAbstractProperty*, unsigned int) override {}
    WallMaterialPage* page;
};

TEST_F(MaterialDefSheetTest, TheMaterialPageReplacesOnlyTheFirstSelectedRowsMaterial) {
    QzDbMaterialData data;
    for (const wchar_t* comp : {L"Kern", L"Putz", L"Daemmung"}) {
        data.compNames.Add(comp);
        data.materialNames.Add(L"Beton");
        data.compIndices.append(data.length());
        data.sources.Add(QzDbMaterialCompData::kStyle);
    }
    MaterialPageSheet sheet;
    sheet.setMaterialData(&data);
    ASSERT_NE(sheet.getMaterialData(), nullptr);
    EXPECT_EQ(sheet.getMaterialData()->length(), 3);
    EXPECT_EQ(sheet.page->getHelpId(), 24026u);
    ui().expectDialog({zeva::ui::kResourceModule, static_cast<int>(QzUiMaterialPage::kTemplate)},
                      [&](kvui::DialogDriver& d) {
                          QzUiMaterialAssignGrid* grid = sheet.page->grid();
                          ASSERT_NE(grid, nullptr);
                          EXPECT_EQ(grid->columns(), 3) << "the page's flags reach the grid";
                          // No row: the sheet starts on the definition used last; the grid stays.
                          store(L"Material Definition", L"Style", L"Holz");
                          ui().expectDialog(kSheetKey, [&](kvui::DialogDriver& inner) {
                              EXPECT_EQ(inner.text(QzUiMaterialMainPage::kStyleCombo), L"Holz");
                              inner.select(QzUiMaterialMainPage::kStyleCombo, L"Standard");
                              inner.ok();
                          });
                          d.click(QzUiMaterialPage::kDefinitionButton);
                          for (int i = 0; i < 3; ++i) EXPECT_EQ(grid->getVal().materialNames[i], CString(L"Beton"));
                          // Rows 1 and 2: the sheet opens on row 1's material, only that row changes.
                          grid->setSelectedRange(QzCellRange(1, 0, 2, grid->columns() - 1));
                          ui().expectDialog(kSheetKey, [&](kvui::DialogDriver& inner) {
                              EXPECT_EQ(inner.text(QzUiMaterialMainPage::kStyleCombo), L"Beton");
                              inner.select(QzUiMaterialMainPage::kStyleCombo, L"Holz");
                              inner.ok();
                          });
                          d.click(QzUiMaterialPage::kDefinitionButton);
                          EXPECT_EQ(grid->getVal().materialNames[0], CString(L"Holz"));
                          EXPECT_EQ(grid->getVal().materialNames[1], CString(L"Beton"));
                          EXPECT_EQ(grid->getVal().materialNames[2], CString(L"Beton"));
                          d.cancel();
                      });
    (void)sheet.DoModal();
}

} // namespace
