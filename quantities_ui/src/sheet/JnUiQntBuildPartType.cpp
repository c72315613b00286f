/// \file The building-part type of a drawing entity, by its exact class.
#include "ZevaQuantitiesUi/JnUiQntPropSheet.h"

#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaQuantitiesDb/JnDbPropSetsManager.h"
#include "kvdb/KvDbEntity.h"
#include "kvrx/KvRxDictionary.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbMvBlock.h"
#include "qelarch/QelDbRailing.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbStair.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"

int JnUiQntPropSheet::buildPartTypeOfEntity(const KvDbObjectId& id) {
    // Absent while the roof module is not loaded: then nothing is a roof window.
    const KvRxObject* roofWindow = kvrxClassDictionary()->at(L"ZevaDbRoofWindow");
    KvDbObject* object = nullptr;
    if (id.isNull() || kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk || object == nullptr) return kNoType;
    const KvRxClass* cls = object->isA();
    QzRangeBpType type = QzRangeBpType::k2dElement; // every other entity counts with the 2D elements
    if (cls == QelDbWall::desc()) {
        type = QzRangeBpType::kWall;
    } else if (cls == QelDbCurtainWallLayout::desc()) {
        type = QzRangeBpType::kCurtainWall;
    } else if (cls == QelDbCurtainWallUnit::desc()) {
        type = QzRangeBpType::kCurtainWallUnit;
    } else if (cls == QelDbWindow::desc() || (roofWindow != nullptr && cls == roofWindow)) {
        type = QzRangeBpType::kWindow;
    } else if (cls == QelDbDoor::desc()) {
        type = QzRangeBpType::kDoor;
    } else if (cls == QelDbOpening::desc()) {
        type = QzRangeBpType::kOpening;
    } else if (cls == QelDbWindowAssembly::desc()) {
        type = QzRangeBpType::kWindowAssembly;
    } else if (cls == QelsDbMember::desc()) {
        type = static_cast<QelsDbMember*>(object)->memberType() == QelsDbMember::kColumn ? QzRangeBpType::kColumnMember
                                                                                         : QzRangeBpType::kOtherMember;
    } else if (cls == QelDbSlab::desc()) {
        type = QzRangeBpType::kSlab;
    } else if (cls == QelDbStair::desc()) {
        type = QzRangeBpType::kStair;
    } else if (cls == QelDbRailing::desc()) {
        type = QzRangeBpType::kRailing;
    } else if (cls == QelDbRoof::desc()) {
        type = QzRangeBpType::kRoof;
    } else if (cls == QelDbRoofSlab::desc()) {
        type = QzRangeBpType::kRoofSlab;
    } else if (cls == QelDbMassGroup::desc()) {
        type = QzRangeBpType::kMassGroup;
    } else if (cls == QelDbMassElem::desc()) {
        auto* mass = static_cast<QelDbMassElem*>(object);
        if (QzDbDefinesManager::isComplexRoof(mass, false, true, true)) type = QzRangeBpType::kCompositeRoof;
        else if (QzDbDefinesManager::isNewBreakThrough(object)) type = QzRangeBpType::kNewBreakThrough;
        else if (QzDbDefinesManager::isClosedBreakThrough(object)) type = QzRangeBpType::kClosedBreakThrough;
        else type = QzRangeBpType::kMassElement;
    } else if (cls == QelDbMvBlockRef::desc()) {
        type = QzRangeBpType::kMvBlock;
    } else if (cls == KvDbBlockReference::desc()) {
        type = QzRangeBpType::kBlockReference;
    }
    object->close();
    return zq::rangeColumnOf(type);
}
