/// \file The area values of an area room and of its sub-areas: area, living
/// area, unfinished area and perimeter, computed anew on every call; the room's height and
/// what LIST prints of it.
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaQuantitiesDb/JnDbAreaStoryManager.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManager.h"
#include "ZevaQuantitiesDb/JnDbQntRoomCalculationManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelprofile/QelGeRing.h"

namespace {

struct Reduction {
    bool isFixed = false, isGlobal = false;
    double fixed = 0.0, prop = 0.0;
};

// The host's offset moves edges inwards for a positive distance; the stored
// reductions are inward distances, so they are passed as they are.
double uniformlyReducedArea(const QelGeProfile& profile, double distance) {
    std::unique_ptr<QelGeProfile> reduced(profile.offset(distance));
    return reduced ? reduced->area() : 0.0;
}

// The first ring of offsetting `ring` edge by edge with distances[first...];
// null when the offset leaves nothing (or there are too few distances).
QelGeRing* reducedRingByEdges(const QelGeRing& ring, const QzArray<double>& distances, int first) {
    KvArray<double> perEdge;
    for (int j = 0; j < ring.numSegments(); ++j) {
        const int k = first + j;
        if (k >= distances.GetSize()) return nullptr;
        perEdge.append(distances[k]);
    }
    KvArray<QelGeRing*> out;
    if (!ring.offset(perEdge, out) || out.isEmpty()) return nullptr;
    QelGeRing* kept = out[0];
    for (int i = 1; i < out.length(); ++i) delete out[i];
    return kept;
}

// The room: one distance per edge of the first ring; the holes keep their
// plain area (they still take their share away from the room).
double roomAreaReducedByEdges(const QelGeProfile& profile, const QzArray<double>& distances) {
    if (profile.numRings() < 1) return 0.0;
    std::unique_ptr<QelGeRing> outline(reducedRingByEdges(*profile.ringAt(0), distances, 0));
    if (!outline) return 0.0;
    double area = outline->area();
    for (int i = 1; i < profile.numRings(); ++i)
        if (profile.ringAt(i)->isClockwise()) area += profile.ringAt(i)->area();
    return area;
}

// A sub-area: its distances run over all its rings in order.
double subAreaReducedByEdges(const QelGeProfile& profile, const QzArray<double>& distances) {
    QelGeProfile reduced;
    int next = 0;
    for (int i = 0; i < profile.numRings(); ++i) {
        const QelGeRing& ring = *profile.ringAt(i);
        if (QelGeRing* kept = reducedRingByEdges(ring, distances, next)) reduced.takeRing(kept);
        next += ring.numSegments();
    }
    return reduced.area();
}

double reducedArea(const QelGeProfile& profile, const Reduction& r, const QzArray<double>& byEdges, bool room) {
    if (!r.isFixed) return profile.area() * (1.0 - r.prop / 100.0);
    if (r.isGlobal) return uniformlyReducedArea(profile, r.fixed);
    return room ? roomAreaReducedByEdges(profile, byEdges) : subAreaReducedByEdges(profile, byEdges);
}

// The drawing's switches that the room values read; neutral when the
// settings object does not open (nothing neglected, no refurbishment filter).
struct ValueSettings {
    bool neglectBelow = false;
    double negligibleArea = 0.0;
    bool considerRefurbish = false, ignoreDemolished = false;
    bool refurbishService = false;

    static ValueSettings ofWorkingDrawing() {
        ValueSettings s;
        if (ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead)) {
            s.neglectBelow = vars->neglectBelowFlag();
            s.negligibleArea = vars->negligibleArea();
            s.considerRefurbish = vars->considerRFBToContour();
            s.ignoreDemolished = vars->ignoreDemolishedToContour();
            vars->close();
        }
        s.refurbishService = queryIfRefurbish() != nullptr;
        return s;
    }
    bool filteredOut(const JnDbAreaRoomData::SubAreaData& sub) const {
        if (!refurbishService || !considerRefurbish) return false;
        return ignoreDemolished ? sub.refurbishClassification == 1 : sub.refurbishClassification == 2;
    }
    bool negligible(double value) const { return neglectBelow && negligibleArea > value; }
};

enum class Minus { kOnlyAtFull, kAlways };

// Adds up the room's base value and the value of every counted sub-area.
template <class SubValue>
double sumWithSubAreas(double base, const QzArray<JnDbAreaRoomData::SubAreaData>& subs, const ValueSettings& s,
                       Minus minus, SubValue value) {
    double a = base;
    for (INT_PTR i = 0; i < subs.GetSize(); ++i) {
        const JnDbAreaRoomData::SubAreaData& sub = subs[i];
        if (s.filteredOut(sub)) continue;
        const double v = value(sub);
        if (s.negligible(v)) continue;
        if (sub.sign == '+') {
            a += v;
        } else if (sub.sign == '-' && (minus == Minus::kAlways || sub.lowersFloorArea())) {
            a -= v;
        }
    }
    return a;
}

} // namespace

// ---- sub-areas ----

