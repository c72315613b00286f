// Take-off selections: standard contents, filing and conversion of stored
// selections, and the selection of objects by type, layer, story,
// refurbishment classification and property criteria.
#include <functional>
#include <map>
#include <gtest/gtest.h>

#include "QntTestUtil.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaQuantitiesDb/JnDbSelectionManager.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesDb/ZevaIfWall.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbXref.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMaterialDef.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelDbProject.h"
#include "qelproject/QelProjectDrawings.h"
#include "testkit/ModelSpace.h"

namespace {

class RawSelection : public ZevaDbSelection {
public:
    KV_DECLARE_MEMBERS(RawSelection);
    std::function<void(KvDbDwgFiler*)> raw;
    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* f) const override {
        if (!raw) return ZevaDbSelection::dwgOutFields(f);
        if (Korv::ErrorStatus es = QelDbDictRecord::dwgOutFields(f); es != Korv::eOk) return es;
        raw(f);
        return f->filerStatus();
    }
};
KV_DEFINE_MEMBERS_CREATABLE(RawSelection, ZevaDbSelection, 0, 0, 0, nullptr, nullptr)

JnDbSelectionManagerImp& selectionManager() {
    return static_cast<JnDbSelectionManagerImp&>(JnDbSelectionManager::instance());
}

JnBPProp realCriterion(int property, int comparison, double value) {
    JnBPProp p;
    p.property = JnBPProp::BPProperty(property);
    p.comparison = JnBPProp::BPOperator(comparison);
    p.valueType = JnBPProp::kDouble;
    p.value.doubleValue = value;
    return p;
}

JnBPSelection selectionEntry(int type, std::initializer_list<JnBPProp> criteria = {}) {
    JnBPSelection e;
    e.bpType = type;
    for (const JnBPProp& p : criteria) e.propArray.Add(p);
    return e;
}

template <class T>
QzArray<T> arrayOf(std::initializer_list<T> values) {
    QzArray<T> out;
    for (const T& v : values) out.Add(v);
    return out;
}

