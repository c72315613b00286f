// Layer key styles, styles with material components, material definitions,
// material overrides and the style dictionaries.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "kvbase/strings.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbTransactionManager.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelarch/QelDbLayerKeyStyle.h"
#include "qelarch/QelDbMaterialDef.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelDbProfileDef.h"
#include "qelarch/QelDbRailing.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbVarsArchBase.h"
#include "qelarch/QelDbWall.h"
#include "qelprofile/QelGeRing.h"
#include "qelbase/QelDict.h"
#include "qelbase/QelRmCString.h"
#include "qelbase/QelScaleInfo.h"
#include "qelbase/QelUnit.h"
#include "qelbase/QelStreamKorv.h"
#include "qeldisplay/QelDispRepManager.h"
#include "testkit/TempDir.h"

namespace {

KvDbObjectId addKeyStyle(KvDbDatabase& db, const wchar_t* name) {
    QelDict dict(QelDbLayerKeyStyle::dictionaryName(), QelDbLayerKeyStyle::desc(), &db);
    auto* style = new QelDbLayerKeyStyle;
    QelLayerKey wall;
    EXPECT_EQ(wall.setName(L"WALL"), Korv::eOk);
    EXPECT_EQ(wall.setLayerName(L"A-Wall"), Korv::eOk);
    EXPECT_EQ(wall.setLinetype(L"HIDDEN"), Korv::eOk);
    EXPECT_EQ(style->addKey(wall), Korv::eOk);
    KvDbObjectId id;
    EXPECT_EQ(dict.addNewRecord(name, style, id), Korv::eOk);
    return id;
}

// The lengths a style keeps, in a fixed order per style kind.
std::vector<double> styleLengths(const QelDbStyle& style) {
    std::vector<double> out;
    if (const auto* layered = QelDbLayeredWallStyle::cast(&style))
        for (const QelWallStyleLayer& layer : layered->layers()) out.push_back(layer.width);
    if (const auto* wall = QelDbWallStyle::cast(&style))
        for (const QelWallComponent& c : wall->wallComponents()) out.insert(out.end(), {c.width, c.edgeOffset});
    if (const auto* slab = QelDbSlabStyle::cast(&style))
        for (const QelSlabComponent& c : slab->slabComponents()) out.push_back(c.thickness);
    if (const auto* roofSlab = QelDbRoofSlabStyle::cast(&style))
        for (const QelSlabComponent& c : roofSlab->slabComponents()) out.push_back(c.thickness);
    if (const auto* window = QelDbWindowStyle::cast(&style))
        out.insert(out.end(), {window->frameWidth(), window->frameDepth(), window->sashWidth()});
    if (const auto* assembly = QelDbWindowAssemblyStyle::cast(&style)) {
        for (const QelAssemblyFrameDef& frame : assembly->frameDefs()) out.push_back(frame.depth);
        for (const auto& cell : assembly->customGridCells())
            for (const KvGePoint2d& p : cell) out.insert(out.end(), {p.x, p.y});
    }
    if (const auto* member = QelsDbMemberStyle::cast(&style))
        for (int i = 0; i < member->numMemberComponents(); ++i) {
            const QelsMemberComponent& c = *member->memberComponent(i);
            out.insert(out.end(), {c.startOffset, c.endOffset, c.ends[0].offset().x, c.ends[0].offset().y,
                                   c.ends[1].offset().x, c.ends[1].offset().y});
        }
    if (const auto* railing = QelDbRailingStyle::cast(&style)) {
        double rail = 0;
        EXPECT_EQ(railing->railWidth(QelDbRailingStyle::kHandrail, rail), Korv::eOk);
        out.insert(out.end(), {rail, railing->partWidth(QelDbRailingStyle::kPost), railing->drawnHeight()});
    }
    return out;
}

} // namespace

