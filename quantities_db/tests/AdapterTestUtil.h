#pragma once
// Fixture of the adapter tests: a metre drawing with straight walls of given components
// and fillings anchored in them.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "QntTestUtil.h"
#include "ZevaBaseDb/QzDbObjectId.h"
#include "qelarch/QelBuildingComponents.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelarch/QelDbProfileDef.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

namespace adaptertest {
/// The object seen in its own drawing (no reference).
inline QzDbObjectId seen(KvDbObjectId id) { return QzDbObjectId(id, KvDbHandle(), QzArray<KvDbHandle>()); }
/// Expects the list to hold the values, each within 1e-6.
inline void expectList(const QzArray<double>& list, const std::vector<double>& expected) {
    ASSERT_EQ(list.GetSize(), static_cast<INT_PTR>(expected.size()));
    INT_PTR i = 0;
    for (double v : expected) EXPECT_NEAR(list[i++], v, 1e-6) << "entry " << i - 1;
}
/// An outline of the user's own in the drawing, drawn at its own size: one ring of the points, each
/// with the bulge of the edge from it to the next.
inline KvDbObjectId ownOutline(KvDbDatabase* db, const wchar_t* name, const std::vector<KvGePoint2d>& points,
                               const std::vector<double>& bulgesOf) {
    QelGeProfile custom;
    KvArray<KvGePoint2d> pts;
    KvArray<double> bulges;
    for (const KvGePoint2d& p : points) pts.append(p);
    for (double b : bulgesOf) bulges.append(b);
    EXPECT_EQ(custom.appendRing(new QelGeRing(pts, bulges)), Korv::eOk);
    KvDbObjectId id;
    EXPECT_EQ(QelDbProfileDef::create(db, name, custom, id), Korv::eOk);
    return id;
}
/// The outline of one's own the tables use: a box 1.00 wide and `height` high whose upper right corner is a
/// quarter round of 0.50 about (0.50, height - 0.50).
inline KvDbObjectId roundCornerOutline(KvDbDatabase* db, const wchar_t* name, double height) {
    return ownOutline(db, name,
                      {KvGePoint2d(0, 0), KvGePoint2d(1.0, 0), KvGePoint2d(1.0, height - 0.5), KvGePoint2d(0.5, height),
                       KvGePoint2d(0, height)},
                      {0.0, 0.0, std::tan(M_PI / 8), 0.0, 0.0});
}
/// The two plies of the tables' walls 0.36 thick: Mauer 0.24 at the edge offset -0.06 (y -0.06 .. 0.18 across the
/// wall) and Daemm 0.12 at -0.18 (y -0.18 .. -0.06).
inline std::vector<QelWallComponent> mauerDaemm() {
    QelWallComponent mauer, daemm;
    mauer.name = L"Mauer";
    mauer.width = 0.24;
    mauer.edgeOffset = -0.06;
    mauer.id = 1;
    daemm.name = L"Daemm";
    daemm.width = 0.12;
    daemm.edgeOffset = -0.18;
    daemm.id = 2;
    return {mauer, daemm};
}
} // namespace adaptertest

struct AdapterTest : QntTest {
    void SetUp() override {
        QntTest::SetUp();
        ASSERT_EQ(db->setInsunits(6), Korv::eOk);
    }
    /// A straight wall along X from the origin, 6 long and 2.75 high, of the given component
    /// widths side by side from its right face (one component: the whole width).
    KvDbObjectId wall(const std::vector<double>& widths, double length = 6.0) {
        double total = 0.0;
        for (double w : widths) total += w;
        auto* w = new QelDbWall;
        EXPECT_EQ(w->set(KvGePoint3d(0, 0, 0), KvGePoint3d(length, 0, 0), total, 2.75), Korv::eOk);
        std::vector<QelWallComponent> comps;
        double edge = -total / 2.0;
        for (size_t i = 0; i < widths.size(); ++i) {
            QelWallComponent c;
            c.name = L"Schicht" + std::to_wstring(i + 1);
            c.width = widths[i];
            c.edgeOffset = edge;
            c.id = static_cast<Korv::UInt16>(i + 1);
            edge += widths[i];
            comps.push_back(c);
        }
        EXPECT_EQ(w->setComponents(comps), Korv::eOk);
        if (mWallStyle.isNull()) {
            EXPECT_EQ(QelDbStyle::create(db.get(), QelDbWallStyle::desc(), L"Wand", mWallStyle), Korv::eOk);
        }
        EXPECT_EQ(w->setStyleId(mWallStyle), Korv::eOk);
        return add(w);
    }
    /// Adds the filling (W x H at offset 1.0, sill 0.9) and anchors it in the wall.
    KvDbObjectId fill(QelDbOpeningBase* o, KvDbObjectId wallId, double W, double H, double offset = 1.0) {
        EXPECT_EQ(o->setSize(W, H), Korv::eOk);
        const KvDbObjectId id = add(o);
        if (wallId.isNull()) return id;
        QelDbWall* w = nullptr;
        EXPECT_EQ(kvdbOpenObject(w, wallId, KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(kvdbOpenObject(o, id, KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(o->anchorTo(w, offset, 0.9), Korv::eOk);
        o->close();
        w->close();
        return id;
    }
    /// A new style of the class named `name`, configured by `set` while open for write.
    template <class Style, class Set>
    KvDbObjectId style(const wchar_t* name, Set set) {
        KvDbObjectId id;
        EXPECT_EQ(QelDbStyle::create(db.get(), Style::desc(), name, id), Korv::eOk);
        Style* s = nullptr;
        EXPECT_EQ(kvdbOpenObject(s, id, KvDb::kForWrite), Korv::eOk);
        if (s != nullptr) {
            set(*s);
            s->close();
        }
        return id;
    }
    KvDbObjectId mWallStyle;
    template <class T>
    void setStyle(KvDbObjectId object, KvDbObjectId styleId) {
        T* o = nullptr;
        ASSERT_EQ(kvdbOpenObject(o, object, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(o->setStyleId(styleId), Korv::eOk);
        o->close();
    }
};
