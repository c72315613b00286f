// Stamps of exported spaces and zones: frames measured from the source stamps, the
// stamp's scale and attribute layout, its "<set>:<property>" attributes filled from
// the space's property sets, the stamp definition and text style made once, and the
// leader from the room to its stamp.
#include <gtest/gtest.h>

#include <cwctype>

#include "../src/export/JnDbExportManagerImp.h"
#include "QntTestUtil.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaQuantitiesDb/JnDbExportManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbDispField.h"
#include "ZevaQuantitiesDb/ZevaDbDispProps.h"
#include "kvdb/KvDbAttribute.h"
#include "kvdb/KvDbLeader.h"
#include "qelarch/QelDbMvBlock.h"
#include "qelarch/QelDbSpace.h"

namespace {

std::wstring upper(std::wstring t) {
    for (wchar_t& c : t) c = static_cast<wchar_t>(std::towupper(c));
    return t;
}

struct ExportStampTest : QntTest {
    testkit::DwgManagerDouble manager;
    void SetUp() override {
        QntTest::SetUp();
        setUpPlanDrawing();
        manager.currentDrawing = L"C:\\plans\\export_stamps.dwg";
    }
    JnDbExportManagerImp* imp() const { return static_cast<JnDbExportManagerImp*>(JnDbExportManager::instance()); }
    KvDbObjectId room(double x, const wchar_t* number, bool stampOnStart) {
        auto* r = new ZevaDbAreaRoom;
        r->setProfile(qnttest::boxProfile(x, 0, 4, 3));
        r->setRoomNumber(number);
        r->setStartPoint(KvGePoint2d(x, 0));
        r->setPositionOffset(stampOnStart ? KvGeVector2d(x, 0) : KvGeVector2d(x + 2, 1.5));
        return add(r);
    }
    JnDbExportOptions options(uint32_t stamps) const {
        JnDbExportOptions o;
        o.material = 2;
        o.nonAssociative = 1;
        o.display = 1;
        o.stampRoom = stamps;
        o.stampGroup = 1;
        return o;
    }
    KvDbObjectId spaceOf(KvDbObjectId roomId) {
        const KvArray<KvDbObjectId> spaces = jnexport::objectsOf(QelDbSpace::desc());
        for (int i = 0; i < spaces.length(); ++i) {
            KvDbObjectId source;
            if (imp()->readExportSource(spaces[i], source) && source == roomId) return spaces[i];
        }
        return KvDbObjectId();
    }
    KvDbObjectId stampOf(KvDbObjectId roomId) {
        const KvArray<KvDbObjectId> stamps = jnexport::objectsOf(QelDbMvBlockRef::desc());
        for (int i = 0; i < stamps.length(); ++i) {
            KvDbObjectId source;
            if (imp()->readExportSource(stamps[i], source) && source == roomId) return stamps[i];
        }
        return KvDbObjectId();
    }
    // The heights of the room's stamp fields 0 and 1.
    void fieldHeights(KvDbObjectId roomId, double& h0, double& h1) {
        KvDbEntity* r = nullptr;
        ASSERT_EQ(kvdbOpenObject(r, roomId, KvDb::kForRead), Korv::eOk);
        QelDbDispProps* props = nullptr;
        imp()->getPlanDisplayProps(r, props);
        r->close();
        ASSERT_NE(props, nullptr);
        const auto* roomProps = ZevaDbDispPropsAreaRoom::cast(props);
        ASSERT_NE(roomProps, nullptr);
        h0 = roomProps->fieldPropsAt(0)->height();
        h1 = roomProps->fieldPropsAt(1)->height();
        props->close();
    }
};

TEST_F(ExportStampTest, StampTakesTheFrameSizeAndLaysItsAttributesOutInIt) {
    const KvDbObjectId r = room(0, L"1.05", false);
    JnDbExportOptions plain = options(1);
    ASSERT_EQ(JnDbExportManager::instance()->exportAreas(&plain), 0);
    KvArray<KvDbObjectId> rooms;
    rooms.append(r);
    imp()->collectStampFrames(rooms, KvArray<KvDbObjectId>());
    ASSERT_EQ(imp()->stampFrames().count(r), 1u);
    const JnDbExportManagerImp::Frame frame = imp()->stampFrames().at(r);
    const double w = frame.hi.x - frame.lo.x, h = frame.hi.y - frame.lo.y;
    ASSERT_GT(w, 1e-9);
    ASSERT_GT(h, 1e-9);
    imp()->createStamp(r, spaceOf(r));
    const KvDbObjectId stampId = stampOf(r);
    ASSERT_FALSE(stampId.isNull());
    double h0 = 0, h1 = 0;
    fieldHeights(r, h0, h1);
    QelDbMvBlockRef* stamp = nullptr;
    ASSERT_EQ(kvdbOpenObject(stamp, stampId, KvDb::kForRead), Korv::eOk);
    EXPECT_NEAR(stamp->scaleFactors().sx, w, 1e-9);
    EXPECT_NEAR(stamp->scaleFactors().sy, h, 1e-9);
    EXPECT_NEAR(stamp->scaleFactors().sz, 1.0, 1e-12);
    ASSERT_GE(stamp->numAttributeContainers(), 1);
    ASSERT_EQ(stamp->numAttributes(0), 4) << "two from the definition, two made";
    const KvGeMatrix3d toBlock = stamp->blockTransform().inverse();
    const double total = h0 + h1;
    const double heights[2] = {h0, h1};
    double y = 0.72 * total;
    const std::wstring props[2] = {imp()->spaceAreasNumberProperty, imp()->spaceAutoProperty};
    for (int k = 0; k < 2; ++k) {
        std::wstring tag, prompt;
        const KvDbAttribute* attribute = nullptr;
        ASSERT_EQ(stamp->getAttribute(0, 2 + k, tag, prompt, attribute), Korv::eOk);
        EXPECT_EQ(upper(tag), upper(imp()->spaceSetName + L":" + props[k]));
        y -= 1.44 * heights[k];
        const KvGePoint3d at = toBlock * attribute->position();
        EXPECT_NEAR(at.x, -0.45, 1e-9) << k;
        EXPECT_NEAR(at.y, (y + 0.22 * heights[k]) / h, 1e-9) << k;
        EXPECT_NEAR(attribute->height(), heights[k] / h, 1e-9);
    }
    // The areas number comes from the space's property set.
    std::wstring tag, prompt;
    const KvDbAttribute* number = nullptr;
    ASSERT_EQ(stamp->getAttribute(0, 2, tag, prompt, number), Korv::eOk);
    EXPECT_EQ(std::wstring(number->textStringConst()), L"1.05");
    stamp->close();
}

TEST_F(ExportStampTest, ExportMakesStampsAndLeadersOnceAndTheDefinitionAndTextStyleAreReused) {
    const KvDbObjectId onStart = room(0, L"1", true);
    room(10, L"2", false);
    JnDbExportOptions o = options(0);
    ASSERT_EQ(JnDbExportManager::instance()->exportAreas(&o), 0);
    EXPECT_EQ(jnexport::objectsOf(QelDbMvBlockRef::desc()).length(), 2);
    const KvArray<KvDbObjectId> leaders = jnexport::objectsOf(KvDbLeader::desc());
    ASSERT_EQ(leaders.length(), 2);
    bool found = false;
    for (int i = 0; i < leaders.length(); ++i) {
        KvDbObjectId source;
        if (!imp()->readExportSource(leaders[i], source) || source != onStart) continue;
        KvDbLeader* leader = nullptr;
        ASSERT_EQ(kvdbOpenObject(leader, leaders[i], KvDb::kForRead), Korv::eOk);
        EXPECT_FALSE(leader->hasArrowHead());
        ASSERT_EQ(leader->numVertices(), 2);
        EXPECT_NEAR(leader->vertexAt(0).y, -0.0001, 1e-12) << "a stamp on the start point: the leader starts below";
        EXPECT_NEAR(leader->vertexAt(1).y, 0.0, 1e-12);
        EXPECT_EQ(leader->annotationObjId(), stampOf(onStart));
        leader->close();
        found = true;
    }
    EXPECT_TRUE(found);
    ASSERT_EQ(JnDbExportManager::instance()->exportAreas(&o), 0);
    EXPECT_EQ(jnexport::objectsOf(QelDbMvBlockRef::desc()).length(), 2);
    EXPECT_EQ(jnexport::objectsOf(KvDbLeader::desc()).length(), 2);
    KvDbTextStyleTable* styles = nullptr;
    ASSERT_EQ(db->getTextStyleTable(styles, KvDb::kForRead), Korv::eOk);
    EXPECT_TRUE(styles->has(L"Arial_1"));
    styles->close();
    QelDict definitions(qelarch::styleDictionaryName(QelDbMvBlockDef::desc()), QelDbMvBlockDef::desc(), db.get());
    std::vector<std::wstring> names;
    KvDbObjectIdArray ids;
    ASSERT_EQ(definitions.getNameList(names, ids), Korv::eOk);
    EXPECT_EQ(names, std::vector<std::wstring>{imp()->spaceStampName}) << "one definition, reused";
    // Stamps erased on request, the spaces stay.
    JnDbExportOptions erase = options(2);
    ASSERT_EQ(JnDbExportManager::instance()->exportAreas(&erase), 0);
    EXPECT_EQ(jnexport::objectsOf(QelDbMvBlockRef::desc()).length(), 0);
    EXPECT_EQ(jnexport::objectsOf(KvDbLeader::desc()).length(), 0);
    EXPECT_EQ(jnexport::objectsOf(QelDbSpace::desc()).length(), 2);
}

TEST_F(ExportStampTest, ASourceWithoutFrameGetsScaleOneAndAttributesAtXZero) {
    const KvDbObjectId r = room(0, L"7", false);
    JnDbExportOptions plain = options(1);
    ASSERT_EQ(JnDbExportManager::instance()->exportAreas(&plain), 0);
    imp()->createStamp(r, spaceOf(r));
    QelDbMvBlockRef* stamp = nullptr;
    ASSERT_EQ(kvdbOpenObject(stamp, stampOf(r), KvDb::kForRead), Korv::eOk);
    EXPECT_NEAR(stamp->scaleFactors().sx, 1.0, 1e-12);
    EXPECT_NEAR(stamp->scaleFactors().sy, 1.0, 1e-12);
    double h0 = 0, h1 = 0;
    fieldHeights(r, h0, h1);
    std::wstring tag, prompt;
    const KvDbAttribute* first = nullptr;
    ASSERT_EQ(stamp->getAttribute(0, 2, tag, prompt, first), Korv::eOk);
    const KvGePoint3d at = stamp->blockTransform().inverse() * first->position();
    EXPECT_NEAR(at.x, 0.0, 1e-9);
    EXPECT_NEAR(at.y, 0.72 * (h0 + h1) - 1.44 * h0 + 0.22 * h0, 1e-9);
    stamp->close();
}

} // namespace
