// The object-free copy: a drawing file without any object or data of the system, written from the
// current drawing, which stays as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "RefurbishDouble.h"
#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/ZevaIfAreas.h"
#include "ZevaBaseDbTesting/RoofModuleClasses.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbQuantityId.h"
#include "ZevaQuantitiesDb/ZevaDbVB.h"
#include "ZevaUtilDb/ZevaDbSymLine.h"
#include "ZevaUtilDb/ZevaDbSymLineStyle.h"
#include "ZevaUtilUi/JnUiObjectFreeJob.h"
#include "kvbase/strings.h"
#include "kvbase/WriteFailure.h"
#include "kvdb/KvDbCloneRefusal.h"
#include "kvdb/KvDbHostHooks.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbLayout.h"
#include "kvdb/KvDbProxy.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbXrecord.h"
#include "kvdb/resbuf.h"
#include "kvdump/KvDump.h"
#include "kvge/KvGePoint2d.h"
#include "kvrx/KvRxDictionary.h"
#include "qelarch/QelArchDispReps.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbRoof.h"
#include "qelbase/QelResMgr.h"
#include "qelbase/QelRmCString.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDbDispRep.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qeldisplay/QelDispComp.h"
#include "qeldisplay/QelDispPropsOverrides.h"
#include "qeldisplay/QelDispRepManager.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"
#include "testkit/HeaderVarCases.h"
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
        for (const KvGePoint2d& p :
             {KvGePoint2d(x, y), KvGePoint2d(x + w, y), KvGePoint2d(x + w, y + h), KvGePoint2d(x, y + h)})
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

    // The drawing's display-representation sets by key, each with the representations it shows.
    std::map<std::wstring, std::vector<KvDbObjectId>> displaySets() const {
        std::map<std::wstring, std::vector<KvDbObjectId>> sets;
        KvDbDictionary* root = nullptr;
        EXPECT_EQ(db->getNamedObjectsDictionary(root, KvDb::kForRead), Korv::eOk);
        KvDbObject* object = nullptr;
        EXPECT_EQ(root->getAt(L"QEL_DISP_REP_SETS", object, KvDb::kForRead), Korv::eOk);
        root->close();
        auto* dictionary = KvDbDictionary::cast(object);
        KvDbDictionaryIterator* it = dictionary->newIterator();
        for (; !it->done(); it->next()) {
            QelDbDispRepSet* set = nullptr;
            if (kvdbOpenObject(set, it->objectId(), KvDb::kForRead) != Korv::eOk) continue;
            sets[it->name()] = set->dispReps();
            set->close();
        }
        delete it;
        dictionary->close();
        return sets;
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
            if (auto* p = KvDbPolyline::cast(e);
                p != nullptr && p->isClosed() && p->getArea(area) == Korv::eOk && std::fabs(area - 20'000'000.0) < 1e-3)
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
        if (auto* reference = KvDbBlockReference::cast(e);
            reference != nullptr && reference->blockTableRecord() == blockNamed(out.get(), L"SymLine001")) {
            ++symbolReferences;
            EXPECT_TRUE(reference->position().isEqualTo(KvGePoint3d(10, 20, 0)));
        }
    }
    closeAll(model);
    EXPECT_EQ(lines, 1) << "the virtual boundary is one line";
    EXPECT_EQ(symbolReferences, 1);
}

// Every drawing setting of the header reaches the copy and the written file, and stays when
// the file is saved again and reopened; the placeholder layouts' clean-up keeps the tile mode.
TEST_F(ObjectFreeCopyTest, TheDrawingSettingsOfTheHeaderReachTheCopyAndTheFile) {
    const std::vector<testkit::HeaderVarCase> cases = testkit::headerVarCases();
    ASSERT_EQ(cases.size(), 92u);
    ASSERT_TRUE(testkit::setAllHeaderVars(*db, cases).empty());

    KvDbDatabase* made = nullptr;
    ASSERT_EQ(JnUiObjectFreeJob::copyDatabase(db, made), Korv::eOk);
    std::unique_ptr<KvDbDatabase> copy(made);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(JnUiObjectFreeJob::deletePlaceholderLayouts(copy.get()), Korv::eOk);
    EXPECT_EQ(JnUiObjectFreeJob::deletePlaceholderLayouts(nullptr), Korv::eBadInput);
    job.settings.fileName = CString(dir.file("copy.dwg").c_str());
    ASSERT_EQ(job.saveDatabase(copy.get()), Korv::eOk);
    std::unique_ptr<KvDbDatabase> saved = readBack();

    job.settings.fileName = CString(dir.file("plan.dwg").c_str());
    ASSERT_EQ(job.run(), Korv::eOk);
    std::unique_ptr<KvDbDatabase> written = readBack();
    for (const testkit::HeaderVarCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.holds(*copy)) << "the copy";
        EXPECT_TRUE(c.holds(*saved)) << "the copy saved and reopened";
        EXPECT_TRUE(c.holds(*written)) << "the object-free file";
        EXPECT_TRUE(c.holds(*db)) << "the current drawing keeps it";
    }
}

namespace {

// A drawing's layouts in tab order as "name@tab:entities of its block".
std::vector<std::string> objectFreeTabs(KvDbDatabase* db) {
    std::vector<KvDbObjectId> ids;
    EXPECT_EQ(kvdbHostApplicationServices()->layoutManager()->layouts(ids, db), Korv::eOk);
    std::vector<std::string> tabs;
    for (const KvDbObjectId& id : ids) {
        KvDbLayout* layout = nullptr;
        if (kvdbOpenObject(layout, id, KvDb::kForRead) != Korv::eOk) continue;
        KvDbBlockTableRecord* block = nullptr;
        int entities = -1;
        if (kvdbOpenObject(block, layout->getBlockTableRecordId(), KvDb::kForRead) == Korv::eOk) {
            entities = block->entityIds().length();
            block->close();
        }
        tabs.push_back(kv::toUtf8(layout->getLayoutName()) + "@" + std::to_string(layout->getTabOrder()) + ":" +
                       std::to_string(entities));
        layout->close();
    }
    return tabs;
}

// A host whose layout manager is missing.
struct NoLayoutManager : KvDbHostApplicationServices {
    KvDbLayoutManager* layoutManager() const override { return nullptr; }
};

} // namespace

