#pragma once
// Fixture of the planes module's tests: the module loaded through the host's dynamic linker (so
// its entry point and registration run) and a fresh metre drawing as the working drawing, with
// its planes manager attached, and save-and-reopen.
#include <memory>
#include <string>

#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzDbXdata.h"
#include "ZevaPlanesDb/ZevaDbAppPlanes.h"
#include "ZevaPlanesDb/ZevaDbPlanesManager.h"
#include "kvbase/strings.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelDbWindow.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelDbAnchor.h"
#include "kvrx/KvRxDynamicLinker.h"
#include "testkit/HostFixture.h"
#include "testkit/ModelSpace.h"

struct PlanesTest : testkit::HostFixture {
    using Manager = ZevaDbPlanesManager;
    std::unique_ptr<KvDbDatabase> db;
    void SetUp() override {
        moduleStubs = false; // the module itself, not its stand-in
        HostFixture::SetUp();
        ASSERT_TRUE(loadModule(L"ZevaPlanesDb"));
        ASSERT_NE(ZevaDbAppPlanes::getApp(), nullptr);
        db.reset(new KvDbDatabase());
        ASSERT_EQ(db->setInsunits(6), Korv::eOk) << "a metre drawing";
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
    }
    void TearDown() override {
        kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
        db.reset();
        HostFixture::TearDown();
    }
    // The text of a key in the entity's "ZintarelXData" chain; "-" when absent.
    static std::wstring mark(const KvDbObjectId& id, const wchar_t* key) {
        KvDbEntity* e = nullptr;
        EXPECT_EQ(kvdbOpenObject(e, id, KvDb::kForRead), Korv::eOk);
        resbuf* chain = e ? e->xData(QzDbUtils::qzAppName()) : nullptr;
        CString text = L"-";
        (void)QzDbXdata::readString(chain, key, text);
        QzDbXdata::killChain(chain);
        if (e) e->close();
        return std::wstring(text.GetString());
    }
    std::wstring file(const std::string& name) const { return L"Z:" + kv::fromUtf8(tempDir() + "/" + name); }
    /// Saves the working drawing and reads it back as the new working drawing.
    void saveAndReopen(const std::string& name = "reopen.dwg") {
        ASSERT_EQ(db->saveAs(file(name).c_str()), Korv::eOk);
        std::unique_ptr<KvDbDatabase> back(new KvDbDatabase(false));
        ASSERT_EQ(back->readDwgFile(file(name).c_str(), _SH_DENYNO), Korv::eOk);
        kvdbHostApplicationServices()->setWorkingDatabase(back.get());
        db = std::move(back);
    }
    /// The working drawing's manager open in `mode` (attached first when missing); the test closes it.
    Manager* manager(KvDb::OpenMode mode = KvDb::kForWrite) {
        Manager* m = nullptr;
        if (Manager::open(m, mode, db.get()) != Korv::eOk) {
            (void)Manager::attach(db.get());
            EXPECT_EQ(Manager::open(m, mode, db.get()), Korv::eOk);
        }
        return m;
    }
    /// A wall from (x0,0) to (x1,0), 0.24 thick and 2.50 high at z, in model space or `block`.
    KvDbObjectId wall(double x0, double x1, double z = 0.0, KvDbObjectId block = KvDbObjectId()) {
        auto* w = new QelDbWall;
        EXPECT_EQ(w->set(KvGePoint3d(x0, 0, z), KvGePoint3d(x1, 0, z), 0.24, 2.5), Korv::eOk);
        return testkit::addEntity(db.get(), w, block);
    }
    KvDbObjectId slab(double z = 0.0) {
        auto* s = new QelDbSlab;
        EXPECT_EQ(s->setLocation(KvGePoint3d(0, 0, z)), Korv::eOk);
        return testkit::addEntity(db.get(), s);
    }
    KvDbObjectId member(const KvGePoint3d& start, const KvGePoint3d& end, int type) {
        auto* m = new QelsDbMember;
        EXPECT_EQ(m->set(start, end, type), Korv::eOk);
        return testkit::addEntity(db.get(), m);
    }
    /// A 1.01 x 2.10 opening (door or window) anchored to the wall.
    KvDbObjectId anchored(QelDbOpeningBase* opening, const KvDbObjectId& wallId) {
        EXPECT_EQ(opening->setSize(1.01, 2.10), Korv::eOk);
        const KvDbObjectId id = testkit::addEntity(db.get(), opening);
        QelDbOpeningBase* o = nullptr;
        QelDbWall* w = nullptr;
        EXPECT_EQ(kvdbOpenObject(o, id, KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(kvdbOpenObject(w, wallId, KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(o->anchorTo(w, 0.5, 0.0), Korv::eOk);
        w->close();
        o->close();
        return id;
    }
    static int visibilityOf(const KvDbObjectId& id) {
        KvDbEntity* e = nullptr;
        if (kvdbOpenObject(e, id, KvDb::kForRead) != Korv::eOk) return -1;
        const int v = e->visibility();
        e->close();
        return v;
    }
    static Manager::JnRefPlane plane(double elevation, const wchar_t* name = L"") {
        Manager::JnRefPlane p;
        p.elevation = elevation;
        p.name = name;
        return p;
    }
};

/// The narrow text a manager operation raised, empty when it raised none.
template <class F>
std::string raisedText(F f) {
    try {
        f();
    } catch (const char* text) {
        return text;
    }
    return {};
}