TEST(QelDbStyleTest, UnitChangeScalesTheLengthsEachStyleKeeps) {
    KvDbDatabase db(true, true);
    QelWallComponent core, finish;
    core.width = 0.24;
    core.edgeOffset = -0.12;
    finish.width = 0.02;
    finish.edgeOffset = 0.12;
    QelSlabComponent deck, screed;
    deck.thickness = 0.2;
    screed.thickness = 0.05;
    const struct {
        const char* kind;
        std::function<QelDbStyle*()> make;
        std::vector<double> metres;
    } cases[] = {
        {"wall",
         [&] {
             auto* s = new QelDbWallStyle;
             EXPECT_EQ(s->setWallComponents({core, finish}), Korv::eOk);
             return s;
         },
         {0.24, -0.12, 0.02, 0.12}},
        {"layered wall",
         [&] {
             auto* s = new QelDbLayeredWallStyle;
             EXPECT_EQ(s->setLayers({{L"Brick", 0.115}, {L"Rest", 0.0}}), Korv::eOk);
             EXPECT_EQ(s->setWallComponents({core}), Korv::eOk);
             return s;
         },
         {0.115, 0.0, 0.24, -0.12}},
        {"slab",
         [&] {
             auto* s = new QelDbSlabStyle;
             EXPECT_EQ(s->setSlabComponents({deck, screed}), Korv::eOk);
             return s;
         },
         {0.2, 0.05}},
        {"roof slab",
         [&] {
             auto* s = new QelDbRoofSlabStyle;
             EXPECT_EQ(s->setSlabComponents({deck}), Korv::eOk);
             return s;
         },
         {0.2}},
        {"window",
         [] {
             auto* s = new QelDbWindowStyle;
             EXPECT_EQ(s->setFrameWidth(0.06), Korv::eOk);
             EXPECT_EQ(s->setFrameDepth(0.09), Korv::eOk);
             EXPECT_EQ(s->setSashWidth(0.04), Korv::eOk);
             return s;
         },
         {0.06, 0.09, 0.04}},
        {"railing",
         [] {
             auto* s = new QelDbRailingStyle;
             EXPECT_EQ(s->setPart(QelDbRailingStyle::kHandrail, true, 0.05, 0.9), Korv::eOk);
             EXPECT_EQ(s->setPart(QelDbRailingStyle::kPost, true, 0.04, 1.0), Korv::eOk);
             return s;
         },
         {0.05, 0.04, 1.0}},
        {"window assembly",
         [] {
             auto* s = new QelDbWindowAssemblyStyle;
             EXPECT_EQ(s->setDefinitions({{L"Pane", 0}}, {{L"Frame", 0.07}}), Korv::eOk);
             EXPECT_EQ(s->setCustomGridCells({{{0.0, 0.0}, {1.2, 0.0}, {1.2, 2.1}}}), Korv::eOk);
             return s;
         },
         {0.07, 0.0, 0.0, 1.2, 0.0, 1.2, 2.1}},
        {"member",
         [] {
             auto* s = new QelsDbMemberStyle;
             s->addMemberComponent(L"Web", KvDbObjectId(), KvDbObjectId());
             s->addMemberComponent(L"Cap", KvDbObjectId(), KvDbObjectId());
             EXPECT_EQ(s->setMemberComponentOffsets(1, 0.1, 0.05), Korv::eOk);
             EXPECT_EQ(s->setMemberShapeOffset(1, 1, KvGeVector2d(0.02, -0.03)), Korv::eOk);
             return s;
         },
         {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.1, 0.05, 0.0, 0.0, 0.02, -0.03}},
    };
    const QelScaleInfo toMillimetres(&db, QelUnit::kMeter, QelUnit::kMillimeter);
    const QelScaleInfo toMetres(&db, QelUnit::kMillimeter, QelUnit::kMeter);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        std::unique_ptr<QelDbStyle> style(c.make());
        ASSERT_EQ(style->scaleBy(toMillimetres), Korv::eOk);
        const std::vector<double> mm = styleLengths(*style);
        ASSERT_EQ(mm.size(), c.metres.size());
        for (size_t i = 0; i < mm.size(); ++i) EXPECT_NEAR(mm[i], c.metres[i] * 1000.0, 1e-9) << i;
        ASSERT_EQ(style->scaleBy(toMetres), Korv::eOk);
        const std::vector<double> back = styleLengths(*style);
        for (size_t i = 0; i < back.size(); ++i) EXPECT_NEAR(back[i], c.metres[i], 1e-12) << i;
    }
}

namespace {
// A member style filed as styles of an earlier member-style version were:
// version 1 without offsets, version 2 without the end-shapes' values and nodes.
class OlderMemberStyle : public QelsDbMemberStyle {
public:
    KV_DECLARE_MEMBERS(OlderMemberStyle);
    static Korv::Int16 filedVersion;
    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* f) const override {
        if (Korv::ErrorStatus es = QelDbStyle::dwgOutFields(f); es != Korv::eOk) return es;
        f->writeInt16(filedVersion);
        f->writeInt32(numMemberComponents());
        for (int i = 0; i < numMemberComponents(); ++i) {
            const QelsMemberComponent& c = *memberComponent(i);
            f->writeInt32(c.index);
            f->writeHardPointerId(filedVersion >= 2 ? c.shapeEntry(0) : KvDbObjectId());
            f->writeHardPointerId(filedVersion >= 2 ? c.shapeEntry(1) : KvDbObjectId());
            if (filedVersion < 2) continue;
            f->writeDouble(c.startOffset);
            f->writeDouble(c.endOffset);
            f->writeVector2d(c.ends[0].offset());
            f->writeVector2d(c.ends[1].offset());
        }
        return f->filerStatus();
    }
};
KV_DEFINE_MEMBERS_CREATABLE(OlderMemberStyle, QelsDbMemberStyle, 0, 0, 0, nullptr, nullptr)
Korv::Int16 OlderMemberStyle::filedVersion = 1;
} // namespace

