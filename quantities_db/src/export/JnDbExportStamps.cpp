// Stamps of exported spaces and zones: the frames of the source stamps measured by
// drawing, the stamp block and multi-view block definition, the stamp with its
// "<set>:<property>" attributes and, for rooms, the leader from the room to it.
#include <cmath>
#include <memory>

#include "JnDbExportManagerImp.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbDispField.h"
#include "ZevaQuantitiesDb/ZevaDbDispProps.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "kvdb/KvDbAttribute.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbLeader.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvge/KvGeLineSeg3d.h"
#include "qelarch/QelDbMvBlock.h"
#include "qelarch/QelDbSpace.h"
#include "qelarch/QelDbZone.h"
#include "qelbase/QelDict.h"
#include "qeldisplay/QelDbDispRep.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qeldisplay/QelDispPropsOverrides.h"
#include "qeldisplay/QelGeometryCollector.h"
#include "qelproject/QelStamps.h"

namespace {
KvDbDatabase* stampDrawing() { return kvdbHostApplicationServices()->workingDatabase(); }

void setVisible(QelDispComp* c, bool visible) {
    if (c != nullptr) (void)c->setIsVisible(visible);
}

// Only the frame and the first two fields of a copy of the source's stamp settings.
void frameOnly(QelDbDispProps* props) {
    if (auto* room = ZevaDbDispPropsAreaRoom::cast(props)) {
        setVisible(room->frameProps(), true);
        for (QelDispComp* c :
             {static_cast<QelDispComp*>(room->contourProps()), static_cast<QelDispComp*>(room->connectionLineProps()),
              static_cast<QelDispComp*>(room->dissectionProps()), static_cast<QelDispComp*>(room->dissectionWarning()),
              static_cast<QelDispComp*>(room->hatchProps())})
            setVisible(c, false);
        const int fields = ZevaDbDispPropsAreaRoom::defaultFieldCount() + room->freeAttrCount();
        for (int i = 0; i < fields; ++i) setVisible(room->fieldPropsAt(i), i < 2);
    } else if (auto* group = ZevaDbDispPropsRoomGroup::cast(props)) {
        setVisible(group->frameProps(), true);
        setVisible(group->connectionLineProps(), false);
        setVisible(group->hatchProps(), false);
        const int fields = ZevaDbDispPropsRoomGroup::defaultFieldCount() + group->freeAttrCount();
        for (int i = 0; i < fields; ++i) setVisible(group->fieldPropsAt(i), i < 2);
    }
}

// Colour index and true colour of a component, or of the entity where the component is by block.
void takeColours(KvDbEntity* target, const QelDispComp* field, const KvDbEntity* source) {
    const auto* f = dynamic_cast<const ZevaDbDispField*>(field);
    if (f != nullptr && f->color().isByBlock()) {
        (void)target->setColor(source->color(), true);
        return;
    }
    (void)target->setColorIndex(f != nullptr ? f->colorIndex() : field->colorIndex(), true);
    if (field->color().isByColor()) (void)target->setColor(field->color(), true);
}

void takeLines(KvDbEntity* target, const KvDbEntity* source) {
    (void)target->setLinetype(source->linetypeId(), true);
    (void)target->setLinetypeScale(source->linetypeScale(), true);
    (void)target->setLineWeight(source->lineWeight(), true);
}
} // namespace

