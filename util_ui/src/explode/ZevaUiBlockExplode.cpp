/// \file The explode of one block definition into the same-named block of an output drawing, and
/// the blocks of their own that converted objects get.
#include <algorithm>
#include <cwchar>

#include "ZevaUtilUi/ZevaUiConversionJob.h"
#include "ZevaUtilUi/ZevaUtilUiStatus.h"
#include "ZevaUtilUi/ZevaUiExplodeStream.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvge/KvGeCurve2d.h"
#include "kvge/KvGeInterval.h"
#include "kvrx/KvRxObject.h"
#include "qeldisplay/QelDispRepManager.h"

namespace {

// Deletes every produced entity that did not reach a drawing and empties the map.
void dropLooseOutput(ZevaUiOutputMap& outputMap) {
    for (auto& entry : outputMap)
        if (entry.second->objectId().isNull()) delete entry.second;
    outputMap.clear();
}

// Erases the record (a block with its contents) when it opens.
void eraseRecord(KvDbObjectId id) {
    KvDbObject* object = nullptr;
    if (id.isNull() || kvdbOpenObject(object, id, KvDb::kForWrite) != Korv::eOk) return;
    (void)object->erase();
    object->close();
}

// Where the block of an object is placed: a curve's start, a reference's or text's position, a
// hatch's first loop point in its plane. False for objects without one.
bool referencePoint(const KvDbEntity* object, KvGePoint3d& point) {
    if (const KvDbCurve* curve = KvDbCurve::cast(object)) return curve->getStartPoint(point) == Korv::eOk;
    if (const KvDbBlockReference* reference = KvDbBlockReference::cast(object)) {
        point = reference->position();
        return true;
    }
    if (const KvDbMText* mtext = KvDbMText::cast(object)) {
        point = mtext->location();
        return true;
    }
    if (const KvDbText* text = KvDbText::cast(object)) {
        point = text->position();
        return true;
    }
    const KvDbHatch* hatch = KvDbHatch::cast(object);
    if (hatch == nullptr || hatch->numLoops() < 1) return false;
    KvGePoint2d first;
    int type = 0;
    if ((hatch->loopTypeAt(0) & KvDbHatchDefs::kPolyline) != 0) {
        KvArray<KvGePoint2d> vertices;
        KvArray<double> bulges;
        if (hatch->getLoopAt(0, type, vertices, bulges) != Korv::eOk || vertices.length() == 0) return false;
        first = vertices[0];
    } else {
        KvArray<void*> edges;
        KvArray<int> edgeTypes;
        if (hatch->getLoopAt(0, type, edges, edgeTypes) != Korv::eOk || edges.length() == 0) return false;
        const auto* edge = static_cast<const KvGeCurve2d*>(edges[0]);
        KvGeInterval range;
        edge->getInterval(range);
        first = edge->evalPoint(range.lowerBound());
    }
    point = KvGePoint3d(first.x, first.y, hatch->elevation()).transformBy(KvGeMatrix3d::planeToWorld(hatch->normal()));
    return true;
}

// The class name without the framework's prefixes, each taken off only before a longer name.
std::wstring shortClassName(const KvDbObject* object) {
    std::wstring name = object->isA() != nullptr && object->isA()->name() != nullptr ? object->isA()->name() : L"";
    for (const wchar_t* prefix : {L"KvDb", L"QelDb", L"QelsDb", L"ZevaDb"}) {
        const size_t n = std::wcslen(prefix);
        if (name.size() > n && name.compare(0, n, prefix) == 0) name.erase(0, n);
    }
    return name;
}

} // namespace

Korv::ErrorStatus ZevaUiConversionJob::createObjectBlocks(KvDbDatabase* target, const ZevaUiOutputMap& outputMap,
                                                          ZevaUiObjectBlockMap& objectBlocks) {
    if (target == nullptr) target = kvdbHostApplicationServices()->workingDatabase();
    if (target == nullptr) return Korv::eNoDrawing;
    KvDbBlockTable* table = nullptr;
    if (Korv::ErrorStatus es = target->getBlockTable(table, KvDb::kForWrite); es != Korv::eOk) return es;
    for (const auto& entry : outputMap) {
        if (entry.first.isNull() || objectBlocks.count(entry.first) != 0) continue;
        KvDbEntity* object = nullptr;
        if (kvdbOpenObject(object, entry.first, KvDb::kForRead) != Korv::eOk) continue;
        ObjectBlockRecord record;
        // A building object (a wall, a window, a 2D solid) has no point of its own: its block keeps
        // the drawing's coordinates and is referenced at the origin, so its parts (hatches among
        // them, which the host cannot move) stay where the object stood.
        if (!referencePoint(object, record.insertionPoint)) record.insertionPoint = KvGePoint3d::kOrigin;
        const std::wstring base = shortClassName(object) + L"_" + object->handle().ascii();
        record.layerName = object->layer();
        record.linetypeName = object->linetype();
        object->close();
        std::wstring name = base;
        for (int n = 1; table->has(name.c_str()); ++n) name = base + L"_" + std::to_wstring(n);
        auto* block = new KvDbBlockTableRecord;
        KvDbObjectId blockId;
        if (block->setName(name.c_str()) != Korv::eOk || table->add(blockId, block) != Korv::eOk) {
            delete block;
            continue;
        }
        block->close();
        if (kvdbOpenObject(record.block, blockId, KvDb::kForRead) != Korv::eOk) continue;
        record.blockName = name;
        objectBlocks.emplace(entry.first, std::move(record));
    }
    table->close();
    return Korv::eOk;
}

