// The planes plug-in loaded through the dynamic linker: its commands and required modules, the
// default planes every drawing gets, the command frame of the planes manager and the point
// monitor of the member commands.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "PlanesUiTestSupport.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDbTesting/TapeFiler.h"
#include "ZevaPlanesDb/ZevaDbAppPlanes.h"
#include "ZevaPlanesDb/ZevaDbVarsPlanes.h"
#include "ZevaPlanesUi/JnUiCmdPlanes.h"
#include "ZevaPlanesUi/JnUiPlanesPointMonitor.h"
#include "ZevaPlanesUi/QzUiPlanesReactor.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdWblock.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbIdMapping.h"
#include "qelarch/QelDbMembers.h"
#include "qelbase/QelDbGeo.h"

namespace {

using PlanesUiModuleTest = PlanesUiTest;

TEST_F(PlanesUiModuleTest, RegistersTwoCommandsAndRequiresThePlanesDatabase) {
    ASSERT_EQ(app->cmdObjects().size(), 1u);
    const QelUiCmd* cmd = app->cmdObjects().front();
    ASSERT_NE(cmd->commandEntry(7001), nullptr);
    ASSERT_NE(cmd->commandEntry(7009), nullptr);
    EXPECT_EQ(std::wstring(cmd->commandEntry(7001)->globalName), L"ZEVA_PLANES");
    EXPECT_EQ(std::wstring(cmd->commandEntry(7009)->globalName), L"ZEVA_VMG");

    QelRmCStringArray names;
    app->getRequiredModules(names);
    std::wstring joined;
    for (int i = 0; i < names.GetSize(); ++i) joined += std::wstring(names[i].GetString()) + L" ";
    EXPECT_NE(joined.find(L"ZevaBaseDb QelBase80 QelCore80 "), std::wstring::npos) << kv::toUtf8(joined);
    EXPECT_NE(joined.find(L"ZevaPlanesDb ZevaBaseUi "), std::wstring::npos) << kv::toUtf8(joined);
}

TEST_F(PlanesUiModuleTest, ADrawingWithoutPlanesGetsBottomAndTopFromTheSettings) {
    newDrawing();
    EXPECT_EQ(planes(), "1:0.00 2:3.00 2/1") << "defaults \"0\" and \"3000\" (millimetres)";
    Manager* m = manager();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->planeAt(0).name, L"");
    m->close();

    // A drawing that has planes keeps them when it is prepared again.
    m = manager(KvDb::kForWrite);
    ASSERT_NE(m, nullptr);
    Manager::JnRefPlane extra;
    extra.elevation = 6.0;
    m->addPlane(extra);
    m->close();
    ASSERT_EQ(app->initDwg(), KvRx::kRetOK);
    EXPECT_EQ(planes(), "1:0.00 2:3.00 3:6.00 2/1");

    // The settings hold millimetres: 2750 is 2.75 in a metre drawing.
    {
        QzRegistry_ settings(L"Ref_Planes\\Dialog", KvDb::kForWrite, L"REF_PLANES", false);
        ASSERT_TRUE(settings.setDouble(L"TopElevation", 2750.0));
        ASSERT_TRUE(settings.setDouble(L"BottomElevation", -150.0));
    }
    newDrawing();
    EXPECT_EQ(planes(), "1:-0.15 2:2.75 2/1");
}

TEST_F(PlanesUiModuleTest, SettingsOfANewerReleaseGetNeitherManagerNorPlanes) {
    newDrawing(false);
    // The settings stamped by this build, then the history's build made one of a later release.
    ZevaDbAppPlanes* dbApp = ZevaDbAppPlanes::getApp();
    ASSERT_NE(dbApp, nullptr);
    ASSERT_EQ(dbApp->saveDwg(), KvRx::kRetOK);
    ZevaDbVarsPlanes* vars = ZevaDbVarsPlanes::get(KvDb::kForWrite);
    ASSERT_NE(vars, nullptr);
    TapeFiler tape(KvDb::kFileFiler);
    ASSERT_EQ(vars->dwgOutFields(&tape), Korv::eOk);
    bool afterVersion = false, changed = false;
    for (auto& item : tape.tape) {
        if (item.type() == typeid(Korv::Int16) && std::any_cast<Korv::Int16>(item) == ZevaDbVarsPlanes::kVersion)
            afterVersion = true;
        else if (afterVersion && !changed && item.type() == typeid(std::wstring)) {
            item = std::wstring(L"2099");
            changed = true;
        }
    }
    ASSERT_TRUE(changed);
    ASSERT_EQ(vars->dwgInFields(&tape), Korv::eOk);
    vars->close();
    ASSERT_TRUE(ZevaDbVarsPlanes::getIsAProxy());
    (void)Manager::detach(db);
    ASSERT_EQ(app->initDwg(), KvRx::kRetOK);
    EXPECT_EQ(planes(), "no manager");
}

