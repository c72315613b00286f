// The display classes of roof windows and dormers: roof-window representations keep the
// components of their display properties, the dormer representation's grips move the dormer's
// start point and set its length.
#include <cmath>
#include <memory>
#include <vector>

#include "ZevaBaseDbTesting/TapeFiler.h"
#include "DormerFixture.h"
#include "ZevaRoofDb/ZevaRoofClasses.h"
#include "qelarch/QelDbWall.h"
#include "ZevaRoofDb/ZevaDbVarsRoof.h"
#include "qeldisplay/QelDispComp.h"
#include "testkit/RecordingStream.h"

using RoofDisplayTest = DormerFixture;

TEST_F(RoofDisplayTest, RoofWindowRepresentationsLeaveTheComponentsOfTheirPropertiesAlone) {
    const ZevaDbDispRepRoofWindowModel model;
    const ZevaDbDispRepRoofWindowPlan plan;
    const ZevaDbDispRepRoofWindowSection section;
    for (const QelDbDispRep* rep : {static_cast<const QelDbDispRep*>(&model), static_cast<const QelDbDispRep*>(&plan),
                                    static_cast<const QelDbDispRep*>(&section)}) {
        ZevaDbDispPropsRoofWindow props;
        ASSERT_EQ(props.appendComponent(new QelDispCompEnt(L"Extra", 3)), Korv::eOk);
        const int before = props.numComponents(); // the roof window's own components and this one
        EXPECT_EQ(rep->setOverriddenDispPropsDefaults(&props), Korv::eOk);
        ASSERT_EQ(props.numComponents(), before);
    }
}

TEST_F(RoofDisplayTest, DormerGripsMoveTheStartPointOrSetTheLength) {
    const ZevaDbDispRepDormer rep;
    const ZevaDbDispRepDormerModel model;
    const KvDbObjectId id = makeGable();
    ZevaDbDormer* dormer = nullptr;
    ASSERT_EQ(ZevaDbDormer::open(dormer, id, KvDb::kForWrite), Korv::eOk);
    const KvGePoint3d start = dormer->startPoint();
    const double length = dormer->length();
    KvArray<KvGePoint3d> grips;
    KvArray<int> modes, geoms;
    ASSERT_EQ(model.getGripPoints(dormer, grips, modes, geoms), Korv::eOk);
    ASSERT_EQ(grips.length(), 2);
    EXPECT_TRUE(grips[0].isEqualTo(start));
    EXPECT_TRUE(grips[1].isEqualTo(dormer->endPoint()));

    KvArray<int> startGrip, endGrip;
    startGrip.append(0);
    endGrip.append(1);
    ASSERT_EQ(rep.moveGripPointsAt(dormer, startGrip, KvGeVector3d()), Korv::eOk);
    EXPECT_FALSE(dormer->isDirty()) << "a zero offset does nothing";
    EXPECT_TRUE(dormer->startPoint().isEqualTo(start));

    ZevaDbDormer::setDormerContext(ZevaDbDormer::kContextEditing);
    ASSERT_EQ(rep.moveGripPointsAt(dormer, endGrip, KvGeVector3d(0.5, 0.0, 0.0)), Korv::eOk);
    EXPECT_NEAR(dormer->length(), length + 0.5, 1e-9);
    EXPECT_TRUE(dormer->startPoint().isEqualTo(start));
    EXPECT_TRUE(dormer->isDirty());
    dormer->setIsDirty(false);
    ASSERT_EQ(rep.moveGripPointsAt(dormer, startGrip, KvGeVector3d(0.0, 0.4, 0.0)), Korv::eOk);
    // The start moves 0.4 up the plan and stays on the roof face, which rises by tan 30° per metre
    // (the dormer's anchor places it there).
    const KvGePoint3d moved = dormer->startPoint();
    EXPECT_NEAR(moved.x, start.x, 1e-9);
    EXPECT_NEAR(moved.y, start.y + 0.4, 1e-9);
    EXPECT_NEAR(moved.z, start.z + 0.4 * std::tan(M_PI / 6.0), 1e-9);
    EXPECT_TRUE(dormer->isDirty());
    EXPECT_EQ(ZevaDbDormer::dormerContext(), ZevaDbDormer::kContextEditing) << "the context it found";
    ZevaDbDormer::setDormerContext(ZevaDbDormer::kContextNone);
    dormer->close();

    QelDbWall wall;
    EXPECT_EQ(rep.moveGripPointsAt(&wall, startGrip, KvGeVector3d(1, 0, 0)), Korv::eNothingThere);
}