// The copy carries the paper-space layouts with their contents and tab order; the new drawing's
// own two layouts wait under placeholder names, are not copied again from a copy, and go with
// the clean-up, which keeps the tile mode.
TEST_F(ObjectFreeCopyTest, TheLayoutsComeOverInTheirTabOrderAndThePlaceholdersGoAtTheEnd) {
    KvDbLayoutManager* layouts = kvdbHostApplicationServices()->layoutManager();
    ASSERT_EQ(layouts->renameLayout(L"Layout2", L"Sheet B", db), Korv::eOk);
    {
        KvDbObjectId id;
        ASSERT_EQ(layouts->findLayoutNamed(L"Sheet B", id, db), Korv::eOk);
        KvDbLayout* layout = nullptr;
        ASSERT_EQ(kvdbOpenObject(layout, id, KvDb::kForWrite), Korv::eOk);
        layout->setTabOrder(7);
        layout->close();
    }
    testkit::addEntity(db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(100, 0, 0)), db->paperSpaceId());
    addRoom(0, 0, 4000, 5000);

    KvDbDatabase* made = nullptr;
    ASSERT_EQ(JnUiObjectFreeJob::copyDatabase(db, made), Korv::eOk);
    std::unique_ptr<KvDbDatabase> side(made);
    EXPECT_EQ(objectFreeTabs(side.get()),
              (std::vector<std::string>{"Model@0:1", "Layout1@1:1", "_@1:0", "__@2:0", "Sheet B@7:0"}));
    ASSERT_EQ(JnUiObjectFreeJob::copyDatabase(side.get(), made), Korv::eOk);
    std::unique_ptr<KvDbDatabase> output(made);
    EXPECT_EQ(objectFreeTabs(output.get()),
              (std::vector<std::string>{"Model@0:1", "Layout1@1:1", "_@1:0", "__@2:0", "Sheet B@7:0"}))
        << "a copy of a copy holds its own placeholders only";
    ASSERT_EQ(output->setTilemode(false), Korv::eOk);
    EXPECT_EQ(JnUiObjectFreeJob::deletePlaceholderLayouts(output.get()), Korv::eOk);
    EXPECT_EQ(objectFreeTabs(output.get()), (std::vector<std::string>{"Model@0:1", "Layout1@1:1", "Sheet B@7:0"}));
    EXPECT_FALSE(output->tilemode());
    EXPECT_EQ(JnUiObjectFreeJob::deletePlaceholderLayouts(output.get()), Korv::eKeyAbsent)
        << "the status of the second deletion";

    // The whole run writes the layouts into the file, without placeholders.
    ASSERT_EQ(job.run(), Korv::eOk);
    std::unique_ptr<KvDbDatabase> written = readBack();
    EXPECT_EQ(objectFreeTabs(written.get()), (std::vector<std::string>{"Model@0:1", "Layout1@1:1", "Sheet B@7:0"}));
    EXPECT_EQ(objectFreeTabs(db), (std::vector<std::string>{"Model@0:1", "Layout1@1:1", "Sheet B@7:0"}))
        << "the current drawing keeps its layouts";
    EXPECT_EQ(written->insunits(), 4) << "a millimetre drawing stays one";

    // Without a layout manager no layout is renamed or deleted, and the copy goes on.
    NoLayoutManager missing;
    missing.setWorkingDatabase(db);
    kvdbSetHostApplicationServices(&missing);
    Korv::ErrorStatus copied = JnUiObjectFreeJob::copyDatabase(db, made);
    std::unique_ptr<KvDbDatabase> plain(made);
    Korv::ErrorStatus cleaned = JnUiObjectFreeJob::deletePlaceholderLayouts(plain.get());
    kvdbSetHostApplicationServices(nullptr);
    EXPECT_EQ(copied, Korv::eOk);
    EXPECT_EQ(cleaned, Korv::eOk);
    EXPECT_EQ(objectFreeTabs(plain.get()),
              (std::vector<std::string>{"Model@0:1", "Layout1@1:0", "Layout3@1:1", "Layout2@2:0", "Sheet B@7:0"}));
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

