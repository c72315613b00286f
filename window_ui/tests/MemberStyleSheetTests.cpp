// The member-style sheet, its dialog manager and the member style store, driven
// through the UI driver on a millimetre drawing with the styles "Stahl" and
// "Holz": the recently used styles in the registry, the member record written
// back after OK, the last column style, editStyle's write-back to the members
// of the edited style only, and the style store's refusals.
#include <gtest/gtest.h>

#include <set>

#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseDb/QzDbMaterialManager.h"
#include "ZevaBaseDb/QzDbStrStyleData.h"
#include "ZevaBaseDb/QzDbTree.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/QzUiDispRepsCombo1.h"
#include "ZevaBaseUi/QzUiEnumCombo.h"
#include "ZevaBaseUi/QzUiSaveDlg.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaWindowDb/QzDbStrData.h"
#include "ZevaWindowDb/QzDbStrManager.h"
#include "ZevaWindowUi/JnUiCmdWindow.h"
#include "ZevaWindowUi/QzUiStructuralMembersDispPropsPage.h"
#include "ZevaWindowUi/QzUiStructuralMembersMaterialPage.h"
#include "ZevaWindowUi/QzUiStructuralMembersSheet.h"
#include "ZevaWindowUi/QzUiStructuralMembersStyleGrid.h"
#include "ZevaWindowUi/QzUiStructureDialogManager.h"
#include "kvbase/WriteFailure.h"
#include "kvbase/strings.h"
#include "kvdb/KvDbDatabase.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdDisplay.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelDbLayerKeyStyle.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbProfileDef.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelStyleSupport.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qelbase/QelDict.h"
#include "qelbase/QelResMgr.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDispRepManager.h"
#include "qelprofile/QelGeRing.h"
#include "testkit/HostFixture.h"
#include "testkit/ModelSpace.h"

namespace {

using Driver = kvui::DialogDriver;

// Records every object of the drawing opened for write.
struct WriteOpens : KvDbDatabaseReactor {
    void objectOpenedForModify(const KvDbDatabase*, const KvDbObject* obj) override {
        ids.insert(obj->objectId());
        classes += std::string(classes.empty() ? "" : ", ") + kv::toUtf8(obj->isA()->name());
    }
    std::set<KvDbObjectId> ids;
    std::string classes; ///< what was opened, for a failure's message
};

class MemberStyleSheetTest : public testkit::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        ASSERT_TRUE(loadModule(L"ZevaWindowUi"));
        std::wstring error;
        ASSERT_TRUE(runScriptText("@new\n", &error)) << kv::toUtf8(error);
        db = kvdbHostApplicationServices()->workingDatabase();
        ASSERT_EQ(db->setInsunits(4), Korv::eOk) << "a millimetre drawing";
        for (const wchar_t* name : {L"Stahl", L"Holz"}) {
            QzDbStrStyleData record;
            record.name = name;
            ASSERT_TRUE(store().saveStyle(record, QelsDbMemberStyle::desc())) << kv::toUtf8(name);
        }
    }
    static QzUiStructureStyleManager& store() { return QzUiStructureStyleManager::instance(); }
    static QzUiStructureDialogManager& manager() { return QzUiStructureDialogManager::instance(); }
    KvDbObjectId styleId(const wchar_t* name) {
        KvDbObjectId id;
        (void)QzUiStyleManager::instance().getStyleId(QelsDbMemberStyle::desc(), name, id, nullptr);
        return id;
    }
    KvDbObjectId addMember(const KvDbObjectId& style) {
        auto* member = new QelsDbMember;
        EXPECT_EQ(member->set(KvGePoint3d(5, 5, 0), KvGePoint3d(5, 5, 3000), QelsDbMember::kColumn), Korv::eOk);
        EXPECT_EQ(member->setStyleId(style), Korv::eOk);
        return testkit::addEntity(db, member);
    }
    static CString mruEntry(int i) {
        QzRegistry_ reg(L"StructuralMembers\\Dialog\\MRU", KvDb::kForRead, CString(), false);
        CString name, value;
        name.Format(L"Entry%d", i);
        if (!reg.getString(name, value)) return L"<missing>";
        return value;
    }
    static void setMruEntry(int i, const wchar_t* value) {
        QzRegistry_ reg(L"StructuralMembers\\Dialog\\MRU", KvDb::kForWrite, CString(), false);
        CString name;
        name.Format(L"Entry%d", i);
        ASSERT_TRUE(reg.setString(name, value));
    }
    // Runs the sheet on a record of `style`; `handler` answers it.
    bool runSheet(QzDbStrData& member, const KvDbObjectId& style, const std::function<void(Driver&)>& handler) {
        member.setStyleId(style);
        QzDbMaterialData materials;
        ui().expectDialog({L"ZevaWindowUi", 11019}, handler);
        return manager().showStyleSheet(0, member, materials, nullptr);
    }
    // A profile definition of a 2 x 1 rectangle in the drawing.
    KvDbObjectId addProfile(const wchar_t* name) {
        QelGeProfile profile;
        KvArray<KvGePoint2d> corners;
        for (const KvGePoint2d& p : {KvGePoint2d(0, 0), KvGePoint2d(2, 0), KvGePoint2d(2, 1), KvGePoint2d(0, 1)})
            corners.append(p);
        EXPECT_EQ(profile.appendRing(QelGeRing(corners)), Korv::eOk);
        auto* def = new QelDbProfileDef;
        EXPECT_EQ(def->setProfile(profile), Korv::eOk);
        KvDbObjectId id;
        EXPECT_EQ(QelDict(L"QEL_PROFILE_DEFS", QelDbProfileDef::desc(), db).addNewRecord(name, def, id), Korv::eOk);
        return id;
    }
    static QzUiStructuralMembersSheet* sheetOf(Driver& d) {
        CWnd* window = CWnd::FromHandlePermanent(d.window());
        while (window != nullptr && dynamic_cast<QzUiStructuralMembersSheet*>(window) == nullptr)
            window = window->GetParent();
        return dynamic_cast<QzUiStructuralMembersSheet*>(window);
    }
    static QzUiStructuralMembersStylePage* pageOf(Driver& d) {
        QzUiStructuralMembersSheet* sheet = sheetOf(d);
        return sheet != nullptr ? sheet->stylePage() : nullptr;
    }
    static bool enabled(Driver& d, int id) { return ::IsWindowEnabled(d.control(id)) != FALSE; }
    KvDbDatabase* db = nullptr;
};

