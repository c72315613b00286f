// The planes entries as the host's palette shows them: values, enabled and read-only states per
// kind of object, offset edits that are refused, the illustration with its button, and the
// registration at the plug-in's start and exit.
#include <gtest/gtest.h>

#include <string>

#include "PlanesUiTestSupport.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaPlanesUi/JnUiCmdPlanes.h"
#include "ZevaPlanesUi/JnUiOPMProperties.h"
#include "kvbase/strings.h"
#include "kvcore/KvOpm.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMembers.h"
#include "qelbase/QelDbAnchor.h"
#include "qelbase/QelDbProject.h"
#include "qelbase/QelDynamicPropertyRegistry.h"

namespace {

std::wstring name(unsigned id) { return zeva::planes::text(id).GetString(); }
const std::wstring kConn = name(1003), kAdjust = name(1004), kUpper = name(1005), kLower = name(1006),
                   kOffLow = name(1007), kOffUp = name(1008), kHeight = name(1009);

struct PalettePropertiesTest : PlanesUiTest {
    kvopm::Palette palette;
    void SetUp() override {
        PlanesUiTest::SetUp();
        newDrawing(); // planes 0.00 (bottom) and 3.00 (top)
        QzRegistry_(L"Ref_Planes\\Dialog", KvDb::kForWrite, CString(), false).setBool(L"Show Illustration", true);
    }
    // "e" enabled, "r" read-only, "-" disabled, for the seven value entries in palette order.
    std::string states() {
        std::string s;
        for (const std::wstring* n : {&kConn, &kAdjust, &kUpper, &kOffUp, &kLower, &kOffLow, &kHeight})
            s += !palette.isEnabled(*n) ? '-' : palette.isReadOnly(*n) ? 'r' : 'e';
        return s;
    }
    std::wstring text(const std::wstring& entry) { return palette.value(entry).text(); }
    // A column anchored to `reference` (an anchor to a reference), its connection governed by it.
    KvDbObjectId anchoredColumn(const KvDbObjectId& reference) {
        const KvDbObjectId id = member(QelsDbMember::kColumn, false);
        QelsDbMember* column = nullptr;
        EXPECT_EQ(kvdbOpenObject(column, id, KvDb::kForWrite), Korv::eOk);
        auto* anchor = new QelDbAnchorToRef;
        EXPECT_EQ(anchor->setReferenceId(reference), Korv::eOk);
        EXPECT_EQ(column->setAnchor(anchor), Korv::eOk);
        anchor->close();
        column->close();
        return id;
    }
    KvDbObjectId connectedWall() {
        const KvDbObjectId w = wall(0, 4);
        Manager* pm = manager(KvDb::kForWrite);
        EXPECT_TRUE(pm != nullptr && pm->connect(w, Manager::kConnexTop));
        if (pm) pm->close();
        return w;
    }
};

TEST_F(PalettePropertiesTest, StatesFollowTheKindTheConnectionAndTheAlignment) {
    struct Case {
        const char* what;
        std::function<KvDbObjectId()> make;
        const char* states; // Conn Adjust Upper OffUp Lower OffLow Height
    } cases[] = {
        {"unconnected wall", [&] { return wall(0, 4); }, "e-rrrrr"},
        {"connected column", [&] { return member(QelsDbMember::kColumn, true); }, "e-rerer"},
        {"beam aligned to the upper plane", [&] { return member(QelsDbMember::kBeam, true); }, "eererr-"},
        {"unconnected mass element", [&] { return testkit::addEntity(db, new QelDbMassElem); }, "e---rr-"},
        {"column governed by the connected wall it is anchored to", [&] { return anchoredColumn(connectedWall()); },
         "r------"},
        {"column anchored to an unconnected wall", [&] { return anchoredColumn(wall(0, 4)); }, "e-rrrrr"},
    };
    for (const Case& c : cases) {
        palette.select({c.make()});
        EXPECT_EQ(states(), c.states) << c.what;
    }
}

TEST_F(PalettePropertiesTest, AnUnconnectedWallShowsTheClassDefaultsBetweenTheDefaultPlanes) {
    palette.select({wall(0, 4)});
    EXPECT_EQ(palette.value(kConn).value.lVal, 0);
    const auto values = palette.enumValues(kConn);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].first, name(1011));
    EXPECT_EQ(values[1].first, name(1012));
    EXPECT_EQ(text(kHeight), dist(3.0));
    EXPECT_EQ(palette.categories(), std::vector<std::wstring>{name(1010)}) << "one category for all";
}