struct SelectionTest : QntTest {
    std::map<std::wstring, KvDbObjectId> wallStyles;
    void SetUp() override {
        QntTest::SetUp();
        RawSelection::rxInit();
    }
    void TearDown() override {
        QelProjectServices::setCurrentProject(nullptr);
        deleteKvRxClass(RawSelection::desc());
        QntTest::TearDown();
    }
    KvDbObjectId wall(double width, const wchar_t* layer = L"0", KvDbDatabase* into = nullptr) {
        auto* w = new QelDbWall;
        EXPECT_EQ(w->set(KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0), width, 2.5), Korv::eOk);
        if (into != nullptr) {
            KvDbBlockTableRecord* ms = nullptr;
            EXPECT_EQ(kvdbOpenObject(ms, into->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
            KvDbObjectId id;
            EXPECT_EQ(ms->appendKvDbEntity(id, w), Korv::eOk);
            EXPECT_EQ(w->setLayer(layer), Korv::eOk);
            w->close();
            ms->close();
            return id;
        }
        const KvDbObjectId id = add(w);
        // One component as wide as the wall: the wall adapter measures the style.
        const std::wstring styleName = L"W" + std::to_wstring(width);
        KvDbObjectId& styleId = wallStyles[styleName];
        if (styleId.isNull()) {
            EXPECT_EQ(QelDbStyle::create(db.get(), QelDbWallStyle::desc(), styleName.c_str(), styleId), Korv::eOk);
            QelDbWallStyle* style = nullptr;
            EXPECT_EQ(kvdbOpenObject(style, styleId, KvDb::kForWrite), Korv::eOk);
            EXPECT_EQ(style->setWallComponents({{L"Mauerwerk", width, -width / 2, 0, L""}}), Korv::eOk);
            style->close();
        }
        QelDbWall* open = nullptr;
        QelDbWallStyle* style = nullptr;
        EXPECT_EQ(kvdbOpenObject(open, id, KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(open->setLayer(layer), Korv::eOk);
        EXPECT_EQ(kvdbOpenObject(style, styleId, KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(open->applyStyle(style), Korv::eOk);
        style->close();
        open->close();
        return id;
    }
    KvDbObjectId massElement() {
        auto* m = new QelDbMassElem;
        EXPECT_EQ(m->setBox(1.5, 2.5, 3.0), Korv::eOk);
        return add(m);
    }
    // A selection in memory with all stories, layers and classifications and the given entries.
    std::unique_ptr<ZevaDbSelection> selection(std::initializer_list<JnBPSelection> entries) {
        std::unique_ptr<ZevaDbSelection> s(new ZevaDbSelection);
        s->setToStandard(db.get());
        QzArray<JnBPSelection> parts;
        for (const JnBPSelection& e : entries) parts.Add(e);
        s->setBuildPartsArray(parts);
        return s;
    }
    int selectedCount(const ZevaDbSelection* s) {
        QzArray<QzDbObjectId> ids;
        EXPECT_TRUE(selectionManager().doSelectionByCriteria(ids, s));
        return static_cast<int>(ids.GetSize());
    }
};

TEST_F(SelectionTest, TheStandardSelectionTakesEveryTypeStoryLayerAndClassification) {
    ZevaDbSelection s;
    s.setToStandard(db.get());
    ASSERT_EQ(s.buildPartsArray().GetSize(), 22);
    for (int t = 0; t < 22; ++t) {
        EXPECT_EQ(s.buildPartsArray()[t].bpType, t);
        EXPECT_EQ(s.buildPartsArray()[t].propArray.GetSize(), 0);
    }
    ASSERT_EQ(s.refurbishClassificationArray().GetSize(), 4);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(static_cast<int>(s.refurbishClassificationArray()[c]), c);
    EXPECT_TRUE(s.storyAll() && s.layerAll() && s.refurbishClassificationAll());
    ASSERT_EQ(s.storyArray().GetSize(), 1) << "a drawing outside a project has the no-story label only";
    EXPECT_EQ(std::wstring(s.storyArray()[0].GetString()), JnDbSelectionManagerImp::noStoryText().GetString());
    EXPECT_TRUE(s.layerArray().GetSize() >= 1);
}

TEST_F(SelectionTest, DataRecordsCompareStoriesAsSetsAndClassificationsByCount) {
    JnDbSelectionData a, b;
    a.setStoryArray(arrayOf<QelRmCString>({L"EG", L"OG"}));
    b.setStoryArray(arrayOf<QelRmCString>({L"OG", L"EG"}));
    a.setRefurbishClassificationArray(
        arrayOf({JnDbSelectionData::RefurbishClassification(0), JnDbSelectionData::RefurbishClassification(1)}));
    b.setRefurbishClassificationArray(
        arrayOf({JnDbSelectionData::RefurbishClassification(2), JnDbSelectionData::RefurbishClassification(3)}));
    a.setStrSel(L"A");
    a.setDescription(L"one");
    EXPECT_TRUE(a == b);
    b.setBuildPartsArray(arrayOf({selectionEntry(0, {realCriterion(5, 3, 0.2)})}));
    EXPECT_FALSE(a == b);
    a.setBuildPartsArray(arrayOf({selectionEntry(0, {realCriterion(5, 3, 0.2)})}));
    EXPECT_TRUE(a == b);
    const JnDbSelectionData copy(a);
    EXPECT_TRUE(copy.strSel().IsEmpty() && copy.description().IsEmpty()) << "a copy starts without name";
}

TEST_F(SelectionTest, StoredSelectionsReadBackAndOlderOnesAreRenumbered) {
    auto* s = new ZevaDbSelection;
    JnBPProp text;
    text.property = JnBPProp::BPProperty(1);
    text.valueType = JnBPProp::kString;
    text.stringValue = L"Beton";
    JnBPProp flag;
    flag.property = JnBPProp::BPProperty(14);
    flag.valueType = JnBPProp::kBool;
    flag.value.boolValue = true;
    JnBPProp none;
    none.property = JnBPProp::BPProperty(3);
    none.valueType = 9;
    s->setBuildPartsArray(
        arrayOf({selectionEntry(0, {text, realCriterion(5, 3, 0.2)}), selectionEntry(15, {flag, none})}));
    s->setStoryArray(arrayOf<QelRmCString>({L"EG"}));
    s->setLayerAll(true);
    KvDbObjectId id;
    ASSERT_EQ(ZevaDictSelection(db.get()).addNewRecord(L"Sel", s, id), Korv::eOk);
    const KvDbHandle handle = id.handle();
    saveAndReopen();
    ASSERT_EQ(db->getKvDbObjectId(id, false, handle), Korv::eOk);
    ZevaDbSelection* back = nullptr;
    ASSERT_EQ(ZevaDbSelection::open(back, id, KvDb::kForRead), Korv::eOk);
    JnDbSelectionData expected, read;
    expected.setBuildPartsArray(
        arrayOf({selectionEntry(0, {text, realCriterion(5, 3, 0.2)}), selectionEntry(15, {flag, none})}));
    read.setBuildPartsArray(back->buildPartsArray());
    EXPECT_TRUE(read == expected);
    EXPECT_TRUE(back->layerAll() && !back->storyAll());
    back->close();

    RawSelection old;
    old.raw = [](KvDbDwgFiler* f) {
        f->writeInt16(80);
        f->writeInt16(1);
        f->writeUInt16(0);
        f->writeUInt16(0);
        f->writeUInt16(5);
        for (int type : {0, 1, 4, 12, 13}) {
            f->writeUInt16(static_cast<Korv::UInt16>(type));
            f->writeUInt16(0);
        }
    };
    RawSelection target;
    ASSERT_EQ(target.KvDbObject::copyFrom(&old), Korv::eOk);
    ASSERT_EQ(target.buildPartsArray().GetSize(), 5);
    const int renumbered[] = {0, 3, 7, 18, 13};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(target.buildPartsArray()[k].bpType, renumbered[k]);
    EXPECT_FALSE(target.storyAll() || target.layerAll() || target.refurbishClassificationAll());
    EXPECT_EQ(target.refurbishClassificationArray().GetSize(), 0);
}

TEST_F(SelectionTest, AListLongerThanItsFiledCountCanHoldIsNotWrittenWrapped) {
    RawSelection source, target;
    QzArray<QelRmCString> layers;
    for (int i = 0; i < 0x10000; ++i) layers.Add(L"L");
    source.setLayerArray(layers);
    target.setStoryArray(arrayOf<QelRmCString>({L"EG"}));
    EXPECT_NE(target.KvDbObject::copyFrom(&source), Korv::eOk);
    EXPECT_EQ(target.layerArray().GetSize(), 0) << "no list of 0 layers read back from a wrapped count";
    EXPECT_EQ(target.storyArray().GetSize(), 1);
}

TEST_F(SelectionTest, TheStandardEntryOfOlderReleasesGainsClassesAndBreakThroughs) {
    auto writeVersion = [](short version) {
        return [version](KvDbDwgFiler* f) {
            f->writeInt16(80);
            f->writeInt16(version);
            f->writeUInt16(0);
            f->writeUInt16(0);
            f->writeUInt16(1);
            f->writeUInt16(0); // walls
            f->writeUInt16(0);
            f->writeBool(true);
            f->writeBool(true);
            if (version >= 3) {
                f->writeBool(false);
                f->writeUInt16(0);
            }
        };
    };
    const struct {
        const wchar_t* name;
        short version;
        int classes, entries;
    } cases[] = {
        {L"Standard", 2, 4, 3},
        {L"Andere", 2, 0, 1},
        {L"Standard", 3, 0, 3},
        {L"Standard", 4, 0, 1},
    };
    for (const auto& c : cases) {
        KvDbDatabase drawing(true, true); // one standard entry per drawing
        KvDbObjectId id;
        ASSERT_EQ(ZevaDictSelection(&drawing).addNewRecord(c.name, new RawSelection, id), Korv::eOk);
        RawSelection source;
        source.raw = writeVersion(c.version);
        RawSelection* target = nullptr;
        ASSERT_EQ(kvdbOpenObject(target, id, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(target->KvDbObject::copyFrom(&source), Korv::eOk);
        EXPECT_EQ(target->refurbishClassificationArray().GetSize(), c.classes) << c.version;
        EXPECT_EQ(target->buildPartsArray().GetSize(), c.entries) << c.version;
        if (c.entries == 3) {
            EXPECT_EQ(target->buildPartsArray()[2].bpType, 21);
        }
        target->close();
    }
}

TEST_F(SelectionTest, SelectionsByNameExpandAllFlagsAndConvertOnlyOnce) {
    JnDbSelectionData data;
    data.setStrSel(L"Roofs");
    data.setBuildPartsArray(arrayOf({selectionEntry(9), selectionEntry(12)}));
    ASSERT_TRUE(selectionManager().saveSelection(data));
    JnDbSelectionData unnamed;
    EXPECT_FALSE(selectionManager().saveSelection(unnamed));

    JnDbSelectionData read;
    read.setStrSel(L"Roofs");
    ASSERT_TRUE(selectionManager().getSelectionData(read));
    EXPECT_EQ(read.buildPartsArray().GetSize(), 2);
    EXPECT_EQ(read.storyArray().GetSize(), 1) << "all stories of the drawing, expanded";
    EXPECT_EQ(read.refurbishClassificationArray().GetSize(), 4);

    ASSERT_TRUE(selectionManager().convertBPData());
    ASSERT_TRUE(selectionManager().convertBPData()) << "a second run changes nothing";
    ASSERT_TRUE(selectionManager().getSelectionData(read));
    EXPECT_EQ(read.buildPartsArray()[0].bpType, 9);
    EXPECT_EQ(read.buildPartsArray()[1].bpType, 14) << "12 becomes 14 once, never 16";
}

TEST_F(SelectionTest, PropertyCriteriaCompareThroughTheAdaptersWithTheLengthFactor) {
    wall(0.24);
    const struct {
        const char* what;
        JnBPProp criterion;
        double factor;
        int selected;
    } cases[] = {
        {"wider than 0.2", realCriterion(5, 3, 0.2), 1.0, 1},
        {"wider than 0.2, factor 0.5", realCriterion(5, 3, 0.2), 0.5, 0},
        {"equal within 1e-6", realCriterion(5, 0, 0.24 + 5e-7), 1.0, 1},
        {"equal, 2e-5 apart", realCriterion(5, 0, 0.24 + 2e-5), 1.0, 0},
        {"a comparison code outside 0..3", realCriterion(5, 7, 0.24), 1.0, 0},
        {"no property", realCriterion(0, 0, 1.0), 1.0, 1},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(qelproject::setLengthUnitFactor(db.get(), c.factor), Korv::eOk);
        EXPECT_EQ(selectedCount(selection({selectionEntry(0, {c.criterion})}).get()), c.selected) << c.what;
    }
    ASSERT_EQ(qelproject::setLengthUnitFactor(db.get(), 1.0), Korv::eOk);

    JnBPProp styleName;
    styleName.property = JnBPProp::BPProperty(1);
    styleName.valueType = JnBPProp::kString;
    QelRmCString actual;
    {
        QzArray<QzDbObjectId> ids;
        ASSERT_TRUE(selectionManager().doSelectionByCriteria(ids, selection({selectionEntry(0)}).get()));
        ASSERT_EQ(ids.GetSize(), 1);
        KvDbObject* w = nullptr;
        ASSERT_EQ(kvdbOpenObject(w, ids[0].getId(), KvDb::kForRead), Korv::eOk);
        (void)ZevaIfWall::instance()->getStyleName(w, actual);
        w->close();
    }
    styleName.stringValue = actual;
    EXPECT_EQ(selectedCount(selection({selectionEntry(0, {styleName})}).get()), 1);
    CString other = actual.GetString();
    other.MakeUpper();
    if (other != CString(actual.GetString())) {
        styleName.stringValue = other.GetString();
        EXPECT_EQ(selectedCount(selection({selectionEntry(0, {styleName})}).get()), 0) << "style names compare by case";
    }

    JnBPProp noSource;
    noSource.property = JnBPProp::BPProperty(14);
    noSource.valueType = JnBPProp::kBool;
    noSource.value.boolValue = true;
    EXPECT_EQ(selectedCount(selection({selectionEntry(0, {noSource})}).get()), 0);
    noSource.value.boolValue = false;
    EXPECT_EQ(selectedCount(selection({selectionEntry(0, {noSource})}).get()), 1);
    EXPECT_EQ(selectedCount(selection({selectionEntry(19), selectionEntry(25)}).get()), 0)
        << "2D elements and unknown types";
    EXPECT_EQ(selectedCount(selection({selectionEntry(0), selectionEntry(0)}).get()), 2)
        << "a doubled entry counts twice";
}

TEST_F(SelectionTest, TheStandardSelectionCollectsWallsAndPlainMassElements) {
    wall(0.24);
    wall(0.11);
    massElement();
    QzArray<QzDbObjectId> ids;
    ASSERT_EQ(selectionManager().getAllEntities(ids), Korv::eOk);
    EXPECT_EQ(ids.GetSize(), 3);

    ZevaDbSelection empty;
    EXPECT_FALSE(selectionManager().doSelectionByCriteria(ids, &empty)) << "no building-part entries";
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    EXPECT_EQ(selectionManager().getAllEntities(ids), Korv::eNoDrawing);
    kvdbHostApplicationServices()->setWorkingDatabase(db.get());
}

TEST_F(SelectionTest, AnObjectThatDoesNotOpenAsItsTypeFailsTheSelectionAndErasesNothing) {
    const KvDbObjectId w = wall(0.24);
    QzArray<QzDbObjectId> ids;
    ids.Add(QzDbObjectId(w, KvDbHandle(), QzArray<KvDbHandle>()));
    EXPECT_FALSE(selectionManager().applyPropertiesSelCriteria(ids, selectionEntry(9, {realCriterion(7, 3, 0.1)})));
    KvDbObject* still = nullptr;
    ASSERT_EQ(kvdbOpenObject(still, w, KvDb::kForRead), Korv::eOk);
    EXPECT_FALSE(still->isErased());
    still->close();
}

TEST_F(SelectionTest, LayersAndStoriesSelectOwnAndReferencedObjects) {
    // The referenced drawing: one wall on its own layer.
    {
        KvDbDatabase part(true, true);
        addLayer(&part, L"Waende");
        wall(0.30, L"Waende", &part);
        ASSERT_EQ(part.saveAs(file("part.dwg").c_str()), Korv::eOk);
    }
    wall(0.24, L"0");
    ASSERT_EQ(db->saveAs(file("house.dwg").c_str()), Korv::eOk);
    KvDbObjectId block;
    ASSERT_EQ(kvdbAttachXref(db.get(), file("part.dwg").c_str(), L"PART", block), Korv::eOk);
    add(new KvDbBlockReference({0, 0, 2.8}, block));
    ZevaDbApp::updateXRefsData();

    QelDbProject project;
    const int eg = project.addLevel(L"EG", 0.0);
    const int og = project.addLevel(L"OG", 3.1); // 0.3 + 2.8 is not exactly 3.1
    ASSERT_EQ(project.addElement(file("house.dwg").c_str(), L"house.dwg", {eg}), Korv::eOk);
    ASSERT_EQ(project.setElementPlacement(file("house.dwg").c_str(), L"Haus", 0.30), Korv::eOk);
    ASSERT_EQ(project.addElement(file("part.dwg").c_str(), L"part.dwg", {og}), Korv::eOk);
    QelProjectServices::setCurrentProject(&project);

    QzArray<CString> stories;
    selectionManager().getAllDwgStories(stories);
    ASSERT_EQ(stories.GetSize(), 2);
    EXPECT_EQ(std::wstring(stories[0].GetString()), L"Haus(EG)");
    EXPECT_EQ(std::wstring(stories[1].GetString()), L"OG");

    const struct {
        const char* what;
        std::initializer_list<const wchar_t*> layers, stories;
        int selected;
    } cases[] = {
        {"both layers, both stories", {L"0", L"PART|Waende"}, {L"Haus(EG)", L"OG"}, 2},
        {"the referenced wall's story from its insertion and the drawing's elevation",
         {L"0", L"PART|Waende"},
         {L"OG"},
         1},
        {"a reference's layer in its listed form", {L"PART|Waende"}, {L"Haus(EG)", L"OG"}, 1},
        {"layer names compare by case", {L"part|waende"}, {L"OG"}, 0},
        {"no layers, a story", {}, {L"OG"}, 0},
        {"neither", {}, {}, 0},
    };
    for (const auto& c : cases) {
        auto s = selection({selectionEntry(0)});
        QzArray<QelRmCString> layers, storyList;
        for (const wchar_t* l : c.layers) layers.Add(l);
        for (const wchar_t* st : c.stories) storyList.Add(st);
        s->setLayerArray(layers);
        s->setStoryArray(storyList);
        EXPECT_EQ(selectedCount(s.get()), c.selected) << c.what;
    }

    // Opened from the automatic-save file of the house, the drawing lists the house's
    // stories; without the record of its source it is no drawing of the project.
    ASSERT_EQ(db->setOriginalFileName(file("house.dwg").c_str()), Korv::eOk);
    ASSERT_EQ(db->saveAs(file("house_1_1_4711.sv$").c_str()), Korv::eOk);
    ASSERT_EQ(db->setOriginalFileName(L""), Korv::eOk);
    ASSERT_EQ(db->saveAs(file("other.sv$").c_str()), Korv::eOk);
    for (const auto& [name, count] : {std::pair{"house_1_1_4711.sv$", 2}, std::pair{"other.sv$", 1}}) {
        reopen(name);
        ZevaDbApp::updateXRefsData();
        stories.RemoveAll();
        selectionManager().getAllDwgStories(stories);
        ASSERT_EQ(stories.GetSize(), count) << name;
        EXPECT_EQ(std::wstring(stories[0].GetString()), count == 2 ? L"Haus(EG)" : L"(kein Geschoss)") << name;
    }
}

TEST_F(SelectionTest, BlockReferencesLeaveOutHelperBlocksAndReferencesEditedInPlace) {
    {
        KvDbDatabase part(true, true);
        ASSERT_EQ(part.saveAs(file("part.dwg").c_str()), Korv::eOk);
    }
    auto block = [&](const wchar_t* name) { return testkit::addBlock(*db, name); };
    addLayer(db.get(), L"RefEdit_1");
    KvDbObjectId xref;
    ASSERT_EQ(kvdbAttachXref(db.get(), file("part.dwg").c_str(), L"PART", xref), Korv::eOk);
    const struct {
        const char* what;
        KvDbObjectId block;
        const wchar_t* layer;
        bool kept;
    } cases[] = {
        {"a plain block", block(L"Tisch"), L"0", true},
        {"an anonymous block", block(L"*U7"), L"0", true},
        {"a helper block of the framework", block(L"Achse_Origin"), L"0", false},
        {"a helper block's name in another case", block(L"Tuer_origin"), L"0", true},
        {"an external reference", xref, L"0", true},
        {"an external reference being edited in place", xref, L"RefEdit_1", false},
    };
    for (const auto& c : cases) {
        auto* insert = new KvDbBlockReference({0, 0, 0}, c.block);
        const KvDbObjectId id = add(insert);
        KvDbEntity* e = nullptr;
        ASSERT_EQ(kvdbOpenObject(e, id, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(e->setLayer(c.layer), Korv::eOk);
        e->close();
        QzArray<QzDbObjectId> ids;
        ASSERT_TRUE(selectionManager().doSelectionByCriteria(ids, selection({selectionEntry(18)}).get()));
        bool found = false;
        for (INT_PTR i = 0; i < ids.GetSize(); ++i) found = found || ids[i].getId() == id;
        EXPECT_EQ(found, c.kept) << c.what;
    }
}

TEST_F(SelectionTest, RefurbishmentClassesSelectThroughTheService) {
    const KvDbObjectId a = wall(0.24), b = wall(0.11);
    auto s = selection({selectionEntry(0)});
    EXPECT_EQ(selectedCount(s.get()), 2) << "without the service the classes do not filter";
    testkit::RefurbishDouble service;
    testkit::AttachedService<ZevaIfRefurbish> attached(L"ZevaDbVarsRenovation", &service);
    service.states[a] = 7; // any other code: class 3
    service.states[b] = 1; // class 0
    s->setRefurbishClassificationArray(arrayOf({JnDbSelectionData::RefurbishClassification(3)}));
    QzArray<QzDbObjectId> ids;
    ASSERT_TRUE(selectionManager().doSelectionByCriteria(ids, s.get()));
    ASSERT_EQ(ids.GetSize(), 1);
    EXPECT_EQ(ids[0].getId(), a);
    s->setRefurbishClassificationArray(QzArray<JnDbSelectionData::RefurbishClassification>());
    EXPECT_EQ(selectedCount(s.get()), 0) << "an empty class list selects nothing while the service is there";
}

TEST_F(SelectionTest, RefurbishmentClassesComeFromTheServicesClassificationQuery) {
    // A service whose classifications do not follow from its states: the selection asks
    // for the classification, and takes an answer outside 0..3 as 3.
    struct Classifying : testkit::RefurbishDouble {
        std::map<KvDbObjectId, int> classes;
        int getRefurbishClassification(const KvDbObjectId& id, int) override {
            return classes.count(id) != 0 ? classes[id] : 1;
        }
    } service;
    testkit::AttachedService<ZevaIfRefurbish> attached(L"ZevaDbVarsRenovation", &service);
    const KvDbObjectId a = wall(0.24), b = wall(0.11), c = wall(0.30);
    service.states[a] = service.states[b] = service.states[c] = 1; // state 1 would be class 0
    service.classes[a] = 2;
    service.classes[b] = 9;
    service.classes[c] = 0;
    const struct {
        int classification;
        KvDbObjectId selected;
    } cases[] = {{0, c}, {2, a}, {3, b}};
    for (const auto& k : cases) {
        auto s = selection({selectionEntry(0)});
        s->setRefurbishClassificationArray(arrayOf({JnDbSelectionData::RefurbishClassification(k.classification)}));
        QzArray<QzDbObjectId> ids;
        ASSERT_TRUE(selectionManager().doSelectionByCriteria(ids, s.get()));
        ASSERT_EQ(ids.GetSize(), 1) << k.classification;
        EXPECT_EQ(ids[0].getId(), k.selected) << k.classification;
    }
}

JnBPProp textCriterion(int property, int comparison, const wchar_t* value) {
    JnBPProp p;
    p.property = JnBPProp::BPProperty(property);
    p.comparison = JnBPProp::BPOperator(comparison);
    p.valueType = JnBPProp::kString;
    p.stringValue = value;
    return p;
}

TEST_F(SelectionTest, MaterialRoofAndFillingCriteriaReadTheirAdapters) {
    // A mass element whose style's material is "Stahlbeton", a 1.2 x 1.4 window whose style
    // is "Fenster" with a frame of "Kiefer", and a roof slab of the style "Steildach".
    auto styled = [&](KvRxClass* cls, const wchar_t* name, const wchar_t* material) {
        KvDbObjectId materialId, styleId;
        EXPECT_EQ(QelDbMaterialDef::create(db.get(), material, L"", materialId), Korv::eOk);
        EXPECT_EQ(QelDbStyle::create(db.get(), cls, name, styleId), Korv::eOk);
        QelDbStyle* style = nullptr;
        EXPECT_EQ(kvdbOpenObject(style, styleId, KvDb::kForWrite), Korv::eOk);
        style->addComponent(L"Teil", materialId);
        style->close();
        return styleId;
    };
    const KvDbObjectId mass = massElement();
    const KvDbObjectId massStyle = styled(QelDbMassElemStyle::desc(), L"Block", L"Stahlbeton");
    auto* window = new QelDbWindow;
    ASSERT_EQ(window->setSize(1.2, 1.4), Korv::eOk);
    const KvDbObjectId windowId = add(window);
    const KvDbObjectId windowStyle = styled(QelDbWindowStyle::desc(), L"Fenster", L"Kiefer");
    const KvDbObjectId slab = add(new QelDbRoofSlab);
    const KvDbObjectId slabStyle = styled(QelDbRoofSlabStyle::desc(), L"Steildach", L"Ziegel");
    for (auto [object, style] : {std::pair{mass, massStyle}, {windowId, windowStyle}, {slab, slabStyle}}) {
        QelDbGeo* geo = nullptr;
        ASSERT_EQ(kvdbOpenObject(geo, object, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(geo->setStyleId(style), Korv::eOk);
        geo->close();
    }
    const struct {
        const char* what;
        int type;
        JnBPProp criterion;
        int selected;
    } cases[] = {
        {"material contains a part of the name", 15, textCriterion(4, 0, L"beton"), 1},
        {"material does not contain", 15, textCriterion(4, 0, L"Holz"), 0},
        {"material: 'not contained'", 15, textCriterion(4, 1, L"Holz"), 1},
        {"material contains, case counts", 15, textCriterion(4, 0, L"BETON"), 0},
        {"a window's material from its style", 3, textCriterion(4, 0, L"Kiefer"), 1},
        {"a window's style name", 3, textCriterion(1, 0, L"Fenster"), 1},
        {"a window wider than 1.0", 3, realCriterion(5, 3, 1.0), 1},
        {"a window lower than 1.0", 3, realCriterion(9, 2, 1.0), 0},
        {"a window of height 1.4", 3, realCriterion(9, 0, 1.4), 1},
        {"a roof slab's style name", 13, textCriterion(1, 0, L"Steildach"), 1},
        {"a roof slab's material", 13, textCriterion(4, 0, L"Ziegel"), 1},
        {"a roof slab's other style", 13, textCriterion(1, 1, L"Steildach"), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(selectedCount(selection({selectionEntry(c.type, {c.criterion})}).get()), c.selected) << c.what;
}

TEST_F(SelectionTest, BreakThroughStylesListEachNameOnce) {
    const KvDbObjectId w = wall(0.24);
    const KvDbObjectId a = massElement(), b = massElement();
    massElement(); // a plain mass element has no break-through name
    QzArray<CString> names;
    selectionManager().getAllBreakThroughStyles(names);
    EXPECT_EQ(names.GetSize(), 0) << "without the refurbishment service nothing is a break-through";

    testkit::RefurbishDouble service;
    testkit::AttachedService<ZevaIfRefurbish> attached(L"ZevaDbVarsRenovation", &service);
    service.breakThroughs = {a, b};
    service.breakThroughData[a] = {w, 0, L"", 0.0};
    service.breakThroughData[b] = {w, 0, L"", 0.0};
    selectionManager().getAllBreakThroughStyles(names);
    ASSERT_EQ(names.GetSize(), 1);
    EXPECT_EQ(std::wstring(names[0].GetString()), L"W0.240000 (Mauerwerk)");
}

} // namespace