namespace {
// A stream that collects geometry (object snap, selection) rather than showing it.
struct CollectingStream : testkit::RecordingStream {
    bool collecting = false;
    bool isCollectingStream() const override { return collecting; }
    // The display components begun, and one that the stream refuses to draw (null: none).
    std::vector<const KvRxObject*> begun;
    const KvRxObject* refused = nullptr;
    bool beginDisplayComponent(const KvRxObject* component, KvDbObjectId material, int mode) override {
        if (component == refused) return false;
        begun.push_back(component);
        return testkit::RecordingStream::beginDisplayComponent(component, material, mode);
    }
};


// The lines the representation draws for the object (its steps as the host runs them).
std::vector<testkit::RecordedPrimitive> drawnLines(const QelDbDispRep& rep, const KvDbEntity* object,
                                                   Korv::ErrorStatus& preDrawn, bool collecting = false) {
    CollectingStream stream;
    stream.collecting = collecting;
    std::unique_ptr<QelDispRepTData> data(rep.createTransientData());
    data->setEntity(object);
    data->setStream(&stream);
    const ZevaDbDispPropsDormer props; // what the host hands the draw
    data->setDispProps(&props);
    preDrawn = rep.preDraw(&stream, data.get());
    if (preDrawn == Korv::eOk) {
        rep.draw(&stream, data.get());
        rep.postDraw(&stream, data.get());
    }
    return stream.ofKind("line");
}

void showOutline(bool on) {
    ZevaDbVarsRoof* vars = ZevaDbVarsRoof::get(KvDb::kForWrite);
    ASSERT_NE(vars, nullptr);
    vars->setShowDormerRectangle(on);
    vars->close();
}
} // namespace

TEST_F(RoofDisplayTest, TheDormerOutlineFollowsTheRoofSettingsSwitch) {
    const ZevaDbDispRepDormer plan;
    const ZevaDbDispRepDormerModel model;
    EXPECT_EQ(model.transientDataType(), ZevaDispRepTDataDormerModel::desc());
    const KvDbObjectId id = makeGable();
    ZevaDbDormer* dormer = nullptr;
    ASSERT_EQ(ZevaDbDormer::open(dormer, id, KvDb::kForRead), Korv::eOk);
    const KvGePoint3d s = dormer->startPoint(), e = dormer->endPoint();
    const double width = dormer->width();
    dormer->close();
    for (const QelDbDispRep* rep :
         {static_cast<const QelDbDispRep*>(&plan), static_cast<const QelDbDispRep*>(&model)}) {
        for (bool on : {false, true}) {
            showOutline(on);
            ASSERT_EQ(ZevaDbDormer::open(dormer, id, KvDb::kForRead), Korv::eOk);
            Korv::ErrorStatus es = Korv::eOk;
            const std::vector<testkit::RecordedPrimitive> lines = drawnLines(*rep, dormer, es);
            dormer->close();
            EXPECT_EQ(es, Korv::eOk);
            if (!on) {
                EXPECT_TRUE(lines.empty()) << "switched off";
                ASSERT_EQ(ZevaDbDormer::open(dormer, id, KvDb::kForRead), Korv::eOk);
                EXPECT_EQ(drawnLines(*rep, dormer, es, true).size(), 4U) << "collected whatever the switch";
                dormer->close();
                continue;
            }
            ASSERT_EQ(lines.size(), 4U) << "a closed rectangle";
            EXPECT_TRUE(lines[0].points[0].isEqualTo(s));
            EXPECT_TRUE(lines[0].points[1].isEqualTo(e));
            EXPECT_NEAR(lines[1].points[0].distanceTo(lines[1].points[1]), width, 1e-9);
            EXPECT_NEAR(lines[1].points[1].z, e.z, 1e-9) << "the width runs across in plan";
            EXPECT_TRUE(lines[3].points[1].isEqualTo(s));
        }
    }
    // Another object: refused before anything is drawn.
    QelDbRoof* roof = nullptr;
    ASSERT_EQ(kvdbOpenObject(roof, roofId, KvDb::kForRead), Korv::eOk);
    Korv::ErrorStatus es = Korv::eOk;
    EXPECT_TRUE(drawnLines(plan, roof, es).empty());
    EXPECT_EQ(es, Korv::eBadInput);
    roof->close();
}

TEST_F(RoofDisplayTest, TheDormerMarkerIsACubeBesideTheFarCornerInTheDrawingsUnits) {
    // Insertion units 6 (metres) and 4 (millimetres): one metre is 1 or 1000 units; without
    // units no marker is drawn.
    const ZevaDbDispRepDormer plan;
    const KvDbObjectId id = makeGable();
    showOutline(true);
    struct Case {
        int insunits;
        double metre;
    };
    for (const Case& c : {Case{6, 1.0}, Case{4, 1000.0}, Case{0, 0.0}}) {
        SCOPED_TRACE(c.insunits);
        ASSERT_EQ(db->setInsunits(c.insunits), Korv::eOk);
        ZevaDbDormer* dormer = nullptr;
        ASSERT_EQ(ZevaDbDormer::open(dormer, id, KvDb::kForRead), Korv::eOk);
        CollectingStream stream;
        std::unique_ptr<QelDispRepTData> data(plan.createTransientData());
        data->setEntity(dormer);
        data->setStream(&stream);
        const ZevaDbDispPropsDormer props;
        data->setDispProps(&props);
        ASSERT_EQ(plan.preDraw(&stream, data.get()), Korv::eOk);
        plan.draw(&stream, data.get());
        plan.postDraw(&stream, data.get());
        const std::vector<testkit::RecordedPrimitive> bodies = stream.ofKind("body");
        const KvGeVector3d p = dormer->direction().perpVector();
        const KvGePoint3d corner =
            dormer->startPoint() + p * dormer->width() + p.perpVector() * (0.3 * c.metre + dormer->roofSideExtention());
        dormer->close();
        if (c.metre == 0.0) {
            EXPECT_TRUE(bodies.empty());
            continue;
        }
        ASSERT_EQ(bodies.size(), 1u);
        KvGePoint3d low = bodies[0].points[0], high = low;
        for (const KvGePoint3d& q : bodies[0].points) {
            low.set(std::min(low.x, q.x), std::min(low.y, q.y), std::min(low.z, q.z));
            high.set(std::max(high.x, q.x), std::max(high.y, q.y), std::max(high.z, q.z));
        }
        EXPECT_TRUE(low.isEqualTo(corner));
        EXPECT_NEAR(high.x - low.x, 0.2 * c.metre, 1e-9);
        EXPECT_NEAR(high.z - low.z, 0.2 * c.metre, 1e-9);
    }
}