TEST_F(PalettePropertiesTest, ThePlanesShowTheirElevationAndTheirHeightInTheProject) {
    QelDbProject project;
    const int level = project.addLevel(L"EG", 1.0);
    const std::wstring path = drawingPath();
    ASSERT_EQ(project.addElement(path.c_str(), L"house", {level}), Korv::eOk);
    QelProjectServices::setCurrentProject(&project);
    palette.select({member(QelsDbMember::kColumn, true)});
    EXPECT_EQ(text(kUpper), dist(3.0) + L" (" + dist(4.0) + L")");
    EXPECT_EQ(text(kLower), dist(0.0) + L" (" + dist(1.0) + L")");
    QelProjectServices::setCurrentProject(nullptr);
}

// An object being created is in no drawing yet: reading its connection puts it where the class
// defaults connect it.
TEST_F(PalettePropertiesTest, AnObjectBeingCreatedIsPlacedByItsConnectionWhenItIsRead) {
    QzRegistry_ defaults(L"Ref_Planes\\OPM", KvDb::kForWrite, L"REF_PLANES", true);
    ASSERT_TRUE(defaults.setDouble(L"QelCollumn_OffBottom", 0.5));
    ASSERT_TRUE(defaults.setDouble(L"QelBeam_OffTop", -0.3));
    struct Case {
        QelsDbMember::MemberType type;
        double z;
    } cases[] = {{QelsDbMember::kColumn, 0.5}, {QelsDbMember::kBeam, 2.7}};
    for (const Case& c : cases) {
        newDrawing(); // each object is created by a command of its own
        QelsDbMember created;
        ASSERT_EQ(created.set(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0), c.type), Korv::eOk);
        palette.selectMemoryObjects({&created});
        EXPECT_EQ(palette.value(kConn).value.lVal, 1);
        EXPECT_NEAR(created.location().z, c.z, 1e-9) << c.type;
        palette.selectMemoryObjects({});
    }
}

TEST_F(PalettePropertiesTest, AnOffsetThatLeavesNoHeightIsRefusedAndAValidOneApplied) {
    const KvDbObjectId column = member(QelsDbMember::kColumn, true, -0.2);
    palette.select({column});
    EXPECT_EQ(text(kHeight), dist(2.8));

    ASSERT_EQ(palette.setValue(kOffUp, _variant_t(L"-3.5")), kvopm::PaletteStatus::kOk);
    EXPECT_EQ(text(kOffUp), dist(-0.2)) << "the object keeps its connection";
    EXPECT_EQ(text(kHeight), dist(2.8));
    double stored = 99.0;
    QzRegistry_(L"Ref_Planes\\OPM", KvDb::kForRead, L"REF_PLANES", true).getDouble(L"QelCollumn_OffTop", stored, L"99");
    EXPECT_NE(stored, -3.5) << "nor is it stored as the columns' default";

    // Text that is no distance, or a distance no drawing holds, is ignored like it.
    for (const wchar_t* typed : {L"no distance", L"-1e308", L"1e11"}) {
        ASSERT_EQ(palette.setValue(kOffUp, _variant_t(typed)), kvopm::PaletteStatus::kOk);
        EXPECT_EQ(text(kOffUp), dist(-0.2)) << kv::toUtf8(typed);
    }

    ASSERT_EQ(palette.setValue(kOffUp, _variant_t(L"-0.5")), kvopm::PaletteStatus::kOk);
    EXPECT_EQ(text(kHeight), dist(2.5));
    Manager* pm = manager();
    ASSERT_NE(pm, nullptr);
    Manager::ConnexInfo info;
    EXPECT_TRUE(pm->getConnexInfo(column, info, true));
    pm->close();
    EXPECT_NEAR(info.topOffset, -0.5, 1e-9);
}

TEST_F(PalettePropertiesTest, AligningABeamToTheLowerPlaneZeroesItsLowerOffset) {
    palette.select({member(QelsDbMember::kBeam, true, -0.3)});
    EXPECT_EQ(text(kOffLow), dist(0.0)) << "aligned to the upper plane";
    ASSERT_EQ(palette.setValue(kAdjust, _variant_t(0L)), kvopm::PaletteStatus::kOk);
    EXPECT_EQ(palette.value(kAdjust).value.lVal, 0);
    EXPECT_EQ(text(kOffUp), dist(0.0));
    EXPECT_EQ(text(kOffLow), dist(0.0));
    EXPECT_EQ(states(), "eerrre-") << "now only the lower offset counts";
}

