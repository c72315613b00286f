// The value-binding tree: exchange passes, look-up, removal, the enable policy
// in multiple-selection mode, and leaf values.
#include <gtest/gtest.h>

#include <map>

#include "../UiTestSupport.h"
#include "ZevaBaseUi/QzUiProperty.h"
#include "kvwin/windows.h"
#include "mfcx/CDialog.h"
#include "mfcx/CWnd.h"

namespace {

std::map<unsigned, int>* gExchanges = nullptr;

class Leaf : public QzUiLeafProperty<int> {
public:
    explicit Leaf(unsigned id) : QzUiLeafProperty<int>(id) {}
    void exchangeData(CDataExchange*) override { ++(*gExchanges)[getId()]; }
    using QzUiLeafProperty<int>::initVal;
};

class Group : public QzUiCompositeProperty {
public:
    explicit Group(unsigned id, bool secondPass = true) : QzUiCompositeProperty(id), mSecondPass(secondPass) {}
    void childWasChanged(QzUiAbstractProperty*, unsigned) override {}
    bool initialize() override { return mSecondPass; }
    using QzUiCompositeProperty::getPropertyAt;
    using QzUiCompositeProperty::getChildCount;

private:
    bool mSecondPass;
};

// A bound control: a window and a leaf at once.
class BoundButton : public CWnd, public uitest::PlainLeaf<int> {
public:
    explicit BoundButton(unsigned id) : uitest::PlainLeaf<int>(id) {}
};

class PropertyTest : public ::testing::Test {
protected:
    void SetUp() override { gExchanges = &mExchanges; }
    void TearDown() override { gExchanges = nullptr; }
    std::map<unsigned, int> mExchanges;
};

TEST_F(PropertyTest, FirstExchangeRunsChildrenTwiceLaterOnesOnceUnlessInitializeSaysNo) {
    Group page(1);
    page.addProperty(new Leaf(10));
    page.addProperty(new Leaf(11));
    page.exchangeData(nullptr);
    EXPECT_EQ(mExchanges[10], 2);
    EXPECT_EQ(mExchanges[11], 2);
    EXPECT_TRUE(page.isInit());
    page.exchangeData(nullptr);
    EXPECT_EQ(mExchanges[10], 3);
    page.resetInit();
    page.exchangeData(nullptr);
    EXPECT_EQ(mExchanges[10], 5);

    Group once(2, false);
    once.addProperty(new Leaf(20));
    once.exchangeData(nullptr);
    EXPECT_EQ(mExchanges[20], 1);
}

TEST_F(PropertyTest, LookUpIsDepthFirstAndRemovalOnlyTouchesDirectChildren) {
    Group page(1);
    auto* group = new Group(5);
    auto* inner = new Leaf(7);
    group->addProperty(inner);
    auto* sameIdAsGroup = new Leaf(5);
    group->addProperty(sameIdAsGroup);
    page.addProperty(group);
    EXPECT_EQ(page.getProperty(7), inner);
    EXPECT_EQ(page.getProperty(5), group);
    EXPECT_EQ(inner->getContainer(), group);
    EXPECT_EQ(page.getProperty(99), nullptr);

    EXPECT_FALSE(page.removeProperty(7));
    EXPECT_EQ(page.getProperty(7), inner);

    auto* first = new Leaf(8);
    auto* second = new Leaf(8);
    page.addProperty(first);
    page.addProperty(second);
    EXPECT_TRUE(page.removeProperty(8));
    EXPECT_EQ(page.getProperty(8), first);
    EXPECT_FALSE(page.addProperty(nullptr));

    EXPECT_EQ(page.getPropertyAt(-1), nullptr);
    EXPECT_EQ(page.getPropertyAt(page.getChildCount()), nullptr);
    Group empty(3);
    EXPECT_TRUE(empty.getIterator().isDone());
    QzUiPropertyIterator it = page.getIterator();
    it.last();
    EXPECT_EQ(it.current(), first);
    it.previous();
    EXPECT_EQ(it.current(), group);
}

TEST_F(PropertyTest, SetContainerRefusesNullAndTheSameContainer) {
    Group a(1), b(2);
    Leaf leaf(3);
    EXPECT_FALSE(leaf.setContainer(nullptr));
    EXPECT_TRUE(leaf.setContainer(&a));
    EXPECT_FALSE(leaf.setContainer(&a));
    EXPECT_TRUE(leaf.setContainer(&b));
}

TEST_F(PropertyTest, MultipleSelectionReachesTheSubtreeAndDisablesSingleObjectChildren) {
    HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    auto makeButton = [&](unsigned id) {
        auto* b = new BoundButton(id);
        b->Attach(CreateWindowExW(0, L"BUTTON", L"", WS_CHILD, 0, 0, 10, 10, parent,
                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr));
        return b;
    };
    {
        Group page(1);
        auto* single = makeButton(10);
        auto* ordinary = makeButton(11);
        auto* group = new Group(12);
        auto* grandchild = makeButton(13);
        group->addProperty(grandchild);
        page.addProperty(single, QzUiCompositeProperty::kSingleObjectOnly);
        page.addProperty(ordinary);
        page.addProperty(group);

        page.enableProperty(static_cast<CWnd*>(single), true);
        page.enableProperty(static_cast<CWnd*>(ordinary), true);
        EXPECT_TRUE(single->IsWindowEnabled());
        EXPECT_TRUE(ordinary->IsWindowEnabled());

        page.setMultiSelect();
        EXPECT_TRUE(page.isMultiSelect());
        EXPECT_TRUE(grandchild->isMultiSelectModeEnabled());
        EXPECT_FALSE(grandchild->isMultiSelect());
        page.enableProperty(static_cast<CWnd*>(single), true);
        page.enableProperty(static_cast<CWnd*>(ordinary), true);
        EXPECT_FALSE(single->IsWindowEnabled());
        EXPECT_TRUE(ordinary->IsWindowEnabled());
        EXPECT_FALSE(page.enableProperty(static_cast<QzUiAbstractProperty*>(single), true));
        EXPECT_TRUE(page.showProperty(static_cast<QzUiAbstractProperty*>(ordinary), false));

        // Not a direct child: the policy answers false, so the opposite state is applied.
        page.enableProperty(static_cast<CWnd*>(grandchild), true);
        EXPECT_FALSE(grandchild->IsWindowEnabled());
        EXPECT_TRUE(page.enableProperty(13u, true));
        EXPECT_TRUE(grandchild->IsWindowEnabled());
        EXPECT_FALSE(page.enableProperty(12u, true));

        // Removing a control lets go of its window.
        HWND hwnd = single->GetSafeHwnd();
        EXPECT_TRUE(page.removeProperty(10));
        EXPECT_TRUE(IsWindow(hwnd));
    }
    DestroyWindow(parent);
}

TEST_F(PropertyTest, LeafKeepsTheOldValue) {
    Leaf leaf(1);
    EXPECT_EQ(leaf.getVal(), 0);
    leaf.initVal(2);
    leaf.setVal(8);
    EXPECT_EQ(leaf.getVal(), 8);
    EXPECT_EQ(leaf.getOldVal(), 2);
    leaf.save();
    EXPECT_EQ(leaf.getVal(), 8);
    EXPECT_EQ(leaf.getOldVal(), 8);

    uitest::PlainLeaf<CString> text(2);
    EXPECT_TRUE(text.getVal().IsEmpty());
    uitest::PlainLeaf<double> dist(3);
    EXPECT_FALSE(dist.isRangeEnabled());
    dist.setRangeLimits(1.0, 2.0);
    EXPECT_TRUE(dist.isRangeEnabled());
    EXPECT_EQ(dist.getHighRange(), 2.0);
}

} // namespace
