// Work positions on objects as property sets: definitions and their names, sets and
// their xrecords, erasing, reading back after reopening, the cache per drawing and the
// repair of old sources.
#include <algorithm>

#include "GaebTestUtil.h"
#include "kvbase/format.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/resbuf.h"
#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaGaebExportDb/JnDbExtCatalogsManager.h"
#include "ZevaGaebExportDb/JnDbPropertySetManager.h"
#include "ZevaGaebExportDb/JnDbUtils.h"
#include "ZevaGaebExportDb/QzDbObjectIdManager.h"
#include "ZevaGaebExportDb/ZevaDbVarsGaebExport.h"
#include "kvcore/KvApDocManager.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelDbQueries.h"
#include "qelproject/QelPropertySets.h"
#include "ZevaBaseDb/QzDbPropSetsRange.h"

namespace {

using PsManager = JnDbPropertySetManager;

struct PropertySetTest : gaebtest::GaebTest {
    PsManager& m = PsManager::instance();
    void SetUp() override {
        GaebTest::SetUp();
        m.cleanMaterialDefinitionCache();
        QzDbObjectIdManager::instance().resetIds();
    }
    void TearDown() override {
        m.cleanMaterialDefinitionCache();
        QzDbObjectIdManager::instance().resetIds();
        GaebTest::TearDown();
    }
    KvDbObjectId append(KvDbEntity* e) {
        KvDbBlockTableRecord* ms = nullptr;
        EXPECT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        KvDbObjectId id;
        EXPECT_EQ(ms->appendKvDbEntity(id, e), Korv::eOk);
        e->close();
        ms->close();
        return id;
    }
    KvDbObjectId wall(double y = 0) {
        auto* w = new QelDbWall;
        EXPECT_EQ(w->set(KvGePoint3d(0, y, 0), KvGePoint3d(5, y, 0), 0.24, 2.5), Korv::eOk);
        return append(w);
    }
    KvDbObjectId slab() { return append(new QelDbSlab); }
    static JnDbExtCatalogData material(const wchar_t* name = L"Mauerwerk 24/36", int kind = 41) {
        JnDbExtCatalogData mat;
        mat.setCatalogType(0);
        mat.setName(name);
        mat.setCode(L"012.345");
        mat.setQuantityUnit(L"m");
        mat.setFormula(L"Laenge*2");
        mat.setWPSource(L"A\\B (S)");
        JnDbMatId key = mat.getMatId();
        key.setApplySrc(JnDbMatId::kObjectSelection);
        key.setObjectType(kind);
        mat.setMatId(key);
        JnDbDataParameters params;
        JnDbDataParameters::JnDbParamData p;
        p.mName = L"Laenge";
        p.mbUndefined = true;
        params.add(p);
        p.mName = L"Faktor";
        p.mbUndefined = false;
        p.mValue = 1.5;
        params.add(p);
        mat.setFormParams(params);
        return mat;
    }
    QzArray<KvDbObjectId> definitions() {
        QelDictPropertySetDef dict(db.get());
        std::vector<std::wstring> names;
        KvDbObjectIdArray ids;
        EXPECT_EQ(dict.getNameList(names, ids), Korv::eOk);
        QzArray<KvDbObjectId> out;
        for (int i = 0; i < ids.length(); ++i) out.Add(ids[i]);
        return out;
    }
    std::wstring nameOf(const KvDbObjectId& id) {
        std::wstring name;
        EXPECT_EQ(QelDict::recordName(id, name), Korv::eOk);
        return name;
    }
    std::vector<std::wstring> filterOf(const KvDbObjectId& id) {
        QelDbPropertySetDef* def = nullptr;
        EXPECT_EQ(kvdbOpenObject(def, id, KvDb::kForRead), Korv::eOk);
        const std::vector<std::wstring> filter = def->appliesToFilter();
        def->close();
        return filter;
    }
    static std::wstring text(int id) { return JnDbUtils::loadText(id).GetString(); }
};

TEST_F(PropertySetTest, OneMaterialOnTwoWallsASlabAndAStyle) {
    const KvDbObjectId w1 = wall(), w2 = wall(3), s = slab();
    KvDbObjectId set1, set2, set3;
    ASSERT_EQ(m.setPropertySetDefinitionOnObject(w1, material(), set1), Korv::eOk);
    ASSERT_EQ(m.setPropertySetDefinitionOnObject(w2, material(), set2), Korv::eOk);
    ASSERT_EQ(definitions().GetSize(), 1);
    const KvDbObjectId def = definitions()[0];
    const std::wstring base = std::wstring(JnDbExtCatalogsManager::getExtCatalogName(0, false)) +
                              L" - Mauerwerk 24_36_" + text(1032) + L"_" + text(5373);
    EXPECT_EQ(nameOf(def), base);
    EXPECT_EQ(filterOf(def), (std::vector<std::wstring>{L"QelDbWall"}));
    EXPECT_NE(set1, set2);
    for (const KvDbObjectId& set : {set1, set2})
        EXPECT_TRUE(QzVoDRecordManager::instance().hasXRecord(set, L"QZ_WORK_POSITION"));
    EXPECT_TRUE(QzVoDRecordManager::instance().hasXRecord(def, L"QZ_WORK_POSITION"));
    KvDbObjectId again;
    ASSERT_EQ(m.setPropertySetDefinitionOnObject(w1, material(), again), Korv::eOk);
    EXPECT_EQ(again, set1) << "an object carries one set of a definition";

    ASSERT_EQ(m.setPropertySetDefinitionOnObject(s, material(), set3), Korv::eOk);
    EXPECT_EQ(filterOf(def), (std::vector<std::wstring>{L"QelDbWall", L"QelDbSlab"}));

    KvDbObjectId style, styleSet;
    ASSERT_EQ(QelDbStyle::create(db.get(), QelDbWallStyle::desc(), L"W", style), Korv::eOk);
    ASSERT_EQ(m.setPropertySetDefinitionOnObject(style, material(), styleSet), Korv::eOk);
    ASSERT_EQ(definitions().GetSize(), 2);
    bool styled = false;
    for (const KvDbObjectId& id : definitions())
        styled = styled || nameOf(id).find(L"_" + text(1026) + L"_") != std::wstring::npos;
    EXPECT_TRUE(styled);

    // Erasing: the filter keeps the classes still in use; the definition stays.
    ASSERT_EQ(m.erasePropertySet(set3), Korv::eOk);
    EXPECT_EQ(filterOf(def), (std::vector<std::wstring>{L"QelDbWall"}));
    ASSERT_EQ(m.erasePropertySet(set1), Korv::eOk);
    ASSERT_EQ(m.erasePropertySet(set2), Korv::eOk);
    EXPECT_TRUE(filterOf(def).empty());
    EXPECT_FALSE(def.isErased());
}

TEST_F(PropertySetTest, CollidingNamesAndNamelessCatalogues) {
    const KvDbObjectId s1 = slab(), s2 = slab(), s3 = slab();
    KvDbObjectId set;
    ASSERT_EQ(m.setPropertySetDefinitionOnObject(s1, material(L"M", 49), set), Korv::eOk);
    ASSERT_EQ(m.setPropertySetDefinitionOnObject(s2, material(L"M", 50), set), Korv::eOk);
    ASSERT_EQ(m.setPropertySetDefinitionOnObject(s3, material(L"M", 51), set), Korv::eOk);
    std::vector<std::wstring> names;
    for (const KvDbObjectId& id : definitions()) names.push_back(nameOf(id));
    ASSERT_EQ(names.size(), 3u);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names[1], names[0] + L"_1");
    EXPECT_EQ(names[2], names[0] + L"_2");