double JnDbAreaRoomData::SubAreaData::accountabilityFactor() const {
    return sign == '-' && accountability == 0 ? 100.0 : static_cast<double>(accountability);
}

bool JnDbAreaRoomData::SubAreaData::isLowCeilingZone() const {
    if (sign != '-' || heightLimit != kBelow150 || ids.length() == 0) return false;
    KvDbObject* made = nullptr;
    if (kvdbOpenObject(made, ids[0], KvDb::kForRead) != Korv::eOk) return false;
    // Every object the roof-zone pick takes its height lines from: a roof, a roof slab (a roof
    // converted into its faces, or drawn so), a roof body.
    const bool underRoof = made->isKindOf(QelDbRoof::desc()) || made->isKindOf(QelDbRoofSlab::desc()) ||
                           made->isKindOf(QelDbMassElem::desc());
    made->close();
    return underRoof;
}

bool JnDbAreaRoomData::SubAreaData::lowersFloorArea() const {
    return sign == '-' && accountability == 100 && !isLowCeilingZone();
}

double JnDbAreaRoomData::SubAreaData::area(bool isFixedReduction, bool isGlobalFixedReduction, double fixedReduction,
                                           double propReduction) const {
    const Reduction r{isFixedReduction, isGlobalFixedReduction, fixedReduction, propReduction};
    return reducedArea(profile, r, fixedReductionByEdgesArray, false);
}

double JnDbAreaRoomData::SubAreaData::livingArea(bool isFixedReduction, bool isGlobalFixedReduction,
                                                 double fixedReduction, double propReduction) const {
    return area(isFixedReduction, isGlobalFixedReduction, fixedReduction, propReduction) * accountabilityFactor() /
           100.0;
}

double JnDbAreaRoomData::SubAreaData::unfinishedArea() const { return profile.area(); }

// ---- the room ----

double ZevaDbAreaRoom::area() const {
    assertReadEnabled();
    const ValueSettings s = ValueSettings::ofWorkingDrawing();
    const Reduction r{mF.isFixedReduction, mF.isGlobalFixedReduction, mF.fixedReduction, mF.propReduction};
    return sumWithSubAreas(reducedArea(mF.profile, r, mF.fixedReductionByEdges, true), mF.subAreas, s,
                           Minus::kOnlyAtFull,
                           [&](const SubAreaData& sub) { return sub.area(r.isFixed, r.isGlobal, r.fixed, r.prop); });
}

double ZevaDbAreaRoom::livingArea() const {
    assertReadEnabled();
    const ValueSettings s = ValueSettings::ofWorkingDrawing();
    const Reduction r{mF.isFixedReduction, mF.isGlobalFixedReduction, mF.fixedReduction, mF.propReduction};
    const double base = reducedArea(mF.profile, r, mF.fixedReductionByEdges, true) * mF.accountability / 100.0;
    return sumWithSubAreas(base, mF.subAreas, s, Minus::kAlways, [&](const SubAreaData& sub) {
        return sub.livingArea(r.isFixed, r.isGlobal, r.fixed, r.prop);
    });
}

double ZevaDbAreaRoom::livingAreaWithoutAccountability() const { return area(); }

double ZevaDbAreaRoom::livingAreaWithoutReduction() const { return livingAreaByGlobalReduction(0.0); }

double ZevaDbAreaRoom::unfinishedArea() const { return areaByGlobalReduction(0.0); }

double ZevaDbAreaRoom::areaByGlobalReduction(double percent) const {
    assertReadEnabled();
    const ValueSettings s = ValueSettings::ofWorkingDrawing();
    return sumWithSubAreas(mF.profile.area() * (1.0 - percent / 100.0), mF.subAreas, s, Minus::kOnlyAtFull,
                           [](const SubAreaData& sub) { return sub.unfinishedArea(); });
}

double ZevaDbAreaRoom::livingAreaByGlobalReduction(double percent) const {
    assertReadEnabled();
    const ValueSettings s = ValueSettings::ofWorkingDrawing();
    return sumWithSubAreas(
        mF.profile.area() * (1.0 - percent / 100.0) * mF.accountability / 100.0, mF.subAreas, s, Minus::kAlways,
        [](const SubAreaData& sub) { return sub.unfinishedArea() * sub.accountabilityFactor() / 100.0; });
}

double ZevaDbAreaRoom::unfinishedAreaOfShownParts(double factor, int decimals) const {
    assertReadEnabled();
    const ValueSettings s = ValueSettings::ofWorkingDrawing();
    const auto shown = [factor, decimals](double v) { return QzDbUtils::shownValue(v * factor, decimals); };
    return sumWithSubAreas(shown(mF.profile.area()), mF.subAreas, s, Minus::kOnlyAtFull,
                           [&](const SubAreaData& sub) { return shown(sub.unfinishedArea()); });
}

