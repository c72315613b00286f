/// \file The joined body of two roofs, and the composite-roof mass elements made from it or swept
/// along a curve, with their mark.
#include <memory>

#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaRoofDb/JnDbCompRoofManager.h"
#include "ZevaRoofDb/JnDbRoofWindowManager.h"
#include "comproof/JnCompRoofSupport.h"
#include "comproof/JnFreeformShape.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/resbuf.h"
#include "qelarch/QelDbMassElem.h"
#include "volumod/Epsilon.h"

namespace {

// The roofs' own frame when the second one lies level: its coordinate system.
KvGeMatrix3d workingFrame(const KvDbObjectId& second) {
    QelDbGeo* geo = nullptr;
    KvGeMatrix3d frame;
    if (kvdbOpenObject(geo, second, KvDb::kForRead) != Korv::eOk) return frame;
    KvGeVector3d x, y, z;
    geo->getAxes(x, y, z);
    if (z.isCodirectionalTo(KvGeVector3d(0, 0, 1))) frame = geo->getEcs();
    geo->close();
    return frame;
}

bool isPlainRoof(const KvDbObjectId& id) {
    KvDbObject* object = nullptr;
    if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) return false;
    const bool plain = QelDbRoof::cast(object) != nullptr;
    object->close();
    return plain;
}

double topOf(const Volumod::Body& body) { return body.interval(10.0 * Volumod::gEpsAbs).upper().z; }

// Reads the roof representation record of the object; null when it has none.
resbuf* roofRepresentation(const KvDbObjectId& id) {
    if (id.isNull()) return nullptr;
    resbuf* chain = nullptr;
    if (QzVoDRecordManager::instance().getXRecord(id, 0, chain, zr::kRoofRepKey) != Korv::eOk) {
        kvutRelRb(chain);
        return nullptr;
    }
    return chain;
}

// Places the body at `centre` in the element and marks it; 8 when the element refuses it.
QzDbFreeformData::ErrorStatus placeBody(QelDbMassElem* element, Volumod::Body& body, const KvGePoint3d& centre,
                                        short valid, int kind) {
    QzDbFreeformData::ErrorStatus status = QzDbFreeformData::eOk;
    (void)element->setLocation(centre);
    body.translate(Volumod::Vector3d(-centre.x, -centre.y, -centre.z));
    if (element->setBody(body) != Korv::eOk) status = QzDbFreeformData::eBadBody;
    (void)JnDbCompRoofManager::instance().applyToEntity(valid, kind, element);
    return status;
}

} // namespace

QzDbFreeformData::ErrorStatus JnDbCompRoofManager::computeGeometry(Volumod::Body& body, const KvDbObjectId& first,
                                                                   const KvDbObjectId& second) {
    body.init(true);
    const zr::CompRoofTolerance tolerance;
    const KvGeMatrix3d frame = workingFrame(second);
    Volumod::Body a, b;
    if (!getRoofBody(first, a) || !getRoofBody(second, b)) return QzDbFreeformData::eGeometryFailed;
    const Volumod::Transf3d toFrame(frame.inverse());
    a.transform(toFrame);
    b.transform(toFrame);
    // Every boolean is made beside the origin, both roofs moved alike: in site coordinates the
    // modeler refused the cuts below (thousands of kilometres out), and the join failed.
    const Volumod::Vector3d home = QzDbBodyUtils::homeShift(a);
    a.translate(home);
    b.translate(home);
    Volumod::Body firstPart = a.copy(), secondPart = b.copy();
    const double height = std::max(topOf(a), topOf(b)) + 100.0;
    // The lifted bodies below need a positive height; roofs that low would turn them inside out.
    if (!(height > 0.0)) return QzDbFreeformData::eGeometryFailed;
    // Each roof loses what lies under the other; a composite roof as the second keeps the first
    // whole. The space under the second roof is its underside swept down, not its outline's
    // prism less the space above it: its gable ends stand in the planes of the prism's sides,
    // off them by the rounding of a turn, and the difference kept a sheet of that thickness on
    // them up to the prism's top, against which the first roof came out empty.
    Volumod::Body below, under;
    // A sweep that finds no downward face (an empty body) is empty: nothing is taken away.
    (void)QzDbBodyUtils::getLiftedBody(a, below, -height);
    if (isPlainRoof(second)) (void)QzDbBodyUtils::getLiftedBody(b, under, -height); // the same
    bool failed = false;
    try {
        if (!under.isNull()) firstPart -= under;
        secondPart -= below;
        KvGeVector3d direction;
        if (getShedYDir(first, direction)) {
            direction = frame.inverse() * direction;
            Volumod::Body sweep;
            if (QzDbBodyUtils::getLiftedBody(a, sweep, height, direction)) {
                sweep.translate(Volumod::Vector3d(direction.x, direction.y, direction.z) * (0.5 * height));
                secondPart -= sweep;
            }
        }
        body = firstPart + secondPart;
    } catch (...) {
        failed = true;
    }
    body.translate(-home);
    body.transform(Volumod::Transf3d(frame));
    return failed ? QzDbFreeformData::eGeometryFailed : QzDbFreeformData::eOk;
}

