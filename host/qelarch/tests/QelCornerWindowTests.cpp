// The corner record of a window: checked when set, filed with the window, and the
// body of one leg.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "QelArchTestSupport.h"
#include "qelarch/QelDbWindow.h"
#include "testkit/TempDir.h"
#include "volumod/Body.h"

TEST(QelCornerWindow, RecordIsCheckedAndSurvivesSaveAndReopen) {
    testkit::TempDir dir;
    KvDbHandle cornerH, plainH, currentH, connectedH;
    {
        KvDbDatabase db(true, true);
        QelDbWall* a = new QelDbWall();
        ASSERT_EQ(a->set(KvGePoint3d(0, 0, 0), KvGePoint3d(5, 0, 0), 0.3, 2.5), Korv::eOk);
        const KvDbObjectId current = qelarchtest::append(db, a);
        QelDbWall* b = new QelDbWall();
        ASSERT_EQ(b->set(KvGePoint3d(5, 0, 0), KvGePoint3d(5, 4, 0), 0.3, 2.5), Korv::eOk);
        const KvDbObjectId connected = qelarchtest::append(db, b);
        currentH = current.handle();
        connectedH = connected.handle();

        QelDbWindow* w = new QelDbWindow();
        ASSERT_EQ(w->setSize(1.2, 1.5), Korv::eOk);
        QelCornerWindowRecord r;
        r.currentWallId = current;
        r.connectedWallId = connected;
        r.jointPoint = KvGePoint3d(1.2, 0.05, 0);
        r.currentWallFlipped = true;
        r.currentLegLength = 1.2;
        r.connectedLegLength = 0.9;
        const double nan = std::numeric_limits<double>::quiet_NaN();
        struct Bad {
            const char* what;
            QelCornerWindowRecord record;
        };
        Bad bad[] = {{"no current wall", r}, {"negative leg", r}, {"leg not finite", r}, {"point not finite", r}};
        bad[0].record.currentWallId = KvDbObjectId();
        bad[1].record.connectedLegLength = -0.1;
        bad[2].record.currentLegLength = nan;
        bad[3].record.jointPoint.y = nan;
        for (const Bad& c : bad) {
            EXPECT_EQ(w->setCornerRecord(c.record), Korv::eBadInput) << c.what;
            EXPECT_FALSE(w->isCornerWindow()) << c.what;
        }
        ASSERT_EQ(w->setCornerRecord(r), Korv::eOk);
        cornerH = qelarchtest::append(db, w).handle();
        QelDbWindow* plain = new QelDbWindow();
        ASSERT_EQ(plain->setSize(1.0, 1.0), Korv::eOk);
        plainH = qelarchtest::append(db, plain).handle();
        ASSERT_EQ(db.saveAs(dir.file("corner.dwg").c_str()), Korv::eOk);
    }
    KvDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(dir.file("corner.dwg").c_str()), Korv::eOk);
    KvDbObjectId id, current, connected;
    ASSERT_EQ(db.getKvDbObjectId(current, false, currentH), Korv::eOk);
    ASSERT_EQ(db.getKvDbObjectId(connected, false, connectedH), Korv::eOk);
    ASSERT_EQ(db.getKvDbObjectId(id, false, cornerH), Korv::eOk);
    QelDbWindow* w = nullptr;
    ASSERT_EQ(kvdbOpenObject(w, id, KvDb::kForRead), Korv::eOk);
    ASSERT_TRUE(w->isCornerWindow());
    const QelCornerWindowRecord& r = w->cornerRecord();
    EXPECT_EQ(r.currentWallId, current);
    EXPECT_EQ(r.connectedWallId, connected);
    EXPECT_EQ(r.jointPoint, KvGePoint3d(1.2, 0.05, 0));
    EXPECT_TRUE(r.currentWallFlipped);
    EXPECT_FALSE(r.connectedWallFlipped);
    EXPECT_DOUBLE_EQ(r.currentLegLength, 1.2);
    EXPECT_DOUBLE_EQ(r.connectedLegLength, 0.9);
    // The body of one leg: the outline made the given depth deep.
    Volumod::Body leg;
    ASSERT_EQ(w->legBody(0.5, leg), Korv::eOk);
    EXPECT_NEAR(leg.volume(), 1.2 * 1.5 * 0.5, 1e-9);
    EXPECT_EQ(w->legBody(0.0, leg), Korv::eBadInput);
    w->close();
    ASSERT_EQ(db.getKvDbObjectId(id, false, plainH), Korv::eOk);
    ASSERT_EQ(kvdbOpenObject(w, id, KvDb::kForRead), Korv::eOk);
    EXPECT_FALSE(w->isCornerWindow());
    EXPECT_TRUE(w->cornerRecord().currentWallId.isNull());
    w->close();
}

// A corner window turns between the directions of two straight walls: where either of its
// walls is curved (a quarter round of r 5.70 meeting a straight wall at (15.7, -4), or two
// such arcs) the record is refused and the window stays a plain one.
TEST(QelCornerWindow, AWallOnAnArcCarriesNoCornerWindow) {
    KvDbDatabase db(true, true);
    const KvGePoint3d c(10, -4, 0);
    auto add = [&](const KvGePoint3d& a, const KvGePoint3d& b, double bulge) {
        QelDbWall* w = new QelDbWall();
        EXPECT_EQ(w->set(a, b, 0.3, 2.5, bulge), Korv::eOk);
        return qelarchtest::append(db, w);
    };
    const KvDbObjectId arc = add(c + KvGeVector3d(0, 5.7, 0), c + KvGeVector3d(5.7, 0, 0), -std::tan(M_PI / 8));
    const KvDbObjectId arc2 = add(c + KvGeVector3d(5.7, 0, 0), c + KvGeVector3d(0, -5.7, 0), -std::tan(M_PI / 8));
    const KvDbObjectId straight = add(c + KvGeVector3d(5.7, 0, 0), c + KvGeVector3d(5.7, -4, 0), 0.0);
    const KvDbObjectId straight2 = add(c + KvGeVector3d(5.7, -4, 0), c + KvGeVector3d(1.7, -4, 0), 0.0);
    struct Case {
        const char* what;
        KvDbObjectId current, connected;
        Korv::ErrorStatus expected;
    };
    for (const Case& k : {Case{"curved then straight", arc, straight, Korv::eNotApplicable},
                          Case{"straight then curved", straight, arc, Korv::eNotApplicable},
                          Case{"two arcs", arc, arc2, Korv::eNotApplicable},
                          Case{"two straight walls", straight, straight2, Korv::eOk}}) {
        QelDbWindow w;
        ASSERT_EQ(w.setSize(1.2, 1.5), Korv::eOk);
        QelCornerWindowRecord r;
        r.currentWallId = k.current;
        r.connectedWallId = k.connected;
        r.currentLegLength = 0.6;
        r.connectedLegLength = 0.6;
        EXPECT_EQ(w.setCornerRecord(r), k.expected) << k.what;
        EXPECT_EQ(w.isCornerWindow(), k.expected == Korv::eOk) << k.what;
    }
}