// Component offsets are filed with the style; a style of an older drawing reads
// with components that run the member's whole length. Offsets that are not
// finite are refused.
TEST(QelDbStyleTest, MemberComponentOffsetsAreFiledAndOlderStylesReadWithout) {
    OlderMemberStyle::rxInit();
    kvrxBuildClassHierarchy();
    testkit::TempDir dir("memberoffsets");
    KvDbObjectId current, older;
    {
        KvDbDatabase db(true, true);
        ASSERT_EQ(QelDbStyle::create(&db, QelsDbMemberStyle::desc(), L"Now", current), Korv::eOk);
        ASSERT_EQ(QelDbStyle::create(&db, OlderMemberStyle::desc(), L"Before", older), Korv::eOk);
        for (const KvDbObjectId& id : {current, older}) {
            QelsDbMemberStyle* style = nullptr;
            ASSERT_EQ(kvdbOpenObject(style, id, KvDb::kForWrite), Korv::eOk);
            style->addMemberComponent(L"Web", KvDbObjectId(), KvDbObjectId());
            EXPECT_EQ(style->setMemberComponentOffsets(0, 0.1, 0.05), Korv::eOk);
            EXPECT_EQ(style->setMemberComponentOffsets(1, 0.1, 0.05), Korv::eInvalidIndex);
            EXPECT_EQ(style->setMemberComponentOffsets(0, std::nan(""), 0.0), Korv::eBadInput);
            EXPECT_EQ(style->setMemberShapeOffset(0, 1, KvGeVector2d(0.02, -0.03)), Korv::eOk);
            EXPECT_EQ(style->setMemberShapeOffset(0, 2, KvGeVector2d()), Korv::eInvalidIndex);
            EXPECT_EQ(style->setMemberShapeOffset(0, 0, KvGeVector2d(INFINITY, 0.0)), Korv::eBadInput);
            style->close();
        }
        ASSERT_EQ(db.saveAs(dir.file("members.dwg").c_str()), Korv::eOk);
    }
    KvDbDatabase back(false, true);
    ASSERT_EQ(back.readDwgFile(dir.file("members.dwg").c_str()), Korv::eOk);
    const struct {
        KvDbObjectId id;
        double start, end, shapeX, shapeY;
    } cases[] = {{current, 0.1, 0.05, 0.02, -0.03}, {older, 0.0, 0.0, 0.0, 0.0}};
    for (const auto& c : cases) {
        KvDbObjectId id;
        ASSERT_EQ(back.getKvDbObjectId(id, false, c.id.handle()), Korv::eOk);
        QelsDbMemberStyle* style = nullptr;
        ASSERT_EQ(kvdbOpenObject(style, id, KvDb::kForRead), Korv::eOk);
        ASSERT_EQ(style->numMemberComponents(), 1);
        EXPECT_DOUBLE_EQ(style->memberComponent(0)->startOffset, c.start);
        EXPECT_DOUBLE_EQ(style->memberComponent(0)->endOffset, c.end);
        EXPECT_DOUBLE_EQ(style->memberComponent(0)->ends[1].offset().x, c.shapeX);
        EXPECT_DOUBLE_EQ(style->memberComponent(0)->ends[1].offset().y, c.shapeY);
        EXPECT_TRUE(style->memberComponent(0)->ends[0].offset().isZeroLength());
        style->close();
    }
    OlderMemberStyle::rxUninit();
}

namespace {
// An end-shape's fields, the lengths first.
std::vector<double> endShapeFields(const QelsMemberEndShape& e) {
    return {e.offset().x,
            e.offset().y,
            e.flag() ? 1.0 : 0.0,
            e.firstReal(),
            e.secondReal(),
            static_cast<double>(e.nodeId().index),
            static_cast<double>(e.nodeId().relativeEnd),
            static_cast<double>(e.nodeShape().handle())};
}
} // namespace

