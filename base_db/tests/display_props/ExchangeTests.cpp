// Level data read from and written into host display properties.
#include <gtest/gtest.h>

#include <memory>

#include "ZevaBaseDb/QzDbNodeData.h"
#include "ZevaBaseDb/QzDbOtherData.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "kvdb/kvdb.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDispComp.h"
#include "testkit/TempDir.h"

namespace {

KvDbObjectId addProps(KvDbDatabase& db, QelDbDispProps* props) {
    KvDbObjectId id;
    EXPECT_EQ(db.addKvDbObject(id, props), Korv::eOk);
    props->close();
    return id;
}

// A window's display properties: a frame line, two custom window blocks and muntins.
QelDbDispPropsWindow* windowProps() {
    auto* w = new QelDbDispPropsWindow();
    auto* frame = new QelDispCompEnt(L"Rahmen", 3);
    EXPECT_EQ(w->appendComponent(frame), Korv::eOk);
    for (int i = 0; i < 2; ++i) {
        auto* b = new QelCustomWindowBlock(L"Fluegel");
        EXPECT_EQ(b->setWindowPart(2 + i), Korv::eOk);
        EXPECT_EQ(b->setMirrorInX(i == 1), Korv::eOk);
        EXPECT_EQ(w->addCustomBlock(b), Korv::eOk);
    }
    auto* m = new QelWindowMuntinsBlock(L"Sprossen");
    EXPECT_EQ(m->setLightsWide(3), Korv::eOk);
    EXPECT_EQ(m->setMuntinWidth(0.02), Korv::eOk);
    EXPECT_EQ(m->setBlockName(L"SPROSSE"), Korv::eOk);
    EXPECT_EQ(w->addMuntinsBlock(m), Korv::eOk);
    return w;
}

// What a level data holds, as text, for comparisons.
std::wstring describe(const QzDbPropsData& d) {
    std::wstring s;
    for (int64_t i = 0; i < d.numComponents(); ++i) {
        QzDispCompData* c = nullptr;
        if (!d.getDataAt(i, c)) continue;
        s += std::to_wstring(c->compType()) + L":" + (c->name() ? c->name() : L"") + L";";
        if (auto* w = dynamic_cast<QzDispCompCustomWindowBlockData*>(c))
            s += std::to_wstring(w->windowValue) + (w->flags[0] ? L"m" : L"") + L";";
        if (auto* m = dynamic_cast<QzDispCompWindowMuntinsBlockData*>(c))
            s += std::to_wstring(m->litesPattern) + L"," + std::to_wstring(m->muntinWidth) + L"," +
                 (m->blockName() ? m->blockName() : L"") + L";";
        delete c;
    }
    return s;
}

} // namespace

TEST(PropsDataExchange, WindowBlocksComeInAndGoBackUnchanged) {
    testkit::TempDir tmp("zevaexchange");
    std::unique_ptr<KvDbDatabase> db(new KvDbDatabase());
    KvDbObjectId source = addProps(*db, windowProps());
    QzDbPropsData level(QzDispPropSourceData::kSysDef);
    {
        KvDbObjectPointer<QelDbDispProps> p(source, KvDb::kForRead);
        ASSERT_EQ(level.getData(p.object()), Korv::eOk);
    }
    std::wstring read = describe(level);
    EXPECT_EQ(read, L"1:Rahmen;6:Sprossen;3,0.020000,SPROSSE;5:Fluegel;2;5:Fluegel;3m;");
    EXPECT_EQ(level.numComponentsOfType(QzDispCompData::kCustomWindowBlock), 2);
    std::unique_ptr<QzDispCompData> second(level.customData(L"Fluegel", 1));
    EXPECT_NE(second, nullptr) << "both window blocks under one name";
    // Written into empty window properties and read back: the same content.
    auto* empty = new QelDbDispPropsWindow();
    EXPECT_EQ(empty->appendComponent(new QelDispCompEnt(L"Rahmen", 1)), Korv::eOk);
    KvDbObjectId target = addProps(*db, empty);
    {
        KvDbObjectPointer<QelDbDispProps> t(target, KvDb::kForRead);
        ASSERT_EQ(level.applyData(t.object()), Korv::eOk);
    }
    auto check = [&](KvDbDatabase& d, KvDbObjectId id) {
        QzDbPropsData back;
        KvDbObjectPointer<QelDbDispProps> p(id, KvDb::kForRead);
        ASSERT_EQ(p.openStatus(), Korv::eOk);
        ASSERT_EQ(back.getData(p.object()), Korv::eOk);
        (void)d;
        EXPECT_EQ(describe(back), read);
    };
    check(*db, target);
    // After save and reopen.
    KvDbHandle handle = target.handle();
    ASSERT_EQ(db->saveAs(tmp.file("w.dwg").c_str()), Korv::eOk);
    std::unique_ptr<KvDbDatabase> again(new KvDbDatabase(false));
    ASSERT_EQ(again->readDwgFile(tmp.file("w.dwg").c_str(), _SH_DENYNO), Korv::eOk);
    KvDbObjectId reopened;
    ASSERT_EQ(again->getKvDbObjectId(reopened, false, handle), Korv::eOk);
    check(*again, reopened);
}

