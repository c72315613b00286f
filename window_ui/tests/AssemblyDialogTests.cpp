// The parametric assembly dialog on a style of overall height 2000 (minimum
// infill height 250): the checks of component heights, parapets and the overall
// height, Enter in a refused field, the save question at OK, the three infills
// written and the standard parametric style's kind.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ZevaBaseUi/QzUiEdit.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaWindowDb/JnDbAssemblyStyleData.h"
#include "ZevaWindowDb/JnDbAssemblyStyleManager.h"
#include "ZevaWindowUi/JnUiCmdWindow.h"
#include "ZevaWindowUi/JnUiParamWDADialog.h"
#include "kvbase/WriteFailure.h"
#include "kvbase/strings.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvwin/user.h"
#include "qelarch/QelDbWindow.h"
#include "testkit/ModelSpace.h"
#include "qelarch/QelAssemblyStyleDicts.h"
#include "qelarch/QelDbProfileDef.h"
#include "qelbase/QelDict.h"
#include "qelprofile/QelGeRing.h"
#include "testkit/HostFixture.h"

namespace {

using Driver = kvui::DialogDriver;
using Infill = JnDbAssemblyStyleInfillData;

class AssemblyDialogTest : public testkit::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        ASSERT_TRUE(loadModule(L"ZevaWindowUi"));
        std::wstring error;
        ASSERT_TRUE(runScriptText("@new\n", &error)) << kv::toUtf8(error);
        db = kvdbHostApplicationServices()->workingDatabase();
        ASSERT_EQ(db->setInsunits(4), Korv::eOk) << "a millimetre drawing";
        KvDbObjectId made; // a creation leaves it null: the style is looked up by name
        ASSERT_EQ(JnDbAssemblyStyleManager::instance().getParametricStandardStyle(made), Korv::eOk);
        ASSERT_EQ(JnDbAssemblyStyleManager::getStandardParametricStyleName(standardName), Korv::eOk);
        KvDbObjectId standard;
        ASSERT_EQ(QelDictWindowAssemblyStyle().getIdExact(standardName.GetString(), standard), Korv::eOk);
        // "Drei": a window and a door 1000 high and a window on a parapet of 1000.
        JnDbAssemblyStyleData record;
        ASSERT_EQ(JnDbAssemblyStyleManager::instance().getStyleData(standard, record), Korv::eOk);
        record.setName(L"Drei");
        record.setType(JnDbAssemblyStyleData::kParametric);
        record.setGridType(JnDbAssemblyStyleData::kGridCustom);
        ASSERT_EQ(record.setHeight(2000), Korv::eOk);
        JnDbAssemblyStyleData::Infills infills;
        const struct {
            Infill::Type type;
            Infill::HeightParameter mode;
            double value;
        } parts[] = {{Infill::kWindow, Infill::kHeight, 1000},
                     {Infill::kDoor, Infill::kHeight, 1000},
                     {Infill::kWindow, Infill::kParapet, 1000}};
        for (const auto& p : parts) {
            Infill infill;
            infill.setType(p.type);
            infill.setWidth(800);
            infill.setHeightParameter(p.mode);
            if (p.mode == Infill::kHeight) (void)infill.setHeight(p.value, record);
            else (void)infill.setParapet(p.value, record);
            infills.Add(infill);
        }
        record.setInfills(infills);
        KvDbObjectId none;
        ASSERT_EQ(JnDbAssemblyStyleManager::instance().setStyleData(none, record, standardName.GetString()), Korv::eOk);
    }
    void TearDown() override {
        zeva::window::onlyParametricStyles() = false;
        HostFixture::TearDown();
    }
    // Runs the dialog on "Drei" (or the style named), `handler` answering it.
    INT_PTR run(const std::function<void(JnUiParamWDADialog&, Driver&)>& handler, const wchar_t* style = L"Drei") {
        JnUiParamWDADialog dialog(nullptr);
        dialog.setStyleName(style);
        ui().expectDialog({L"ZevaWindowUi", 1051}, [&](Driver& d) { handler(dialog, d); });
        return dialog.DoModal();
    }
    // The warning the next message box shows: records its text, answers `answer`.
    void expectWarning(std::vector<std::wstring>& shown, int answer = IDOK) {
        ui().expectMessageBox([&shown, answer](const kvui::MessageBoxRequest& box) {
            shown.push_back(box.text);
            return answer;
        });
    }
    static void commit(Driver& d, int id, const wchar_t* text) {
        d.type(id, text);
        d.leave();
    }
    static double value(Driver& d, int id) { return std::wcstod(d.text(id).c_str(), nullptr); }
    std::wstring warning(unsigned id, double value) {
        CString t;
        t.Format(zeva::window::text(id).GetString(), value);
        return t.GetString();
    }
    JnDbAssemblyStyleData stored(const wchar_t* name) {
        QelDictWindowAssemblyStyle dict;
        KvDbObjectId id;
        JnDbAssemblyStyleData record;
        if (dict.getIdExact(name, id) == Korv::eOk) (void)JnDbAssemblyStyleManager::instance().getStyleData(id, record);
        return record;
    }

    KvDbDatabase* db = nullptr;
    CString standardName;
};