TEST_F(MemberStyleSheetTest, RecentStylesRoundTripAndNamesTheDrawingLacksAreDropped) {
    setMruEntry(0, L"Holz");
    setMruEntry(1, L"Abgerissen"); // no such style in the drawing
    setMruEntry(2, L"Stahl");
    QzDbStrData member;
    member.setType(1);
    std::wstring caption;
    EXPECT_TRUE(runSheet(member, styleId(L"Stahl"), [&](Driver& d) {
        caption = d.caption();
        d.ok();
    }));
    EXPECT_EQ(caption, std::wstring(zeva::window::text(11501).GetString())) << "member type 1 takes the column caption";
    EXPECT_EQ(mruEntry(0), L"Holz");
    EXPECT_EQ(mruEntry(1), L"Stahl") << "the unknown name is skipped, the buttons keep registry order";
    for (int i = 2; i <= 8; ++i) EXPECT_EQ(mruEntry(i), L"") << "every button is written, empty ones as empty text";
    EXPECT_EQ(member.styleId(), styleId(L"Stahl"));
}

TEST_F(MemberStyleSheetTest, ATenthStyleDropsTheLastButton) {
    for (int i = 0; i <= 8; ++i) {
        CString name;
        name.Format(L"S%d", i);
        QzDbStrStyleData record;
        record.name = name;
        ASSERT_TRUE(store().saveStyle(record, QelsDbMemberStyle::desc()));
        setMruEntry(i, name);
    }
    QzDbStrData member;
    EXPECT_TRUE(runSheet(member, styleId(L"Holz"), [](Driver& d) { d.ok(); }));
    EXPECT_EQ(mruEntry(0), L"Holz") << "the new name goes first";
    EXPECT_EQ(mruEntry(1), L"S0");
    EXPECT_EQ(mruEntry(8), L"S7") << "S8 fell off the end";
}

TEST_F(MemberStyleSheetTest, OkWritesTheFixedValuesOfANewMemberInDrawingUnits) {
    struct Case {
        int insunits;
        double height;
    } cases[] = {{4, 3000.0}, {6, 3.0}};
    for (const Case& c : cases) {
        ASSERT_EQ(db->setInsunits(c.insunits), Korv::eOk);
        QzDbStrData member;
        member.setType(2);
        EXPECT_TRUE(runSheet(member, styleId(L"Holz"), [](Driver& d) { d.ok(); }));
        EXPECT_DOUBLE_EQ(member.height(), c.height);
        EXPECT_DOUBLE_EQ(member.bottomLevelElevation(), 0.0);
        EXPECT_DOUBLE_EQ(member.topLevelElevation(), 2.5) << "the top level is not converted";
        EXPECT_EQ(member.justification(), 5);
        EXPECT_EQ(member.type(), 2);
        EXPECT_EQ(member.styleId(), styleId(L"Holz"));
    }
}

TEST_F(MemberStyleSheetTest, TheMaterialPageReadsTheChosenStyleAndKeepsTheRecordsFlag) {
    QzUiStructuralMembersSheet sheet(1, nullptr, 0);
    auto* page =
        dynamic_cast<QzUiStructuralMembersMaterialPage*>(sheet.getProperty(QzUiPropertySheet::kMaterialPageId));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getGridFlags(), 14);
    EXPECT_FALSE(page->isInit()) << "the page binds at the first data exchange";
    QzDbMaterialData record;
    record.sourceEditable = false;
    record.compNames.Add(L"alt");
    record.materialNames.Add(L"Beton");
    record.compIndices.append(0);
    record.sources.Add(QzDbMaterialCompData::kNone);
    page->SetData(&record);
    EXPECT_FALSE(page->selectStyle(L"")) << "no style";
    EXPECT_FALSE(page->selectStyle(L"Abgerissen"));
    EXPECT_EQ(page->GetData()->length(), 1) << "a refused choice keeps the grid";
    EXPECT_TRUE(page->selectStyle(L"Holz"));
    const QzDbMaterialData* read = page->GetData();
    ASSERT_GE(read->length(), 1);
    EXPECT_NE(std::wstring(read->compNames[0]), L"alt") << "the style's own assignments replace the grid's";
    EXPECT_FALSE(page->GetData()->sourceEditable) << "the record's trailing flag stays";
}

TEST_F(MemberStyleSheetTest, TheDisplayPageOffersTheObjectLevelOnlyOutsideTheStyleCommand) {
    using Sources = QzUiEnumCombo<QzDispPropSourceData::Source>;
    for (int mode : {0, 2}) {
        manager().setMode(mode);
        QzUiStructuralMembersSheet sheet(1, nullptr, 0);
        QzUiStructuralMembersDispPropsPage* page = sheet.displayPage();
        ASSERT_NE(page, nullptr);
        auto* sources = dynamic_cast<Sources*>(page->getProperty(QzUiDispPropPage::kSourceCombo));
        ASSERT_NE(sources, nullptr);
        EXPECT_FALSE(sources->getStringByValue(QzDispPropSourceData::kSysDef).IsEmpty());
        EXPECT_FALSE(sources->getStringByValue(QzDispPropSourceData::kStyle).IsEmpty());
        EXPECT_EQ(sources->getStringByValue(QzDispPropSourceData::kEntity).IsEmpty(), mode == 0) << mode;
        EXPECT_FALSE(page->hasOthers(L"Abgerissen")) << "no such representation";
    }
    manager().setMode(0);
    EXPECT_EQ(QzUiStructuralMembersSheet(7, nullptr, 0).displayPage(), nullptr) << "no layer key, no page";
}

