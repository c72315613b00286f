// The selection-criteria page: building-part rows and their criteria, stored
// selections shown in the lists, and the save prompt (whose Cancel on a
// switch of the chosen selection must keep the edits and the old choice).
#include "QuantitiesUiTestSupport.h"
#include <functional>
#include <iterator>
#include <vector>

#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiCatalogGroup.h"
#include "ZevaBaseUi/QzUiCheckListBox.h"
#include "ZevaBaseUi/QzUiStyleCombo.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaQuantitiesDb/JnDbSelectionManager.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesUi/JnUiBPQPages.h"
#include "ZevaQuantitiesUi/JnUiBPQ_SelCritDialog.h"
#include "ZevaQuantitiesUi/JnUiQuantitiesDialogManager.h"
#include "ZevaBaseUi/QzUiEnumCombo.h"
#include "ZevaBaseUi/QzUiStringEdit.h"
#include "ZevaQuantitiesUi/JnUiQntPropSheet.h"
#include "kvui/UiDriver.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesUi/JnUiCmdQuantities.h"
#include "kvbase/WriteFailure.h"
#include "kvbase/strings.h"

namespace {

class SelectionCriteriaPageTest : public qntuitest::QuantitiesHostTest {
protected:
    void SetUp() override {
        QuantitiesHostTest::SetUp();
        sheet = std::make_unique<JnUiQntPropSheet>(nullptr, 0, 0);
        page = sheet->selCritPage();
        ASSERT_NE(page, nullptr);
        page->fillLists();
    }
    void TearDown() override {
        sheet.reset();
        QuantitiesHostTest::TearDown();
    }
    QzUiCheckListBox* list(unsigned id) { return dynamic_cast<QzUiCheckListBox*>(page->getProperty(id)); }
    // Ticks or unticks one row the way a click does.
    void tick(unsigned id, int row, bool on) {
        QzArray<bool> states(list(id)->getVal());
        states[row] = on;
        list(id)->setVal(states);
        page->childWasChanged(list(id), 2);
    }
    static void store(const wchar_t* name, const wchar_t* story, int partCode) {
        JnDbSelectionData record;
        record.setStrSel(name);
        QzArray<QelRmCString> stories;
        stories.Add(QelRmCString(story));
        stories.Add(QelRmCString(L"DG"));
        record.setStoryArray(stories);
        QzArray<JnBPSelection> parts;
        JnBPSelection part;
        part.bpType = partCode;
        parts.Add(part);
        record.setBuildPartsArray(parts);
        ASSERT_TRUE(JnDbSelectionManager::instance().saveSelection(record));
    }
    // Selections A (walls) and B (part 9) stored, A chosen and doors added to it, not stored yet;
    // the page's chooser.
    QzUiCatalogGroup* editedA() {
        store(L"A", L"EG", 0);
        store(L"B", L"EG", 9);
        auto* chooser = dynamic_cast<QzUiCatalogGroup*>(page->getProperty(1060));
        if (chooser == nullptr) return nullptr;
        chooser->combo()->setVal(L"A");
        page->selectSelection(L"A");
        tick(1028, 4, true);
        return chooser;
    }
    std::unique_ptr<JnUiQntPropSheet> sheet;
    JnUiBPQSelCritPage* page = nullptr;
};

TEST_F(SelectionCriteriaPageTest, BuildPartRowsKeepTheirCriteriaUntilUnticked) {
    ASSERT_EQ(list(1028)->getVal().GetSize(), 21);
    tick(1028, 0, true);
    ASSERT_EQ(page->editedSelection().buildPartsArray().GetSize(), 1);
    EXPECT_EQ(page->editedSelection().buildPartsArray()[0].bpType, 0);
    EXPECT_EQ(page->editedSelection().buildPartsArray()[0].propArray.GetSize(), 0) << "a new entry has no criteria";
    EXPECT_TRUE(page->isModified());

    page->loadSelection(CString()); // an empty name changes nothing
    EXPECT_EQ(page->editedSelection().buildPartsArray().GetSize(), 1);
    tick(1028, 19, true);
    tick(1028, 20, true);
    const QzArray<int> codes = page->tickedBuildParts();
    ASSERT_EQ(codes.GetSize(), 3);
    EXPECT_EQ(codes[1], 20) << "row 19 is code 20";
    EXPECT_EQ(codes[2], 21) << "row 20 is code 21";
    tick(1028, 0, false);
    for (INT_PTR i = 0; i < page->editedSelection().buildPartsArray().GetSize(); ++i)
        EXPECT_NE(page->editedSelection().buildPartsArray()[i].bpType, 0) << "unticking removes the entry";
    EXPECT_EQ(JnUiBPQSelCritPage::rowOfCode(19), -1) << "2D elements have no row";
}

TEST_F(SelectionCriteriaPageTest, ANewPageForgetsTheStyleNamesOfAnEarlierImport) {
    QzArray<CString> names;
    names.Add(L"Aus dem Katalog");
    (void)QzUiStyleManager::instance().setCatalogStyleNames(names);
    JnUiBPQSelCritPage another;
    QzArray<CString> left;
    (void)QzUiStyleManager::instance().getCatalogStyleNames(left);
    EXPECT_EQ(left.GetSize(), 0);
}

TEST_F(SelectionCriteriaPageTest, AStoryTheDrawingLacksTicksNothingAndStaysInTheRecord) {
    store(L"Obergeschoss", L"OG", 4);
    page->loadSelection(L"Obergeschoss");
    EXPECT_EQ(CString(page->editedSelection().strSel().GetString()), CString(L"Obergeschoss"));
    ASSERT_EQ(page->editedSelection().storyArray().GetSize(), 2);
    EXPECT_EQ(CString(page->editedSelection().storyArray()[0].GetString()), CString(L"OG"));
    for (INT_PTR r = 0; r < list(1026)->getVal().GetSize(); ++r) EXPECT_FALSE(list(1026)->getVal()[r]);
    EXPECT_TRUE(list(1028)->getVal()[4]) << "the doors' row";
    EXPECT_EQ(dynamic_cast<QzUiButton*>(page->getProperty(1031))->getVal(), 1) << "an empty layer list is all ticked";
    page->loadSelection(L"Gibt es nicht");
    EXPECT_EQ(CString(page->editedSelection().strSel().GetString()), CString(L"Obergeschoss"))
        << "an unknown name leaves the page as it was";
}

TEST_F(SelectionCriteriaPageTest, SavePromptYesNoAndCancelOnASwitch) {
    QzUiCatalogGroup* chooser = editedA();
    ASSERT_NE(chooser, nullptr);

    // Cancel on the switch to B: the edits stay and A stays chosen.
    chooser->combo()->setVal(L"B");
    ui().expectMessageBox(IDCANCEL);
    page->childWasChanged(chooser, 1);
    EXPECT_EQ(chooser->getSelectedName(), CString(L"A"));
    EXPECT_TRUE(page->isModified());
    EXPECT_TRUE(list(1028)->getVal()[4]) << "the kept edits are still shown";
    EXPECT_EQ(page->editedSelection().buildPartsArray().GetSize(), 2);

    // Yes on the switch: stored under A, then B shown.
    chooser->combo()->setVal(L"B");
    ui().expectMessageBox(IDYES);
    page->childWasChanged(chooser, 1);
    EXPECT_EQ(chooser->getSelectedName(), CString(L"B"));
    EXPECT_TRUE(list(1028)->getVal()[9]);
    EXPECT_FALSE(list(1028)->getVal()[4]);
    JnDbSelectionData a;
    a.setStrSel(L"A");
    ASSERT_TRUE(JnDbSelectionManager::instance().getSelectionData(a));
    EXPECT_EQ(a.buildPartsArray().GetSize(), 2) << "Yes stored the edits under the previous name";

    // No drops the edits.
    tick(1028, 9, false);
    ui().expectMessageBox(IDNO);
    EXPECT_TRUE(page->querySaveChanges());
    EXPECT_TRUE(list(1028)->getVal()[9]) << "No reads the stored selection again";
    EXPECT_FALSE(page->isModified());
}


// Yes on a switch when the drawing does not take the selection (its record held open by another
// writer): the selection is named with why, in a box and on the command line, and counted as
// refused; as on Cancel, the edits stay shown and A stays chosen, and the stored A keeps its one
// building part.
TEST_F(SelectionCriteriaPageTest, YesOnASwitchToASelectionTheDrawingDoesNotTakeKeepsTheEdits) {
    QzUiCatalogGroup* chooser = editedA();
    ASSERT_NE(chooser, nullptr);
    KvDbObject* holder = nullptr;
    ASSERT_EQ(kvdbOpenObject(holder, ZevaDictSelection(db).getAt(L"A"), KvDb::kForWrite), Korv::eOk);
    std::wstring box;
    ui().expectMessageBox(IDYES);
    ui().expectMessageBox([&box](const kvui::MessageBoxRequest& request) {
        box = request.text;
        return IDOK;
    });
    const size_t shown = transcript().size();
    const int refusedBefore = kv::refusedCommandCount();
    chooser->combo()->setVal(L"B");
    page->childWasChanged(chooser, 1);
    holder->close();
    CString said;
    said.Format(zeva::quantities::text(4044).GetString(), L"A", zeva::quantities::text(4046).GetString());
    EXPECT_EQ(box, std::wstring(said.GetString()));
    EXPECT_NE(transcript().find(said.GetString(), shown), std::wstring::npos) << kv::toUtf8(transcript().substr(shown));
    EXPECT_EQ(kv::refusedCommandCount() - refusedBefore, 1);
    EXPECT_EQ(chooser->getSelectedName(), CString(L"A"));
    EXPECT_TRUE(page->isModified());
    EXPECT_TRUE(list(1028)->getVal()[4]) << "the edits are still shown";
    JnDbSelectionData a;
    a.setStrSel(L"A");
    ASSERT_TRUE(JnDbSelectionManager::instance().getSelectionData(a));
    EXPECT_EQ(a.buildPartsArray().GetSize(), 1);
}

// A selection of one building-part type with one criterion.
JnDbSelectionData oneCriterion(int part, int property, int kind, double length = 0) {
    JnDbSelectionData record;
    record.setStrSel(L"Kriterien");
    JnBPSelection entry;
    entry.bpType = part;
    JnBPProp criterion;
    criterion.property = JnBPProp::BPProperty(property);
    criterion.valueType = kind;
    criterion.value.doubleValue = length;
    entry.propArray.Add(criterion);
    QzArray<JnBPSelection> parts;
    parts.Add(entry);
    record.setBuildPartsArray(parts);
    return record;
}

class SelectionCriteriaDialogTest : public qntuitest::QuantitiesHostTest {
protected:
    // Runs the dialog on `record` at building-part row `row`; `handler` works on it while shown.
    JnDbSelectionData run(const JnDbSelectionData& record, int row,
                          const std::function<void(JnUiBPQ_SelCritDialog&, kvui::DialogDriver&)>& handler,
                          bool ok = true) {
        JnUiBPQ_SelCritDialog dialog(nullptr);
        dialog.setSelectionData(record, row);
        ui().expectDialog({L"ZevaQuantitiesUi", JnUiBPQ_SelCritDialog::kTemplate}, [&](kvui::DialogDriver& d) {
            handler(dialog, d);
            ok ? d.ok() : d.cancel();
        });
        EXPECT_EQ(dialog.DoModal(), ok ? IDOK : IDCANCEL);
        JnDbSelectionData out;
        int back = -1;
        dialog.getSelectionData(out, back);
        return out;
    }
    static const JnBPProp& criterion(const JnDbSelectionData& record) {
        return record.buildPartsArray()[0].propArray[0];
    }
    template <class T>
    static T* bound(JnUiBPQ_SelCritDialog& dialog, unsigned id) {
        return dynamic_cast<T*>(dialog.getProperty(id));
    }
};

TEST_F(SelectionCriteriaDialogTest, PropertiesAndOperatorsOfEachRow) {
    QzArray<int> codes;
    JnUiBPQ_SelCritDialog::getPropertyCodes(JnUiBPQ_SelCritDialog::codeOfRow(19), codes);
    const int expected[] = {3, 1, 10, 6, 5, 9, 13, 22, 4};
    ASSERT_EQ(codes.GetSize(), 9);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(codes[i], expected[i]) << i;
    struct Case {
        int property;
        INT_PTR operators;
    } cases[] = {{14, 1}, {15, 1}, {2, 2}, {25, 2}, {12, 2}, {5, 4}, {26, 4}, {24, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(JnUiBPQ_SelCritDialog::operatorCodes(c.property).GetSize(), c.operators) << c.property;
    EXPECT_EQ(JnUiBPQ_SelCritDialog::codeOfRow(20), 21);

    std::vector<int> shown;
    run(JnDbSelectionData(), 0, [&](JnUiBPQ_SelCritDialog& dialog, kvui::DialogDriver& d) {
        d.select(JnUiBPQ_SelCritDialog::kParts, 19);
        for (INT_PTR r = 0; r < bound<QzUiCheckListBox>(dialog, 1033)->getVal().GetSize(); ++r)
            shown.push_back(dialog.propertyCodeAt(static_cast<int>(r)));
    });
    EXPECT_EQ(shown, std::vector<int>(std::begin(expected), std::end(expected))) << "row 19 lists code 20's properties";
}

TEST_F(SelectionCriteriaDialogTest, ALengthIsShownRoundedAndStaysUntilTheUserEdits) {
    ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
    ASSERT_NE(vars, nullptr);
    vars->setLengthPrecision(1);
    vars->close();
    CString shown;
    // Walls: width (5) is the fourth property row.
    const JnDbSelectionData out =
        run(oneCriterion(0, 5, 4, 2.56), 0, [&](JnUiBPQ_SelCritDialog& dialog, kvui::DialogDriver& d) {
            d.select(JnUiBPQ_SelCritDialog::kParts, 0);
            d.select(1033, 3);
            shown = bound<QzUiStringEdit>(dialog, 1035)->getVal();
        });
    EXPECT_EQ(shown, CString(L"2.6"));
    EXPECT_DOUBLE_EQ(criterion(out).value.doubleValue, 2.56) << "showing stores nothing";

    const JnDbSelectionData edited =
        run(oneCriterion(0, 5, 4, 2.56), 0, [&](JnUiBPQ_SelCritDialog& dialog, kvui::DialogDriver& d) {
            d.select(1033, 3);
            auto* edit = bound<QzUiStringEdit>(dialog, 1035);
            edit->setVal(L"abc");
            dialog.childWasChanged(edit, 0);
            EXPECT_DOUBLE_EQ(criterion(dialog.selectionData()).value.doubleValue, 2.56) << "not a distance";
            edit->setVal(L"3.5");
            dialog.childWasChanged(edit, 0);
        });
    EXPECT_DOUBLE_EQ(criterion(edited).value.doubleValue, 3.5);
    EXPECT_EQ(criterion(edited).valueType, 4);
}

// The shape list of windows, doors and openings names each code as the take-off's shape table
// does: 0 the rectangle to 12 the hexagon, whatever order the texts stand in.
TEST_F(SelectionCriteriaDialogTest, TheShapeListNamesEachCodeAsTheShapeTable) {
    const wchar_t* const names[] = {L"Rechteck",
                                    L"Rund",
                                    L"Halbrund",
                                    L"Viertelrund",
                                    L"Oval",
                                    L"Bogen",
                                    L"Trapez",
                                    L"Spitzbogen",
                                    L"Gleichschenkliges Dreieck",
                                    L"Rechtwinkliges Dreieck",
                                    L"Giebelfünfeck",
                                    L"Achteck",
                                    L"Sechseck"};
    for (int part : {3, 4, 5}) {
        QzArray<int> codes;
        JnUiBPQ_SelCritDialog::getPropertyCodes(part, codes);
        int row = -1;
        for (INT_PTR i = 0; i < codes.GetSize(); ++i)
            if (codes[i] == 10) row = static_cast<int>(i);
        ASSERT_GE(row, 0) << part;
        run(oneCriterion(part, 10, 2), part, [&](JnUiBPQ_SelCritDialog& dialog, kvui::DialogDriver& d) {
            d.select(1033, row);
            auto* shapes = bound<QzUiEnumCombo<int>>(dialog, 1058);
            ASSERT_NE(shapes, nullptr);
            ASSERT_EQ(shapes->entryCount(), 13);
            for (int code = 0; code < 13; ++code)
                EXPECT_EQ(shapes->getStringByValue(code), CString(names[code])) << "part " << part << " code " << code;
        });
    }
}

TEST_F(SelectionCriteriaDialogTest, ListAndNumberValuesAreStoredByCode) {
    // Doors: type (12) is the sixth row; the 15th item of the door types is code 16.
    JnDbSelectionData out = run(oneCriterion(4, 12, 2), 4, [&](JnUiBPQ_SelCritDialog& dialog, kvui::DialogDriver& d) {
        d.select(1033, 5);
        auto* types = bound<QzUiEnumCombo<int>>(dialog, 1058);
        ASSERT_NE(types, nullptr);
        ASSERT_EQ(types->entryCount(), 20);
        d.select(1058, 14);
        dialog.childWasChanged(types, 1);
    });
    EXPECT_EQ(criterion(out).value.intValue, 16);
    EXPECT_EQ(criterion(out).valueType, 2);

    // Mass groups: the number of elements (24), third row, takes digits only; the description does not.
    run(oneCriterion(16, 24, 2), 16, [&](JnUiBPQ_SelCritDialog& dialog, kvui::DialogDriver& d) {
        d.select(1033, 2);
        CWnd* edit = dialog.GetDlgItem(1035);
        ASSERT_NE(edit, nullptr);
        EXPECT_NE(edit->GetStyle() & ES_NUMBER, 0u);
        // Another property row builds its value controls anew: the edit is looked up again.
        d.select(1033, 1);
        edit = dialog.GetDlgItem(1035);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->GetStyle() & ES_NUMBER, 0u);
    });

    // Stairs: the number of steps (26) is the eighth row.
    for (auto [typed, stored] : {std::pair{L"12ab", 12}, {L"x12", 0}}) {
        out = run(oneCriterion(10, 26, 2), 10, [&](JnUiBPQ_SelCritDialog& dialog, kvui::DialogDriver& d) {
            d.select(1033, 7);
            auto* edit = bound<QzUiStringEdit>(dialog, 1035);
            ASSERT_NE(edit, nullptr);
            edit->setVal(typed);
            dialog.childWasChanged(edit, 0);
        });
        EXPECT_EQ(criterion(out).value.intValue, stored) << std::wstring(typed);
    }
}

TEST_F(SelectionCriteriaDialogTest, CancelLeavesTheCallersSelectionAndTicksEditTheCopy) {
    JnDbSelectionData record = oneCriterion(0, 5, 4, 2.56);
    int row = 0;
    ui().expectDialog({L"ZevaQuantitiesUi", JnUiBPQ_SelCritDialog::kTemplate}, [&](kvui::DialogDriver& d) {
        auto* dialog = dynamic_cast<JnUiBPQ_SelCritDialog*>(CWnd::FromHandlePermanent(d.window()));
        ASSERT_NE(dialog, nullptr);
        auto* parts = bound<QzUiCheckListBox>(*dialog, 1028);
        QzArray<bool> states(parts->getVal());
        states[0] = false;
        states[3] = true;
        parts->setVal(states);
        dialog->childWasChanged(parts, 2);
        EXPECT_EQ(dialog->selectionData().buildPartsArray().GetSize(), 1);
        EXPECT_EQ(dialog->selectionData().buildPartsArray()[0].bpType, 3) << "walls went with their criterion";
        d.cancel();
    });
    EXPECT_FALSE(JnUiQuantitiesDialogManager::instance().editSelectionCriteria(record, row));
    ASSERT_EQ(record.buildPartsArray().GetSize(), 1);
    EXPECT_EQ(record.buildPartsArray()[0].bpType, 0);
    EXPECT_DOUBLE_EQ(criterion(record).value.doubleValue, 2.56);
}

} // namespace
