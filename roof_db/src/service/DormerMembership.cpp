/// \file Which objects are dormers or dormer elements, whose they are and on which roof a dormer
/// stands: every answer follows the anchors, none looks at geometry. Everything opened here is
/// opened for read and closed again.
#include <cmath>
#include <cwchar>

#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfAreas.h"
#include "ZevaRoofDb/JnDbDormerData.h"
#include "ZevaRoofDb/JnDbDormerManager.h"
#include "ZevaRoofDb/ZevaDbAnchorDormer.h"
#include "ZevaRoofDb/ZevaDbDormer.h"
#include "ZevaRoofDb/ZevaIfDormexImp.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbObject.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"

namespace {

// The id of what the object's anchor of class T refers to; false when the object has no such
// anchor.
template <class T>
bool anchoredTo(const KvDbObject* object, KvDbObjectId& referenced) {
    const QelDbGeo* geo = QelDbGeo::cast(object);
    if (geo == nullptr || geo->anchorId().isNull()) return false;
    T* anchor = nullptr;
    if (T::open(anchor, geo->anchorId(), KvDb::kForRead) != Korv::eOk) return false;
    referenced = anchor->referenceId();
    anchor->close();
    return true;
}

// The wall that holds the opening (through its opening anchor), handed to `use` open for read
// (erased walls too); false when there is none.
template <class F>
bool withHoldingWall(const KvDbObject* object, F use) {
    const QelDbGeo* geo = QelDbGeo::cast(object);
    if (geo == nullptr || geo->anchorId().isNull()) return false;
    KvDbObjectPointer<QelDbAnchorOpeningToWall> anchor(geo->anchorId(), KvDb::kForRead);
    if (anchor.openStatus() != Korv::eOk) return false;
    KvDbObjectPointer<QelDbWall> wall(anchor->wallId(), KvDb::kForRead, true);
    if (wall.openStatus() != Korv::eOk) return false;
    return use(wall.object());
}

// An angle in radians as whole degrees or with the digits it needs: 30, 45.5.
CString degreesText(double radians) {
    wchar_t buffer[64];
    std::swprintf(buffer, 64, L"%f", radians * 180.0 / M_PI);
    std::wstring text(buffer);
    while (!text.empty() && text.back() == L'0') text.pop_back();
    if (!text.empty() && text.back() == L'.')
        while (!text.empty() && text.back() == L'.') text.pop_back();
    return CString(text.c_str());
}

bool isOpening(const KvDbObject* object) {
    return QelDbOpeningBase::cast(object) != nullptr || QelDbWindowAssembly::cast(object) != nullptr;
}

} // namespace

KvDbObject* ZevaIfDormexImp::isDormer(KvDbObject* object) {
    mCurrentDormer = object == nullptr ? nullptr : ZevaDbDormer::cast(object);
    return mCurrentDormer;
}

// Looked up on every call: a kept pointer would outlive an areas module unloaded meanwhile.
ZevaIfAreas* ZevaIfDormexImp::areas() { return queryIfAreas(); }

bool ZevaIfDormexImp::getDormersOfRoof(const KvDbObject* roof, KvDbObjectIdArray& dormerIds, bool byContourSettings,
                                       bool byRoomMaterialSettings, bool byStates, bool allStates,
                                       QzArray<unsigned short> states) {
    dormerIds.setLogicalLength(0);
    if (roof == nullptr || ZevaDbDormer::desc() == nullptr) return false;
    collectOnRoof(
        roof, ZevaDbDormer::desc(),
        [](const KvDbObject* object) { return static_cast<const ZevaDbDormer*>(object)->masterRoofId(); }, dormerIds,
        byContourSettings, byRoomMaterialSettings, byStates, allStates, states);
    return true;
}

