// The grid-assembly adapter's quantities: the elevation contour and its measures, the
// owning wall of a window assembly with the areas and volumes it takes from it, and the
// records of window assemblies, curtain walls and curtain-wall units.
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "QzAdapterMeasure.h"
#include "ZevaBaseDb/QzDbMaterialManager.h"
#include "ZevaQuantitiesDb/QzQntAdapterRecords.h"
#include "ZevaQuantitiesDb/ZevaIfAssembly.h"
#include "ZevaQuantitiesDb/ZevaIfFilling.h"
#include "ZevaQuantitiesDb/ZevaIfWall.h"
#include "kvge/KvGeCircArc3d.h"
#include "kvge/KvGeMatrix3d.h"
#include "qelarch/QelArchGeometry.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbWindow.h"
#include "qelarch/QelObjectNotes.h"
#include "qelarch/QelOpenShape.h"
#include "qelprofile/QelGeRing.h"
#include "volumod/Body.h"
#include "CurvedWallHoles.h"
#include "MissingMeasures.h"
#include "WallAdapterSupport.h"

namespace {
const wchar_t* const kContourKey = L"getAssemblyContour";

bool isOneOfTheKinds(const KvDbObject* object) {
    return QelDbWindowAssembly::cast(object) != nullptr || QelDbCurtainWallLayout::cast(object) != nullptr ||
           QelDbCurtainWallUnit::cast(object) != nullptr;
}

KvRxClass* styleClassOf(const KvDbObject* object) {
    if (QelDbWindowAssembly::cast(object) != nullptr) return QelDbWindowAssemblyStyle::desc();
    if (QelDbCurtainWallLayout::cast(object) != nullptr) return QelDbCurtainWallLayoutStyle::desc();
    if (QelDbCurtainWallUnit::cast(object) != nullptr) return QelDbCurtainWallUnitStyle::desc();
    return nullptr;
}

// The length of an arc baseline from its chord and bulge.
double baselineLength(const QelDbGridAssembly* a) {
    const double c = a->chordLength(), bulge = a->bulge();
    if (bulge == 0.0) return c;
    const double theta = 4.0 * std::atan(std::fabs(bulge));
    return c / (2.0 * std::sin(theta / 2.0)) * theta;
}
} // namespace

void ZevaIfAssembly::setDataCacheActive(bool active, bool clear) {
    mDataCacheActive = active;
    if (clear) mDataCache.clear();
}

bool ZevaIfAssembly::generateCutline(const QelWallCutLine* line, double length, double height, bool top,
                                     KvArray<KvGePoint2d>& points) {
    points.removeAll();
    if (line != nullptr) {
        std::unique_ptr<QelWallCutLine> copy(line->clone());
        copy->evaluate(height, length);
        for (const KvGePoint2d& p : copy->vertices(2)) points.append(p);
    }
    if (points.isEmpty()) {
        const double y = top ? height : 0.0;
        points.append(KvGePoint2d(0.0, y));
        points.append(KvGePoint2d(length, y));
    }
    return true;
}

void ZevaIfAssembly::getAssemblyContour(QelDbGridAssembly* assembly, QelGeProfile& contour) {
    if (assembly == nullptr) return;
    contour.removeAllRings();
    const JnCacheData key(assembly->objectId(), kContourKey);
    if (mDataCacheActive) {
        const auto it = mDataCache.find(key);
        if (it != mDataCache.end() && it->second != nullptr) {
            contour = *it->second;
            return;
        }
    }
    if (QelDbCurtainWallLayout::cast(assembly) != nullptr) {
        const double L = baselineLength(assembly), H = assembly->height();
        KvArray<KvGePoint2d> top, bottom;
        (void)generateCutline(assembly->topCutLine(), L, H, true, top);
        (void)generateCutline(assembly->bottomCutLine(), L, H, false, bottom);
        for (int i = bottom.length() - 1; i >= 0; --i) top.append(bottom[i]);
        contour.takeRing(new QelGeRing(top));
    } else if (const QelDbWindowAssembly* w = QelDbWindowAssembly::cast(assembly)) {
        Volumod::Body body;
        if (w->assemblyBody(1.0, 0, body) == Korv::eOk && !body.isNull() &&
            qelarch::projectBodyToZX(body, contour) == Korv::eOk && !contour.isEmpty()) {
            KvGePoint2d lo, hi;
            contour.getExtents(lo, hi);
            contour.translateBy(KvGeVector2d(-lo.x, -lo.y));
        }
    } else if (QelDbCurtainWallUnit::cast(assembly) != nullptr) {
        const double W = assembly->chordLength(), H = assembly->height();
        KvArray<KvGePoint2d> pts;
        pts.append(KvGePoint2d(0, 0));
        pts.append(KvGePoint2d(W, 0));
        pts.append(KvGePoint2d(W, H));
        pts.append(KvGePoint2d(0, H));
        contour.takeRing(new QelGeRing(pts));
    }
    if (mDataCacheActive) mDataCache[key] = std::make_unique<QelGeProfile>(contour);
}

