#pragma once
// Fixture of the planes plug-in's tests: the plug-in and the planes database loaded through the
// host's dynamic linker from the folder they are built into, and a fresh metre drawing as the
// working drawing, prepared by the plug-in as a drawing that is opened.
#include <memory>
#include <string>

#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaPlanesDb/ZevaDbPlanesManager.h"
#include "ZevaPlanesUi/JnUiCmdPlanes.h"
#include "ZevaPlanesUi/ZevaUiAppPlanes.h"
#include "kvbase/strings.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvrx/KvRxDynamicLinker.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbWall.h"
#include "testkit/HostFixture.h"
#include "testkit/ModelSpace.h"

struct PlanesUiTest : testkit::HostFixture {
    using Manager = ZevaDbPlanesManager;
    std::unique_ptr<KvDbDatabase> owned;
    KvDbDatabase* db = nullptr; // the working drawing
    ZevaUiAppPlanes* app = nullptr;

    void SetUp() override {
        moduleStubs = false; // the planes modules themselves, not their stand-ins
        HostFixture::SetUp();
        ASSERT_TRUE(loadModule(L"ZevaPlanesUi"));
        app = ZevaUiAppPlanes::getApp();
        ASSERT_NE(app, nullptr);
    }
    void TearDown() override {
        kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
        owned.reset();
        HostFixture::TearDown();
    }
    // A new metre drawing as the working drawing; with `prepare` the plug-in prepares it.
    void newDrawing(bool prepare = true) {
        kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
        owned.reset(new KvDbDatabase());
        db = owned.get();
        ASSERT_EQ(db->setInsunits(6), Korv::eOk) << "a metre drawing";
        kvdbHostApplicationServices()->setWorkingDatabase(db);
        if (prepare) {
            ASSERT_EQ(app->initDwg(), KvRx::kRetOK);
        }
    }
    // A new document of the host (its drawing the working one), made a metre drawing with the
    // plug-in's default planes, for what needs a document: selections, the status bar.
    void newDocument() {
        std::wstring error;
        ASSERT_TRUE(runScriptText("@new\n", &error)) << kv::toUtf8(error);
        owned.reset();
        db = kvdbHostApplicationServices()->workingDatabase();
        ASSERT_NE(db, nullptr);
        ASSERT_EQ(db->setInsunits(6), Korv::eOk);
        (void)Manager::detach(db);
        ASSERT_EQ(app->initDwg(), KvRx::kRetOK);
    }
    /// The working drawing's manager open in `mode`, or null; the test closes it.
    Manager* manager(KvDb::OpenMode mode = KvDb::kForRead) {
        Manager* m = nullptr;
        return Manager::open(m, mode, db) == Korv::eOk ? m : nullptr;
    }
    /// "id:elevation" of every plane, then "top/bottom".
    std::string planes() {
        Manager* m = manager();
        if (m == nullptr) return "no manager";
        std::string s;
        for (unsigned i = 0; i < m->planeCount(); ++i) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%u:%.2f ", m->planeAt(i).id, m->planeAt(i).elevation);
            s += buf;
        }
        s += std::to_string(m->top()) + "/" + std::to_string(m->bottom());
        m->close();
        return s;
    }
    KvDbObjectId wall(double x0, double x1, double z = 0.0) {
        auto* w = new QelDbWall;
        EXPECT_EQ(w->set(KvGePoint3d(x0, 0, z), KvGePoint3d(x1, 0, z), 0.24, 2.5), Korv::eOk);
        return testkit::addEntity(db, w);
    }
    // A column from (0, 0, 0) up to (0, 0, 2) or a beam from there to (2, 0, 2); with `connect` connected to
    // the top plane at the offset `offTop`.
    KvDbObjectId member(QelsDbMember::MemberType type, bool connect, double offTop = 0.0) {
        auto* m = new QelsDbMember;
        EXPECT_EQ(m->set(KvGePoint3d(0, 0, 0),
                         type == QelsDbMember::kColumn ? KvGePoint3d(0, 0, 2) : KvGePoint3d(2, 0, 2), type),
                  Korv::eOk);
        const KvDbObjectId id = testkit::addEntity(db, m);
        if (connect) {
            Manager* pm = manager(KvDb::kForWrite);
            EXPECT_NE(pm, nullptr);
            if (pm) {
                EXPECT_TRUE(pm->connect(id, Manager::kConnexTop, 0.0, offTop));
                pm->close();
            }
        }
        return id;
    }
    // A distance as the plug-in shows it, in the drawing's units and precision.
    static std::wstring dist(double v) {
        CString s;
        (void)QzUiUtils::distToString(v, s, -1, -1);
        return s.GetString();
    }
    // The working drawing's folder and name, as a project's element names the drawing.
    static std::wstring drawingPath() {
        return std::wstring(zeva::planes::systemText(L"DWGPREFIX").GetString()) +
               zeva::planes::systemText(L"DWGNAME").GetString();
    }
};