void ZevaIfDormexImp::collectOnRoof(const KvDbObject* roof, KvRxClass* exactClass,
                                    KvDbObjectId (*masterRoofOf)(const KvDbObject*), KvDbObjectIdArray& ids,
                                    bool byContourSettings, bool byRoomMaterialSettings, bool byStates, bool allStates,
                                    const QzArray<unsigned short>& states) {
    const KvDbObjectId roofId = roof->objectId();
    // Exact class: a class derived from the dormer or roof window is none here.
    const auto take = [&](const KvDbObjectId& id) {
        KvDbObjectPointer<KvDbObject> object(id, KvDb::kForRead);
        if (object.openStatus() != Korv::eOk || object->isA() != exactClass) return;
        if (masterRoofOf(object.object()) == roofId && !ids.contains(id)) ids.append(id);
    };
    const bool filtered = byContourSettings || byRoomMaterialSettings || byStates;
    if (filtered && roof->database() != kvdbHostApplicationServices()->workingDatabase()) {
        // A roof seen through an external reference: its elements are the map's.
        for (const auto& entry : *ZevaDbApp::getObjFromXRefsMap()) take(entry.first);
    } else {
        KvDbObjectPointer<KvDbBlockTableRecord> owner(roof->ownerId(), KvDb::kForRead);
        if (owner.openStatus() == Korv::eOk) {
            const KvDbObjectIdArray entities = owner->entityIds();
            for (int i = 0; i < entities.length(); ++i) take(entities[i]);
        }
    }
    if (ZevaIfAreas* service = areas()) {
        if (byContourSettings || byRoomMaterialSettings)
            (void)service->filterHostIdsByRefurbishSettings(byContourSettings, ids);
        if (byStates && !allStates) {
            QzArray<short> wanted;
            for (INT_PTR i = 0; i < states.GetSize(); ++i) wanted.Add(static_cast<short>(states[i]));
            (void)service->filterHostIdsAndTypesByRefurbishState(wanted, ids);
        }
    }
}

bool ZevaIfDormexImp::getDormerOfRoof(const KvDbObject* object, KvDbObjectId& dormerId) {
    return anchoredTo<ZevaDbAnchorRoofToDormer>(object, dormerId);
}

bool ZevaIfDormexImp::isDormerRoof(const KvDbObject* object) {
    KvDbObjectId dormer;
    return anchoredTo<ZevaDbAnchorRoofToDormer>(object, dormer);
}

bool ZevaIfDormexImp::getDormerOfWall(const KvDbObject* object, KvDbObjectId& dormerId) {
    return anchoredTo<ZevaDbAnchorWallToDormer>(object, dormerId);
}

bool ZevaIfDormexImp::isDormerWall(const KvDbObject* object) {
    KvDbObjectId dormer;
    return anchoredTo<ZevaDbAnchorWallToDormer>(object, dormer);
}

bool ZevaIfDormexImp::isDormerWindow(const KvDbObject* object) {
    return withHoldingWall(object, [this](const QelDbWall* wall) { return isDormerWall(wall); });
}

bool ZevaIfDormexImp::getDormerOfWindow(const KvDbObject* object, KvDbObjectId& dormerId) {
    return withHoldingWall(object, [&](const QelDbWall* wall) { return getDormerOfWall(wall, dormerId); });
}

bool ZevaIfDormexImp::isDormerElement(const KvDbObject* object) {
    if (object == nullptr) return false;
    if (QelDbWall::cast(object) != nullptr && isDormerWall(object)) return true;
    if (QelDbMassElem::cast(object) != nullptr && isDormerRoof(object)) return true;
    return isOpening(object) && isDormerWindow(object);
}

bool ZevaIfDormexImp::getDormerOfElement(const KvDbObject* object, KvDbObjectId& dormerId) {
    if (object == nullptr) return false;
    if (QelDbWall::cast(object) != nullptr && getDormerOfWall(object, dormerId)) return true;
    if (QelDbMassElem::cast(object) != nullptr && getDormerOfRoof(object, dormerId)) return true;
    return isOpening(object) && getDormerOfWindow(object, dormerId);
}

