// Layouts, the layout manager and the database insert forms.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "KvDbTestUtil.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbLayout.h"
#include "kvge/KvGeMatrix3d.h"
#include "testkit/ModelSpace.h"

namespace layout_tests {

struct Tab {
    std::wstring name;
    int order;
    std::wstring block;
    bool operator==(const Tab& o) const { return name == o.name && order == o.order && block == o.block; }
};

std::ostream& operator<<(std::ostream& os, const Tab& t) {
    return os << kv::toUtf8(t.name) << "@" << t.order << " on " << kv::toUtf8(t.block);
}

std::wstring blockName(const KvDbObjectId& id) {
    KvDbObjectPointer<KvDbBlockTableRecord> block(id, KvDb::kForRead);
    if (block.openStatus() != Korv::eOk) return L"<none>";
    std::wstring name;
    (void)block->getName(name);
    return name;
}

// The drawing's layouts in tab order, each with the name of its block.
std::vector<Tab> tabs(KvDbDatabase* db) {
    std::vector<KvDbObjectId> ids;
    EXPECT_EQ(kvdbHostApplicationServices()->layoutManager()->layouts(ids, db), Korv::eOk);
    std::vector<Tab> out;
    for (const KvDbObjectId& id : ids) {
        KvDbObjectPointer<KvDbLayout> layout(id, KvDb::kForRead);
        EXPECT_EQ(layout.openStatus(), Korv::eOk);
        if (layout.openStatus() != Korv::eOk) continue;
        out.push_back({layout->getLayoutName(), layout->getTabOrder(), blockName(layout->getBlockTableRecordId())});
    }
    return out;
}

KvDbLayoutManager& manager() { return *kvdbHostApplicationServices()->layoutManager(); }

KvDbObjectId blockOf(KvDbDatabase* db, const wchar_t* layout) {
    KvDbObjectId id;
    EXPECT_EQ(manager().findLayoutNamed(layout, id, db), Korv::eOk) << kv::toUtf8(layout);
    KvDbObjectPointer<KvDbLayout> l(id, KvDb::kForRead);
    return l.openStatus() == Korv::eOk ? l->getBlockTableRecordId() : KvDbObjectId();
}

void setTab(KvDbDatabase* db, const wchar_t* layout, int tab) {
    KvDbObjectId id;
    EXPECT_EQ(manager().findLayoutNamed(layout, id, db), Korv::eOk) << kv::toUtf8(layout);
    KvDbObjectPointer<KvDbLayout> l(id, KvDb::kForWrite);
    ASSERT_EQ(l.openStatus(), Korv::eOk);
    l->setTabOrder(tab);
}

int layerColour(KvDbDatabase* db, const wchar_t* name) {
    KvDbObjectPointer<KvDbLayerTable> table(db->layerTableId(), KvDb::kForRead);
    KvDbObjectId id;
    if (table->getAt(name, id) != Korv::eOk) return -1;
    KvDbObjectPointer<KvDbLayerTableRecord> layer(id, KvDb::kForRead);
    return layer->colorIndex();
}

std::vector<std::wstring> dictionaryKeys(KvDbDatabase* db, const wchar_t* key) {
    std::vector<std::wstring> keys;
    KvDbObjectPointer<KvDbDictionary> named(db->namedObjectsDictionaryId(), KvDb::kForRead);
    KvDbObjectId id;
    if (named->getAt(key, id) != Korv::eOk) return keys;
    KvDbObjectPointer<KvDbDictionary> dict(id, KvDb::kForRead);
    KvDbDictionaryIterator* it = dict->newIterator();
    for (; !it->done(); it->next()) keys.push_back(it->name());
    delete it;
    return keys;
}

KvDbObjectId addDictionary(KvDbDatabase* db, const wchar_t* key, std::initializer_list<const wchar_t*> entries) {
    auto* dict = new KvDbDictionary();
    const KvDbObjectId id = addToNod(db, key, dict);
    KvDbObjectPointer<KvDbDictionary> open(id, KvDb::kForWrite);
    for (const wchar_t* entry : entries) {
        auto* x = new KvDbXrecord();
        EXPECT_EQ(open->setAt(entry, x), Korv::eOk);
        x->close();
    }
    return id;
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text with the block record of the layout `name` (group 330 after its name) made one the
// file does not hold.
std::string withLostBlock(std::string text, const std::string& name) {
    size_t at = text.find("AcDbLayout\n  1\n" + name + "\n");
    EXPECT_NE(at, std::string::npos) << name;
    if (at == std::string::npos) return text;
    at = text.find("330\n", at);
    const size_t value = at + 4, end = text.find('\n', value);
    return text.replace(value, end - value, "FFFFF");
}

std::string allMessages(KvDbDatabase& db) {
    std::string all;
    for (const std::wstring& m : db.dxfInMessages()) all += kv::toUtf8(m) + "\n";
    return all;
}

} // namespace layout_tests
using namespace layout_tests;

TEST(KvDbLayouts, ANewDrawingHoldsModelAndTwoLayoutsThatTravelWithTheDrawing) {
    KvDbDatabase db;
    const std::vector<Tab> fresh = {
        {L"Model", 0, L"*Model_Space"}, {L"Layout1", 1, L"*Paper_Space"}, {L"Layout2", 2, L"*Paper_Space0"}};
    EXPECT_EQ(tabs(&db), fresh);
    EXPECT_FALSE(kvdbLayoutOfBlock(db.paperSpaceId()).isNull());
    KvDbObjectId model;
    ASSERT_EQ(manager().findLayoutNamed(L"model", model, &db), Korv::eOk) << "names compare without case";
    EXPECT_EQ(kvdbLayoutOfBlock(db.modelSpaceId()), model);
    EXPECT_TRUE(kvdbLayoutOfBlock(testkit::addBlock(db, L"DOOR")).isNull());

    // A renamed layout with another tab order is filed, copied and written as it is.
    ASSERT_EQ(manager().renameLayout(L"Layout2", L"Ground floor", &db), Korv::eOk);
    setTab(&db, L"Ground floor", 5);
    const std::vector<Tab> changed = {
        {L"Model", 0, L"*Model_Space"}, {L"Layout1", 1, L"*Paper_Space"}, {L"Ground floor", 5, L"*Paper_Space0"}};
    TempDir dir;
    ASSERT_EQ(db.saveAs(dir.file("tabs.dwg").c_str()), Korv::eOk);
    KvDbDatabase back(false, true);
    ASSERT_EQ(back.readDwgFile(dir.file("tabs.dwg").c_str()), Korv::eOk);
    EXPECT_EQ(tabs(&back), changed);
    KvDbDatabase* copy = nullptr;
    ASSERT_EQ(db.wblock(copy), Korv::eOk);
    EXPECT_EQ(tabs(copy), changed);
    delete copy;
    EXPECT_EQ(dictionaryKeys(&back, KVDB_LAYOUT_DICTIONARY),
              (std::vector<std::wstring>{L"Ground floor", L"Layout1", L"Model"}))
        << "the dictionary key goes with the name";

    // A drawing filed before there were layouts opens without any; its paper space is still there.
    {
        KvDbObjectPointer<KvDbDictionary> named(back.namedObjectsDictionaryId(), KvDb::kForWrite);
        KvDbObjectId layouts;
        ASSERT_EQ(named->remove(KVDB_LAYOUT_DICTIONARY, layouts), Korv::eOk);
        KvDbObjectPointer<KvDbDictionary> dict(layouts, KvDb::kForWrite);
        ASSERT_EQ(dict->erase(), Korv::eOk);
    }
    ASSERT_EQ(back.saveAs(dir.file("old.dwg").c_str()), Korv::eOk);
    KvDbDatabase old(false, true);
    ASSERT_EQ(old.readDwgFile(dir.file("old.dwg").c_str()), Korv::eOk);
    EXPECT_TRUE(tabs(&old).empty());
    EXPECT_FALSE(old.paperSpaceId().isNull());
    EXPECT_TRUE(kvdbLayoutOfBlock(old.paperSpaceId()).isNull());
    KvDbObjectId none;
    EXPECT_EQ(manager().findLayoutNamed(L"Model", none, &old), Korv::eKeyAbsent);
}

TEST(KvDbLayouts, TheManagerRenamesAndDeletesWhatItMayAndRefusesTheRest) {
    struct Case {
        const char* what;
        const wchar_t* from;
        const wchar_t* to; // null: delete
        Korv::ErrorStatus status;
    };
    const Case cases[] = {
        {"rename to a free name", L"Layout1", L"_", Korv::eOk},
        {"a change of case only", L"Layout1", L"LAYOUT1", Korv::eOk},
        {"the model layout keeps its name", L"Model", L"Sheet", Korv::eNotApplicable},
        {"a name another layout has", L"Layout1", L"layout2", Korv::eDuplicateKey},
        {"a name a tab cannot show", L"Layout1", L"a|b", Korv::eInvalidKey},
        {"an empty name", L"Layout1", L"", Korv::eInvalidKey},
        {"rename a missing layout", L"Sheet", L"x", Korv::eKeyAbsent},
        {"delete the model layout", L"Model", nullptr, Korv::eNotApplicable},
        {"delete a missing layout", L"Sheet", nullptr, Korv::eKeyAbsent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KvDbDatabase db;
        const std::vector<Tab> before = tabs(&db);
        const Korv::ErrorStatus es =
            c.to ? manager().renameLayout(c.from, c.to, &db) : manager().deleteLayout(c.from, &db);
        EXPECT_EQ(es, c.status);
        if (es != Korv::eOk) {
            EXPECT_EQ(tabs(&db), before) << "a refusal changes nothing";
        } else {
            KvDbObjectId id;
            EXPECT_EQ(manager().findLayoutNamed(c.to, id, &db), Korv::eOk);
            KvDbObjectPointer<KvDbLayout> l(id, KvDb::kForRead);
            EXPECT_EQ(l->getLayoutName(), c.to);
        }
    }

    // Deleting takes the block and its entities; deleting the active layout makes model space
    // active with the tile mode on.
    KvDbDatabase db;
    const KvDbObjectId paper = blockOf(&db, L"Layout1");
    const KvDbObjectId line = addEntity(&db, new KvDbLine({0, 0, 0}, {1, 0, 0}), paper);
    ASSERT_EQ(manager().setCurrentLayout(L"Layout1", &db), Korv::eOk);
    EXPECT_FALSE(db.tilemode());
    EXPECT_EQ(manager().getActiveLayoutName(&db), L"Layout1");
    {
        KvDbObjectPointer<KvDbBlockTableRecord> block(paper, KvDb::kForWrite);
        EXPECT_EQ(block->erase(), Korv::eNotApplicable) << "a layout block goes only with its layout";
    }
    ASSERT_EQ(manager().deleteLayout(L"layout1", &db), Korv::eOk);
    EXPECT_TRUE(paper.isErased());
    EXPECT_TRUE(line.isErased());
    EXPECT_EQ(manager().getActiveLayoutName(&db), L"Model");
    EXPECT_TRUE(db.tilemode());
    EXPECT_EQ(tabs(&db), (std::vector<Tab>{{L"Model", 0, L"*Model_Space"}, {L"Layout2", 2, L"*Paper_Space0"}}));

    // A new layout takes the first free paper-space block name and the last tab.
    KvDbObjectId layoutId, blockId;
    ASSERT_EQ(manager().createLayout(L"Sheet", layoutId, blockId, &db), Korv::eOk);
    EXPECT_EQ(tabs(&db).back(), (Tab{L"Sheet", 3, L"*Paper_Space"}));
    EXPECT_EQ(db.paperSpaceId(), blockId);
    EXPECT_EQ(manager().createLayout(L"sheet", layoutId, blockId, &db), Korv::eDuplicateKey);
    EXPECT_TRUE(blockId.isNull());
}

TEST(KvDbInsert, TheModelSpaceComesAsABlockOrStraightIntoModelSpaceWithTheSourcesRecords) {
    KvDbDatabase source;
    const KvDbObjectId wall = addLayer(&source, L"WALL", 5);
    addLayer(&source, L"ROOF", 3);
    const KvDbObjectId door = testkit::addBlock(source, L"DOOR");
    addEntity(&source, new KvDbLine({0, 0, 0}, {0, 1, 0}), door);
    auto* line = new KvDbLine({0, 0, 0}, {4, 0, 0});
    EXPECT_EQ(line->setLayer(wall), Korv::eOk);
    addEntity(&source, line);
    addEntity(&source, new KvDbBlockReference({2, 2, 0}, door));
    addEntity(&source, new KvDbLine({9, 9, 0}, {9, 8, 0}), source.paperSpaceId());
    ASSERT_EQ(source.setInsbase(KvGePoint3d(1, 2, 0)), Korv::eOk);
    addDictionary(&source, L"PLANS", {L"A", L"B"});

    {
        KvDbDatabase target;
        addLayer(&target, L"WALL", 1); // kept: the source's layer maps onto it
        KvDbObjectId houseId;
        ASSERT_EQ(target.insert(houseId, L"HOUSE", &source), Korv::eOk);
        KvDbObjectPointer<KvDbBlockTableRecord> house(houseId, KvDb::kForRead);
        EXPECT_EQ(house->entityIds().length(), 2);
        EXPECT_EQ(KvGePoint3d(house->originXYZ()[0], house->originXYZ()[1], house->originXYZ()[2]),
                  KvGePoint3d(1, 2, 0));
        EXPECT_EQ(layerColour(&target, L"WALL"), 1);
        EXPECT_EQ(layerColour(&target, L"ROOF"), 3);
        KvDbObjectPointer<KvDbBlockTableRecord> ms(target.modelSpaceId(), KvDb::kForRead);
        EXPECT_TRUE(ms->entityIds().isEmpty());
        KvDbObjectPointer<KvDbBlockTableRecord> ps(target.paperSpaceId(), KvDb::kForRead);
        EXPECT_TRUE(ps->entityIds().isEmpty()) << "paper space stays the target's";

        // Refusals leave the drawing as it was.
        KvDbObjectId id;
        EXPECT_EQ(target.insert(id, L"house", &source), Korv::eDuplicateKey);
        EXPECT_EQ(target.insert(id, L"a<b", &source), Korv::eInvalidKey);
        EXPECT_EQ(target.insert(id, L"X", nullptr), Korv::eBadInput);
        EXPECT_EQ(target.insert(id, L"X", &target), Korv::eBadInput);
        EXPECT_EQ(target.insert(KvGeMatrix3d::kIdentity, nullptr), Korv::eBadInput);
        EXPECT_TRUE(id.isNull());
        KvDbObjectPointer<KvDbBlockTable> table(target.blockTableId(), KvDb::kForRead);
        EXPECT_FALSE(table->has(L"X"));
    }

    KvDbDatabase target;
    addDictionary(&target, L"PLANS", {L"A", L"C"});
    KvDbObjectId ownA;
    {
        KvDbObjectPointer<KvDbDictionary> named(target.namedObjectsDictionaryId(), KvDb::kForRead);
        KvDbObjectId plans;
        ASSERT_EQ(named->getAt(L"PLANS", plans), Korv::eOk);
        KvDbObjectPointer<KvDbDictionary> p(plans, KvDb::kForRead);
        ASSERT_EQ(p->getAt(L"A", ownA), Korv::eOk);
    }
    ASSERT_EQ(manager().renameLayout(L"Layout1", L"Sheet", &target), Korv::eOk);
    KvGeMatrix3d shift;
    shift.setToTranslation(KvGeVector3d(10, 0, 0));
    ASSERT_EQ(target.insert(shift, &source), Korv::eOk);
    KvDbObjectPointer<KvDbBlockTableRecord> ms(target.modelSpaceId(), KvDb::kForRead);
    ASSERT_EQ(ms->entityIds().length(), 2);
    KvDbObjectPointer<KvDbLine> moved(ms->entityIds()[0], KvDb::kForRead);
    EXPECT_EQ(moved->startPoint(), KvGePoint3d(10, 0, 0));
    EXPECT_EQ(moved->endPoint(), KvGePoint3d(14, 0, 0));
    EXPECT_EQ(blockName(moved->layerId()), L"<none>"); // a layer, not a block
    EXPECT_EQ(layerColour(&target, L"WALL"), 5);
    KvDbObjectPointer<KvDbBlockReference> ref(ms->entityIds()[1], KvDb::kForRead);
    EXPECT_EQ(blockName(ref->blockTableRecord()), L"DOOR");
    EXPECT_EQ(ref->position(), KvGePoint3d(12, 2, 0));
    EXPECT_EQ(dictionaryKeys(&target, L"PLANS"), (std::vector<std::wstring>{L"A", L"B", L"C"}))
        << "a dictionary both hold is filled with what the target lacks";
    {
        KvDbObjectPointer<KvDbDictionary> named(target.namedObjectsDictionaryId(), KvDb::kForRead);
        KvDbObjectId plans, a;
        ASSERT_EQ(named->getAt(L"PLANS", plans), Korv::eOk);
        KvDbObjectPointer<KvDbDictionary> p(plans, KvDb::kForRead);
        ASSERT_EQ(p->getAt(L"A", a), Korv::eOk);
        EXPECT_EQ(a, ownA) << "an entry of the same name stays the target's";
    }
    EXPECT_EQ(tabs(&target),
              (std::vector<Tab>{
                  {L"Model", 0, L"*Model_Space"}, {L"Sheet", 1, L"*Paper_Space"}, {L"Layout2", 2, L"*Paper_Space0"}}))
        << "the layouts stay the target's";
    KvDbObjectPointer<KvDbBlockTableRecord> ps(target.paperSpaceId(), KvDb::kForRead);
    EXPECT_TRUE(ps->entityIds().isEmpty());
}

TEST(KvDbInsert, ANamedBlockComesUnderItsNewNameAndALayoutBlockBecomesANewLayout) {
    KvDbDatabase source;
    const KvDbObjectId door = testkit::addBlock(source, L"DOOR");
    addEntity(&source, new KvDbLine({0, 0, 0}, {0, 1, 0}), door);
    ASSERT_EQ(manager().renameLayout(L"Layout1", L"Sheet", &source), Korv::eOk);
    addEntity(&source, new KvDbLine({1, 1, 0}, {2, 2, 0}), source.paperSpaceId());

    KvDbDatabase target;
    KvDbObjectId id;
    ASSERT_EQ(target.insert(id, L"door", L"DOOR2", &source), Korv::eOk);
    EXPECT_EQ(blockName(id), L"DOOR2");
    {
        KvDbObjectPointer<KvDbBlockTableRecord> block(id, KvDb::kForRead);
        EXPECT_EQ(block->entityIds().length(), 1);
    }
    EXPECT_EQ(target.insert(id, L"DOOR", L"DOOR2", &source), Korv::eDuplicateKey);
    EXPECT_EQ(target.insert(id, L"WINDOW", L"W", &source), Korv::eKeyAbsent);
    EXPECT_EQ(target.insert(id, L"*Model_Space", L"M", &source), Korv::eNotApplicable);

    ASSERT_EQ(target.insert(id, L"*Paper_Space", L"*Paper_Space", &source), Korv::eOk);
    EXPECT_EQ(blockName(id), L"*Paper_Space1");
    {
        KvDbObjectPointer<KvDbBlockTableRecord> block(id, KvDb::kForRead);
        EXPECT_EQ(block->entityIds().length(), 1);
    }
    // The same layout once more: its name is taken, so it gets the first free "LayoutN".
    KvDbObjectId again;
    ASSERT_EQ(target.insert(again, L"*Paper_Space", L"*Paper_Space", &source), Korv::eOk);
    EXPECT_EQ(tabs(&target), (std::vector<Tab>{{L"Model", 0, L"*Model_Space"},
                                               {L"Layout1", 1, L"*Paper_Space"},
                                               {L"Layout2", 2, L"*Paper_Space0"},
                                               {L"Sheet", 3, L"*Paper_Space1"},
                                               {L"Layout3", 4, L"*Paper_Space2"}}));
    KvDbObjectPointer<KvDbBlockTableRecord> ps(target.paperSpaceId(), KvDb::kForRead);
    EXPECT_TRUE(ps->entityIds().isEmpty());
}


// A DXF file brings its layouts in their tab order, from our own file and from the standard groups
// alone (as another program writes them); a file that lists none keeps what a new drawing has.
TEST(KvDbLayouts, ADxfFileBringsItsOwnLayoutsInTheirTabOrder) {
    KvDbDatabase db;
    ASSERT_EQ(manager().renameLayout(L"Layout1", L"Site", &db), Korv::eOk);
    ASSERT_EQ(manager().renameLayout(L"Layout2", L"Ground floor", &db), Korv::eOk);
    KvDbObjectId roof, roofBlock;
    ASSERT_EQ(manager().createLayout(L"Roof", roof, roofBlock, &db), Korv::eOk);
    addEntity(&db, new KvDbLine({0, 0, 0}, {1, 0, 0}), roofBlock);
    setTab(&db, L"Roof", 1);
    setTab(&db, L"Site", 4);
    const std::vector<Tab> written = {{L"Model", 0, L"*Model_Space"},
                                      {L"Roof", 1, L"*Paper_Space1"},
                                      {L"Ground floor", 2, L"*Paper_Space0"},
                                      {L"Site", 4, L"*Paper_Space"}};
    ASSERT_EQ(tabs(&db), written);
    // The same drawing without its second default layout: the reader's "*Paper_Space0" goes too.
    KvDbDatabase fewer;
    ASSERT_EQ(manager().deleteLayout(L"Layout2", &fewer), Korv::eOk);
    const std::vector<Tab> one = {{L"Model", 0, L"*Model_Space"}, {L"Layout1", 1, L"*Paper_Space"}};

    TempDir dir;
    const std::wstring path = dir.file("tabs.dxf"), groups = dir.file("groups.dxf");
    const std::string path8 = dir.path + "/tabs.dxf", groups8 = dir.path + "/groups.dxf";
    struct Case {
        KvDbDatabase* source;
        std::vector<Tab> want;
    };
    for (const Case& c : {Case{&db, written}, Case{&fewer, one}}) {
        for (KvDb::DwgVersion v :
             {KvDb::kDHL_1015, KvDb::kDHL_1018, KvDb::kDHL_1021, KvDb::kDHL_1024, KvDb::kDHL_1027, KvDb::kDHL_1032}) {
            SCOPED_TRACE("version " + std::to_string(v) + ", " + std::to_string(c.want.size()) + " tabs");
            ASSERT_EQ(c.source->dxfOut(path.c_str(), 16, v), Korv::eOk);
            std::ofstream(groups8, std::ios::binary) << withoutFiledData(readText(path8));
            for (const std::wstring& file : {path, groups}) {
                KvDbDatabase back(false, true);
                ASSERT_EQ(back.dxfIn(file.c_str()), Korv::eOk) << kv::toUtf8(file);
                EXPECT_EQ(tabs(&back), c.want) << kv::toUtf8(file);
                EXPECT_EQ(allMessages(back).find("layout"), std::string::npos) << allMessages(back);
                KvDbObjectPointer<KvDbBlockTable> table(back.blockTableId(), KvDb::kForRead);
                EXPECT_EQ(table->has(L"*Paper_Space0"), c.source == &db) << kv::toUtf8(file);
                if (c.source == &db) {
                    KvDbObjectPointer<KvDbBlockTableRecord> block(blockOf(&back, L"Roof"), KvDb::kForRead);
                    ASSERT_EQ(block.openStatus(), Korv::eOk);
                    EXPECT_EQ(block->entityIds().length(), 1) << "the layout's content comes with it";
                }
            }
        }
    }

    // A layout whose block record the file lacks is reported and left out; the others hold.
    ASSERT_EQ(db.dxfOut(path.c_str(), 16, KvDb::kDHL_1027), Korv::eOk);
    std::ofstream(groups8, std::ios::binary) << withLostBlock(withoutFiledData(readText(path8)), "Ground floor");
    {
        KvDbDatabase back(false, true);
        ASSERT_EQ(back.dxfIn(groups.c_str()), Korv::eOk);
        EXPECT_EQ(tabs(&back), (std::vector<Tab>{written[0], written[1], written[3]}));
        EXPECT_NE(allMessages(back).find("layout \"Ground floor\": its block record is missing; left out"),
                  std::string::npos)
            << allMessages(back);
    }

    // An R12 file holds no layouts: the reader gives the new drawing's three.
    ASSERT_EQ(db.dxfOut(path.c_str(), 16, KvDb::kDHL_1009), Korv::eOk);
    KvDbDatabase r12(false, true);
    ASSERT_EQ(r12.dxfIn(path.c_str()), Korv::eOk);
    KvDbDatabase fresh;
    EXPECT_EQ(tabs(&r12), tabs(&fresh));
}
