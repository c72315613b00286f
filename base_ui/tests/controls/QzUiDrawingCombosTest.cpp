// Combo boxes of a drawing's content: the sentinel style name and the name
// filter, a standard layer missing from the drawing, typed layer names, removing
// by prefix, and the initial display representation.
#include <gtest/gtest.h>

#include <string>

#include "ControlTestSupport.h"
#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseUi/QzUiDispRepsCombo1.h"
#include "ZevaBaseUi/QzUiLayerCombo.h"
#include "ZevaBaseUi/QzUiStyleCombo.h"
#include "kvdb/kvdb.h"
#include "qelarch/QelDbLayerKeyStyle.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelDict.h"
#include "qeldisplay/QelDispRepManager.h"

namespace {

class DrawingCombosTest : public controltest::ControlFixture {
protected:
    std::vector<std::wstring> items(CComboBox& c) {
        std::vector<std::wstring> out;
        for (int i = 0; i < c.GetCount(); ++i) {
            CString t;
            c.GetLBText(i, t);
            out.emplace_back(t.GetString());
        }
        return out;
    }
    void addWallStyle(const wchar_t* name) {
        KvDbObjectId id;
        ASSERT_EQ(QelDbStyle::create(mDb.get(), QelDbWallStyle::desc(), name, id), Korv::eOk);
    }
    void addLayer(const wchar_t* name) {
        ASSERT_EQ(QzDbLayerManager_::instance().createLayer(name, L"", 7, L"Continuous", -3, L"", true, false, false,
                                                            false, false),
                  Korv::eOk);
    }
};

TEST_F(DrawingCombosTest, StyleComboLeavesOutTheSentinelAndFilteredNames) {
    for (const wchar_t* n : {L"Aussenwand", L"sfbmo383", L"Innenwand", L"Wand A"}) addWallStyle(n);
    child(WC_COMBOBOXW, CBS_DROPDOWNLIST, 1001, 10, 10, 150, 100);
    auto* c = new QzUiStyleCombo(1001, QelDbWallStyle::desc());
    c->setCallbackValidStyleName([](const CString& name) { return name != L"Innenwand"; });
    c->setCallbackValidStyleName(nullptr); // keeps the filter
    c->setVal(CString(L"Dach"));
    bind(c);
    const auto listed = items(*c);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), L"Sfbmo383"), 0);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), L"sfbmo383"), 1);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), L"Innenwand"), 0);
    EXPECT_TRUE(c->IsWindowEnabled());
    // No item begins with the value: the first one shows, the value stays.
    EXPECT_EQ(c->GetCurSel(), 0);
    EXPECT_EQ(std::wstring(c->getVal().GetString()), L"Dach");
    // The drop-down shows seven items: the height given is the field, eight list items and
    // four edges; the field keeps its height and the dropped list takes the rest.
    const int field = static_cast<int>(c->SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(-1)));
    const int item = static_cast<int>(c->SendMessage(CB_GETITEMHEIGHT, 0));
    CRect box, list;
    c->GetWindowRect(&box);
    ::GetWindowRect(::GetDlgItem(c->GetSafeHwnd(), 1000), &list);
    EXPECT_EQ(box.Height(), 21);
    EXPECT_EQ(box.Height() + list.Height(), field + 8 * item + 4 * GetSystemMetrics(SM_CYEDGE));

    EXPECT_TRUE(c->remove(CString(L"Wa")));
    const auto after = items(*c);
    EXPECT_EQ(std::count(after.begin(), after.end(), L"Wand A"), 0) << "deleted by its beginning";
    EXPECT_FALSE(c->remove(CString(L"Dach")));
    EXPECT_FALSE(c->remove(CString()));
    EXPECT_FALSE(c->add(CString()));
    EXPECT_TRUE(c->add(CString(L"Neu")));
    EXPECT_EQ(std::wstring(c->getVal().GetString()), L"Neu");

    // Choosing another style tells the container once.
    ASSERT_TRUE(controltest::selectItem(c->GetSafeHwnd(), 1));
    ASSERT_FALSE(mRoot.changed.empty());
    EXPECT_EQ(mRoot.changed.front(), (std::pair<unsigned, unsigned>{1001, 0}));
}