TEST_F(AssemblyDialogTest, ComponentHeightsAndParapetsStayWithinTheOverallHeight) {
    std::vector<std::wstring> shown;
    run([&](JnUiParamWDADialog&, Driver& d) {
        EXPECT_DOUBLE_EQ(value(d, 1094), 2000);
        EXPECT_DOUBLE_EQ(value(d, 1046), 1000) << "the left component's height";
        const struct {
            int field;
            const wchar_t* typed;
            unsigned warningId;
            double warningValue;
            double height, parapet;
        } cases[] = {
            {1046, L"2100", 4019, 2000, 1000, 1000},
            {1046, L"200", 4018, 250, 1000, 1000},
            {1046, L"1500", 0, 0, 1500, 500},
            {1058, L"1800", 4021, 1750, 1000, 1000},
            {1058, L"0", 0, 0, 2000, 0},
        };
        d.click(1080); // the middle component is given by its parapet
        for (const auto& c : cases) {
            const size_t before = shown.size();
            if (c.warningId != 0) expectWarning(shown);
            commit(d, c.field, c.typed);
            const int heightField = c.field == 1058 ? 1057 : 1046, parapetField = c.field == 1058 ? 1058 : 1047;
            EXPECT_DOUBLE_EQ(value(d, heightField), c.height) << kv::toUtf8(c.typed);
            EXPECT_DOUBLE_EQ(value(d, parapetField), c.parapet) << kv::toUtf8(c.typed);
            if (c.warningId != 0) {
                ASSERT_EQ(shown.size(), before + 1) << kv::toUtf8(c.typed);
                EXPECT_EQ(shown.back(), warning(c.warningId, c.warningValue));
            } else {
                EXPECT_EQ(shown.size(), before) << kv::toUtf8(c.typed);
            }
        }
        d.cancel();
    });
}

TEST_F(AssemblyDialogTest, AnOverallHeightThatAComponentCannotFollowIsUndone) {
    std::vector<std::wstring> shown;
    run([&](JnUiParamWDADialog& dialog, Driver& d) {
        // A parapet of 1000 does not fit below 1200 - 250.
        d.click(1080);
        commit(d, 1058, L"1000");
        expectWarning(shown);
        commit(d, 1094, L"1200");
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown.back(), warning(4021, 950));
        EXPECT_DOUBLE_EQ(value(d, 1094), 2000);
        EXPECT_DOUBLE_EQ(dialog.record().getHeight(), 2000);
        EXPECT_DOUBLE_EQ(value(d, 1058), 1000);

        // Below the minimum infill height: warning 0, nothing else touched.
        expectWarning(shown);
        commit(d, 1094, L"200");
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown.back(), warning(4016, 250));
        EXPECT_DOUBLE_EQ(value(d, 1094), 2000);
        d.cancel();
    });
}

TEST_F(AssemblyDialogTest, EveryComponentFollowsALowerOverallHeightThatItFits) {
    run([&](JnUiParamWDADialog& dialog, Driver& d) {
        d.click(1080);           // the middle component stands on its parapet
        commit(d, 1058, L"300"); // parapet 300, height 1700
        EXPECT_DOUBLE_EQ(value(d, 1057), 1700);
        commit(d, 1094, L"1800");
        EXPECT_DOUBLE_EQ(value(d, 1094), 1800);
        EXPECT_DOUBLE_EQ(value(d, 1046), 1000) << "the left component keeps its height";
        EXPECT_DOUBLE_EQ(value(d, 1047), 800);
        EXPECT_DOUBLE_EQ(dialog.record().getInfills()[0].getParapet(), 800);
        EXPECT_DOUBLE_EQ(value(d, 1058), 300) << "the middle component keeps its parapet";
        EXPECT_DOUBLE_EQ(value(d, 1057), 1500);
        d.cancel();
    });
}

