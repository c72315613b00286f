// A module's class table: its classes registered in table order and removed children before
// parents, in the order derived from the registered hierarchy (no hand-kept permutation).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZevaBaseDb/ZevaDbRx.h"
#include "kvrx/KvRxObject.h"

namespace {

std::vector<std::wstring> gRemoved;

// A run-time class of the tests: name and parent set per table, registered by rxInit.
template <int N>
struct TableClass {
    static std::wstring name, parent;
    static KvRxClass* cls;
    static void rxInit() {
        if (!parent.empty()) cls = newKvRxClass(name.c_str(), parent.c_str());
    }
    static void rxUninit() {
        gRemoved.push_back(name);
        deleteKvRxClass(cls);
        cls = nullptr;
    }
    static KvRxClass* desc() { return cls; }
};
template <int N>
std::wstring TableClass<N>::name;
template <int N>
std::wstring TableClass<N>::parent;
template <int N>
KvRxClass* TableClass<N>::cls = nullptr;

const zeva::ClassRow kRows[] = {ZEVA_CLASS_ROW(TableClass<0>), ZEVA_CLASS_ROW(TableClass<1>),
                                ZEVA_CLASS_ROW(TableClass<2>), ZEVA_CLASS_ROW(TableClass<3>),
                                ZEVA_CLASS_ROW(TableClass<4>)};

void setRow(int row, const std::wstring& name, const std::wstring& parent) {
    switch (row) {
    case 0: TableClass<0>::name = name, TableClass<0>::parent = parent; break;
    case 1: TableClass<1>::name = name, TableClass<1>::parent = parent; break;
    case 2: TableClass<2>::name = name, TableClass<2>::parent = parent; break;
    case 3: TableClass<3>::name = name, TableClass<3>::parent = parent; break;
    case 4: TableClass<4>::name = name, TableClass<4>::parent = parent; break;
    }
}

struct TableCase {
    const char* what;
    // Per row: the class name and its parent (an empty parent: the row's class is not registered).
    std::vector<std::pair<std::wstring, std::wstring>> rows;
    std::vector<size_t> removalOrder;
};

TEST(ClassTable, ClassesGoChildrenBeforeParentsInTheOrderTheHierarchyGives) {
    const TableCase cases[] = {
        // Parents before children in the table: the plain reverse of the table.
        {"a tree in table order",
         {{L"CtP", L"KvRxObject"}, {L"CtC1", L"CtP"}, {L"CtG", L"CtC1"}, {L"CtC2", L"CtP"}, {L"CtQ", L"KvRxObject"}},
         {4, 3, 2, 1, 0}},
        // A parent listed after a child waits for it: the first pass from the last row removes
        // rows 4 and 3, passes row 2 (row 0 derives from it), removes rows 1 and 0; the second
        // pass removes row 2.
        {"a parent after its children",
         {{L"CtKid", L"CtDad"},
          {L"CtOther", L"KvRxObject"},
          {L"CtDad", L"KvRxObject"},
          {L"CtKid2", L"CtDad"},
          {L"CtLone", L"KvRxObject"}},
         {4, 3, 1, 0, 2}},
        // A class that is not registered keeps its place; a grandparent waits for its grandchild:
        // the first pass removes rows 4, 2 (the leaf) and 1, passes rows 3 and 0; the second
        // removes row 3, then row 0.
        {"an unregistered row and three generations",
         {{L"CtGrand", L"KvRxObject"},
          {L"CtMissing", L""},
          {L"CtLeaf", L"CtMid"},
          {L"CtMid", L"CtGrand"},
          {L"CtSide", L"KvRxObject"}},
         {4, 2, 1, 3, 0}},
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (int row = 0; row < 5; ++row)
            setRow(row, c.rows[static_cast<size_t>(row)].first, c.rows[static_cast<size_t>(row)].second);
        zeva::registerClassRows(kRows);
        kvrxBuildClassHierarchy();
        EXPECT_EQ(zeva::classRemovalOrder(kRows, 5), c.removalOrder);
        gRemoved.clear();
        zeva::unregisterClassRows(kRows);
        ASSERT_EQ(gRemoved.size(), 5u);
        for (size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(gRemoved[i], c.rows[c.removalOrder[i]].first);
            EXPECT_EQ(kvrxFindKvRxClass(c.rows[i].first.c_str()), nullptr) << "every class is removed";
        }
    }
}

} // namespace
