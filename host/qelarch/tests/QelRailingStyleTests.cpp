// Railing styles: parts with their switches and widths, the height the style draws,
// the railing entity it builds, its model representation's extents, filing.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "kvdb/KvDbDatabase.h"
#include "qelarch/QelDbRailing.h"
#include "qelbase/QelStreamKorv.h"
#include "testkit/TempDir.h"

#include "QelArchTestSupport.h"

namespace {

TEST(QelDbRailingStyle, PartsWidthsAndTheDrawnHeight) {
    QelDbRailingStyle s;
    double w = -1;
    EXPECT_EQ(s.railWidth(QelDbRailingStyle::kTopRail, w), Korv::eNothingThere);
    EXPECT_EQ(w, 0.0);
    EXPECT_EQ(s.drawnHeight(), 0.0);
    ASSERT_EQ(s.setPart(QelDbRailingStyle::kTopRail, true, 0.06, 1.1), Korv::eOk);
    ASSERT_EQ(s.setPart(QelDbRailingStyle::kBaluster, false, 0.02, 1.3), Korv::eOk);
    ASSERT_EQ(s.setPart(QelDbRailingStyle::kPost, true, 0.08, 1.0), Korv::eOk);
    EXPECT_EQ(s.railWidth(QelDbRailingStyle::kTopRail, w), Korv::eOk);
    EXPECT_EQ(w, 0.06);
    EXPECT_EQ(s.railWidth(QelDbRailingStyle::kPost, w), Korv::eInvalidIndex);
    EXPECT_EQ(s.partWidth(QelDbRailingStyle::kPost), 0.08);
    EXPECT_EQ(s.partWidth(QelDbRailingStyle::kTopRail), 0.0) << "rails answer through railWidth";
    EXPECT_FALSE(s.isPartOn(QelDbRailingStyle::kBaluster));
    EXPECT_NEAR(s.drawnHeight(), 1.1, 1e-12) << "a part that is off does not draw";

    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(s.setPart(6, true, 0.1, 1), Korv::eInvalidIndex);
    EXPECT_EQ(s.setPart(0, true, -0.1, 1), Korv::eBadInput);
    EXPECT_EQ(s.setPart(0, true, 0.1, nan), Korv::eBadInput);
    EXPECT_EQ(s.removePart(-1), Korv::eInvalidIndex);

    // The railing the style builds draws as high as the style in the model representation.
    std::unique_ptr<QelDbRailing> r(s.newRailingEntity());
    ASSERT_NE(r, nullptr);
    EXPECT_NEAR(r->height(), 1.1, 1e-12);
    QelStreamExtent extent;
    QelDbDispRepRailingModel rep;
    rep.draw(r.get(), &extent, nullptr);
    ASSERT_FALSE(extent.isEmpty());
    EXPECT_NEAR(extent.maxPoint().z - extent.minPoint().z, 1.1, 1e-12);
    EXPECT_NEAR(extent.maxPoint().x - extent.minPoint().x, 1.0, 1e-12);
}

TEST(QelDbRailingStyle, PartsAreFiled) {
    testkit::TempDir dir;
    KvDbHandle h;
    {
        KvDbDatabase db(true, true);
        KvDbObjectId id;
        ASSERT_EQ(QelDbStyle::create(&db, QelDbRailingStyle::desc(), L"Gelaender", id), Korv::eOk);
        h = id.handle();
        KvDbObjectPointer<QelDbRailingStyle> s(id, KvDb::kForWrite);
        ASSERT_EQ(s->setPart(QelDbRailingStyle::kHandrail, true, 0.05, 0.9), Korv::eOk);
        s.close();
        ASSERT_EQ(db.saveAs(dir.file("railing.dwg").c_str()), Korv::eOk);
    }
    KvDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(dir.file("railing.dwg").c_str()), Korv::eOk);
    KvDbObjectId id;
    ASSERT_EQ(db.getKvDbObjectId(id, false, h), Korv::eOk);
    KvDbObjectPointer<QelDbRailingStyle> s(id, KvDb::kForRead);
    ASSERT_EQ(s.openStatus(), Korv::eOk);
    EXPECT_TRUE(s->isPartOn(QelDbRailingStyle::kHandrail));
    EXPECT_FALSE(s->hasPart(QelDbRailingStyle::kTopRail));
    double w = 0;
    EXPECT_EQ(s->railWidth(QelDbRailingStyle::kHandrail, w), Korv::eOk);
    EXPECT_EQ(w, 0.05);
    EXPECT_NEAR(s->drawnHeight(), 0.9, 1e-12);
}

} // namespace