namespace {

// A failing step stops the run with its status: no file, and the current drawing as it was (the
// copy once went on from a failed drawing copy and wrote an empty file as written).
TEST_F(ObjectFreeCopyTest, AFailingStepWritesNoFileAndLeavesTheDrawingAsItWas) {
    addRoom(0, 0, 4000, 5000);
    const std::wstring before = dumpOf(db);
    const struct {
        const char* why;
        bool refuseCopy;     // the copy of the side drawing into the output is refused
        std::wstring target; // the file; empty: the fixture's
    } cases[] = {
        {"the drawing copy fails", true, L""},
        {"the target folder is missing", false, dir.file("missing/plan.dwg")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        JnUiObjectFreeJob failing;
        failing.settings.mode = 4;
        failing.settings.fileName = CString((c.target.empty() ? dir.file("plan.dwg") : c.target).c_str());
        // Clones out of any drawing but the current one are the copies'; the current drawing's
        // own clones go on.
        if (c.refuseCopy) kvdb::setCloneRefusal([this](const KvDbObjectId& id) { return id.database() != db; });
        const Korv::ErrorStatus es = failing.run();
        kvdb::setCloneRefusal({});
        EXPECT_NE(es, Korv::eOk);
        struct stat info {};
        EXPECT_NE(stat(kv::toUtf8(failing.settings.fileName.GetString()).c_str(), &info), 0) << "no file";
        EXPECT_NE(stat(dir.native("plan.dwg").c_str(), &info), 0);
        EXPECT_EQ(dumpOf(db), before);
        EXPECT_TRUE(db->undoRecording());
        EXPECT_EQ(kvdbHostApplicationServices()->workingDatabase(), db);
    }
}

// The write opens a row refuses in the copies the run makes (never in the current drawing):
// `inSide` in the side copy while it is the working drawing, else in the output drawing.
std::function<bool(const KvDbObject*)> gRefused;
bool gInSide = true;
KvDbDatabase* gCurrent = nullptr;
Korv::ErrorStatus refuseInCopies(const KvDbObject* object) {
    KvDbDatabase* in = object->database();
    if (!gRefused || in == nullptr || in == gCurrent) return Korv::eOk;
    const bool side = in == kvdbHostApplicationServices()->workingDatabase();
    return side == gInSide && gRefused(object) ? Korv::eLockViolation : Korv::eOk;
}

// A step of the clean-up that fails stops the run through the command: no file, the file named
// with the reason, the script ended at the command, the current drawing as it was. (The steps'
// failures were once dropped: the file was written with a hidden area block, the system's
// representations, registered application or placeholder layouts, and reported as written.)
TEST_F(ObjectFreeCopyTest, AFailingCleanUpStepWritesNoFileAndEndsTheScriptAtTheCopy) {
    // The room comes in an undo group of its own, as an earlier command of the user's leaves it:
    // the preparation inside the command is undone through it.
    ASSERT_EQ(db->beginUndoGroup(L"ROOM"), Korv::eOk);
    addRoom(0, 0, 4000, 5000);
    ASSERT_EQ(db->endUndoGroup(), Korv::eOk);
    {
        KvDbRegAppTable* table = nullptr;
        ASSERT_EQ(db->getRegAppTable(table, KvDb::kForRead), Korv::eOk);
        EXPECT_TRUE(table->has(L"ZintarelXData")) << "the room's data registers it";
        table->close();
    }
    const std::wstring before = dumpOf(db);
    std::wstring path = dir.file("plan.dwg");
    std::replace(path.begin(), path.end(), L'/', L'\\');
    // The display library installs its own guard at the first draw; it is made here, so that
    // the test's guard stays the one asked.
    { const QelDispRepManager::DrawScope first; }
    gCurrent = db;
    kvdb::setObjectWriteOpenGuard(&refuseInCopies);
    const auto inAreaBlock = [](const KvDbObject* o) {
        const KvDbEntity* e = KvDbEntity::cast(o);
        return e != nullptr && KvDbBlockReference::cast(e) == nullptr && e->ownerId() != o->database()->modelSpaceId();
    };
    const struct {
        const char* step;
        bool inSide;
        std::function<bool(const KvDbObject*)> refused; // empty: nothing refused
    } cases[] = {
        {"the area block's reference is not shown", true,
         [](const KvDbObject* o) { return KvDbBlockReference::cast(o) != nullptr; }},
        {"the area block's contents keep layer 0", true, inAreaBlock},
        {"a display-representation set keeps the system's", true,
         [](const KvDbObject* o) { return QelDbDispRepSet::cast(o) != nullptr; }},
        {"the registered application stays", true,
         [](const KvDbObject* o) { return KvDbRegAppTableRecord::cast(o) != nullptr; }},
        {"a placeholder layout stays", false,
         [](const KvDbObject* o) {
             const KvDbBlockTableRecord* block = KvDbBlockTableRecord::cast(o);
             if (block == nullptr || !block->isLayout()) return false;
             KvDbLayout* layout = nullptr;
             if (kvdbOpenObject(layout, kvdbLayoutOfBlock(o->objectId()), KvDb::kForRead) != Korv::eOk) return false;
             const bool placeholder = layout->getLayoutName() == L"_";
             layout->close();
             return placeholder;
         }},
        {"nothing refused", true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        gRefused = c.refused;
        gInSide = c.inSide;
        const int failedBefore = kv::failedWriteCount();
        std::wstring error;
        // The first dialog warns once of the stored format it does not know (none is stored).
        const bool ran = runScriptText(std::string(&c == &cases[0] ? "@msgbox ok\n" : "") +
                                           "@dialog ZevaUtilUi:10056 { click 12208; set 12204 \"" + kv::toUtf8(path) +
                                           "\"; ok }\nZEVA_2DCONVERSIONS\n",
                                       &error);
        gRefused = {};
        struct stat info {};
        const bool written = stat(dir.native("plan.dwg").c_str(), &info) == 0;
        if (!c.refused) {
            EXPECT_TRUE(ran) << kv::toUtf8(error).substr(0, 400);
            EXPECT_TRUE(written);
            EXPECT_EQ(kv::failedWriteCount(), failedBefore);
        } else {
            EXPECT_FALSE(ran);
            EXPECT_NE(error.find(L"command ZEVA_2DCONVERSIONS could not write a file it was asked for: " +
                                 kv::failedWriteMessage(path, 0, Korv::eLockViolation)),
                      std::wstring::npos)
                << kv::toUtf8(error).substr(0, 400);
            EXPECT_EQ(kv::failedWriteCount(), failedBefore + 1);
            EXPECT_FALSE(written) << "no file";
        }
        EXPECT_EQ(dumpOf(db), before) << "the current drawing is as it was";
        EXPECT_EQ(kvdbHostApplicationServices()->workingDatabase(), db);
    }
}

// The removal on a drawing of its own: proxies of system classes go and are counted, host
// objects lose only the system's data, the system's xrecords and dictionaries go while the
// display framework's dictionaries stay whole.
// Through the user's command, when it is the drawing's first step that undo can take back: the
// preparation of the copy (the area blocks, the hidden reference, the room styles) is undone
// inside the command all the same, and the drawing is as it was; no earlier step is needed.
TEST_F(ObjectFreeCopyTest, TheCommandTakesBackItsPreparationAlsoAsTheDrawingsFirstStep) {
    addRoom(0, 0, 4000, 5000);
    db->clearUndo();
    const std::wstring before = dumpOf(db);
    std::wstring path = dir.file("plan.dwg");
    std::replace(path.begin(), path.end(), L'/', L'\\');
    std::wstring error;
    ASSERT_TRUE(runScriptText("@msgbox ok\n@dialog ZevaUtilUi:10056 { click 12208; set 12204 \"" + kv::toUtf8(path) +
                                  "\"; ok }\nZEVA_2DCONVERSIONS\n",
                              &error))
        << kv::toUtf8(error).substr(0, 400);
    struct stat info {};
    EXPECT_EQ(stat(dir.native("plan.dwg").c_str(), &info), 0) << "the file is written";
    EXPECT_EQ(dumpOf(db), before);
    EXPECT_EQ(db->undoGroupDepth(), 0);
}

TEST_F(ObjectFreeCopyTest, TheRemovalTakesTheSystemsObjectsAndDataAndLeavesTheHosts) {
    auto* proxy = new KvDbProxyEntity;
    proxy->proxyData().className = L"ZevaDbRoofWindow";
    proxy->proxyData().isEntity = true;
    testkit::addEntity(db, proxy);
    auto* line = new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1000, 0, 0));
    resbuf* data = kvutBuildList(1001, L"ZintarelXData", 1000, L"Key", 1070, 3, 0);
    ASSERT_EQ(line->setXData(data), Korv::eOk);
    kvutRelRb(data);
    const KvDbObjectId lineId = testkit::addEntity(db, line);
    {
        KvDbDictionary* root = nullptr;
        ASSERT_EQ(db->getNamedObjectsDictionary(root, KvDb::kForWrite), Korv::eOk);
        auto* note = new KvDbXrecord;
        ASSERT_EQ(root->setAt(L"HOST_NOTE", note), Korv::eOk);
        note->close();
        root->close();
    }
    ASSERT_EQ(job.purgeSystemEntities(db), Korv::eOk);
    ASSERT_EQ(job.purgeNamedObjects(db), Korv::eOk);
    EXPECT_EQ(job.removedCount, 1u) << "the proxy";

    KvDbEntity* kept = nullptr;
    ASSERT_EQ(kvdbOpenObject(kept, lineId, KvDb::kForRead), Korv::eOk);
    resbuf* left = kept->xData(L"ZintarelXData");
    EXPECT_EQ(left, nullptr) << "the line stays without the system's values";
    if (left != nullptr) kvutRelRb(left);
    kept->close();
    int proxies = 0, systemObjects = 0;
    visitAll(db, [&](const KvDbObject* o) {
        if (KvDbProxyEntity::cast(o) != nullptr) ++proxies;
        if (JnUiObjectFreeJob::isSystemObject(o)) ++systemObjects;
    });
    EXPECT_EQ(proxies, 0);
    EXPECT_EQ(systemObjects, 0);
    KvDbDictionary* root = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(root, KvDb::kForRead), Korv::eOk);
    EXPECT_FALSE(root->has(L"HOST_NOTE")) << "every xrecord outside the display dictionaries goes";
    EXPECT_TRUE(root->has(L"QEL_DISP_REP_CONFIGURATIONS"));
    EXPECT_TRUE(root->has(L"QEL_DISP_REP_SETS"));
    root->close();
    EXPECT_FALSE(QelDispRepManager::currentConfiguration(db).isNull());
}

