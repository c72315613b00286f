// The property-set dialog: the stored form of a choice, the same choice read
// back, a property shared by two selected sets, and an index that no longer fits.
#include "QuantitiesUiTestSupport.h"
#include "ZevaQuantitiesDb/JnDbPropSetsManager.h"
#include "ZevaQuantitiesUi/JnUiBPQ_PropSetsDialog.h"
#include "qelproject/QelPropertySets.h"

namespace {

class PropSetsDialogTest : public qntuitest::QuantitiesHostTest {
protected:
    void define(const wchar_t* name, std::vector<const wchar_t*> props, std::vector<std::wstring> filter) {
        KvDbObjectId id;
        ASSERT_EQ(QelDbPropertySetDef::create(db, name, id), Korv::eOk);
        QelDbPropertySetDef* def = nullptr;
        ASSERT_EQ(kvdbOpenObject(def, id, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(def->setAppliesToFilter(filter), Korv::eOk);
        for (const wchar_t* p : props) {
            QelPropertyDef d;
            d.name = p;
            d.dataType = QelPropertyDataType::kText;
            ASSERT_EQ(def->addPropertyDef(d), Korv::eOk);
        }
        def->close();
    }
    // Three sets; the first and third apply to walls (type 0).
    QzDbPropSetsRange threeSets() {
        define(L"A-Wand", {L"Brand", L"Schall", L"U-Wert"}, {L"QelDbWall"});
        define(L"B-Decke", {L"Last"}, {L"QelDbSlab"});
        define(L"C-Allgemein", {L"Kosten", L"Brand"}, {L"QelDbWall"});
        // The range page refreshes the range from the drawing before it opens the dialog.
        QzDbPropSetsRange range;
        JnDbPropSetsManager::instance().setDataUpdated(false);
        JnDbPropSetsManager::instance().getProps(range, false);
        EXPECT_EQ(range.propSets.GetSize(), 3);
        while (range.typeSelections.GetSize() < 22) range.typeSelections.Add(QzArray<int>());
        return range;
    }
};

TEST_F(PropSetsDialogTest, TheChoiceIsStoredPerSetAndReadBack) {
    QzDbPropSetsRange range = threeSets();
    JnUiBPQ_PropSetsDialog dialog;
    dialog.setPropSetsRange(0, range, false);
    dialog.fillFromRange();
    ASSERT_EQ(dialog.listedSetCount(), 2);
    dialog.setState(0, 0, 1);
    dialog.setState(0, 2, 1);
    dialog.setState(1, 0, 1);
    const int expected[] = {-1, 0, 2, -1, -1, 0};
    QzArray<int> stored = dialog.storedChoice();
    ASSERT_EQ(stored.GetSize(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(stored[i], expected[i]) << i;

    range.typeSelections[0] = stored;
    range.typeSelections[0].Add(7); // an index past the set's properties is ignored
    JnUiBPQ_PropSetsDialog again;
    again.setPropSetsRange(0, range, false);
    again.fillFromRange();
    EXPECT_EQ(again.state(0, 0), 1);
    EXPECT_EQ(again.state(0, 1), 0);
    EXPECT_EQ(again.state(0, 2), 1);
    EXPECT_EQ(again.state(1, 0), 1);
    EXPECT_EQ(again.state(1, 1), 0);
}

TEST_F(PropSetsDialogTest, APropertyOfTwoSelectedSetsShowsOnceAndNeedsBothChecks) {
    JnUiBPQ_PropSetsDialog dialog;
    dialog.setPropSetsRange(0, threeSets(), false);
    dialog.fillFromRange();
    dialog.selectSets({0, 1});
    dialog.setState(0, 0, 1); // "Brand" of the first set only
    QzArray<CString> names, texts;
    QzArray<int> states;
    dialog.collectProperties(names, texts, states);
    ASSERT_EQ(names.GetSize(), 4);
    EXPECT_EQ(names[0], CString(L"Brand"));
    EXPECT_EQ(states[0], 0) << "checked in one of the two sets only";
    dialog.setPropertyState(L"Brand", 1);
    EXPECT_EQ(dialog.state(1, 1), 1) << "checking it checks it in both";
    names.RemoveAll();
    texts.RemoveAll();
    states.RemoveAll();
    dialog.collectProperties(names, texts, states);
    EXPECT_EQ(states[0], 1);
}

} // namespace