TEST_F(AssemblyDialogTest, EnterInARefusedFieldKeepsTheDialogAndOkAsksBeforeWriting) {
    // Unchanged: OK writes nothing and asks nothing.
    EXPECT_EQ(run([&](JnUiParamWDADialog& dialog, Driver& d) {
                  d.ok();
                  EXPECT_EQ(dialog.saveAnswer(), 1);
              }),
              IDOK);

    // Enter in a refused field: the warning, the dialog stays; the second Enter runs OK,
    // which asks: Cancel stays, Yes writes.
    std::vector<std::wstring> shown;
    EXPECT_EQ(run([&](JnUiParamWDADialog&, Driver& d) {
                  commit(d, 1045, L"700"); // a change: the left window 700 wide
                  d.type(1046, L"2100");
                  expectWarning(shown);
                  d.key(VK_RETURN);
                  EXPECT_FALSE(d.ended()) << "the refused value keeps the dialog open";
                  expectWarning(shown, IDCANCEL);
                  d.key(VK_RETURN);
                  EXPECT_FALSE(d.ended()) << "Cancel at the question stays";
                  expectWarning(shown, IDYES);
                  d.ok();
              }),
              IDOK);
    ASSERT_EQ(shown.size(), 3u);
    const JnDbAssemblyStyleData back = stored(L"Drei");
    ASSERT_EQ(back.getInfills().GetSize(), 3) << "exactly three infills";
    EXPECT_DOUBLE_EQ(back.getInfills()[0].getWidth(), 700);
    EXPECT_DOUBLE_EQ(back.getInfills()[0].getHeight(), 1000);
    const Infill::Type kinds[] = {Infill::kWindow, Infill::kDoor, Infill::kWindow};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(back.getInfills()[i].getType(), kinds[i]) << "component " << i;
    EXPECT_EQ(back.getInfills()[2].getHeightParameter(), Infill::kParapet);
    EXPECT_DOUBLE_EQ(back.getInfills()[2].getParapet(), 1000);

    // No: closes without writing.
    EXPECT_EQ(run([&](JnUiParamWDADialog&, Driver& d) {
                  commit(d, 1045, L"600");
                  expectWarning(shown, IDNO);
                  d.ok();
              }),
              IDOK);
    EXPECT_DOUBLE_EQ(stored(L"Drei").getInfills()[0].getWidth(), 700);
}

// OK on a change the drawing refuses to store (the style held open for write elsewhere): the
// refusal is said in a box with its status and counted, so a script run ends with status 1; the
// dialog stays open with the edit, and OK once the style is free stores it. (The refusal was once
// dropped: the dialog closed as if the style were stored, and the edit was lost.)
TEST_F(AssemblyDialogTest, AStyleTheDrawingRefusesToStoreIsSaidAndKeepsTheDialogWithItsEdit) {
    KvDbObjectId drei;
    ASSERT_EQ(QelDictWindowAssemblyStyle().getIdExact(L"Drei", drei), Korv::eOk);
    std::vector<std::wstring> shown;
    const int refusedBefore = kv::refusedCommandCount();
    EXPECT_EQ(run([&](JnUiParamWDADialog&, Driver& d) {
                  commit(d, 1045, L"700"); // the left window 700 wide instead of 800
                  KvDbObject* held = nullptr;
                  ASSERT_EQ(kvdbOpenObject(held, drei, KvDb::kForWrite), Korv::eOk);
                  expectWarning(shown, IDYES); // the save question
                  expectWarning(shown);        // the refusal
                  d.ok();
                  held->close();
                  EXPECT_FALSE(d.ended()) << "the edit that was not stored keeps the dialog open";
                  EXPECT_EQ(kv::refusedCommandCount(), refusedBefore + 1);
                  EXPECT_DOUBLE_EQ(stored(L"Drei").getInfills()[0].getWidth(), 800) << "nothing stored";
                  expectWarning(shown, IDYES); // asked again: the record is still changed
                  d.ok();
              }),
              IDOK);
    ASSERT_EQ(shown.size(), 3u);
    // "Die Änderung des Stils Drei wurde nicht vollständig gespeichert (Status …)", with the
    // status the write met.
    const std::wstring form = zeva::window::text(5021).GetString();
    CString named;
    named.Format(form.substr(0, form.find(L" (")).c_str(), L"Drei");
    EXPECT_EQ(shown[1].rfind(std::wstring(named.GetString()) + L" (Status ", 0), 0u) << kv::toUtf8(shown[1]);
    EXPECT_EQ(kv::refusedCommandCount(), refusedBefore + 1) << "the second save counts nothing";
    EXPECT_DOUBLE_EQ(stored(L"Drei").getInfills()[0].getWidth(), 700);
}

TEST_F(AssemblyDialogTest, TheStandardParametricStyleCannotBecomeAStandardStyle) {
    run(
        [&](JnUiParamWDADialog&, Driver& d) {
            EXPECT_FALSE(IsWindowEnabled(d.control(1036)));
            EXPECT_TRUE(IsWindowEnabled(d.control(1037)));
            d.cancel();
        },
        standardName.GetString());
    run([&](JnUiParamWDADialog&, Driver& d) {
        EXPECT_TRUE(IsWindowEnabled(d.control(1036)));
        d.click(1036); // a standard style: nothing parametric can be edited
        for (int id : {1039, 1041, 1094, 1063, 1064, 1065, 1043, 1054, 1057, 1084})
            EXPECT_FALSE(IsWindowEnabled(d.control(id))) << id;
        d.cancel();
    });
}