// Roof windows and dormers are replaced by the roof module when it is there; without it they
// leave the copy without a trace.
TEST_F(ObjectFreeCopyTest, RoofWindowsAndDormersGetTheRoofModulesReplacementsWhenItIsThere) {
    testkit::RoofModuleClasses roofClasses;
    for (const bool loaded : {true, false}) {
        SCOPED_TRACE(loaded ? "roof module loaded" : "no roof module");
        testkit::RoofDouble roof;
        std::unique_ptr<testkit::AttachedService<ZevaIfDormex>> attached;
        if (loaded) attached = std::make_unique<testkit::AttachedService<ZevaIfDormex>>(L"ZevaDbVarsRoof", &roof);
        KvDbDatabase side(true, true);
        testkit::addLayer(side, L"ROOF", false);
        const KvDbObjectId windowId = testkit::addEntity(&side, new testkit::ZevaDbRoofWindow);
        {
            KvDbEntity* window = nullptr;
            ASSERT_EQ(kvdbOpenObject(window, windowId, KvDb::kForWrite), Korv::eOk);
            ASSERT_EQ(window->setLayer(L"ROOF"), Korv::eOk);
            window->close();
        }
        const KvDbObjectId dormerId = testkit::addEntity(&side, new testkit::ZevaDbDormer);

        JnUiObjectFreeJob purge;
        ASSERT_EQ(purge.purgeSystemEntities(&side), Korv::eOk);
        EXPECT_EQ(purge.removedCount, 2u);
        using Ids = std::vector<KvDbObjectId>;
        EXPECT_EQ(roof.replacedRoofWindows, (loaded ? Ids{windowId} : Ids{}));
        EXPECT_EQ(roof.replacedDormers, (loaded ? Ids{dormerId} : Ids{}));
        std::vector<std::wstring> layers;
        visitAll(&side, [&](const KvDbObject* o) {
            if (const KvDbPoint* point = KvDbPoint::cast(o)) layers.push_back(point->layer());
        });
        using Names = std::vector<std::wstring>;
        EXPECT_EQ(layers, (loaded ? Names{L"ROOF", L"0"} : Names{}))
            << "each replacement in the owner block, on its entity's layer";
    }
}

TEST_F(ObjectFreeCopyTest, QuantityIdentifiersAreHandedToTheAreasServiceWhenItIsThere) {
    const KvDbObjectId label = testkit::addEntity(db, new ZevaDbQuantityId);
    for (const bool loaded : {true, false}) {
        SCOPED_TRACE(loaded ? "areas module loaded" : "no areas module");
        testkit::AreasDouble areas;
        std::unique_ptr<testkit::AttachedService<ZevaIfAreas>> attached;
        if (loaded)
            attached = std::make_unique<testkit::AttachedService<ZevaIfAreas>>(L"ZevaDbVarsAreasQuantities", &areas);
        JnUiObjectFreeJob pass;
        EXPECT_EQ(pass.convertAreaObjects(db), Korv::eOk);
        using Ids = std::vector<KvDbObjectId>;
        EXPECT_EQ(areas.replacedIdentifiers, (loaded ? Ids{label} : Ids{}));
    }
}

