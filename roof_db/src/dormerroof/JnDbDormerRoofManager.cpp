/// \file The dormer-roof manager: the singleton, the working state, and the roof entity (a
/// free-form mass element anchored to the dormer's cell) made and brought up to date from the
/// dormer record.
#include <cmath>

#include "JnDbDormerRoofManagerImp.h"
#include "ZevaBaseDb/QzDbPutOnLayer.h"
#include "ZevaRoofDb/JnDbDormerData.h"
#include "ZevaRoofDb/ZevaDbAnchorDormer.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvge/KvGeTol.h"
#include "qelarch/QelDbLayerKeyStyle.h"
#include "qelarch/QelDbMassElem.h"
#include "volumod/Epsilon.h"

QzAutoPtr<JnDbDormerRoofManager> JnDbDormerRoofManager::mInstance;

JnDbDormerRoofManager::JnDbDormerRoofManager() = default;
JnDbDormerRoofManager::~JnDbDormerRoofManager() = default;

JnDbDormerRoofManager& JnDbDormerRoofManager::instance() {
    if (!mInstance) mInstance.reset(new JnDbDormerRoofManagerImp);
    return *mInstance;
}

JnDbDormerRoofManagerImp::JnDbDormerRoofManagerImp() {}

namespace {
// The centre of a body's bounding box, taken as the modeler takes it for the roof.
KvGePoint3d boxCentre(const Volumod::Body& body) { return body.interval(10 * Volumod::gEpsAbs).mid(); }

// Whether the mass element would change: mass properties, topology counts, place, style, anchor.
bool bodiesDiffer(const Volumod::Body& a, const Volumod::Body& b) {
    double areaA = 0, areaB = 0;
    Volumod::Point3d centreA, centreB;
    a.massProperties(areaA, centreA);
    b.massProperties(areaB, centreB);
    if (std::fabs(areaA - areaB) > 1e-6) return true;
    if (centreA.dist(centreB) > 1e-6) return true;
    return a.vertexCount() != b.vertexCount() || a.edgeCount() != b.edgeCount() || a.faceCount() != b.faceCount() ||
           a.surfaceCount() != b.surfaceCount() || a.curveCount() != b.curveCount() ||
           a.triangleCount() != b.triangleCount();
}

// The host's point tolerance (metres, in the drawing's units) and vector tolerance for the scope.
struct HostTolerance {
    KvGeTol saved = KvGeContext::gTol;
    explicit HostTolerance(double tol) {
        KvGeContext::gTol.setEqualPoint(zr::dormerLength(tol));
        KvGeContext::gTol.setEqualVector(tol);
    }
    ~HostTolerance() { KvGeContext::gTol = saved; }
};
} // namespace

Korv::ErrorStatus JnDbDormerRoofManagerImp::createEntity(JnDbDormerData& data, QelDbMassElem*& roof) {
    roof = nullptr;
    KvDbDatabase* db = kvdbHostApplicationServices() ? kvdbHostApplicationServices()->workingDatabase() : nullptr;
    if (db == nullptr) return Korv::eNoDrawing;
    auto* element = new (std::nothrow) QelDbMassElem;
    if (element == nullptr) return Korv::eNotCreated;
    element->setDatabaseDefaults(db);
    kv::setConstantColorIndex<1>(element);
    KvDbObjectId layer;
    if (qelarch::layerForKey(db, L"MASSELEM", layer) == Korv::eOk && !layer.isNull())
        zeva::putOnLayer(element, layer, true);
    roof = element;
    if (Korv::ErrorStatus es = applyEntityData(roof, data); es != Korv::eOk) {
        delete element;
        roof = nullptr;
        return es;
    }
    auto* anchor = new (std::nothrow) ZevaDbAnchorRoofToDormer;
    if (anchor == nullptr) {
        delete element;
        roof = nullptr;
        return Korv::eNotCreated;
    }
    // The roof follows its dormer's cell; the dormer manager rebuilds it when the dormer changes.
    Korv::ErrorStatus es = anchor->setReferenceId(data.dormerId());
    if (es == Korv::eOk) es = anchor->setIndex(static_cast<int>(data.cellId()));
    if (es == Korv::eOk) es = anchor->setOffset(element->location() - data.cellOrigin);
    // The element is not in a drawing yet: it holds the anchor and takes it over when added.
    if (es == Korv::eOk) es = element->holdAnchor(anchor);
    if (es != Korv::eOk) {
        delete anchor;
        delete element;
        roof = nullptr;
        return es;
    }
    data.markAllModified();
    return Korv::eOk;
}

Korv::ErrorStatus JnDbDormerRoofManagerImp::applyEntityData(QelDbMassElem*& roof, JnDbDormerData& data) {
    if (roof == nullptr) return Korv::eInvalidDrawing;
    if (!roof->isNewObject() && !roof->isWriteEnabled()) return Korv::eNeedsWriteOpen;
    if ((data.state() & JnDbDormerData::kRoofDataMod) == 0) return Korv::eOk;
    data.setState(data.state() & ~JnDbDormerData::kRoofDataMod);

    Volumod::Body body;
    if (Korv::ErrorStatus es = getDormerRoofBody(data, body); es != Korv::eOk) return es;
    const KvGePoint3d c = boxCentre(body);
    // The free-form setter takes the element's own coordinates: the body moves by -c, the
    // element's location to c.
    body.translate(Volumod::Vector3d(-c.x, -c.y, -c.z));
    if (Korv::ErrorStatus es = roof->setBody(body); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = roof->setLocation(c); es != Korv::eOk) return es;
    roof->refresh();
    (void)roof->setStyleId(data.roofData().styleId());

    if (!roof->isNewObject()) {
        ZevaDbAnchorRoofToDormer* anchor = nullptr;
        if (ZevaDbAnchorRoofToDormer::open(anchor, roof->anchorId(), KvDb::kForWrite, false) == Korv::eOk &&
            anchor != nullptr) {
            (void)anchor->setOffset(c - data.cellOrigin);
            anchor->close();
        }
    } else if (auto* held = ZevaDbAnchorRoofToDormer::cast(roof->heldAnchor())) {
        (void)held->setOffset(c - data.cellOrigin);
    }
    return Korv::eOk;
}

bool JnDbDormerRoofManagerImp::applyEntityDataIsNeeded(QelDbMassElem*& roof, JnDbDormerData& data) {
    if (roof == nullptr || (!roof->isNewObject() && !roof->isReadEnabled())) return false;
    if ((data.state() & JnDbDormerData::kRoofDataMod) == 0) return false;
    HostTolerance tolerance(1e-6);
    Volumod::Body body;
    if (getDormerRoofBody(data, body) != Korv::eOk) return true;
    const KvGePoint3d c = boxCentre(body);
    Volumod::Body current;
    (void)roof->bodyWorld(current);
    if (bodiesDiffer(body, current)) return true;
    if (!roof->location().isEqualTo(c) || roof->styleId() != data.roofData().styleId()) return true;
    ZevaDbAnchorRoofToDormer* anchor = nullptr;
    if (ZevaDbAnchorRoofToDormer::open(anchor, roof->anchorId(), KvDb::kForRead, false) != Korv::eOk ||
        anchor == nullptr)
        return true;
    const bool moved = !anchor->offset().isEqualTo(c - data.cellOrigin);
    anchor->close();
    return moved;
}
