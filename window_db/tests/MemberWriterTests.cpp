// Writing member style data: the components and node shapes each member type writes, the
// materials they get, shared node shapes, free components, regular styles, stored values, and
// the failures that leave a style as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "MemberTestUtil.h"
#include "ZevaBaseDb/QzDbStrStyleData.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaWindowDb/QzDbStrManager.h"
#include "kvdb/KvDbObject.h"
#include "qelarch/QelDbMaterialDef.h"
#include "qelarch/QelDbStyles.h"
#include "qelbase/QelDict.h"
#include "qelbase/QelRmCString.h"

namespace {

struct Expected {
    const wchar_t* start;
    double startOffset;
    int startEnd;
    const wchar_t* end;
    double endOffset;
    int endEnd;
};

struct MemberWriterTest : MemberTest {
    QzDbStrManager& service() { return QzDbStrManager::instance(); }
    QelDict shapes() const {
        return QelDict(QelsDbMemberNodeShape::dictionaryKey(), QelsDbMemberNodeShape::desc(), db.get());
    }
    KvDbObjectId newStyle(const wchar_t* name, int components = 0) {
        KvDbObjectId id;
        EXPECT_EQ(QelDbStyle::create(db.get(), QelsDbMemberStyle::desc(), name, id), Korv::eOk);
        if (components > 0) {
            QelsDbMemberStyle* style = open(id);
            for (int i = 0; i < components; ++i) style->addMemberComponent(L"old", KvDbObjectId(), KvDbObjectId());
            style->close();
        }
        return id;
    }
    static QelsDbMemberStyle* open(const KvDbObjectId& id, KvDb::OpenMode mode = KvDb::kForWrite) {
        QelsDbMemberStyle* style = nullptr;
        EXPECT_EQ(kvdbOpenObject(style, id, mode), Korv::eOk);
        return style;
    }
    Korv::ErrorStatus write(const KvDbObjectId& id, const QzDbStrStyleData& data) {
        QelsDbMemberStyle* style = open(id);
        const Korv::ErrorStatus es = service().applyStyleData(style, data);
        style->close();
        return es;
    }
    static std::wstring shapeName(const KvDbObjectId& shape) {
        std::wstring name;
        if (!shape.isNull()) (void)QelDict::recordName(shape, name);
        return name;
    }
    static int count(const KvDbObjectId& id) {
        QelsDbMemberStyle* style = open(id, KvDb::kForRead);
        const int n = style->numMemberComponents();
        style->close();
        return n;
    }
    // The style's components against the table: names "0", "1" ..., node shapes, offsets.
    static void expectComponents(const KvDbObjectId& id, const std::vector<Expected>& table) {
        QelsDbMemberStyle* style = open(id, KvDb::kForRead);
        ASSERT_EQ(style->numMemberComponents(), static_cast<int>(table.size()));
        KvArray<int> indices;
        QelRmCStringArray names;
        KvDbObjectIdArray materials;
        ASSERT_EQ(style->getMaterialComponents(indices, names, materials), Korv::eOk);
        for (size_t k = 0; k < table.size(); ++k) {
            SCOPED_TRACE(testing::Message() << "component " << k);
            const QelsMemberComponent* c = style->memberComponent(static_cast<int>(k));
            EXPECT_EQ(std::wstring(names[static_cast<int>(k)]), std::to_wstring(k));
            EXPECT_EQ(shapeName(c->ends[0].nodeShape()), table[k].start);
            EXPECT_EQ(shapeName(c->ends[1].nodeShape()), table[k].end);
            EXPECT_NEAR(c->startOffset, table[k].startOffset, 1e-9);
            EXPECT_NEAR(c->endOffset, table[k].endOffset, 1e-9);
            EXPECT_EQ(static_cast<int>(c->ends[0].nodeId().relativeEnd), table[k].startEnd);
            EXPECT_EQ(static_cast<int>(c->ends[1].nodeId().relativeEnd), table[k].endEnd);
        }
        style->close();
    }
    static QzDbStrStyleData record(int type, const wchar_t* name) {
        QzDbStrStyleData data;
        data.memberType = type;
        data.name = name;
        return data;
    }
};

TEST_F(MemberWriterTest, CapitelWritesFourComponentsOverFiveNodeShapesAndRewritesThem) {
    const KvDbObjectId col = newStyle(L"Col");
    QzDbStrStyleData data = record(QzDbStructureStyleData::kCapitel, L"Col");
    ASSERT_EQ(write(col, data), Korv::eOk);
    const double h = data.capitel.height;
    const std::vector<Expected> table = {{L"Col_0", 0, 0, L"Col_0", -h, 1},
                                         {L"Col_1", -h, 1, L"Col_2", -2 * h / 3, 1},
                                         {L"Col_2", -2 * h / 3, 1, L"Col_3", -h / 3, 1},
                                         {L"Col_3", -h / 3, 1, L"Col_4", 0, 1}};
    expectComponents(col, table);
    const KvDbObjectId first = shapes().getAt(L"Col_0");
    ASSERT_EQ(write(col, data), Korv::eOk);
    expectComponents(col, table);
    std::vector<std::wstring> names;
    KvDbObjectIdArray ids;
    ASSERT_EQ(shapes().getNameList(names, ids), Korv::eOk);
    EXPECT_EQ(names.size(), 5u) << "the old five were erased, five new ones filed";
    EXPECT_NE(shapes().getAt(L"Col_0"), first);
}

TEST_F(MemberWriterTest, CapitelNodeShapesAreSimpleRingsAndTheTopOneIsTheWholeTopFace) {
    const KvDbObjectId col = newStyle(L"Col");
    const QzDbStrStyleData data = record(QzDbStructureStyleData::kCapitel, L"Col");
    ASSERT_EQ(write(col, data), Korv::eOk);
    QelGeProfile rings[5];
    for (int i = 0; i < 5; ++i) {
        const std::wstring name = L"Col_" + std::to_wstring(i);
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        QelsDbMemberNodeShape* node = nullptr;
        ASSERT_EQ(kvdbOpenObject(node, shapes().getAt(name.c_str()), KvDb::kForRead), Korv::eOk);
        ASSERT_EQ(node->getProfile(2, rings[i]), Korv::eOk);
        node->close();
        ASSERT_EQ(rings[i].numRings(), 1);
        const QelGeRing& ring = *rings[i].ringAt(0);
        EXPECT_TRUE(ring.isValid());
        EXPECT_FALSE(ring.isClockwise());
        EXPECT_EQ(ring.numSegments(), 20) << "one corner per step of the revolution, none at the axis";
    }
    const double r = data.capitel.height; // the top face's radius
    EXPECT_NEAR(rings[4].area(), 10 * r * r * std::sin(3.14159265358979323846 / 10), 1e-9);
    // The top ring starts the way the ring below does, so the flank's last piece is not twisted.
    const KvGeVector2d below = rings[3].ringAt(0)->startPoint().asVector();
    const KvGeVector2d top = rings[4].ringAt(0)->startPoint().asVector();
    EXPECT_NEAR(top.x * below.y - top.y * below.x, 0.0, 1e-9);
    EXPECT_GT(top.x * below.x + top.y * below.y, 0.0);
}

TEST_F(MemberWriterTest, ConsoleWritesSevenComponentsWhateverTheStyleHadBefore) {
    const QzDbStrStyleData data = record(QzDbStructureStyleData::kConsole, L"Kon");
    const std::vector<Expected> table = {{L"Kon_0", 0, 0, L"Kon_0", 0.5, 0},     {L"Kon_1", 0.5, 0, L"Kon_2", 0.75, 0},
                                         {L"Kon_2", 0.75, 0, L"Kon_2", 1.0, 0},  {L"Kon_0", 1.0, 0, L"Kon_0", -0.8, 1},
                                         {L"Kon_3", -0.8, 1, L"Kon_4", -0.6, 1}, {L"Kon_4", -0.6, 1, L"Kon_4", -0.3, 1},
                                         {L"Kon_0", -0.3, 1, L"Kon_0", 0, 1}};
    for (int former : {0, 5, 6, 9}) {
        SCOPED_TRACE(former);
        const std::wstring name = L"Kon" + std::to_wstring(former);
        const KvDbObjectId id = newStyle(name.c_str(), former);
        ASSERT_EQ(write(id, record(QzDbStructureStyleData::kConsole, name.c_str())), Korv::eOk);
        EXPECT_EQ(count(id), 7);
    }
    const KvDbObjectId kon = newStyle(L"Kon");
    ASSERT_EQ(write(kon, data), Korv::eOk);
    expectComponents(kon, table);
    // Three or four consoles: component 4 starts at the shaft and no cut at lowerTop + 1 stays.
    for (int16_t n : {3, 4}) {
        QzDbStrStyleData more = data;
        more.console.count = n;
        ASSERT_EQ(write(kon, more), Korv::eOk);
        QelsDbMemberStyle* style = open(kon, KvDb::kForRead);
        EXPECT_EQ(shapeName(style->memberComponent(4)->ends[0].nodeShape()), L"Kon_0");
        style->close();
        EXPECT_FALSE(shapes().has(L"Kon_3"));
    }
}

TEST_F(MemberWriterTest, YWritesTheShaftTheForkAndTwoArms) {
    const KvDbObjectId id = newStyle(L"Gabel");
    ASSERT_EQ(write(id, record(QzDbStructureStyleData::kY, L"Gabel")), Korv::eOk);
    expectComponents(id, {{L"Gabel_0", 0, 0, L"Gabel_0", -2.25, 1},
                          {L"Gabel_1", -2.25, 1, L"Gabel_2", -2.05, 1},
                          {L"Gabel_3", -2.05, 1, L"Gabel_4", 0, 1},
                          {L"Gabel_5", -2.05, 1, L"Gabel_6", 0, 1}});
}

TEST_F(MemberWriterTest, ASharedNodeShapeSurvivesAndTheRewrittenStyleFilesAnonymously) {
    const KvDbObjectId p = newStyle(L"P");
    ASSERT_EQ(write(p, record(QzDbStructureStyleData::kPolygonal, L"P")), Korv::eOk);
    const KvDbObjectId shared = shapes().getAt(L"P_0");
    ASSERT_FALSE(shared.isNull());
    // Another style takes the same node shape.
    const KvDbObjectId other = newStyle(L"Other");
    QelsDbMemberStyle* style = open(other);
    style->addMemberComponent(L"0", shared, shared);
    style->close();
    QzDbStrStyleData bigger = record(QzDbStructureStyleData::kPolygonal, L"P");
    bigger.polygonal.radius = 0.4;
    ASSERT_EQ(write(p, bigger), Korv::eOk);
    EXPECT_EQ(shapes().getAt(L"P_0"), shared) << "the other style's shape stays";
    QelsDbMemberNodeShape* node = nullptr;
    ASSERT_EQ(kvdbOpenObject(node, shared, KvDb::kForRead), Korv::eOk);
    QelGeProfile profile;
    ASSERT_EQ(node->getProfile(2, profile), Korv::eOk);
    node->close();
    KvGePoint2d lo, hi;
    profile.getExtents(lo, hi);
    EXPECT_NEAR(hi.x, 0.25, 1e-9) << "and keeps its section";
    style = open(p, KvDb::kForRead);
    const std::wstring now = shapeName(style->memberComponent(0)->ends[0].nodeShape());
    style->close();
    EXPECT_EQ(now.rfind(L"*U", 0), 0u) << std::string(now.begin(), now.end());

    // A regular style named P_0 would have rewritten the polygonal style's P_0 in place.
    const KvDbObjectId regular = newStyle(L"P_0");
    ASSERT_EQ(write(regular, record(QzDbStructureStyleData::kRegular, L"P_0")), Korv::eOk);
    EXPECT_EQ(shapes().getAt(L"P_0"), shared);
    ASSERT_EQ(kvdbOpenObject(node, shared, KvDb::kForRead), Korv::eOk);
    ASSERT_EQ(node->getProfile(2, profile), Korv::eOk);
    node->close();
    profile.getExtents(lo, hi);
    EXPECT_NEAR(hi.x, 0.25, 1e-9);
}

TEST_F(MemberWriterTest, MaterialsArePaddedWithTheFirstAndThePreviewTakesTheRecords) {
    KvDbObjectId concrete, steel;
    ASSERT_EQ(QelDbMaterialDef::create(db.get(), L"Beton", L"", concrete), Korv::eOk);
    ASSERT_EQ(QelDbMaterialDef::create(db.get(), L"Stahl", L"", steel), Korv::eOk);
    const struct {
        int type;
        int components;
    } cases[] = {
        {QzDbStructureStyleData::kConsole, 7}, {QzDbStructureStyleData::kCapitel, 4}, {QzDbStructureStyleData::kY, 4}};
    for (const auto& c : cases) {
        const std::wstring name = L"M" + std::to_wstring(c.type);
        const KvDbObjectId id = newStyle(name.c_str());
        QelsDbMemberStyle* style = open(id);
        style->addMemberComponent(L"a", KvDbObjectId(), KvDbObjectId(), concrete);
        style->close();
        ASSERT_EQ(write(id, record(c.type, name.c_str())), Korv::eOk);
        style = open(id, KvDb::kForRead);
        ASSERT_EQ(style->numMemberComponents(), c.components);
        for (int i = 0; i < c.components; ++i) EXPECT_EQ(style->memberComponentMaterial(i), concrete) << i;
        style->close();
    }
    // The preview style's materials come from the record even when it has its own.
    const KvDbObjectId preview = newStyle(L"Sfbmo383");
    QelsDbMemberStyle* style = open(preview);
    style->addMemberComponent(L"a", KvDbObjectId(), KvDbObjectId(), concrete);
    style->close();
    QzDbStrStyleData data = record(QzDbStructureStyleData::kPolygonal, L"Sfbmo383");
    data.components.SetSize(1);
    data.components[0].materialId = steel;
    ASSERT_EQ(write(preview, data), Korv::eOk);
    style = open(preview, KvDb::kForRead);
    EXPECT_EQ(style->memberComponentMaterial(0), steel);
    style->close();
}

TEST_F(MemberWriterTest, FreeComponentsAndRegularStylesKeepTheirOwnCount) {
    const KvDbObjectId free = newStyle(L"Frei", 5);
    QzDbStrStyleData data = record(QzDbStructureStyleData::kFreeComponents, L"Frei");
    data.components.SetSize(2);
    data.components[1].end.offset = -0.5;
    ASSERT_EQ(write(free, data), Korv::eOk);
    EXPECT_EQ(count(free), 2);

    const KvDbObjectId profiled = newStyle(L"Prof", 3);
    QzDbStrStyleData section = record(QzDbStructureStyleData::kRegular, L"Prof");
    section.columnSelector = 0;
    KvArray<KvGePoint2d> corners;
    for (const KvGePoint2d& p : {KvGePoint2d(0, 0), KvGePoint2d(0.3, 0), KvGePoint2d(0.3, 0.2), KvGePoint2d(0, 0.2)})
        corners.append(p);
    ASSERT_EQ(section.sectionProfile.appendRing(QelGeRing(corners)), Korv::eOk);
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_EQ(write(profiled, section), Korv::eOk);
        EXPECT_EQ(count(profiled), 1);
    }
    QzDbStrStyleData empty = section; // a copy keeps its own selector and profile
    empty.columnSelector = 0;
    EXPECT_EQ(write(profiled, empty), Korv::eNotApplicable);