TEST_F(ObjectFreeCopyTest, TwoEntitiesOfALayerShareOneSuffixedCopyOfIt) {
    KvDbObjectId ids[2];
    for (KvDbObjectId& id : ids) {
        id = testkit::addEntity(db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
    }
    for (KvDbObjectId id : ids) {
        KvDbEntity* entity = nullptr;
        ASSERT_EQ(kvdbOpenObject(entity, id, KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(JnUiObjectFreeJob::moveToSuffixLayer(entity), Korv::eOk);
        EXPECT_EQ(entity->layer(), L"0" + QelResMgr::getString(L"ZevaBaseUi", 10120));
        entity->close();
    }
    KvDbLayerTable* table = nullptr;
    ASSERT_EQ(db->getLayerTable(table, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(table->numRecords(), 2);
    table->close();
}

} // namespace

namespace {

// Each system representation gives way, in every display set that showed it, to a copy of the
// host representation its class derives from; one without such a host representation (on the
// framework's common base only, like most of the areas module's) just leaves the sets.
TEST_F(ObjectFreeCopyTest, SystemRepresentationsGiveWayToHostCopiesInTheSets) {
    const auto before = displaySets();
    ASSERT_EQ(job.convertDisplayRepresentations(db), Korv::eOk);
    ASSERT_FALSE(job.displayRepMap.empty());
    const auto after = displaySets();
    int replaced = 0, dropped = 0;
    for (const auto& [systemRep, replacement] : job.displayRepMap) {
        const KvRxClass* host = nullptr;
        {
            KvDbObject* rep = nullptr;
            ASSERT_EQ(kvdbOpenObject(rep, systemRep, KvDb::kForRead), Korv::eOk);
            EXPECT_TRUE(JnUiObjectFreeJob::isSystemObject(rep));
            host = rep->isA()->myParent();
            while (host != nullptr && std::wstring(host->name()).rfind(L"Zeva", 0) == 0) host = host->myParent();
            rep->close();
        }
        if (replacement.isNull()) {
            // Only the common base or a host class the drawing has no representation of.
            EXPECT_TRUE(std::wstring(host->name()) == L"QelDbDispRep" ||
                        QelDispRepManager::getDispRep(db, host).isNull())
                << kv::toUtf8(host->name());
            ++dropped;
        } else {
            KvDbObject* rep = nullptr;
            ASSERT_EQ(kvdbOpenObject(rep, replacement, KvDb::kForRead), Korv::eOk);
            // Members' plan and model representations give way to the design ones, a class the
            // framework has a stand-in for to that one.
            const std::wstring hostName = host->name();
            if (hostName == L"QelsDbDispRepMemberPlan" || hostName == L"QelsDbDispRepMemberModel")
                EXPECT_EQ(std::wstring(rep->isA()->name()), hostName + L"Design");
            else if (const KvRxClass* standIn = qelarch::standardDispRepClassFor(host)) EXPECT_EQ(rep->isA(), standIn);
            else EXPECT_EQ(rep->isA(), host);
            rep->close();
            ++replaced;
        }
        for (const auto& [set, reps] : before) {
            if (std::find(reps.begin(), reps.end(), systemRep) == reps.end()) continue;
            const std::vector<KvDbObjectId>& now = after.at(set);
            EXPECT_EQ(std::count(now.begin(), now.end(), systemRep), 0);
            if (!replacement.isNull()) {
                EXPECT_EQ(std::count(now.begin(), now.end(), replacement), 1);
            }
        }
    }
    EXPECT_GT(replaced, 0);
    EXPECT_GT(dropped, 0);
}

} // namespace

namespace {

// An areas service that fails while an area object is drawn.
class ObjectFreeThrowingAreas : public ZevaIfAreas {
public:
    bool getHatching(bool&, bool&, bool&) override { throw std::runtime_error("the hatching switches fail"); }
};

// An exception in the middle of the preparation once left the undo group open with undo
// recording off; now the run answers 123 and the group is undone.
TEST_F(ObjectFreeCopyTest, AnExceptionInThePreparationIsUndoneWithEverythingBefore) {
    addRoom(0, 0, 4000, 5000);
    const std::wstring before = dumpOf(db);
    ZevaIfAreas* real = queryIfAreas();
    ASSERT_NE(real, nullptr);
    ObjectFreeThrowingAreas throwing;
    Korv::ErrorStatus es = Korv::eOk;
    {
        testkit::AttachedService<ZevaIfAreas> attached(L"ZevaDbVarsAreasQuantities", &throwing);
        es = job.run();
    }
    kvrxFindKvRxClass(L"ZevaDbVarsAreasQuantities")->addX(ZevaIfAreas::desc(), real);
    EXPECT_EQ(es, Korv::eInvalidContext);
    struct stat info {};
    EXPECT_NE(stat(dir.native("plan.dwg").c_str(), &info), 0) << "no file";
    EXPECT_EQ(dumpOf(db), before);
    EXPECT_TRUE(db->undoRecording());
    EXPECT_EQ(db->undoGroupDepth(), 0);
}

TEST_F(ObjectFreeCopyTest, TheRefurbishmentModulesObjectStaysOutOfTheCopyAndInTheDrawing) {
    utilui_testing::RefurbishDouble refurbish;
    const KvDbObjectId own = testkit::addEntity(db, new KvDbCircle(KvGePoint3d(0, 0, 0), KvGeVector3d::kZAxis, 77));
    refurbish.object = own;
    testkit::addEntity(db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1000, 0, 0)));
    const std::wstring before = dumpOf(db);
    ASSERT_EQ(job.run(), Korv::eOk);
    EXPECT_FALSE(own.isErased()) << "the module's object is back";
    EXPECT_EQ(dumpOf(db), before);
    std::unique_ptr<KvDbDatabase> out = readBack();
    int circles = 0, lines = 0;
    for (KvDbEntity* e : openEntities(out.get(), out->modelSpaceId())) {
        circles += KvDbCircle::cast(e) != nullptr ? 1 : 0;
        lines += KvDbLine::cast(e) != nullptr ? 1 : 0;
        e->close();
    }
    EXPECT_EQ(circles, 0) << "the module's object is not copied";
    EXPECT_EQ(lines, 1);
}

} // namespace

namespace {

// The colour of the first component of a drawing's display properties (-1 when they do not open).
int firstComponentColour(KvDbObjectId propsId, const KvRxClass** cls = nullptr) {
    QelDbDispProps* props = nullptr;
    if (kvdbOpenObject(props, propsId, KvDb::kForRead) != Korv::eOk) return -1;
    const int colour = props->numComponents() > 0 ? props->componentAt(0)->colorIndex() : -1;
    if (cls != nullptr) *cls = props->isA();
    props->close();
    return colour;
}
KvDbObjectId defaultsOf(KvDbObjectId repId) {
    QelDbDispRep* rep = nullptr;
    EXPECT_EQ(kvdbOpenObject(rep, repId, KvDb::kForRead), Korv::eOk);
    if (rep == nullptr) return KvDbObjectId();
    const KvDbObjectId props = rep->defaultDispPropsId();
    rep->close();
    return props;
}

// A replacement once took the properties of the host representation it was copied from, so
// that objects drew otherwise than before; and an object's override went over in properties of
// the system's class. Both now come over with the system representation's values, the override
// in properties of the replacement's own class.
TEST_F(ObjectFreeCopyTest, ReplacementsDrawWithTheSystemRepresentationsProperties) {
    // A drawing with the priorities module's representations: its roof plan has properties of
    // its own class, derived from the host's roof properties.
    ASSERT_TRUE(loadModule(L"ZevaPrioritiesDb"));
    std::wstring error;
    ASSERT_TRUE(runScriptText("@new\n", &error)) << kv::toUtf8(error);
    db = kvdbHostApplicationServices()->workingDatabase();
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db), Korv::eOk);
    const KvDbObjectId systemRep = QelDispRepManager::getDispRep(db, L"ZevaDbDispRepRoofPlan");
    ASSERT_FALSE(systemRep.isNull());
    {
        QelDbDispProps* props = nullptr;
        ASSERT_EQ(kvdbOpenObject(props, defaultsOf(systemRep), KvDb::kForWrite), Korv::eOk);
        ASSERT_GT(props->numComponents(), 0);
        ASSERT_EQ(props->componentAt(0)->setColorIndex(5), Korv::eOk);
        props->close();
    }
    const KvDbObjectId mass = testkit::addEntity(db, new QelDbRoof);
    {
        QelDbDispRep* rep = nullptr;
        ASSERT_EQ(kvdbOpenObject(rep, systemRep, KvDb::kForRead), Korv::eOk);
        std::unique_ptr<QelDbDispProps> values(rep->createDefaultDispProps());
        rep->close();
        ASSERT_NE(values, nullptr);
        ASSERT_GT(values->numComponents(), 0);
        ASSERT_EQ(values->componentAt(0)->setColorIndex(6), Korv::eOk);
        KvDbObject* object = nullptr;
        ASSERT_EQ(kvdbOpenObject(object, mass, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(qeldisplay::setOverride(object, systemRep, *values), Korv::eOk);
        object->close();
    }

    ASSERT_EQ(job.convertDisplayRepresentations(db), Korv::eOk);
    const KvDbObjectId replacement = job.displayRepMap.at(systemRep);
    ASSERT_FALSE(replacement.isNull());
    const KvRxClass* replacementClass = nullptr;
    EXPECT_EQ(firstComponentColour(defaultsOf(replacement), &replacementClass), 5) << "the replacement's defaults";
    ASSERT_NE(replacementClass, nullptr);
    EXPECT_FALSE(JnUiObjectFreeJob::isSystemClass(replacementClass->name()));

    JnUiObjectIdList graph;
    KvDbObject* object = nullptr;
    ASSERT_EQ(kvdbOpenObject(object, mass, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(job.purgeAttachments(object, graph), Korv::eOk);
    KvDbObjectId systemOverride, overrideProps;
    EXPECT_NE(qeldisplay::getOverride(object, systemRep, systemOverride), Korv::eOk) << "the system one is gone";
    ASSERT_EQ(qeldisplay::getOverride(object, replacement, overrideProps), Korv::eOk);
    object->close();
    const KvRxClass* overrideClass = nullptr;
    EXPECT_EQ(firstComponentColour(overrideProps, &overrideClass), 6) << "the object's own values";
    const KvRxClass* defaultsClass = nullptr;
    (void)firstComponentColour(defaultsOf(replacement), &defaultsClass);
    EXPECT_EQ(overrideClass, defaultsClass) << "properties of the replacement's class";
    ASSERT_NE(overrideClass, nullptr);
    EXPECT_FALSE(JnUiObjectFreeJob::isSystemClass(overrideClass->name()));
}

// Properties of the priorities module's three kinds are copied through the host class they
// derive from; other pairs of classes are refused.
TEST_F(ObjectFreeCopyTest, SystemPropertiesCopyThroughTheirHostClass) {
    ASSERT_TRUE(loadModule(L"ZevaPrioritiesDb"));
    const KvRxClass* roofClass = dynamic_cast<KvRxClass*>(kvrxClassDictionary()->at(L"ZevaDbDispPropsRoof"));
    ASSERT_NE(roofClass, nullptr);
    std::unique_ptr<QelDbDispProps> system(QelDbDispProps::cast(roofClass->create()));
    ASSERT_NE(system, nullptr);
    auto* component = new QelDispCompEnt(L"Outline", 4);
    ASSERT_EQ(system->appendComponent(component), Korv::eOk);
    QelDbDispPropsRoof host;
    ASSERT_EQ(JnUiObjectFreeJob::copyDisplayProps(system.get(), &host), Korv::eOk);
    ASSERT_NE(host.findComponent(L"Outline"), nullptr);
    EXPECT_EQ(host.findComponent(L"Outline")->colorIndex(), 4);

    QelDbDispPropsMassElem mass;
    const struct {
        const char* what;
        const QelDbDispProps* source;
        QelDbDispProps* target;
    } refused[] = {{"another kind of target", system.get(), &mass},
                   {"a host class of another kind", &mass, &host},
                   {"no source", nullptr, &host},
                   {"no target", system.get(), nullptr}};
    for (const auto& c : refused)
        EXPECT_EQ(JnUiObjectFreeJob::copyDisplayProps(c.source, c.target), Korv::eBadInput) << c.what;
}

// Members shown by the priorities module's representations draw, in the copy, through copies of
// the host's design representations of members, which the drawing holds outside its sets.
TEST_F(ObjectFreeCopyTest, MembersGetCopiesOfTheHostsDesignRepresentations) {
    ASSERT_TRUE(loadModule(L"ZevaPrioritiesDb"));
    std::wstring error;
    ASSERT_TRUE(runScriptText("@new\n", &error)) << kv::toUtf8(error);
    db = kvdbHostApplicationServices()->workingDatabase();
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db), Korv::eOk);
    auto* column = new QelsDbMember;
    ASSERT_EQ(column->set({0, 0, 0}, {0, 0, 2750}, QelsDbMember::kColumn), Korv::eOk);
    testkit::addEntity(db, column);
    const auto setsShowing = [this](KvDbObjectId rep) {
        std::vector<std::wstring> names;
        for (const auto& [name, shown] : displaySets())
            if (std::find(shown.begin(), shown.end(), rep) != shown.end()) names.push_back(name);
        return names;
    };
    const struct {
        const wchar_t* systemClass;
        const wchar_t* designClass;
        const wchar_t* set;
    } cases[] = {{L"ZevaDbDispRepMemberPlan", L"QelsDbDispRepMemberPlanDesign", L"Plan"},
                 {L"ZevaDbDispRepMemberModel", L"QelsDbDispRepMemberModelDesign", L"Model"}};
    std::map<std::wstring, KvDbObjectId> systemReps;
    for (const auto& c : cases) {
        const KvDbObjectId systemRep = QelDispRepManager::getDispRep(db, c.systemClass);
        ASSERT_FALSE(systemRep.isNull()) << kv::toUtf8(c.systemClass);
        // The drawing's set shows the member through the priorities module's representation.
        ASSERT_EQ(QelDispRepManager::addDispRepToSet(db, c.set, systemRep), Korv::eOk);
        ASSERT_EQ(setsShowing(systemRep), std::vector<std::wstring>{c.set}) << kv::toUtf8(c.systemClass);
        const KvDbObjectId design = QelDispRepManager::getDispRep(db, c.designClass);
        ASSERT_FALSE(design.isNull()) << "the drawing holds the design representation";
        EXPECT_TRUE(setsShowing(design).empty()) << "outside the default sets";
        systemReps[c.systemClass] = systemRep;
    }

    ASSERT_EQ(job.convertDisplayRepresentations(db), Korv::eOk);
    const std::wstring suffix = QelResMgr::getString(L"ZevaBaseUi", 10216);
    for (const auto& c : cases) {
        const KvDbObjectId systemRep = systemReps.at(c.systemClass);
        const KvDbObjectId replacement = job.displayRepMap.at(systemRep);
        ASSERT_FALSE(replacement.isNull()) << kv::toUtf8(c.systemClass);
        QelDbDispRep* rep = nullptr;
        ASSERT_EQ(kvdbOpenObject(rep, replacement, KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(std::wstring(rep->isA()->name()), c.designClass);
        const std::wstring displayName = rep->displayName();
        rep->close();
        EXPECT_NE(replacement, QelDispRepManager::getDispRep(db, c.designClass)) << "a copy of it";
        QelDbDispRep* system = nullptr;
        ASSERT_EQ(kvdbOpenObject(system, systemRep, KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(displayName, std::wstring(system->displayName()) + suffix);
        system->close();
        EXPECT_EQ(setsShowing(replacement), std::vector<std::wstring>{c.set}) << kv::toUtf8(c.designClass);
        EXPECT_TRUE(setsShowing(systemRep).empty());
    }
}

// The host representation a replacement copies is the drawing's first one of exactly the host
// class whose display name is the standard one of its view (any case); the framework extension
// module's class is looked for under its own standard name, the members' classes through their
// design ones, the mass element's schematic plan through the framework's stand-in. Before, the
// representation filed under the class name was taken whatever it was called, and a class
// without a representation of its own (the schematic plan) got none.
TEST_F(ObjectFreeCopyTest, TheHostRepresentationIsFoundByTheStandardNameOfItsView) {
    ASSERT_TRUE(loadModule(L"ZevaPrioritiesDb"));
    std::wstring error;
    ASSERT_TRUE(runScriptText("@new\n", &error)) << kv::toUtf8(error);
    db = kvdbHostApplicationServices()->workingDatabase();
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db), Korv::eOk);
    const auto find = [this](const wchar_t* systemClass, KvDbObjectId& found) {
        QelDbDispRep* system = nullptr;
        const Korv::ErrorStatus opened =
            kvdbOpenObject(system, QelDispRepManager::getDispRep(db, systemClass), KvDb::kForRead);
        EXPECT_EQ(opened, Korv::eOk) << kv::toUtf8(systemClass);
        if (opened != Korv::eOk) return opened;
        const Korv::ErrorStatus es = JnUiObjectFreeJob::findHostDisplayRep(db, system, found);
        system->close();
        return es;
    };
    const struct {
        const wchar_t* systemClass;
        const wchar_t* hostClass;
    } cases[] = {{L"ZevaDbDispRepWallPlan", L"QelDbDispRepWallPlan"},
                 {L"ZevaDbDispRepWallModel", L"QelDbDispRepWallModel"},
                 {L"ZevaDbDispRepRoofPlan", L"QelDbDispRepRoof"},
                 {L"ZevaDbDispRepMassElemPlanX", L"QelDbDispRepMassElem"},
                 {L"ZevaDbDispRepMemberPlan", L"QelsDbDispRepMemberPlanDesign"},
                 {L"ZevaDbDispRepMemberModel", L"QelsDbDispRepMemberModelDesign"},
                 {L"ZevaDbDispRepVolumeRoomPlan", L"QelDbDispRepMassGroup"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(kv::toUtf8(c.systemClass));
        KvDbObjectId found;
        EXPECT_EQ(find(c.systemClass, found), Korv::eOk);
        EXPECT_EQ(found, QelDispRepManager::getDispRep(db, c.hostClass));
        EXPECT_FALSE(found.isNull());
    }
    // Renamed, the wall plan's standard representation no longer serves; a copy of it that goes
    // by the standard name in other letters does.
    const KvDbObjectId standard = QelDispRepManager::getDispRep(db, L"QelDbDispRepWallPlan");
    {
        QelDbDispRep* rep = nullptr;
        ASSERT_EQ(kvdbOpenObject(rep, standard, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(rep->setDisplayName(L"Mine"), Korv::eOk);
        rep->close();
    }
    KvDbObjectId found = standard;
    EXPECT_EQ(find(L"ZevaDbDispRepWallPlan", found), Korv::eOk);
    EXPECT_TRUE(found.isNull()) << "none of the standard name";
    KvDbObjectId copy;
    ASSERT_EQ(QelDispRepManager::duplicateDispRep(db, standard, L"pLaN", L"QelDbDispRepWallPlan$x", copy), Korv::eOk);
    EXPECT_EQ(find(L"ZevaDbDispRepWallPlan", found), Korv::eOk);
    EXPECT_EQ(found, copy);
    QelDbDispRep* system = nullptr;
    ASSERT_EQ(kvdbOpenObject(system, QelDispRepManager::getDispRep(db, L"ZevaDbDispRepWallPlan"), KvDb::kForRead),
              Korv::eOk);
    EXPECT_EQ(JnUiObjectFreeJob::findHostDisplayRep(nullptr, system, found), Korv::eBadInput);
    system->close();
    EXPECT_EQ(JnUiObjectFreeJob::findHostDisplayRep(db, nullptr, found), Korv::eBadInput);
}

// The standard names the search takes from the resources are those the host's standard
// representations go by, in every language.
TEST_F(ObjectFreeCopyTest, TheStandardNamesOfTheResourcesAreTheHostsInEveryLanguage) {
    const struct {
        unsigned id;
        const wchar_t* hostName;
    } names[] = {{10214, qeldisplay::kStandardPlanName},
                 {10215, qeldisplay::kStandardModelName},
                 {10217, qeldisplay::kStandardExtensionName}};
    const std::wstring language = QelResMgr::language();
    for (const wchar_t* lang : {L"de-DE", L"en-US"}) {
        QelResMgr::setLanguage(lang);
        QelResMgr::flush();
        for (const auto& n : names) EXPECT_EQ(QelResMgr::getString(L"ZevaBaseUi", n.id), n.hostName) << n.id;
    }
    QelResMgr::setLanguage(language.c_str());
    QelResMgr::flush();
    const struct {
        const KvRxClass* repClass;
        const wchar_t* name;
    } standard[] = {{kvrxFindKvRxClass(L"QelDbDispRepWallPlan"), qeldisplay::kStandardPlanName},
                    {kvrxFindKvRxClass(L"QelDbDispRepWallModel"), qeldisplay::kStandardModelName},
                    {kvrxFindKvRxClass(L"QelsDbDispRepMemberPlanDesign"), qeldisplay::kStandardPlanName},
                    {qelarch::extensionModuleDispRepClass(), qeldisplay::kStandardExtensionName}};
    for (const auto& c : standard) {
        ASSERT_NE(c.repClass, nullptr);
        QelDbDispRep* rep = nullptr;
        ASSERT_EQ(kvdbOpenObject(rep, QelDispRepManager::getDispRep(db, c.repClass), KvDb::kForRead), Korv::eOk);
        EXPECT_STREQ(rep->displayName(), c.name) << kv::toUtf8(c.repClass->name());
        rep->close();
    }
}

// A drawing without the design representations still gets a host copy for its members: the
// plain member representations serve.
TEST_F(ObjectFreeCopyTest, MembersOfADrawingWithoutTheDesignRepresentationsGetThePlainHostOnes) {
    ASSERT_TRUE(loadModule(L"ZevaPrioritiesDb"));
    std::wstring error;
    ASSERT_TRUE(runScriptText("@new\n", &error)) << kv::toUtf8(error);
    db = kvdbHostApplicationServices()->workingDatabase();
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db), Korv::eOk);
    const struct {
        const wchar_t* systemClass;
        const wchar_t* designClass;
        const wchar_t* plainClass;
        const wchar_t* set;
    } cases[] = {
        {L"ZevaDbDispRepMemberPlan", L"QelsDbDispRepMemberPlanDesign", L"QelsDbDispRepMemberPlan", L"Plan"},
        {L"ZevaDbDispRepMemberModel", L"QelsDbDispRepMemberModelDesign", L"QelsDbDispRepMemberModel", L"Model"}};
    std::map<std::wstring, KvDbObjectId> systemReps;
    for (const auto& c : cases) {
        const KvDbObjectId systemRep = QelDispRepManager::getDispRep(db, c.systemClass);
        ASSERT_FALSE(systemRep.isNull()) << kv::toUtf8(c.systemClass);
        ASSERT_EQ(QelDispRepManager::addDispRepToSet(db, c.set, systemRep), Korv::eOk);
        // As in a drawing filed before the design representations: its representations'
        // dictionary has no entry for them.
        KvDbDictionary* root = nullptr;
        ASSERT_EQ(db->getNamedObjectsDictionary(root, KvDb::kForRead), Korv::eOk);
        KvDbObject* entry = nullptr;
        ASSERT_EQ(root->getAt(L"QEL_DISP_REPS", entry, KvDb::kForWrite), Korv::eOk);
        root->close();
        KvDbDictionary* reps = KvDbDictionary::cast(entry);
        ASSERT_NE(reps, nullptr);
        ASSERT_EQ(reps->remove(c.designClass), Korv::eOk);
        reps->close();
        ASSERT_TRUE(QelDispRepManager::getDispRep(db, c.designClass).isNull()) << kv::toUtf8(c.designClass);
        systemReps[c.systemClass] = systemRep;
    }
    ASSERT_EQ(job.convertDisplayRepresentations(db), Korv::eOk);
    for (const auto& c : cases) {
        const KvDbObjectId replacement = job.displayRepMap.at(systemReps.at(c.systemClass));
        ASSERT_FALSE(replacement.isNull()) << kv::toUtf8(c.systemClass);
        QelDbDispRep* rep = nullptr;
        ASSERT_EQ(kvdbOpenObject(rep, replacement, KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(std::wstring(rep->isA()->name()), c.plainClass);
        rep->close();
    }
}

} // namespace
