#pragma once
// Fixture of the quantity-output tests: a millimetre drawing (length factor
// 0.001) as the working drawing, the output service object, and reading the
// attribute tree by key.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "QntTestUtil.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/JnDbQntOutputRoomCalcManagerImp.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qelbase/QelUnit.h"
#include "qelbase/QelResMgr.h"

namespace outtest {

inline std::wstring text(unsigned id) { return qnttest::moduleText(id); }
inline std::wstring key(const QzAttrLeaf* leaf) { return leaf ? leaf->key().GetString() : L"<none>"; }
/// The children of a node with that key, in order.
inline std::vector<const QzAttrLeaf*> all(const QzAttrLeaf* node, const wchar_t* k) {
    std::vector<const QzAttrLeaf*> out;
    const QzAttrNode* n = node ? node->getNode() : nullptr;
    for (int i = 0; n && i < n->childCount(); ++i)
        if (n->child(i)->key() == k) out.push_back(n->child(i));
    return out;
}
/// The first child with that key, or null.
inline const QzAttrLeaf* at(const QzAttrLeaf* node, const wchar_t* k) {
    auto list = all(node, k);
    return list.empty() ? nullptr : list.front();
}
inline std::wstring str(const QzAttrLeaf* leaf) {
    if (!leaf || leaf->value().vt != VT_BSTR) return L"<no text>";
    return leaf->value().bstrVal;
}
inline double real(const QzAttrLeaf* leaf) { return leaf && leaf->value().vt == VT_R8 ? leaf->value().dblVal : -999.0; }
/// The keys of a node's children, joined by " ".
inline std::wstring keys(const QzAttrLeaf* node) {
    std::wstring out;
    const QzAttrNode* n = node ? node->getNode() : nullptr;
    for (int i = 0; n && i < n->childCount(); ++i) out += (i ? L" " : L"") + key(n->child(i));
    return out;
}

/// The output manager as the service makes it (its constructor is public).
using Output = JnDbQntOutputRoomCalcManagerImp;

/// A building part of the type with its quantities record; `mainArea` gives it
/// that record as its first sub-area too (walls, slabs, roofs, members).
inline QzQntEntityData part(QzQntEntityType type, const QzQuantitiesData& q, bool mainArea = false,
                            const wchar_t* name = L"Hauptfläche") {
    QzQntEntityData e;
    e.setType(type);
    e.setQuantities(&q);
    e.setEntityId(QzDbObjectId(q.objectId, KvDbHandle(), QzArray<KvDbHandle>()));
    if (mainArea) {
        QzQntSubAreaData main;
        main.setName(name);
        main.setQuantities(&q);
        e.addSubArea(main);
    }
    return e;
}
/// The 16- or 32-bit integer of a cell (-999 for another kind).
inline long integer(const QzAttrLeaf* leaf) {
    if (!leaf) return -999;
    if (leaf->value().vt == VT_I2) return leaf->value().iVal;
    if (leaf->value().vt == VT_I4) return leaf->value().lVal;
    return -999;
}
inline VARTYPE vt(const QzAttrLeaf* leaf) { return leaf ? leaf->value().vt : VARTYPE(0xFFFF); }

/// The output builds its tree with non-throwing allocations (OutputPartTests.cpp
/// replaces them): this thread's are counted, and the one that brings
/// `tFailNothrowAllocation` down to 0 fails.
extern thread_local int tFailNothrowAllocation;
extern thread_local int tNothrowAllocations;

/// Runs `write` (a fresh node in, the writer's status out) once in full, then once per
/// non-throwing allocation of that run with that one failing: whichever node or cell
/// is lost, the writer must say so (kNoMemory), for no bill may go out a figure short.
/// Answers how many allocations the full run made.
template <class Write>
int expectEveryLostCellTold(const char* what, Write write) {
    tNothrowAllocations = 0;
    {
        QzAttrNode whole;
        EXPECT_EQ(write(whole), Korv::eOk) << what;
    }
    const int allocations = tNothrowAllocations;
    for (int failing = 1; failing <= allocations; ++failing) {
        QzAttrNode node;
        tFailNothrowAllocation = failing;
        const Korv::ErrorStatus es = write(node);
        tFailNothrowAllocation = 0;
        EXPECT_EQ(es, qntout::kNoMemory) << what << ": allocation " << failing << " of " << allocations;
    }
    return allocations;
}

} // namespace outtest

struct OutputTest : QntTest {
    std::unique_ptr<outtest::Output> out;
    void SetUp() override {
        QntTest::SetUp();
        QelDbVarsDwgSetup* setup = nullptr;
        ASSERT_EQ(QelDbVarsDwgSetup::open(db.get(), setup, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(setup->setLinearUnit(QelUnit::kMillimeter), Korv::eOk);
        setup->close();
        out = std::make_unique<outtest::Output>();
    }
    void TearDown() override {
        out.reset();
        ZevaDbApp::setLoadedUiModules(QzArray<CString>());
        QntTest::TearDown();
    }
    /// Writes the branch of one type code into `node`; the writer's status.
    Korv::ErrorStatus write(const QzArray<QzQntEntityData>& records, QzQntEntityType code, QzAttrNode& node,
                            bool* wp = nullptr) {
        return out->outputEntityQuantities(records, &code, &node, wp);
    }
    /// Marks the tender-export plug-in loaded (or not).
    static void tenderLoaded(bool loaded) {
        QzArray<CString> ui;
        if (loaded) ui.Add(L"ZevaGaebExportUi");
        ZevaDbApp::setLoadedUiModules(ui);
    }
};
