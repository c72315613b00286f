/// \file The doubled-object check: candidates per allowed kind, the pairwise comparison by kind
/// (geometry for curves, blocks and hatches, the union of solids for building objects) and the
/// doubles layer.
#include "ZevaUtilDb/QzDbDoubledObjManager.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <memory>
#include <unordered_set>
#include <vector>

#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbGeometryUtils.h"
#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseDb/ZevaDbStatus.h"
#include "ZevaBaseDb/QzDbPutOnLayer.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbXline.h"
#include "kvge/KvGePlane.h"
#include "kvge/KvGeTol.h"
#include "mfcx/controls.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMvBlock.h"
#include "qelarch/QelDbPolygon.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "volumod/Body.h"

QzAutoPtr<QzDbDoubledObjManager> QzDbDoubledObjManager::mInstance;

QzDbDoubledObjManager::~QzDbDoubledObjManager() = default;
void QzDbDoubledObjManager::addAllowedClass(KvRxClass*) {}
void QzDbDoubledObjManager::clearAllowedClassesArray() {}
void QzDbDoubledObjManager::setProgressControl(CProgressCtrl*) {}
Korv::ErrorStatus QzDbDoubledObjManager::startChecking(const CString&, const KvArray<KvDbObjectId>&, int&) {
    return Korv::eOk;
}

QzDbDoubledObjManager& QzDbDoubledObjManager::instance() {
    if (!mInstance) mInstance.reset(new QzDbDoubledObjManagerImp);
    return *mInstance;
}

void QzDbDoubledObjManager::killInstance() { mInstance.reset(); }

