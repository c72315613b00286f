// What the roof and roof-slab representations draw with: a roof slab's auxiliary body lists
// (kept, refused, filed, and absent from older records), its two base features, the roof-slab
// plan's transient data, the roof-slab model's display properties, and the roof's outline
// curves, update and model outline hook.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "QelArchTestSupport.h"
#include "kvdb/KvDbDwgFiler.h"
#include "qelarch/QelArchDispReps.h"
#include "qelarch/QelArchGeometry.h"
#include "qelarch/QelDbMaterialDef.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDispComp.h"
#include "testkit/RecordingStream.h"

namespace {

using qelarchtest::append;
using qelarchtest::rectRing;

// A roof slab over (0,0)..(5,4), 0.30 thick, at (1,2,3).
std::unique_ptr<QelDbRoofSlab> flatSlab() {
    auto slab = std::make_unique<QelDbRoofSlab>();
    QelGeProfile outline;
    EXPECT_EQ(outline.appendRing(rectRing(0, 0, 5, 4)), Korv::eOk);
    EXPECT_EQ(slab->setOutline(outline), Korv::eOk);
    EXPECT_EQ(slab->setThickness(0.3), Korv::eOk);
    EXPECT_EQ(slab->setLocation(KvGePoint3d(1, 2, 3)), Korv::eOk);
    return slab;
}

// Files a roof slab as the record of before the auxiliary body lists (version 4) did.
class RoofSlabRecord4 : public QelDbRoofSlab {
public:
    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* f) const override {
        if (Korv::ErrorStatus es = QelDbGeo::dwgOutFields(f); es != Korv::eOk) return es;
        f->writeInt16(4);
        f->writeDouble(thickness());
        qelarch::writeProfile(f, outline());
        QelSlabParts().dwgOut(f);
        for (int i = 0; i < outline().numRings(); ++i) f->writeInt32(outline().ringAt(i)->id());
        f->writeInt32(0); // no edge cuts
        return f->filerStatus();
    }
};

double lengthOf(const std::vector<testkit::RecordedPrimitive>& lines) {
    double sum = 0.0;
    for (const auto& l : lines) sum += l.points[0].distanceTo(l.points[1]);
    return sum;
}

} // namespace

