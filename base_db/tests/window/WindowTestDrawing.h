#pragma once
// Fixture of the window-service tests: a working drawing with walls of layered
// styles, end-cap styles, and the helpers that read profiles and records.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kvdb/kvdb.h"
#include "kvdb/resbuf.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelDbWindow.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelDict.h"
#include "qelprofile/QelGePolyline2d.h"
#include "testkit/TempDir.h"
#include "ZevaBaseDb/JnDbWindowManager.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"

namespace windowtest {

using Points = std::vector<KvGePoint2d>;

inline std::vector<KvGePoint2d> pointsOf(const QelGePolyline2d& c) {
    Points pts;
    for (int i = 0; i < c.numSegments(); ++i) {
        if (i == 0) pts.push_back(c.segmentAt(i)->startPoint());
        pts.push_back(c.segmentAt(i)->endPoint());
    }
    return pts;
}

inline void expectPoints(const QelGePolyline2d* c, const Points& want, const char* what) {
    ASSERT_NE(c, nullptr) << what;
    const Points got = pointsOf(*c);
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << what << " point " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << what << " point " << i;
    }
}

struct WindowDrawing : ::testing::Test {
    std::unique_ptr<KvDbDatabase> db{new KvDbDatabase()};
    testkit::TempDir tmp{"zevawindow"};
    void SetUp() override { kvdbHostApplicationServices()->setWorkingDatabase(db.get()); }
    void TearDown() override {
        kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
        db.reset();
    }
    void saveAndReopen() {
        ASSERT_EQ(db->saveAs(tmp.file("w.dwg").c_str()), Korv::eOk);
        std::unique_ptr<KvDbDatabase> back(new KvDbDatabase(false));
        ASSERT_EQ(back->readDwgFile(tmp.file("w.dwg").c_str()), Korv::eOk);
        db = std::move(back);
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
    }
    KvDbObjectId append(KvDbEntity* e) {
        KvDbBlockTableRecord* btr = nullptr;
        EXPECT_EQ(kvdbOpenObject(btr, db->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        KvDbObjectId id;
        EXPECT_EQ(btr->appendKvDbEntity(id, e), Korv::eOk);
        btr->close();
        e->close();
        return id;
    }
    /// A straight wall of thickness W with a layered style of the given widths (0: the rest).
    KvDbObjectId wall(double W, const std::vector<double>& widths, const wchar_t* styleName = L"S") {
        auto* style = new QelDbLayeredWallStyle;
        std::vector<QelWallStyleLayer> layers;
        for (double w : widths) layers.push_back({L"L", w});
        EXPECT_EQ(style->setLayers(layers), Korv::eOk);
        KvDbObjectId styleId;
        EXPECT_EQ(QelDict(L"QEL_WALL_STYLES", QelDbWallStyle::desc(), db.get()).addNewRecord(styleName, style, styleId),
                  Korv::eOk);
        auto* w = new QelDbWall;
        EXPECT_EQ(w->set(KvGePoint3d(0, 0, 0), KvGePoint3d(5000, 0, 0), W > 0 ? W : 1.0, 2500), Korv::eOk);
        EXPECT_EQ(w->setStyleId(styleId), Korv::eOk);
        return append(w);
    }
    KvDbObjectId endcap(const wchar_t* name) {
        KvDbObjectId id;
        EXPECT_EQ(QelDbEndcapStyle::create(db.get(), name, id), Korv::eOk);
        return id;
    }
    Korv::ErrorStatus readReveals(KvDbObjectId id, JnDbRevealsData& d) {
        KvDbObject* o = nullptr;
        EXPECT_EQ(kvdbOpenObject(o, id, KvDb::kForRead), Korv::eOk);
        const Korv::ErrorStatus es = JnDbWindowManager::instance().readRevealsData(o, d);
        o->close();
        return es;
    }
    KvDbObjectId framedStyle(KvRxClass* cls, const wchar_t* name, double depth, bool followsWall) {
        KvDbObjectId id;
        EXPECT_EQ(QelDbStyle::create(db.get(), cls, name, id), Korv::eOk);
        QelDbStyle* opened = nullptr;
        EXPECT_EQ(kvdbOpenObject(opened, id, KvDb::kForWrite), Korv::eOk);
        QelDbFramedOpeningStyle* s = QelDbWindowStyle::cast(opened);
        if (!s) s = QelDbDoorStyle::cast(opened);
        EXPECT_EQ(s->setFrameDepth(depth), Korv::eOk);
        EXPECT_EQ(s->setAutoAdjustFrameDepthToWallWidth(followsWall), Korv::eOk);
        s->close();
        return id;
    }
    /// Puts the object (of the style) into the drawing, tied to the wall by an opening-to-wall anchor.
    KvDbObjectId anchored(QelDbGeo* object, KvDbObjectId style, KvDbObjectId wallId) {
        if (!style.isNull()) {
            EXPECT_EQ(object->setStyleId(style), Korv::eOk);
        }
        KvDbBlockTableRecord* btr = nullptr;
        EXPECT_EQ(kvdbOpenObject(btr, db->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        KvDbObjectId id;
        EXPECT_EQ(btr->appendKvDbEntity(id, object), Korv::eOk);
        btr->close();
        QelDbWall* wall = nullptr;
        EXPECT_EQ(kvdbOpenObject(wall, wallId, KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(qelarch::tieToWall(object, wall), Korv::eOk);
        wall->close();
        object->close();
        return id;
    }
    QelDbAnchorOpeningToWall* anchorOf(KvDbObjectId id, KvDb::OpenMode mode = KvDb::kForRead) {
        QelDbGeo* o = nullptr;
        EXPECT_EQ(kvdbOpenObject(o, id, KvDb::kForRead), Korv::eOk);
        QelDbAnchorOpeningToWall* a = nullptr;
        EXPECT_EQ(kvdbOpenObject(a, o->anchorId(), mode), Korv::eOk);
        o->close();
        return a;
    }
    struct Placement {
        double offset;
        int mode, flag;
    };
    Placement placement(KvDbObjectId id) {
        QelDbAnchorOpeningToWall* a = anchorOf(id);
        const Placement p{a->inWallOffset(), a->inWallMode(), a->inWallFlag()};
        a->close();
        return p;
    }
    void storeChain(KvDbObjectId id, resbuf* chain, const wchar_t* key) {
        EXPECT_EQ(QzVoDRecordManager::instance().setXRecordAt(id, 0, chain, key), Korv::eOk);
        kvutRelRb(chain);
    }
};

inline JnDbRevealsData reveal(int quoin, int bevel, int finish) {
    JnDbRevealsData d;
    d.quoin = static_cast<JnDbRevealsData::RevealQuoin>(quoin);
    d.bevel = static_cast<JnDbRevealsData::RevealBevel>(bevel);
    d.finish = static_cast<JnDbRevealsData::RevealFinish>(finish);
    return d;
}

} // namespace windowtest