namespace {

constexpr double kPointTol = 1e-5, kVectorTol = 1e-6, kModelerTol = 1e-5;

double pointTol() { return KvGeContext::gTol.equalPoint(); }
bool near(double a, double b) { return std::fabs(a - b) < pointTol(); }

// The candidates of exactly class `cls`: the selection, or the model space when it is empty.
std::vector<KvDbObjectId> candidates(const KvRxClass* cls, const KvArray<KvDbObjectId>& selection) {
    std::vector<KvDbObjectId> ids;
    KvDbObjectIdArray pool;
    if (selection.isEmpty()) {
        KvDbDatabase* db = zu::workingDrawing();
        KvDbBlockTableRecord* space = nullptr;
        if (db == nullptr || kvdbOpenObject(space, db->modelSpaceId(), KvDb::kForRead) != Korv::eOk) return ids;
        pool = space->entityIds();
        space->close();
    } else {
        for (const KvDbObjectId& id : selection) pool.append(id);
    }
    for (const KvDbObjectId& id : pool) {
        KvDbEntity* e = nullptr;
        if (kvdbOpenObject(e, id, KvDb::kForRead) != Korv::eOk) continue;
        if (e->isA() == cls) ids.push_back(id);
        e->close();
    }
    return ids;
}

bool solidOf(const KvDbEntity* e, Volumod::Body& body) {
    if (QelDbWall::cast(e) != nullptr || QelDbSlab::cast(e) != nullptr || QelDbMassElem::cast(e) != nullptr)
        return QelDbGeo::cast(e)->bodyWorld(body) == Korv::eOk && !body.isNull();
    auto* geo = QelDbGeo::cast(const_cast<KvDbEntity*>(e));
    return geo != nullptr && QzDbBodyUtils::getBody(geo, body, false) && !body.isNull();
}

bool isSolidKind(const KvRxClass* cls) {
    static const wchar_t* const kKinds[] = {L"QelDbWall",
                                            L"QelDbSlab",
                                            L"QelDbMassElem",
                                            L"QelsDbMember",
                                            L"QelDbDoor",
                                            L"QelDbWindow",
                                            L"QelDbStair",
                                            L"QelDbRailing",
                                            L"QelDbRoof",
                                            L"QelDbCurtainWall",
                                            L"QelDbCurtainWallLayout",
                                            L"QelDbWindowAssembly"};
    for (const wchar_t* name : kKinds)
        if (std::wcscmp(cls->name(), name) == 0) return true;
    return false;
}

bool solidsDoubled(const Volumod::Body& a, const KvDbEntity* eb) {
    Volumod::Body b;
    if (a.isNull() || !solidOf(eb, b)) return false;
    QzTolerance tolerance(nullptr, kPointTol, kVectorTol, kModelerTol);
    try {
        const double va = a.volume(), vb = b.volume();
        Volumod::Body united = a.copy();
        united += b;
        if (united.isNull()) return false;
        const double vu = united.volume();
        return std::fabs(vu - va) <= 1e-5 || std::fabs(vu - vb) <= 1e-5;
    } catch (...) {
        return false;
    }
}

bool polylinesDoubled(const KvDbPolyline& a, const KvDbPolyline& b) {
    QzTolerance tolerance(nullptr, kPointTol, kVectorTol, kModelerTol);
    if (!a.normal().isEqualTo(b.normal()) || a.numVerts() != b.numVerts() ||
        std::fabs(a.thickness() - b.thickness()) > pointTol())
        return false;
    const unsigned n = a.numVerts();
    auto pass = [&](bool reversed) {
        for (unsigned k = 0; k < n; ++k) {
            const unsigned m = reversed ? n - 1 - k : k;
            KvGePoint3d pa, pb;
            double ba = 0, bb = 0;
            // k and m are vertices of the two polylines of the same count.
            (void)a.getPointAt(k, pa);
            (void)b.getPointAt(m, pb);
            (void)a.getBulgeAt(k, ba);
            (void)b.getBulgeAt(m, bb);
            if (!pa.isEqualTo(pb) || a.segType(k) != b.segType(m) || std::fabs(ba - bb) > pointTol()) return false;
        }
        return true;
    };
    return pass(false) || pass(true);
}

KvGeVector3d zAxisOf(const KvGeMatrix3d& m) {
    KvGePoint3d origin;
    KvGeVector3d x, y, z;
    m.getCoordSystem(origin, x, y, z);
    return z;
}

// The rotation of an object's X axis about its normal, from the X axis of the normal's plane
// (the arbitrary-axis rule), in radians.
double rotationOf(const KvGeMatrix3d& m) {
    KvGePoint3d origin, planeOrigin;
    KvGeVector3d x, y, z, px, py;
    m.getCoordSystem(origin, x, y, z);
    KvGePlane(KvGePoint3d::kOrigin, z).getCoordSystem(planeOrigin, px, py);
    return std::atan2(x.dotProduct(py), x.dotProduct(px));
}

bool geometryDoubled(const KvDbEntity* ea, const KvDbEntity* eb, KvDbDatabase* db) {
    if (auto* a = KvDbLine::cast(ea)) {
        auto* b = KvDbLine::cast(eb);
        const bool same = (a->startPoint().isEqualTo(b->startPoint()) && a->endPoint().isEqualTo(b->endPoint())) ||
                          (a->startPoint().isEqualTo(b->endPoint()) && a->endPoint().isEqualTo(b->startPoint()));
        return a->normal().isEqualTo(b->normal()) && same && near(a->thickness(), b->thickness());
    }
    if (auto* a = KvDbArc::cast(ea)) {
        auto* b = KvDbArc::cast(eb);
        return a->normal().isEqualTo(b->normal()) && a->center().isEqualTo(b->center()) &&
               near(a->radius(), b->radius()) && near(a->startAngle(), b->startAngle()) &&
               near(a->endAngle(), b->endAngle()) && near(a->thickness(), b->thickness());
    }
    if (auto* a = KvDbCircle::cast(ea)) {
        auto* b = KvDbCircle::cast(eb);
        return a->center().isEqualTo(b->center()) && a->normal().isEqualTo(b->normal()) &&
               near(a->radius(), b->radius()) && near(a->thickness(), b->thickness());
    }
    if (auto* a = KvDbEllipse::cast(ea)) {
        auto* b = KvDbEllipse::cast(eb);
        return a->center().isEqualTo(b->center()) && a->majorAxis().isEqualTo(b->majorAxis()) &&
               a->minorAxis().isEqualTo(b->minorAxis()) && near(a->startAngle(), b->startAngle()) &&
               near(a->endAngle(), b->endAngle()) && near(a->radiusRatio(), b->radiusRatio());
    }
    if (auto* a = KvDbSpline::cast(ea)) return QzDbGeometryUtils::equalSplines(*a, *KvDbSpline::cast(eb));
    if (auto* a = KvDb2dPolyline::cast(ea)) return QzDbGeometryUtils::equal2dPolylines(*a, *KvDb2dPolyline::cast(eb));
    if (auto* a = KvDb3dPolyline::cast(ea)) return QzDbGeometryUtils::equal3dPolylines(*a, *KvDb3dPolyline::cast(eb));
    if (auto* a = KvDbPolyline::cast(ea)) return polylinesDoubled(*a, *KvDbPolyline::cast(eb));
    if (auto* a = KvDbRay::cast(ea)) {
        auto* b = KvDbRay::cast(eb);
        return b != nullptr && a->unitDir().isEqualTo(b->unitDir()) && a->basePoint().isEqualTo(b->basePoint());
    }
    if (auto* a = KvDbXline::cast(ea)) {
        // Any base point along the same line names the same construction line.
        auto* b = KvDbXline::cast(eb);
        double param = 0;
        return b != nullptr && a->unitDir().normal().isEqualTo(b->unitDir().normal()) &&
               a->getParamAtPoint(b->basePoint(), param, pointTol()) == Korv::eOk;
    }
    if (auto* a = KvDbHatch::cast(ea)) return QzDbGeometryUtils::equalHatches(*a, *KvDbHatch::cast(eb));
    if (auto* a = KvDbMline::cast(ea)) return QzDbGeometryUtils::equalMlines(*a, *KvDbMline::cast(eb));
    if (auto* a = KvDbBlockReference::cast(ea)) {
        auto* b = KvDbBlockReference::cast(eb);
        QzTolerance tolerance(db, kPointTol, kVectorTol, kModelerTol);
        return a->blockTableRecord() == b->blockTableRecord() && a->scaleFactors().isEqualTo(b->scaleFactors()) &&
               std::fabs(a->rotation() - b->rotation()) <= pointTol() && a->normal().isEqualTo(b->normal()) &&
               a->position().isEqualTo(b->position());
    }
    if (auto* a = QelDbPolygon::cast(ea)) {
        // A profile object: where it lies, which way it faces and turns, and its outline.
        auto* b = QelDbPolygon::cast(eb);
        QzTolerance tolerance(db, kPointTol, kVectorTol, kModelerTol);
        return b != nullptr && a->location().isEqualTo(b->location()) &&
               zAxisOf(a->getEcs()).isEqualTo(zAxisOf(b->getEcs())) &&
               std::fabs(rotationOf(a->getEcs()) - rotationOf(b->getEcs())) <= pointTol() &&
               QzDbGeometryUtils::equalProfiles(a->profile(), b->profile());
    }
    if (auto* a = QelDbMvBlockRef::cast(ea)) {
        auto* b = QelDbMvBlockRef::cast(eb);
        QzTolerance tolerance(db, kPointTol, kVectorTol, kModelerTol);
        return a->definitionId() == b->definitionId() && a->scaleFactors().isEqualTo(b->scaleFactors()) &&
               std::fabs(a->rotation() - b->rotation()) <= pointTol() &&
               zAxisOf(a->getEcs()).isEqualTo(zAxisOf(b->getEcs())) && a->location().isEqualTo(b->location());
    }
    return false;
}

// For each candidate, the later candidates (by their place in the list) it may double. Two
// doubled objects draw the same geometry, or one solid holds the other: their boxes meet.
// A sweep over the boxes sorted by their lowest x finds the pairs whose boxes meet (grown by a
// margin well above the comparison's tolerance); an object without a finite box (construction
// lines, rays, one whose extents fail) is paired with every other. The lists are in the order
// of the candidates, so that the check compares the pairs it compared before, in the same order.
std::vector<std::vector<size_t>> pairsToCompare(const std::vector<KvDbObjectId>& list) {
    const size_t n = list.size();
    struct Box {
        double lo[3], hi[3];
        bool finite = false;
    };
    std::vector<Box> boxes(n);
    for (size_t i = 0; i < n; ++i) {
        KvDbEntity* e = nullptr;
        if (kvdbOpenObject(e, list[i], KvDb::kForRead) != Korv::eOk) continue;
        KvDbExtents extents;
        const bool unbounded = KvDbXline::cast(e) != nullptr || KvDbRay::cast(e) != nullptr;
        if (!unbounded && kvdbGetGeomExtents(e, extents) == Korv::eOk) {
            const KvGePoint3d lo = extents.minPoint(), hi = extents.maxPoint();
            const double at[2][3] = {{lo.x, lo.y, lo.z}, {hi.x, hi.y, hi.z}};
            bool finite = true;
            for (int k = 0; k < 3; ++k) {
                finite = finite && std::isfinite(at[0][k]) && std::isfinite(at[1][k]) && at[0][k] <= at[1][k];
                const double margin = 1e-3 + 1e-9 * std::max(std::fabs(at[0][k]), std::fabs(at[1][k]));
                boxes[i].lo[k] = at[0][k] - margin;
                boxes[i].hi[k] = at[1][k] + margin;
            }
            boxes[i].finite = finite;
        }
        e->close();
    }
    std::vector<std::vector<size_t>> later(n);
    std::vector<size_t> open, everywhere;
    for (size_t i = 0; i < n; ++i) (boxes[i].finite ? open : everywhere).push_back(i);
    std::sort(open.begin(), open.end(), [&](size_t a, size_t b) {
        return boxes[a].lo[0] < boxes[b].lo[0] || (boxes[a].lo[0] == boxes[b].lo[0] && a < b);
    });
    for (size_t p = 0; p < open.size(); ++p) {
        const Box& a = boxes[open[p]];
        for (size_t q = p + 1; q < open.size() && boxes[open[q]].lo[0] <= a.hi[0]; ++q) {
            const Box& b = boxes[open[q]];
            if (b.lo[1] > a.hi[1] || a.lo[1] > b.hi[1] || b.lo[2] > a.hi[2] || a.lo[2] > b.hi[2]) continue;
            const size_t first = std::min(open[p], open[q]), second = std::max(open[p], open[q]);
            later[first].push_back(second);
        }
    }
    for (const size_t w : everywhere)
        for (size_t i = 0; i < n; ++i)
            if (i != w) later[std::min(i, w)].push_back(std::max(i, w));
    for (auto& l : later) {
        std::sort(l.begin(), l.end());
        l.erase(std::unique(l.begin(), l.end()), l.end());
    }
    return later;
}

} // namespace

