// The property-set service of the take-off: definitions of the drawing and its
// references per building-part type, keeping a range's sets and selections up
// to date, and the selected property values of an object as texts.
#include <gtest/gtest.h>

#include "QntTestUtil.h"
#include "ZevaBaseDbTesting/GaebExportDouble.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaQuantitiesDb/JnDbPropSetsManager.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbXref.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelproject/QelPropertySets.h"

namespace {

struct PropDef {
    const wchar_t* name;
    QelPropertyDataType type = QelPropertyDataType::kText;
    _variant_t defaultValue = _variant_t();
    KvDbObjectId format = KvDbObjectId();
};

KvDbObjectId makeDef(KvDbDatabase* db, const wchar_t* name, std::vector<PropDef> props,
                     std::vector<std::wstring> filter = {}, bool styleBased = false) {
    KvDbObjectId id;
    EXPECT_EQ(QelDbPropertySetDef::create(db, name, id), Korv::eOk);
    QelDbPropertySetDef* def = nullptr;
    EXPECT_EQ(kvdbOpenObject(def, id, KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(def->setAppliesToFilter(filter), Korv::eOk);
    EXPECT_EQ(def->setIsStyleBased(styleBased), Korv::eOk);
    for (const PropDef& p : props) {
        QelPropertyDef d;
        d.name = p.name;
        d.description = std::wstring(p.name) + L" (Beschreibung)";
        d.dataType = p.type;
        d.defaultValue = p.defaultValue;
        d.dataFormat = p.format;
        EXPECT_EQ(def->addPropertyDef(d), Korv::eOk);
    }
    def->close();
    return id;
}

KvDbObjectId attachSet(KvDbObjectId object, KvDbObjectId def,
                       std::vector<std::pair<const wchar_t*, _variant_t>> values = {}) {
    KvDbObject* obj = nullptr;
    EXPECT_EQ(kvdbOpenObject(obj, object, KvDb::kForWrite), Korv::eOk);
    KvDbObjectId setId;
    EXPECT_EQ(qelproject::attachPropertySet(obj, def, setId), Korv::eOk);
    obj->close();
    QelDbPropertySet* set = nullptr;
    EXPECT_EQ(kvdbOpenObject(set, setId, KvDb::kForWrite), Korv::eOk);
    for (const auto& v : values) EXPECT_EQ(set->setValue(v.first, v.second), Korv::eOk);
    set->close();
    return setId;
}

QzPropSetData set(const wchar_t* name, std::vector<const wchar_t*> props) {
    QzPropSetData s;
    s.name = name;
    for (const wchar_t* p : props) {
        s.propNames.Add(CString(p));
        s.propValues.Add(CString());
    }
    return s;
}

QzArray<int> ints(std::vector<int> v) {
    QzArray<int> a;
    for (int i : v) a.Add(i);
    return a;
}

std::vector<int> vec(const QzArray<int>& a) {
    std::vector<int> v;
    for (INT_PTR i = 0; i < a.GetSize(); ++i) v.push_back(a[i]);
    return v;
}

std::vector<std::wstring> names(const QzArray<QzPropSetData>& sets) {
    std::vector<std::wstring> v;
    for (INT_PTR i = 0; i < sets.GetSize(); ++i) v.push_back(sets[i].name.GetString());
    return v;
}

std::vector<std::wstring> texts(const QzArray<CString>& a) {
    std::vector<std::wstring> v;
    for (INT_PTR i = 0; i < a.GetSize(); ++i) v.push_back(a[i].GetString());
    return v;
}

struct PropSetsTest : QntTest {
    JnDbPropSetsManager& service() { return JnDbPropSetsManager::instance(); }
    /// A refreshed range of the working drawing.
    QzDbPropSetsRange refreshed(QzDbPropSetsRange range = {}, bool excludeWorkPositions = false) {
        service().setDataUpdated(false);
        service().getProps(range, excludeWorkPositions);
        return range;
    }
    std::vector<int> indexes(int type, const QzArray<QzPropSetData>& sets) {
        QzArray<int> out;
        service().getEntityIndexes(type, sets, out);
        return vec(out);
    }
    KvDbObjectId wall(KvDbObjectId style = KvDbObjectId()) {
        auto* w = new QelDbWall;
        EXPECT_EQ(w->set({0, 0, 0}, {4, 0, 0}, 0.24, 2.75), Korv::eOk);
        if (!style.isNull()) {
            EXPECT_EQ(w->setStyleId(style), Korv::eOk);
        }
        return add(w);
    }
    /// The values the service reads for an object, by the given range.
    Korv::ErrorStatus valuesOf(KvDbObjectId id, const QzDbPropSetsRange& range, QzArray<QzPropSetData>& values) {
        service().setPropSetsData(range);
        KvDbEntity* e = nullptr;
        EXPECT_EQ(kvdbOpenObject(e, id, KvDb::kForRead), Korv::eOk);
        const Korv::ErrorStatus es = service().getEntityPropValues(e, values);
        e->close();
        return es;
    }
};

/// A range whose selection of every type is `selection`.
QzDbPropSetsRange rangeOf(std::vector<QzPropSetData> sets, std::vector<int> selection) {
    QzDbPropSetsRange r;
    for (const QzPropSetData& s : sets) r.propSets.Add(s);
    for (int t = 0; t < kQzRangeBpTypeCount; ++t) r.typeSelections.Add(ints(selection));
    return r;
}

TEST_F(PropSetsTest, CommonRangesNumberAllPropertiesConsecutively) {
    const struct {
        std::vector<std::vector<const wchar_t*>> sets;
        std::vector<std::vector<int>> expected;
    } cases[] = {
        {{{L"a", L"b", L"c"}, {L"d"}, {}}, {{0, 1, 2}, {3}, {}}},
        {{{L"a", L"b"}, {}, {L"c", L"d", L"e"}}, {{0, 1}, {}, {2, 3, 4}}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        QzArray<QzPropSetData> sets;
        for (const auto& props : c.sets) sets.Add(set(L"S", props));
        QzArray<QzArray<int>> ranges;
        ranges.Add(ints({99})); // the list is appended to, not cleared
        service().getCommonRanges(17, sets, ranges);
        ASSERT_EQ(ranges.GetSize(), static_cast<INT_PTR>(c.expected.size()) + 1);
        for (size_t k = 0; k < c.expected.size(); ++k)
            EXPECT_EQ(vec(ranges[static_cast<INT_PTR>(k) + 1]), c.expected[k]);
    }
}

TEST_F(PropSetsTest, DefinitionsApplyToTypesByFilterAndStyleFlag) {
    makeDef(db.get(), L"A_Wand", {{L"x"}}, {L"QELDBWALL"}); // the filter ignores letter case
    makeDef(db.get(), L"B_Alle", {{L"x"}});
    makeDef(db.get(), L"C_Stil", {{L"x"}}, {}, true);
    makeDef(db.get(), L"D_Fremd", {{L"x"}}, {L"QelDbSpace"}); // no row names the class: not listed
    makeDef(db.get(), L"E_Leer", {});                         // no properties: not listed
    const QzDbPropSetsRange range = refreshed();
    ASSERT_EQ(names(range.propSets), (std::vector<std::wstring>{L"A_Wand", L"B_Alle", L"C_Stil"}));
    EXPECT_EQ(texts(range.propSets[0].propValues), std::vector<std::wstring>{L"x (Beschreibung)"});
    ASSERT_EQ(range.typeSelections.GetSize(), kQzRangeBpTypeCount);
    EXPECT_EQ(vec(range.typeSelections[4]), (std::vector<int>{-1, -1, -1})) << "new sets come in unselected";

    const struct {
        int type;
        std::vector<int> expected;
    } cases[] = {
        {0, {0, 1, 2}}, {17, {1, 2}}, {5, {1}},    {12, {1}}, {16, {1}},
        {18, {1}},      {19, {1}},    {9, {1, 2}}, {22, {}},  {-1, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(indexes(c.type, range.propSets), c.expected) << "type " << c.type;
}

TEST_F(PropSetsTest, ADefinitionInDrawingAndReferenceGivesOneSetWithTheDrawingsPropertiesFirst) {
    {
        KvDbDatabase part(true, true);
        makeDef(&part, L"Bauteil", {{L"b"}, {L"c"}, {L"a"}});
        makeDef(&part, L"Extern", {{L"e"}});
        ASSERT_EQ(part.saveAs(file("part.dwg").c_str()), Korv::eOk);
        KvDbDatabase unused(true, true);
        makeDef(&unused, L"Ohne", {{L"o"}});
        ASSERT_EQ(unused.saveAs(file("unused.dwg").c_str()), Korv::eOk);
    }
    makeDef(db.get(), L"Bauteil", {{L"a"}, {L"b"}});
    KvDbObjectId block, unusedBlock;
    ASSERT_EQ(kvdbAttachXref(db.get(), file("part.dwg").c_str(), L"PART", block), Korv::eOk);
    add(new KvDbBlockReference({0, 0, 0}, block));
    ASSERT_EQ(kvdbAttachXref(db.get(), file("unused.dwg").c_str(), L"UNUSED", unusedBlock), Korv::eOk);

    const QzDbPropSetsRange range = refreshed();
    ASSERT_EQ(names(range.propSets), (std::vector<std::wstring>{L"Bauteil", L"Extern"}))
        << "a reference without an insertion lends no definitions";
    EXPECT_EQ(texts(range.propSets[0].propNames), (std::vector<std::wstring>{L"a", L"b", L"c"}));
    EXPECT_EQ(texts(range.propSets[0].propValues).size(), 3u);
    EXPECT_EQ(indexes(0, range.propSets), (std::vector<int>{0, 1})) << "the shared name is reported once";
}

TEST_F(PropSetsTest, SelectionsFollowSetsAndPropertiesByNameAcrossRefreshes) {
    const KvDbObjectId s = makeDef(db.get(), L"S", {{L"x"}, {L"y"}, {L"z"}});
    QzDbPropSetsRange range = refreshed();
    ASSERT_EQ(range.propSets.GetSize(), 1);
    range.typeSelections[0] = ints({-1, 0, 2});     // x and z
    range.typeSelections[3] = ints({-1, 1});        // y
    range.typeSelections[5] = ints({0, 2});         // damaged: no leading marker
    range.typeSelections[6] = ints({});             // damaged: shorter than the sets
    range.typeSelections[7] = ints({-1, 7, 2, -3}); // positions beyond the names are dropped

    // y is renamed; a set sorted before S comes in.
    QelDbPropertySetDef* def = nullptr;
    ASSERT_EQ(kvdbOpenObject(def, s, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(def->renamePropertyDef(1, L"y2"), Korv::eOk);
    def->close();
    makeDef(db.get(), L"A", {{L"p"}});

    QzDbPropSetsRange other = range;
    service().getProps(other, false);
    EXPECT_EQ(vec(other.typeSelections[0]), (std::vector<int>{-1, 0, 2})) << "cached: a second range stays as it is";

    range = refreshed(range);
    ASSERT_EQ(names(range.propSets), (std::vector<std::wstring>{L"A", L"S"}));
    EXPECT_EQ(texts(range.propSets[1].propNames), (std::vector<std::wstring>{L"x", L"y2", L"z"}));
    const struct {
        int type;
        std::vector<int> expected;
    } cases[] = {
        {0, {-1, -1, 0, 2}}, {3, {-1, -1}}, {5, {-1, -1}}, {6, {-1, -1}}, {7, {-1, -1, 2}}, {21, {-1, -1}},
    };
    for (const auto& c : cases) EXPECT_EQ(vec(range.typeSelections[c.type]), c.expected) << "type " << c.type;
}

TEST_F(PropSetsTest, WorkPositionDefinitionsAreMarkedAndLeftOutOnlyWhenAsked) {
    const KvDbObjectId lv = makeDef(db.get(), L"LV", {{L"Position"}});
    {
        QelDbPropertySetDef* def = nullptr;
        ASSERT_EQ(kvdbOpenObject(def, lv, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(def->createExtensionDictionary(), Korv::eOk);
        KvDbDictionary* ext = nullptr;
        ASSERT_EQ(kvdbOpenObject(ext, def->extensionDictionary(), KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(ext->setAt(L"QZ_WORK_POSITION", new KvDbDictionary), Korv::eOk);
        ext->close();
        def->close();
    }
    EXPECT_EQ(refreshed({}, true).propSets.GetSize(), 1) << "without the tender export nothing is left out";
    testkit::GaebExportDouble tender;
    tender.workPositions.insert(lv);
    testkit::AttachedService<ZevaIfGaebExport> attached(L"ZevaDbVarsGaebExport", &tender);
    ASSERT_EQ(queryIfGaebExport(), &tender);
    const QzDbPropSetsRange kept = refreshed({}, false);
    ASSERT_EQ(kept.propSets.GetSize(), 1);
    EXPECT_TRUE(kept.propSets[0].workPosition);
    EXPECT_EQ(refreshed({}, true).propSets.GetSize(), 0);
}

TEST_F(PropSetsTest, ValuesOfAWallAndItsStyleAreReadAsTexts) {
    KvDbObjectId formatId;
    ASSERT_EQ(QelDbPropertyDataFormat::create(db.get(), L"m", formatId), Korv::eOk);
    {
        QelDbPropertyDataFormat* format = nullptr;
        ASSERT_EQ(kvdbOpenObject(format, formatId, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(format->setPrecision(4), Korv::eOk);
        ASSERT_EQ(format->setSuppressTrailingZeros(true), Korv::eOk);
        ASSERT_EQ(format->setSuffix(L" m"), Korv::eOk);
        format->close();
    }
    const KvDbObjectId a = makeDef(db.get(), L"A",
                                   {{L"Real", QelPropertyDataType::kReal, _variant_t(12345.678)},
                                    {L"Pfad", QelPropertyDataType::kText},
                                    {L"Drei", QelPropertyDataType::kText, _variant_t(L"a\\\\\\b\\\\c")},
                                    {L"Zahl", QelPropertyDataType::kInteger, _variant_t(7L)},
                                    {L"Ja", QelPropertyDataType::kTrueFalse, _variant_t(true)},
                                    {L"Leer", QelPropertyDataType::kText},
                                    {L"Dicke", QelPropertyDataType::kReal, _variant_t(0.5), formatId},
                                    {L"Flag", QelPropertyDataType::kTrueFalse, _variant_t(0L)}});
    const KvDbObjectId b = makeDef(db.get(), L"B", {{L"Hersteller"}, {L"Nicht gewaehlt"}}, {}, true);
    KvDbObjectId style;
    ASSERT_EQ(QelDbStyle::create(db.get(), QelDbWallStyle::desc(), L"Aussenwand", style), Korv::eOk);
    const KvDbObjectId w = wall(style);
    attachSet(w, a, {{L"Pfad", _variant_t(L"C:\\\\Daten")}});
    attachSet(w, b, {{L"Hersteller", _variant_t(L"vom Objekt")}});
    attachSet(style, b, {{L"Hersteller", _variant_t(L"Ziegelwerk")}});

    const QzDbPropSetsRange range =
        rangeOf({set(L"A", {L"Real", L"Pfad", L"Drei", L"Zahl", L"Ja", L"Leer", L"Dicke", L"Flag", L"Fehlt"}),
                 set(L"Ohne", {L"q"}), set(L"B", {L"Hersteller", L"Nicht gewaehlt"})},
                {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 42, -1, 0, -1, 0});
    QzArray<QzPropSetData> values;
    ASSERT_EQ(valuesOf(w, range, values), Korv::eOk);
    ASSERT_EQ(names(values), (std::vector<std::wstring>{L"A", L"B"}));
    EXPECT_EQ(texts(values[0].propNames),
              (std::vector<std::wstring>{L"Real", L"Pfad", L"Drei", L"Zahl", L"Ja", L"Leer", L"Dicke", L"Flag"}))
        << "a property the definition lacks and a position beyond the names are skipped";
    EXPECT_EQ(texts(values[0].propValues), (std::vector<std::wstring>{L"12345.677734", L"C:\\Daten", L"a\\\\\\b\\\\c",
                                                                      L"7", L"Ja", L"", L"0.50 m", L"0"}));
    EXPECT_FALSE(values[0].workPosition);
    EXPECT_EQ(texts(values[1].propValues), std::vector<std::wstring>{L"Ziegelwerk"}) << "the style's set wins";

    // The format keeps its own settings in the drawing.
    QelDbPropertyDataFormat* format = nullptr;
    ASSERT_EQ(kvdbOpenObject(format, formatId, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(format->precision(), 4);
    EXPECT_TRUE(format->suppressTrailingZeros());
    format->close();
}

TEST_F(PropSetsTest, ColumnsBeamsAndMassElementsReadTheSelectionOfTheirOwnType) {
    const KvDbObjectId def = makeDef(db.get(), L"M",
                                     {{L"p7", QelPropertyDataType::kText, _variant_t(L"7")},
                                      {L"p8", QelPropertyDataType::kText, _variant_t(L"8")},
                                      {L"p14", QelPropertyDataType::kText, _variant_t(L"14")},
                                      {L"p15", QelPropertyDataType::kText, _variant_t(L"15")}});
    QzDbPropSetsRange range = rangeOf({set(L"M", {L"p7", L"p8", L"p14", L"p15"})}, {-1});
    range.typeSelections[7] = ints({-1, 0});
    range.typeSelections[8] = ints({-1, 1});
    range.typeSelections[14] = ints({-1, 2});
    range.typeSelections[15] = ints({-1, 3});
    auto member = [](int type) {
        auto* m = new QelsDbMember;
        EXPECT_EQ(m->set({0, 0, 0}, {0, 0, 3}, type), Korv::eOk);
        return m;
    };
    auto* mass = new QelDbMassElem;
    ASSERT_EQ(mass->setBox(1, 1, 1), Korv::eOk);
    const struct {
        const char* what;
        KvDbEntity* object;
        const wchar_t* expected;
    } cases[] = {
        {"column", member(QelsDbMember::kColumn), L"p7"},
        {"beam", member(QelsDbMember::kBeam), L"p8"},
        {"brace", member(QelsDbMember::kBrace), L"p8"},
        {"mass element that is no composite roof", mass, L"p15"},
    };
    for (const auto& c : cases) {
        const KvDbObjectId id = add(c.object);
        attachSet(id, def);
        QzArray<QzPropSetData> values;
        ASSERT_EQ(valuesOf(id, range, values), Korv::eOk) << c.what;
        ASSERT_EQ(values.GetSize(), 1) << c.what;
        EXPECT_EQ(texts(values[0].propNames), std::vector<std::wstring>{c.expected}) << c.what;
    }
}

TEST_F(PropSetsTest, ObjectsAndSelectionsThatDoNotFitAreRefused) {
    const KvDbObjectId def = makeDef(db.get(), L"S", {{L"x", QelPropertyDataType::kText, _variant_t(L"1")}});
    const KvDbObjectId w = wall();
    attachSet(w, def);
    const KvDbObjectId text = add(new KvDbText({0, 0, 0}, L"Text"));
    const std::vector<QzPropSetData> two = {set(L"S", {L"x"}), set(L"T", {L"y"})};
    const struct {
        const char* what;
        KvDbObjectId object;
        QzDbPropSetsRange range;
        Korv::ErrorStatus expected;
        bool valuesKept;
    } cases[] = {
        {"a text entity", text, rangeOf(two, {-1, 0, -1}), Korv::eBadInput, true},
        {"fewer markers than sets", w, rangeOf(two, {-1, 0}), Korv::eBadInput, false},
        {"more markers than sets", w, rangeOf(two, {-1, 0, -1, -1}), Korv::eBadInput, false},
        {"no leading marker", w, rangeOf(two, {0, -1, -1}), Korv::eBadInput, false},
        {"no list for the type", w, QzDbPropSetsRange{}, Korv::eBadInput, false},
        {"no sets", w, rangeOf({}, {}), Korv::eOk, false},
    };
    for (const auto& c : cases) {
        QzArray<QzPropSetData> values;
        values.Add(set(L"vorher", {}));
        EXPECT_EQ(valuesOf(c.object, c.range, values), c.expected) << c.what;
        EXPECT_EQ(values.GetSize(), c.valuesKept ? 1 : 0) << c.what;
    }
    QzArray<QzPropSetData> values;
    EXPECT_EQ(service().getEntityPropValues(nullptr, values), Korv::eBadInput);
}

} // namespace
