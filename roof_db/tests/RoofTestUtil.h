#pragma once
// Fixture of the roof module's tests: the module loaded through the host's dynamic linker (so
// its entry point and registration run) and a fresh drawing as the working drawing, with
// save-and-reopen, and a composite roof to put dormers on.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ZevaRoofDb/JnDbCompRoofManager.h"
#include "ZevaRoofDb/ZevaDbAppDormex.h"
#include "kvbase/strings.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbMassElem.h"
#include "qelbase/QelDbAnchor.h"
#include "qelbase/QelDbQueries.h"
#include "testkit/HostFixture.h"
#include "volumod/Body.h"

struct RoofTest : testkit::HostFixture {
    std::unique_ptr<KvDbDatabase> db;
    void SetUp() override {
        HostFixture::SetUp();
        ASSERT_TRUE(loadModule(L"ZevaRoofDb"));
        ASSERT_NE(ZevaDbAppDormex::getApp(), nullptr);
        db.reset(new KvDbDatabase());
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
    }
    void TearDown() override {
        kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
        db.reset();
        HostFixture::TearDown();
    }
    ZevaDbAppDormex* app() const { return ZevaDbAppDormex::getApp(); }
    std::wstring file(const std::string& name) const { return L"Z:" + kv::fromUtf8(tempDir() + "/" + name); }
    /// Saves the working drawing and reads it back as the new working drawing.
    void saveAndReopen(const std::string& name = "reopen.dwg") {
        ASSERT_EQ(db->saveAs(file(name).c_str()), Korv::eOk);
        reopen(name);
    }
    void reopen(const std::string& name) {
        std::unique_ptr<KvDbDatabase> back(new KvDbDatabase(false));
        ASSERT_EQ(back->readDwgFile(file(name).c_str(), _SH_DENYNO), Korv::eOk);
        kvdbHostApplicationServices()->setWorkingDatabase(back.get());
        db = std::move(back);
    }
    /// A composite roof of two faces at `location`: a gable roof plate 6 wide (x) and 10 deep
    /// (y), its upper faces rising at 45 degrees from the eaves at 1 along x = 0 and x = 6 to the
    /// ridge at 4 along x = 3, its lower faces 0.2 below them.
    KvDbObjectId addCompositeRoof(KvGePoint3d location = KvGePoint3d::kOrigin) {
        const Volumod::Point3d section[] = {{0, 0, 1}, {3, 0, 4}, {6, 0, 1}, {5.8, 0, 1}, {3, 0, 3.8}, {0.2, 0, 1}};
        auto* element = new QelDbMassElem;
        EXPECT_EQ(element->setBody(Volumod::Body::extrusion(section, nullptr, 6, Volumod::Vector3d(0, 10, 0))),
                  Korv::eOk);
        EXPECT_EQ(element->setLocation(location), Korv::eOk);
        const KvDbObjectId id = add(element);
        EXPECT_EQ(kvdbOpenObject(element, id, KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(JnDbCompRoofManager::instance().applyToEntity(1, 19, element), Korv::eOk);
        element->close();
        return id;
    }
    /// The height of such a roof's surface above plan point x (location at the origin).
    static double compositeTopAt(double x) { return 1.0 + (x <= 3.0 ? x : 6.0 - x); }
    /// Appends an entity to the model space and closes it.
    KvDbObjectId add(KvDbEntity* e) {
        KvDbBlockTableRecord* ms = nullptr;
        EXPECT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        KvDbObjectId id;
        EXPECT_EQ(ms->appendKvDbEntity(id, e), Korv::eOk);
        e->close();
        ms->close();
        return id;
    }
    /// Runs an edit command on the objects (selected in this order) with the typed answers (an
    /// empty one is Enter).
    static void runEdit(const wchar_t* command, const std::vector<KvDbObjectId>& ids,
                        const std::vector<const wchar_t*>& answers) {
        kvcore::InputQueue& q = kvcore::InputQueue::instance();
        q.clear();
        q.select(ids);
        q.enter();
        for (const wchar_t* answer : answers) {
            if (*answer) q.type(answer);
            else q.enter();
        }
        ASSERT_EQ(KvEdCommandStack::instance().runCommand(command), Korv::eOk);
        q.clear();
    }
    /// Runs the copying command on the two objects (selected in this order) with the typed
    /// answers (an empty one is Enter), and finds the copies it made: the one other object of
    /// each one's class in the drawing.
    void copyWithCommand(const wchar_t* command, const std::vector<const wchar_t*>& answers, const KvDbObjectId& a,
                         const KvDbObjectId& b, KvDbObjectId& aCopy, KvDbObjectId& bCopy) {
        ASSERT_NO_FATAL_FAILURE(runEdit(command, {a, b}, answers));
        for (auto [original, copy] : {std::pair(&a, &aCopy), std::pair(&b, &bCopy)}) {
            KvDbObject* object = nullptr;
            ASSERT_EQ(kvdbOpenObject(object, *original, KvDb::kForRead), Korv::eOk);
            KvRxClass* cls = object->isA();
            object->close();
            KvDbObjectIdArray ids;
            ASSERT_EQ(qelbase::getAllObjectsOfClass(cls, ids), Korv::eOk);
            ASSERT_EQ(ids.length(), 2);
            *copy = ids[0] == *original ? ids[1] : ids[0];
        }
    }
    /// Expects the object's anchor to be its own (owned by it and tying it alone) and to refer
    /// to `reference`; gives the anchor's id.
    KvDbObjectId expectOwnAnchor(const KvDbObjectId& object, const KvDbObjectId& reference) {
        QelDbGeo* geo = nullptr;
        EXPECT_EQ(kvdbOpenObject(geo, object, KvDb::kForRead), Korv::eOk);
        if (geo == nullptr) return KvDbObjectId();
        const KvDbObjectId anchorId = geo->anchorId();
        geo->close();
        QelDbAnchorToRef* anchor = nullptr;
        EXPECT_EQ(kvdbOpenObject(anchor, anchorId, KvDb::kForRead), Korv::eOk);
        if (anchor == nullptr) return anchorId;
        EXPECT_EQ(anchor->referenceId(), reference);
        EXPECT_EQ(anchor->ownerId(), object);
        const KvDbObjectIdArray tied = anchor->tiedObjects();
        EXPECT_TRUE(tied.length() == 1 && tied[0] == object);
        anchor->close();
        return anchorId;
    }
};
