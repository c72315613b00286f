/// \file The shadow engine: light input, the library's set-up, classification and order of the
/// objects, their explosion into polygons and the tree.
#include "ZevaShadowDb/JnDbShadowEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaShadowDb/JnDbExplodeStream.h"
#include "ZevaShadowDb/JnDbShadowSolids.h"
#include "kvbase/WriteFailure.h"
#include "kvbase/transcript.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbPolygonMesh.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvge/KvGePlane.h"
#include "kvrx/KvRxDictionary.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelDbGeo.h"
#include "qeldisplay/QelDispRepManager.h"
#include "volumod/Geometry.h"

JnDbProgressMeter::~JnDbProgressMeter() = default;

const double JnDbShadowEngine::hPI = 2.0 * std::atan(1.0) + 1e-5;

JnDbShadowEngine::JnDbShadowEngine() = default;
JnDbShadowEngine::~JnDbShadowEngine() {
    for (KvDbHatch* h : mHatches) delete h;
    for (KvDbLine* l : mLines) delete l;
}

int JnDbShadowEngine::coneSegmentsFor(int requested) { return std::clamp(requested, 3, 300); }

namespace {

double length(const point3d& p) { return std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z); }

bool finite(const point3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Exact class match by name (null class: nothing matches, as for a module that is not loaded).
bool isExactly(const KvDbEntity* entity, const wchar_t* className) {
    KvRxClass* cls = kvrxFindKvRxClass(className);
    return cls != nullptr && entity->isA() == cls;
}

// The classes the stream draws as they are.
const wchar_t* const kStreamedClasses[] = {
    L"QelDbMvBlockRef",     L"QelDbMassElem",          L"QelDbMassGroup",       L"QelDbDoor",    L"QelDbWindow",
    L"QelDbWindowAssembly", L"QelDbCurtainWallLayout", L"QelDbCurtainWallUnit", L"QelsDbMember", L"QelDbRoof",
    L"QelDbStair",          L"QelDbRailing",           L"ZevaDbRoofWindow"};

// Whether the framework object's style has more than one component.
bool hasSeveralComponents(const KvDbEntity* entity) {
    const QelDbGeo* geo = QelDbGeo::cast(entity);
    if (geo == nullptr || geo->styleId().isNull()) return false;
    QelDbStyle* style = nullptr;
    if (kvdbOpenObject(style, geo->styleId(), KvDb::kForRead) != Korv::eOk) return false;
    const bool several = style->numComponents() > 1;
    style->close();
    return several;
}

} // namespace

// ---- light ----

unsigned JnDbShadowEngine::lightFault(point3d& light, const point3d& target, double coneAngle, double& planeD) const {
    planeD = 0.0;
    switch (mStyle->lightKind) {
    case 0: return finite(light) && length(light) >= 1e-6 ? 0 : 1013;
    case 1: return finite(light) ? 0 : 1014;
    case 2: {
        if (!finite(light)) return 1014;
        if (!finite(target)) return 1015;
        const point3d axis{target.x - light.x, target.y - light.y, target.z - light.z};
        if (!(length(axis) >= 1e-9)) return 1015;
        return coneAngle > 0.0 && coneAngle < 180.0 ? 0 : 1016;
    }
    default: return 1017;
    }
}

bool JnDbShadowEngine::lightBelowGround(const point3d& light) const {
    if (mStyle == nullptr || !mStyle->groundPlane) return false;
    // A parallel light's argument points from the scene to the light: a sun on or below the
    // horizon. A point or spot light at or below the ground plane's height.
    if (mStyle->lightKind == 0) return !(light.z > 0.0);
    return !(light.z > mStyle->groundElevation);
}

