// The faceting settings of a drawing: standard values without an object, the
// stored values through save and read, and the chords they give.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "kvdb/KvDbDatabase.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelDbVarsFaceting.h"
#include "qelbase/QelDrawingInfo.h"
#include "qelprofile/QelGeFaceting.h"
#include "testkit/TempDir.h"

TEST(QelFacetingTest, StandardWithoutSettingsAndStoredValuesAfterSave) {
    qelbase::initFrameworkClasses();
    testkit::TempDir tmp("qelfacets");
    EXPECT_DOUBLE_EQ(qelbase::facetAngleConstant(), qelprofile::kFacetAngle);
    KvDbDatabase db;
    double deviation = 0;
    short maxSegments = 0;
    // No settings object: the standard values, 32 chords per turn, and nothing made.
    EXPECT_EQ(qelbase::facetingOf(&db, deviation, maxSegments), Korv::eOk);
    EXPECT_EQ(maxSegments, 128);
    EXPECT_EQ(qelbase::facetChordsPerTurn(&db), 32);
    EXPECT_EQ(qelbase::facetChordsPerTurn(nullptr), 32);
    EXPECT_EQ(qelbase::facetingOf(nullptr, deviation, maxSegments), Korv::eNoDrawing);
    QelDbVarsFaceting* vars = nullptr;
    EXPECT_EQ(QelDbVarsFaceting::open(&db, vars, KvDb::kForRead, false), Korv::eKeyAbsent);
    EXPECT_EQ(vars, nullptr);

    // The deviation of 20 segments, the way the room run sets it.
    ASSERT_EQ(QelDbVarsFaceting::open(&db, vars, KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(vars->chordsPerTurn(), 32);
    EXPECT_EQ(vars->setDeviation(1.0 - std::cos(qelbase::facetAngleConstant() / 20)), Korv::eOk);
    EXPECT_EQ(vars->setMaxSegments(0), Korv::eBadInput);
    EXPECT_EQ(vars->setMaxSegments(64), Korv::eOk);
    vars->close();
    EXPECT_EQ(qelbase::facetChordsPerTurn(&db), 20);
    ASSERT_EQ(db.saveAs(tmp.file("f.dwg").c_str()), Korv::eOk);

    KvDbDatabase* side = nullptr;
    ASSERT_EQ(qel::readDrawing(tmp.file("f.dwg").c_str(), 0, 32, side), Korv::eOk);
    std::unique_ptr<KvDbDatabase> owned(side);
    ASSERT_EQ(qelbase::facetingOf(side, deviation, maxSegments), Korv::eOk);
    EXPECT_EQ(maxSegments, 64);
    EXPECT_EQ(qelbase::facetChordsPerTurn(side), 20);
    // A negative deviation takes the maximum.
    ASSERT_EQ(QelDbVarsFaceting::open(side, vars, KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(vars->setDeviation(-1.0), Korv::eOk);
    vars->close();
    EXPECT_EQ(qelbase::facetChordsPerTurn(side), 64);
}