    // A circular node shape bears the style's name alone, a polygonal one "_0".
    const KvDbObjectId round = newStyle(L"Rund");
    QzDbStrStyleData circle = record(QzDbStructureStyleData::kRegular, L"Rund");
    circle.shapeKind = QzDbStructureStyleData::kCircular;
    circle.regular.width = 0.1;
    ASSERT_EQ(write(round, circle), Korv::eOk);
    EXPECT_TRUE(shapes().has(L"Rund"));
    const KvDbObjectId poly = newStyle(L"Eck");
    ASSERT_EQ(write(poly, record(QzDbStructureStyleData::kPolygonal, L"Eck")), Korv::eOk);
    EXPECT_TRUE(shapes().has(L"Eck_0"));
}

TEST_F(MemberWriterTest, AFailingEngineLeavesStyleAndNodeShapesAsTheyWere) {
    const KvDbObjectId id = newStyle(L"Kon");
    QzDbStrStyleData data = record(QzDbStructureStyleData::kConsole, L"Kon");
    ASSERT_EQ(write(id, data), Korv::eOk);
    const KvDbObjectId shape = shapes().getAt(L"Kon_0");
    QzDbStrStyleData broken = data;
    broken.console.lowerFaceHeight = 1.1; // above lowerTop
    EXPECT_EQ(write(id, broken), Korv::eBadInput);
    EXPECT_EQ(shapes().getAt(L"Kon_0"), shape) << "no shape purged before the body existed";
    EXPECT_EQ(count(id), 7);
    QzDbStrStyleData sides = record(QzDbStructureStyleData::kPolygonal, L"Kon");
    sides.polygonal.sideCount = 2;
    EXPECT_EQ(write(id, sides), Korv::eBadInput);
    EXPECT_EQ(shapes().getAt(L"Kon_0"), shape);

    EXPECT_EQ(service().applyStyleData(nullptr, data), Korv::eBadInput);
    QelsDbMemberStyle* reading = open(id, KvDb::kForRead);
    EXPECT_EQ(service().applyStyleData(reading, data), Korv::eNeedsWriteOpen);
    reading->close();
    KvDbObject* space = nullptr;
    ASSERT_EQ(kvdbOpenObject(space, db->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(service().applyStyleData(space, data), Korv::eWrongClass);
    space->close();
}

TEST_F(MemberWriterTest, StoredValuesNeedAFiledStyle) {
    auto* loose = new QelsDbMemberStyle;
    QzDbStrStyleData data = record(QzDbStructureStyleData::kCapitel, L"Lose");
    data.priority = 120;
    EXPECT_EQ(service().applyStyleData(loose, data), Korv::eOk) << "also without the priorities module";
    EXPECT_EQ(loose->numMemberComponents(), 4);
    QelDict styles(qelarch::styleDictionaryName(QelsDbMemberStyle::desc()), QelsDbMemberStyle::desc(), db.get());
    KvDbObjectId id;
    ASSERT_EQ(styles.addNewRecord(L"Lose", loose, id), Korv::eOk);
    QzDbStrStyleData back;
    QelsDbMemberStyle* style = open(id, KvDb::kForRead);
    EXPECT_NE(back.getNewData(style), Korv::eOk) << "no stored values yet";
    style->close();
    ASSERT_EQ(write(id, data), Korv::eOk);
    style = open(id, KvDb::kForRead);
    ASSERT_EQ(back.getNewData(style), Korv::eOk);
    style->close();
    EXPECT_EQ(back.memberType, QzDbStructureStyleData::kCapitel);
    EXPECT_EQ(back.priority, 100) << "the stored record keeps the earlier priority";
}

} // namespace
