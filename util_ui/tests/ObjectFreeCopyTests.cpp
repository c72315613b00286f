// The object-free copy: a drawing file without any object or data of the system, written from the
// current drawing, which stays as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbVB.h"
#include "ZevaUtilDb/ZevaDbSymLine.h"
#include "ZevaUtilDb/ZevaDbSymLineStyle.h"
#include "qelbase/QelResMgr.h"
#include "qelbase/QelRmCString.h"
#include "ZevaUtilUi/JnUiObjectFreeJob.h"
#include "kvbase/strings.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbProxy.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbXrecord.h"
#include "kvdb/resbuf.h"
#include "kvdump/KvDump.h"
#include "kvge/KvGePoint2d.h"
#include "qeldisplay/QelDispRepManager.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"
#include "testkit/HostFixture.h"
#include "testkit/ModelSpace.h"
#include "testkit/TempDir.h"

namespace {

class ObjectFreeCopyTest : public testkit::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        ASSERT_TRUE(loadModule(L"ZevaUtilUi"));
        ASSERT_TRUE(loadModule(L"ZevaQuantitiesDb"));
        std::wstring error;
        ASSERT_TRUE(runScriptText("@new\n", &error)) << kv::toUtf8(error);
        db = kvdbHostApplicationServices()->workingDatabase();
        ASSERT_NE(db, nullptr);
        ASSERT_EQ(db->setInsunits(4), Korv::eOk) << "a millimetre drawing";
        QelDispRepManager::setCurrentViewDirection(KvGeVector3d::kZAxis);
        ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db), Korv::eOk);
        job.settings.mode = 4;
        job.settings.fileName = CString(dir.file("plan.dwg").c_str());
    }

    KvDbObjectId addRoom(double x, double y, double w, double h) {
        KvArray<KvGePoint2d> points;
        for (const KvGePoint2d& p : {KvGePoint2d(x, y), KvGePoint2d(x + w, y), KvGePoint2d(x + w, y + h),
                                     KvGePoint2d(x, y + h)})
            points.append(p);
        QelGeProfile profile;
        EXPECT_EQ(profile.appendRing(QelGeRing(points)), Korv::eOk);
        auto* room = new ZevaDbAreaRoom;
        room->setProfile(profile);
        return testkit::addEntity(db, room);
    }
    KvDbObjectId addSymLine(double x, double y) {
        JnDbSymLineStyleData style;
        style.mName = L"Dash";
        KvDbLine dash(KvGePoint3d(0, 0, 0), KvGePoint3d(50, 0, 0));
        style.addPattern(&dash);
        style.setPatBaseLine(KvGePoint3d(0, 0, 0), KvGePoint3d(100, 0, 0));
        KvDbObjectId styleId;
        EXPECT_TRUE(JnDbSymLineStyleManager::instance()->createStyle(style, styleId));
        auto* symbol = new ZevaDbSymLine;
        symbol->setStyle(QelRmCString(L"Dash"));
        EXPECT_EQ(symbol->addVertexAt(0, KvGePoint2d(x, y)), Korv::eOk);
        EXPECT_EQ(symbol->addVertexAt(1, KvGePoint2d(x + 1000, y)), Korv::eOk);
        return testkit::addEntity(db, symbol);
    }
    void addBlock(const wchar_t* name) {
        KvDbBlockTable* table = nullptr;
        ASSERT_EQ(db->getBlockTable(table, KvDb::kForWrite), Korv::eOk);
        auto* record = new KvDbBlockTableRecord;
        ASSERT_EQ(record->setName(name), Korv::eOk);
        ASSERT_EQ(table->add(record), Korv::eOk);
        record->close();
        table->close();
    }

    // The drawing's dump without the handle seed, which moves on with every object made, undone
    // or not.
    static std::wstring dumpOf(KvDbDatabase* in) {
        std::wstring dump = kvdump::dumpDatabase(in);
        const size_t at = dump.find(L" handseed=");
        if (at != std::wstring::npos) dump.erase(at, dump.find(L' ', at + 1) - at);
        return dump;
    }
    // Reads the written file into a side drawing.
    std::unique_ptr<KvDbDatabase> readBack() {
        auto read = std::make_unique<KvDbDatabase>(false, true);
        EXPECT_EQ(read->readDwgFile(job.settings.fileName.GetString()), Korv::eOk);
        (void)read->closeInput();
        return read;
    }
    // Every entity of the block of that name.
    static std::vector<KvDbEntity*> openEntities(KvDbDatabase* in, KvDbObjectId blockId) {
        std::vector<KvDbEntity*> out;
        KvDbBlockTableRecord* block = nullptr;
        EXPECT_EQ(kvdbOpenObject(block, blockId, KvDb::kForRead), Korv::eOk);
        if (block == nullptr) return out;
        KvDbBlockTableRecordIterator* it = nullptr;
        EXPECT_EQ(block->newIterator(it), Korv::eOk);
        for (; !it->done(); it->step()) {
            KvDbEntity* entity = nullptr;
            if (it->getEntity(entity, KvDb::kForRead) == Korv::eOk) out.push_back(entity);
        }
        delete it;
        block->close();
        return out;
    }
    static void closeAll(std::vector<KvDbEntity*>& entities) {
        for (KvDbEntity* e : entities) e->close();
        entities.clear();
    }
    static KvDbObjectId blockNamed(KvDbDatabase* in, const wchar_t* name) {
        KvDbBlockTable* table = nullptr;
        EXPECT_EQ(in->getBlockTable(table, KvDb::kForRead), Korv::eOk);
        KvDbObjectId id;
        if (table->has(name)) {
            EXPECT_EQ(table->getAt(name, id), Korv::eOk);
        }
        table->close();
        return id;
    }
    // Every object a drawing holds that its blocks and dictionaries reach.
    static void visitAll(KvDbDatabase* in, const std::function<void(const KvDbObject*)>& visit) {
        std::function<void(KvDbObjectId)> dictionary = [&](KvDbObjectId id) {
            KvDbDictionary* d = nullptr;
            if (kvdbOpenObject(d, id, KvDb::kForRead) != Korv::eOk) return;
            visit(d);
            std::vector<KvDbObjectId> entries;
            KvDbDictionaryIterator* it = d->newIterator();
            for (; !it->done(); it->next()) entries.push_back(it->objectId());
            delete it;
            d->close();
            for (KvDbObjectId entry : entries) {
                KvDbObject* o = nullptr;
                if (kvdbOpenObject(o, entry, KvDb::kForRead) != Korv::eOk) continue;
                const bool sub = KvDbDictionary::cast(o) != nullptr;
                if (!sub) visit(o);
                o->close();
                if (sub) dictionary(entry);
            }
        };
        dictionary(in->namedObjectsDictionaryId());
        KvDbBlockTable* table = nullptr;
        ASSERT_EQ(in->getBlockTable(table, KvDb::kForRead), Korv::eOk);
        std::vector<KvDbObjectId> blocks;
        KvDbSymbolTableIterator* it = nullptr;
        ASSERT_EQ(table->newIterator(it), Korv::eOk);
        for (; !it->done(); it->step()) {
            KvDbObjectId id;
            if (it->getRecordId(id) == Korv::eOk) blocks.push_back(id);
        }
        delete it;
        table->close();
        for (KvDbObjectId block : blocks) {
            std::vector<KvDbEntity*> entities = openEntities(in, block);
            for (KvDbEntity* e : entities) {
                visit(e);
                if (!e->extensionDictionary().isNull()) dictionary(e->extensionDictionary());
            }
            closeAll(entities);
        }
    }

    testkit::TempDir dir{"objectfree"};
    KvDbDatabase* db = nullptr;
    JnUiObjectFreeJob job;
};