double ZevaDbAreaRoom::areaOfShownParts(double factor, int decimals) const {
    const double parts = unfinishedAreaOfShownParts(factor, decimals);
    // A proportional reduction is taken from the shown parts, as the forms
    // take it; a fixed one is what the smaller outlines leave out.
    const double reduction =
        mF.isFixedReduction ? (unfinishedArea() - area()) * factor : parts * mF.propReduction / 100.0;
    return parts - QzDbUtils::shownValue(reduction, decimals);
}

double ZevaDbAreaRoom::livingAreaOfShownParts(double factor, int decimals) const {
    assertReadEnabled();
    const ValueSettings s = ValueSettings::ofWorkingDrawing();
    const auto shown = [factor, decimals](double v) { return QzDbUtils::shownValue(v * factor, decimals); };
    // A counted share is taken of the part as shown, and the sum shown once, as the XML
    // evaluation states the room's living area.
    const double parts = QzDbUtils::shownValue(
        sumWithSubAreas(
            shown(mF.profile.area()) * mF.accountability / 100.0, mF.subAreas, s, Minus::kAlways,
            [&](const SubAreaData& sub) { return shown(sub.unfinishedArea()) * sub.accountabilityFactor() / 100.0; }),
        decimals);
    const double reduction =
        mF.isFixedReduction ? (livingAreaWithoutReduction() - livingArea()) * factor : parts * mF.propReduction / 100.0;
    return parts - QzDbUtils::shownValue(reduction, decimals);
}

double ZevaDbAreaRoom::perimeter() const {
    assertReadEnabled();
    double length = 0.0;
    for (int i = 0; i < mF.profile.numRings(); ++i) length += mF.profile.ringAt(i)->length();
    return length;
}

bool ZevaDbAreaRoom::roomHeight(double& height) const {
    assertReadEnabled();
    // The room reaches from its floor up to where the walls standing at the floor end, within
    // the storey's band where the planes give one.
    const double floor = creationElevation();
    double bottom = floor, top = 0.0;
    JnDbAreaStoryManager::storyBand(floor, bottom, top);
    const bool banded = top - floor > 1e-6;
    const double ceiling =
        JnDbAreaStoryManager::storeyTop(floor, banded ? top : std::numeric_limits<double>::infinity());
    if (!std::isfinite(ceiling) || !(ceiling - floor > 1e-6)) return false;
    height = ceiling - floor;
    return true;
}

void ZevaDbAreaRoom::list(std::vector<std::wstring>& lines) const {
    QelDbGeo::list(lines);
    lines.push_back(listText(L"number", roomNumber().GetString()));
    lines.push_back(listText(L"name", description().GetString()));
    lines.push_back(listText(L"storey", level()));
    const double roomArea = area();
    lines.push_back(listFigure(L"area", roomArea));
    lines.push_back(listFigure(L"perimeter", perimeter()));
    // The room's height and volume as the room calculation measures the room (up to its own
    // walls' top or its ceiling slab, under a roof up to the roof), so that LIST and the room's
    // take-off state one room; a room without walls keeps the height of its storey.
    double height = 0.0, volume = 0.0;
    auto* measuring = dynamic_cast<JnDbQntRoomCalculationManager*>(&JnDbQntCalculationManager::instance());
    const bool measured = database() != nullptr && measuring != nullptr &&
                          measuring->measureRoomSpace(objectId(), roomArea, height, volume);
    if (!measured && roomHeight(height)) volume = roomArea * height;
    if (measured || height > 0.0) {
        lines.push_back(listFigure(L"height", height));
        lines.push_back(listFigure(L"volume", volume));
    }
    // A room made twice at one place (two points in one room, or a drawing whose rooms were made
    // already) has the outline of another on its story, and every evaluation counts it twice.
    QelGeProfile outline;
    getProfile(outline, true);
    const QelGeRing* ring = outline.numRings() > 0 ? outline.ringAt(0) : nullptr;
    if (ring == nullptr || database() == nullptr) return;
    KvArray<KvDbObjectId> rooms;
    QzDbCacheManager::instance().getObjectsOfType(ZevaDbAreaRoom::desc(), true, false, false, false, false, rooms);
    for (int i = 0; i < rooms.length(); ++i) {
        if (rooms[i] == objectId()) continue;
        ZevaDbAreaRoom* other = nullptr;
        if (ZevaDbAreaRoom::open(other, rooms[i], KvDb::kForRead) != Korv::eOk) continue;
        bool twice = false;
        if (other->level() == level() && std::fabs(other->creationElevation() - creationElevation()) <= 1e-6) {
            QelGeProfile otherOutline;
            other->getProfile(otherOutline, true);
            const QelGeRing* otherRing = otherOutline.numRings() > 0 ? otherOutline.ringAt(0) : nullptr;
            if (otherRing != nullptr) {
                const QelGeRing::Relation r = ring->relationTo(*otherRing);
                twice = r == QelGeRing::kRelCoincident || r == QelGeRing::kRelCoincidentReversed;
            }
        }
        const std::wstring number = other->roomNumber().GetString();
        other->close();
        if (!twice) continue;
        lines.push_back(L"warning: room \"" + number + L"\" has the same outline: its area is counted twice");
        break;
    }
}