    JnDbExtCatalogData none = material(L"N");
    none.setCatalogType(-1);
    CString name = L"unverändert";
    EXPECT_EQ(PsManager::getValidMaterialDefinitionName(none, name, false), Korv::eBadInput);
    EXPECT_EQ(name, L"unverändert");
    EXPECT_EQ(m.setPropertySetDefinitionOnObject(wall(), none, set), Korv::eBadInput)
        << "no definition of an empty name";
    EXPECT_EQ(definitions().GetSize(), 3);
    EXPECT_EQ(m.setPropertySetDefinitionOnObject(KvDbObjectId(), material(), set), Korv::eNothingThere);
}

TEST_F(PropertySetTest, ReadBackAfterReopening) {
    const KvDbObjectId w = wall();
    const KvDbHandle handle = w.handle();
    KvDbObjectId set;
    ASSERT_EQ(m.setPropertySetDefinitionOnObject(w, material(), set), Korv::eOk);
    saveAndReopen("positionen.dwg");
    m.cleanMaterialDefinitionCache();
    KvDbObjectId back;
    ASSERT_EQ(db->getKvDbObjectId(back, false, handle), Korv::eOk);
    JnDbExtCatalogDataGroup group;
    KvDbObjectIdArray sets;
    ASSERT_EQ(m.getPropertySetDataFromObject(back, group, sets), Korv::eOk);
    ASSERT_EQ(group.getChilds().GetSize(), 1);
    ASSERT_EQ(sets.length(), 1);
    const JnDbExtCatalogData& p = group.getChilds()[0];
    EXPECT_EQ(p.getName(), L"Mauerwerk 24/36");
    EXPECT_EQ(p.getCode(), L"012.345");
    EXPECT_EQ(p.getQuantityUnit(), L"m");
    EXPECT_EQ(p.getFormula(), L"Laenge*2");
    EXPECT_EQ(p.getWPSource(), L"A\\B (S)");
    EXPECT_EQ(p.getMatId().getObjectType(), 41);
    ASSERT_EQ(p.getFormParams().getParams().GetSize(), 2);
    EXPECT_TRUE(p.getFormParams().getParams()[0].mbUndefined);
    EXPECT_EQ(p.getFormParams().getParams()[1].mValue, 1.5);

    QzArray<CString> names;
    JnDbExtCatalogDataGroup named;
    ASSERT_EQ(m.getPropertySetDataNamedFromObject(back, named, names), Korv::eOk);
    ASSERT_EQ(names.GetSize(), 1);
    JnDbExtCatalogData one;
    EXPECT_EQ(m.getPropertySetDataNamedFromObject(back, names[0], one), Korv::eOk);
    EXPECT_EQ(one.getName(), L"Mauerwerk 24/36");
    CString other = names[0];
    other.MakeUpper();
    EXPECT_EQ(m.getPropertySetDataNamedFromObject(back, other, one), Korv::eBadInput);

    // The cache is filled from the reopened drawing: the same material finds its definition.
    ASSERT_EQ(m.initMaterialDefinitionCache(true), Korv::eOk);
    EXPECT_EQ(m.cachedDefinitions(), 1);
    const int before = definitions().GetSize();
    KvDbObjectId second;
    ASSERT_EQ(m.setPropertySetDefinitionOnObject(wall(4), material(), second), Korv::eOk);
    EXPECT_EQ(definitions().GetSize(), before);

    EXPECT_EQ(m.getPropertySetDataFromObject(slab(), named, sets), Korv::eNothingThere)
        << "an object without extension dictionary";
}

