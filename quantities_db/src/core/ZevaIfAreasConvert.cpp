/// \file The areas service's copies of styles and records, and its conversions
/// of virtual boundaries into lines and of architecture objects into blocks;
/// with the support routines they use.
#include <cstdio>
#include <memory>

#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaQuantitiesDb/JnDbAreaManagers.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/JnDbTakeOffManagers.h"
#include "ZevaQuantitiesDb/ZevaDbQuantityId.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesDb/ZevaIfAreasImp.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "ZevaQuantitiesDb/ZevaQntSupport.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvge/KvGeMatrix3d.h"
#include "qeldisplay/QelDispPropsOverrides.h"

namespace {
// Styles and records of one dictionary kind: both of the kind, else 15; the
// copy itself, then the extended data moved through the kind's data record.
template <class Record, class Data>
Korv::ErrorStatus copyRecord(QelDbDictRecord* source, QelDbDictRecord* target,
                             Korv::ErrorStatus (*read)(const Record*, Data&),
                             Korv::ErrorStatus (*write)(Record*, const Data&)) {
    Record* from = Record::cast(source);
    Record* to = Record::cast(target);
    if (from == nullptr || to == nullptr) return Korv::eNothingThere;
    (void)to->copyFrom(from);
    Data data;
    if (read(from, data) == Korv::eOk) (void)write(to, data);
    return Korv::eOk;
}

Korv::ErrorStatus readRoomStyle(const ZevaDbAreaRoomStyle* style, JnDbAreaRoomStyleData& data) {
    return JnDbAreaRoomManager::instance().getStyleData(style, data);
}
Korv::ErrorStatus writeRoomStyle(ZevaDbAreaRoomStyle* style, const JnDbAreaRoomStyleData& data) {
    return JnDbAreaRoomManager::instance().setStyleData(style, data);
}

Korv::ErrorStatus readGroupStyle(const ZevaDbAreaRoomGroupStyle* style, JnDbAreaRoomGroupStyleData& data) {
    return JnDbAreaRoomGroupManager::instance().getStyleData(style, data);
}
Korv::ErrorStatus writeGroupStyle(ZevaDbAreaRoomGroupStyle* style, const JnDbAreaRoomGroupStyleData& data) {
    return JnDbAreaRoomGroupManager::instance().setStyleData(style, data);
}
Korv::ErrorStatus readFloorStyle(const ZevaDbAreaFloorStyle* style, JnDbAreaFloorStyleData& data) {
    return JnDbAreaFloorManager::instance().getStyleData(const_cast<ZevaDbAreaFloorStyle*>(style), data);
}
Korv::ErrorStatus writeFloorStyle(ZevaDbAreaFloorStyle* style, const JnDbAreaFloorStyleData& data) {
    return JnDbAreaFloorManager::instance().setStyleData(style, data);
}

// Each display-properties override of a style copied into another drawing
// takes its layers from its own drawing.
void updateOverridesToTheirDrawing(QelDbDictRecord* target) {
    const int count = qeldisplay::numDispPropsOverrides(target);
    for (int i = 0; i < count; ++i) {
        const auto record = qeldisplay::dispPropsOverrideAt(target, i);
        if (record == nullptr || !record->isKindOf(QelDbDispPropsOverride::desc())) continue;
        QelDbDispProps* props = nullptr;
        if (kvdbOpenObject(props, record->dispPropsId(), KvDb::kForWrite) != Korv::eOk) continue;
        if (ZevaDbDispPropsRoomGroup::cast(props) != nullptr || ZevaDbDispPropsAreaRoom::cast(props) != nullptr ||
            ZevaDbDispPropsAreaFloor::cast(props) != nullptr)
            (void)zq::updateDataToRealDatabase(props);
        props->close();
    }
}

} // namespace

