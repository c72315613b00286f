/// \file The plan drawing of one area room and its sub-areas.
#include "ZevaQuantitiesDb/ZevaAreaRoomPlan.h"

#include "ZevaComponentDrawing.h"
#include "ZevaPlanGeometry.h"

#include <cmath>
#include <vector>

#include "ZevaBaseDb/QzDbProfileUtils.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaAreaRoomStampTexts.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbDispProps.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvrx/KvRxObject.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qelbase/QelStreamKorv.h"
#include "qelbase/QelUnit.h"
#include "qeldisplay/QelDispComp.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

namespace zq {

AreaRoomPlanText::~AreaRoomPlanText() = default;

namespace {

// The dialog previews draw through the system's device-context stream.
bool isPreviewStream(const QelStreamKorv* stream) { return zq::isExactly(stream, L"ZevaDbGDIStream"); }

QelGeRing transformedRing(const QelGeRing& ring, const KvGeMatrix3d& m) {
    QelGeRing copy(ring);
    copy.transformBy(m);
    return copy;
}

void streamRing(QelStreamKorv* stream, const QelGeRing& ring) {
    QelGeProfile one;
    if (one.appendRing(new QelGeRing(ring)) == Korv::eOk) stream->streamProfile(one);
}

// Layer and colour of a component around what it draws.
class ComponentPen {
public:
    ComponentPen(QelStreamKorv* stream, const QelDispComp* comp) : mStream(stream) {
        mStream->pushLayer(comp->layerId());
        mStream->pushColor(comp->colorIndex());
    }
    ~ComponentPen() {
        mStream->popColor();
        mStream->popLayer();
    }
    ComponentPen(const ComponentPen&) = delete;
    ComponentPen& operator=(const ComponentPen&) = delete;

private:
    QelStreamKorv* mStream;
};

class PushedTransform {
public:
    PushedTransform(QelStreamKorv* stream, const KvGeMatrix3d& m) : mStream(stream) { mStream->pushTransform(m); }
    ~PushedTransform() { mStream->popTransform(); }
    PushedTransform(const PushedTransform&) = delete;
    PushedTransform& operator=(const PushedTransform&) = delete;

private:
    QelStreamKorv* mStream;
};

class PushedMarker {
public:
    PushedMarker(QelStreamKorv* stream, long marker) : mStream(stream) { mStream->pushSelectionMarker(marker); }
    ~PushedMarker() { mStream->popSelectionMarker(); }
    PushedMarker(const PushedMarker&) = delete;
    PushedMarker& operator=(const PushedMarker&) = delete;

private:
    QelStreamKorv* mStream;
};

// Write access to the room for a moment; closed back to read when it was read
// only. A room that cannot be upgraded keeps what it stores.
class RoomWriter {
public:
    explicit RoomWriter(const ZevaDbAreaRoom* room) : mRoom(const_cast<ZevaDbAreaRoom*>(room)) {
        if (mRoom->isWriteEnabled()) {
            mOk = true;
        } else if (mRoom->upgradeOpen() == Korv::eOk) {
            mOk = mUpgraded = true;
        }
    }
    ~RoomWriter() {
        if (mUpgraded) (void)mRoom->downgradeOpen();
    }
    RoomWriter(const RoomWriter&) = delete;
    RoomWriter& operator=(const RoomWriter&) = delete;
    ZevaDbAreaRoom* room() const { return mOk ? mRoom : nullptr; }

private:
    ZevaDbAreaRoom* mRoom;
    bool mOk = false, mUpgraded = false;
};

// Everything one drawing pass shares.
struct Pass {
    QelStreamKorv* stream;
    const ZevaDbAreaRoom* room;
    const ZevaDbDispPropsAreaRoom* props;
    AreaRoomPlanText& text;
    KvGeMatrix3d roomMatrix, inverse, elevation;
    bool hatching = false;

