// The passes over every stored range: older wall columns (settings before version 26 of
// the builds 81..121), the current column layout, the always-on columns, and the
// property-set lists refreshed with the work-position set's properties.
#include <gtest/gtest.h>

#include <vector>

#include "QntTestUtil.h"
#include "ZevaQuantitiesDb/JnDbRangeManager.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelbase/QelDrawingInfo.h"
#include "qelproject/QelPropertySets.h"

namespace {

struct RangeConversionTest : QntTest {
    JnDbRangeManagerImp& manager() { return dynamic_cast<JnDbRangeManagerImp&>(JnDbRangeManager::instance()); }
    // A range "R" of the drawing with these first and second words (the others 0).
    KvDbObjectId range(std::vector<std::pair<int, unsigned>> first, std::vector<std::pair<int, unsigned>> second = {},
                       const QzDbPropSetsRange* sets = nullptr, const QzArray<bool>* checks = nullptr) {
        auto* r = new ZevaDbBuildPartsRange;
        QzArray<unsigned int> a, b;
        a.SetSize(ZevaDbBuildPartsRange::kTypes);
        b.SetSize(ZevaDbBuildPartsRange::kTypes);
        for (int t = 0; t < ZevaDbBuildPartsRange::kTypes; ++t) a[t] = b[t] = 0;
        for (auto [t, w] : first) a[t] = w;
        for (auto [t, w] : second) b[t] = w;
        r->setRangeArray(a);
        r->setSecondRangeArray(b);
        if (sets != nullptr) r->setPSRange(*sets);
        if (checks != nullptr) r->setEntityCheckAllWorkPositions(*checks);
        ZevaDictBuildPartsRange dict(db.get());
        KvDbObjectId id;
        EXPECT_EQ(dict.addNewRecord(L"R", r, id), Korv::eOk);
        return id;
    }
    QzArray<unsigned int> words(KvDbObjectId id, bool second = false) {
        ZevaDbBuildPartsRange* r = nullptr;
        EXPECT_EQ(ZevaDbBuildPartsRange::open(r, id, KvDb::kForRead), Korv::eOk);
        if (r == nullptr) return {};
        QzArray<unsigned int> w = second ? r->secondRangeArray() : r->rangeArray();
        r->close();
        return w;
    }
};

QzArray<CString> history(std::vector<const wchar_t*> builds) {
    QzArray<CString> h;
    for (const wchar_t* b : builds) h.Add(CString(b));
    return h;
}

TEST_F(RangeConversionTest, OlderWallColumnsOfTheBuildsBefore122) {
    const KvDbObjectId id = range({{0, 0x4 | 0x2000}});
    EXPECT_FALSE(manager().convertB122RangeData(25, history({L"95", L"122"}))) << "a largest build of 122";
    EXPECT_EQ(words(id)[0], 0x4u | 0x2000u);
    EXPECT_FALSE(manager().convertB122RangeData(26, history({L"95", L"118"}))) << "settings of version 26";
    EXPECT_TRUE(manager().convertB122RangeData(25, history({L"95", L"118"})));
    EXPECT_EQ(words(id)[0], 0x40804u);
    EXPECT_EQ(words(id, true)[0], 0x2u);
}

TEST_F(RangeConversionTest, CurrentLayoutAndAlwaysOnColumns) {
    const KvDbObjectId id = range({{1, 0x4}}, {{0, 0x2}, {5, 0x2}});
    ASSERT_TRUE(manager().convertRangeData());
    EXPECT_EQ(words(id)[1] & (0x800u | 0x4u), 0x800u) << "the curtain wall's 0x4 became 0x800";
    const QzArray<unsigned int> second = words(id, true);
    for (INT_PTR t = 0; t < second.GetSize(); ++t) EXPECT_EQ(second[t], 0u) << "type " << t;

    ZevaDictBuildPartsRange dict(db.get());
    ASSERT_EQ(dict.rename(L"R", L"alt"), Korv::eOk);
    const KvDbObjectId zero = range({});
    ASSERT_TRUE(manager().ensurePermanentRangeDataIsChecked());
    const QzArray<unsigned int> w = words(zero);
    EXPECT_EQ(w[0], 0x383u);
    EXPECT_EQ(w[7], 0x200383u);
    EXPECT_EQ(w[12], 0x1u);
    EXPECT_EQ(w[19], 0x2203u);
    ASSERT_TRUE(manager().ensurePermanentRangeDataIsChecked());
    EXPECT_EQ(words(zero)[19], 0x2203u) << "a second run changes nothing";
}

TEST_F(RangeConversionTest, OpeningConvertsByTheFrameworkVersionOfTheDrawing) {
    const KvDbObjectId lockedLayer = addLayer(db.get(), L"Locked", false, true, true);
    const KvDbObjectId openLayer = addLayer(db.get(), L"Open");
    auto isLocked = [](KvDbObjectId id) {
        KvDbLayerTableRecord* layer = nullptr;
        EXPECT_EQ(kvdbOpenObject(layer, id, KvDb::kForRead), Korv::eOk);
        const bool locked = layer != nullptr && layer->isLocked();
        if (layer != nullptr) layer->close();
        return locked;
    };
    struct Case {
        int framework; // 0: no framework record
        bool layoutConverted, permanentChecked;
    };
    int n = 0;
    for (const Case& c : {Case{2, true, true}, Case{3, true, true}, Case{5, false, true}, Case{6, false, true},
                          Case{7, false, false}, Case{0, false, false}}) {
        if (c.framework != 0) {
            QelFrameworkVersion version;
            version.values[0] = static_cast<short>(c.framework);
            version.text = L"framework";
            ASSERT_EQ(qel::setFrameworkVersion(db.get(), version), Korv::eOk);
        } else {
            KvDbDictionary* nod = nullptr;
            ASSERT_EQ(db->getNamedObjectsDictionary(nod, KvDb::kForWrite), Korv::eOk);
            (void)nod->remove(qel::frameworkVersionKey());
            nod->close();
        }
        const KvDbObjectId id = range({}, {{0, 0x2}});
        EXPECT_TRUE(app()->convertObjects());
        EXPECT_EQ(words(id, true)[0], c.layoutConverted ? 0u : 0x2u) << "framework " << c.framework;
        EXPECT_EQ(words(id)[0], c.permanentChecked ? 0x383u : 0u) << "framework " << c.framework;
        EXPECT_TRUE(isLocked(lockedLayer)) << "locked again after framework " << c.framework;
        EXPECT_FALSE(isLocked(openLayer)) << "framework " << c.framework;
        ZevaDictBuildPartsRange dict(db.get());
        ASSERT_EQ(dict.rename(L"R", (L"done" + std::to_wstring(++n)).c_str()), Korv::eOk);
    }
}

TEST_F(RangeConversionTest, UpdateRangesSelectsTheWorkPositionSet) {
    // Definitions: A (p0, p1) and W (a, b, c), W the work-position set.
    auto define = [&](const wchar_t* name, std::vector<const wchar_t*> props, bool workPosition) {
        KvDbObjectId id;
        EXPECT_EQ(QelDbPropertySetDef::create(db.get(), name, id), Korv::eOk);
        QelDbPropertySetDef* def = nullptr;
        EXPECT_EQ(kvdbOpenObject(def, id, KvDb::kForWrite), Korv::eOk);
        for (const wchar_t* p : props) {
            QelPropertyDef d;
            d.name = p;
            EXPECT_EQ(def->addPropertyDef(d), Korv::eOk);
        }
        if (workPosition) {
            EXPECT_EQ(def->createExtensionDictionary(), Korv::eOk);
            KvDbDictionary* ext = nullptr;
            EXPECT_EQ(kvdbOpenObject(ext, def->extensionDictionary(), KvDb::kForWrite), Korv::eOk);
            EXPECT_EQ(ext->setAt(L"QZ_WORK_POSITION", new KvDbDictionary), Korv::eOk);
            ext->close();
        }
        def->close();
    };
    define(L"A", {L"p0", L"p1"}, false);
    define(L"W", {L"a", L"b", L"c"}, true);
    QzDbPropSetsRange sets;
    for (auto [name, props] :
         {std::pair<const wchar_t*, std::vector<const wchar_t*>>{L"A", {L"p0", L"p1"}}, {L"W", {L"a", L"b", L"c"}}}) {
        QzPropSetData s;
        s.name = name;
        for (const wchar_t* p : props) {
            s.propNames.Add(CString(p));
            s.propValues.Add(CString());
        }
        sets.propSets.Add(s);
    }
    sets.typeSelections.SetSize(ZevaDbBuildPartsRange::kTypes);
    for (int t = 0; t < ZevaDbBuildPartsRange::kTypes; ++t) {
        QzArray<int> l;
        for (int v : {-1, t == 0 ? 1 : 0, -1}) l.Add(v);
        sets.typeSelections[t] = l;
    }
    QzArray<bool> checks;
    for (int t = 0; t < ZevaDbBuildPartsRange::kTypes; ++t) checks.Add(t == 0);
    range({}, {}, &sets, &checks);

    ASSERT_EQ(manager().updateRanges(), Korv::eOk);
    JnDbRangeData data;
    data.setStrRange(L"R");
    ASSERT_TRUE(manager().getRangeData(data));
    const QzArray<QzArray<int>>& lists = data.psRange().typeSelections;
    ASSERT_GE(lists.GetSize(), 2);
    std::vector<int> walls(lists[0].GetData(), lists[0].GetData() + lists[0].GetSize());
    EXPECT_EQ(walls, (std::vector<int>{-1, 1, -1, 0, 1, 2}));
    std::vector<int> curtain(lists[1].GetData(), lists[1].GetData() + lists[1].GetSize());
    EXPECT_EQ(curtain, (std::vector<int>{-1, 0, -1})) << "a type whose check is off keeps its list";
}

TEST_F(RangeConversionTest, WithoutRangesEveryPassSucceeds) {
    EXPECT_TRUE(manager().convertRangeData());
    EXPECT_TRUE(manager().ensurePermanentRangeDataIsChecked());
    EXPECT_EQ(manager().updateRanges(), Korv::eOk);
}

} // namespace
