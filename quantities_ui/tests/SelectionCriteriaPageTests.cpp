// The selection-criteria page: building-part rows and their criteria, stored
// selections shown in the lists, and the save prompt (whose Cancel on a
// switch of the chosen selection must keep the edits and the old choice).
#include "QuantitiesUiTestSupport.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiCatalogGroup.h"
#include "ZevaBaseUi/QzUiCheckListBox.h"
#include "ZevaBaseUi/QzUiStyleCombo.h"
#include "ZevaQuantitiesDb/JnDbSelectionManager.h"
#include "ZevaQuantitiesUi/JnUiBPQPages.h"
#include "ZevaQuantitiesUi/JnUiQntPropSheet.h"
#include "kvui/UiDriver.h"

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

    page->loadSelection(CString());  // an empty name changes nothing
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
    store(L"A", L"EG", 0);
    store(L"B", L"EG", 9);
    auto* chooser = dynamic_cast<QzUiCatalogGroup*>(page->getProperty(1060));
    ASSERT_NE(chooser, nullptr);
    chooser->combo()->setVal(L"A");
    page->selectSelection(L"A");
    tick(1028, 4, true);  // doors added to A, not stored yet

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

} // namespace