TEST_F(MemberStyleSheetTest, TheLastColumnStyleFallsBackToTheStandardStyle) {
    for (const wchar_t* stored : {L"", L"Abgerissen"}) {
        {
            QzRegistry_ reg(L"COLUMN", KvDb::kForWrite, CString(), false);
            ASSERT_TRUE(reg.setString(L"Style", stored));
        }
        QzDbStrData member;
        member.setType(0);
        manager().loadColumnSettings(member);
        std::wstring name;
        EXPECT_EQ(QelDict::recordName(member.styleId(), name), Korv::eOk);
        EXPECT_EQ(name, QelDict::standardEntryName()) << "stored name '" << kv::toUtf8(stored) << "'";
        EXPECT_EQ(member.type(), 1);
        EXPECT_EQ(member.justComponents(), 1);
    }
    // Written under "COLUMN", read under "Column": one key.
    QzDbStrData holz;
    holz.setStyleId(styleId(L"Holz"));
    manager().saveColumnSettings(holz);
    QzDbStrData read;
    manager().loadColumnSettings(read);
    EXPECT_EQ(read.styleId(), styleId(L"Holz"));
}

TEST_F(MemberStyleSheetTest, EditStyleUpdatesOnlyTheMembersOfTheEditedStyle) {
    const KvDbObjectId stahl = styleId(L"Stahl"), holz = styleId(L"Holz");
    const KvDbObjectId a = addMember(stahl), b = addMember(holz), c = addMember(stahl);
    // The drawing's setup record, which the layer controls make on first use, is no write of the sheet's.
    { const QzUiStructuralMembersSheet first(1, nullptr, 0); }
    WriteOpens opens;
    db->addReactor(&opens);
    QzDbStrData member;
    ui().expectDialog({L"ZevaWindowUi", 11019}, [](Driver& d) { d.cancel(); });
    EXPECT_EQ(manager().editStyle(stahl, member, L"Stile"), ZevaWindowUi::eSheetCancelled);
    EXPECT_TRUE(opens.ids.empty()) << "Cancel writes nothing: " << opens.classes;

    ui().expectDialog({L"ZevaWindowUi", 11019}, [](Driver& d) { d.ok(); });
    EXPECT_EQ(manager().editStyle(stahl, member, L"Stile"), Korv::eOk);
    db->removeReactor(&opens);
    EXPECT_EQ(opens.ids.count(a), 1u);
    EXPECT_EQ(opens.ids.count(c), 1u);
    EXPECT_EQ(opens.ids.count(b), 0u) << "a member of another style is only read";
    EXPECT_EQ(opens.ids.count(stahl), 1u) << "the style takes its display and materials back";
    EXPECT_EQ(manager().mode(), 0);

    EXPECT_EQ(manager().editStyle(KvDbObjectId(), member, nullptr), Korv::eNothingThere)
        << "a style that does not open: no sheet";
}

TEST_F(MemberStyleSheetTest, TheStoreRefusesEmptyNamesOtherClassesAndUnknownStyles) {
    QzDbStrStyleData record;
    record.description = L"unchanged";
    EXPECT_FALSE(store().getStyleData(record, QelsDbMemberStyle::desc())) << "empty name";
    record.name = L"Stahl";
    EXPECT_FALSE(store().getStyleData(record, QelDbWallStyle::desc())) << "not the member-style class";
    record.name = L"Abgerissen";
    EXPECT_FALSE(store().getStyleData(record, QelsDbMemberStyle::desc()));
    EXPECT_EQ(record.description, L"unchanged");
    EXPECT_FALSE(store().saveStyle(QzDbStrStyleData(), QelsDbMemberStyle::desc()));

    QzDbStrStyleData stored;
    stored.name = L"Beton";
    stored.description = L"Ortbeton";
    stored.memberType = QzDbStructureStyleData::kPolygonal;
    stored.polygonal.sideCount = 7;
    ASSERT_TRUE(store().saveStyle(stored, QelsDbMemberStyle::desc()));
    ASSERT_TRUE(store().saveStyle(stored, QelsDbMemberStyle::desc())) << "a second store updates the same style";
    QzArray<CString> names;
    ASSERT_TRUE(QzUiStyleManager::instance().getStyleNames(QelsDbMemberStyle::desc(), names, nullptr));
    int beton = 0;
    for (INT_PTR i = 0; i < names.GetSize(); ++i) beton += names[i] == L"Beton" ? 1 : 0;
    EXPECT_EQ(beton, 1);
    QzDbStrStyleData read;
    read.name = L"Beton";
    ASSERT_TRUE(store().getStyleData(read, QelsDbMemberStyle::desc()));
    EXPECT_EQ(read.description, L"Ortbeton");
    EXPECT_EQ(read.memberType, QzDbStructureStyleData::kPolygonal);
    EXPECT_EQ(read.polygonal.sideCount, 7);
}