TEST(PropsDataExchange, EmptyDataLeavesThePropertiesAlone) {
    KvDbDatabase db(true, true);
    KvDbObjectId id = addProps(db, windowProps());
    QzDbPropsData empty;
    KvDbObjectPointer<QelDbDispProps> p(id, KvDb::kForRead);
    ASSERT_EQ(empty.applyData(p.object()), Korv::eOk);
    EXPECT_FALSE(p->isWriteEnabled()) << "not even opened for write";
    EXPECT_EQ(p->numCustomBlocks(), 2);
    EXPECT_EQ(empty.getData(nullptr), Korv::eNothingThere);
    // Data without custom blocks takes the opening's blocks away.
    QzDbPropsData lines;
    QzDispCompEntData frame(L"Rahmen");
    frame.colorIndex = 5;
    ASSERT_EQ(frame.color.setColorIndex(5), Korv::eOk);
    lines.addData(&frame);
    ASSERT_EQ(lines.applyData(p.object()), Korv::eOk);
    EXPECT_EQ(p->numCustomBlocks(), 0);
    EXPECT_EQ(p->findComponent(L"Rahmen")->colorIndex(), 5);
}

// Room-stamp fields are the areas module's: without it they are neither read nor
// written; with it their data comes and goes through its service.
TEST(PropsDataExchange, RoomStampFieldsGoThroughTheAreasService) {
    KvDbDatabase db(true, true);
    auto* props = new QelDbDispProps();
    EXPECT_EQ(props->appendComponent(new QelDispCompEnt(L"Kontur", 1)), Korv::eOk);
    EXPECT_EQ(props->appendComponent(new QelMuntinsBlock(L"Raumnummer")), Korv::eOk);
    KvDbObjectId id = addProps(db, props);
    KvDbObjectPointer<QelDbDispProps> p(id, KvDb::kForRead);
    QzDbPropsData without;
    ASSERT_EQ(without.getData(p.object()), Korv::eOk);
    EXPECT_EQ(without.numComponents(), 1) << "only the known classes";
    testkit::AreasDouble areas;
    areas.fieldClasses.insert(L"QelMuntinsBlock");
    areas.makeFieldData = [](const QelDispComp*, const wchar_t* name) { return new QzDispCompData(name); };
    testkit::AttachedService<ZevaIfAreas> attached(L"ZevaDbVarsAreasQuantities", &areas);
    QzDbPropsData with;
    ASSERT_EQ(with.getData(p.object()), Korv::eOk);
    EXPECT_EQ(with.numComponents(), 2);
    std::unique_ptr<QzDispCompData> field(with.data(L"Raumnummer", 0));
    ASSERT_NE(field, nullptr);
    ASSERT_EQ(with.applyData(p.object()), Korv::eOk);
    EXPECT_EQ(areas.fieldWrites, 1);
}

TEST(PropsDataExchange, ComponentsAndBlocksByKindAndName) {
    KvDbDatabase db(true, true);
    auto* props = new QelDbDispPropsOpeningBase();
    EXPECT_EQ(props->appendComponent(new QelDispComp(L"Plain")), Korv::eOk);
    EXPECT_EQ(props->appendComponent(new QelDispCompEnt(L"Line")), Korv::eOk);
    EXPECT_EQ(props->appendComponent(new QelDispCompHatch(L"Hatch")), Korv::eOk);
    EXPECT_EQ(props->addCustomBlock(new QelCustomOpeningBlock(L"A")), Korv::eOk);
    EXPECT_EQ(props->addCustomBlock(new QelCustomWindowBlock(L"A")), Korv::eOk);
    EXPECT_EQ(props->addCustomBlock(new QelCustomOpeningBlock(L"B")), Korv::eOk);
    KvDbObjectId id = addProps(db, props);
    KvDbObjectPointer<QelDbDispProps> p(id, KvDb::kForRead);
    QzDbPropsData d;
    ASSERT_EQ(d.getData(p.object()), Korv::eOk);
    ASSERT_EQ(d.getData(p.object()), Korv::eOk) << "a second read replaces, it does not add";
    QzArray<QzDispCompData*> plain = d.data(); // copies: the caller frees them
    EXPECT_EQ(plain.GetSize(), 3);
    QzArray<QzCustomBlockData*> blocks = d.customBlockData();
    ASSERT_EQ(blocks.GetSize(), 2);
    EXPECT_EQ(blocks[0]->components.GetSize(), 2);
    EXPECT_EQ(blocks[1]->components.GetSize(), 1);
    for (INT_PTR i = 0; i < blocks.GetSize(); ++i) delete blocks[i];
    for (INT_PTR i = 0; i < plain.GetSize(); ++i) delete plain[i];
}