// Reset at a command's start disarms the pending connection; the end (and a cancelled copy)
// flushes, which a cancelled other command does not.
TEST_F(PlanesUiModuleTest, CommandsAreFramedResetAtTheStartFlushAtTheEnd) {
    newDrawing();
    QzUiPlanesReactor* reactor = app->reactor();
    ASSERT_NE(reactor, nullptr);
    auto arm = [&] {
        Manager* m = manager();
        ASSERT_NE(m, nullptr);
        m->setJigglerInfo(nullptr, true, Manager::kConnexTop, 0.0, 0.0);
        EXPECT_TRUE(m->isJigglerActive());
        m->close();
    };
    auto active = [&] {
        Manager* m = manager();
        const bool a = m != nullptr && m->isJigglerActive();
        if (m) m->close();
        return a;
    };
    arm();
    reactor->commandWillStart(L"LINE");
    EXPECT_FALSE(active()) << "reset at the start";
    arm();
    reactor->commandFailed(L"LINE");
    EXPECT_FALSE(active()) << "a failed command starts afresh";

    // A copy cancelled after it made its copies: they take their source's connection.
    const KvDbObjectId source = wall(0, 4);
    Manager* m = manager(KvDb::kForWrite);
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->connect(source, Manager::kConnexTop));
    m->close();
    for (const wchar_t* command : {L"COPY", L"MOVE"}) {
        reactor->commandWillStart(command);
        auto* copy = new QelDbWall;
        ASSERT_EQ(copy->set(KvGePoint3d(0, 5, 0), KvGePoint3d(4, 5, 0), 0.24, 2.5), Korv::eOk);
        // The copy carries its source's marks, as a deep clone writes them.
        KvDbEntity* src = nullptr;
        ASSERT_EQ(kvdbOpenObject(src, source, KvDb::kForRead), Korv::eOk);
        resbuf* xdata = src->xData(nullptr);
        src->close();
        (void)copy->setXData(xdata);
        kvutRelRb(xdata);
        const KvDbObjectId copyId = testkit::addEntity(db, copy);
        KvDbObject* copied = nullptr;
        ASSERT_EQ(kvdbOpenObject(copied, copyId, KvDb::kForRead), Korv::eOk);
        m = manager();
        ASSERT_NE(m, nullptr);
        m->entityAppended(copied, 5);
        m->message(copied);
        m->close();
        copied->close();
        reactor->commandCancelled(command);
        bool viaAnchor = false;
        m = manager();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->isConnected(copyId, viaAnchor), std::wstring(command) == L"COPY") << kv::toUtf8(command);
        m->close();
    }
}

TEST_F(PlanesUiModuleTest, MemberCommandsKeepOnePointMonitorPerDrawing) {
    std::wstring error;
    ASSERT_TRUE(runScriptText("@new\n", &error)) << kv::toUtf8(error);
    QzUiPlanesReactor* reactor = app->reactor();
    reactor->commandWillStart(L"QELSBEAMADD");
    ASSERT_EQ(app->pointMonitorCount(), 1u);
    reactor->commandCancelled(L"QELSBEAMADD"); // a cancel starts afresh: the monitor stays
    reactor->commandWillStart(L"QELSBEAMADD");
    EXPECT_EQ(app->pointMonitorCount(), 1u) << "at most one per drawing";
    reactor->commandWillStart(L"QelsBeamAdd");
    EXPECT_EQ(app->pointMonitorCount(), 1u);
    reactor->commandEnded(L"QELSBRACEADD");
    EXPECT_EQ(app->pointMonitorCount(), 0u) << "the next normal end detaches it";
    KvEdInputPointManager* points = kvcore::curInputPointManager();
    ASSERT_NE(points, nullptr);
    EXPECT_TRUE(points->monitors().empty());
}

