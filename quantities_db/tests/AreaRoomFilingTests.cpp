// Filing of area rooms: the current format field by field through a saved
// drawing, hand-made streams of older formats, newer and damaged streams, and
// lists too long for their filed counts.
#include <cmath>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "QntTestUtil.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbEntity.h"
#include "kvge/KvGePoint3d.h"
#include "kvge/KvGeScale3d.h"
#include "kvge/KvGeVector3d.h"
#include "qelprofile/QelGeProfileFiling.h"
#include "qelprofile/QelGeRing.h"

namespace {

using SubArea = JnDbAreaRoomData::SubAreaData;

// A room whose filed data a test may write by hand (older or damaged streams).
class RawRoom : public ZevaDbAreaRoom {
public:
    KV_DECLARE_MEMBERS(RawRoom);
    std::function<void(KvDbDwgFiler*)> raw;
    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* f) const override {
        if (!raw) return ZevaDbAreaRoom::dwgOutFields(f);
        if (Korv::ErrorStatus es = QelDbGeo::dwgOutFields(f); es != Korv::eOk) return es;
        raw(f);
        return f->filerStatus();
    }
};
KV_DEFINE_MEMBERS_CREATABLE(RawRoom, ZevaDbAreaRoom, 0, 0, 0, nullptr, nullptr)

// Counts what is written and reads nothing.
class CountingFiler : public KvDbDwgFiler {
public:
    int writes = 0;
    KvDb::FilerType filerType() const override { return KvDb::kCopyFiler; }
    Korv::ErrorStatus readBool(bool*) override { return Korv::eEndOfFile; }
    Korv::ErrorStatus writeBool(bool) override {
        ++writes;
        return Korv::eOk;
    }
    Korv::ErrorStatus readBoolean(Korv::Boolean*) override { return Korv::eEndOfFile; }
    Korv::ErrorStatus writeBoolean(Korv::Boolean) override {
        ++writes;
        return Korv::eOk;
    }
    Korv::ErrorStatus readInt8(Korv::Int8*) override { return Korv::eEndOfFile; }
    Korv::ErrorStatus writeInt8(Korv::Int8) override {
        ++writes;
        return Korv::eOk;
    }
    Korv::ErrorStatus readUInt8(Korv::UInt8*) override { return Korv::eEndOfFile; }
    Korv::ErrorStatus writeUInt8(Korv::UInt8) override {
        ++writes;
        return Korv::eOk;
    }
    Korv::ErrorStatus readInt16(Korv::Int16*) override { return Korv::eEndOfFile; }
    Korv::ErrorStatus writeInt16(Korv::Int16) override {
        ++writes;
        return Korv::eOk;
    }
    Korv::ErrorStatus readUInt16(Korv::UInt16*) override { return Korv::eEndOfFile; }
    Korv::ErrorStatus writeUInt16(Korv::UInt16) override {
        ++writes;
        return Korv::eOk;
    }
    Korv::ErrorStatus readInt32(Korv::Int32*) override { return Korv::eEndOfFile; }
    Korv::ErrorStatus writeInt32(Korv::Int32) override {
        ++writes;
        return Korv::eOk;
    }
    Korv::ErrorStatus readUInt32(Korv::UInt32*) override { return Korv::eEndOfFile; }
    Korv::ErrorStatus writeUInt32(Korv::UInt32) override {
        ++writes;
        return Korv::eOk;
    }
    Korv::ErrorStatus readInt64(Korv::Int64*) override { return Korv::eEndOfFile; }
    Korv::ErrorStatus writeInt64(Korv::Int64) override {
        ++writes;
        return Korv::eOk;
    }
    Korv::ErrorStatus readUInt64(Korv::UInt64*) override { return Korv::eEndOfFile; }
    Korv::ErrorStatus writeUInt64(Korv::UInt64) override {
        ++writes;
        return Korv::eOk;
    }
    Korv::ErrorStatus readDouble(double*) override { return Korv::eEndOfFile; }
    Korv::ErrorStatus writeDouble(double) override {
        ++writes;
        return Korv::eOk;
    }
    Korv::ErrorStatus readString(wchar_t**) override { return Korv::eEndOfFile; }
    Korv::ErrorStatus readString(std::wstring&) override { return Korv::eEndOfFile; }
    Korv::ErrorStatus writeString(const wchar_t*) override {
        ++writes;
        return Korv::eOk;
    }
    Korv::ErrorStatus readBChunk(ads_binary*) override { return Korv::eEndOfFile; }
    Korv::ErrorStatus writeBChunk(const ads_binary&) override {
        ++writes;
        return Korv::eOk;
    }
    Korv::ErrorStatus readBytes(void*, uint64_t) override { return Korv::eEndOfFile; }
    Korv::ErrorStatus writeBytes(const void*, uint64_t) override {
        ++writes;
        return Korv::eOk;
    }
    Korv::ErrorStatus readKvDbHandle(KvDbHandle*) override { return Korv::eEndOfFile; }
    Korv::ErrorStatus writeKvDbHandle(const KvDbHandle&) override {
        ++writes;
        return Korv::eOk;
    }
    Korv::ErrorStatus readSoftPointerId(KvDbSoftPointerId*) override { return Korv::eEndOfFile; }
    Korv::ErrorStatus writeSoftPointerId(const KvDbSoftPointerId&) override {
        ++writes;
        return Korv::eOk;
    }
    Korv::ErrorStatus readHardPointerId(KvDbHardPointerId*) override { return Korv::eEndOfFile; }
    Korv::ErrorStatus writeHardPointerId(const KvDbHardPointerId&) override {
        ++writes;
        return Korv::eOk;
    }
    Korv::ErrorStatus readSoftOwnershipId(KvDbSoftOwnershipId*) override { return Korv::eEndOfFile; }
    Korv::ErrorStatus writeSoftOwnershipId(const KvDbSoftOwnershipId&) override {
        ++writes;
        return Korv::eOk;
    }
    Korv::ErrorStatus readHardOwnershipId(KvDbHardOwnershipId*) override { return Korv::eEndOfFile; }
    Korv::ErrorStatus writeHardOwnershipId(const KvDbHardOwnershipId&) override {
        ++writes;
        return Korv::eOk;
    }
    Korv::ErrorStatus readPoint2d(KvGePoint2d*) override { return Korv::eEndOfFile; }
    Korv::ErrorStatus writePoint2d(const KvGePoint2d&) override {
        ++writes;
        return Korv::eOk;
    }
    Korv::ErrorStatus readPoint3d(KvGePoint3d*) override { return Korv::eEndOfFile; }
    Korv::ErrorStatus writePoint3d(const KvGePoint3d&) override {
        ++writes;
        return Korv::eOk;
    }
    Korv::ErrorStatus readVector2d(KvGeVector2d*) override { return Korv::eEndOfFile; }
    Korv::ErrorStatus writeVector2d(const KvGeVector2d&) override {
        ++writes;
        return Korv::eOk;
    }
    Korv::ErrorStatus readVector3d(KvGeVector3d*) override { return Korv::eEndOfFile; }
    Korv::ErrorStatus writeVector3d(const KvGeVector3d&) override {
        ++writes;
        return Korv::eOk;
    }
    Korv::ErrorStatus readScale3d(KvGeScale3d*) override { return Korv::eEndOfFile; }
    Korv::ErrorStatus writeScale3d(const KvGeScale3d&) override {
        ++writes;
        return Korv::eOk;
    }
};

