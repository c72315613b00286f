/// \file The building-part type of a drawing entity, by its exact class.
#include "ZevaQuantitiesUi/JnUiQntPropSheet.h"

#include "ZevaBaseDb/QzDbDefinesManager.h"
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
    int type = 19; // every other entity counts with the 2D elements
    if (cls == QelDbWall::desc()) {
        type = 0;
    } else if (cls == QelDbCurtainWallLayout::desc()) {
        type = 1;
    } else if (cls == QelDbCurtainWallUnit::desc()) {
        type = 2;
    } else if (cls == QelDbWindow::desc() || (roofWindow != nullptr && cls == roofWindow)) {
        type = 3;
    } else if (cls == QelDbDoor::desc()) {
        type = 4;
    } else if (cls == QelDbOpening::desc()) {
        type = 5;
    } else if (cls == QelDbWindowAssembly::desc()) {
        type = 6;
    } else if (cls == QelsDbMember::desc()) {
        type = static_cast<QelsDbMember*>(object)->memberType() == QelsDbMember::kColumn ? 7 : 8;
    } else if (cls == QelDbSlab::desc()) {
        type = 9;
    } else if (cls == QelDbStair::desc()) {
        type = 10;
    } else if (cls == QelDbRailing::desc()) {
        type = 11;
    } else if (cls == QelDbRoof::desc()) {
        type = 12;
    } else if (cls == QelDbRoofSlab::desc()) {
        type = 13;
    } else if (cls == QelDbMassGroup::desc()) {
        type = 16;
    } else if (cls == QelDbMassElem::desc()) {
        auto* mass = static_cast<QelDbMassElem*>(object);
        if (QzDbDefinesManager::isComplexRoof(mass, false, true, true)) type = 14;
        else if (QzDbDefinesManager::isNewBreakThrough(object)) type = 20;
        else if (QzDbDefinesManager::isClosedBreakThrough(object)) type = 21;
        else type = 15;
    } else if (cls == QelDbMvBlockRef::desc()) {
        type = 17;
    } else if (cls == KvDbBlockReference::desc()) {
        type = 18;
    }
    object->close();
    return type;
}