void JnDbExportManagerImp::collectStampFrames(const KvArray<KvDbObjectId>& rooms, const KvArray<KvDbObjectId>& groups) {
    KvArray<KvDbObjectId> all = rooms;
    for (int i = 0; i < groups.length(); ++i) all.append(groups[i]);
    if (all.isEmpty()) return;
    KvDbDatabase* db = stampDrawing();
    KvDbObjectId setId;
    // No current view set leaves the id null: the sources are drawn with their own properties.
    (void)QzDbUtils::getCurrentViewSet(setId, db);
    // The collector draws each source with a changed copy of its display
    // properties; the source's own properties never change.
    QelGeometryCollector collector(db, true, true, false);
    for (int i = 0; i < all.length(); ++i) {
        KvDbEntity* entity = nullptr;
        if (kvdbOpenObject(entity, all[i], KvDb::kForRead) != Korv::eOk) continue;
        QelDbDispProps* props = nullptr;
        getPlanDisplayProps(entity, props);
        if (props == nullptr) {
            entity->close();
            continue;
        }
        std::unique_ptr<QelDbDispProps> copy(QelDbDispProps::cast(props->clone()));
        props->close();
        double rotation = 0.0;
        if (const ZevaDbAreaRoom* room = ZevaDbAreaRoom::cast(entity)) rotation = room->defRotation();
        else if (const ZevaDbRoomGroup* group = ZevaDbRoomGroup::cast(entity)) rotation = group->defRotation();
        KvDbObjectId repId;
        QelDbDispRepSet* set = nullptr;
        if (kvdbOpenObject(set, setId, KvDb::kForRead) == Korv::eOk) {
            repId = set->dispRepFor(entity->isA());
            set->close();
        }
        QelDbDispRep* rep = nullptr;
        if (copy && qeldisplay::openDispRep(repId, rep, KvDb::kForRead) == Korv::eOk) {
            frameOnly(copy.get());
            const bool turned = std::fabs(rotation) > 1e-6;
            if (turned) collector.pushTransform(KvGeMatrix3d::rotation(-rotation, KvGeVector3d::kZAxis));
            std::unique_ptr<QelDispRepTData> data(rep->createTransientData());
            data->setEntity(entity);
            data->setStream(&collector);
            data->setDispProps(copy.get());
            collector.pushObject(entity);
            if (rep->preDraw(&collector, data.get()) == Korv::eOk) {
                rep->draw(&collector, data.get());
                rep->postDraw(&collector, data.get());
            }
            collector.popObject();
            if (turned) collector.popTransform();
            rep->close();
        }
        entity->close();
        Frame box;
        bool any = false;
        const size_t first = std::min<size_t>(4, collector.curves().size());
        for (size_t c = 0; c < first; ++c) {
            const auto* line = dynamic_cast<const KvGeLineSeg3d*>(collector.curves()[c].get());
            if (line == nullptr) continue;
            for (const KvGePoint3d& p : {line->startPoint(), line->endPoint()}) {
                if (!any) box.lo = box.hi = p;
                box.lo.set(std::min(box.lo.x, p.x), std::min(box.lo.y, p.y), std::min(box.lo.z, p.z));
                box.hi.set(std::max(box.hi.x, p.x), std::max(box.hi.y, p.y), std::max(box.hi.z, p.z));
                any = true;
            }
        }
        collector.clear();
        if (any && mStampFrames.count(all[i]) == 0) mStampFrames[all[i]] = box;
    }
}