// A member-style name whose entry is of another class (a damaged or foreign drawing) opens but
// cannot be read as a member style: the store says so instead of answering a record of defaults.
TEST_F(MemberStyleSheetTest, TheStoreRefusesAStyleEntryThatCannotBeReadAsAMemberStyle) {
    KvDbObjectId id;
    ASSERT_EQ(QelDict(qelarch::styleDictionaryName(QelsDbMemberStyle::desc()), nullptr, db)
                  .addNewRecord(L"Fremd", new QelDbWallStyle, id),
              Korv::eOk);
    QzDbStrStyleData record;
    record.name = L"Fremd";
    EXPECT_FALSE(store().getStyleData(record, QelsDbMemberStyle::desc()));
    record.name = L"Stahl";
    EXPECT_TRUE(store().getStyleData(record, QelsDbMemberStyle::desc()))
        << "the drawing's own member styles still read";
}

// A style entry that cannot be read as a member style is not loaded into the page: the page would
// show the defaults under its name, and saving would write them over the entry.
TEST_F(MemberStyleSheetTest, AStyleThatCannotBeReadIsNotLoadedIntoThePage) {
    KvDbObjectId id;
    ASSERT_EQ(QelDict(qelarch::styleDictionaryName(QelsDbMemberStyle::desc()), nullptr, db)
                  .addNewRecord(L"Fremd", new QelDbWallStyle, id),
              Korv::eOk);
    QzDbStrData member;
    bool loaded = true, reloaded = false;
    std::wstring kept;
    (void)runSheet(member, styleId(L"Stahl"), [&](Driver& d) {
        QzUiStructuralMembersStylePage* page = pageOf(d);
        ASSERT_NE(page, nullptr);
        d.type(12071, L"150");
        loaded = page->loadStyle(L"Fremd", 0);
        kept = d.text(12071);
        reloaded = page->loadStyle(L"Holz", 0);
        d.cancel();
    });
    EXPECT_FALSE(loaded);
    EXPECT_EQ(kept, L"150") << "the page keeps what it showed";
    EXPECT_TRUE(reloaded) << "a readable style still loads";
}

TEST_F(MemberStyleSheetTest, AChangedPriorityAsksWhenThePageIsLeftAndCancelKeepsIt) {
    QzDbStrData member;
    std::wstring question, kept;
    bool stillOpen = false;
    EXPECT_FALSE(runSheet(member, styleId(L"Stahl"), [&](Driver& d) {
        EXPECT_EQ(d.text(12071), L"100");
        d.type(12071, L"150");
        ui().expectMessageBox([&](const kvui::MessageBoxRequest& box) {
            question = box.text;
            return IDCANCEL;
        });
        d.ok();
        stillOpen = ::IsWindow(d.window()) != FALSE;
        kept = d.text(12071);
        d.cancel();
    }));
    EXPECT_EQ(question, std::wstring(zeva::window::baseUiText(10429).GetString()));
    EXPECT_TRUE(stillOpen) << "Cancel keeps the page";
    EXPECT_EQ(kept, L"150");
}