// Over a block with two members the nearer one (in the definition's coordinates) is recorded;
// only while a member command runs.
TEST_F(PlanesUiModuleTest, TheMonitorRecordsTheMemberUnderTheCursor) {
    std::wstring error;
    ASSERT_TRUE(runScriptText("@new\n", &error)) << kv::toUtf8(error);
    KvDbDatabase* working = kvdbHostApplicationServices()->workingDatabase();
    ASSERT_NE(working, nullptr);
    auto member = [&](double y, KvDbObjectId block) {
        auto* m = new QelsDbMember;
        EXPECT_EQ(m->set(KvGePoint3d(0, y, 3), KvGePoint3d(5, y, 3), QelsDbMember::kBeam), Korv::eOk);
        return testkit::addEntity(working, m, block);
    };
    const KvDbObjectId block = testkit::addBlock(*working, L"TWO_BEAMS");
    const KvDbObjectId far = member(4.0, block);
    const KvDbObjectId near = member(1.0, block);
    const KvDbObjectId reference = testkit::addEntity(working, new KvDbBlockReference(KvGePoint3d(100, 0, 0), block));
    const KvDbObjectId loose = member(9.0, KvDbObjectId());

    JnUiPlanesPointMonitor monitor;
    KvEdInputPointMonitorResult result;
    auto aperture = [&] {
        ZevaDbPlanesManager* m = nullptr;
        EXPECT_EQ(ZevaDbPlanesManager::open(m, KvDb::kForRead, working), Korv::eOk);
        const KvDbObjectId id = m ? m->getApertureId() : KvDbObjectId();
        if (m) m->close();
        return id;
    };
    auto hover = [&](const KvDbObjectId& picked) {
        KvArray<KvDbObjectId> ids;
        ids.append(picked);
        KvEdInputPoint input(nullptr, KvGePoint3d(2, 0.5, 3), KvGePoint3d(2, 0.5, 3), ids);
        return monitor.monitorInputPoint(input, result);
    };
    EXPECT_EQ(hover(loose), Korv::eOk);
    EXPECT_TRUE(aperture().isNull()) << "no member command runs";

    KvEdCommandStack::Scope command(L"QELSBEAMADD");
    EXPECT_EQ(hover(reference), Korv::eOk);
    EXPECT_EQ(aperture(), near);
    EXPECT_NE(aperture(), far);
    EXPECT_EQ(hover(loose), Korv::eOk);
    EXPECT_EQ(aperture(), loose);
}

// A write-block of objects, or of the whole drawing, into a drawing without planes carries the
// origin's manager along under "QZ_DIX": its planes, was-cloned set, and the copied wall connected.
TEST_F(PlanesUiModuleTest, AWriteBlockIntoADrawingWithoutPlanesCarriesTheManagerAlong) {
    for (const bool whole : {false, true}) {
        SCOPED_TRACE(whole ? "whole drawing" : "objects");
        newDrawing();
        const KvDbObjectId w = wall(0, 4);
        Manager* m = manager(KvDb::kForWrite);
        ASSERT_NE(m, nullptr);
        ASSERT_TRUE(m->connect(w, Manager::kConnexBottom));
        m->close();
        KvDbDatabase dest;
        KvDbObjectIdArray ids;
        ids.append(w);
        ASSERT_EQ(whole ? kvcore::wblockDrawing(&dest, db) : kvcore::wblockObjects(&dest, ids, KvGePoint3d()),
                  Korv::eOk);
        EXPECT_FALSE(app->reactor()->objectsWblock() || app->reactor()->wholeDrawingWblock()) << "ended";
        Manager* copy = nullptr;
        ASSERT_EQ(Manager::open(copy, KvDb::kForRead, &dest), Korv::eOk);
        EXPECT_EQ(copy->planeCount(), 2u);
        EXPECT_TRUE(copy->wasCloned());
        KvDbBlockTableRecord* ms = nullptr;
        ASSERT_EQ(kvdbOpenObject(ms, dest.modelSpaceId(), KvDb::kForRead), Korv::eOk);
        const KvDbObjectIdArray copied = ms->entityIds();
        ms->close();
        ASSERT_EQ(copied.length(), 1);
        bool viaAnchor = false;
        EXPECT_TRUE(copy->isConnected(copied[0], viaAnchor)) << "the record follows the copy";
        copy->close();
    }
}

TEST_F(PlanesUiModuleTest, AnObjectsWriteBlockIntoADrawingWithPlanesMarksItCloned) {
    newDrawing();
    KvDbDatabase* origin = owned.release();
    std::unique_ptr<KvDbDatabase> originOwner(origin);
    newDrawing(); // the destination, with a manager of its own
    QzUiPlanesReactor* reactor = app->reactor();
    const KvDbObjectId wallId = [&] {
        kvdbHostApplicationServices()->setWorkingDatabase(origin);
        auto* w = new QelDbWall;
        EXPECT_EQ(w->set(KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0), 0.24, 2.5), Korv::eOk);
        const KvDbObjectId id = testkit::addEntity(origin, w);
        kvdbHostApplicationServices()->setWorkingDatabase(db);
        return id;
    }();
    KvDbIdMapping map;
    map.setOrigDb(origin);
    ASSERT_EQ(map.setDestDb(db), Korv::eOk);
    map.setContext(KvDb::kDcWblock);
    ASSERT_EQ(map.assign(KvDbIdPair(wallId, wallId, true, true)), Korv::eOk);

    const KvGePoint3d* insertion = nullptr;
    Korv::ErrorStatus status = Korv::eBadInput;
    reactor->beginDeepCloneXlation(map, &status);
    EXPECT_EQ(status, Korv::eOk);
    Manager* m = manager();
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->wasCloned()) << "no write-block running";
    m->close();

    reactor->beginWblock(db, origin, insertion);
    EXPECT_TRUE(reactor->objectsWblock());
    reactor->beginDeepCloneXlation(map, &status);
    m = manager();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->wasCloned());
    m->close();
    reactor->endWblock(db);
    EXPECT_FALSE(reactor->objectsWblock());
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
}

} // namespace