Korv::ErrorStatus ZevaUiConversionJob::postObjectBlocks(KvDbBlockTableRecord* block, ZevaUiOutputMap& outputMap,
                                                        ZevaUiObjectBlockMap& objectBlocks) {
    if (block == nullptr) return Korv::eNothingThere;
    if (!block->isWriteEnabled()) return Korv::eNotFound;
    // In plan view the blocks and their contents come down to elevation 0.
    const double zFactor = QelDispRepManager::currentViewDirection().isParallelTo(KvGeVector3d::kZAxis) ? 0.0 : 1.0;
    const auto placeOf = [zFactor](const ObjectBlockRecord& record) {
        const KvGePoint3d& p = record.insertionPoint;
        return KvGePoint3d(p.x, p.y, p.z * zFactor);
    };
    for (auto& [key, entity] : outputMap) {
        auto found = key.isNull() || !settings.buildingPartsToBlocks ? objectBlocks.end() : objectBlocks.find(key);
        // Output whose object got no block of its own stays in the plan as it is rather than lost.
        if (found == objectBlocks.end() || found->second.block == nullptr ||
            (!found->second.block->isWriteEnabled() && found->second.block->upgradeOpen() != Korv::eOk)) {
            if (block->appendKvDbEntity(entity) == Korv::eOk) entity->close();
            else delete entity;
            continue;
        }
        ObjectBlockRecord& record = found->second;
        const KvGeVector3d offset = KvGePoint3d::kOrigin - placeOf(record);
        if (!offset.isZeroLength()) (void)entity->transformBy(KvGeMatrix3d::translation(offset));
        if (record.block->appendKvDbEntity(entity) == Korv::eOk) entity->close();
        else delete entity;
    }
    outputMap.clear();
    for (auto& [key, record] : objectBlocks) {
        if (record.block == nullptr) continue;
        const KvDbObjectId blockId = record.block->objectId();
        record.block->close();
        record.block = nullptr;
        auto* reference = new KvDbBlockReference(placeOf(record), blockId);
        if (!record.layerName.empty()) (void)reference->setLayer(record.layerName.c_str());
        if (!record.linetypeName.empty()) (void)reference->setLinetype(record.linetypeName.c_str());
        if (block->appendKvDbEntity(reference) == Korv::eOk) reference->close();
        else delete reference;
    }
    return Korv::eOk;
}