TEST_F(DrawingCombosTest, TheSentinelIsNeverListedAndNoStylesDisableTheCombo) {
    child(WC_COMBOBOXW, CBS_DROPDOWNLIST, 1001, 10, 10, 150, 100);
    child(WC_COMBOBOXW, CBS_DROPDOWNLIST, 1002, 10, 40, 150, 100);
    auto* none = bind(new QzUiStyleCombo(1001, QelDbWallStyle::desc()));
    EXPECT_EQ(none->GetCount(), 0);
    EXPECT_FALSE(none->IsWindowEnabled());
    addWallStyle(L"Sfbmo383");
    auto* sentinel = bind(new QzUiStyleCombo(1002, QelDbWallStyle::desc()));
    EXPECT_EQ(sentinel->GetCount(), 0);
    EXPECT_TRUE(sentinel->IsWindowEnabled()) << "a name came back, even if it is not offered";
}

TEST_F(DrawingCombosTest, LayerComboListsAMissingStandardLayerLastAndTakesTypedNames) {
    {
        QelDict dict(QelDbLayerKeyStyle::dictionaryName(), QelDbLayerKeyStyle::desc(), mDb.get());
        auto* style = new QelDbLayerKeyStyle();
        QelLayerKey k;
        ASSERT_EQ(k.setName(L"WALL"), Korv::eOk);
        ASSERT_EQ(k.setLayerName(L"A-WALL"), Korv::eOk);
        ASSERT_EQ(style->addKey(k), Korv::eOk);
        KvDbObjectId id;
        ASSERT_EQ(dict.addNewRecord(L"AIA(256)", style, id), Korv::eOk);
    }
    addLayer(L"Z-Text");
    child(WC_COMBOBOXW, CBS_DROPDOWN, 1001, 10, 10, 150, 100);
    auto* c = bind(new QzUiLayerCombo(1001, CString(L"WALL")));
    const auto listed = items(*c);
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(listed.back(), L"A-WALL");
    EXPECT_EQ(std::wstring(c->getVal().GetString()), L"A-WALL");
    EXPECT_EQ(c->GetCurSel(), c->GetCount() - 1);

    // Leaving without typing reports nothing; a typed new name is added and reported.
    ::SetFocus(c->GetSafeHwnd());
    ::SetFocus(mOther);
    EXPECT_TRUE(mRoot.changed.empty());
    ::SetFocus(c->GetSafeHwnd());
    c->SetCurSel(-1);
    c->SetWindowText(L"Neue Ebene");
    ::SetFocus(mOther);
    EXPECT_EQ(mRoot.changed, (std::vector<std::pair<unsigned, unsigned>>{{1001, 0}}));
    EXPECT_EQ(std::wstring(c->getVal().GetString()), L"Neue Ebene");
    EXPECT_EQ(items(*c).back(), L"Neue Ebene");
}

TEST_F(DrawingCombosTest, DisplayRepresentationComboStartsWithTheFirstFlaggedName) {
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(mDb.get()), Korv::eOk);
    QzDbDispPropsManager& manager = QzDbDispPropsManager::instance();
    manager.createDisplayPropsTree();
    QzDbTree* node = nullptr;
    ASSERT_EQ(manager.readClassFromDwg(QelDbWall::desc(), node, false), Korv::eOk);
    QzArray<CString> names;
    QzArray<bool> flags;
    ASSERT_EQ(manager.getViewNames(QelDbWall::desc(), names, flags), Korv::eOk);
    ASSERT_GT(names.GetSize(), 0);
    std::wstring expected, first;
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        const std::wstring n = names[i].GetString();
        if (first.empty() || n < first) first = n;
        if (flags[i] && (expected.empty() || n < expected)) expected = n;
    }
    if (expected.empty()) expected = first;

    child(WC_COMBOBOXW, CBS_DROPDOWNLIST, 1001, 10, 10, 150, 100);
    auto* c = new QzUiDispRepsCombo1(1001);
    c->prepareComboContent(QelDbWall::desc());
    EXPECT_EQ(std::wstring(c->getVal().GetString()), expected);
    bind(c);
    EXPECT_EQ(c->GetCount(), names.GetSize());
    ASSERT_GE(c->GetCurSel(), 0);
    // Saving maps the shown text back to the name.
    ASSERT_TRUE(mRoot.UpdateData(TRUE));
    EXPECT_EQ(std::wstring(c->getVal().GetString()), expected);
    manager.createDisplayPropsTree();

    // No representations at all: an empty value.
    QzUiDispRepsCombo1 none(1002);
    none.prepareComboContent(QelDbLayerKeyStyle::desc());
    EXPECT_TRUE(none.getVal().IsEmpty());
}

} // namespace