// The outline and the marker are the properties' display components: each is begun on the
// stream, a component the stream refuses is left out, and properties of another kind draw nothing.
// The dormer labels its graphics with a blank through the stream's second naming operation.
TEST_F(RoofDisplayTest, TheDormerDrawsItsOutlineAndMarkerAsDisplayComponents) {
    const ZevaDbDispRepDormer plan;
    const KvDbObjectId id = makeGable();
    showOutline(true);
    ASSERT_EQ(db->setInsunits(6), Korv::eOk);
    ZevaDbDormer* dormer = nullptr;
    ASSERT_EQ(ZevaDbDormer::open(dormer, id, KvDb::kForRead), Korv::eOk);
    const ZevaDbDispPropsDormer props;
    const QelDbDispProps foreign;
    const struct {
        const QelDbDispProps* props;
        const KvRxObject* refused;
        size_t lines, bodies, begun;
        const wchar_t* label; // what the stream's second naming operation was given
    } cases[] = {{&props, nullptr, 4, 1, 2, L" "},
                 {&props, props.outline(), 0, 1, 1, L" "},
                 {&props, props.marker(), 4, 0, 1, L" "},
                 {&foreign, nullptr, 0, 0, 0, L""}};
    for (const auto& c : cases) {
        CollectingStream stream;
        stream.refused = c.refused;
        std::unique_ptr<QelDispRepTData> data(plan.createTransientData());
        data->setEntity(dormer);
        data->setStream(&stream);
        data->setDispProps(c.props);
        ASSERT_EQ(plan.preDraw(&stream, data.get()), Korv::eOk);
        plan.draw(&stream, data.get());
        plan.postDraw(&stream, data.get());
        EXPECT_EQ(stream.ofKind("line").size(), c.lines);
        EXPECT_EQ(stream.ofKind("body").size(), c.bodies);
        EXPECT_EQ(stream.begun.size(), c.begun);
        EXPECT_EQ(stream.currentDispComp(), nullptr) << "every component begun is ended";
        EXPECT_EQ(stream.objectLabel(), c.label);
        EXPECT_EQ(stream.objectLabelFlags(), 0);
    }
    dormer->close();
}

TEST_F(RoofDisplayTest, TheDormerPropertiesListAndFileTheOutlineAndTheMarker) {
    ZevaDbDispPropsDormer source;
    std::vector<std::wstring> names;
    std::vector<QelDispComp*> comps;
    source.getDisplayComponents(names, comps);
    ASSERT_GE(comps.size(), 2u);
    EXPECT_EQ(comps[comps.size() - 2], source.outline());
    EXPECT_EQ(comps.back(), source.marker());
    EXPECT_FALSE(names.back().empty()) << "named by the module's text";
    ASSERT_EQ(source.marker()->setColorIndex(5), Korv::eOk);

    // Data version 2 files both components; version 1 filed none (standard settings); 3 is newer.
    struct Case {
        short version;
        Korv::ErrorStatus expected;
        int markerColor;
    };
    for (const Case& c : {Case{2, Korv::eOk, 5}, Case{1, Korv::eOk, 256}, Case{3, Korv::eNewerVersion, 256}}) {
        SCOPED_TRACE(c.version);
        TapeFiler tape(KvDb::kFileFiler);
        ASSERT_EQ(source.dwgOutFields(&tape), Korv::eOk);
        TapeFiler base(KvDb::kFileFiler);
        ASSERT_EQ(source.QelDbDispProps::dwgOutFields(&base), Korv::eOk);
        tape.tape[base.tape.size() + 1] = Korv::Int16(c.version);
        if (c.version == 1) tape.tape.resize(base.tape.size() + 2);
        ZevaDbDispPropsDormer read;
        ASSERT_EQ(read.marker()->setColorIndex(7), Korv::eOk);
        EXPECT_EQ(read.dwgInFields(&tape), c.expected);
        EXPECT_EQ(read.marker()->colorIndex(), c.expected == Korv::eOk ? c.markerColor : 7);
    }
    QelDbDispProps other;
    EXPECT_EQ(source.copyFrom(&other), Korv::eBadInput);
}
