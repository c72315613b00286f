/// \file The dormer-roof manager; until the shape generators exist, a box over the dormer's base.
#include "ZevaRoofDb/JnDbDormerRoofManager.h"

#include <algorithm>

#include "ZevaRoofDb/JnDbDormerData.h"
#include "qelarch/QelDbMassElem.h"

JnDbDormerRoofManager::JnDbDormerRoofManager() = default;
JnDbDormerRoofManager::~JnDbDormerRoofManager() = default;

JnDbDormerRoofManager& JnDbDormerRoofManager::instance() {
    static JnDbDormerRoofManagerImp manager;
    return manager;
}

namespace {
// The box of the record: length along its direction, width across it, height up, at the cell origin.
Korv::ErrorStatus shapeBox(QelDbMassElem* roof, const JnDbDormerData& data) {
    const double length = std::max(data.length(), 1e-3), width = std::max(data.width(), 1e-3);
    const double height = std::max(data.height(), 1e-3);
    if (Korv::ErrorStatus es = roof->setBox(length, width, height); es != Korv::eOk) return es;
    KvGeVector3d x = data.directionX();
    if (x.length() < 1e-9) x = KvGeVector3d(1, 0, 0);
    x.normalize();
    const KvGeVector3d z(0, 0, 1);
    KvGeMatrix3d m;
    m.setCoordSystem(data.cellOrigin, x, z.crossProduct(x), z);
    return roof->setEcs(m);
}
} // namespace

Korv::ErrorStatus JnDbDormerRoofManagerImp::createEntity(JnDbDormerData& data, QelDbMassElem*& roof) {
    roof = nullptr;
    if (Korv::ErrorStatus es = script.enter("createEntity"); es != Korv::eOk) return es;
    auto* box = new QelDbMassElem;
    if (Korv::ErrorStatus es = shapeBox(box, data); es != Korv::eOk) {
        delete box;
        return es;
    }
    roof = box;
    return Korv::eOk;
}

Korv::ErrorStatus JnDbDormerRoofManagerImp::applyEntityData(QelDbMassElem* roof, JnDbDormerData& data) {
    if (Korv::ErrorStatus es = script.enter("applyEntityData"); es != Korv::eOk) return es;
    return roof == nullptr ? Korv::eBadInput : shapeBox(roof, data);
}

bool JnDbDormerRoofManagerImp::applyEntityDataIsNeeded(const QelDbMassElem*, const JnDbDormerData&) {
    (void)script.enter("applyEntityDataIsNeeded");
    return updateNeeded;
}

Korv::ErrorStatus JnDbDormerRoofManagerImp::getDormerTopBottomPoints(JnDbDormerData& data, KvGePoint3d& top,
                                                                     KvGePoint3d& bottom, void*) {
    if (Korv::ErrorStatus es = script.enter("getDormerTopBottomPoints"); es != Korv::eOk) return es;
    bottom = data.firstPointTransf();
    top = bottom + KvGeVector3d(0, 0, data.height());
    KvGeVector2d across = wallsDirection;
    if (across.length() < 1e-9) {
        const KvGeVector3d& d = data.directionX();
        across = KvGeVector2d(-d.y, d.x);
        if (across.length() > 1e-9) across.normalize();
    }
    data.setWallsDirection(across);
    return Korv::eOk;
}
