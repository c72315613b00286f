/// \file Whether the running command's selection holds a roof.
#include "ZevaRoofDb/ZevaRoofSelection.h"

#include "ZevaRoofDb/ZevaDbDormer.h"
#include "ZevaRoofDb/ZevaDbRoofWindow.h"
#include "ZevaRoofDb/ZevaRoofClasses.h"
#include "kvcore/KvEdEditorServices.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelDbAnchor.h"

namespace {

// The classes a mass element is anchored to when it is part of them rather than a roof.
bool isHostedByElement(const KvRxClass* cls) {
    for (KvRxClass* element : {ZevaDbDormer::desc(), QelDbWindow::desc(), QelDbDoor::desc(),
                               QelDbWindowAssembly::desc(), QelDbOpening::desc(), ZevaDbRoofWindow::desc()})
        if (element != nullptr && cls == element) return true;
    return false;
}

// A mass element is a roof unless it is a dormer roof or part of an element it is anchored to.
bool massElementIsRoof(const KvDbObjectId& anchorId) {
    if (anchorId.isNull()) return true;
    QelDbAnchor* anchor = nullptr;
    if (kvdbOpenObject(anchor, anchorId, KvDb::kForRead) != Korv::eOk) return true;
    const bool dormerRoof = anchor->isKindOf(ZevaDbAnchorRoofToDormer::desc());
    const QelDbAnchorToRef* toRef = QelDbAnchorToRef::cast(anchor);
    const KvDbObjectId host = toRef != nullptr ? toRef->referenceId() : KvDbObjectId();
    anchor->close();
    if (dormerRoof) return false;
    KvDbObject* object = nullptr;
    if (kvdbOpenObject(object, host, KvDb::kForRead) != Korv::eOk) return true;
    const KvRxClass* cls = object->isA();
    object->close();
    return !isHostedByElement(cls);
}

} // namespace

namespace zr {

bool isRoofSelected() {
    for (const KvDbObjectId& id : kvcore::selectedObjects()) {
        KvDbObject* object = nullptr;
        if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) continue;
        const KvRxClass* cls = object->isA();
        const QelDbGeo* geo = QelDbGeo::cast(object);
        const KvDbObjectId anchorId = geo != nullptr ? geo->anchorId() : KvDbObjectId();
        object->close();
        if (cls == QelDbRoof::desc() || cls == QelDbRoofSlab::desc()) return true;
        if (cls == QelDbMassElem::desc() && massElementIsRoof(anchorId)) return true;
    }
    return false;
}

} // namespace zr