// A style the sheet cannot store, on Yes to "save the changes?" when the sheet's OK leaves the
// page and on "save as" over another style: the style's name and the status (320, the drawing
// refused the write open) are said in a box and on the command line and count as refused; the
// page keeps the typed priority (still 150, and asked about again when the sheet closes), and the
// stored style keeps its own (100).
TEST_F(MemberStyleSheetTest, AStyleTheSheetCannotStoreIsNamedCountedAndKeepsTheEdits) {
    const auto said = [](const wchar_t* name) {
        CString message;
        message.Format(zeva::window::text(5021).GetString(), name, 320, QelResMgr::statusText(Korv::eLockViolation));
        return std::wstring(message.GetString());
    };
    const struct Case {
        const char* what;
        bool saveAs;
        const wchar_t* name; // the style the store was asked for
    } cases[] = {{"Yes when OK leaves the page", false, L"Stahl"}, {"save as over another style", true, L"Holz"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t shown = transcript().size();
        const int refusedBefore = kv::refusedCommandCount();
        std::wstring box, kept, chosen = L"Stahl";
        bool stillOpen = false, askedAgain = false;
        QzDbStrData member;
        (void)runSheet(member, styleId(L"Stahl"), [&](Driver& d) {
            d.type(12071, L"150");
            const auto refusal = [&box](const kvui::MessageBoxRequest& request) {
                box = request.text;
                return IDOK;
            };
            if (c.saveAs) {
                ui().expectDialog({L"ZevaBaseUi", static_cast<int>(QzUiSaveDlg::kTemplate)}, [&](Driver& save) {
                    save.combo(QzUiSaveDlg::kNameCombo).type(c.name);
                    ui().expectMessageBox(IDYES); // replace the style
                    ui().expectMessageBox(refusal);
                    kvdbTestAnswerNextOpen(styleId(c.name), Korv::eLockViolation); // after the dialog's own look-ups
                    save.ok();
                });
                d.click(12051);
                kept = d.text(12071);
                chosen = d.text(12066);
                ui().expectMessageBox([&askedAgain](const kvui::MessageBoxRequest&) {
                    askedAgain = true;
                    return IDNO;
                });
                d.ok();
                return;
            }
            ui().expectMessageBox(IDYES); // save the changes?
            kvdbTestAnswerNextOpen(styleId(c.name), Korv::eLockViolation);
            ui().expectMessageBox(refusal);
            d.ok();
            stillOpen = ::IsWindow(d.window()) != FALSE;
            kept = d.text(12071);
            ui().expectMessageBox([&askedAgain](const kvui::MessageBoxRequest&) {
                askedAgain = true;
                return IDNO;
            });
            d.ok();
        });
        EXPECT_EQ(box, said(c.name));
        const std::wstring after = transcript().substr(shown);
        EXPECT_NE(after.find(said(c.name)), std::wstring::npos) << kv::toUtf8(after);
        EXPECT_EQ(kv::refusedCommandCount() - refusedBefore, 1);
        EXPECT_EQ(kept, L"150") << "the page keeps what was typed";
        EXPECT_TRUE(askedAgain) << "the edits are still pending";
        EXPECT_EQ(chosen, L"Stahl") << "the chooser names the style whose edits the page holds";
        if (!c.saveAs) {
            EXPECT_TRUE(stillOpen) << "the sheet stays open on what it could not store";
        }
        QzDbStrStyleData stored;
        stored.name = c.name;
        ASSERT_TRUE(store().getStyleData(stored, QelsDbMemberStyle::desc()));
        EXPECT_EQ(stored.priority, 100);
    }
}

TEST_F(MemberStyleSheetTest, YesAtAStyleSwitchStoresOnlyTheChosenTypesRecordUnderTheOldName) {
    QzDbStrData member;
    EXPECT_TRUE(runSheet(member, styleId(L"Stahl"), [&](Driver& d) {
        d.select(12047, 2); // the list's third entry: polygonal
        ui().expectMessageBox(IDYES);
        d.select(12066, L"Holz");
        d.ok();
    }));
    QzDbStrStyleData stahl, holz, fresh;
    stahl.name = L"Stahl";
    holz.name = L"Holz";
    ASSERT_TRUE(store().getStyleData(stahl, QelsDbMemberStyle::desc()));
    ASSERT_TRUE(store().getStyleData(holz, QelsDbMemberStyle::desc()));
    EXPECT_EQ(stahl.memberType, QzDbStructureStyleData::kPolygonal) << "stored under the style chosen before";
    EXPECT_EQ(holz.memberType, QzDbStructureStyleData::kRegular) << "the newly chosen style is only shown";
    EXPECT_EQ(member.styleId(), styleId(L"Holz"));
    EXPECT_EQ(stahl.console.count, fresh.console.count) << "the other type records are those of a new record";
}

TEST_F(MemberStyleSheetTest, TheCommandStoresTheColumnStyleOnlyAfterOk) {
    const auto stored = [] {
        QzRegistry_ reg(L"Column", KvDb::kForRead, CString(), false);
        CString name;
        return reg.getString(L"Style", name) ? std::wstring(name.GetString()) : std::wstring(L"<missing>");
    };
    ui().expectDialog({L"ZevaWindowUi", 11019}, [](Driver& d) { d.cancel(); });
    zeva::window::editStructureStyle(KvDbObjectIdArray());
    EXPECT_EQ(stored(), L"<missing>") << "Cancel stores nothing";
    ui().expectDialog({L"ZevaWindowUi", 11019}, [](Driver& d) { d.ok(); });
    zeva::window::editStructureStyle(KvDbObjectIdArray());
    EXPECT_EQ(stored(), std::wstring(QelDict::standardEntryName()));
}

TEST_F(MemberStyleSheetTest, MembersOfTwoStylesAskBeforeTheyAreRestyled) {
    const KvDbObjectId stahl = styleId(L"Stahl"), holz = styleId(L"Holz");
    KvDbObjectIdArray ids;
    ids.append(addMember(stahl));
    ids.append(addMember(holz));
    const auto styleOf = [](const KvDbObjectId& id) {
        QelsDbMember* member = nullptr;
        if (kvdbOpenObject(member, id, KvDb::kForRead) != Korv::eOk) return KvDbObjectId();
        const KvDbObjectId style = member->styleId();
        member->close();
        return style;
    };
    std::wstring question;
    ui().expectMessageBox([&](const kvui::MessageBoxRequest& box) {
        question = box.text;
        return IDNO;
    });
    zeva::window::editStructureStyle(ids);
    EXPECT_EQ(question, std::wstring(zeva::window::baseUiText(10428).GetString()));
    EXPECT_EQ(styleOf(ids[0]), stahl);
    EXPECT_EQ(styleOf(ids[1]), holz) << "No changes nothing";

    ui().expectMessageBox(IDYES);
    ui().expectDialog({L"ZevaWindowUi", 11019}, [](Driver& d) { d.ok(); });
    zeva::window::editStructureStyle(ids);
    EXPECT_EQ(styleOf(ids[0]), styleOf(ids[1])) << "both take the style of the sheet";
    EXPECT_FALSE(styleOf(ids[0]).isNull());
}

// A plain member style of one component, as catalogues and earlier drawings bring it (no stored
// values), is turned into a regular rectangular style before the sheet opens, so that the sheet
// shows its sizes; one of two components stays plain. Cancelling the sheet keeps the conversion.
TEST_F(MemberStyleSheetTest, TheCommandConvertsPlainSingleComponentStylesBeforeItsSheet) {
    const auto plainStyle = [&](const wchar_t* name, int components) {
        KvDbObjectId id;
        EXPECT_EQ(QelDbStyle::create(db, QelsDbMemberStyle::desc(), name, id), Korv::eOk);
        QelsDbMemberStyle* style = nullptr;
        EXPECT_EQ(kvdbOpenObject(style, id, KvDb::kForWrite), Korv::eOk);
        for (int i = 0; i < components; ++i)
            style->addMemberComponent(i == 0 ? L"a" : L"b", KvDbObjectId(), KvDbObjectId());
        style->close();
        return id;
    };
    const KvDbObjectId single = plainStyle(L"Katalog", 1), twice = plainStyle(L"Doppelt", 2);
    const auto typeOf = [](const KvDbObjectId& id) {
        QzDbStrStyleData data;
        QelsDbMemberStyle* style = nullptr;
        if (kvdbOpenObject(style, id, KvDb::kForRead) != Korv::eOk) return -1;
        const Korv::ErrorStatus es = QzDbStrManager::instance().getStyleData(style, data);
        style->close();
        return es == Korv::eOk ? static_cast<int>(data.memberType) : -1;
    };
    ASSERT_EQ(typeOf(single), QzDbStructureStyleData::kFreeComponents) << "plain before the command";
    int typeAtTheSheet = -1;
    ui().expectDialog({L"ZevaWindowUi", 11019}, [&](Driver& d) {
        typeAtTheSheet = typeOf(single);
        d.cancel();
    });
    ASSERT_EQ(KvEdCommandStack::instance().runCommand(L"ZEVA_PARAMETRICALSTRUCTURESTYLE"), Korv::eOk);
    EXPECT_EQ(typeAtTheSheet, QzDbStructureStyleData::kRegular) << "converted before the sheet opened";
    EXPECT_EQ(typeOf(single), QzDbStructureStyleData::kRegular);
    EXPECT_EQ(typeOf(twice), QzDbStructureStyleData::kFreeComponents) << "two components stay plain";
}

// The member-style command edits the last column style ("Stahl"); on OK the style takes the
// sheet's display and materials and every member of the style is written. A change that does
// not get through is named with the style and the status and counts as refused (a korvex
// script run ends with status 1): the style whose open for write is refused (320), or the
// second of two members that a reader holds open (94), which is met before the first and must
// not be hidden by the first's success. Cancel and a clean run report nothing.
TEST_F(MemberStyleSheetTest, AStyleChangeThatDoesNotReachTheStyleOrAMemberIsNamedAndCountedAsFailed) {
    const KvDbObjectId stahl = styleId(L"Stahl");
    QzDbStrData column;
    column.setStyleId(stahl);
    manager().saveColumnSettings(column);
    addMember(stahl);
    const KvDbObjectId second = addMember(stahl);
    const auto said = [](int status, const wchar_t* statusText) {
        CString message;
        message.Format(zeva::window::text(5021).GetString(), L"Stahl", status, statusText);
        return std::wstring(message.GetString());
    };
    const std::wstring lead = said(0, L"").substr(0, said(0, L"").find(L"Stahl")); // up to the name
    enum Fault { kNone, kStyleRefused, kMemberHeld };
    const struct Case {
        const char* what;
        bool ok;
        Fault fault;
        std::wstring message; // empty: none
    } cases[] = {
        {"the sheet cancelled", false, kNone, L""},
        {"all written", true, kNone, L""},
        {"the style refused", true, kStyleRefused, said(320, QelResMgr::statusText(Korv::eLockViolation))},
        {"a member held by a reader", true, kMemberHeld, said(94, QelResMgr::statusText(Korv::eCannotRead))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QelsDbMember* held = nullptr;
        if (c.fault == kMemberHeld) {
            ASSERT_EQ(kvdbOpenObject(held, second, KvDb::kForRead), Korv::eOk);
        }
        const size_t shown = transcript().size();
        const int refusedBefore = kv::refusedCommandCount();
        ui().expectDialog({L"ZevaWindowUi", 11019}, [&c, stahl](Driver& d) {
            if (!c.ok) {
                d.cancel();
                return;
            }
            if (c.fault == kStyleRefused) kvdbTestAnswerNextOpen(stahl, Korv::eLockViolation);
            d.ok();
        });
        ASSERT_EQ(KvEdCommandStack::instance().runCommand(L"ZEVA_PARAMETRICALSTRUCTURESTYLE"), Korv::eOk);
        if (held != nullptr) held->close();
        const std::wstring after = transcript().substr(shown);
        if (c.message.empty()) {
            EXPECT_EQ(after.find(lead), std::wstring::npos) << kv::toUtf8(after);
        } else {
            EXPECT_NE(after.find(c.message), std::wstring::npos) << kv::toUtf8(after);
        }
        EXPECT_EQ(kv::refusedCommandCount() - refusedBefore, c.message.empty() ? 0 : 1);
    }
}

// Members of two styles handed to the member-style flow (as the modify command hands the picked
// ones) all take the sheet's style on OK. A handed member that a reader holds open cannot take it:
// the change is named with the style and the status (94) and counts as refused, and the member
// keeps its style while the other one takes the sheet's; with nothing held, nothing is reported.
TEST_F(MemberStyleSheetTest, AHandedMemberThatCannotTakeTheStyleIsNamedAndCountedAsFailed) {
    const KvDbObjectId stahl = styleId(L"Stahl"), holz = styleId(L"Holz");
    QzDbStrData column;
    column.setStyleId(stahl);
    manager().saveColumnSettings(column);
    const auto styleOf = [](const KvDbObjectId& id) {
        QelsDbMember* member = nullptr;
        if (kvdbOpenObject(member, id, KvDb::kForRead) != Korv::eOk) return KvDbObjectId();
        const KvDbObjectId style = member->styleId();
        member->close();
        return style;
    };
    CString expected;
    expected.Format(zeva::window::text(5021).GetString(), L"Stahl", 94, QelResMgr::statusText(Korv::eCannotRead));
    for (const bool hold : {true, false}) {
        SCOPED_TRACE(hold ? "the Holz member held by a reader" : "nothing held");
        KvDbObjectIdArray ids;
        ids.append(addMember(stahl));
        ids.append(addMember(holz));
        QelsDbMember* held = nullptr;
        if (hold) {
            ASSERT_EQ(kvdbOpenObject(held, ids[1], KvDb::kForRead), Korv::eOk);
        }
        const size_t shown = transcript().size();
        const int refusedBefore = kv::refusedCommandCount();
        ui().expectMessageBox(IDYES); // the two styles: restyle both
        ui().expectDialog({L"ZevaWindowUi", 11019}, [](Driver& d) { d.ok(); });
        zeva::window::editStructureStyle(ids);
        if (held != nullptr) held->close();
        const std::wstring after = transcript().substr(shown);
        EXPECT_EQ(after.find(expected.GetString()) != std::wstring::npos, hold) << kv::toUtf8(after);
        EXPECT_EQ(kv::refusedCommandCount() - refusedBefore, hold ? 1 : 0);
        EXPECT_EQ(styleOf(ids[0]), stahl);
        EXPECT_EQ(styleOf(ids[1]), hold ? holz : stahl);
    }
}

// The member layer (layer key 74) that did not exist when the command started and exists at its
// end is handed to the framework's object update; one that existed before is not.
TEST_F(MemberStyleSheetTest, ALayerMadeWhileTheSheetIsOpenGoesToTheObjectUpdate) {
    // The drawing's layer key style names the layer "S-STUETZE" for the member key.
    QelDbVarsDwgSetup* setup = nullptr;
    ASSERT_EQ(QelDbVarsDwgSetup::open(db, setup, KvDb::kForRead, true), Korv::eOk);
    const std::wstring styleName = setup->layerKeyStyleName();
    setup->close();
    QelDict styles(QelDbLayerKeyStyle::dictionaryName(), QelDbLayerKeyStyle::desc(), db);
    KvDbObjectId styleId = styles.getAt(styleName.c_str());
    if (styleId.isNull()) {
        ASSERT_EQ(styles.addNewRecord(styleName.c_str(), new QelDbLayerKeyStyle(), styleId), Korv::eOk);
    }
    {
        QelDbLayerKeyStyle* keys = nullptr;
        ASSERT_EQ(kvdbOpenObject(keys, styleId, KvDb::kForWrite), Korv::eOk);
        QelLayerKey key;
        ASSERT_EQ(key.setName(qelarch::layerKeyOfNumber(74)), Korv::eOk);
        ASSERT_EQ(key.setLayerName(L"S-STUETZE"), Korv::eOk);
        (void)keys->addKey(key);
        keys->close();
    }
    const QzDbLayerName layer(qelarch::layerKeyOfNumber(74), true, true);
    ASSERT_EQ(layer.layerName(), L"S-STUETZE");
    const std::wstring name = layer.layerName();
    ASSERT_FALSE(name.empty());
    QzDbLayerManager_& layers = QzDbLayerManager_::instance();
    KvDbObjectId before;
    ASSERT_NE(layers.getLayerId(before, name.c_str()), Korv::eOk) << "a drawing without the member layer";
    std::vector<KvDbObjectId>& updated = kvcore::displayRecord().updatedObjects;
    updated.clear();
    ui().expectDialog({L"ZevaWindowUi", 11019}, [&](Driver& d) {
        EXPECT_EQ(layers.createLayer(name.c_str(), L"", 3, L"Continuous", -3, L"", true, false, false, false, false),
                  Korv::eOk);
        d.ok();
    });
    ASSERT_EQ(KvEdCommandStack::instance().runCommand(L"ZEVA_PARAMETRICALSTRUCTURESTYLE"), Korv::eOk);
    KvDbObjectId made;
    ASSERT_EQ(layers.getLayerId(made, name.c_str()), Korv::eOk);
    ASSERT_EQ(updated.size(), 1u);
    EXPECT_EQ(updated[0], made);

    updated.clear();
    ui().expectDialog({L"ZevaWindowUi", 11019}, [](Driver& d) { d.ok(); });
    ASSERT_EQ(KvEdCommandStack::instance().runCommand(L"ZEVA_PARAMETRICALSTRUCTURESTYLE"), Korv::eOk);
    EXPECT_TRUE(updated.empty()) << "the layer existed before this run";
}

// The level nodes of the shown representation's view, by name, as "kSysDef,kStyle".
std::string levelsOfView(const CString& view) {
    int64_t index = -1;
    QzDbTree* node = QzDbDispPropsManager::instance().findCurrentView(view, index);
    if (node == nullptr) return "<no view>";
    std::string names;
    for (INT_PTR i = 0; i < node->children().GetSize(); ++i) {
        auto* child = dynamic_cast<QzDbTree*>(node->children()[i]);
        if (child == nullptr || child->name() == nullptr) continue;
        names += (names.empty() ? "" : ",") + kv::toUtf8(child->name());
        if (std::wstring(child->name()) == L"kStyle" && child->type() != 5) names += "(kind?)";
        if (std::wstring(child->name()) == L"kEntity" && child->type() != 6) names += "(kind?)";
    }
    return names;
}

TEST_F(MemberStyleSheetTest, ALevelSwitchMakesTheMissingLevelFromTheStylesOwnProperties) {
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db), Korv::eOk);
    QzDbStrData member;
    member.setStyleId(styleId(L"Stahl"));
    QzDbMaterialData materials;
    std::string first, twice, withEntity, entityOnly;
    CString view, other;
    ui().expectDialog({L"ZevaWindowUi", 11019}, [&](Driver& d) {
        ASSERT_TRUE(d.page(2)) << "the display page";
        const int reps = static_cast<int>(::SendMessageW(d.control(12133), CB_GETCOUNT, 0, 0));
        ASSERT_GE(reps, 2) << "the member representations of the drawing";
        auto* repCombo =
            dynamic_cast<QzUiDispRepsCombo1*>(sheetOf(d)->displayPage()->getProperty(QzUiDispPropPage::kRepCombo));
        ASSERT_NE(repCombo, nullptr);
        d.select(12133, 0);
        view = repCombo->getVal();
        d.select(12138, 1); // the style level
        first = levelsOfView(view);
        d.select(12138, 1);
        twice = levelsOfView(view);
        d.select(12138, 2); // the object level
        withEntity = levelsOfView(view);
        d.select(12133, 1);
        other = repCombo->getVal();
        d.select(12138, 2);
        entityOnly = levelsOfView(other);
        d.cancel();
    });
    EXPECT_FALSE(manager().showStyleSheet(2, member, materials, nullptr));
    EXPECT_EQ(first, "kSysDef,kStyle");
    EXPECT_EQ(twice, first) << "a second choice of the style level changes nothing";
    EXPECT_EQ(withEntity, "kSysDef,kStyle,kEntity");
    EXPECT_EQ(entityOnly, "kSysDef,kEntity") << "the level made from the style is the object's own";
    QelDbDispProps* props = nullptr;
    KvRxClass* viewClass = nullptr;
    CString name;
    KvDbObjectId repId;
    ASSERT_EQ(QzDbDispPropsManager::instance().findDispRepId(view, QelsDbMember::desc(), repId), Korv::eOk);
    KvRxClass* objectClass = nullptr;
    ASSERT_EQ(QzDbDispPropsManager::instance().getDispRepInfo(repId, name, viewClass, objectClass), Korv::eOk);
    ASSERT_EQ(QzDbDispPropsManager::instance().openDispProps(QzDispPropSourceData::kStyle, KvDb::kForRead,
                                                             styleId(L"Stahl"), viewClass, view, props, nullptr),
              Korv::eOk)
        << "the style carries its own properties of the representation";
    props->close();
}