QzDbDoubledObjManagerImp::QzDbDoubledObjManagerImp() = default;
QzDbDoubledObjManagerImp::~QzDbDoubledObjManagerImp() = default;

void QzDbDoubledObjManagerImp::addAllowedClass(KvRxClass* cls) {
    if (cls == nullptr) return;
    for (INT_PTR i = 0; i < mClasses.GetSize(); ++i)
        if (mClasses[i] == cls) return;
    mClasses.Add(cls);
}

void QzDbDoubledObjManagerImp::clearAllowedClassesArray() { mClasses.RemoveAll(); }
void QzDbDoubledObjManagerImp::setProgressControl(CProgressCtrl* control) { mProgress = control; }

bool QzDbDoubledObjManagerImp::areDoubled(const KvRxClass* cls, const KvDbObjectId& idA, const KvDbObjectId& idB) {
    KvDbEntity* a = nullptr;
    KvDbEntity* b = nullptr;
    if (kvdbOpenObject(a, idA, KvDb::kForRead) != Korv::eOk) return false;
    QzTolerance tolerance(a->database(), kPointTol, kVectorTol, kModelerTol);
    if (kvdbOpenObject(b, idB, KvDb::kForRead) != Korv::eOk) {
        a->close();
        return false;
    }
    bool doubled = false;
    if (a->layerId() == b->layerId() && a->isA() == b->isA()) {
        if (isSolidKind(cls)) {
            Volumod::Body solid;
            doubled = solidOf(a, solid) && solidsDoubled(solid, b);
        } else {
            doubled = geometryDoubled(a, b, a->database());
        }
    }
    a->close();
    b->close();
    return doubled;
}