TEST(QelRoofSlabDisplay, AuxiliaryBodyListsKeepTheirBodiesAndMaterialsThroughFiling) {
    std::unique_ptr<QelDbRoofSlab> slab = flatSlab();
    const Volumod::Body one = Volumod::Body::box({0, 0, 0}, {1, 1, 1});
    const Volumod::Body two = Volumod::Body::box({0, 0, 0}, {2, 1, 1});
    ASSERT_EQ(slab->addAuxiliaryBody(0, one, L"Brick"), Korv::eOk);
    ASSERT_EQ(slab->addAuxiliaryBody(0, two), Korv::eOk);
    ASSERT_EQ(slab->addAuxiliaryBody(1, two, L"Tin"), Korv::eOk);
    // refused: another list, an empty body; nothing changes
    EXPECT_EQ(slab->addAuxiliaryBody(2, one), Korv::eBadInput);
    EXPECT_EQ(slab->addAuxiliaryBody(-1, one), Korv::eBadInput);
    EXPECT_EQ(slab->addAuxiliaryBody(0, Volumod::Body()), Korv::eBadInput);
    EXPECT_EQ(slab->clearAuxiliaryBodies(2), Korv::eBadInput);
    KvArray<Volumod::Body*> none;
    EXPECT_EQ(slab->getAuxiliaryBodies(2, none), Korv::eBadInput);
    EXPECT_EQ(slab->numAuxiliaryBodies(2), 0);

    QelDbRoofSlab copy; // through the slab's filing
    ASSERT_EQ(copy.copyFrom(slab.get()), Korv::eOk);
    const struct {
        int list;
        std::vector<double> volumes;
        std::vector<std::wstring> materials;
    } cases[] = {{0, {1.0, 2.0}, {L"Brick", L""}}, {1, {2.0}, {L"Tin"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        ASSERT_EQ(copy.numAuxiliaryBodies(c.list), static_cast<int>(c.volumes.size()));
        KvArray<Volumod::Body*> bodies;
        ASSERT_EQ(copy.getAuxiliaryBodies(c.list, bodies), Korv::eOk);
        ASSERT_EQ(bodies.length(), static_cast<int>(c.volumes.size()));
        for (int i = 0; i < bodies.length(); ++i) {
            EXPECT_NEAR(bodies[i]->volume(), c.volumes[static_cast<size_t>(i)], 1e-12);
            delete bodies[i];
        }
        EXPECT_EQ(copy.auxiliaryBodyMaterials(c.list), c.materials);
    }
    // The copies handed out are the caller's: the slab keeps its own.
    ASSERT_EQ(copy.clearAuxiliaryBodies(0), Korv::eOk);
    EXPECT_EQ(copy.numAuxiliaryBodies(0), 0);
    EXPECT_EQ(slab->numAuxiliaryBodies(0), 2);
}

TEST(QelRoofSlabDisplay, ARecordOfBeforeTheAuxiliaryListsLoadsUnchangedWithEmptyLists) {
    RoofSlabRecord4 older;
    QelGeProfile outline;
    ASSERT_EQ(outline.appendRing(rectRing(0, 0, 5, 4)), Korv::eOk);
    ASSERT_EQ(older.setOutline(outline), Korv::eOk);
    ASSERT_EQ(older.setThickness(0.25), Korv::eOk);
    ASSERT_EQ(older.addAuxiliaryBody(0, Volumod::Body::box({0, 0, 0}, {1, 1, 1})), Korv::eOk);
    QelDbRoofSlab read;
    ASSERT_EQ(read.addAuxiliaryBody(1, Volumod::Body::box({0, 0, 0}, {1, 1, 1})), Korv::eOk);
    ASSERT_EQ(read.copyFrom(&older), Korv::eOk);
    EXPECT_DOUBLE_EQ(read.thickness(), 0.25);
    EXPECT_NEAR(read.outline().area(), 20.0, 1e-12);
    EXPECT_EQ(read.numAuxiliaryBodies(0), 0);
    EXPECT_EQ(read.numAuxiliaryBodies(1), 0) << "what the object held before the read is gone";
}

TEST(QelRoofSlabDisplay, TheBaseFeaturesAreTheEaveAndTheTopOutline) {
    std::unique_ptr<QelDbRoofSlab> slab = flatSlab();
    ASSERT_EQ(slab->setEdgeOverhangs({0.5, 0.5, 0.5, 0.5}), Korv::eOk);
    const struct {
        int feature;
        bool inSlab;
        double length, z;
    } cases[] = {
        {1, true, 22.0, 0.0}, // the eave ring, 0.50 out, at the underside
        {1, false, 22.0, 3.0},
        {2, true, 18.0, 0.3}, // the outline at the top
        {2, false, 18.0, 3.3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.feature * 10 + c.inSlab);
        testkit::RecordingStream stream;
        EXPECT_TRUE(qelarch::drawRoofSlabFeature(slab.get(), &stream, c.feature, c.inSlab));
        const auto lines = stream.ofKind("line");
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_NEAR(lengthOf(lines), c.length, 1e-9);
        for (const auto& l : lines) EXPECT_NEAR(l.points[0].z, c.z, 1e-9);
    }
    testkit::RecordingStream stream;
    EXPECT_FALSE(qelarch::drawRoofSlabFeature(nullptr, &stream, 1, true));
    EXPECT_FALSE(qelarch::drawRoofSlabFeature(slab.get(), nullptr, 1, true));
    EXPECT_FALSE(qelarch::drawRoofSlabFeature(slab.get(), &stream, 3, true));
    EXPECT_TRUE(stream.primitives.empty());
}

TEST(QelRoofSlabDisplay, ThePlanTransientDataHoldsTheSlabsMatricesIdAndComponentMaterials) {
    KvDbDatabase db(true, true);
    KvDbObjectId brick;
    ASSERT_EQ(QelDbMaterialDef::create(&db, L"Brick", L"", brick), Korv::eOk);
    std::unique_ptr<QelDbRoofSlab> made = flatSlab();
    ASSERT_EQ(
        made->setSlabComponents({{L"Deck", 0.2, 1, L"Brick"}, {L"Felt", 0.1, 2, L""}, {L"Tile", 0.1, 3, L"None"}}),
        Korv::eOk);
    const KvDbObjectId id = append(db, made.release());
    QelDbDispRepRoofSlabPlan rep;
    std::unique_ptr<QelDispRepTData> data(rep.createTransientData());
    auto* own = QelDispRepTDataRoofSlabPlan::cast(data.get());
    ASSERT_NE(own, nullptr);
    QelDbRoofSlab* slab = nullptr;
    ASSERT_EQ(kvdbOpenObject(slab, id, KvDb::kForRead), Korv::eOk);
    testkit::RecordingStream stream;
    data->setEntity(slab);
    data->setStream(&stream);
    ASSERT_EQ(rep.preDraw(&stream, data.get()), Korv::eOk);
    EXPECT_EQ(own->slabId(), id);
    EXPECT_TRUE((KvGePoint3d(0, 0, 0).transformBy(own->slabToWorld())).isEqualTo(KvGePoint3d(1, 2, 3)));
    EXPECT_TRUE((KvGePoint3d(1, 2, 3).transformBy(own->worldToSlab())).isEqualTo(KvGePoint3d(0, 0, 0)));
    EXPECT_EQ(own->componentMaterialIds(), (std::vector<KvDbObjectId>{brick, KvDbObjectId(), KvDbObjectId()}));
    slab->close();
    // without a slab the slab's part is empty
    own->takeSlab(nullptr);
    EXPECT_TRUE(own->slabId().isNull());
    EXPECT_TRUE(own->componentMaterialIds().empty());
}

TEST(QelRoofSlabDisplay, ModelPropertiesOfferTheirComponentsAndKeepThemThroughFiling) {
    QelDbDispRepRoofSlabModel rep;
    std::unique_ptr<QelDbDispProps> made(rep.createNewDispProps());
    auto* props = QelDbDispPropsRoofSlabModel::cast(made.get());
    ASSERT_NE(props, nullptr);
    EXPECT_EQ(rep.displayPropsClass(), QelDbDispPropsRoofSlabModel::desc());
    EXPECT_NE(props->slabComponent(19), nullptr);
    EXPECT_EQ(props->slabComponent(20), nullptr);
    EXPECT_EQ(props->slabComponent(-1), nullptr);
    EXPECT_NE(props->firstAuxiliaryComponent(1), nullptr);
    EXPECT_EQ(props->firstAuxiliaryComponent(2), nullptr) << "none of its own: the drawing takes another";
    EXPECT_EQ(props->secondAuxiliaryComponent(2), nullptr);
    ASSERT_EQ(props->secondAuxiliaryComponent(1)->setColorIndex(4), Korv::eOk);
    ASSERT_EQ(props->firstBaseFeatureComponent()->setIsVisible(false), Korv::eOk);
    QelDbDispPropsRoofSlabModel copy; // through the properties' filing
    ASSERT_EQ(copy.copyFrom(props), Korv::eOk);
    EXPECT_EQ(copy.secondAuxiliaryComponent(1)->colorIndex(), 4);
    EXPECT_FALSE(copy.firstBaseFeatureComponent()->isVisible());
    EXPECT_TRUE(copy.secondBaseFeatureComponent()->isVisible());
    std::vector<std::wstring> names;
    std::vector<QelDispComp*> comps;
    copy.getDisplayComponents(names, comps);
    EXPECT_EQ(names.size(), comps.size());
    EXPECT_GE(names.size(), 26u);
}

TEST(QelRoofDisplay, OutlineCurvesAndTheUpdateAfterAnEdit) {
    KvDbDatabase db(true, true);
    auto* made = new QelDbRoof;
    std::vector<QelRoofEdge> edges(4);
    for (QelRoofEdge& e : edges) e.slope = std::atan(1.0);
    ASSERT_EQ(made->set({{0, 0}, {10, 0}, {10, 6}, {0, 6}}, edges, 2.5), Korv::eOk);
    ASSERT_EQ(made->setLocation(KvGePoint3d(0, 0, 1)), Korv::eOk);
    const KvDbObjectId id = append(db, made);
    QelDbRoof* roof = nullptr;
    ASSERT_EQ(kvdbOpenObject(roof, id, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(roof->numOutlineCurves(), 4);
    KvGeLineSeg3d curve;
    ASSERT_EQ(roof->getOutlineCurve(1, curve), Korv::eOk);
    EXPECT_TRUE(curve.startPoint().isEqualTo(KvGePoint3d(10, 0, 3.5)));
    EXPECT_TRUE(curve.endPoint().isEqualTo(KvGePoint3d(10, 6, 3.5)));
    EXPECT_EQ(roof->getOutlineCurve(4, curve), Korv::eInvalidIndex);
    EXPECT_EQ(roof->getOutlineCurve(-1, curve), Korv::eInvalidIndex);
    EXPECT_EQ(roof->updateRoof(), Korv::eOk);
    KvArray<int> corner;
    corner.append(2);
    ASSERT_EQ(roof->moveGripPointsAt(corner, KvGeVector3d(-20, -12, 0)), Korv::eOk);
    EXPECT_EQ(roof->updateRoof(), Korv::eBadInput) << "a roof that crosses itself";
    roof->close();
}

TEST(QelRoofDisplay, TheModelRepresentationDrawsTheBodyThenCallsItsOutlineHook) {
    struct Hooked : QelDbDispRepRoofModel {
        mutable int outlines = 0;
        mutable size_t drawnBefore = 0;
        void drawRoofOutline(QelDispRepTData* data) const override {
            ++outlines;
            drawnBefore = static_cast<testkit::RecordingStream*>(data->stream())->ofKind("body").size();
        }
    } rep;
    auto roof = std::make_unique<QelDbRoof>();
    std::vector<QelRoofEdge> edges(4);
    for (QelRoofEdge& e : edges) e.slope = std::atan(1.0);
    ASSERT_EQ(roof->set({{0, 0}, {10, 0}, {10, 6}, {0, 6}}, edges, 0.0), Korv::eOk);
    QelDbDispProps props;
    ASSERT_EQ(rep.setOverriddenDispPropsDefaults(&props), Korv::eOk);
    std::unique_ptr<QelDispRepTData> data(rep.createTransientData());
    testkit::RecordingStream stream;
    data->setEntity(roof.get());
    data->setDispProps(&props);
    rep.draw(&stream, data.get());
    EXPECT_EQ(rep.outlines, 1);
    EXPECT_EQ(rep.drawnBefore, 1u) << "the hook comes after the body";
    EXPECT_EQ(data->stream(), &stream);
    // The edge list: one line per outline edge, each with its own selection marker.
    testkit::RecordingStream edgesStream;
    EXPECT_TRUE(rep.drawRoofEdges(roof.get(), &edgesStream));
    const auto lines = edgesStream.ofKind("line");
    ASSERT_EQ(lines.size(), 4u);
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].marker, rep.baseSelectionMarker() + long(i));
    EXPECT_FALSE(rep.drawRoofEdges(nullptr, &edgesStream));
}

// The roof's material: a material definition of its drawing, refused for anything else, filed
// and copied with the roof; a roof without one files the record of before roofs had one, so it
// reads back without material whatever the reading roof held.
TEST(QelRoofDisplay, TheRoofsMaterialIsADefinitionFiledAndCopiedWithTheRoof) {
    KvDbDatabase db(true, true);
    auto* made = new QelDbRoof;
    std::vector<QelRoofEdge> edges(4);
    for (QelRoofEdge& e : edges) e.slope = std::atan(1.0);
    ASSERT_EQ(made->set({{0, 0}, {10, 0}, {10, 6}, {0, 6}}, edges, 2.5), Korv::eOk);
    const KvDbObjectId id = append(db, made);
    KvDbObjectId slate;
    ASSERT_EQ(QelDbMaterialDef::create(&db, L"Slate", L"", slate), Korv::eOk);
    QelDbRoof* roof = nullptr;
    ASSERT_EQ(kvdbOpenObject(roof, id, KvDb::kForWrite), Korv::eOk);
    EXPECT_TRUE(roof->roofMaterialId().isNull()) << "a new roof has none";
    EXPECT_EQ(roof->setRoofMaterialId(id), Korv::eBadInput) << "the roof is no material definition";
    EXPECT_TRUE(roof->roofMaterialId().isNull());
    ASSERT_EQ(roof->setRoofMaterialId(slate), Korv::eOk);
    EXPECT_EQ(roof->roofMaterialId(), slate);

    QelDbRoof copy; // through the roof's filing
    ASSERT_EQ(copy.copyFrom(roof), Korv::eOk);
    EXPECT_EQ(copy.roofMaterialId(), slate);
    EXPECT_DOUBLE_EQ(copy.plateHeight(), 2.5) << "the fields before the material read as they were";

    ASSERT_EQ(roof->setRoofMaterialId(KvDbObjectId()), Korv::eOk);
    ASSERT_EQ(copy.copyFrom(roof), Korv::eOk);
    EXPECT_TRUE(copy.roofMaterialId().isNull()) << "a record without material clears what the roof held";
    EXPECT_EQ(copy.numOutlineCurves(), 4);
    roof->close();
}