void JnDbShadowEngine::initLibrary(point3d light, double planeD, point3d target, double coneAngle, double scale,
                                   double halfSize) {
    const JnDbShadowStyleData& style = *mStyle;
    if (style.lightKind == 0) {
        // The far plane: normal −P, moved by P × 100000 × scale onto the light's side.
        const double len = length(light);
        const KvGeVector3d normal(-light.x / len, -light.y / len, -light.z / len);
        const KvGePoint3d onPlane(light.x * 100000.0 * scale, light.y * 100000.0 * scale, light.z * 100000.0 * scale);
        const KvGePlane plane(onPlane, normal);
        double a = 0, b = 0, c = 0, d = 0;
        plane.getCoefficients(a, b, c, d);
        light = {a, b, c};
        planeD = d;
    }
    const double lightArray[3] = {light.x, light.y, light.z};
    const double targetArray[3] = {target.x, target.y, target.z};
    mApi->initVals(style.lightKind, scale, style.groundPlane ? 1 : 0, style.groundElevation, lightArray, planeD,
                   targetArray);
    mLight = KvGePoint3d(light.x, light.y, light.z);
    if (style.lightKind == 2) {
        // The cone: n points round the axis at distance 1 from the light, in library units.
        const int n = coneSegmentsFor(style.coneSegments);
        const KvGePoint3d L(light.x / scale, light.y / scale, light.z / scale);
        const KvGePoint3d T(target.x / scale, target.y / scale, target.z / scale);
        const KvGeVector3d u = (T - L).normal();
        const KvGePoint3d C = L + u;
        const KvGePlane plane(C, u);
        KvGePoint3d origin;
        KvGeVector3d ax, ay;
        plane.getCoordSystem(origin, ax, ay);
        const double r = std::tan(coneAngle * std::atan(1.0) / 90.0);
        const double step = 8.0 * std::atan(1.0) / n;
        std::vector<double> ring;
        ring.reserve(static_cast<size_t>(3 * (n + 1)));
        for (int i = 0; i <= n; ++i) {
            // Point n repeats point 0; the cone starts on the plane's Y axis.
            const double angle = (i == n ? 0 : i) * step;
            const double px = -r * std::sin(angle), py = r * std::cos(angle);
            const KvGePoint3d p = C + ax * px + ay * py;
            ring.insert(ring.end(), {p.x, p.y, p.z});
        }
        mApi->createLightCone(ring.data(), n);
    }
    mApi->createXOYplane(style.groundElevation, halfSize);
}

// ---- classification and explosion ----

double JnDbShadowEngine::manageEnt(KvDbEntity* entity, bool layerZeroExcluded) {
    if (entity == nullptr || entity->visibility() != 0) return -2.0;
    if (KvDbBlockReference::cast(entity) == nullptr) {
        KvDbLayerTableRecord* layer = nullptr;
        if (kvdbOpenObject(layer, entity->layerId(), KvDb::kForRead) == Korv::eOk) {
            std::wstring name;
            // An open record has a name.
            (void)layer->getName(name);
            const bool off = layer->isOff();
            layer->close();
            if (off || (layerZeroExcluded && name == L"0")) return -2.0;
        }
    }
    if (entity->isA() == KvDb3dPolyline::desc()) return -2.0;
    if (isExactly(entity, L"QelDbStair") || isExactly(entity, L"QelDbRailing")) return -1.0;
    KvDbExtents extents;
    (void)kvdbGetGeomExtents(entity, extents);
    const KvGePoint3d lo = extents.minPoint(), hi = extents.maxPoint();
    double box[6] = {lo.x, lo.y, lo.z, hi.x, hi.y, hi.z};
    return mApi != nullptr ? mApi->distanceToLight(box) : 0.0;
}

void JnDbShadowEngine::advance() {
    if (mProgress.size() >= 2 && mProgress[0] != mProgress[1] && mMeter) (void)mMeter->setPosition(mProgress[1]);
    if (!mProgress.empty()) mProgress.erase(mProgress.begin());
}