// The entry has no name of its own: the palette knows it by the empty one.
TEST_F(PalettePropertiesTest, TheIllustrationFollowsTheMemberTypeAndItsButton) {
    auto picture = [&](const KvDbObjectId& id) {
        palette.select({id});
        const kvopm::PaletteValue v = palette.value(L"");
        EXPECT_EQ(v.value.vt, VT_DISPATCH);
        return v.value.vt == VT_DISPATCH ? static_cast<void*>(v.value.pdispVal) : nullptr;
    };
    void* column = picture(member(QelsDbMember::kColumn, false));
    EXPECT_EQ(JnUiOPMImage::loadedBitmap(), 1020u);
    void* beam = picture(member(QelsDbMember::kBeam, false));
    EXPECT_EQ(JnUiOPMImage::loadedBitmap(), 1022u);
    EXPECT_NE(beam, column) << "another bitmap is loaded";
    void* column2 = picture(member(QelsDbMember::kColumn, false));
    EXPECT_EQ(picture(member(QelsDbMember::kColumn, false)), column2) << "the same bitmap is not loaded again";
    EXPECT_TRUE(palette.isEnabled(L""));

    VARIANT off;
    VariantInit(&off);
    off.vt = VT_BOOL;
    off.boolVal = VARIANT_FALSE;
    EXPECT_TRUE(JnUiOPMImage::illustrationButton(off, nullptr, 0));
    EXPECT_FALSE(palette.isEnabled(L""));
    palette.select({wall(0, 4)});
    EXPECT_FALSE(palette.isEnabled(L"")) << "off for every object";
    bool stored = true;
    QzRegistry_(L"Ref_Planes\\Dialog", KvDb::kForRead, CString(), false).getBool(L"Show Illustration", stored, L"1");
    EXPECT_FALSE(stored) << "and after the next start";

    off.boolVal = VARIANT_TRUE;
    EXPECT_TRUE(JnUiOPMImage::illustrationButton(off, nullptr, 0));
    EXPECT_TRUE(palette.isEnabled(L""));
}

TEST_F(PalettePropertiesTest, TheEntriesComeAndGoWithThePlugin) {
    QelDynamicPropertyRegistry* registry = QelDynamicPropertyRegistry::get(false);
    ASSERT_NE(registry, nullptr);
    for (DISPID id = 59; id <= 65; ++id) EXPECT_EQ(registry->flagsOf(L"QelDbEntity", id), 7) << id;
    for (const wchar_t* cls : {L"QelDbWall", L"QelsDbMember", L"QelDbSlab", L"QelDbCurtainWallLayout"})
        EXPECT_EQ(registry->flagsOf(cls, 66), 7);
    EXPECT_EQ(registry->flagsOf(L"QelDbEntity", 66), -1) << "the illustration only for its four classes";
    zeva::planes::removePaletteEntries();
    EXPECT_EQ(registry->flagsOf(L"QelDbEntity", 59), -1);
    EXPECT_EQ(registry->flagsOf(L"QelDbWall", 66), -1);
    zeva::planes::registerPaletteEntries(); // as the plug-in left them
}

} // namespace

namespace {

// An object whose connection its anchor's object governs takes no connection of its own from the
// palette, nor from the manager's placement: the wall it hangs on decides.
TEST_F(PalettePropertiesTest, AnAnchoredObjectKeepsTheConnectionOfWhatItIsAnchoredTo) {
    const KvDbObjectId column = anchoredColumn(connectedWall());
    palette.select({column});
    EXPECT_EQ(palette.value(kConn).value.lVal, 1) << "connected through its anchor";
    // Whatever the palette lets through, the answer does not matter here: nothing may change.
    (void)palette.setValue(kConn, _variant_t(0L));
    (void)palette.setValue(kOffUp, _variant_t(L"-0.5"));
    Manager* pm = manager(KvDb::kForRead);
    ASSERT_NE(pm, nullptr);
    bool viaAnchor = false;
    EXPECT_TRUE(pm->isConnected(column, viaAnchor));
    EXPECT_TRUE(viaAnchor);
    EXPECT_EQ(pm->connectionCount(), 1u) << "only the wall has a record";
    pm->close();
    QelsDbMember* m = nullptr;
    ASSERT_EQ(kvdbOpenObject(m, column, KvDb::kForRead), Korv::eOk);
    EXPECT_NEAR(m->endPoint().z, 2.0, 1e-9) << "the column is where it was";
    m->close();
    palette.select({column});
    EXPECT_EQ(states(), "r------");
}

} // namespace