Korv::ErrorStatus ZevaIfAreasImp::copyFromStyle(const KvRxClass* styleClass, QelDbDictRecord* source,
                                                QelDbDictRecord* target) {
    if (styleClass == nullptr) return Korv::eOk;
    Korv::ErrorStatus es = Korv::eOk;
    bool style = true;
    if (styleClass == ZevaDictAreaRoomGroupStyle::desc())
        es = copyRecord<ZevaDbAreaRoomGroupStyle, JnDbAreaRoomGroupStyleData>(source, target, readGroupStyle,
                                                                              writeGroupStyle);
    else if (styleClass == ZevaDictAreaRoomStyle::desc())
        es = copyRecord<ZevaDbAreaRoomStyle, JnDbAreaRoomStyleData>(source, target, &readRoomStyle, &writeRoomStyle);
    else if (styleClass == ZevaDictAreaFloorStyle::desc())
        es = copyRecord<ZevaDbAreaFloorStyle, JnDbAreaFloorStyleData>(source, target, readFloorStyle, writeFloorStyle);
    else {
        style = false;
        if (styleClass == ZevaDictSelection::desc())
            es = copyRecord<ZevaDbSelection, JnDbSelectionData>(source, target, &JnDbSelectionCopy::getSelectionData,
                                                                &JnDbSelectionCopy::applySelectionData);
        else if (styleClass == ZevaDictBuildPartsRange::desc())
            es = copyRecord<ZevaDbBuildPartsRange, JnDbRangeData>(source, target, &JnDbRangeCopy::getRangeData,
                                                                  &JnDbRangeCopy::applyRangeData);
        else if (styleClass == ZevaDictRoomRange::desc())
            es = copyRecord<ZevaDbRoomRange, JnDbRangeData>(source, target, &JnDbRangeCopy::getRoomRangeData,
                                                            &JnDbRangeCopy::applyRoomRangeData);
    }
    if (es != Korv::eOk) return es;
    if (style && target != nullptr && source != nullptr && target->database() != nullptr &&
        target->database() != source->database())
        updateOverridesToTheirDrawing(target);
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfAreasImp::convertVBToLine(KvDbBlockTableRecord* owner, KvDbObject* object, KvDbObjectId& id) {
    if (object == nullptr || owner == nullptr || object->isA() != ZevaDbVB::desc()) return Korv::eBadInput;
    auto* vb = static_cast<ZevaDbVB*>(object);
    if (!owner->isWriteEnabled())
        if (Korv::ErrorStatus es = owner->upgradeOpen(); es != Korv::eOk) return es;
    KvGePoint3d end;
    if (Korv::ErrorStatus es = vb->getEndPoint(end); es != Korv::eOk) return es;
    auto* line = new KvDbLine(vb->location(), end);
    zq::setPropertiesFrom(line, vb);
    (void)line->setColor(vb->trueColor());
    KvDbObjectId made;
    if (Korv::ErrorStatus es = owner->appendKvDbEntity(made, line); es != Korv::eOk) {
        delete line;
        return es;
    }
    id = made;
    line->close();
    return Korv::eOk;
}

namespace {
// A new block "<class name>NNN" (the first free number from 1) holding the
// entity's exploded graphics moved to the origin, and an invisible reference
// to it at the entity's place in `owner`, with the entity's properties and the
// given visibility (1: invisible, with its sub-entities); the reference's id is
// handed out.
Korv::ErrorStatus areasConvertIntoNumberedBlock(ZevaIfAreas* service, KvDbBlockTableRecord* owner, QelDbGeo* geo,
                                                int visibility, KvDbObjectId& referenceId) {
    KvDbDatabase* db = owner->database();
    const KvGePoint3d location = geo->location();
    KvGeMatrix3d toOrigin;
    toOrigin.setToTranslation(KvGePoint3d::kOrigin - location);

    KvDbBlockTable* table = nullptr;
    if (Korv::ErrorStatus es = db->getBlockTable(table, KvDb::kForWrite); es != Korv::eOk) return es;
    const std::wstring name = QzDbUtils::firstFreeBlockName(table, geo->isA()->name());
    auto* block = new KvDbBlockTableRecord;
    (void)block->setName(name.c_str());
    KvDbObjectId blockId;
    Korv::ErrorStatus es = table->add(blockId, block);
    table->close();
    if (es != Korv::eOk) {
        delete block;
        return es;
    }
    block->close();

    KvDbBlockTableRecord* open = nullptr;
    if ((es = kvdbOpenObject(open, blockId, KvDb::kForWrite)) != Korv::eOk) return es;
    es = zq::appendExplodedEntity(service, open, geo, toOrigin);
    open->close();
    if (es != Korv::eOk) return es;

    if (!owner->isWriteEnabled() && (es = owner->upgradeOpen()) != Korv::eOk) return es;
    auto* reference = new KvDbBlockReference(KvGePoint3d::kOrigin, blockId);
    reference->setDatabaseDefaults(db);
    zq::setPropertiesFrom(reference, geo);
    (void)reference->setPosition(location);
    (void)reference->setVisibility(visibility);
    KvDbObjectId made;
    if ((es = owner->appendKvDbEntity(made, reference)) != Korv::eOk) {
        delete reference;
        return es;
    }
    referenceId = made;
    reference->close();
    return Korv::eOk;
}
} // namespace

Korv::ErrorStatus ZevaIfAreasImp::convertToBlock(KvDbBlockTableRecord* owner, KvDbEntity* entity, bool) {
    if (owner == nullptr || owner->database() == nullptr) return Korv::eNoDrawing;
    auto* geo = QelDbGeo::cast(entity);
    if (geo == nullptr) return Korv::eBadInput;
    KvDbObjectId reference;
    return areasConvertIntoNumberedBlock(this, owner, geo, 0, reference);
}

Korv::ErrorStatus ZevaIfAreasImp::createIdentifierReplacement(KvDbBlockTableRecord* owner, KvDbEntity* identifier,
                                                              KvDbObjectId& id) {
    id = KvDbObjectId();
    if (owner == nullptr || owner->database() == nullptr) return Korv::eNoDrawing;
    // Surface identifiers are quantity identifiers too.
    if (identifier == nullptr || !identifier->isKindOf(ZevaDbQuantityId::desc())) return Korv::eBadInput;
    return areasConvertIntoNumberedBlock(this, owner, static_cast<ZevaDbQuantityId*>(identifier), 1, id);
}

namespace zq {

void setPropertiesFrom(KvDbEntity* target, const KvDbEntity* source) {
    if (target == nullptr || source == nullptr) return;
    // Properties are set one by one; one the target's drawing refuses (a layer
    // it lacks) leaves that property as it was.
    if (target->database() == nullptr || target->database() == source->database())
        (void)target->setLayer(source->layerId());
    else (void)target->setLayer(source->layer().c_str());
    (void)target->setColor(source->color());
    if (target->database() == nullptr || target->database() == source->database())
        (void)target->setLinetype(source->linetypeId());
    (void)target->setLinetypeScale(source->linetypeScale());
    (void)target->setLineWeight(source->lineWeight());
    (void)target->setVisibility(source->visibility());
}

Korv::ErrorStatus appendExplodedEntity(ZevaIfAreas*, KvDbBlockTableRecord* block, const KvDbEntity* entity,
                                       const KvGeMatrix3d& transform) {
    if (block == nullptr || entity == nullptr) return Korv::eBadInput;
    KvArray<void*> first;
    (void)entity->explode(first);
    if (first.length() == 0) return Korv::eOk;
    if (KvDbEntity::cast(static_cast<KvDbEntity*>(first[0])) == nullptr) {
        for (int i = 0; i < first.length(); ++i) delete static_cast<KvDbEntity*>(first[i]);
        return Korv::eNothingThere;
    }
    // The first piece is the display's container (a block of the drawn
    // geometry); its pieces go into the block. When the display drew the
    // geometry itself (a first piece that cannot be broken down), the pieces of
    // the first explosion are taken as they are.
    KvArray<void*> second;
    if (static_cast<KvDbEntity*>(first[0])->explode(second) == Korv::eNotApplicable && second.length() == 0) {
        second = first;
    } else {
        for (int i = 0; i < first.length(); ++i) delete static_cast<KvDbEntity*>(first[i]);
    }
    for (int i = 0; i < second.length(); ++i) {
        std::unique_ptr<KvDbEntity> piece(static_cast<KvDbEntity*>(second[i])); // each piece owned once
        if (KvDbEntity::cast(piece.get()) == nullptr) continue;
        if (piece->isA() == KvDbMText::desc()) {
            auto copy = std::make_unique<KvDbMText>();
            if (copy->copyFrom(piece.get()) == Korv::eOk) piece = std::move(copy);
        }
        setPropertiesFrom(piece.get(), entity);
        (void)piece->transformBy(transform);
        if (block->appendKvDbEntity(piece.get()) != Korv::eOk) continue; // dropped with the pointer
        piece.release()->close();
    }
    return Korv::eOk;
}

Korv::ErrorStatus updateDataToRealDatabase(QelDbDispProps* props) {
    if (props == nullptr) return Korv::eBadInput;
    KvDbDatabase* own = props->database();
    if (own == nullptr) return Korv::eNothingThere;
    if (!props->isWriteEnabled()) return Korv::eNeedsWriteOpen;
    std::vector<std::wstring> names;
    std::vector<QelDispComp*> comps;
    props->getDisplayComponents(names, comps);
    KvDbLayerTable* layers = nullptr;
    if (Korv::ErrorStatus es = own->getLayerTable(layers, KvDb::kForRead); es != Korv::eOk) return es;
    for (QelDispComp* comp : comps) {
        const KvDbObjectId layer = comp != nullptr ? comp->layerId() : KvDbObjectId();
        if (layer.isNull() || layer.database() == own) continue;
        KvDbSymbolTableRecord* foreign = nullptr;
        if (kvdbOpenObject(foreign, layer, KvDb::kForRead) != Korv::eOk) continue;
        std::wstring name;
        const Korv::ErrorStatus named = foreign->getName(name);
        foreign->close();
        KvDbObjectId local;
        if (named == Korv::eOk && layers->getAt(name.c_str(), local) == Korv::eOk) (void)comp->setLayerId(local);
    }
    layers->close();
    return Korv::eOk;
}

} // namespace zq
