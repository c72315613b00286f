// "ZEVA_AREA_VIRTUAL_BOUNDARY": chains of points as virtual room boundaries.
#include "AreasUiTestSupport.h"
#include "ZevaAreasUi/JnUiCmdAreas.h"
#include "ZevaAreasUi/ZevaUiAppAreas.h"
#include "kvbase/strings.h"
#include "kvui/UiDriver.h"
#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaQuantitiesDb/ZevaDbVB.h"
#include "kvcore/KvEdUcs.h"

namespace {

class VirtualBoundaryTest : public areastest::AreasHostTest {
protected:
    struct Boundary {
        KvGePoint3d start, end;
        std::wstring layer;
        double scale = 0;
        std::wstring story;
        KvDbObjectId id;
    };
    std::vector<Boundary> boundaries() {
        std::vector<Boundary> out;
        KvArray<KvDbObjectId> ids;
        QzDbCacheManager::instance().getObjectsOfType(ZevaDbVB::desc(), true, false, false, false, false,
                                                      ids);
        for (int i = 0; i < ids.length(); ++i) {
            ZevaDbVB* vb = nullptr;
            if (ZevaDbVB::open(vb, ids[i], KvDb::kForRead) != Korv::eOk) continue;
            out.push_back({vb->location(), vb->endPoint(), vb->layer(), vb->linetypeScale(), vb->story(), ids[i]});
            vb->close();
        }
        return out;
    }
};

TEST_F(VirtualBoundaryTest, AClosedChainBoundsARoom) {
    run("ZEVA_AREA_VIRTUAL_BOUNDARY\n\n0,0\n5,0\n5,0\n5,4\n0,4\nSchlie\xC3\x9F"
        "en\n");
    const auto found = boundaries();
    ASSERT_EQ(found.size(), 4u) << kv::toUtf8(transcript());
    const std::wstring layer = QzDbLayerName(L"VIRTBOUND", true, true).layerName();
    for (const auto& b : found) EXPECT_EQ(b.layer, layer);
    setNextRoomNumber(L"R1.01");
    run("ZEVA_AREA_ROOM\n2.5,2\n\n");
    const auto made = rooms();
    ASSERT_EQ(made.size(), 1u) << kv::toUtf8(transcript());
    EXPECT_NEAR(made[0].unfinishedArea, 20.0, 1e-3) << "the boundaries are strips of 0.02 mm";
}

TEST_F(VirtualBoundaryTest, EnterKeepsAndEscapeTakesBack) {
    run("ZEVA_AREA_VIRTUAL_BOUNDARY\n\n0,0\n5,0\n5,4\n0,4\n\n");
    EXPECT_EQ(boundaries().size(), 3u);
    run("ZEVA_AREA_VIRTUAL_BOUNDARY\n\n10,0\n15,0\n15,4\n10,4\n^C\n");
    EXPECT_EQ(boundaries().size(), 3u) << "Esc erases only this run's boundaries";
}

TEST_F(VirtualBoundaryTest, UserCoordinatesBecomeWorldCoordinates) {
    // A user system turned 90 degrees: user x runs along world y.
    ASSERT_TRUE(kvcore::setCurrentUcs(KvGeMatrix3d::rotation(1.5707963267948966, KvGeVector3d::kZAxis)));
    run("ZEVA_AREA_VIRTUAL_BOUNDARY\n\n0,0\n5,0\n\n");
    ASSERT_TRUE(kvcore::setCurrentUcs(KvGeMatrix3d::kIdentity));
    const auto found = boundaries();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NEAR(found[0].end.x, 0.0, 1e-9);
    EXPECT_NEAR(found[0].end.y, 5.0, 1e-9);
}

TEST_F(VirtualBoundaryTest, EscapeAtThePaletteDrawsNothing) {
    run("ZEVA_AREA_VIRTUAL_BOUNDARY\n^C\n");
    EXPECT_TRUE(boundaries().empty());
    run("ZEVA_AREA_VIRTUAL_BOUNDARY\n\n0,0\n5,0\n\n");
    ASSERT_EQ(boundaries().size(), 1u) << kv::toUtf8(transcript());
    EXPECT_FALSE(boundaries()[0].story.empty()) << "the palette's story";
}

TEST_F(VirtualBoundaryTest, EditingBoundariesAsksAboutDifferingSettingsAndCancelKeepsThem) {
    run("ZEVA_AREA_VIRTUAL_BOUNDARY\n\n0,0\n5,0\n5,4\n\n");
    auto found = boundaries();
    ASSERT_EQ(found.size(), 2u);
    // Equal settings: the dialog without a question; Cancel changes nothing.
    bool shown = false;
    ui().expectDialog({L"ZevaAreasUi", 1508}, [&shown](kvui::DialogDriver& d) {
        shown = true;
        d.closeBox();
    });
    (void)modify({found[0].id, found[1].id});
    EXPECT_TRUE(shown);
    // Differing settings are asked about first; No changes nothing and opens nothing.
    KvDbEntity* e = nullptr;
    ASSERT_EQ(kvdbOpenObject(e, found[0].id, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(e->setLinetypeScale(7.0), Korv::eOk);
    e->close();
    ui().expectMessageBox(IDNO);
    (void)modify({found[0].id, found[1].id});
    found = boundaries();
    EXPECT_DOUBLE_EQ(found[0].scale, 7.0);
    EXPECT_DOUBLE_EQ(found[1].scale, 1.0);
    EXPECT_NEAR(found[1].end.y, 4.0, 1e-9);
}

} // namespace
