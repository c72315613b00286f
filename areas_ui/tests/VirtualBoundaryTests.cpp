// "ZEVA_AREA_VIRTUAL_BOUNDARY": chains of points as virtual room boundaries.
#include <functional>

#include "AreasUiTestSupport.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiCmdAreas.h"
#include "ZevaAreasUi/ZevaUiAppAreas.h"
#include "kvbase/WriteFailure.h"
#include "kvbase/strings.h"
#include "kvui/UiDriver.h"
#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/ZevaDbVB.h"
#include "kvcore/KvEdUcs.h"

namespace {

class VirtualBoundaryTest : public areastest::AreasHostTest {
protected:
    void addLinetype(const wchar_t* name) {
        KvDbLinetypeTable* table = nullptr;
        ASSERT_EQ(db->getLinetypeTable(table, KvDb::kForWrite), Korv::eOk);
        auto* record = new KvDbLinetypeTableRecord;
        EXPECT_EQ(record->setName(name), Korv::eOk);
        KvDbObjectId id;
        EXPECT_EQ(table->add(id, record), Korv::eOk);
        record->close();
        table->close();
    }
    void eraseBoundaries() {
        for (const Boundary& b : boundaries()) {
            KvDbEntity* e = nullptr;
            if (kvdbOpenObject(e, b.id, KvDb::kForWrite) != Korv::eOk) continue;
            EXPECT_EQ(e->erase(), Korv::eOk);
            e->close();
        }
    }
    struct Boundary {
        KvGePoint3d start, end;
        std::wstring layer;
        double scale = 0;
        std::wstring story;
        KvDbObjectId id;
        std::wstring linetype;
        int colorIndex = 0; // of the boundary's own colour
    };
    std::vector<Boundary> boundaries() {
        std::vector<Boundary> out;
        KvArray<KvDbObjectId> ids;
        QzDbCacheManager::instance().getObjectsOfType(ZevaDbVB::desc(), true, false, false, false, false, ids);
        for (int i = 0; i < ids.length(); ++i) {
            ZevaDbVB* vb = nullptr;
            if (ZevaDbVB::open(vb, ids[i], KvDb::kForRead) != Korv::eOk) continue;
            out.push_back({vb->location(), vb->endPoint(), vb->layer(), vb->linetypeScale(), vb->story(), ids[i],
                           vb->linetype(), vb->trueColor().colorIndex()});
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
    e->setLinetypeScale(7.0);
    e->close();
    ui().expectMessageBox(IDNO);
    (void)modify({found[0].id, found[1].id});
    found = boundaries();
    EXPECT_DOUBLE_EQ(found[0].scale, 7.0);
    EXPECT_DOUBLE_EQ(found[1].scale, 1.0);
    EXPECT_NEAR(found[1].end.y, 4.0, 1e-9);
}

// Each field of the palette, changed before the chain starts, goes into the
// boundary drawn next (the script's next line is typed at the command line, so
// the field being edited is left first, as a user leaves it).
TEST_F(VirtualBoundaryTest, ThePalettesFieldsGoIntoTheNextBoundary) {
    addLinetype(L"GESTRICHELT");
    testkit::addLayer(*db, L"VB-EG", false);
    struct Case {
        const char* actions;
        std::function<void(const Boundary&)> check;
    } cases[] = {
        {"set 1359 \"2.5\"", [](const Boundary& b) { EXPECT_DOUBLE_EQ(b.scale, 2.5); }},
        {"select 2078 \"Rot\"", [](const Boundary& b) { EXPECT_EQ(b.colorIndex, 1); }},
        {"select 2084 \"GESTRICHELT\"", [](const Boundary& b) { EXPECT_EQ(b.linetype, L"GESTRICHELT"); }},
        {"set 1356 \"Dach\"", [](const Boundary& b) { EXPECT_EQ(b.story, L"Dach"); }},
        {"select 2087 \"VB-EG\"", [](const Boundary& b) { EXPECT_EQ(b.layer, L"VB-EG"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.actions);
        eraseBoundaries();
        run(std::string("ZEVA_AREA_VIRTUAL_BOUNDARY\n@window \"Virtuelle Begrenzung\" { ") + c.actions +
            " }\n\n0,0\n5,0\n\n");
        const auto found = boundaries();
        ASSERT_EQ(found.size(), 1u) << kv::toUtf8(transcript());
        c.check(found[0]);
        EXPECT_TRUE(ui().failures().empty());
    }
}

// A scale of 0 or above 100000 is refused with a message and not taken over.
TEST_F(VirtualBoundaryTest, ThePaletteRefusesAScaleOutsideItsRange) {
    for (const char* typed : {"0", "100001"}) {
        SCOPED_TRACE(typed);
        eraseBoundaries();
        int asked = 0;
        ui().expectMessageBox([&asked](const kvui::MessageBoxRequest&) {
            ++asked;
            return IDOK;
        });
        run(std::string("ZEVA_AREA_VIRTUAL_BOUNDARY\n@window \"Virtuelle Begrenzung\" { set 1359 \"") + typed +
            "\" }\n\n0,0\n5,0\n\n");
        EXPECT_EQ(asked, 1);
        const auto found = boundaries();
        ASSERT_EQ(found.size(), 1u) << kv::toUtf8(transcript());
        EXPECT_DOUBLE_EQ(found[0].scale, 1.0);
    }
}

// The dialog form: every edited boundary takes the fields and keeps its own end points.
TEST_F(VirtualBoundaryTest, TheEditDialogsFieldsGoIntoEveryBoundary) {
    addLinetype(L"GESTRICHELT");
    run("ZEVA_AREA_VIRTUAL_BOUNDARY\n\n0,0\n5,0\n5,4\n\n");
    auto found = boundaries();
    ASSERT_EQ(found.size(), 2u);
    ui().expectDialog({L"ZevaAreasUi", 1508}, [](kvui::DialogDriver& d) {
        d.type(1359, L"3");
        d.select(2084, L"GESTRICHELT");
        d.select(2078, L"Rot");
        d.type(1356, L"Dach");
        d.click(2071);
    });
    EXPECT_TRUE(modify({found[0].id, found[1].id}));
    found = boundaries();
    ASSERT_EQ(found.size(), 2u);
    for (const Boundary& b : found) {
        EXPECT_DOUBLE_EQ(b.scale, 3.0);
        EXPECT_EQ(b.linetype, L"GESTRICHELT");
        EXPECT_EQ(b.colorIndex, 1);
        EXPECT_EQ(b.story, L"Dach");
    }
    EXPECT_NEAR(found[0].end.x, 5.0, 1e-9);
    EXPECT_NEAR(found[1].end.y, 4.0, 1e-9);
    EXPECT_TRUE(ui().failures().empty());
}

// The dialog form while a reader holds the first boundary from before the command: that one
// cannot be opened for write and keeps its scale of 1, the other takes the 3 typed; the command
// says so with the status and counts as refused. With nothing held (the settings now differ, so
// the question comes first, answered Yes): both take the 4 typed, silently.
TEST_F(VirtualBoundaryTest, ABoundaryTheDrawingDoesNotLetTakeTheDialogsFieldsIsNamedAndCountedAsFailed) {
    run("ZEVA_AREA_VIRTUAL_BOUNDARY\n\n0,0\n5,0\n5,4\n\n");
    const auto made = boundaries();
    ASSERT_EQ(made.size(), 2u) << kv::toUtf8(transcript());
    const std::wstring lead = [] {
        const std::wstring format = zeva::areas::text(4056).GetString();
        return format.substr(0, format.find(L'%'));
    }();
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "held by a reader" : "nothing held");
        ZevaDbVB* reader = nullptr;
        if (held) {
            ASSERT_EQ(ZevaDbVB::open(reader, made[0].id, KvDb::kForRead), Korv::eOk);
        } else {
            ui().expectMessageBox(IDYES);
        }
        const wchar_t* typed = held ? L"3" : L"4";
        ui().expectDialog({L"ZevaAreasUi", 1508}, [typed](kvui::DialogDriver& d) {
            d.type(1359, typed);
            d.click(2071);
        });
        const size_t shown = transcript().size();
        const int refusedBefore = kv::refusedCommandCount();
        EXPECT_TRUE(modify({made[0].id, made[1].id}));
        if (reader != nullptr) reader->close();
        const std::wstring said = transcript().substr(shown);
        EXPECT_EQ(said.find(lead) != std::wstring::npos, held) << kv::toUtf8(said);
        EXPECT_EQ(kv::refusedCommandCount() - refusedBefore, held ? 1 : 0);
        for (const Boundary& b : boundaries()) {
            const bool first = b.id == made[0].id;
            EXPECT_DOUBLE_EQ(b.scale, held ? (first ? 1.0 : 3.0) : 4.0) << (first ? "first" : "second");
        }
        EXPECT_TRUE(ui().failures().empty());
    }
}

// With the planes plug-in loaded every boundary lies at the bottom of its story
// connection, whatever the z of the picked points; without it the points keep theirs.
TEST_F(VirtualBoundaryTest, WithThePlanesPlugInBoundariesLieAtTheBottomOfTheirStory) {
    planes.bottom = 1.5;
    const QzArray<CString> before = ZevaDbApp::loadedUiModules();
    for (const bool withPlanes : {false, true}) {
        SCOPED_TRACE(withPlanes);
        eraseBoundaries();
        ZevaDbApp::setLoadedUiModules(areastest::withPlanesUi(before, withPlanes));
        run("ZEVA_AREA_VIRTUAL_BOUNDARY\n\n0,0,0\n5,0,0.7\n\n");
        const auto found = boundaries();
        ASSERT_EQ(found.size(), 1u) << kv::toUtf8(transcript());
        EXPECT_NEAR(found[0].start.z, withPlanes ? 1.5 : 0.0, 1e-9);
        EXPECT_NEAR(found[0].end.z, withPlanes ? 1.5 : 0.7, 1e-9);
        EXPECT_NEAR(found[0].end.x, 5.0, 1e-9);
    }
    ZevaDbApp::setLoadedUiModules(before);
}

} // namespace