TEST_F(PropertySetTest, RequestedPropertyValuesAsTexts) {
    const KvDbObjectId w = wall();
    KvDbObjectId setId;
    ASSERT_EQ(m.setPropertySetDefinitionOnObject(w, material(), setId), Korv::eOk);
    QelDbPropertySet* set = nullptr;
    ASSERT_EQ(kvdbOpenObject(set, setId, KvDb::kForRead), Korv::eOk);
    ASSERT_GE(set->numProperties(), 2);
    const std::wstring first = set->propertyNameAt(0), second = set->propertyNameAt(1);
    std::wstring firstText, secondText;
    ASSERT_EQ(set->getValueTextAt(0, firstText), Korv::eOk);
    ASSERT_EQ(set->getValueTextAt(1, secondText), Korv::eOk);
    const KvDbObjectId definition = set->propertySetDef();
    set->close();

    QzPropSetData request;
    request.workPosition = true;
    request.name = nameOf(definition).c_str();
    // An unknown property keeps its text; a name without a value position fills nothing.
    for (const wchar_t* name : {first.c_str(), L"Unbekannt", second.c_str()}) request.propNames.Add(name);
    request.propValues.Add(L"alt");
    request.propValues.Add(L"bleibt");
    ASSERT_EQ(m.getPropertySetDataNamedFromObject(w, request), Korv::eOk);
    ASSERT_EQ(request.propValues.GetSize(), 2) << "the value list never grows";
    EXPECT_EQ(request.propValues[0], firstText.c_str());
    EXPECT_EQ(request.propValues[1], L"bleibt");
    EXPECT_TRUE(request.workPosition) << "the flag is the caller's";

    QzPropSetData other = request;
    other.name.MakeUpper();
    other.propValues[0] = L"alt";
    EXPECT_EQ(m.getPropertySetDataNamedFromObject(w, other), Korv::eBadInput) << "names compare exactly";
    EXPECT_EQ(other.propValues[0], L"alt");
    EXPECT_EQ(m.getPropertySetDataNamedFromObject(slab(), request), Korv::eNothingThere) << "an object without sets";

    // A set of that definition without work position answers 3.
    ASSERT_EQ(QzVoDRecordManager::instance().removeXRecord(setId, L"QZ_WORK_POSITION"), Korv::eOk);
    EXPECT_EQ(m.getPropertySetDataNamedFromObject(w, request), Korv::eBadInput);
}