QelGeRing polygon(std::initializer_list<KvGePoint2d> points, std::initializer_list<double> bulges = {}) {
    KvArray<KvGePoint2d> pts;
    for (const KvGePoint2d& p : points) pts.append(p);
    KvArray<double> b;
    for (double v : bulges) b.append(v);
    return QelGeRing(pts, b);
}

QelGeProfile rectOutline(double w, double h) { return qnttest::profileOf({polygon({{0, 0}, {w, 0}, {w, h}, {0, h}})}); }

void expectSameProfile(const QelGeProfile& a, const QelGeProfile& b, const char* what) {
    ASSERT_EQ(a.numRings(), b.numRings()) << what;
    for (int i = 0; i < a.numRings(); ++i) {
        EXPECT_EQ(a.ringAt(i)->numSegments(), b.ringAt(i)->numSegments()) << what;
        EXPECT_NEAR(a.ringAt(i)->area(), b.ringAt(i)->area(), 1e-12) << what;
        EXPECT_NEAR(a.ringAt(i)->length(), b.ringAt(i)->length(), 1e-12) << what;
    }
}

template <class T>
QzArray<T> qz(std::initializer_list<T> values) {
    QzArray<T> a;
    for (const T& v : values) a.Add(v);
    return a;
}
template <class T>
KvArray<T> kvList(std::initializer_list<T> values) {
    KvArray<T> a;
    for (const T& v : values) a.append(v);
    return a;
}

struct RoomFilingTest : QntTest {
    void SetUp() override {
        QntTest::SetUp();
        RawRoom::rxInit();
        kvrxBuildClassHierarchy();
    }
    void TearDown() override {
        RawRoom::rxUninit();
        QntTest::TearDown();
    }
    KvDbObjectId line(double x) { return add(new KvDbLine(KvGePoint3d(x, 0, 0), KvGePoint3d(x, 1, 0))); }
    // Saves, reopens and opens the object of `handle` for read (null when it is no room).
    KvDbObject* reopenObject(const KvDbHandle& handle) {
        saveAndReopen();
        KvDbObjectId id;
        EXPECT_EQ(db->getKvDbObjectId(id, false, handle), Korv::eOk);
        KvDbObject* obj = nullptr;
        EXPECT_EQ(kvdbOpenObject(obj, id, KvDb::kForRead), Korv::eOk);
        return obj;
    }
};