CString ZevaIfDormexImp::getDormerRoofText(const KvDbObject* dormerRoof) {
    KvDbObjectId dormerId;
    if (!getDormerOfRoof(dormerRoof, dormerId) || dormerId.isNull()) return CString();
    ZevaDbDormer* dormer = nullptr;
    if (ZevaDbDormer::open(dormer, dormerId, KvDb::kForRead) != Korv::eOk) return CString();
    const CString front1 = degreesText(dormer->roofFront1stAngle());
    const CString side1 = degreesText(dormer->roofSide1stAngle());
    CString text;
    switch (dormer->shapeType()) {
    case ZevaDbDormer::kShaded: text = front1; break;
    case ZevaDbDormer::kTrapezoid:
    case ZevaDbDormer::kHip: text = front1 + L", " + side1; break;
    case ZevaDbDormer::kTriangle:
    case ZevaDbDormer::kGable: text = side1; break;
    case ZevaDbDormer::kDoubleHip:
        text = degreesText(dormer->roofFront2ndAngle()) + L", " + front1 + L", " +
               degreesText(dormer->roofSide2ndAngle()) + L", " + side1;
        break;
    case ZevaDbDormer::kRound:
    case ZevaDbDormer::kCompass: text = L"---"; break;
    default: break;
    }
    dormer->close();
    return text;
}

bool ZevaIfDormexImp::getMasterRoofOfElement(const KvDbObject* object, KvDbObjectId& roofId) {
    roofId = KvDbObjectId();
    const QelDbGeo* geo = QelDbGeo::cast(object);
    if (geo == nullptr || geo->anchorId().isNull()) return false;
    KvDbObjectId dormerId;
    if (object->isA() == QelDbMassElem::desc()) {
        if (!anchoredTo<ZevaDbAnchorRoofToDormer>(object, dormerId)) return false;
    } else if (object->isA() == QelDbWall::desc()) {
        if (!anchoredTo<ZevaDbAnchorWallToDormer>(object, dormerId)) return false;
    }
    if (dormerId.isNull()) return false;
    ZevaDbDormer* dormer = nullptr;
    if (ZevaDbDormer::open(dormer, dormerId, KvDb::kForRead) != Korv::eOk) return false;
    const KvDbObjectId anchorId = dormer->anchorId();
    dormer->close();
    KvDbObjectPointer<QelDbAnchor> anchor(anchorId, KvDb::kForRead);
    if (anchor.openStatus() != Korv::eOk) return false;
    roofId = anchor->referencedElementId();
    return true;
}

bool ZevaIfDormexImp::isDormerInPreview() { return ZevaDbDormer::isInPreview(); }

int ZevaIfDormexImp::getDormerShape(const KvDbObjectId& dormerId) {
    ZevaDbDormer* dormer = nullptr;
    if (ZevaDbDormer::open(dormer, dormerId, KvDb::kForRead) != Korv::eOk) return -1;
    const int shape = dormer->shapeType();
    dormer->close();
    return shape;
}

double ZevaIfDormexImp::getDormerRoofEdgeDistance(const KvDbObjectId& dormerId) {
    ZevaDbDormer* dormer = nullptr;
    if (ZevaDbDormer::open(dormer, dormerId, KvDb::kForRead) != Korv::eOk) return -1.0;
    double distance = -1.0;
    if (dormer->interruptEave()) {
        JnDbDormerData data;
        const ZevaDbDormer* read = dormer;
        // Fails only for a null dormer: this one is open.
        (void)JnDbDormerManager::instance().getEntityData(read, data, nullptr);
        distance = data.roofEdgeDistance();
        if (dormer->wallIds().length() > 0) {
            KvDbObjectPointer<QelDbWall> front(dormer->wallIds()[0], KvDb::kForRead);
            if (front.openStatus() == Korv::eOk) {
                // How far the front wall stands out in front of the base line.
                if (front->justification() == 0) distance += front->width();
                else if (front->justification() == 1) distance += 0.5 * front->width();
            }
        }
    }
    dormer->close();
    return distance;
}