void JnDbShadowEngine::orderAndExplode(const KvDbObjectIdArray& ids, bool layerZeroExcluded, bool withProgress) {
    std::vector<double> distances;
    std::vector<KvDbEntity*> sorted, last;
    for (int i = 0; i < ids.length(); ++i) {
        KvDbEntity* entity = nullptr;
        if (kvdbOpenObject(entity, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        const double d = manageEnt(entity, layerZeroExcluded);
        if (d == -1.0) {
            last.push_back(entity);
        } else if (d >= 0.0) {
            const auto at = std::upper_bound(distances.begin(), distances.end(), d);
            sorted.insert(sorted.begin() + (at - distances.begin()), entity);
            distances.insert(at, d);
        } else {
            entity->close();
        }
    }
    sorted.insert(sorted.end(), last.begin(), last.end());
    if (withProgress) {
        const int n = static_cast<int>(sorted.size());
        mProgress.assign(1, 0);
        for (int j = 0; j < n; ++j) mProgress.push_back(j * 10 / n);
    }
    for (KvDbEntity* entity : sorted) {
        if (withProgress) advance();
        explodeEnt(entity);
        entity->close();
    }
}

void JnDbShadowEngine::explodeModelerBody(KvDbEntity* entity) {
    const KvDbModelerEntity* modeler = KvDbModelerEntity::cast(entity);
    if (modeler == nullptr || modeler->isNull()) return;
    // The body in world coordinates under the block transforms in force.
    Volumod::Body body = modeler->body().copy();
    if (mStream != nullptr) body.transform(Volumod::Transf3d(mStream->currentTransform()));
    if (body.isNull() || !body.isValid(-1)) return;
    if (mSolids != nullptr) mSolids->addBody(body, 1);
    else zs::handBodyFaces(*mApi, body, 1);
}

void JnDbShadowEngine::explodeBlockReference(KvDbEntity* entity) {
    const KvDbBlockReference* reference = KvDbBlockReference::cast(entity);
    mStream->pushTransform(reference->blockTransform());
    // Contents on layer "0" take the reference's layer: off, they are left out.
    bool layerOff = false;
    KvDbLayerTableRecord* layer = nullptr;
    if (kvdbOpenObject(layer, reference->layerId(), KvDb::kForRead) == Korv::eOk) {
        layerOff = layer->isOff();
        layer->close();
    }
    KvDbBlockTableRecord* block = nullptr;
    if (kvdbOpenObject(block, reference->blockTableRecord(), KvDb::kForRead) == Korv::eOk) {
        KvDbDatabase* saved = mStream->database();
        if (block->isFromExternalReference())
            if (KvDbDatabase* xref = block->xrefDatabase()) mStream->setDatabase(xref);
        const KvDbObjectIdArray ids = block->entityIds();
        orderAndExplode(ids, layerOff, false);
        mStream->setDatabase(saved);
        block->close();
    }
    mStream->popTransform();
}

void JnDbShadowEngine::explodeEnt(KvDbEntity* entity) {
    if (entity == nullptr || mApi == nullptr) return;
    // A block reference's contents are objects of their own.
    if (mSolids != nullptr && KvDbBlockReference::cast(entity) == nullptr) mSolids->beginObject();
    if (const KvDbFace* face = KvDbFace::cast(entity); face != nullptr && entity->isA() == KvDbFace::desc()) {
        KvGePoint3d points[4];
        for (int i = 0; i < 4; ++i) {
            // A face has its four corners.
            (void)face->getVertexAt(i, points[i]);
            if (mStream != nullptr) points[i].transformBy(mStream->currentTransform());
        }
        handPolygon(points, 4);
        return;
    }
    if (entity->isA() == KvDbPolygonMesh::desc()) {
        // The host's faces of the mesh, each handed over with its corners in reverse order.
        KvArray<void*> parts;
        if (entity->explode(parts) == Korv::eOk) {
            for (void* part : parts) {
                auto* piece = static_cast<KvDbEntity*>(part);
                if (const KvDbFace* face = KvDbFace::cast(piece)) {
                    KvGePoint3d points[4];
                    for (int i = 0; i < 4; ++i) {
                        // A face has its four corners.
                        (void)face->getVertexAt(3 - i, points[i]);
                        if (mStream != nullptr) points[i].transformBy(mStream->currentTransform());
                    }
                    handPolygon(points, 4);
                }
                delete piece;
            }
        }
        return;
    }
    if (mStream == nullptr) return;
    if (isExactly(entity, L"QelDbWall") || isExactly(entity, L"QelDbSlab") || isExactly(entity, L"QelDbRoofSlab")) {
        mStream->setAccumulate(hasSeveralComponents(entity));
        mStream->stream(entity);
        return;
    }
    if (isExactly(entity, L"QelDbSpace")) {
        mStream->setAccumulate(true);
        mStream->setTriangulationType(0);
        mStream->stream(entity);
        mStream->setTriangulationType(1);
        return;
    }
    if (entity->isA() == KvDb3dSolid::desc() || entity->isA() == KvDbBody::desc()) {
        explodeModelerBody(entity);
        return;
    }
    if (KvDbBlockReference::cast(entity) != nullptr && entity->isA() == KvDbBlockReference::desc()) {
        explodeBlockReference(entity);
        return;
    }
    for (const wchar_t* name : kStreamedClasses) {
        if (isExactly(entity, name)) {
            mStream->stream(entity);
            return;
        }
    }
    mUnsupported = true;
}

void JnDbShadowEngine::handPolygon(const KvGePoint3d* points, int n) {
    if (mSolids != nullptr) mSolids->addPolygon(points, n);
    else zs::handPolygon(*mApi, points, n);
}

// ---- the computation ----

void JnDbShadowEngine::buildTree(bool withProgress) {
    mApi->scaleAndCalcAngles();
    int left = mApi->filter(mStyle->filterPolygons ? 1 : 0);
    if (withProgress) {
        mProgress.assign(1, 10);
        for (int j = 0; j < left; ++j) mProgress.push_back(10 + j * 40 / std::max(left, 1));
    }
    while (left > 0) {
        if (withProgress) advance();
        left = mApi->createTree();
    }
}

Korv::ErrorStatus JnDbShadowEngine::builtUSVBSP(const KvArray<KvDbObjectId>& ids, point3d light, point3d target,
                                                double coneAngle, double scale) {
    mApi = mInstalledApi != nullptr ? mInstalledApi : zs::shadowMath();
    double planeD = 0.0;
    // What keeps the run from starting is named, and the run counts as one that could not do
    // what it was asked: a script run ends with status 1.
    const unsigned fault = mApi == nullptr     ? 1011
                           : mStyle == nullptr ? 1012
                                               : lightFault(light, target, coneAngle, planeD);
    if (fault != 0) {
        kv::reportCommandRefused(zs::moduleText(fault));
        return Korv::eBadInput;
    }
    if (lightBelowGround(light)) {
        // The ground holds back a light from below it: nothing above it is lit, no shadow falls.
        // The run did not cast the shadows it was asked for: a script run ends with status 1.
        kv::reportCommandRefused(zs::moduleText(1010));
        return Korv::eOk;
    }
    CString text;
    // The count of characters read: the default text stays when none were.
    (void)QzRegistry_::getStringFromIniFile(L"SHADOW", L"MaxAllowedCoordinate", L"10000", text);
    const double maxCoordinate = std::wcstod(text.GetString(), nullptr);
    initLibrary(light, planeD, target, coneAngle, scale, maxCoordinate / 100.0);
    mUnsupported = false;
    if (mMeter) {
        (void)mMeter->start();
        (void)mMeter->setPosition(0);
    }
    KvDbDatabase* db = zs::workingDrawing();
    JnDbExplodeStream stream(db, *mApi);
    mStream = &stream;
    // Everything is held back until every object is read, so that a face buried in another
    // object's solid can be told and left out. Touching means within a millionth of a metre.
    JnDbShadowSolids solids(*mApi, 1e-7 * scale);
    mSolids = &solids;
    stream.setSolids(&solids);
    // Bodies come from the objects' model representations whatever display set is current.
    const KvDbObjectId modelSet = QelDispRepManager::displaySetFor(db, KvGeVector3d(-1, -1, 1).normal());
    if (!modelSet.isNull()) stream.pushDisplaySet(modelSet);
    {
        // A wall's body is made for its extents (through its plan) and again for its faces;
        // nothing changes while the objects are read, so the second time takes the first's.
        const QelWallBodyMemo walls;
        orderAndExplode(ids, false, true);
    }
    if (!modelSet.isNull()) stream.popDisplaySet();
    mStream = nullptr;
    solids.handOver();
    mSolids = nullptr;
    if (mUnsupported) {
        const std::wstring message = zs::moduleText(1009);
        if (!message.empty()) kvutPrintf(L"%ls\n", message.c_str());
    }
    buildTree(true);
    // The posting names what it could not write; its status is the run's, but for nothing to
    // draw (3), which it names as a result, not a failure.
    const Korv::ErrorStatus posted = postToDatabase(scale);
    mApi->delVals();
    if (mMeter) mMeter->stop();
    return posted == Korv::eBadInput ? Korv::eOk : posted;
}

Korv::ErrorStatus JnDbShadowEngine::builtPreviewUSVBSP(const KvArray<KvDbEntity*>& entities, point3d light,
                                                       point3d target, double coneAngle, double scale,
                                                       KvArray<KvDbHatch*>& hatches, KvArray<KvDbLine*>& lines) {
    mApi = mInstalledApi != nullptr ? mInstalledApi : zs::shadowMath();
    double planeD = 0.0;
    if (mApi == nullptr || mStyle == nullptr || lightFault(light, target, coneAngle, planeD) != 0)
        return Korv::eBadInput;
    if (lightBelowGround(light)) return Korv::eOk; // no shadow to preview
    initLibrary(light, planeD, target, coneAngle, scale, scale);
    mStream = nullptr;
    for (int i = 0; i < entities.length(); ++i) explodeEnt(entities[i]);
    buildTree(false);
    postToPreview(scale, hatches, lines);
    mApi->delVals();
    return Korv::eOk;
}