KvDbObjectId JnDbExportManagerImp::createStampDefinition(bool forSpaces) {
    KvDbDatabase* db = stampDrawing();
    if (db == nullptr) return KvDbObjectId();
    const std::wstring& name = forSpaces ? spaceStampName : zoneStampName;
    const std::wstring& description = forSpaces ? spaceStampDescription : zoneStampDescription;
    const std::wstring& setName = forSpaces ? spaceSetName : zoneSetName;
    const std::wstring props[2] = {forSpaces ? spaceAreasNumberProperty : zoneAreasNumberProperty,
                                   forSpaces ? spaceAutoProperty : zoneAutoProperty};
    const KvDbObjectId textStyle = jnexport::getTextStyle(db, L"Arial", 0, 1.0, 1.0);
    KvDbBlockTable* blocks = nullptr;
    if (db->getBlockTable(blocks, KvDb::kForRead) != Korv::eOk) return KvDbObjectId();
    KvDbObjectId blockId;
    if (blocks->getAt(name.c_str(), blockId) != Korv::eOk) {
        if (blocks->upgradeOpen() != Korv::eOk) {
            blocks->close();
            return KvDbObjectId();
        }
        auto* block = new KvDbBlockTableRecord();
        if (block->setName(name.c_str()) != Korv::eOk || blocks->add(blockId, block) != Korv::eOk) {
            delete block;
            blocks->close();
            return KvDbObjectId();
        }
        for (int i = 0; i < 2; ++i) {
            auto* def = new KvDbAttributeDefinition(KvGePoint3d(0, -1.44 * i, 0), L"",
                                                    (setName + L":" + props[i]).c_str(), props[i].c_str(), textStyle);
            def->setDatabaseDefaults(db);
            (void)def->setHeight(1.0);
            (void)def->setLayer(L"0");
            KvCmColor byBlock;
            byBlock.setByBlock();
            (void)def->setColor(byBlock);
            (void)def->setLinetype(db->byBlockLinetype());
            (void)def->setLineWeight(-2);
            (void)def->setInvisible(true);
            if (block->appendKvDbEntity(def) == Korv::eOk) def->close();
            else delete def;
        }
        const KvGePoint2d corners[5] = {{0.5, 0.5}, {-0.5, 0.5}, {-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}};
        for (int i = 0; i < 4; ++i) {
            auto* line = new KvDbLine(KvGePoint3d(corners[i].x, corners[i].y, 0),
                                      KvGePoint3d(corners[i + 1].x, corners[i + 1].y, 0));
            line->setDatabaseDefaults(db);
            KvCmColor byBlock;
            byBlock.setByBlock();
            (void)line->setColor(byBlock);
            (void)line->setLinetype(db->byBlockLinetype());
            (void)line->setLineWeight(-2);
            if (block->appendKvDbEntity(line) == Korv::eOk) line->close();
            else delete line;
        }
        block->close();
    }
    blocks->close();
    QelDict dict(qelarch::styleDictionaryName(QelDbMvBlockDef::desc()), QelDbMvBlockDef::desc(), db);
    KvDbObjectId defId = dict.getAt(name.c_str());
    if (!defId.isNull()) return defId;
    auto* def = new QelDbMvBlockDef;
    if (def->setDescription(description.c_str()) != Korv::eOk || def->addViewBlock(L"Plan", blockId) != Korv::eOk ||
        dict.addNewRecord(name.c_str(), def, defId) != Korv::eOk) {
        delete def;
        return KvDbObjectId();
    }
    QelDbMvBlockDef* made = nullptr;
    if (kvdbOpenObject(made, defId, KvDb::kForWrite) == Korv::eOk) {
        writeExportMarker(KvDbObjectId(), made, {});
        made->close();
    }
    return defId;
}

KvDbAttribute* JnDbExportManagerImp::createStampAttribute(const ZevaDbDispFieldText* field,
                                                          const std::wstring& property) {
    KvDbDatabase* db = stampDrawing();
    const KvDbObjectId style =
        jnexport::getTextStyle(db, field->font().GetString(), field->type(), field->height(), field->xScale());
    auto* attribute = new KvDbAttribute(KvGePoint3d(0, 0, 0), L"", property.c_str(), style);
    attribute->setDatabaseDefaults(db);
    (void)attribute->setHeight(field->height());
    (void)attribute->setWidthFactor(field->xScale());
    if (!field->layerId().isNull()) (void)attribute->setLayer(field->layerId());
    (void)attribute->setColorIndex(field->colorIndex());
    if (field->color().isByColor()) (void)attribute->setColor(field->color());
    return attribute;
}