TEST_F(AssemblyDialogTest, ModifyGivesTheChosenStyleToTheAssemblies) {
    KvDbObjectId drei, standard;
    ASSERT_EQ(QelDictWindowAssemblyStyle().getIdExact(L"Drei", drei), Korv::eOk);
    ASSERT_EQ(QelDictWindowAssemblyStyle().getIdExact(standardName.GetString(), standard), Korv::eOk);
    auto assembly = [&](const KvDbObjectId& style) {
        auto* a = new QelDbWindowAssembly;
        EXPECT_EQ(a->setBaseline(KvGePoint3d(0, 0, 0), KvGePoint3d(500, 0, 0)), Korv::eOk);
        EXPECT_EQ(a->setHeight(700), Korv::eOk);
        EXPECT_EQ(a->setStyleId(style), Korv::eOk);
        return testkit::addEntity(db, a);
    };
    auto styleOf = [](const KvDbObjectId& id) {
        QelDbWindowAssembly* a = nullptr;
        EXPECT_EQ(kvdbOpenObject(a, id, KvDb::kForRead), Korv::eOk);
        const KvDbObjectId s = a->styleId();
        a->close();
        return s;
    };
    const KvDbObjectId one = assembly(standard), two = assembly(drei);
    KvDbObjectIdArray ids;
    ids.append(one);
    ids.append(two);
    // Two styles: the style list shows that they vary; "Drei" chosen goes to both.
    ui().expectDialog({L"ZevaWindowUi", 1051}, [&](Driver& d) {
        EXPECT_EQ(d.text(1182), std::wstring(QzUiUtils::getMultipleSelectionString().GetString()));
        d.select(1182, L"Drei");
        d.ok();
    });
    zeva::window::modifyAssemblies(ids);
    EXPECT_EQ(styleOf(one), drei);
    EXPECT_EQ(styleOf(two), drei);

    // One style: it is preset; Cancel changes nothing.
    ui().expectDialog({L"ZevaWindowUi", 1051}, [&](Driver& d) {
        EXPECT_EQ(d.text(1182), L"Drei");
        d.select(1182, standardName.GetString());
        d.cancel();
    });
    zeva::window::modifyAssemblies(ids);
    EXPECT_EQ(styleOf(one), drei);
}


// Deleting a style with the chooser's delete button deletes its outline profile too (named after
// the style), and only that one.
TEST_F(AssemblyDialogTest, DeletingAStyleDeletesItsOutlineProfile) {
    CString profileName, otherName;
    JnDbAssemblyStyleData::getCustomShapeProfileName(L"Drei", profileName);
    JnDbAssemblyStyleData::getCustomShapeProfileName(standardName.GetString(), otherName);
    ASSERT_FALSE(profileName.IsEmpty());
    QelDict profiles(L"QEL_PROFILE_DEFS", QelDbProfileDef::desc(), db);
    for (const CString& name : {profileName, otherName}) {
        if (profiles.has(name.GetString())) continue; // written with the style
        QelGeProfile outline;
        KvArray<KvGePoint2d> corners;
        for (const KvGePoint2d& p :
             {KvGePoint2d(0, 0), KvGePoint2d(1000, 0), KvGePoint2d(1000, 2000), KvGePoint2d(0, 2000)})
            corners.append(p);
        ASSERT_EQ(outline.appendRing(QelGeRing(corners)), Korv::eOk);
        auto* def = new QelDbProfileDef;
        ASSERT_EQ(def->setProfile(outline), Korv::eOk);
        KvDbObjectId id;
        ASSERT_EQ(profiles.addNewRecord(name.GetString(), def, id), Korv::eOk);
    }
    std::wstring question;
    run([&](JnUiParamWDADialog&, Driver& d) {
        ui().expectMessageBox([&](const kvui::MessageBoxRequest& box) {
            question = box.text;
            return IDYES;
        });
        d.click(1183);
        d.cancel();
    });
    EXPECT_FALSE(question.empty()) << "the deletion was asked";
    KvDbObjectId style;
    EXPECT_NE(QelDictWindowAssemblyStyle().getIdExact(L"Drei", style), Korv::eOk) << "the style is gone";
    EXPECT_FALSE(profiles.has(profileName.GetString())) << "and so is its outline profile";
    EXPECT_TRUE(profiles.has(otherName.GetString())) << "another style's profile stays";
}
} // namespace
