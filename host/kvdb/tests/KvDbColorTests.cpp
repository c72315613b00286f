// Colours and their byte form, layer records, purge and linetype files.
#include <fstream>

#include "KvDbTestUtil.h"
#include "kvdb/KvCmColor.h"
#include "kvdb/KvDbEntity.h"

namespace {

KvCmColor indexed(int i) {
    KvCmColor c;
    EXPECT_EQ(c.setColorIndex(static_cast<Korv::UInt16>(i)), Korv::eOk);
    return c;
}
KvCmColor rgb(int r, int g, int b) {
    KvCmColor c;
    c.setRGB(static_cast<Korv::UInt8>(r), static_cast<Korv::UInt8>(g), static_cast<Korv::UInt8>(b));
    return c;
}

} // namespace

TEST(KvCmColorTest, EveryMethodSurvivesItsByteForm) {
    KvCmColor none;
    none.setNone();
    KvCmColor byBlock;
    byBlock.setByBlock();
    const struct {
        const char* name;
        KvCmColor color;
        int bytes;
    } cases[] = {
        {"by layer", KvCmColor(), 2},         {"by block", byBlock, 2},       {"none", none, 2},
        {"index 1", indexed(1), 4},           {"index 255", indexed(255), 4}, {"true 10,20,30", rgb(10, 20, 30), 5},
        {"true white", rgb(255, 255, 255), 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        unsigned char buf[260] = {};
        int len = 260;
        ASSERT_EQ(c.color.serializeOut(buf, &len, KvDb::kDHL_1032), Korv::eOk);
        EXPECT_EQ(len, c.bytes);
        EXPECT_EQ(buf[0], c.bytes - 1) << "byte 0 counts the bytes after it";
        KvCmColor back = indexed(3);
        int count = buf[0];
        ASSERT_EQ(back.serializeIn(buf, &count), Korv::eOk);
        EXPECT_TRUE(back == c.color);
    }
}

TEST(KvCmColorTest, DamagedByteFormsAreRefusedAndLeaveTheColour) {
    const KvCmColor before = rgb(1, 2, 3);
    const struct {
        const char* name;
        std::vector<unsigned char> bytes;
        int count;
    } cases[] = {{"negative first byte", {0xFF, 0xC0}, -1}, {"count differs from byte 0", {1, 0xC0}, 2},
                 {"unknown method", {1, 0x42}, 1},          {"index 0", {3, 0xC3, 0, 0}, 3},
                 {"index 300", {3, 0xC3, 44, 1}, 3},        {"bytes left over", {3, 0xC0, 0, 0}, 3},
                 {"true colour cut short", {2, 0xC2, 5}, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KvCmColor color = before;
        int count = c.count;
        EXPECT_EQ(color.serializeIn(c.bytes.data(), &count), Korv::eBadInput);
        EXPECT_TRUE(color == before);
    }
    unsigned char small[3];
    int len = 3;
    EXPECT_EQ(rgb(1, 2, 3).serializeOut(small, &len, KvDb::kDHL_1032), Korv::eOutOfRange);
    EXPECT_EQ(KvCmColor().serializeOut(nullptr, &len, KvDb::kDHL_1032), Korv::eBadInput);
    KvCmColor c;
    EXPECT_EQ(c.setColorIndex(258), Korv::eOutOfRange);
    EXPECT_TRUE(c.isByLayer());
}

TEST(KvCmColorTest, PaletteAndTrueColours) {
    EXPECT_EQ(KvCmEntityColor::lookUpRGB(1), 0xFF0000u);
    EXPECT_EQ(KvCmEntityColor::lookUpRGB(7), 0xFFFFFFu);
    // Every index's colour maps back to an index of that very colour (the pure
    // hues repeat the named colours 1 to 6, which come first).
    for (int i = 1; i < 256; ++i) {
        const Korv::UInt32 c = KvCmEntityColor::lookUpRGB(static_cast<Korv::UInt8>(i));
        const Korv::UInt8 back = KvCmEntityColor::lookUpACI((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
        EXPECT_EQ(KvCmEntityColor::lookUpRGB(back), c) << i;
    }
    const KvCmColor t = rgb(10, 20, 30);
    EXPECT_EQ(t.entityColor().trueColor(), 0x0A141Eu);
    EXPECT_EQ(indexed(5).entityColor().trueColor(), 0x0000FFu);
    EXPECT_EQ(KvCmColor().colorIndex(), 256);
}

TEST(KvCmColorTest, DisplayNamesOfEveryMethod) {
    KvCmColor byBlock, none;
    byBlock.setByBlock();
    none.setNone();
    const struct {
        KvCmColor color;
        const wchar_t* name;
    } cases[] = {{KvCmColor(), L"VonLayer"},
                 {byBlock, L"VonBlock"},
                 {none, L"Keine"},
                 {indexed(1), L"Rot"},
                 {indexed(7), L"Weiß"},
                 {indexed(8), L"Farbe 8"},
                 {indexed(255), L"Farbe 255"},
                 {rgb(255, 128, 0), L"255,128,0"},
                 {rgb(0, 0, 0), L"0,0,0"}};
    for (const auto& c : cases) EXPECT_EQ(c.color.colorNameForDisplay(), c.name);
}

class LayerAndLinetypeTest : public ::testing::Test {
protected:
    TempDir dir{"kvdbcolor"};
    KvDbDatabase db;

    KvDbObjectId addLayer(const wchar_t* name) {
        KvDbLayerTable* t = nullptr;
        EXPECT_EQ(db.getLayerTable(t, KvDb::kForWrite), Korv::eOk);
        auto* rec = new KvDbLayerTableRecord;
        EXPECT_EQ(rec->setName(name), Korv::eOk);
        KvDbObjectId id;
        EXPECT_EQ(t->add(id, rec), Korv::eOk);
        rec->close();
        t->close();
        return id;
    }
    KvDbObjectId addLine(KvDbObjectId layer) {
        KvDbBlockTableRecord* ms = nullptr;
        EXPECT_EQ(kvdbOpenObject(ms, db.modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        auto* line = new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
        EXPECT_EQ(line->setLayer(layer), Korv::eOk);
        KvDbObjectId id;
        EXPECT_EQ(ms->appendKvDbEntity(id, line), Korv::eOk);
        line->close();
        ms->close();
        return id;
    }
};

TEST_F(LayerAndLinetypeTest, LayerAndEntityColoursAndLayerFieldsSurviveSaveAndReopen) {
    const KvDbObjectId layer = addLayer(L"Walls");
    {
        KvDbLayerTableRecord* rec = nullptr;
        ASSERT_EQ(kvdbOpenObject(rec, layer, KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(rec->setColor(rgb(10, 20, 30)), Korv::eOk);
        KvCmColor byLayer;
        EXPECT_EQ(rec->setColor(byLayer), Korv::eBadInput) << "by layer is no layer colour";
        rec->setVPDFLT(true);
        EXPECT_EQ(rec->setPlotStyleName(L"Thin"), Korv::eOk);
        rec->close();
    }
    const KvDbObjectId line = addLine(layer);
    {
        KvDbEntity* e = nullptr;
        ASSERT_EQ(kvdbOpenObject(e, line, KvDb::kForWrite), Korv::eOk);
        e->setColor(rgb(200, 0, 100));
        e->close();
    }
    ASSERT_EQ(db.saveAs(dir.file("colours.dwg").c_str()), Korv::eOk);
    KvDbDatabase back(false, true);
    ASSERT_EQ(back.readDwgFile(dir.file("colours.dwg").c_str()), Korv::eOk);
    KvDbLayerTable* t = nullptr;
    ASSERT_EQ(back.getLayerTable(t), Korv::eOk);
    KvDbLayerTableRecord* rec = nullptr;
    ASSERT_EQ(t->getAt(L"Walls", rec, KvDb::kForRead), Korv::eOk);
    t->close();
    EXPECT_TRUE(rec->color() == rgb(10, 20, 30));
    EXPECT_TRUE(rec->VPDFLT());
    EXPECT_EQ(rec->plotStyleName(), L"Thin");
    EXPECT_FALSE(rec->isDependent());
    EXPECT_FALSE(rec->isResolved());
    KvDbObjectId layerBack = rec->objectId();
    rec->close();
    KvDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(kvdbOpenObject(ms, back.modelSpaceId(), KvDb::kForRead), Korv::eOk);
    KvDbObjectIdArray ents = ms->entityIds();
    ms->close();
    ASSERT_EQ(ents.length(), 1);
    KvDbEntity* e = nullptr;
    ASSERT_EQ(kvdbOpenObject(e, ents[0], KvDb::kForRead), Korv::eOk);
    EXPECT_TRUE(e->color() == rgb(200, 0, 100));
    EXPECT_EQ(e->layerId(), layerBack);
    e->close();
}

TEST_F(LayerAndLinetypeTest, PurgeLeavesOnlyUnusedLayers) {
    const KvDbObjectId used = addLayer(L"Used");
    const KvDbObjectId unused = addLayer(L"Unused");
    const KvDbObjectId erasedUse = addLayer(L"OnlyErasedUse");
    (void)addLine(used);
    const KvDbObjectId gone = addLine(erasedUse);
    KvDbEntity* e = nullptr;
    ASSERT_EQ(kvdbOpenObject(e, gone, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(e->erase(), Korv::eOk);
    e->close();
    KvDbLayerTable* t = nullptr;
    ASSERT_EQ(db.getLayerTable(t), Korv::eOk);
    KvDbObjectId zero;
    ASSERT_EQ(t->getAt(L"0", zero), Korv::eOk);
    t->close();

    KvDbObjectIdArray ids;
    for (KvDbObjectId id : {used, unused, erasedUse, zero, db.clayer()}) ids.append(id);
    ASSERT_EQ(db.purge(ids), Korv::eOk);
    ASSERT_EQ(ids.length(), 2);
    EXPECT_EQ(ids[0], unused);
    EXPECT_EQ(ids[1], erasedUse) << "an erased entity uses nothing";

    KvDbDatabase other;
    KvDbObjectIdArray foreign;
    foreign.append(other.clayer());
    EXPECT_EQ(db.purge(foreign), Korv::eWrongDatabase);
    EXPECT_EQ(foreign.length(), 1);
}

TEST_F(LayerAndLinetypeTest, LinetypesLoadFromTheSupportFilesAndFailCleanly) {
    ASSERT_EQ(db.loadLineTypeFile(L"verdeckt", L"korviso.lin"), Korv::eOk);
    KvDbLinetypeTable* t = nullptr;
    ASSERT_EQ(db.getLinetypeTable(t), Korv::eOk);
    KvDbLinetypeTableRecord* rec = nullptr;
    ASSERT_EQ(t->getAt(L"VERDECKT", rec, KvDb::kForRead), Korv::eOk);
    t->close();
    EXPECT_EQ(rec->name(), L"VERDECKT") << "the file's spelling";
    ASSERT_EQ(rec->numDashes(), 2);
    EXPECT_DOUBLE_EQ(rec->dashLengthAt(1), -3.175);
    rec->close();
    EXPECT_EQ(db.loadLineTypeFile(L"VERDECKT", L"korviso.lin"), Korv::eDuplicateKey);
    EXPECT_EQ(db.loadLineTypeFile(L"PUNKT", L"korv.lin"), Korv::eUndefinedLinetype) << "imperial file: English names";
    EXPECT_EQ(db.loadLineTypeFile(L"INSULATION", L"korv.lin"), Korv::eOk) << "shape elements are left out";
    EXPECT_EQ(db.loadLineTypeFile(L"HIDDEN", L"nosuch.lin"), Korv::eFileNotFound);

    const std::string bad = dir.native("bad.lin");
    std::ofstream(bad) << "*BROKEN,no pattern\nB,1,2\n*ALSO,x\nA,1,zz\n";
    const std::wstring badWin = dir.file("bad.lin");
    EXPECT_EQ(db.loadLineTypeFile(L"BROKEN", badWin.c_str()), Korv::eInvalidFormat);
    EXPECT_EQ(db.loadLineTypeFile(L"ALSO", badWin.c_str()), Korv::eInvalidFormat);
    ASSERT_EQ(db.getLinetypeTable(t), Korv::eOk);
    EXPECT_FALSE(t->has(L"BROKEN"));
    EXPECT_FALSE(t->has(L"ALSO"));
    t->close();
}

TEST_F(LayerAndLinetypeTest, BlockIteratorsShowErasedEntitiesOnlyWhenAsked) {
    const KvDbObjectId kept = addLine(db.clayer());
    const KvDbObjectId gone = addLine(db.clayer());
    KvDbEntity* e = nullptr;
    ASSERT_EQ(kvdbOpenObject(e, gone, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(e->erase(), Korv::eOk);
    e->close();
    KvDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(kvdbOpenObject(ms, db.modelSpaceId(), KvDb::kForRead), Korv::eOk);
    for (bool skip : {true, false}) {
        KvDbBlockTableRecordIterator* it = nullptr;
        ASSERT_EQ(ms->newIterator(it, true, skip), Korv::eOk);
        std::vector<KvDbObjectId> seen;
        for (; !it->done(); it->step(true, skip)) {
            KvDbObjectId id;
            ASSERT_EQ(it->getEntityId(id), Korv::eOk);
            seen.push_back(id);
        }
        delete it;
        const std::vector<KvDbObjectId> expected =
            skip ? std::vector<KvDbObjectId>{kept} : std::vector<KvDbObjectId>{kept, gone};
        EXPECT_EQ(seen, expected) << (skip ? "skipping" : "with erased");
    }
    EXPECT_EQ(ms->entityIds().length(), 1);
    ms->close();
}

TEST(KvCmColorTest, ExplodedPiecesKeepATrueColour) {
    KvDbPolyline square;
    for (unsigned i = 0; i < 3; ++i)
        ASSERT_EQ(square.addVertexAt(i, KvGePoint2d(i == 1 ? 1 : 0, i == 2 ? 1 : 0)), Korv::eOk);
    square.setClosed(true);
    square.setColor(rgb(10, 20, 30));
    KvArray<void*> pieces;
    ASSERT_EQ(square.explode(pieces), Korv::eOk);
    ASSERT_EQ(pieces.length(), 3);
    for (int i = 0; i < pieces.length(); ++i) {
        auto* e = static_cast<KvDbEntity*>(pieces[i]);
        EXPECT_TRUE(e->color() == rgb(10, 20, 30)) << i;
        delete e;
    }
}

TEST_F(LayerAndLinetypeTest, TrueColoursComeFromDxfGroup420) {
    // A file from elsewhere (no filed data): the layer and the line carry a true
    // colour in group 420 beside the index that stands in for it.
    const char* text = "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n1\n"
                       "  0\nLAYER\n  2\nWAND\n 70\n0\n 62\n3\n420\n660510\n  6\nCONTINUOUS\n  0\nENDTAB\n  0\nENDSEC\n"
                       "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\nWAND\n 62\n1\n420\n13112350\n"
                       " 10\n0.0\n 20\n0.0\n 30\n0.0\n 11\n1.0\n 21\n0.0\n 31\n0.0\n  0\nENDSEC\n  0\nEOF\n";
    std::ofstream(dir.native("foreign.dxf")) << text;
    KvDbDatabase back(false, true);
    ASSERT_EQ(back.dxfIn(dir.file("foreign.dxf").c_str()), Korv::eOk);
    KvDbLayerTable* t = nullptr;
    ASSERT_EQ(back.getLayerTable(t), Korv::eOk);
    KvDbLayerTableRecord* layer = nullptr;
    ASSERT_EQ(t->getAt(L"WAND", layer, KvDb::kForRead), Korv::eOk);
    t->close();
    EXPECT_TRUE(layer->color() == rgb(10, 20, 30)) << "660510 = 0x0A141E";
    layer->close();
    KvDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(kvdbOpenObject(ms, back.modelSpaceId(), KvDb::kForRead), Korv::eOk);
    const KvDbObjectIdArray ids = ms->entityIds();
    ms->close();
    ASSERT_EQ(ids.length(), 1);
    KvDbEntity* e = nullptr;
    ASSERT_EQ(kvdbOpenObject(e, ids[0], KvDb::kForRead), Korv::eOk);
    EXPECT_TRUE(e->color() == rgb(200, 20, 30)) << "13112350 = 0xC8141E";
    e->close();

    // Written again, the true colours stand in group 420.
    ASSERT_EQ(back.dxfOut(dir.file("again.dxf").c_str()), Korv::eOk);
    std::ifstream in(dir.native("again.dxf"));
    const std::string written((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(written.find("420\n660510\n"), std::string::npos);
    EXPECT_NE(written.find("420\n13112350\n"), std::string::npos);
}