// Which of the page's controls can be used: components button, type list,
// shape list, profile list, shape choice, profile choice.
std::string enabledControls(Driver& d) {
    std::string shown;
    for (int id : {12075, 12047, 12048, 12049, 12054, 12055}) shown += ::IsWindowEnabled(d.control(id)) ? '1' : '0';
    return shown;
}

TEST_F(MemberStyleSheetTest, TheControlsFollowTheTypeAndTheShapeOrProfileChoice) {
    const CString custom = zeva::window::text(QzUiStructuralMembersStylePage::kCustomShapeText);
    for (const bool withProfile : {false, true}) {
        SCOPED_TRACE(withProfile ? "a drawing with a profile definition" : "a drawing without one");
        if (withProfile) addProfile(L"Rahmen");
        QzDbStrData member;
        EXPECT_FALSE(runSheet(member, styleId(L"Stahl"), [&](Driver& d) {
            QzUiStructuralMembersStylePage* page = pageOf(d);
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(page->getGridLayout(), QzUiStructuralMembersStyleGrid::kRegularRectangular);
            EXPECT_EQ(enabledControls(d), withProfile ? "011011" : "011010")
                << "the profile choice needs a profile definition";
            d.select(12047, 5); // components
            EXPECT_EQ(enabledControls(d), "110000");
            EXPECT_EQ(page->grid()->layout(), QzUiStructuralMembersStyleGrid::kComponents);
            d.select(12047, 1); // console
            EXPECT_EQ(enabledControls(d), "010000");
            d.select(12047, 3); // regular
            if (withProfile) {
                d.click(12055);
                EXPECT_EQ(d.text(12048), std::wstring(custom.GetString())) << "the custom entry is added and chosen";
                EXPECT_EQ(enabledControls(d), "010111");
                EXPECT_EQ(page->grid()->layout(), QzUiStructuralMembersStyleGrid::kRegularProfile);
                d.click(12054);
            }
            EXPECT_EQ(::SendMessageW(d.control(12048), CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(custom.GetString())),
                      CB_ERR)
                << "the shape choice drops the custom entry";
            EXPECT_EQ(page->getGridLayout(), withProfile ? QzUiStructuralMembersStyleGrid::kRegularCircular
                                                         : QzUiStructuralMembersStyleGrid::kRegularRectangular);
            d.cancel();
        }));
    }
}

