/// \file The plug-in's 2D utilities.
#include "ZevaUtilUi/QzUi2DUtils.h"

#include <cmath>
#include <memory>

#include "kvcore/KvEdSysVars.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/resbuf.h"

QzUi2DUtils* QzUi2DUtils::instance() {
    static std::unique_ptr<QzUi2DUtils> holder(new QzUi2DUtils);
    return holder.get();
}

QzUi2DUtils::~QzUi2DUtils() = default;

short QzUi2DUtils::getIntVar(const wchar_t* name) const {
    resbuf rb{};
    if (kvedGetVar(name, &rb) != RTNORM || rb.restype != RTSHORT) return 0;
    return rb.resval.rint;
}

bool QzUi2DUtils::isPaperSpace() const { return getIntVar(L"TILEMODE") == 0 && getIntVar(L"CVPORT") == 1; }

Korv::ErrorStatus QzUi2DUtils::appendToCurrentSpace(KvDbEntity* entity, KvDbDatabase* db) const {
    if (entity == nullptr || db == nullptr) return Korv::eBadInput;
    KvDbBlockTableRecord* space = nullptr;
    const KvDbObjectId target = isPaperSpace() ? db->paperSpaceId() : db->modelSpaceId();
    Korv::ErrorStatus es = kvdbOpenObject(space, target, KvDb::kForWrite);
    if (es != Korv::eOk) return es;
    es = space->appendKvDbEntity(entity);
    space->close();
    return es;
}

int QzUi2DUtils::classifyDirection(const KvGePoint3d& p1, const KvGePoint3d& p2, const KvGePoint3d& p3,
                                   double& angle) const {
    const double s = ((p2.x - p1.x) * (p3.y - p1.y) - (p2.y - p1.y) * (p3.x - p1.x)) / 2;
    if (std::fabs(s) < 1e-6) return 8;
    KvGeVector3d d = p2 - p1;
    if (d.isZeroLength()) return 8;
    d = d.normal();
    auto equals = [&d](double x, double y) { return std::fabs(d.x - x) < 1e-5 && std::fabs(d.y - y) < 1e-5; };
    const bool left = s > 0;
    int code = 0;
    if (equals(0, 1)) code = left ? 3 : 2;
    else if (equals(0, -1)) code = left ? 2 : 3;
    else if (equals(1, 0)) code = left ? 0 : 1;
    else if (equals(-1, 0)) code = left ? 1 : 0;
    else if (d.x > 0 && d.y < 0) code = left ? 4 : 7;
    else if (d.x > 0 && d.y > 0) code = left ? 6 : 5;
    else if (d.x < 0 && d.y > 0) code = left ? 7 : 4;
    else if (d.x < 0 && d.y < 0) code = left ? 5 : 6;
    else return 0;
    if (left) angle = -angle;
    return code;
}