Korv::ErrorStatus ZevaIfAssembly::getCurtainWallHeight(QelDbCurtainWallLayout* wall, double& height) {
    height = 0.0;
    QelGeProfile contour;
    getAssemblyContour(wall, contour);
    KvGePoint2d lo, hi;
    contour.getExtents(lo, hi);
    height = std::fabs(hi.y - lo.y);
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfAssembly::getNotes(KvDbObject* object, QelRmCString& text) {
    if (QelDbGridAssembly::cast(object) == nullptr) return Korv::eWrongClass;
    std::wstring notes;
    const Korv::ErrorStatus es = qelarch::getNotes(object, notes);
    text = notes.c_str();
    return es;
}

Korv::ErrorStatus ZevaIfAssembly::getShape(KvDbObject* object, QelOpenShape::ShapeType& type) {
    if (object == nullptr) return Korv::eBadInput;
    const QelDbWindowAssembly* w = QelDbWindowAssembly::cast(object);
    if (w == nullptr) return Korv::eWrongClass;
    QelDbWindowAssemblyStyle* style = nullptr;
    if (kvdbOpenObject(style, w->styleId(), KvDb::kForRead) != Korv::eOk) return Korv::eNothingThere;
    type = static_cast<QelOpenShape::ShapeType>(style->shapeType());
    style->close();
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfAssembly::getProfile(KvDbObject* object, QelRmCString& name) {
    name = L"";
    if (object == nullptr) return Korv::eBadInput;
    const QelDbWindowAssembly* w = QelDbWindowAssembly::cast(object);
    if (w == nullptr) return Korv::eWrongClass;
    QelDbWindowAssemblyStyle* style = nullptr;
    if (kvdbOpenObject(style, w->styleId(), KvDb::kForRead) != Korv::eOk) return Korv::eNothingThere;
    const KvDbObjectId id = style->profileId();
    style->close();
    if (id.isNull() || !id.isValid()) return Korv::eBadInput;
    return qzadapters::entryName(id, name);
}

Korv::ErrorStatus ZevaIfAssembly::getStyle(KvDbObject* object, QelRmCString& name, QelRmCString& description) {
    KvRxClass* styleClass = styleClassOf(object);
    if (styleClass == nullptr) return Korv::eWrongClass;
    const QelDbGeo* geo = QelDbGeo::cast(object);
    if (Korv::ErrorStatus es = qzadapters::styleNameOf(geo->database(), styleClass, geo->styleId(), name);
        es != Korv::eOk)
        return es;
    QelDbDictRecord* style = nullptr;
    if (kvdbOpenObject(style, geo->styleId(), KvDb::kForRead) == Korv::eOk) {
        description = style->description().c_str();
        style->close();
    }
    return Korv::eOk;
}

bool ZevaIfAssembly::isCustomGrid(const QelDbGridAssembly*& /*assembly*/, const KvDbObjectId& styleId, double& height,
                                  double& length) {
    height = length = 0.0;
    QelDbWindowAssemblyStyle* style = nullptr;
    if (styleId.isNull() || kvdbOpenObject(style, styleId, KvDb::kForRead) != Korv::eOk) return false;
    const std::vector<std::vector<KvGePoint2d>> cells = style->customGridCells();
    style->close();
    if (cells.empty()) return false;
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (const std::vector<KvGePoint2d>& cell : cells)
        for (const KvGePoint2d& p : cell) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    height = std::fabs(maxY - minY);
    length = std::fabs(maxX - minX);
    if (length < 0.001 && height > 0.001) length = height;
    if (length > 0.001 && height < 0.001) height = length;
    return length >= 0.001 && height >= 0.001;
}

Korv::ErrorStatus ZevaIfAssembly::getLength(KvDbObject* object, double& length) {
    length = 0.0;
    if (!isOneOfTheKinds(object)) return Korv::eWrongClass;
    const QelDbGridAssembly* a = QelDbGridAssembly::cast(object);
    double h = 0.0, l = 0.0;
    if (isCustomGrid(a, a->styleId(), h, l)) length = l;
    else length = QelDbCurtainWallLayout::cast(object) != nullptr ? baselineLength(a) : a->chordLength();
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfAssembly::getHeight(KvDbObject* object, double& height) {
    height = 0.0;
    if (object == nullptr) return Korv::eBadInput;
    if (!isOneOfTheKinds(object)) return Korv::eWrongClass;
    const QelDbGridAssembly* a = QelDbGridAssembly::cast(object);
    double h = 0.0, l = 0.0;
    if (isCustomGrid(a, a->styleId(), h, l)) {
        height = h;
        return Korv::eOk;
    }
    if (QelDbCurtainWallLayout* cw = QelDbCurtainWallLayout::cast(object)) return getCurtainWallHeight(cw, height);
    height = a->height();
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfAssembly::getRise(KvDbObject* object, double& rise) {
    rise = 0.0;
    if (object == nullptr) return Korv::eBadInput;
    const QelDbWindowAssembly* w = QelDbWindowAssembly::cast(object);
    if (w == nullptr) return Korv::eWrongClass;
    QelDbWindowAssemblyStyle* style = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(style, w->styleId(), KvDb::kForRead); es != Korv::eOk) return es;
    const int shape = style->shapeType();
    const KvDbObjectId custom = style->customShapeId();
    style->close();
    if ((custom.isNull() || !custom.isValid()) && QelOpenShape::hasRise(shape)) rise = w->rise();
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfAssembly::getArea(KvDbObject* object, double& area) {
    area = 0.0;
    if (object == nullptr) return Korv::eBadInput;
    QelDbGridAssembly* a = QelDbGridAssembly::cast(object);
    if (a == nullptr) return Korv::eWrongClass;
    QelGeProfile contour;
    getAssemblyContour(a, contour);
    area = std::fabs(contour.area());
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfAssembly::getCircumference(KvDbObject* object, double& circumference) {
    circumference = 0.0;
    if (object == nullptr) return Korv::eBadInput;
    QelDbGridAssembly* a = QelDbGridAssembly::cast(object);
    if (a == nullptr) return Korv::eWrongClass;
    QelGeProfile contour;
    getAssemblyContour(a, contour);
    for (int i = 0; i < contour.numRings(); ++i) circumference += contour.ringAt(i)->length();
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfAssembly::getMaterial(KvDbObject* object, QelRmCString& text, bool withComponents) {
    text = L"";
    if (object == nullptr) return Korv::eBadInput;
    if (!isOneOfTheKinds(object)) return Korv::eWrongClass;
    QelDbGeo* geo = QelDbGeo::cast(object);
    QelDbStyle* style = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(style, geo->styleId(), KvDb::kForRead); es != Korv::eOk) return es;
    CString material;
    const Korv::ErrorStatus es = QzDbMaterialManager::instance().getMaterialText(geo, style, material, withComponents);
    style->close();
    text = material;
    return es;
}

Korv::ErrorStatus ZevaIfAssembly::getWall(const QelDbWindowAssembly* assembly, QelDbWall*& wall) {
    wall = nullptr;
    if (assembly == nullptr) return Korv::eBadInput;
    QelDbAnchorOpeningToWall* anchor = nullptr;
    if (assembly->anchorId().isNull() || kvdbOpenObject(anchor, assembly->anchorId(), KvDb::kForRead) != Korv::eOk)
        return Korv::eDataMissing;
    const KvDbObjectId wallId = anchor->wallId();
    anchor->close();
    return kvdbOpenObject(wall, wallId, KvDb::kForRead) == Korv::eOk ? Korv::eOk : Korv::eDataMissing;
}

Korv::ErrorStatus ZevaIfAssembly::getWallDepth(QelDbWindowAssembly* assembly, double& depth) {
    if (assembly == nullptr) return Korv::eBadInput;
    QelDbWall* wall = nullptr;
    if (Korv::ErrorStatus es = getWall(assembly, wall); es != Korv::eOk) return es;
    depth = qzadapters::wallDepthOf(wall);
    wall->close();
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfAssembly::getDepth(QelDbWindowAssembly* assembly, double& depth) {
    if (assembly == nullptr) return Korv::eBadInput;
    double d = 0.0;
    if (getWallDepth(assembly, d) == Korv::eOk) depth = d;
    return Korv::eOk;
}

namespace {
// The contour four wall depths thick, centred on the assembly's plane, in world coordinates.
void openingBody(const QelGeProfile& contour, double d, const KvGeMatrix3d& placement, Volumod::Body& body) {
    body.init(true);
    if (std::fabs(d) <= 1e-6 || contour.isEmpty()) return;
    if (qelarch::extrudeElevationProfile(contour, 4.0 * d, body) == Korv::eOk && !body.isNull())
        body.transform(Volumod::Transf3d(placement));
}
} // namespace

Korv::ErrorStatus ZevaIfAssembly::getBody(Volumod::Body& body) {
    QelDbWindowAssembly* w = QelDbWindowAssembly::cast(mObject);
    if (w == nullptr) return Korv::eWrongClass;
    double d = 0.0;
    (void)getWallDepth(w, d); // outside a wall the body has the assembly's own depth 0
    QelGeProfile contour;
    getAssemblyContour(w, contour);
    openingBody(contour, d, w->getEcs(), body);
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfAssembly::getArea(QzArray<double>& left, QzArray<double>& right) {
    left.RemoveAll();
    right.RemoveAll();
    if (mObject == nullptr) return Korv::eDataMissing;
    QelDbWindowAssembly* w = QelDbWindowAssembly::cast(mObject);
    if (w == nullptr) return Korv::eWrongClass;
    QelDbWall* wall = nullptr;
    if (getWall(w, wall) != Korv::eOk) {
        double area = 0.0;
        qzadapters::MissingMeasures::take(getArea(w, area), w, qzadapters::Measure::kArea);
        left.Add(area);
        right.Add(area);
        return Korv::eOk;
    }
    wall->close();
    Volumod::Body body;
    if (Korv::ErrorStatus es = getBody(body); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = getWall(w, wall); es != Korv::eOk) return es;
    body.transform(Volumod::Transf3d(wall->getEcs().inverse()));
    Korv::ErrorStatus es = Korv::eOk;
    if (wall->baselineKind() == 1) {
        qzadapters::WallRelation relation;
        es = qzadapters::relateToWall(wall, body, relation);
        left = relation.left;
        right = relation.right;
    } else {
        // The sides of a curved wall are no planes across the wall: its plies' faces the body
        // shares, each side then taken on its circle as an opening's is.
        ZevaIfFilling* fillings = ZevaIfFilling::instance();
        std::vector<std::pair<double, double>> radii;
        es = fillings != nullptr ? fillings->sideAreasByFaces(wall, body, left, right, &radii) : Korv::eNotApplicable;
        const std::unique_ptr<KvGeCircArc3d> arc(wall->getArc(true));
        if (es == Korv::eOk && arc != nullptr) {
            const KvGeMatrix3d wallToAssembly = w->getEcs().inverse() * wall->getEcs();
            Volumod::Body local(body);
            local.transform(Volumod::Transf3d(wallToAssembly));
            KvGePoint3d centre = arc->center();
            centre.transformBy(wallToAssembly);
            QelGeProfile contour;
            getAssemblyContour(w, contour);
            curvedhole::takeOutlineOnArcs(contour, local, centre.x, left, right, radii);
        }
    }
    wall->close();
    return es;
}

namespace {
// What each ply of a curved wall loses to the assembly's prism `body` (wall coordinates), `v` as
// measured on the faceted plies: the segments between the facets and the arcs added, and a ply the
// prism goes through whole takes the contour's prism on its circles.
void volumesOnArcs(QelDbWall* wall, QelDbWindowAssembly* w, const Volumod::Body& body, const QelGeProfile& contour,
                   QzArray<double>& volumes) {
    ZevaIfWall* walls = ZevaIfWall::instance();
    const std::unique_ptr<KvGeCircArc3d> arc(wall->getArc(true));
    if (walls == nullptr || arc == nullptr) return;
    KvArray<void*> plies;
    if (walls->getIfComponentBodies(wall, plies, false, false, false, false, false, true, false) != Korv::eOk) return;
    const KvGeMatrix3d wallToAssembly = w->getEcs().inverse() * wall->getEcs();
    for (int k = 0; k < plies.length(); ++k) {
        std::unique_ptr<Volumod::Body> ply(static_cast<Volumod::Body*>(plies[k]));
        if (ply == nullptr || k >= volumes.GetSize() || volumes[k] == 0.0) continue;
        Volumod::Body part;
        if (!qzadapters::overlappingPart(*ply, body, part)) continue;
        const double v = volumes[k] + wallsupport::segmentVolume(part, *ply, arc->center());
        volumes[k] = curvedhole::removedOnArcs(v, body, *ply, contour, wallToAssembly, arc->center());
    }
}
} // namespace

Korv::ErrorStatus ZevaIfAssembly::getVolume(KvDbObject* object, double& volume, QzArray<double>& volumes) {
    volumes.RemoveAll();
    if (object == nullptr) return Korv::eBadInput;
    QelDbWindowAssembly* w = QelDbWindowAssembly::cast(object);
    if (w == nullptr) return Korv::eWrongClass;
    double area = 0.0, d = 0.0;
    qzadapters::MissingMeasures::take(getArea(w, area), w, qzadapters::Measure::kArea);
    (void)getWallDepth(w, d); // outside a wall the body has the assembly's own depth 0
    volume = area * d;
    QelGeProfile contour;
    getAssemblyContour(w, contour);
    Volumod::Body body;
    openingBody(contour, d, w->getEcs(), body);
    QelDbWall* wall = nullptr;
    if (Korv::ErrorStatus es = getWall(w, wall); es != Korv::eOk) return es;
    if (wall->styleId().isNull()) {
        wall->close();
        return Korv::eDataMissing;
    }
    body.transform(Volumod::Transf3d(wall->getEcs().inverse()));
    qzadapters::WallRelation relation;
    const Korv::ErrorStatus related = qzadapters::relateToWall(wall, body, relation);
    // A refused intersection leaves its ply 0 and is named; the other plies stand.
    if (related == Korv::eOk || related == Korv::eModelerFailed) volumes = relation.volumes;
    if (related == Korv::eOk && wall->baselineKind() != 1) volumesOnArcs(wall, w, body, contour, volumes);
    qzadapters::MissingMeasures::take(related, w, qzadapters::Measure::kPlies);
    wall->close();
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfAssembly::getQuantities(const unsigned long long& flags1, const unsigned long long& /*flags2*/,
                                                QzQuantitiesData*& record) {
    KvDbObject* object = KvDbObject::cast(mObject);
    QelDbWindowAssembly* window = QelDbWindowAssembly::cast(object);
    QelDbCurtainWallLayout* curtain = QelDbCurtainWallLayout::cast(object);
    QelDbCurtainWallUnit* unit = QelDbCurtainWallUnit::cast(object);
    if (window == nullptr && curtain == nullptr && unit == nullptr) return Korv::eWrongClass;
    QzQntAssemblyData* rec = nullptr;
    if (window != nullptr) rec = new (std::nothrow) QzQntWindowAssemblyData();
    else if (curtain != nullptr) rec = new (std::nothrow) QzQntCurtainWallData();
    else rec = new (std::nothrow) QzQntCurtainWallUnitData();
    record = rec;
    if (rec == nullptr) return Korv::eNotCreated;
    auto* windowRec = dynamic_cast<QzQntWindowAssemblyData*>(rec);
    QelRmCString name, description;
    if (getStyle(object, name, description) == Korv::eOk) {
        rec->styleName = name;
        rec->description = description;
    }
    if (flags1 & 0x2000) {
        qzadapters::MissingMeasures::take(getArea(object, rec->area), object, qzadapters::Measure::kArea);
        if (window != nullptr && mCalcFromOwner)
            qzadapters::MissingMeasures::take(getArea(windowRec->intersectionAreasA, windowRec->intersectionAreasB),
                                              object, qzadapters::Measure::kArea);
    }
    if ((flags1 & 0x200 && curtain != nullptr) || (flags1 & 0x80 && curtain == nullptr))
        qzadapters::MissingMeasures::take(getLength(object, rec->width), object, qzadapters::Measure::kWidth);
    if (flags1 & 0x100)
        qzadapters::MissingMeasures::take(getHeight(object, rec->height), object, qzadapters::Measure::kHeight);
    if (flags1 & 0x1000 && window != nullptr)
        qzadapters::MissingMeasures::take(getRise(object, windowRec->rise), object, qzadapters::Measure::kRise);
    if (flags1 & 0x4000)
        qzadapters::MissingMeasures::take(getCircumference(object, rec->circumference), object,
                                          qzadapters::Measure::kCircumference);
    if (window != nullptr) {
        if (mCalcFromOwner) {
            double total = 0.0;
            (void)getVolume(window, total, windowRec->volumes); // the total is not kept
        }
        qzadapters::MissingMeasures::take(getDepth(window, windowRec->depth), window, qzadapters::Measure::kDepth);
    }
    QelRmCString text;
    if (getNotes(object, text) == Korv::eOk) rec->notes = text;
    if (getMaterial(object, text, true) == Korv::eOk) rec->material = text;
    return Korv::eOk;
}