    bool shown(const ZevaDbDispField* comp) const {
        return comp != nullptr && isComponentVisible(comp, room) &&
               JnDbAreaRoomManager::instance().isFieldPlottable(stream, comp, room);
    }
    bool hatchShown(const QelDispCompHatch* comp) const {
        return hatching && comp != nullptr && isComponentVisible(comp, room) &&
               isComponentPlottable(stream, comp, room);
    }
    void hatch(const QelGeProfile& profile, const QelDispCompHatch* comp) const {
        streamComponentHatch(stream, profile, *comp);
    }
    void line(const ZevaDbDispField* comp, const KvGePoint3d& from, const KvGePoint3d& to) const {
        ComponentPen pen(stream, comp);
        stream->stream(from, to);
    }
};

// A room stamp breaks its fields at "|"; a sub-area stamp draws them whole.
// Measuring and drawing ask this one rule.
bool breaksAtBars(bool subArea) { return !subArea; }

// The stamp lines in display order from the layout's origin, each field on
// the lines it was measured on.
void streamStamp(const Pass& pass, const ZevaAreaRoomStampLayout& layout, const StampFrame& frame, bool subArea) {
    KvGePoint3d point = frame.origin;
    for (int i = 0; i < layout.orders.length(); ++i) {
        const auto found = layout.fields.find(layout.orders[i]);
        if (found == layout.fields.end()) continue;
        const int index = found->second.first;
        const ZevaDbDispFieldText* field =
            subArea ? pass.props->subAreasPropsAt(index) : pass.props->fieldPropsAt(index);
        if (field == nullptr) continue;
        const KvArray<CString> lines = stampFieldLines(found->second.second, breaksAtBars(subArea));
        for (int k = 0; k < lines.length(); ++k) (void)pass.text.drawLine(point, frame.width, lines[k], field);
    }
}

void measureFields(const Pass& pass, const std::vector<StampFieldText>& fields, ZevaAreaRoomStampLayout& layout,
                   bool subArea) {
    for (const StampFieldText& f : fields) {
        const ZevaDbDispFieldText* field =
            subArea ? pass.props->subAreasPropsAt(f.index) : pass.props->fieldPropsAt(f.index);
        if (field == nullptr) continue; // no component of its own: not shown
        (void)pass.text.measure(layout, f.index + 1, f.text, field, breaksAtBars(subArea));
    }
    finishStampLayout(layout.width, layout.height, layout.orders);
}

// The angle between the room's x axis and the drawing's x axis (unsigned).
double axisAngle(const KvGeMatrix3d& m) {
    KvGePoint3d origin;
    KvGeVector3d x, y, z;
    m.getCoordSystem(origin, x, y, z);
    const double len = std::hypot(x.x, x.y);
    if (len <= 0.0) return 0.0;
    return std::acos(std::max(-1.0, std::min(1.0, x.x / len)));
}

void drawSubArea(const Pass& pass, RoomStampTexts& texts, int j) {
    const ZevaDbAreaRoom* room = pass.room;
    const ZevaDbAreaRoom::SubAreaData& sub = room->subAreas()[j];
    QelStreamKorv* stream = pass.stream;

    std::vector<StampFieldText> fields;
    texts.subAreaFields(*room, j, fields);
    ZevaAreaRoomStampLayout layout;
    measureFields(pass, fields, layout, true);
    const KvGePoint2d centre = ZevaDbAreaRoom::referencePointOf(sub.profile);
    const KvGePoint3d stampWorld = pass.roomMatrix * zq::to3d(centre + sub.positionOffset);
    StampFrame frame = stampFrame(layout.width, layout.height, stampWorld.convert2d(), false);
    frame.ring.setOrientation(true);
    const QelGeRing ringInRoom = transformedRing(frame.ring, pass.inverse);

    PushedMarker marker(stream, pass.text.baseMarker() + 101 + j);
    const double angle = axisAngle(pass.roomMatrix);
    {
        PushedTransform roomTransform(stream, pass.roomMatrix);
        const KvGePoint3d c = zq::to3d(QzDbProfileUtils::centroid(ringInRoom));
        const KvGeMatrix3d rotation = KvGeMatrix3d::rotation(room->defRotation(), KvGeVector3d::kZAxis, c) *
                                      KvGeMatrix3d::rotation(angle, KvGeVector3d::kZAxis, c);
        // A sub-area that takes its whole area away is neither hatched nor cut.
        if (!(sub.sign == '-' && sub.accountability == 100)) {
            QelGeProfile work = sub.profile;
            if (pass.props->noHatchBelowText()) pass.text.subtractRing(work, ringInRoom, rotation);
            if (pass.hatchShown(pass.props->subAreasHatchProps())) pass.hatch(work, pass.props->subAreasHatchProps());
        }
        if (pass.shown(pass.props->subAreaContourProps())) {
            ComponentPen pen(stream, pass.props->subAreaContourProps());
            stream->streamProfile(sub.profile);
        }
        if (pass.shown(pass.props->subAreaFrameProps())) {
            ComponentPen pen(stream, pass.props->subAreaFrameProps());
            PushedTransform turned(stream, rotation);
            streamRing(stream, ringInRoom);
        }
    }
    // The texts are placed in the drawing's coordinates, at the room's elevation.
    StampFrame placed = frame;
    placed.origin.z = pass.elevation.translation().z;
    const QelGeRing ringWorld = transformedRing(ringInRoom, pass.roomMatrix);
    const KvGePoint3d cw = zq::to3d(QzDbProfileUtils::centroid(ringWorld));
    const KvGeMatrix3d rotation = KvGeMatrix3d::rotation(room->defRotation(), KvGeVector3d::kZAxis, cw) *
                                  KvGeMatrix3d::rotation(angle, KvGeVector3d::kZAxis, cw);
    {
        PushedTransform turned(stream, rotation);
        streamStamp(pass, layout, placed, true);
    }

    if (!pass.shown(pass.props->subAreaConnectionLineProps())) return;
    const KvGePoint3d anchor = pass.roomMatrix * zq::to3d(centre);
    const KvGePoint3d stampPoint = pass.roomMatrix * zq::to3d(centre + sub.positionOffset);
    QelGeProfile world = sub.profile;
    world.transformBy(pass.roomMatrix);
    if (world.numRings() < 1) return;
    KvGePoint2d unused;
    bool wanted = nearestCrossing(*world.ringAt(0), anchor.convert2d(), stampPoint.convert2d(), unused);
    if (!wanted && !(world.numRings() == 1 && world.ringAt(0)->numSegments() < 6)) {
        wanted = world.pointLocation(anchor.convert2d()) == QelGeProfile::kOutside;
        for (int r = 1; r < world.numRings() && !wanted; ++r)
            wanted = nearestCrossing(*world.ringAt(r), anchor.convert2d(), stampPoint.convert2d(), unused);
    }
    if (!wanted) return;
    KvGePoint2d end = stampPoint.convert2d();
    KvGePoint2d atFrame;
    if (nearestCrossing(transformedRing(ringWorld, rotation), anchor.convert2d(), stampPoint.convert2d(), atFrame))
        end = atFrame;
    pass.line(pass.props->subAreaConnectionLineProps(), zq::to3d(end, placed.origin.z), anchor);
}

void drawDissection(const Pass& pass);

} // namespace

bool drawAreaRoomPlan(const AreaRoomPlanInput& input, AreaRoomPlanText& text) {
    QelStreamKorv* stream = input.stream;
    const ZevaDbAreaRoom* room = input.room;
    if (stream == nullptr || room == nullptr || input.props == nullptr) return false;
    const bool special = ZevaDbDispRepAreaRoom::isSpecialStream(stream);
    KvDbDatabase* db =
        room->database() != nullptr ? room->database() : kvdbHostApplicationServices()->workingDatabase();

    RoomStampSettings settings;
    if (!settings.read()) return false;
    QelDbVarsDwgSetup* setup = nullptr;
    if (db == nullptr || QelDbVarsDwgSetup::open(db, setup, KvDb::kForRead) != Korv::eOk) return false;
    const StampUnits units = StampUnits::ofDrawing(db);
    setup->close();

    Pass pass{stream, room, input.props, text, room->getEcs(), KvGeMatrix3d(), KvGeMatrix3d()};
    pass.inverse = pass.roomMatrix.inverse();
    pass.elevation = KvGeMatrix3d::translation(KvGeVector3d(0, 0, room->location().z));
    bool hatching = false;
    // A switch that cannot be read counts as off.
    if (JnDbAreaRoomManager::instance().getRoomHatching(hatching) != Korv::eOk) hatching = false;
    pass.hatching = hatching && !special;

    RoomStampTexts texts(settings, units);
    std::vector<StampFieldText> fields;
    texts.roomFields(*room, input.props->addStoryToNumber(), input.props->addStoryToName(),
                     input.props->freeAttrCount(), fields);
    ZevaAreaRoomStampLayout layout;
    measureFields(pass, fields, layout, false);
    const KvGePoint2d stampPoint = room->startPoint() + room->positionOffset();
    StampFrame frame = stampFrame(layout.width, layout.height, stampPoint, true);
    frame.ring.setOrientation(false);

    {
        PushedMarker marker(stream, text.baseMarker());
        // The stamp turns about its frame's centre in the room's plane.
        const KvGeMatrix3d stampRotation =
            pass.roomMatrix * KvGeMatrix3d::rotation(room->defRotation(), KvGeVector3d::kZAxis,
                                                     zq::to3d(QzDbProfileUtils::centroid(frame.ring)));
        // Room groups find the stamp outline by points of the drawing; neither a
        // plot nor a preview nor a collecting stream changes what they find.
        if (!special && !isPreviewStream(stream) && !stream->isPlotting())
            // The working drawing keeps the outline, also for a room of an attached drawing.
            (void)keepStampOutline(room->objectId(), transformedRing(frame.ring, stampRotation),
                                   stream->currentTransform(), kvdbHostApplicationServices()->workingDatabase());

        {
            PushedTransform roomTransform(stream, pass.roomMatrix);
            const QelDispCompHatch* hatchComp = input.props->hatchProps();
            if (pass.hatchShown(hatchComp)) {
                QelGeProfile work = room->profile();
                if (input.props->noHatchBelowText()) text.subtractRing(work, frame.ring, pass.inverse * stampRotation);
                const KvGeTol tol(1e-5, 1e-6);
                for (INT_PTR j = 0; j < room->subAreas().GetSize(); ++j) {
                    std::unique_ptr<QelGeProfile> cut(work.subtract(room->subAreas()[j].profile, tol));
                    if (cut && !cut->isEmpty()) work = *cut;
                }
                pass.hatch(work, hatchComp);
            }
            if (pass.shown(input.props->contourProps()) && room->profile().numRings() > 0) {
                ComponentPen pen(stream, input.props->contourProps());
                streamRing(stream, *room->profile().ringAt(0));
            }
        }
        {
            PushedTransform turned(stream, stampRotation);
            streamStamp(pass, layout, frame, false);
        }
        if (pass.shown(input.props->connectionLineProps()) && room->profile().numRings() > 0) {
            const QelGeRing outer = transformedRing(*room->profile().ringAt(0), pass.roomMatrix);
            const KvGePoint3d start = pass.roomMatrix * zq::to3d(room->startPoint());
            const KvGePoint3d stamp = pass.roomMatrix * zq::to3d(stampPoint);
            KvGePoint2d end;
            if (connectionLine(outer, transformedRing(frame.ring, stampRotation), start.convert2d(), stamp.convert2d(),
                               end))
                pass.line(input.props->connectionLineProps(), zq::to3d(end, pass.elevation.translation().z), start);
        }
        if (pass.shown(input.props->frameProps())) {
            ComponentPen pen(stream, input.props->frameProps());
            PushedTransform turned(stream, stampRotation);
            streamRing(stream, frame.ring);
        }
    }
    for (int j = 0; j < static_cast<int>(room->subAreas().GetSize()); ++j) drawSubArea(pass, texts, j);
    drawDissection(pass);
    return true;
}

namespace {

void drawDissection(const Pass& pass) {
    const ZevaDbAreaRoom* room = pass.room;
    const ZevaDbDispPropsAreaRoom* props = pass.props;
    QelStreamKorv* stream = pass.stream;
    const QzArray<ZevaDbAreaRoom::SubAreaData>& subs = room->subAreas();
    const int positions = static_cast<int>(subs.GetSize()) + 1;
    auto pieces = [&](int p) -> const QelGeProfile& {
        return p == 0 ? room->dissectProfile() : subs[p - 1].dissectProfile;
    };
    auto area = [&](int p) -> const QelGeProfile& { return p == 0 ? room->profile() : subs[p - 1].profile; };

    std::vector<bool> notDissected;
    if (pass.shown(props->dissectionWarning())) {
        PushedTransform shift(stream, pass.elevation);
        ComponentPen pen(stream, props->dissectionWarning());
        for (int p = 0; p < positions; ++p) {
            notDissected.push_back(pieces(p).numRings() == 0);
            if (!notDissected.back()) continue;
            KvGePoint3d c = pass.roomMatrix * zq::to3d(ZevaDbAreaRoom::referencePointOf(area(p)));
            c.z = 0.0;
            KvGePoint2d lo, hi;
            area(p).getExtents(lo, hi);
            const double r = warningMarkRadius(lo, hi);
            stream->streamCircle(c, r, KvGeVector3d::kZAxis);
            stream->stream(KvGePoint3d(c.x - r, c.y, 0), KvGePoint3d(c.x + r, c.y, 0));
            stream->stream(KvGePoint3d(c.x, c.y - r, 0), KvGePoint3d(c.x, c.y + r, 0));
        }
    }

    bool dissection = false;
    // A switch that cannot be read counts as off.
    if (JnDbAreaRoomManager::instance().getAreasDissection(dissection) != Korv::eOk) dissection = false;
    const bool complete = room->disPosArray().GetSize() >= positions;
    if (!dissection && complete) return;

    const ZevaDbDispFieldText* label = props->dissectLabelProps();
    if (pass.shown(label)) {
        KvArray<int> faces;
        for (int p = 0; p < positions; ++p) faces.append(pieces(p).numRings());
        const FaceOffsets offsets = faceLabelOffsets(room->disRPosArray(), faces, notDissected);
        int number = 1;
        for (int p = 0; p < positions; ++p) {
            const QelGeProfile& profile = pieces(p);
            for (int f = 0; f < profile.numRings(); ++f, ++number) {
                CString name;
                name.Format(L"TF%d", number);
                KvGePoint3d point = pass.roomMatrix * zq::to3d(QzDbProfileUtils::centroid(*profile.ringAt(f)));
                double w = 0.0, h = 0.0;
                if (!pass.text.textExtents(label, name, w, h)) continue;
                point.x -= w / 2.0;
                point.y += h / 2.0;
                if (p < offsets.lists.GetSize() && f < offsets.lists[p].length())
                    point += offsets.lists[p][f].asVector();
                if (dissection) (void)pass.text.drawLine(point, 0.0, name, label);
            }
        }
        if (offsets.write) {
            RoomWriter writer(room);
            if (writer.room() != nullptr) writer.room()->setDisRPosArray(offsets.lists);
        }
    }

    PushedTransform roomTransform(stream, pass.roomMatrix);
    if (dissection && pass.shown(props->dissectionProps())) {
        ComponentPen pen(stream, props->dissectionProps());
        for (int p = 0; p < positions; ++p)
            if (pieces(p).numRings() > 0) stream->streamProfile(pieces(p));
    }

    const bool labelsShown = pass.shown(label) && !isPreviewStream(stream);
    if (!labelsShown && complete) return;
    std::vector<EdgeLabelLists> result;
    bool anyChanged = false;
    const QzArray<bool>& mirrored = room->isMirroredArray();
    for (int p = 0; p < positions; ++p) {
        EdgeLabelLists lists = storedEdgeLabels(*room, p);
        bool changed = false;
        pass.text.labelEdges(pieces(p), label, pass.roomMatrix, lists, changed, dissection && labelsShown,
                             p < mirrored.GetSize() && mirrored[p]);
        anyChanged = anyChanged || changed;
        result.push_back(lists);
    }
    if (!anyChanged) return;
    RoomWriter writer(room);
    ZevaDbAreaRoom* target = writer.room();
    if (target == nullptr) return;
    QzArray<KvArray<KvGePoint3d>> pos;
    QzArray<QzArray<KvGeMatrix3d>> mats, rots;
    QzArray<KvArray<KvGePoint2d>> starts, ends;
    for (int p = 0; p < positions; ++p) {
        // A position that came back empty keeps what it stored.
        const EdgeLabelLists& lists =
            result[static_cast<size_t>(p)].isEmpty() ? storedEdgeLabels(*room, p) : result[static_cast<size_t>(p)];
        pos.Add(lists.positions);
        mats.Add(lists.placements);
        rots.Add(lists.rotations);
        starts.Add(lists.starts);
        ends.Add(lists.ends);
    }
    target->setDisPosArray(pos);
    target->setDisLabelMatArray(mats);
    target->setDisLabelRotArray(rots);
    target->setDisStartArray(starts);
    target->setDisEndArray(ends);
}

} // namespace

} // namespace zq