// A stream of format version v, as the releases of that format wrote it.
// What a hand-made stream varies beyond its version.
struct StreamExtras {
    KvDbHandle wallHandle;    // filed for a null wall
    KvDbHandle subWallHandle; // when set, the sub-area has one null bounding id with this handle
    KvDbObjectId style;
    Korv::UInt8 attrKind = 1;
};

void writeOldRoom(KvDbDwgFiler* f, short v, const KvDbObjectId& wall, short framework = 80,
                  const StreamExtras& extras = StreamExtras()) {
    f->writeInt16(framework);
    if (framework >= 20 && framework <= 29) f->writeBool(true);
    f->writeInt16(v);
    (void)qelDwgOutProfile(f, rectOutline(4, 3));
    (void)qelDwgOutProfile(f, QelGeProfile());
    f->writeHardPointerId(extras.style);
    f->writePoint2d(KvGePoint2d(1, 1));
    if (v >= 2) f->writePoint2d(KvGePoint2d(2, 2));
    f->writeString(L"EG");
    if (v >= 7) f->writeString(L"EG-c");
    if (v >= 9) f->writeSoftPointerId(KvDbObjectId());
    if (v >= 7) f->writeDouble(2.5);
    if (v >= 23) f->writeBoolean(0);
    if (v >= 24) f->writeBoolean(0);
    f->writeUInt16(1);
    f->writeSoftPointerId(wall);
    if (v >= 13) {
        f->writeUInt16(1);
        f->writeSoftPointerId(KvDbObjectId());
        f->writeUInt16(1);
        f->writeKvDbHandle(wall.isNull() ? extras.wallHandle : wall.handle());
    }
    if (v >= 15) {
        f->writeUInt16(1);
        f->writeKvDbHandle(KvDbHandle());
    }
    if (v >= 16) {
        f->writeUInt32(1);
        f->writeUInt32(0);
    }
    f->writeUInt16(80);
    f->writeInt8('a');
    for (const wchar_t* t : {L"1.01", L"Bad", L"*", L"NF*", L"Wohnen", L"NF 1", L"Fliese", L"u", L"f"})
        f->writeString(t);
    f->writeBoolean(0);
    if (v >= 5) {
        f->writeDouble(3.0);
    } else {
        f->writeUInt16(3);
    }
    f->writeDouble(0.02);
    f->writeString(L"Main");
    f->writeUInt16(1);
    f->writeUInt16(1); // one free attribute
    f->writeString(L"Boden");
    f->writeString(L"Eiche");
    if (v >= 6) f->writeUInt8(extras.attrKind);
    if (v >= 10) f->writeUInt16(7);
    f->writeUInt16(1); // one sub-area
    f->writeString(L"Schacht");
    f->writeUInt16(100);
    f->writeInt8('-');
    f->writeUInt16(0);
    if (v >= 2) (void)qelDwgOutProfile(f, rectOutline(1, 1));
    if (v >= 3) f->writePoint2d(KvGePoint2d(0.5, 0.5));
    (void)qelDwgOutProfile(f, QelGeProfile());
    const Korv::UInt16 subIds = extras.subWallHandle.isNull() ? 0 : 1;
    f->writeUInt16(subIds);
    if (subIds) f->writeSoftPointerId(KvDbObjectId());
    if (v >= 13) {
        f->writeUInt16(subIds);
        if (subIds) f->writeSoftPointerId(KvDbObjectId());
        f->writeUInt16(subIds);
        if (subIds) f->writeKvDbHandle(extras.subWallHandle);
    }
    if (v >= 15) f->writeUInt16(0);
    if (v >= 17) f->writeUInt32(0);
    f->writeBoolean(1);
    f->writeVector2d(KvGeVector2d(0.1, 0.2));
    if (v >= 11) f->writeInt16(3);
    if (v >= 20) f->writeUInt16(0);
    if (v >= 21) {
        f->writeBool(false);
        f->writeUInt16(0);
    }
    f->writeVector2d(KvGeVector2d(0.3, 0.4));
    f->writeBoolean(0);
    if (v >= 4) f->writeBoolean(1);
    if (v >= 8) f->writeDouble(0.5);
    if (v >= 12) f->writeString(L"Stein*");
    if (v >= 14) f->writeUInt16(0);
    if (v >= 18) f->writeUInt16(2);
    if (v >= 19) {
        f->writeBool(false);
        f->writeInt16(4);
        for (double d : {0.01, 0.0, 0.01, 0.0}) f->writeDouble(d);
    }
    if (v >= 22) f->writeUInt16(1);
}

