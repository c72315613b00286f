#pragma once
// Fixture of the module's tests: the module loaded through the host's dynamic
// linker (so its entry point and registration run) and a fresh drawing as the
// working drawing, with save-and-reopen.
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbDispRepAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbGlobalAreasRecord.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "kvbase/strings.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDbTesting/CompositeRoofMark.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbXref.h"
#include "kvdb/resbuf.h"
#include "qelbase/QelResMgr.h"
#include "qeldisplay/QelDispPropsOverrides.h"
#include "qeldisplay/QelDispRepManager.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"
#include "testkit/HostFixture.h"

namespace qnttest {
#ifdef QNT_SAMPLE_SCENES
/// The text of a scene of samples/scenes (empty when it cannot be read).
inline std::string sceneText(const char* name) {
    std::ifstream in(std::string(QNT_SAMPLE_SCENES) + "/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
#endif
/// The module's resource text `id` (empty when the resource module lacks it).
inline std::wstring moduleText(unsigned id) {
    std::wstring text;
    QelResMgr::loadString(L"ZevaQuantitiesDb", id, text);
    return text;
}
/// A new axis-parallel rectangle ring from (x0, y0) to (x1, y1); clockwise for a hole.
inline QelGeRing* rectRing(double x0, double y0, double x1, double y1, bool counterClockwise = true) {
    KvArray<KvGePoint2d> pts;
    pts.append(KvGePoint2d(x0, y0));
    pts.append(KvGePoint2d(x1, y0));
    pts.append(KvGePoint2d(x1, y1));
    pts.append(KvGePoint2d(x0, y1));
    auto* ring = new QelGeRing(pts);
    ring->setOrientation(counterClockwise);
    return ring;
}
/// A profile of the rectangle from (x0, y0) to (x1, y1), counter-clockwise.
inline QelGeProfile rectProfile(double x0, double y0, double x1, double y1) {
    QelGeProfile p;
    EXPECT_EQ(p.appendRing(rectRing(x0, y0, x1, y1)), Korv::eOk);
    return p;
}
/// A profile of the axis-parallel w x h rectangle with its first corner at (x, y).
inline QelGeProfile boxProfile(double x, double y, double w, double h) {
    KvArray<KvGePoint2d> pts;
    for (const KvGePoint2d& p :
         {KvGePoint2d(x, y), KvGePoint2d(x + w, y), KvGePoint2d(x + w, y + h), KvGePoint2d(x, y + h)})
        pts.append(p);
    QelGeProfile profile;
    EXPECT_EQ(profile.appendRing(QelGeRing(pts)), Korv::eOk);
    return profile;
}
/// A profile of the rings.
inline QelGeProfile profileOf(std::initializer_list<QelGeRing> rings) {
    QelGeProfile p;
    for (const QelGeRing& r : rings) EXPECT_EQ(p.appendRing(r), Korv::eOk);
    return p;
}
/// Saves a drawing holding one area room (with `profile` when given) at `path`;
/// the room's handle out (null when the drawing could not be made).
inline KvDbHandle saveDrawingWithRoom(const std::wstring& path, const QelGeProfile* profile = nullptr) {
    KvDbDatabase part(true, true);
    KvDbBlockTableRecord* ms = nullptr;
    if (kvdbOpenObject(ms, part.modelSpaceId(), KvDb::kForWrite) != Korv::eOk) return KvDbHandle();
    auto* room = new ZevaDbAreaRoom;
    if (profile != nullptr) room->setProfile(*profile);
    KvDbObjectId id;
    const bool added = ms->appendKvDbEntity(id, room) == Korv::eOk;
    if (added) room->close();
    else delete room;
    ms->close();
    return added && part.saveAs(path.c_str()) == Korv::eOk ? id.handle() : KvDbHandle();
}
/// The object of the handle in the drawing of the first attached reference that has it
/// (null when none has).
inline KvDbObjectId attachedObject(KvDbHandle handle) {
    const QzArray<xref>& refs = ZevaDbApp::getXRefsMap();
    for (INT_PTR i = 0; i < refs.GetSize(); ++i) {
        KvDbBlockTableRecord* def = nullptr;
        if (kvdbOpenObject(def, refs[i].defId, KvDb::kForRead) != Korv::eOk) continue;
        KvDbDatabase* part = def->xrefDatabase();
        def->close();
        KvDbObjectId id;
        if (part != nullptr && part->getKvDbObjectId(id, false, handle) == Korv::eOk) return id;
    }
    return KvDbObjectId();
}
/// The display properties the room is drawn with in the drawing's plan representation
/// (null when the room does not open).
inline KvDbObjectId roomDispProps(KvDbDatabase* db, const KvDbObjectId& roomId) {
    ZevaDbAreaRoom* room = nullptr;
    EXPECT_EQ(ZevaDbAreaRoom::open(room, roomId, KvDb::kForRead), Korv::eOk);
    if (room == nullptr) return KvDbObjectId();
    const KvDbObjectId rep = QelDispRepManager::getDispRep(db, ZevaDbDispRepAreaRoom::desc());
    const KvDbObjectId props = QelDispRepManager::dispPropsFor(room, rep);
    room->close();
    return props;
}
// Marks the element as a composite roof: its property record's third value is 19.
inline void markCompositeRoof(KvDbObjectId id) { EXPECT_EQ(testkit::markCompositeRoof(id), Korv::eOk); }

} // namespace qnttest

struct QntTest : testkit::HostFixture {
    std::unique_ptr<KvDbDatabase> db;
    void SetUp() override {
        HostFixture::SetUp();
        ASSERT_TRUE(loadModule(L"ZevaQuantitiesDb"));
        ASSERT_NE(ZevaDbAppQuantities::getApp(), nullptr);
        db.reset(new KvDbDatabase());
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
    }
    void TearDown() override {
        kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
        db.reset();
        HostFixture::TearDown();
    }
    ZevaDbAppQuantities* app() const { return ZevaDbAppQuantities::getApp(); }
    std::wstring file(const std::string& name) const;
    /// Saves the working drawing and reads it back as the new working drawing.
    void saveAndReopen(const std::string& name = "reopen.dwg") {
        ASSERT_EQ(db->saveAs(file(name).c_str()), Korv::eOk);
        reopen(name);
    }
    /// Reads a saved drawing as the new working drawing (the current one, if any, goes).
    void reopen(const std::string& name) {
        std::unique_ptr<KvDbDatabase> back(new KvDbDatabase(false));
        ASSERT_EQ(back->readDwgFile(file(name).c_str(), _SH_DENYNO), Korv::eOk);
        kvdbHostApplicationServices()->setWorkingDatabase(back.get());
        db = std::move(back);
    }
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
    /// A metre drawing with the default display system, seen from above, with the areas
    /// record: what the room and floor-area plans are drawn in.
    void setUpPlanDrawing() {
        ASSERT_EQ(db->setInsunits(6), Korv::eOk);
        ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db.get()), Korv::eOk);
        QelDispRepManager::setCurrentViewDirection(KvGeVector3d(0, 0, 1));
        ASSERT_EQ(ZevaDbGlobalAreasRecord::createIn(db.get()), Korv::eOk);
    }
    /// Attaches the saved "rooms.dwg" as an external reference inserted at (20, 10) turned by
    /// a right angle and brings the references' data up to date: its block, the insert's
    /// placement and the insert.
    void attachTurnedRooms(KvDbObjectId& block, KvGeMatrix3d& placement, KvDbObjectId& insert) {
        ASSERT_EQ(kvdbAttachXref(db.get(), file("rooms.dwg").c_str(), L"ROOMS", block), Korv::eOk);
        auto* ref = new KvDbBlockReference({20, 10, 0}, block);
        ASSERT_EQ(ref->setRotation(M_PI / 2), Korv::eOk);
        placement = ref->blockTransform();
        insert = add(ref);
        ZevaDbApp::updateXRefsData();
    }
    /// Whether the room shows its story before name and number: room display
    /// properties attached to the room as its override.
    void setStoryNaming(KvDbObjectId roomId, bool toName, bool toNumber) {
        KvDbEntity* room = nullptr;
        ASSERT_EQ(kvdbOpenObject(room, roomId, KvDb::kForWrite), Korv::eOk);
        ZevaDbDispPropsAreaRoom* props = nullptr;
        if (qeldisplay::numDispPropsOverrides(room) > 0) {
            const auto record = qeldisplay::dispPropsOverrideAt(room, 0);
            EXPECT_EQ(kvdbOpenObject(props, record->dispPropsId(), KvDb::kForWrite), Korv::eOk);
        }
        if (props != nullptr) {
            props->setAddStoryToName(toName);
            props->setAddStoryToNumber(toNumber);
            props->close();
        } else {
            props = new ZevaDbDispPropsAreaRoom;
            props->setAddStoryToName(toName);
            props->setAddStoryToNumber(toNumber);
            KvDbObjectId propsId;
            EXPECT_EQ(qeldisplay::storeOverrideDispProps(room, props, propsId), Korv::eOk);
            auto* record = new QelDbDispPropsOverride;
            EXPECT_EQ(record->setDispPropsId(propsId), Korv::eOk);
            EXPECT_EQ(qeldisplay::appendDispPropsOverride(room, record), Korv::eOk);
        }
        room->close();
    }
};

/// Adds a layer of that name to the drawing, in the given states.
inline KvDbObjectId addLayer(KvDbDatabase* db, const wchar_t* name, bool frozen = false, bool plotted = true,
                             bool locked = false) {
    KvDbLayerTable* layers = nullptr;
    EXPECT_EQ(db->getLayerTable(layers, KvDb::kForWrite), Korv::eOk);
    auto* layer = new KvDbLayerTableRecord;
    EXPECT_EQ(layer->setName(name), Korv::eOk);
    EXPECT_EQ(layer->setIsFrozen(frozen), Korv::eOk);
    EXPECT_EQ(layer->setIsPlottable(plotted), Korv::eOk);
    layer->setIsLocked(locked);
    KvDbObjectId id;
    EXPECT_EQ(layers->add(id, layer), Korv::eOk);
    layer->close();
    layers->close();
    return id;
}

inline std::wstring QntTest::file(const std::string& name) const {
    return L"Z:" + kv::fromUtf8(tempDir() + "/" + name);
}