TEST_F(MemberStyleSheetTest, AProfileChoiceStoresTheCustomShapeWithItsProfileAndShowsItBack) {
    addProfile(L"Rahmen");
    const KvDbObjectId profile = addProfile(L"Winkel");
    QzDbStrData member;
    EXPECT_TRUE(runSheet(member, styleId(L"Stahl"), [&](Driver& d) {
        d.click(12055);
        d.select(12049, L"Winkel");
        ui().expectMessageBox(IDYES);
        d.ok();
    }));
    QzDbStrStyleData stored;
    stored.name = L"Stahl";
    ASSERT_TRUE(store().getStyleData(stored, QelsDbMemberStyle::desc()));
    EXPECT_EQ(stored.shapeKind, QzDbStructureStyleData::kCustom);
    EXPECT_EQ(stored.customProfileId, profile);
    EXPECT_TRUE(runSheet(member, styleId(L"Stahl"), [&](Driver& d) {
        EXPECT_EQ(d.text(12049), L"Winkel");
        EXPECT_EQ(d.checked(12055), 1);
        EXPECT_EQ(d.checked(12054), 0);
        EXPECT_EQ(d.text(12048),
                  std::wstring(zeva::window::text(QzUiStructuralMembersStylePage::kCustomShapeText).GetString()));
        EXPECT_FALSE(enabled(d, 12048));
        d.ok();
    }));
}

TEST_F(MemberStyleSheetTest, TheGridsColumnWidthsAreKeptForTheNextSheet) {
    QzDbStrData member;
    EXPECT_TRUE(runSheet(member, styleId(L"Stahl"), [&](Driver& d) {
        QzUiStructuralMembersStylePage* page = pageOf(d);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->grid()->setColumnWidth(1, 173));
        d.ok();
    }));
    int width = 0;
    bool cancelled = false;
    runSheet(member, styleId(L"Stahl"), [&](Driver& d) {
        QzUiStructuralMembersStylePage* page = pageOf(d);
        ASSERT_NE(page, nullptr);
        width = page->grid()->columnWidth(1);
        (void)page->grid()->setColumnWidth(1, 90);
        d.cancel();
        cancelled = true;
    });
    EXPECT_EQ(width, 173);
    ASSERT_TRUE(cancelled);
    runSheet(member, styleId(L"Stahl"), [&](Driver& d) {
        width = pageOf(d)->grid()->columnWidth(1);
        d.cancel();
    });
    EXPECT_EQ(width, 173) << "Cancel keeps the widths stored before";
}

} // namespace