QzDbFreeformData::ErrorStatus JnDbCompRoofManager::createEntity(QelDbMassElem*& massElem) {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return QzDbFreeformData::eOk;
    massElem = new QelDbMassElem;
    massElem->setDatabaseDefaults(db);
    return QzDbFreeformData::eOk;
}

Korv::ErrorStatus JnDbCompRoofManager::applyToEntity(short valid, int kind, QelDbMassElem* massElem) {
    if (massElem == nullptr) return Korv::eBadInput;
    resbuf* chain = kvutBuildList(70, static_cast<int>(valid), 70, 0, 70, kind, 290, 0, 40, 0.0, 0);
    KvDbObject* object = massElem;
    const Korv::ErrorStatus es = QzVoDRecordManager::instance().setXRecordAt(object, 0, chain, zr::kCompRoofMarkKey);
    kvutRelRb(chain);
    return es;
}

QzDbFreeformData::ErrorStatus JnDbCompRoofManager::completeRoof(QelDbMassElem*& massElem, const KvDbObjectId& first,
                                                                const KvDbObjectId& second) {
    if (massElem == nullptr) return QzDbFreeformData::eGeometryFailed;
    Volumod::Body body;
    KvDbExtents extents;
    double eave = 0.0;
    resbuf* representation = nullptr;
    if (!first.isNull()) {
        KvDbEntity* source = nullptr;
        if (kvdbOpenObject(source, first, KvDb::kForRead) != Korv::eOk) return QzDbFreeformData::eSourceNotOpened;
        (void)kvdbGetGeomExtents(source, extents);
        if (const QelDbGeo* geo = QelDbGeo::cast(source))
            eave = JnDbRoofWindowManager::instance().getEaveElevation(geo, 0.0);
        source->close();
        representation = roofRepresentation(first);
        if (representation == nullptr) representation = roofRepresentation(second);
    }
    QzDbFreeformData::ErrorStatus status = computeGeometry(body, first, second);
    if (status != QzDbFreeformData::eOk || isValid(body, true) != 1) {
        // Once more with the normal tolerance as coarse as the absolute one.
        const double normalTolerance = Volumod::gEpsNor;
        Volumod::setEpsNor(Volumod::gEpsAbs);
        status = computeGeometry(body, first, second);
        Volumod::setEpsNor(normalTolerance);
    }
    if (status == QzDbFreeformData::eOk) {
        KvGePoint3d centre = extents.isEmpty() ? KvGePoint3d::kOrigin
                                               : extents.minPoint() + (extents.maxPoint() - extents.minPoint()) * 0.5;
        centre.z = eave;
        const short valid = isValid(body, true) == 1 ? 1 : 0;
        status = placeBody(massElem, body, centre, valid, 19);
        if (representation != nullptr) {
            KvDbObject* object = massElem;
            (void)QzVoDRecordManager::instance().setXRecordAt(object, 0, representation, zr::kRoofRepKey);
        }
    }
    kvutRelRb(representation);
    return status;
}

QzDbFreeformData::ErrorStatus JnDbCompRoofManager::completeFreeRoof(QelDbMassElem* massElem,
                                                                    const QzLineToSolidData& data) {
    if (massElem == nullptr) return QzDbFreeformData::eGeometryFailed;
    const auto shape = std::make_unique<JnFreeformShapeLineToSolid>(data.mSourceId, data.mWidth, data.mHeight);
    KvDbExtents extents;
    if (!data.mSourceId.isNull()) {
        KvDbEntity* curve = nullptr;
        if (kvdbOpenObject(curve, data.mSourceId, KvDb::kForRead) != Korv::eOk)
            return QzDbFreeformData::eSourceNotOpened;
        (void)kvdbGetGeomExtents(curve, extents);
        curve->close();
    }
    Volumod::Body body;
    QzDbFreeformData::ErrorStatus status = shape->createBody(body);
    if (status == QzDbFreeformData::eOk) {
        const KvGePoint3d centre = extents.isEmpty()
                                       ? KvGePoint3d::kOrigin
                                       : extents.minPoint() + (extents.maxPoint() - extents.minPoint()) * 0.5;
        const short valid = zr::validateFreeformBody(body, true) == 1 ? 1 : 0;
        status = placeBody(massElem, body, centre, valid, 16);
    }
    return status;
}