TEST_F(ObjectFreeCopyTest, TheFileHoldsPlainReplacementsAndNoObjectOrDataOfTheSystem) {
    addRoom(0, 0, 4000, 5000);
    addSymLine(10, 20);
    testkit::addEntity(db, new ZevaDbVB(KvGePoint3d(0, 6000, 0), KvGePoint3d(3000, 6000, 0)));
    const std::wstring before = dumpOf(db);

    const Korv::ErrorStatus es = job.run();
    ASSERT_EQ(es, Korv::eOk);
    EXPECT_EQ(job.removedCount, 3u);
    CString removed;
    removed.Format(QelResMgr::getString(L"ZevaBaseUi", 10593).c_str(), 3);
    EXPECT_NE(transcript().find(removed.GetString()), std::wstring::npos) << kv::toUtf8(transcript());
    EXPECT_EQ(dumpOf(db), before) << "the current drawing is as it was";

    std::unique_ptr<KvDbDatabase> out = readBack();
    int systemObjects = 0, proxies = 0, systemXdata = 0;
    visitAll(out.get(), [&](const KvDbObject* o) {
        if (JnUiObjectFreeJob::isSystemObject(o)) ++systemObjects;
        if (KvDbProxyEntity::cast(o) != nullptr || KvDbProxyObject::cast(o) != nullptr) ++proxies;
        if (resbuf* x = o->xData(L"ZintarelXData")) {
            ++systemXdata;
            kvutRelRb(x);
        }
    });
    EXPECT_EQ(systemObjects, 0);
    EXPECT_EQ(proxies, 0);
    EXPECT_EQ(systemXdata, 0);

    // The room: a block of its contour with one visible reference.
    const KvDbObjectId roomBlock = blockNamed(out.get(), L"ZevaDbAreaRoom001");
    ASSERT_FALSE(roomBlock.isNull());
    {
        KvDbBlockTableRecord* block = nullptr;
        ASSERT_EQ(kvdbOpenObject(block, roomBlock, KvDb::kForRead), Korv::eOk);
        KvDbObjectIdArray references;
        EXPECT_EQ(block->getBlockReferenceIds(references), Korv::eOk);
        block->close();
        ASSERT_EQ(references.length(), 1);
        KvDbEntity* reference = nullptr;
        ASSERT_EQ(kvdbOpenObject(reference, references[0], KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(reference->visibility(), 0);
        reference->close();
        std::vector<KvDbEntity*> parts = openEntities(out.get(), roomBlock);
        int contours = 0;
        for (KvDbEntity* e : parts) {
            double area = 0;
            if (auto* p = KvDbPolyline::cast(e); p != nullptr && p->isClosed() && p->getArea(area) == Korv::eOk &&
                                                 std::fabs(area - 20'000'000.0) < 1e-3)
                ++contours;
        }
        closeAll(parts);
        EXPECT_EQ(contours, 1) << "the room's contour";
    }

    // The symbol line: its parts moved to the origin in a numbered block, referenced at its start.
    const KvDbObjectId symbolBlock = blockNamed(out.get(), L"SymLine001");
    ASSERT_FALSE(symbolBlock.isNull());
    {
        std::vector<KvDbEntity*> parts = openEntities(out.get(), symbolBlock);
        ASSERT_FALSE(parts.empty());
        KvDbExtents extents;
        for (KvDbEntity* e : parts) {
            KvDbExtents one;
            if (kvdbGetGeomExtents(e, one) == Korv::eOk) extents.addExt(one);
        }
        closeAll(parts);
        EXPECT_NEAR(extents.minPoint().x, 0.0, 1e-6);
        EXPECT_LT(extents.maxPoint().x, 1000.0 + 1e-6);
    }
    int lines = 0, symbolReferences = 0;
    std::vector<KvDbEntity*> model = openEntities(out.get(), out->modelSpaceId());
    for (KvDbEntity* e : model) {
        if (auto* line = KvDbLine::cast(e); line != nullptr && line->isA() == KvDbLine::desc()) {
            ++lines;
            EXPECT_TRUE(line->startPoint().isEqualTo(KvGePoint3d(0, 6000, 0)));
            EXPECT_TRUE(line->endPoint().isEqualTo(KvGePoint3d(3000, 6000, 0)));
        }
        if (auto* reference = KvDbBlockReference::cast(e); reference != nullptr &&
                                                         reference->blockTableRecord() == blockNamed(out.get(), L"SymLine001")) {
            ++symbolReferences;
            EXPECT_TRUE(reference->position().isEqualTo(KvGePoint3d(10, 20, 0)));
        }
    }
    closeAll(model);
    EXPECT_EQ(lines, 1) << "the virtual boundary is one line";
    EXPECT_EQ(symbolReferences, 1);
}

TEST_F(ObjectFreeCopyTest, AnExistingNumberIsSkippedAndTheHatchingSwitchesStay) {
    addBlock(L"ZevaDbAreaRoom001");
    addRoom(0, 0, 4000, 5000);
    const std::wstring before = dumpOf(db);
    ASSERT_EQ(job.run(), Korv::eOk);
    EXPECT_EQ(dumpOf(db), before);
    std::unique_ptr<KvDbDatabase> out = readBack();
    const KvDbObjectId second = blockNamed(out.get(), L"ZevaDbAreaRoom002");
    ASSERT_FALSE(second.isNull());
    std::vector<KvDbEntity*> parts = openEntities(out.get(), second);
    EXPECT_FALSE(parts.empty());
    closeAll(parts);
}

} // namespace