// Each end-shape keeps its switch, two values, 2D offset, node shape and member
// node through save and reopen and a copy; a unit change scales only the 2D
// offset. A style filed before end-shapes had values reads a new end-shape's.
TEST(QelDbStyleTest, MemberEndShapesAreFiledCopiedAndScaled) {
    OlderMemberStyle::rxInit();
    OlderMemberStyle::filedVersion = 2;
    kvrxBuildClassHierarchy();
    testkit::TempDir dir("memberends");
    KvDbObjectId current, older, shapeId;
    {
        KvDbDatabase db(true, true);
        QelGeProfile square;
        ASSERT_EQ(QelDbProfileDef::create(&db, L"Square", square, shapeId), Korv::eOk);
        ASSERT_EQ(QelDbStyle::create(&db, QelsDbMemberStyle::desc(), L"Now", current), Korv::eOk);
        ASSERT_EQ(QelDbStyle::create(&db, OlderMemberStyle::desc(), L"Before", older), Korv::eOk);
        for (const KvDbObjectId& id : {current, older}) {
            QelsDbMemberStyle* style = nullptr;
            ASSERT_EQ(kvdbOpenObject(style, id, KvDb::kForWrite), Korv::eOk);
            style->addMemberComponent(L"Web", shapeId, KvDbObjectId());
            QelsMemberEndShape end;
            EXPECT_FALSE(end.flag());
            EXPECT_EQ(end.firstReal(), 0.0);
            EXPECT_EQ(end.secondReal(), 1.0);
            end.setFlag(true);
            EXPECT_EQ(end.setFirstReal(0.5), Korv::eOk);
            EXPECT_EQ(end.setSecondReal(2.0), Korv::eOk);
            EXPECT_EQ(end.setOffset(KvGeVector2d(0.02, -0.03)), Korv::eOk);
            EXPECT_EQ(end.setNodeId(7, QelsMemberNodeId::kFromEnd), Korv::eOk);
            end.setNodeShape(shapeId);
            // Refused values leave the end-shape as it was.
            EXPECT_EQ(end.setFirstReal(std::nan("")), Korv::eBadInput);
            EXPECT_EQ(end.setSecondReal(INFINITY), Korv::eBadInput);
            EXPECT_EQ(end.setOffset(KvGeVector2d(0.0, -INFINITY)), Korv::eBadInput);
            EXPECT_EQ(end.setNodeId(9, 2), Korv::eBadInput);
            EXPECT_EQ(end.setNodeId(9, -1), Korv::eBadInput);
            EXPECT_EQ(style->setMemberEndShape(0, 1, end), Korv::eOk);
            EXPECT_EQ(style->setMemberEndShape(0, 2, end), Korv::eInvalidIndex);
            EXPECT_EQ(style->setMemberEndShape(1, 0, end), Korv::eInvalidIndex);
            style->close();
        }
        ASSERT_EQ(db.saveAs(dir.file("ends.dwg").c_str()), Korv::eOk);
    }
    const std::vector<double> untouched = endShapeFields(QelsMemberEndShape());
    KvDbDatabase back(false, true);
    ASSERT_EQ(back.readDwgFile(dir.file("ends.dwg").c_str()), Korv::eOk);
    const struct {
        const char* kind;
        KvDbObjectId id;
        std::vector<double> end; // the node shape's handle last, filled in below
    } cases[] = {
        {"current", current, {0.02, -0.03, 1.0, 0.5, 2.0, 7.0, 1.0, 0.0}},
        {"version 2", older, {0.02, -0.03, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        KvDbObjectId id, shape;
        ASSERT_EQ(back.getKvDbObjectId(id, false, c.id.handle()), Korv::eOk);
        ASSERT_EQ(back.getKvDbObjectId(shape, false, shapeId.handle()), Korv::eOk);
        std::vector<double> want = c.end;
        want.back() = static_cast<double>(shape.handle());
        QelsDbMemberStyle* style = nullptr;
        ASSERT_EQ(kvdbOpenObject(style, id, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(style->numMemberComponents(), 1);
        EXPECT_EQ(style->memberComponent(0)->shapeEntry(0), shape) << "the start's node shape kept";
        std::vector<double> start = untouched;
        start.back() = static_cast<double>(shape.handle());
        EXPECT_EQ(endShapeFields(style->memberComponent(0)->ends[0]), start);
        EXPECT_EQ(endShapeFields(style->memberComponent(0)->ends[1]), want);

        std::unique_ptr<QelsDbMemberStyle> copy(QelsDbMemberStyle::cast(style->clone()));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(endShapeFields(copy->memberComponent(0)->ends[1]), want) << "kept by a copy";

        ASSERT_EQ(style->scaleBy(QelScaleInfo(&back, QelUnit::kMeter, QelUnit::kMillimeter)), Korv::eOk);
        std::vector<double> scaled = want;
        scaled[0] *= 1000.0;
        scaled[1] *= 1000.0;
        const std::vector<double> got = endShapeFields(style->memberComponent(0)->ends[1]);
        ASSERT_EQ(got.size(), scaled.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], scaled[i], 1e-9) << i;
        style->close();
    }
    OlderMemberStyle::filedVersion = 1;
    OlderMemberStyle::rxUninit();
}

// Node shapes of their own class hold one profile per level and are filed; a member style's
// components keep their number and value, and the cross-section is read from a node shape as
// from a profile definition.
TEST(QelDbStyleTest, NodeShapesAndComponentNumbersAreFiled) {
    testkit::TempDir dir("nodeshapes");
    KvArray<KvGePoint2d> corners;
    for (const auto& p : {KvGePoint2d(0, 0), KvGePoint2d(2, 0), KvGePoint2d(2, 1), KvGePoint2d(0, 1)})
        corners.append(p);
    QelGeProfile oblong;
    ASSERT_EQ(oblong.appendRing(QelGeRing(corners)), Korv::eOk);
    KvDbObjectId styleId, shapeId;
    {
        KvDbDatabase db(true, true);
        QelDict shapes(QelsDbMemberNodeShape::dictionaryKey(), QelsDbMemberNodeShape::desc(), &db);
        auto* shape = new QelsDbMemberNodeShape;
        EXPECT_EQ(shape->setProfile(2, oblong), Korv::eOk);
        EXPECT_EQ(shape->setProfile(3, oblong), Korv::eBadInput);
        EXPECT_EQ(shape->setProfile(-1, oblong), Korv::eBadInput);
        ASSERT_EQ(shapes.addNewRecord(L"S_0", shape, shapeId), Korv::eOk);
        ASSERT_EQ(QelDbStyle::create(&db, QelsDbMemberStyle::desc(), L"S", styleId), Korv::eOk);
        QelsDbMemberStyle* style = nullptr;
        ASSERT_EQ(kvdbOpenObject(style, styleId, KvDb::kForWrite), Korv::eOk);
        style->addMemberComponent(L"0", shapeId, shapeId);
        EXPECT_EQ(style->memberComponent(0)->componentNumber, 1);
        EXPECT_EQ(style->setMemberComponentNumber(0, 7, -40000), Korv::eOk);
        EXPECT_EQ(style->setMemberComponentNumber(1, 7, 0), Korv::eInvalidIndex);
        style->close();
        ASSERT_EQ(db.saveAs(dir.file("shapes.dwg").c_str()), Korv::eOk);
    }
    KvDbDatabase back(false, true);
    ASSERT_EQ(back.readDwgFile(dir.file("shapes.dwg").c_str()), Korv::eOk);
    KvDbObjectId id, shape;
    ASSERT_EQ(back.getKvDbObjectId(id, false, styleId.handle()), Korv::eOk);
    ASSERT_EQ(back.getKvDbObjectId(shape, false, shapeId.handle()), Korv::eOk);
    EXPECT_EQ(QelDict(QelsDbMemberNodeShape::dictionaryKey(), QelsDbMemberNodeShape::desc(), &back).getAt(L"S_0"),
              shape);
    QelsDbMemberNodeShape* node = nullptr;
    ASSERT_EQ(kvdbOpenObject(node, shape, KvDb::kForRead), Korv::eOk);
    QelGeProfile level;
    EXPECT_EQ(node->getProfile(0, level), Korv::eOk);
    EXPECT_TRUE(level.isEmpty());
    EXPECT_EQ(node->getProfile(2, level), Korv::eOk);
    EXPECT_NEAR(level.area(), 2.0, 1e-12);
    EXPECT_EQ(node->getProfile(3, level), Korv::eBadInput);
    EXPECT_TRUE(level.isEmpty());
    node->close();
    QelsDbMemberStyle* style = nullptr;
    ASSERT_EQ(kvdbOpenObject(style, id, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(style->memberComponent(0)->componentNumber, 7);
    EXPECT_EQ(style->memberComponent(0)->value, -40000);
    QelGeProfile section;
    EXPECT_TRUE(style->crossSection(section));
    EXPECT_NEAR(section.area(), 2.0, 1e-12);
    style->close();
}

// The architecture settings: made on first open with the switch on, not made by a
// look-up without `create`, and filed with the drawing.
TEST(QelDbVarsArchBaseTest, MadeOnDemandAndFiledWithTheDrawing) {
    testkit::TempDir dir("archvars");
    {
        KvDbDatabase db(true, true);
        QelDbVarsArchBase* vars = nullptr;
        EXPECT_EQ(QelDbVarsArchBase::open(&db, vars, KvDb::kForRead, false), Korv::eKeyAbsent);
        EXPECT_EQ(vars, nullptr);
        EXPECT_EQ(QelDbVarsArchBase::open(nullptr, vars, KvDb::kForRead), Korv::eNoDrawing);
        ASSERT_EQ(QelDbVarsArchBase::open(&db, vars, KvDb::kForWrite), Korv::eOk);
        EXPECT_TRUE(vars->autoUpdateRelated()) << "on by default";
        ASSERT_EQ(vars->setAutoUpdateRelated(false), Korv::eOk);
        vars->close();
        ASSERT_EQ(db.saveAs(dir.file("arch.dwg").c_str()), Korv::eOk);
    }
    KvDbDatabase back(false, true);
    ASSERT_EQ(back.readDwgFile(dir.file("arch.dwg").c_str()), Korv::eOk);
    QelDbVarsArchBase* vars = nullptr;
    ASSERT_EQ(QelDbVarsArchBase::open(&back, vars, KvDb::kForRead, false), Korv::eOk);
    EXPECT_FALSE(vars->autoUpdateRelated());
    vars->close();
}

TEST(QelLayerKeyStyleTest, KeysChangeOnlyOnRealDifferencesAndOnlyWhileWriteOpen) {
    KvDbDatabase db(true, true);
    const KvDbObjectId id = addKeyStyle(db, L"AIA(256)");
    QelDbLayerKeyStyle* style = nullptr;
    ASSERT_EQ(kvdbOpenObject(style, id, KvDb::kForRead), Korv::eOk);
    QelLayerKey* key = style->getKey(L"wall");
    ASSERT_NE(key, nullptr) << "keys are found without regard to case";
    EXPECT_EQ(key->setLayerName(L"a-WALL"), Korv::eOk) << "same name in other case: no change, no write needed";
    EXPECT_EQ(key->layerName(), L"A-Wall");
    EXPECT_EQ(key->setLayerName(L"A-Wand"), Korv::eNeedsWriteOpen);
    EXPECT_EQ(key->layerName(), L"A-Wall");
    ASSERT_EQ(style->upgradeOpen(), Korv::eOk);
    EXPECT_EQ(key->setLayerName(L"A-Wand"), Korv::eOk);
    KvCmColor red;
    ASSERT_EQ(red.setColorIndex(1), Korv::eOk);
    EXPECT_EQ(key->setColor(red), Korv::eOk);
    EXPECT_EQ(key->setLineweight(35), Korv::eOk);
    EXPECT_EQ(key->setPlottable(false), Korv::eOk);
    QelLayerKey dup;
    ASSERT_EQ(dup.setName(L"Wall"), Korv::eOk);
    EXPECT_EQ(style->addKey(dup), Korv::eDuplicateKey);
    EXPECT_EQ(style->addKey(QelLayerKey()), Korv::eInvalidKey);
    style->close();

    testkit::TempDir dir("qelkeys");
    ASSERT_EQ(db.saveAs(dir.file("keys.dwg").c_str()), Korv::eOk);
    KvDbDatabase back(false, true);
    ASSERT_EQ(back.readDwgFile(dir.file("keys.dwg").c_str()), Korv::eOk);
    QelDict dict(QelDbLayerKeyStyle::dictionaryName(), QelDbLayerKeyStyle::desc(), &back);
    ASSERT_EQ(kvdbOpenObject(style, dict.getAt(L"AIA(256)"), KvDb::kForRead), Korv::eOk);
    ASSERT_EQ(style->numKeys(), 1);
    const QelLayerKey* k = style->keyAt(0);
    EXPECT_EQ(k->layerName(), L"A-Wand");
    EXPECT_EQ(k->color().colorIndex(), 1);
    EXPECT_EQ(k->linetype(), L"HIDDEN");
    EXPECT_EQ(k->lineweight(), 35);
    EXPECT_FALSE(k->plottable());
    style->close();
}

TEST(QelDbStyleTest, StylesLiveInTheirDictionariesWithMaterialComponents) {
    KvDbDatabase db(true, true);
    KvDbObjectId masonry, insulation, plaster;
    ASSERT_EQ(QelDbMaterialDef::create(&db, L"Mauerwerk", L"", masonry), Korv::eOk);
    ASSERT_EQ(QelDbMaterialDef::create(&db, L"Dämmung", L"", insulation), Korv::eOk);
    ASSERT_EQ(QelDbMaterialDef::create(&db, L"Putz", L"", plaster), Korv::eOk);
    KvDbObjectId again;
    EXPECT_EQ(QelDbMaterialDef::create(&db, L"putz", L"", again), Korv::eDuplicateKey);

    KvDbObjectId styleId;
    ASSERT_EQ(QelDbStyle::create(&db, QelDbWallStyle::desc(), L"Aussenwand", styleId), Korv::eOk);
    EXPECT_EQ(QelDict(L"QEL_WALL_STYLES", nullptr, &db).getAt(L"Aussenwand"), styleId);
    EXPECT_EQ(QelDbStyle::create(&db, QelDbWall::desc(), L"x", again), Korv::eWrongClass);

    QelDbWallStyle* style = nullptr;
    ASSERT_EQ(kvdbOpenObject(style, styleId, KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(style->addComponent(L"Mauerwerk", masonry), 1);
    EXPECT_EQ(style->addComponent(L"Dämmung"), 2);
    EXPECT_EQ(style->addComponent(L"Putz", plaster), 3);
    KvArray<int> indices;
    KvDbObjectIdArray materials;
    indices.append(2);
    materials.append(insulation);
    EXPECT_EQ(style->setMaterialComponents(indices, materials), Korv::eOk);
    indices.append(9);
    materials.append(plaster);
    EXPECT_EQ(style->setMaterialComponents(indices, materials), Korv::eBadInput) << "unknown index: nothing changes";
    QelRmCStringArray names;
    ASSERT_EQ(style->getMaterialComponents(indices, names, materials), Korv::eOk);
    ASSERT_EQ(indices.length(), 3);
    EXPECT_EQ(indices[2], 3);
    EXPECT_EQ(names.GetAt(1), CString(L"Dämmung"));
    EXPECT_EQ(materials[1], insulation);
    style->close();

    // Every dictionary of the table names a registered class, and each class
    // finds its dictionary back.
    EXPECT_EQ(qelarch::styleDictionaries().size(), 21u);
    for (const qelarch::StyleDictionary& d : qelarch::styleDictionaries()) {
        SCOPED_TRACE(kv::toUtf8(d.name));
        KvRxClass* cls = kvrxFindKvRxClass(d.recordClassName);
        ASSERT_NE(cls, nullptr);
        EXPECT_NE(cls->constructor(), nullptr);
        EXPECT_STREQ(qelarch::styleDictionaryName(cls), d.name);
    }
    EXPECT_EQ(qelarch::styleDictionaryName(QelDbWall::desc()), nullptr);
}

TEST(QelDbGeoOverridesTest, MaterialOverridesAndOwnComponentsSurviveSaveAndReopen) {
    testkit::TempDir dir("qeloverrides");
    KvDbObjectId material, style;
    {
        KvDbDatabase db(true, true);
        ASSERT_EQ(QelDbMaterialDef::create(&db, L"Beton", L"C25/30", material), Korv::eOk);
        ASSERT_EQ(QelDbStyle::create(&db, QelDbWallStyle::desc(), L"Standard", style), Korv::eOk);
        auto* wall = new QelDbWall;
        ASSERT_EQ(wall->set(KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0), 0.3, 2.5), Korv::eOk);
        ASSERT_EQ(wall->setStyleId(style), Korv::eOk);
        auto* o = new QelDbMaterialOverride;
        ASSERT_EQ(o->setComponentIndex(2), Korv::eOk);
        ASSERT_EQ(o->setMaterialId(material), Korv::eOk);
        ASSERT_EQ(o->setIsMaterialOverridden(true), Korv::eOk);
        ASSERT_EQ(wall->addOverride(o), Korv::eOk);
        ASSERT_EQ(wall->addOverride(nullptr), Korv::eBadInput);
        ASSERT_EQ(wall->setMaterialComponent(1, L"Kern", material), Korv::eOk);
        KvDbBlockTableRecord* ms = nullptr;
        ASSERT_EQ(kvdbOpenObject(ms, db.modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(ms->appendKvDbEntity(wall), Korv::eOk);
        wall->close();
        ms->close();
        ASSERT_EQ(db.saveAs(dir.file("walls.dwg").c_str()), Korv::eOk);
    }
    KvDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(dir.file("walls.dwg").c_str()), Korv::eOk);
    KvDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(kvdbOpenObject(ms, db.modelSpaceId(), KvDb::kForRead), Korv::eOk);
    const KvDbObjectIdArray ents = ms->entityIds();
    ms->close();
    ASSERT_EQ(ents.length(), 1);
    QelDbWall* wall = nullptr;
    ASSERT_EQ(kvdbOpenObject(wall, ents[0], KvDb::kForRead), Korv::eOk);
    EXPECT_FALSE(wall->styleId().isNull());
    ASSERT_EQ(wall->numOverrides(), 1);
    auto* o = QelDbMaterialOverride::cast(wall->overrideAt(0));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->componentIndex(), 2);
    EXPECT_TRUE(o->isMaterialOverridden());
    std::wstring name;
    ASSERT_EQ(QelDict(QelDbMaterialDef::dictionaryName(), nullptr, &db).nameOf(o->materialId(), name), Korv::eOk);
    EXPECT_EQ(name, L"Beton");
    KvArray<int> indices;
    QelRmCStringArray names;
    KvDbObjectIdArray materials;
    ASSERT_EQ(wall->getMaterialComponents(indices, names, materials), Korv::eOk);
    ASSERT_EQ(indices.length(), 1);
    EXPECT_EQ(names.GetAt(0), CString(L"Kern"));
    std::wstring key;
    EXPECT_TRUE(wall->layerKey(key));
    EXPECT_EQ(key, L"WALL");
    wall->close();
    ASSERT_EQ(kvdbOpenObject(wall, ents[0], KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(wall->removeOverrideAt(1), Korv::eInvalidIndex);
    EXPECT_EQ(wall->removeOverrideAt(0), Korv::eOk);
    EXPECT_EQ(wall->numOverrides(), 0);
    wall->close();
}

TEST(QelStreamCurvesTest, DrawsThroughTheSetAndHonoursOverridesEditedInAnOpenTransaction) {
    KvDbDatabase db(true, true);
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(&db), Korv::eOk);
    auto* wall = new QelDbWall;
    ASSERT_EQ(wall->set(KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0), 0.2, 2.5), Korv::eOk);
    KvDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(kvdbOpenObject(ms, db.modelSpaceId(), KvDb::kForWrite), Korv::eOk);
    KvDbObjectId wallId;
    ASSERT_EQ(ms->appendKvDbEntity(wallId, wall), Korv::eOk);
    ms->close();
    const KvDbObjectId planRepId = QelDispRepManager::getDispRep(&db, L"QelDbDispRepWallPlan");
    QelDbDispProps props;
    QelDbDispRep* rep = nullptr;
    ASSERT_EQ(kvdbOpenObject(rep, planRepId, KvDb::kForRead), Korv::eOk);
    ASSERT_EQ(rep->setOverriddenDispPropsDefaults(&props), Korv::eOk);
    rep->close();
    ASSERT_EQ(qeldisplay::setOverride(wall, planRepId, props), Korv::eOk);
    KvDbObjectId propsId;
    ASSERT_EQ(qeldisplay::getOverride(wall, planRepId, propsId), Korv::eOk);
    wall->close();

    const KvDbObjectId planSet = QelDispRepManager::displaySetFor(&db, KvGeVector3d(0, 0, 1));
    auto countCurves = [&]() {
        QelStreamCurves curves;
        curves.pushDisplaySet(planSet);
        QelDbWall* w = nullptr;
        EXPECT_EQ(kvdbOpenObject(w, wallId, KvDb::kForRead), Korv::eOk);
        curves.stream(w);
        w->close();
        curves.popDisplaySet();
        for (const QelStreamCurve& c : curves.curves()) EXPECT_EQ(c.component, 0);
        return curves.curves().size();
    };
    EXPECT_EQ(countCurves(), 4u) << "the plan outline: four lines under component 0";

    KvDbTransactionManager* tm = db.transactionManager();
    ASSERT_NE(tm, nullptr);
    tm->startTransaction();
    KvDbObject* held = nullptr;
    ASSERT_EQ(tm->getObject(held, propsId, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(QelDbDispProps::cast(held)->componentAt(0)->setIsVisible(false), Korv::eOk);
    EXPECT_EQ(countCurves(), 0u) << "the hidden outline, still open for write in the transaction";
    ASSERT_EQ(tm->abortTransaction(), Korv::eOk);
    EXPECT_EQ(countCurves(), 4u) << "the abort brought the outline back";
}

TEST(QelDbStyleTest, MemberComponentsAreRemovedWithTheirMaterialAndDefinitionsCopiedAcross) {
    KvDbDatabase source(true, true), target(true, true);
    KvDbObjectId concrete, styleId;
    ASSERT_EQ(QelDbMaterialDef::create(&source, L"Beton", L"grau", concrete), Korv::eOk);
    ASSERT_EQ(QelDbStyle::create(&source, QelsDbMemberStyle::desc(), L"S", styleId), Korv::eOk);
    QelsDbMemberStyle* style = nullptr;
    ASSERT_EQ(kvdbOpenObject(style, styleId, KvDb::kForWrite), Korv::eOk);
    style->addMemberComponent(L"a", KvDbObjectId(), KvDbObjectId(), concrete);
    style->addMemberComponent(L"b", KvDbObjectId(), KvDbObjectId());
    EXPECT_EQ(style->memberComponentMaterial(0), concrete);
    EXPECT_EQ(style->setMemberComponentMaterial(1, concrete), Korv::eOk);
    EXPECT_EQ(style->setMemberComponentMaterial(2, concrete), Korv::eInvalidIndex);
    EXPECT_EQ(style->removeMemberComponentAt(0), Korv::eOk);
    EXPECT_EQ(style->removeMemberComponentAt(1), Korv::eInvalidIndex);
    EXPECT_EQ(style->numMemberComponents(), 1);
    EXPECT_EQ(style->numComponents(), 1) << "the material entry went with it";
    EXPECT_EQ(style->update(), Korv::eOk);
    style->close();

    // The default material is made once; a definition of another drawing is copied by name.
    const KvDbObjectId standard = QelDbMaterialDef::defaultId(&target);
    ASSERT_FALSE(standard.isNull());
    EXPECT_EQ(QelDbMaterialDef::defaultId(&target), standard);
    const KvDbObjectId copy = QelDict::copyDefinition(&target, QelDbMaterialDef::dictionaryName(), concrete, true);
    ASSERT_FALSE(copy.isNull());
    EXPECT_EQ(copy.database(), &target);
    EXPECT_TRUE(QelDict(QelDbMaterialDef::dictionaryName(), QelDbMaterialDef::desc(), &target).has(L"Beton"));
    EXPECT_EQ(QelDict::copyDefinition(&target, QelDbMaterialDef::dictionaryName(), concrete, true), copy)
        << "the same name is taken again";
    EXPECT_EQ(QelDict::copyDefinition(&target, QelDbMaterialDef::dictionaryName(), copy, true), copy);
    EXPECT_TRUE(QelDict::copyDefinition(&target, QelDbMaterialDef::dictionaryName(), KvDbObjectId(), true).isNull());
    // Without reuse a same-named entry stays and the copy is filed under another name.
    const KvDbObjectId second = QelDict::copyDefinition(&target, QelDbMaterialDef::dictionaryName(), concrete, false);
    ASSERT_FALSE(second.isNull());
    EXPECT_NE(second, copy);

    // Filing under "*" gives each record a key of its own.
    QelDict shapes(QelsDbMemberNodeShape::dictionaryKey(), QelsDbMemberNodeShape::desc(), &target);
    KvDbObjectId a, b;
    ASSERT_EQ(shapes.addNewRecord(L"*", new QelsDbMemberNodeShape, a), Korv::eOk);
    ASSERT_EQ(shapes.addNewRecord(L"*", new QelsDbMemberNodeShape, b), Korv::eOk);
    std::wstring nameA, nameB;
    ASSERT_EQ(shapes.nameOf(a, nameA), Korv::eOk);
    ASSERT_EQ(shapes.nameOf(b, nameB), Korv::eOk);
    EXPECT_NE(nameA, nameB);
    EXPECT_EQ(nameA.rfind(L"*U", 0), 0u);
    EXPECT_TRUE(QelsDbMemberStyle::defaultStyleId(&target).isNull()) << "no member styles yet";
}

// A window style keeps its glass thickness, further length and standard sizes through save and
// reopen and scales them with a unit change; a standard-size list is refused by a style outside a
// drawing, and a size or length that is negative or not finite is refused.
TEST(QelDbStyleTest, WindowStyleSizesAndGlassAreFiledAndScaled) {
    {
        QelDbWindowStyle loose;
        QelStandardSizeList list;
        EXPECT_EQ(loose.attachStandardSizes(&list), Korv::eNotInDatabase);
        EXPECT_EQ(loose.attachStandardSizes(nullptr), Korv::eBadInput);
        EXPECT_EQ(loose.setGlassThickness(-1.0), Korv::eBadInput);
        EXPECT_EQ(loose.setFurtherLength(std::nan("")), Korv::eBadInput);
        EXPECT_EQ(list.append({1.0, -2.0, 0.0, 0.0}), Korv::eBadInput);
        EXPECT_EQ(list.length(), 0);
        EXPECT_FALSE(list.removeLast());
    }
    testkit::TempDir dir("windowsizes");
    KvDbObjectId id;
    {
        KvDbDatabase db(true, true);
        ASSERT_EQ(QelDbStyle::create(&db, QelDbWindowStyle::desc(), L"Sizes", id), Korv::eOk);
        QelDbWindowStyle* style = nullptr;
        ASSERT_EQ(kvdbOpenObject(style, id, KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(style->standardSizes(), nullptr);
        EXPECT_EQ(style->setGlassThickness(0.024), Korv::eOk);
        EXPECT_EQ(style->setFurtherLength(0.3), Korv::eOk);
        auto* list = new QelStandardSizeList;
        ASSERT_EQ(list->append({0.78, 1.4, 0.0, 0.0}), Korv::eOk);
        ASSERT_EQ(list->append({1.14, 1.18, 0.1, 0.5}), Korv::eOk);
        ASSERT_EQ(style->attachStandardSizes(list), Korv::eOk);
        style->close();
        ASSERT_EQ(db.saveAs(dir.file("sizes.dwg").c_str()), Korv::eOk);
    }
    KvDbDatabase back(false, true);
    ASSERT_EQ(back.readDwgFile(dir.file("sizes.dwg").c_str()), Korv::eOk);
    KvDbObjectId backId;
    ASSERT_EQ(back.getKvDbObjectId(backId, false, id.handle()), Korv::eOk);
    QelDbWindowStyle* style = nullptr;
    ASSERT_EQ(kvdbOpenObject(style, backId, KvDb::kForWrite), Korv::eOk);
    EXPECT_DOUBLE_EQ(style->glassThickness(), 0.024);
    EXPECT_DOUBLE_EQ(style->furtherLength(), 0.3);
    ASSERT_NE(style->standardSizes(), nullptr);
    ASSERT_EQ(style->standardSizes()->length(), 2);
    EXPECT_DOUBLE_EQ(style->standardSizes()->at(1).leaf, 0.5);
    ASSERT_EQ(style->scaleBy(QelScaleInfo(&back, QelUnit::kMeter, QelUnit::kMillimeter)), Korv::eOk);
    EXPECT_DOUBLE_EQ(style->glassThickness(), 24.0);
    EXPECT_DOUBLE_EQ(style->furtherLength(), 300.0);
    EXPECT_DOUBLE_EQ(style->standardSizes()->at(0).width, 780.0);
    EXPECT_DOUBLE_EQ(style->standardSizes()->at(1).rise, 100.0);
    style->close();
}