void JnDbExportManagerImp::createStamp(KvDbObjectId sourceId, KvDbObjectId targetId) {
    KvDbEntity* source = nullptr;
    if (kvdbOpenObject(source, sourceId, KvDb::kForRead) != Korv::eOk) return;
    QelDbDispProps* props = nullptr;
    getPlanDisplayProps(source, props);
    if (props == nullptr) {
        source->close();
        return;
    }
    const ZevaDbAreaRoom* room = ZevaDbAreaRoom::cast(source);
    const ZevaDbRoomGroup* group = ZevaDbRoomGroup::cast(source);
    const auto* roomProps = ZevaDbDispPropsAreaRoom::cast(props);
    const auto* groupProps = ZevaDbDispPropsRoomGroup::cast(props);
    KvGePoint3d entityLocation, offset;
    double rotation = 0.0;
    const ZevaDbDispFieldText* fields[2] = {nullptr, nullptr};
    const QelDispComp* frame = nullptr;
    const QelDispComp* leaderField = nullptr;
    bool forSpaces = false;
    KvRxClass* targetClass = nullptr;
    if (KvDbObject* target = nullptr; kvdbOpenObject(target, targetId, KvDb::kForRead) == Korv::eOk) {
        targetClass = target->isA();
        target->close();
    }
    if (room != nullptr && roomProps != nullptr && targetClass == QelDbSpace::desc()) {
        forSpaces = true;
        entityLocation.set(room->startPoint().x, room->startPoint().y, 0);
        offset.set(room->positionOffset().x, room->positionOffset().y, 0);
        rotation = room->defRotation();
        fields[0] = roomProps->fieldPropsAt(0);
        fields[1] = roomProps->fieldPropsAt(1);
        frame = roomProps->frameProps();
        leaderField = roomProps->connectionLineProps();
    } else if (group != nullptr && groupProps != nullptr && targetClass == QelDbZone::desc()) {
        rotation = group->defRotation();
        fields[0] = groupProps->fieldPropsAt(0);
        fields[1] = groupProps->fieldPropsAt(1);
        frame = groupProps->frameProps();
    } else {
        props->close();
        source->close();
        return;
    }
    const KvDbObjectId owner = source->blockId();
    const KvDbObjectId definition = createStampDefinition(forSpaces);
    KvDbObjectId stampId;
    if (!findExported(sourceId, stampId, QelDbMvBlockRef::desc())) {
        auto* stamp = new QelDbMvBlockRef;
        stamp->setDatabaseDefaults(source->database());
        (void)stamp->setDefinitionId(definition);
        KvDbBlockTableRecord* block = nullptr;
        bool added = false;
        if (kvdbOpenObject(block, owner, KvDb::kForWrite) == Korv::eOk) {
            added = block->appendKvDbEntity(stampId, stamp) == Korv::eOk;
            block->close();
        }
        if (!added) {
            delete stamp;
            props->close();
            source->close();
            return;
        }
        (void)stamp->setLocation(offset);
        if (std::fabs(rotation) > 1e-6) (void)stamp->setRotation(rotation);
        auto* anchor = new QelDbAnchorTagToEnt;
        (void)anchor->setReferenceEntity(targetId);
        if (stamp->setAnchor(anchor) == Korv::eOk) anchor->close();
        else delete anchor;
        (void)stamp->createAttributes();
        stamp->close();
    }
    QelDbMvBlockRef* stamp = nullptr;
    if (kvdbOpenObject(stamp, stampId, KvDb::kForWrite) == Korv::eOk) {
        auto frameIt = mStampFrames.find(sourceId);
        double width = 0.0, height = 0.0;
        if (frameIt != mStampFrames.end()) {
            width = frameIt->second.hi.x - frameIt->second.lo.x;
            height = frameIt->second.hi.y - frameIt->second.lo.y;
        }
        // A frame narrower or lower than 1e-9 gives no usable scale: as without a frame.
        const bool framed = width > 1e-9 && height > 1e-9;
        const double sx = framed ? width : 1.0, sy = framed ? height : 1.0;
        (void)stamp->setScaleFactors(KvGeScale3d(sx, sy, 1.0));
        const std::wstring& setName = forSpaces ? spaceSetName : zoneSetName;
        const std::wstring names[2] = {forSpaces ? spaceAreasNumberProperty : zoneAreasNumberProperty,
                                       forSpaces ? spaceAutoProperty : zoneAutoProperty};
        std::vector<std::unique_ptr<KvDbAttribute>> made;
        std::vector<const ZevaDbDispFieldText*> madeFields;
        double total = 0.0;
        for (int i = 0; i < 2; ++i)
            if (fields[i] != nullptr) {
                made.emplace_back(createStampAttribute(fields[i], names[i]));
                madeFields.push_back(fields[i]);
                total += fields[i]->height();
            }
        const double x = framed ? -0.45 * width : 0.0;
        const KvGeMatrix3d toWorld = stamp->blockTransform();
        const int n = static_cast<int>(made.size());
        for (int c = 0; c < std::max(1, stamp->numAttributeContainers()); ++c) {
            double y = 0.72 * total;
            for (int k = 0; k < n; ++k) {
                std::unique_ptr<KvDbAttribute> attribute(KvDbAttribute::cast(made[static_cast<size_t>(k)]->clone()));
                if (!attribute) continue;
                const double h = madeFields[static_cast<size_t>(k)]->height();
                (void)attribute->setTag((setName + L":" + attribute->tagConst()).c_str());
                y -= 1.44 * h;
                const KvGePoint3d local(x / sx, (y + 0.22 * h) / sy, 0);
                (void)attribute->setPosition(toWorld * local);
                (void)attribute->setWidthFactor(attribute->widthFactor() * sy / sx);
                (void)attribute->setHeight(h / sy);
                const int alignment = madeFields[static_cast<size_t>(k)]->alignment();
                if (alignment == 1) {
                    (void)attribute->setHorizontalMode(1);
                    (void)attribute->setAlignmentPoint(toWorld * KvGePoint3d(0, local.y, 0));
                } else if (alignment == 2) {
                    (void)attribute->setHorizontalMode(2);
                    (void)attribute->setAlignmentPoint(toWorld * KvGePoint3d(-local.x, local.y, 0));
                }
                if (stamp->numAttributes(c) > n + k) {
                    if (KvDbAttribute* entry = stamp->attributeForWrite(c, n + k))
                        // Attribute to attribute, one class: the copy always takes.
                        (void)entry->copyFrom(attribute.get());
                } else if (stamp->addAttribute(c, names[k].c_str(), attribute.get()) == Korv::eOk) attribute.release();
            }
        }
        const KvDbObjectId layer = forSpaces ? mSpaceLayerId : mZoneLayerId;
        if (!layer.isNull()) (void)stamp->setLayer(layer, true);
        if (frame != nullptr) {
            takeColours(stamp, frame, source);
            takeLines(stamp, source);
        }
        (void)qelproject::updateStampAttributes(stamp);
        writeExportMarker(sourceId, stamp, {});
        KvGePoint3d t = stamp->location();
        stamp->close();
        if (forSpaces) {
            const double elevation = t.z;
            t.z = 0.0;
            KvDbObjectId leaderId;
            if (!findExported(sourceId, leaderId, KvDbLeader::desc())) {
                auto* leader = new KvDbLeader;
                leader->setDatabaseDefaults(source->database());
                leader->disableArrowHead();
                KvGePoint3d start = entityLocation;
                if (start.isEqualTo(t)) start.y -= 0.0001;
                (void)leader->appendVertex(start);
                (void)leader->appendVertex(t);
                (void)leader->attachAnnotation(stampId);
                KvDbBlockTableRecord* block = nullptr;
                bool added = false;
                if (kvdbOpenObject(block, owner, KvDb::kForWrite) == Korv::eOk) {
                    added = block->appendKvDbEntity(leaderId, leader) == Korv::eOk;
                    block->close();
                }
                if (added) leader->close();
                else {
                    delete leader;
                    leaderId = KvDbObjectId();
                }
            }
            KvDbLeader* leader = nullptr;
            if (!leaderId.isNull() && kvdbOpenObject(leader, leaderId, KvDb::kForWrite) == Korv::eOk) {
                if (std::fabs(elevation) > 1e-6)
                    (void)leader->setPlane(KvGePlane(KvGePoint3d(0, 0, elevation), KvGeVector3d::kZAxis));
                if (leaderField != nullptr) {
                    if (!leaderField->layerId().isNull()) (void)leader->setLayer(leaderField->layerId(), true);
                    takeColours(leader, leaderField, source);
                    takeLines(leader, source);
                }
                writeExportMarker(sourceId, leader, {});
                leader->close();
            }
        }
    }
    props->close();
    source->close();
}