TEST_F(PropertySetTest, TheCacheBelongsToItsDrawing) {
    KvDbObjectId set;
    ASSERT_EQ(m.setPropertySetDefinitionOnObject(wall(), material(), set), Korv::eOk);
    std::unique_ptr<KvDbDatabase> other(new KvDbDatabase());
    kvdbHostApplicationServices()->setWorkingDatabase(other.get());
    std::swap(db, other);
    KvDbObjectId there;
    ASSERT_EQ(m.setPropertySetDefinitionOnObject(wall(), material(), there), Korv::eOk);
    ASSERT_EQ(definitions().GetSize(), 1) << "a definition of its own drawing";
    QelDbPropertySet* s = nullptr;
    ASSERT_EQ(kvdbOpenObject(s, there, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(s->propertySetDef().database(), db.get());
    s->close();
    kvdbHostApplicationServices()->setWorkingDatabase(other.get());
    std::swap(db, other);
    other.reset();

    // A definition erased behind the cache is made again.
    KvDbObject* def = nullptr;
    ASSERT_EQ(kvdbOpenObject(def, definitions()[0], KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(def->erase(), Korv::eOk);
    def->close();
    KvDbObjectId fresh;
    ASSERT_EQ(m.setPropertySetDefinitionOnObject(wall(5), material(), fresh), Korv::eOk);
    EXPECT_EQ(definitions().GetSize(), 1);
}

TEST_F(PropertySetTest, RepairOfOldSources) {
    KvDbObjectId set;
    ASSERT_EQ(m.setPropertySetDefinitionOnObject(wall(), material(), set), Korv::eOk);
    auto storeSource = [&](const wchar_t* value) {
        QelDbPropertySet* s = nullptr;
        ASSERT_EQ(kvdbOpenObject(s, set, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(s->setValueFromText(JnDbExtCatalogData::kWPSource, value), Korv::eOk);
        s->close();
    };
    auto source = [&] {
        QelDbPropertySet* s = nullptr;
        EXPECT_EQ(kvdbOpenObject(s, set, KvDb::kForRead), Korv::eOk);
        std::wstring value;
        EXPECT_EQ(s->getValueTextAt(JnDbExtCatalogData::kWPSource, value), Korv::eOk);
        s->close();
        return value;
    };
    // The drawing's history ends with a build of that number: filed and read back
    // with one entry, as an older build left it.
    auto build = [&](const wchar_t* number) {
        ZevaDbVarsGaebExport* vars = ZevaDbVarsGaebExport::get(KvDb::kForWrite, db.get());
        ASSERT_NE(vars, nullptr);
        vars->cleanBuildHistory();
        gaebtest::CountedTape tape;
        ASSERT_EQ(vars->dwgOutFields(&tape), Korv::eOk);
        for (size_t i = 0; i < tape.tape.size(); ++i)
            if (tape.tape[i].type() == typeid(Korv::Int32)) {
                tape.tape[i] = Korv::Int32(1);
                const wchar_t* texts[] = {L"2020", L"22", L"0", number, L"00", L"VTRN"};
                for (int k = 5; k >= 0; --k)
                    tape.tape.insert(tape.tape.begin() + static_cast<long>(i) + 1, std::any(std::wstring(texts[k])));
                break;
            }
        ASSERT_EQ(vars->dwgInFields(&tape), Korv::eOk);
        vars->close();
    };
    storeSource(L"A\\B\\C");
    build(L"149");
    ASSERT_EQ(m.updateMaterialWPSource(), Korv::eOk);
    EXPECT_EQ(source(), L"A\\B\\C") << "149 needs no repair";
    build(L"148");
    ASSERT_EQ(m.updateMaterialWPSource(), Korv::eOk);
    EXPECT_EQ(source(), L"A\\\\B\\\\C");
    ASSERT_EQ(m.updateMaterialWPSource(), Korv::eOk);
    EXPECT_EQ(source(), L"A\\\\B\\\\C") << "a repaired value stays";
}

TEST_F(PropertySetTest, OlderSetLayoutsReadBack) {
    const KvDbObjectId w = wall();
    KvDbObjectId set;
    ASSERT_EQ(m.setPropertySetDefinitionOnObject(w, material(), set), Korv::eOk);
    QzVoDRecordManager& r = QzVoDRecordManager::instance();
    // The present layout: three parameters, the second automatic, give 17 items up to
    // and including the quantity.
    {
        JnDbExtCatalogData three = material();
        JnDbDataParameters params;
        for (int i = 0; i < 3; ++i) {
            JnDbDataParameters::JnDbParamData p;
            p.mName = kv::format(L"P%d", i).c_str();
            p.mbUndefined = i == 1;
            p.mValue = i;
            params.add(p);
        }
        three.setFormParams(params);
        KvDbObjectId again;
        ASSERT_EQ(m.setPropertySetDefinitionOnObject(w, three, again), Korv::eOk);
        resbuf* chain = nullptr;
        ASSERT_EQ(r.getXRecord(set, 0, chain, L"QZ_WORK_POSITION"), Korv::eOk);
        int items = 0;
        for (resbuf* b = chain; b != nullptr; b = b->rbnext) ++items;
        kvutRelRb(chain);
        // 17 up to the quantity, the ply count (no plies), a key block of four, the code.
        EXPECT_EQ(items, 17 + 1 + 4 + 1);
        JnDbExtCatalogData back;
        ASSERT_EQ(m.getPropertySetDataFromObject(set, back), Korv::eOk);
        ASSERT_EQ(back.getFormParams().getParams().GetSize(), 3);
        EXPECT_EQ(back.getFormParams().getParams()[1].mValue, 0);
        EXPECT_EQ(back.getFormParams().getParams()[2].mValue, 2);
    }
    // Without a version item: 8-bit automatic flags, no plies, the key from the owner.
    resbuf* head = nullptr;
    resbuf* tail = nullptr;
    auto step = [&](Korv::ErrorStatus es) {
        ASSERT_EQ(es, Korv::eOk);
        if (head == nullptr) head = tail;
    };
    step(r.appendInt8(tail, 2));      // catalogue type
    step(r.appendInt8(tail, 1));      // state
    step(r.appendString(tail, L"i")); // internal code
    step(r.appendInt32(tail, 1));
    step(r.appendString(tail, L"Laenge"));
    step(r.appendString(tail, L"L"));
    step(r.appendInt8(tail, 7));     // automatic (not 0)
    step(r.appendDouble(tail, 3.5)); // quantity
    ASSERT_EQ(r.setXRecordAt(set, 0, head, L"QZ_WORK_POSITION"), Korv::eOk);
    kvutRelRb(head);
    JnDbExtCatalogData old;
    ASSERT_EQ(m.getPropertySetDataFromObject(set, old), Korv::eOk);
    EXPECT_EQ(old.getCatalogType(), 2);
    EXPECT_EQ(old.getInternalCode(), L"i");
    ASSERT_EQ(old.getFormParams().getParams().GetSize(), 1);
    EXPECT_TRUE(old.getFormParams().getParams()[0].mbUndefined);
    EXPECT_EQ(old.getQuantity(), 3.5);
    EXPECT_EQ(old.getMatId().getApplySrc(), JnDbMatId::kObjectSelection);
    EXPECT_EQ(old.getMatId().getObjectType(), 41) << "the key of the wall that carries the set";

    // A damaged chain: a count beyond its items.
    head = tail = nullptr;
    step(r.appendInt16(tail, 6));
    step(r.appendInt8(tail, 0));
    step(r.appendInt8(tail, 0));
    step(r.appendString(tail, L""));
    step(r.appendInt32(tail, 1000000));
    ASSERT_EQ(r.setXRecordAt(set, 0, head, L"QZ_WORK_POSITION"), Korv::eOk);
    kvutRelRb(head);
    JnDbExtCatalogData damaged;
    EXPECT_EQ(m.getPropertySetDataFromObject(set, damaged), Korv::eBadInput);
}

TEST_F(PropertySetTest, AnEraseRefusedOutsideTheLockIsRetriedUnderItAndTheLockReleased) {
    KvApDocManager* dm = kvDocManagerPtr();
    KvApDocument* doc = nullptr;
    ASSERT_EQ(dm->newDocument(doc), Korv::eOk);
    kvdbHostApplicationServices()->setWorkingDatabase(doc->database());
    struct Restore {
        KvApDocManager* dm;
        KvDbDatabase* db;
        ~Restore() {
            dm->setLockChecking(false);
            kvdbHostApplicationServices()->setWorkingDatabase(db);
            dm->closeAll();
        }
    } restore{dm, db.get()};
    auto* w = new QelDbWall;
    ASSERT_EQ(w->set(KvGePoint3d(0, 0, 0), KvGePoint3d(5, 0, 0), 0.24, 2.5), Korv::eOk);
    KvDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(kvdbOpenObject(ms, doc->database()->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
    KvDbObjectId wallId;
    ASSERT_EQ(ms->appendKvDbEntity(wallId, w), Korv::eOk);
    w->close();
    ms->close();
    KvDbObjectId set;
    ASSERT_EQ(m.setPropertySetDefinitionOnObject(wallId, material(), set), Korv::eOk);
    dm->setLockChecking(true);
    EXPECT_EQ(m.erasePropertySet(set), Korv::eOk);
    EXPECT_TRUE(set.isErased());
    EXPECT_EQ(doc->lockCount(), 0) << "the lock of the retry is released";
}

TEST_F(PropertySetTest, PurgingUnusedAndAllDefinitions) {
    KvDbObjectId used, unused;
    ASSERT_EQ(m.setPropertySetDefinitionOnObject(wall(), material(L"A"), used), Korv::eOk);
    ASSERT_EQ(m.setPropertySetDefinitionOnObject(wall(2), material(L"B"), unused), Korv::eOk);
    ASSERT_EQ(m.erasePropertySet(unused), Korv::eOk);
    ASSERT_EQ(m.purgeMaterialDefinitions(true), Korv::eOk);
    EXPECT_EQ(definitions().GetSize(), 1);
    ASSERT_EQ(m.purgeMaterialDefinitions(false), Korv::eOk);
    EXPECT_EQ(definitions().GetSize(), 0);
    EXPECT_TRUE(used.isErased());
}

TEST_F(PropertySetTest, RoofsAreListedUnderTheNameOfTheirKind) {
    QzDbObjectIdManager& ids = QzDbObjectIdManager::instance();
    QzDbDefinesManager::instance().resetStringList(nullptr);
    // A square roof, hipped (every edge sloped) or a shed (one sloped edge, three gables).
    const std::vector<KvGePoint2d> square{{0, 0}, {8, 0}, {8, 8}, {0, 8}};
    auto roof = [&](bool shed) {
        std::vector<QelRoofEdge> edges(4);
        for (size_t i = 0; i < edges.size(); ++i) {
            edges[i].slope = 0.5;
            edges[i].gable = shed && i > 0;
        }
        auto* r = new QelDbRoof;
        EXPECT_EQ(r->set(square, edges, 3.0), Korv::eOk);
        return append(r);
    };
    const QzArray<CString>& texts = QzDbDefinesManager::instance().resourceStringList(21);
    const JnDbResourceData_Array* values = QzDbDefinesManager::instance().resourceDataList(21);
    ASSERT_NE(values, nullptr);
    ASSERT_EQ(values->count, texts.GetSize());
    for (const auto& [shed, kind] : {std::pair<bool, int>{false, 0}, std::pair<bool, int>{true, 4}}) {
        JnDbObjectData data;
        ASSERT_EQ(ids.getStyleId(roof(shed), data), Korv::eOk);
        EXPECT_EQ(data.styleKind, 1);
        EXPECT_EQ(data.styleValue, kind);
        int at = -1;
        for (int i = 0; i < values->count && at < 0; ++i)
            if (values->data[i].value == kind) at = i;
        ASSERT_GE(at, 0);
        QelRmCString name;
        ASSERT_EQ(ids.getStyleNameFromId(100, name, data), Korv::eOk);
        EXPECT_EQ(name, texts[at]) << "the entry holding the kind, not the entry at its position";
    }
    JnDbObjectData flat; // a roof without faces has no kind
    auto* none = new QelDbRoof;
    ASSERT_EQ(ids.getStyleId(append(none), flat), Korv::eOk);
    EXPECT_EQ(flat.styleKind, -1);
}

// Filling every kind's list at once walks the drawing once; each object list must hold
// what a walk for its own class finds, in drawing order, and a list collected later sees
// the drawing as it is then.
TEST_F(PropertySetTest, AllListsAtOnceHoldWhatEachClassFinds) {
    QzDbObjectIdManager& ids = QzDbObjectIdManager::instance();
    QzDbDefinesManager::instance().resetStringList(nullptr);
    const KvDbObjectId walls[] = {wall(), wall(1), wall(2)};
    const KvDbObjectId floor = slab();
    const KvDbObjectId roof = append(new QelDbRoof);
    ids.initObjectIds(nullptr);
    const int objectKinds[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                               22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 41, 42, 44, 45,
                               46, 47, 48, 49, 50, 51, 52, 53, 55, 56, 57, 58, 59, 60, 61, 62, 65, 68, 69, 70};
    int seen = 0;
    for (int kind : objectKinds) {
        KvRxClass* cls = QzDbDefinesManager::instance().objectClass(kind);
        if (cls == nullptr) continue;
        KvDbObjectIdArray expected;
        ASSERT_EQ(qelbase::getAllObjectsOfClass(cls, expected), Korv::eOk);
        JnDbObjectDatas* list = nullptr;
        ASSERT_EQ(ids.getObjectIds(kind, list), Korv::eOk) << kind;
        ASSERT_EQ(list->QelStrObjIdList::length(), expected.length()) << kind;
        for (int i = 0; i < expected.length(); ++i) EXPECT_EQ(list->idAt(i), expected[i]) << kind << " " << i;
        seen += expected.length();
    }
    EXPECT_GE(seen, 5) << "the walls, the slab and the roof are listed";
    JnDbObjectDatas* list = nullptr;
    ASSERT_EQ(ids.getObjectIds(41, list), Korv::eOk);
    ASSERT_EQ(list->QelStrObjIdList::length(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(list->idAt(i), walls[i]);
    const KvDbObjectId later = wall(3);
    ids.resetIds();
    ASSERT_EQ(ids.getObjectIds(41, list), Korv::eOk);
    ASSERT_EQ(list->QelStrObjIdList::length(), 4) << "the walk of the whole collection is not kept";
    EXPECT_EQ(list->idAt(3), later);
    (void)floor;
    (void)roof;
}

TEST_F(PropertySetTest, ObjectIdListsFollowTheDrawing) {
    QzDbObjectIdManager& ids = QzDbObjectIdManager::instance();
    // The fixed text lists (the opening shapes below) are read with the drawing's lists,
    // as a catalogue session does; the test does not depend on one having run before.
    QzDbDefinesManager::instance().resetStringList(nullptr);
    const KvDbObjectId w = wall();
    JnDbObjectDatas* list = nullptr;
    EXPECT_EQ(ids.getObjectIds(106, list), Korv::eBadInput);
    EXPECT_EQ(list, nullptr);
    ASSERT_EQ(ids.getObjectIds(41, list), Korv::eOk);
    ASSERT_EQ(list->QelStrObjIdList::length(), 1);
    EXPECT_EQ(list->idAt(0), w);
    // Another drawing: its own walls, never the first drawing's.
    std::unique_ptr<KvDbDatabase> other(new KvDbDatabase());
    kvdbHostApplicationServices()->setWorkingDatabase(other.get());
    std::swap(db, other);
    const KvDbObjectId w2 = wall(), w3 = wall(2);
    ASSERT_EQ(ids.getObjectIds(41, list), Korv::eOk);
    ASSERT_EQ(list->QelStrObjIdList::length(), 2);
    EXPECT_EQ(list->idAt(0), w2);
    // A list handed in is filed afresh each time.
    KvDbObjectIdArray given;
    given.append(w2);
    given.append(w3);
    ids.initObjectIds(&given);
    ids.initObjectIds(&given);
    ASSERT_EQ(ids.getObjectIds(41, list), Korv::eOk);
    EXPECT_EQ(list->QelStrObjIdList::length(), 2);
    kvdbHostApplicationServices()->setWorkingDatabase(other.get());
    std::swap(db, other);
    JnDbObjectData none;
    QelRmCString name = L"bleibt";
    EXPECT_EQ(ids.getStyleNameFromId(103, name, none), Korv::eOk);
    EXPECT_EQ(name, L"bleibt");
    JnDbObjectData far;
    far.styleKind = 1;
    far.styleValue = 1000000;
    EXPECT_EQ(ids.getStyleNameFromId(103, name, far), Korv::eOk) << "a value outside the list is no position";
    EXPECT_EQ(name, L"bleibt");
}

} // namespace