TEST_F(RoomFilingTest, CurrentFormatRoundTripsFieldByField) {
    const KvDbObjectId wall = line(0), subWall = line(5);
    KvDbDatabase other; // an attached drawing: its objects are filed as null ids
    KvDbObjectId foreign;
    {
        KvDbBlockTableRecord* ms = nullptr;
        ASSERT_EQ(kvdbOpenObject(ms, other.modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        auto* l = new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
        ASSERT_EQ(ms->appendKvDbEntity(foreign, l), Korv::eOk);
        l->close();
        ms->close();
    }
    const KvDbHandle foreignHandle = foreign.handle();

    auto* room = new ZevaDbAreaRoom;
    const QelGeProfile outline = qnttest::profileOf(
        {polygon({{0, 0}, {4, 0}, {4, 3}, {0, 3}}, {0.0, 0.5, 0.0, -0.25}), polygon({{1, 1}, {1, 2}, {2, 2}, {2, 1}})});
    room->setProfile(outline);
    room->setRoomNumber(L"1.01");
    room->setDescription(L"Wohnen");
    room->setRoomType(L"Aufenthalt");
    room->setAccountability(75);
    room->setSector(L'b');
    room->setUsageType(L"NF 1");
    room->setDetailedUsage(L"1-Wohnen");
    room->setNFADivision(L"NF");
    room->setFloorFinish(L"Parkett");
    room->setIsFixedReduction(true);
    room->setPropReduction(2.5);
    room->setFixedReduction(0.015);
    room->setIsGlobalFixedReduction(false);
    room->setFixedReductionByEdgesArray(qz({0.015, 0.0, 0.02, 0.0}));
    room->setTLUF(L"tluf");
    room->setTLFF(L"tlff");
    JnDbAreaRoomData::FreeAttr attr;
    attr.name = L"Boden";
    attr.value = L"Eiche";
    attr.kind = 1;
    attr.index = 4;
    room->setFreeAttributes(qz({attr}));
    room->setStartPoint(KvGePoint2d(1, 2));
    room->setInsertPoint(KvGePoint2d(2, 1));
    room->setIsAutomatic(true);
    room->setConsiderBoundSpaces(false);
    // A wall of this drawing and one of an attached drawing.
    room->setRoomWalls(kvList({wall, foreign}), qz({KvDbHandle(), KvDbHandle(0x55)}),
                       qz({QzArray<KvDbHandle>(), qz({KvDbHandle(0x55), KvDbHandle(0x57)})}));
    room->setRoomWallsHandles();
    room->setWallsXRefs(kvList({KvDbObjectId(), db->modelSpaceId()}));
    room->setPositionOffset(KvGeVector2d(0.5, -0.5));
    room->setCreationLevel(L"EG");
    room->setCreationLevelId(db->modelSpaceId());
    room->setCreationElevation(3.25);
    room->setHeight(ZevaDbAreaRoom::HeightLimit::kAbove150);
    room->setMainAreaName(L"Hauptfläche");
    SubArea sub;
    sub.name = L"Schacht";
    sub.sign = '+';
    sub.accountability = 25;
    sub.heightLimit = SubArea::kAbove150;
    sub.profile = rectOutline(1, 2);
    sub.insPoint = KvGePoint2d(0.5, 0.5);
    sub.ids = kvList({subWall, foreign});
    sub.setHandles();
    sub.xRefIds = kvList({KvDbObjectId(), db->modelSpaceId()});
    sub.xRefHandles = qz({KvDbHandle(), KvDbHandle(0x55)});
    sub.refPathArray = qz({QzArray<KvDbHandle>(), qz({KvDbHandle(0x55)})});
    sub.positionOffset = KvGeVector2d(0.25, 0.75);
    sub.index = -1;
    sub.fixedReductionByEdgesArray = qz({0.01, 0.01, 0.01, 0.01});
    sub.isDormerSubArea = true;
    sub.refurbishClassification = 2;
    room->setSubAreas(qz({sub, SubArea()}));
    room->setDirty(true);
    room->setSkipColumns(true);
    room->setDefRotation(0.75);
    room->setSurfMaterialStyle(L"Putz");
    // Layout lists of unequal lengths: the missing entries file as origin and identity.
    room->setDisPosArray(qz({kvList({KvGePoint3d(1, 1, 0), KvGePoint3d(2, 2, 0)})}));
    room->setDisStartArray(qz({kvList({KvGePoint2d(0, 1)})}));
    room->setDisEndArray(qz({kvList({KvGePoint2d(3, 1), KvGePoint2d(4, 1)})}));
    room->setDisLabelMatArray(qz({qz({KvGeMatrix3d::translation(KvGeVector3d(1, 2, 0))})}));
    room->setDisRPosArray(qz({kvList({KvGePoint3d(5, 5, 0)})}));
    room->setCollectionType(ZevaDbAreaRoom::kDin277_2005);
    room->setRefurbishClassification(ZevaDbAreaRoom::kRefurbishClass2);
    const KvDbHandle wallHandle = wall.handle(), subWallHandle = subWall.handle();
    const KvDbObjectId roomId = add(room);
    const KvDbHandle roomHandle = roomId.handle();

    KvDbObject* obj = reopenObject(roomHandle);
    ZevaDbAreaRoom* back = ZevaDbAreaRoom::cast(obj);
    ASSERT_NE(back, nullptr);
    expectSameProfile(back->profile(), outline, "outline with arcs and a hole");
    EXPECT_EQ(std::wstring(back->roomNumber().GetString()), L"1.01");
    EXPECT_EQ(std::wstring(back->description().GetString()), L"Wohnen");
    EXPECT_EQ(std::wstring(back->roomType().GetString()), L"Aufenthalt");
    EXPECT_EQ(back->accountability(), 75);
    EXPECT_EQ(back->sector(), L'b');
    EXPECT_EQ(std::wstring(back->usageType().GetString()), L"NF 1");
    EXPECT_EQ(std::wstring(back->detailedUsage().GetString()), L"1-Wohnen");
    EXPECT_EQ(std::wstring(back->NFADivision().GetString()), L"NF");
    EXPECT_EQ(std::wstring(back->floorFinish().GetString()), L"Parkett");
    EXPECT_TRUE(back->isFixedReduction());
    EXPECT_EQ(back->propReduction(), 2.5);
    EXPECT_EQ(back->fixedReduction(), 0.015);
    EXPECT_FALSE(back->isGlobalFixedReduction());
    EXPECT_TRUE(back->fixedReductionByEdgesArray() == qz({0.015, 0.0, 0.02, 0.0}));
    EXPECT_EQ(std::wstring(back->tluf().GetString()), L"tluf");
    EXPECT_EQ(std::wstring(back->tlff().GetString()), L"tlff");
    ASSERT_EQ(back->freeAttributes().GetSize(), 1);
    EXPECT_TRUE(back->freeAttributes()[0] == attr);
    EXPECT_EQ(back->startPoint(), KvGePoint2d(1, 2));
    EXPECT_EQ(back->insertPoint(), KvGePoint2d(2, 1));
    EXPECT_TRUE(back->getIsAutomatic());
    EXPECT_FALSE(back->considerBoundSpaces());

    KvArray<KvDbObjectId> walls;
    back->getRoomWalls(walls);
    ASSERT_EQ(walls.length(), 2);
    EXPECT_EQ(walls[0].handle(), wallHandle);
    EXPECT_TRUE(walls[1].isNull()) << "an object of an attached drawing is filed as null";
    const QzArray<KvDbHandle>& wallHandles = back->getRoomWallsHandles();
    ASSERT_EQ(wallHandles.GetSize(), 2);
    EXPECT_EQ(wallHandles[1], foreignHandle) << "found again when its drawing is attached";
    QzArray<KvDbHandle> xrefHandles;
    back->getWallsXRefHandles(xrefHandles);
    EXPECT_TRUE(xrefHandles.GetSize() == 2 && xrefHandles[1] == KvDbHandle(0x55));
    QzArray<QzArray<KvDbHandle>> paths;
    back->getWallsRefPathArray(paths);
    ASSERT_EQ(paths.GetSize(), 2);
    EXPECT_EQ(paths[1].GetSize(), 2);
    KvArray<KvDbObjectId> xrefs;
    back->getWallsXRefs(xrefs);
    EXPECT_TRUE(xrefs.length() == 2 && xrefs[0].isNull() && xrefs[1] == db->modelSpaceId());

    EXPECT_EQ(back->positionOffset(), KvGeVector2d(0.5, -0.5));
    EXPECT_EQ(back->level(), L"");
    EXPECT_EQ(std::wstring(back->creationLevel().GetString()), L"EG");
    EXPECT_EQ(back->creationLevelId(), db->modelSpaceId());
    EXPECT_EQ(back->creationElevation(), 3.25);
    EXPECT_EQ(back->height(), SubArea::kAbove150);
    EXPECT_EQ(std::wstring(back->mainAreaName().GetString()), L"Hauptfläche");
    ASSERT_EQ(back->subAreas().GetSize(), 2);
    const SubArea& s = back->subAreas()[0];
    EXPECT_EQ(std::wstring(s.name.GetString()), L"Schacht");
    EXPECT_EQ(s.sign, '+');
    EXPECT_EQ(s.accountability, 25);
    EXPECT_EQ(s.heightLimit, SubArea::kAbove150);
    expectSameProfile(s.profile, rectOutline(1, 2), "sub-area");
    EXPECT_EQ(s.insPoint, KvGePoint2d(0.5, 0.5));
    ASSERT_EQ(s.ids.length(), 2);
    EXPECT_EQ(s.ids[0].handle(), subWallHandle);
    EXPECT_TRUE(s.ids[1].isNull());
    ASSERT_EQ(s.handles.GetSize(), 2);
    EXPECT_EQ(s.handles[1], foreignHandle);
    EXPECT_TRUE(s.xRefIds.length() == 2 && s.xRefIds[1] == db->modelSpaceId());
    EXPECT_TRUE(s.xRefHandles.GetSize() == 2 && s.xRefHandles[1] == KvDbHandle(0x55));
    EXPECT_EQ(s.refPathArray.GetSize(), 2);
    EXPECT_EQ(s.positionOffset, KvGeVector2d(0.25, 0.75));
    EXPECT_EQ(s.index, -1);
    EXPECT_EQ(s.fixedReductionByEdgesArray.GetSize(), 4);
    EXPECT_TRUE(s.isDormerSubArea);
    EXPECT_EQ(s.refurbishClassification, 2);
    EXPECT_TRUE(back->isDirty());
    EXPECT_TRUE(back->skipColumns());
    EXPECT_EQ(back->defRotation(), 0.75);
    EXPECT_EQ(std::wstring(back->surfMaterialStyle().GetString()), L"Putz");
    ASSERT_EQ(back->disPosArray().GetSize(), 1);
    EXPECT_EQ(back->disPosArray()[0].length(), 2);
    ASSERT_EQ(back->disStartArray()[0].length(), 2);
    EXPECT_EQ(back->disStartArray()[0][0], KvGePoint2d(0, 1));
    EXPECT_EQ(back->disStartArray()[0][1], KvGePoint2d()) << "a missing start point files as the origin";
    EXPECT_EQ(back->disEndArray()[0][1], KvGePoint2d(4, 1));
    EXPECT_EQ(back->disLabelMatArray()[0][0], KvGeMatrix3d::translation(KvGeVector3d(1, 2, 0)));
    EXPECT_EQ(back->disLabelMatArray()[0][1], KvGeMatrix3d()) << "a missing matrix files as the identity";
    EXPECT_EQ(back->disLabelRotArray()[0][0], KvGeMatrix3d());
    EXPECT_EQ(back->disRPosArray()[0][0], KvGePoint3d(5, 5, 0));
    EXPECT_EQ(back->collectionType(), ZevaDbAreaRoom::kDin277_2005);
    EXPECT_EQ(back->refurbishClassification(), ZevaDbAreaRoom::kRefurbishClass2);
    EXPECT_EQ(back->isMirroredArray().GetSize(), 0) << "in-memory fields start empty";
    EXPECT_TRUE(back->roofCuttingLines().empty());
    back->close();
}

TEST_F(RoomFilingTest, UnresolvedWallsKeepTheirStoredHandles) {
    // As read from a drawing whose reference was not loaded: a null id with its handle.
    RawRoom source;
    source.raw = [](KvDbDwgFiler* f) {
        StreamExtras extras;
        extras.wallHandle = KvDbHandle(0x7777);
        extras.subWallHandle = KvDbHandle(0x7778);
        writeOldRoom(f, 24, KvDbObjectId(), 80, extras);
    };
    auto* room = new RawRoom;
    ASSERT_EQ(room->KvDbObject::copyFrom(&source), Korv::eOk);
    ASSERT_EQ(room->getRoomWallsHandles()[0], KvDbHandle(0x7777));
    const KvDbHandle handle = add(room).handle();

    for (int save = 0; save < 2; ++save) {
        KvDbObject* obj = reopenObject(handle);
        ZevaDbAreaRoom* back = ZevaDbAreaRoom::cast(obj);
        ASSERT_NE(back, nullptr);
        KvArray<KvDbObjectId> walls;
        EXPECT_TRUE(back->getRoomWalls(walls).length() == 1 && walls[0].isNull());
        ASSERT_EQ(back->getRoomWallsHandles().GetSize(), 1);
        EXPECT_EQ(back->getRoomWallsHandles()[0], KvDbHandle(0x7777)) << "save " << save;
        ASSERT_EQ(back->subAreas().GetSize(), 1);
        const SubArea& sub = back->subAreas()[0];
        EXPECT_TRUE(sub.ids.length() == 1 && sub.ids[0].isNull());
        ASSERT_EQ(sub.handles.GetSize(), 1);
        EXPECT_EQ(sub.handles[0], KvDbHandle(0x7778)) << "save " << save;
        obj->close();
    }
}

TEST_F(RoomFilingTest, OlderFormatsConvert) {
    const KvDbObjectId wall = line(0);
    struct Case {
        short version;
        const wchar_t* creationLevel;
        double propReduction, defRotation;
        const wchar_t* surface;
        int attrKind, attrIndex, subIndex, subEdges;
        bool global;
        double firstEdge;
        int refurbish, collection;
        bool skipColumns;
    };
    const Case cases[] = {
        {4, L"EG", 3.0, 0.0, L"Standard", 0, 0, -1, 4, true, 0.02, 0, 0, true},
        {12, L"EG-c", 3.0, 0.5, L"Standard", 1, 7, 3, 4, true, 0.02, 0, 0, true},
        {18, L"EG-c", 3.0, 0.5, L"Standard", 1, 7, 3, 4, true, 0.02, 2, 0, true},
        {22, L"EG-c", 3.0, 0.5, L"Standard", 1, 7, 3, 0, false, 0.01, 2, 1, true},
    };
    for (const Case& c : cases) {
        RawRoom source, target;
        source.raw = [&](KvDbDwgFiler* f) { writeOldRoom(f, c.version, wall); };
        ASSERT_EQ(target.KvDbObject::copyFrom(&source), Korv::eOk) << c.version;
        EXPECT_EQ(std::wstring(target.roomNumber().GetString()), L"1.01") << c.version;
        EXPECT_EQ(target.accountability(), 80) << c.version;
        EXPECT_EQ(target.sector(), L'a') << c.version;
        EXPECT_EQ(std::wstring(target.creationLevel().GetString()), c.creationLevel) << c.version;
        EXPECT_EQ(std::wstring(target.roomType().GetString()), L"Wohnen/Schlafen") << c.version;
        EXPECT_EQ(std::wstring(target.usageType().GetString()), L"NF") << c.version;
        EXPECT_EQ(target.propReduction(), c.propReduction) << c.version;
        EXPECT_EQ(target.defRotation(), c.defRotation) << c.version;
        EXPECT_EQ(std::wstring(target.surfMaterialStyle().GetString()), c.surface) << c.version;
        EXPECT_TRUE(target.getIsAutomatic()) << c.version << ": a room with bounding objects follows them";
        EXPECT_TRUE(target.considerBoundSpaces()) << c.version;
        EXPECT_EQ(target.skipColumns(), c.skipColumns) << c.version;
        KvArray<KvDbObjectId> walls, xrefs;
        target.getRoomWalls(walls);
        target.getWallsXRefs(xrefs);
        EXPECT_TRUE(walls.length() == 1 && walls[0] == wall) << c.version;
        EXPECT_TRUE(xrefs.length() == 1 && xrefs[0].isNull()) << c.version;
        EXPECT_TRUE(target.getRoomWallsHandles().GetSize() == 1 && target.getRoomWallsHandles()[0] == wall.handle())
            << c.version;
        QzArray<QzArray<KvDbHandle>> paths;
        EXPECT_EQ(target.getWallsRefPathArray(paths).GetSize(), 1) << c.version;
        ASSERT_EQ(target.freeAttributes().GetSize(), 1);
        EXPECT_EQ(target.freeAttributes()[0].kind, c.attrKind) << c.version;
        EXPECT_EQ(target.freeAttributes()[0].index, c.attrIndex) << c.version;
        ASSERT_EQ(target.subAreas().GetSize(), 1);
        const SubArea& s = target.subAreas()[0];
        EXPECT_EQ(s.index, c.subIndex) << c.version;
        EXPECT_EQ(s.fixedReductionByEdgesArray.GetSize(), c.subEdges) << c.version << ": before 20 one per edge";
        EXPECT_NEAR(s.profile.area(), 1.0, 1e-12) << c.version;
        EXPECT_EQ(target.isGlobalFixedReduction(), c.global) << c.version;
        const QzArray<double> edges = target.fixedReductionByEdgesArray();
        ASSERT_EQ(edges.GetSize(), 4) << c.version;
        EXPECT_EQ(edges[0], c.firstEdge) << c.version;
        EXPECT_EQ(target.refurbishClassification(), c.refurbish) << c.version;
        EXPECT_EQ(target.collectionType(), c.collection) << c.version;
        EXPECT_FALSE(target.isDirty()) << c.version << ": the room's own flag is read last";
    }
}

TEST_F(RoomFilingTest, NewerOrDamagedStreamsAreRefusedAndLeaveTheRoomAsItWas) {
    struct Case {
        const char* name;
        std::function<void(KvDbDwgFiler*)> write;
        Korv::ErrorStatus expected;
    };
    const Case cases[] = {
        {"framework 81", [](KvDbDwgFiler* f) { writeOldRoom(f, 24, KvDbObjectId(), 81); }, Korv::eNewerVersion},
        {"format 25", [](KvDbDwgFiler* f) { writeOldRoom(f, 25, KvDbObjectId()); }, Korv::eNewerVersion},
        {"truncated after the sub-areas",
         [](KvDbDwgFiler* f) {
             f->writeInt16(80);
             f->writeInt16(24);
             (void)qelDwgOutProfile(f, rectOutline(4, 3));
             (void)qelDwgOutProfile(f, QelGeProfile());
             f->writeHardPointerId(KvDbObjectId());
             f->writePoint2d(KvGePoint2d(1, 1));
         },
         Korv::eOk},
    };
    for (const Case& c : cases) {
        RawRoom source, target;
        target.setRoomNumber(L"kept");
        target.setProfile(rectOutline(2, 2));
        source.raw = c.write;
        const Korv::ErrorStatus es = target.KvDbObject::copyFrom(&source);
        if (c.expected != Korv::eOk) {
            EXPECT_EQ(es, c.expected) << c.name;
        } else {
            EXPECT_NE(es, Korv::eOk) << c.name << ": a filer error";
        }
        EXPECT_EQ(std::wstring(target.roomNumber().GetString()), L"kept") << c.name;
        EXPECT_NEAR(target.profile().area(), 4.0, 1e-12) << c.name << ": nothing half-read";

        // In a drawing the host keeps such a room as a proxy with the reason.
        auto* stored = new RawRoom;
        stored->raw = c.write;
        const KvDbHandle handle = add(stored).handle();
        KvDbObject* obj = reopenObject(handle);
        ASSERT_NE(obj, nullptr);
        auto* proxy = dynamic_cast<KvDbProxyEntity*>(obj);
        ASSERT_NE(proxy, nullptr) << c.name;
        if (c.expected != Korv::eOk) {
            EXPECT_EQ(proxy->proxyData().reason, c.expected) << c.name;
        } else {
            EXPECT_NE(proxy->proxyData().reason, 0) << c.name;
        }
        obj->close();
    }
}

TEST_F(RoomFilingTest, ListsTooLongForTheirCountsAreRefusedBeforeAnyByte) {
    struct Case {
        const char* name;
        std::function<void(ZevaDbAreaRoom&)> make;
    };
    const Case cases[] = {
        {"65536 bounding objects",
         [](ZevaDbAreaRoom& r) {
             KvArray<KvDbObjectId> walls;
             for (int i = 0; i < 65536; ++i) walls.append(KvDbObjectId());
             r.setRoomWalls(walls, QzArray<KvDbHandle>(), QzArray<QzArray<KvDbHandle>>());
         }},
        {"32768 edge reductions",
         [](ZevaDbAreaRoom& r) {
             QzArray<double> edges;
             edges.SetSize(32768);
             r.setFixedReductionByEdgesArray(edges);
         }},
        {"sub-area number 40000",
         [](ZevaDbAreaRoom& r) {
             SubArea s;
             s.index = 40000;
             r.setSubAreas(qz({s}));
         }},
        {"65536 label positions",
         [](ZevaDbAreaRoom& r) {
             KvArray<KvGePoint3d> pos;
             for (int i = 0; i < 65536; ++i) pos.append(KvGePoint3d());
             r.setDisPosArray(qz({pos}));
         }},
    };
    for (const Case& c : cases) {
        ZevaDbAreaRoom room;
        c.make(room);
        CountingFiler filer;
        EXPECT_EQ(room.dwgOutFields(&filer), Korv::eOutOfRange) << c.name;
        EXPECT_EQ(filer.filerStatus(), Korv::eOutOfRange) << c.name;
        EXPECT_EQ(filer.writes, 0) << c.name;
    }
    ZevaDbAreaRoom fits;
    CountingFiler filer;
    EXPECT_EQ(fits.dwgOutFields(&filer), Korv::eOk);
    EXPECT_GT(filer.writes, 0);
}

TEST_F(RoomFilingTest, StyleAttributesTakeTheirIndexFromTheStyle) {
    const KvDbObjectId styleId = ZevaDictAreaRoomStyle::getStandardStyle(db.get());
    ZevaDbAreaRoomStyle* style = nullptr;
    ASSERT_EQ(kvdbOpenObject(style, styleId, KvDb::kForWrite), Korv::eOk);
    JnDbAreaRoomData::FreeAttr byName;
    byName.name = L"Boden";
    byName.kind = 2;
    byName.index = 9;
    style->setFreeAttributes(qz({byName}));
    style->close();

    struct Case {
        Korv::UInt8 kind;
        int index;
    };
    // The stream's attribute "Boden" has index 7, which the style does not know.
    for (const Case& c : {Case{2, 9}, Case{1, 7}}) {
        RawRoom source, target;
        source.raw = [&](KvDbDwgFiler* f) {
            StreamExtras extras;
            extras.style = styleId;
            extras.attrKind = c.kind;
            writeOldRoom(f, 24, KvDbObjectId(), 80, extras);
        };
        ASSERT_EQ(target.KvDbObject::copyFrom(&source), Korv::eOk);
        ASSERT_EQ(target.freeAttributes().GetSize(), 1);
        EXPECT_EQ(target.freeAttributes()[0].index, c.index) << "kind " << int(c.kind);
    }
}

} // namespace