Korv::ErrorStatus QzDbDoubledObjManagerImp::startChecking(const CString& layerName,
                                                          const KvArray<KvDbObjectId>& selection, int& count) {
    count = 0;
    if (layerName.IsEmpty()) return ZevaDb::eEmptyLayerName;
    if (mClasses.GetSize() == 0) return Korv::eOk;
    CString name = layerName;
    KvDbObjectId layer;
    long done = 0, total = 0;
    if (mProgress != nullptr) {
        (void)mProgress->SetPos(0);
        for (INT_PTR c = 0; c < mClasses.GetSize(); ++c)
            total += std::max<long>(static_cast<long>(candidates(mClasses[c], selection).size()) - 1, 0);
    }
    QzDbLayerManager_& layers = QzDbLayerManager_::instance();
    std::unordered_set<KvDbObjectId> counted;
    auto countOnce = [&](const KvDbObjectId& id) { return counted.insert(id).second; };
    for (INT_PTR c = 0; c < mClasses.GetSize(); ++c) {
        const std::vector<KvDbObjectId> list = candidates(mClasses[c], selection);
        const std::vector<std::vector<size_t>> later = pairsToCompare(list);
        for (size_t i = 0; i + 1 < list.size(); ++i) {
            ++done;
            (void)countOnce(list[i]);
            for (const size_t j : later[i]) {
                if (!areDoubled(mClasses[c], list[i], list[j])) continue;
                if (countOnce(list[j])) ++count;
                if (layer.isNull()) {
                    // The first free name of "<name>", "<name>_1", "<name>_2" …
                    KvDbObjectId taken;
                    for (int n = 1; layers.getLayerKeyStyleId(taken, name.GetString()) == Korv::eOk; ++n)
                        name.Format(L"%s_%d", layerName.GetString(), n);
                    (void)layers.createLayer(name.GetString(), L"", 1, L"Continuous", -3, L"Normal", true, false, false,
                                             true, false);
                    // A null id is checked below.
                    (void)layers.getLayerKeyStyleId(layer, name.GetString());
                }
                const KvDbObjectId move = list[j].handle() < list[i].handle() ? list[i] : list[j];
                KvDbEntity* e = nullptr;
                if (!layer.isNull() && kvdbOpenObject(e, move, KvDb::kForWrite) == Korv::eOk) {
                    zeva::putOnLayer(e, layer, true);
                    e->close();
                }
                if (move == list[i]) break;
            }
            if (total > 0 && mProgress != nullptr) (void)mProgress->SetPos(static_cast<int>(done * 100 / total));
        }
    }
    if (mProgress != nullptr) (void)mProgress->SetPos(100);
    return Korv::eOk;
}