Korv::ErrorStatus ZevaUiConversionJob::explodeBlock(KvDbDatabase* source, KvDbDatabase* target, KvDbObjectId block) {
    if (source == nullptr || target == nullptr || block.isNull()) return Korv::eBadInput;
    std::wstring name;
    bool fromXref = false;
    {
        KvDbObject* object = nullptr;
        if (Korv::ErrorStatus es = kvdbOpenObject(object, block, KvDb::kForRead); es != Korv::eOk) return es;
        const KvDbBlockTableRecord* record = KvDbBlockTableRecord::cast(object);
        if (record != nullptr) {
            (void)record->getName(name); // an open record has a name
            fromXref = record->isFromExternalReference();
        }
        object->close();
        if (record == nullptr) return Korv::eWrongClass;
    }
    KvDbObjectId targetBlock;
    {
        KvDbBlockTable* table = nullptr;
        if (Korv::ErrorStatus es = target->getBlockTable(table, KvDb::kForRead); es != Korv::eOk) return es;
        const Korv::ErrorStatus es = table->getAt(name.c_str(), targetBlock);
        table->close();
        if (es != Korv::eOk) return es;
    }
    std::vector<KvDbObjectId> objects;
    if (Korv::ErrorStatus es = collectBlockEntities(block, objects, false); es != Korv::eOk) return es;
    if (objects.empty()) return Korv::eOk;
    if (fromXref && settings.includeXRefs) {
        KvDbObjectIdArray ids;
        for (KvDbObjectId id : objects) ids.append(id);
        KvDbIdMapping mapping;
        return target->wblockCloneObjects(ids, targetBlock, mapping, KvDb::kDrcMangleName, false);
    }

    ZevaUiOutputMap outputMap;
    if (Korv::ErrorStatus es = explodeEntities(source, target, objects, outputMap, false, false, false);
        es != Korv::eOk) {
        dropLooseOutput(outputMap);
        return es;
    }

    KvDbObjectId temporary;
    const auto fail = [&](Korv::ErrorStatus es) {
        eraseRecord(temporary);
        dropLooseOutput(outputMap);
        return es;
    };
    {
        KvDbBlockTable* table = nullptr;
        if (Korv::ErrorStatus es = source->getBlockTable(table, KvDb::kForWrite); es != Korv::eOk) return fail(es);
        auto* record = new KvDbBlockTableRecord;
        Korv::ErrorStatus es = record->setName(kTemporaryBlockName);
        if (es == Korv::eOk) es = table->add(temporary, record);
        table->close();
        if (es != Korv::eOk) {
            delete record;
            return fail(es);
        }
        record->close();
    }

    ZevaUiObjectBlockMap objectBlocks;
    const bool partsToBlocks = settings.buildingPartsToBlocks;
    if (partsToBlocks)
        if (Korv::ErrorStatus es = createObjectBlocks(target, outputMap, objectBlocks); es != Korv::eOk)
            return fail(es);

    // Dimensions wait for their re-linking; the rest goes over through the temporary block.
    std::vector<KvDbEntity*> dimensions;
    std::vector<KvDbEntity*> appended;         // E
    std::vector<KvDbObjectId> appendedIds;     // A
    std::vector<KvDbObjectId> clonedIds;       // P
    std::map<KvDbObjectId, size_t> positionOf; // A's index
    {
        KvDbBlockTableRecord* record = nullptr;
        if (Korv::ErrorStatus es = kvdbOpenObject(record, temporary, KvDb::kForWrite); es != Korv::eOk) return fail(es);
        for (auto it = outputMap.begin(); it != outputMap.end();) {
            KvDbEntity* entity = it->second;
            if (KvDbDimension::cast(entity) != nullptr) {
                dimensions.push_back(entity);
                ++it;
                continue;
            }
            KvDbObjectId id;
            if (record->appendKvDbEntity(id, entity) != Korv::eOk) {
                delete entity;
                it = outputMap.erase(it);
                continue;
            }
            entity->close();
            if (partsToBlocks) {
                positionOf[id] = appended.size();
                appended.push_back(entity);
                appendedIds.push_back(id);
                clonedIds.emplace_back();
                ++it;
            } else {
                it = outputMap.erase(it); // in the drawing now
            }
        }
        record->close();
    }
    if (temporary.isNull() || targetBlock.isNull() || temporary.database() == targetBlock.database())
        return fail(Korv::eBadInput);
    {
        std::vector<KvDbObjectId> contents;
        if (Korv::ErrorStatus es = collectBlockEntities(temporary, contents, true); es != Korv::eOk) return fail(es);
        KvDbObjectIdArray ids;
        for (KvDbObjectId id : contents) ids.append(id);
        KvDbIdMapping mapping;
        if (ids.length() > 0)
            if (Korv::ErrorStatus es = target->wblockCloneObjects(ids, targetBlock, mapping, KvDb::kDrcReplace, false);
                es != Korv::eOk)
                return fail(es);
        if (partsToBlocks)
            for (const auto& [key, pair] : mapping.pairs()) {
                auto at = positionOf.find(pair.key());
                if (pair.isCloned() && at != positionOf.end()) clonedIds[at->second] = pair.value();
            }
    }
    eraseRecord(temporary);
    temporary = KvDbObjectId();

    KvDbBlockTableRecord* targetRecord = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(targetRecord, targetBlock, KvDb::kForWrite); es != Korv::eOk)
        return fail(es);
    KvDbObjectId layerZero;
    KvDbObjectId continuous = target->continuousLinetype();
    {
        KvDbLayerTable* layers = nullptr;
        if (target->getLayerTable(layers, KvDb::kForRead) == Korv::eOk) {
            (void)layers->getAt(L"0", layerZero); // every drawing has it; a null id is passed over below
            layers->close();
        }
    }
    const auto mapped = [this](KvDbObjectId id) {
        KvDbIdPair pair(id, KvDbObjectId(), false);
        return !id.isNull() && idMapping.compute(pair) ? pair.value() : KvDbObjectId();
    };
    for (KvDbEntity* original : dimensions) {
        KvDbEntity* dimension = original;
        if (!settings.dimsSuperscriptNumbers) (void)KvDbDimension::cast(dimension)->setDimensionText(L"");
        const KvDbObjectId layer = mapped(dimension->layerId());
        if (!layer.isNull()) {
            if (dimension->setLayer(layer) == ZevaUtilUi::eLayerRefused) {
                // Some dimensions refuse a layer of another drawing: a clone of the same class
                // takes their place.
                KvRxObject* copy = dimension->clone();
                if (copy != nullptr && copy->isA() == dimension->isA()) {
                    auto* replacement = static_cast<KvDbEntity*>(copy);
                    for (auto& entry : outputMap)
                        if (entry.second == dimension) entry.second = replacement;
                    if (auto factor = dimensionFactors.find(dimension); factor != dimensionFactors.end()) {
                        dimensionFactors[replacement] = factor->second;
                        dimensionFactors.erase(factor);
                    }
                    delete dimension;
                    dimension = replacement;
                    (void)dimension->setLayer(layer);
                } else {
                    delete copy;
                }
            }
        } else if (!layerZero.isNull()) {
            (void)dimension->setLayer(layerZero);
        }
        const KvDbObjectId linetype = mapped(dimension->linetypeId());
        (void)dimension->setLinetype(linetype.isNull() ? continuous : linetype);
        auto* dim = KvDbDimension::cast(dimension);
        if (KvDbObjectId style = mapped(dim->dimensionStyle()); !style.isNull()) (void)dim->setDimensionStyle(style);
        if (KvDbObjectId drawn = mapped(dim->dimBlockId()); !drawn.isNull()) (void)dim->setDimBlockId(drawn);
        if (KvDbObjectId text = mapped(dim->dimensionTextStyle()); !text.isNull())
            (void)dim->setDimensionTextStyle(text);
        for (KvDbDimension::ArrowBlock arrow : {KvDbDimension::kArrowBoth, KvDbDimension::kArrowFirst,
                                                KvDbDimension::kArrowSecond, KvDbDimension::kArrowLeader})
            if (KvDbObjectId block = mapped(dim->arrowBlock(arrow)); !block.isNull())
                (void)dim->setArrowBlock(arrow, block);
        if (KvDbObjectId material = mapped(dim->materialId()); !material.isNull()) (void)dim->setMaterial(material);
        KvDbEntity::PlotStyleNameType plotStyleType = KvDbEntity::kPlotStyleNameByLayer;
        if (KvDbObjectId plotStyle = mapped(dim->plotStyleNameId(plotStyleType)); !plotStyle.isNull())
            (void)dim->setPlotStyleName(plotStyleType, plotStyle);
        for (auto it = outputMap.begin(); it != outputMap.end(); ++it)
            if (it->second == dimension) {
                outputMap.erase(it);
                break;
            }
        if (targetRecord->appendKvDbEntity(dimension) == Korv::eOk) {
            dimension->recordGraphicsModified(false);
            dimension->close();
        } else {
            delete dimension;
        }
    }

    Korv::ErrorStatus status = Korv::eOk;
    if (partsToBlocks) {
        // The clones in the target go again: each object's entities move into its own block.
        for (auto& entry : outputMap) {
            auto at = std::find(appended.begin(), appended.end(), entry.second);
            if (at == appended.end()) continue;
            const KvDbObjectId clonedId = clonedIds[static_cast<size_t>(at - appended.begin())];
            KvDbEntity* cloned = nullptr;
            entry.second = nullptr;
            if (clonedId.isNull() || kvdbOpenObject(cloned, clonedId, KvDb::kForWrite) != Korv::eOk) continue;
            entry.second = static_cast<KvDbEntity*>(cloned->clone());
            cloned->close();
        }
        for (auto it = outputMap.begin(); it != outputMap.end();)
            it = it->second == nullptr ? outputMap.erase(it) : std::next(it);
        for (KvDbObjectId id : clonedIds) {
            KvDbEntity* cloned = nullptr;
            if (id.isNull() || kvdbOpenObject(cloned, id, KvDb::kForWrite) != Korv::eOk) continue;
            if (Korv::ErrorStatus es = cloned->erase(); es != Korv::eOk) status = es;
            cloned->close();
        }
        if (status != Korv::eOk) {
            dropLooseOutput(outputMap);
            targetRecord->close();
            return status;
        }
        status = postObjectBlocks(targetRecord, outputMap, objectBlocks);
    }
    dropLooseOutput(outputMap);
    for (auto& [key, record] : objectBlocks)
        if (record.block != nullptr) record.block->close();
    targetRecord->close();
    return status;
}
