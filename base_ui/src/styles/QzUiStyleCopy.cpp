// Styles travelling between drawings: cloning named styles from one drawing into
// another, replacing an existing style's data while it keeps its identity, and
// adapting copied styles and their custom blocks to the new drawing's unit.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "StyleDrawings.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfAreas.h"
#include "ZevaBaseDb/ZevaIfD2Utilities.h"
#include "ZevaBaseDb/ZevaIfGaebExport.h"
#include "ZevaBaseDb/ZevaIfShadow.h"
#include "ZevaBaseDb/ZevaIfWindow.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbIdMapping.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvrx/KvRxDictionary.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMaterialDef.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelDbStyles.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelDict.h"
#include "qelbase/QelScaleInfo.h"
#include "qelbase/QelUnit.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDbDispRep.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qeldisplay/QelDispPropsOverrides.h"
#include "volumod/Body.h"

namespace {

using zeva::ui::StyleDrawing;
using zeva::ui::WorkingDrawingSwitch;

bool presentDict(const QelDict* dict) { return dict && dict->isPresent(); }

// The temporary name a replaced style's clone travels under: the first of
// "ZevaTmpStyle", "ZevaTmpStyle1", … that neither dictionary holds, so that a
// user's style of that name is never taken for the clone.
std::wstring freeTemporaryName(const QelDict& source, const QelDict& destination) {
    std::wstring name = L"ZevaTmpStyle";
    KvDbObjectId id;
    for (int n = 1;
         source.getIdExact(name.c_str(), id) == Korv::eOk || destination.getIdExact(name.c_str(), id) == Korv::eOk; ++n)
        name = L"ZevaTmpStyle" + std::to_wstring(n);
    return name;
}

// Framework objects that never travel with a style: display configurations,
// display representations (except material ones) and representation sets.
bool staysBehind(const KvDbObject* object) {
    const KvRxClass* cls = object->isA();
    if (cls == QelDbDispRepMaterial::desc()) return false;
    return object->isKindOf(QelDbDispRepConfig::desc()) || object->isKindOf(QelDbDispRep::desc()) ||
           object->isKindOf(QelDbDispRepSet::desc());
}

// A system style kind whose module copies the data itself; null service when the
// module is not loaded (its classes are then not registered).
Korv::ErrorStatus copyThroughModule(const KvRxClass* cls, QelDbDictRecord* source, QelDbDictRecord* target) {
    struct Kind {
        const wchar_t* dictionaryClass;
        const wchar_t* requiredClass;
        const wchar_t* settingsClass;
        int service; // 0 areas, 1 2D utilities, 2 tender export, 3 shadow
    };
    static const Kind kinds[] = {
        {L"ZevaDictAreaRoomStyle", L"ZevaDbAreaRoom", L"ZevaDbVarsAreasQuantities", 0},
        {L"ZevaDictAreaRoomGroupStyle", L"ZevaDbRoomGroup", L"ZevaDbVarsAreasQuantities", 0},
        {L"ZevaDictAreaFloorStyle", L"ZevaDbFloorArea", L"ZevaDbVarsAreasQuantities", 0},
        {L"ZevaDictSelection", L"ZevaDbSelection", L"ZevaDbVarsAreasQuantities", 0},
        {L"ZevaDictBuildPartsRange", L"ZevaDbBuildPartsRange", L"ZevaDbVarsAreasQuantities", 0},
        {L"ZevaDictRoomRange", L"ZevaDbRoomRange", L"ZevaDbVarsAreasQuantities", 0},
        {L"ZevaDictSymLineStyle", L"ZevaDictSymLineStyle", L"ZevaDbVarsUtil", 1},
        {L"ZevaDictExtMaterialStyle", L"ZevaDictExtMaterialStyle", L"ZevaDbVarsGaebExport", 2},
        {L"ZevaDictExtMatSelection", L"ZevaDictExtMatSelection", L"ZevaDbVarsGaebExport", 2},
        {L"ZevaDictShadowStyle", L"ZevaDictShadowStyle", L"ZevaDbVarsShadow", 3},
    };
    const std::wstring name = cls->name() ? cls->name() : L"";
    for (const Kind& kind : kinds) {
        if (name != kind.dictionaryClass) continue;
        if (!kvrxFindKvRxClass(kind.requiredClass)) return Korv::eNotApplicable;
        switch (kind.service) {
        case 0:
            if (auto* s = zevaQueryService<ZevaIfAreas>(kind.settingsClass))
                return s->copyFromStyle(cls, source, target);
            break;
        case 1:
            if (auto* s = zevaQueryService<ZevaIfD2Utilities>(kind.settingsClass))
                return s->copyFromStyle(cls, source, target);
            break;
        case 2:
            if (auto* s = zevaQueryService<ZevaIfGaebExport>(kind.settingsClass))
                return s->copyFromStyle(cls, source, target);
            break;
        default:
            if (auto* s = zevaQueryService<ZevaIfShadow>(kind.settingsClass))
                return s->copyFromStyle(cls, source, target);
            break;
        }
        return Korv::eNotApplicable;
    }
    return Korv::eNotApplicable;
}

// The host record kinds copied as they are: the generic copy when both records
// are in one drawing (or the target in none). Between drawings the host's replace
// has already given the target the source's data.
template <class Record>
Korv::ErrorStatus copyHostRecord(QelDbDictRecord* source, QelDbDictRecord* target) {
    auto* from = dynamic_cast<Record*>(source);
    auto* to = dynamic_cast<Record*>(target);
    if (!from || !to) return Korv::eNotApplicable;
    if (to->database() == nullptr || to->database() == from->database()) return to->copyFrom(from);
    return Korv::eOk;
}

// The block of a custom block component, null for other components.
KvDbObjectId customBlockOf(const QelDispComp* component) {
    if (const auto* opening = QelCustomOpeningBlock::cast(component)) return opening->blockId();
    if (const auto* member = QelCustomMemberBlock::cast(component)) return member->blockId();
    return KvDbObjectId();
}

// A free-form mass element keeps its body in world terms: scaled about the
// block's origin, then placed at the centre of its footprint on its lowest point.
void scaleFreeFormMassElement(QelDbMassElem* element, const KvGePoint3d& origin, double factor) {
    Volumod::Body body;
    if (element->bodyLocal(body) != Korv::eOk || body.isNull()) return;
    body.transform(Volumod::Transf3d(element->getEcs()));
    body.transform(Volumod::Transf3d(KvGeMatrix3d::scaling(factor, origin)));
    double area = 0.0;
    Volumod::Point3d centroid;
    body.massProperties(area, centroid);
    double lowest = 0.0;
    bool first = true;
    for (Volumod::Vertex* v = body.vertexList(); v != nullptr; v = v->next()) {
        if (first || v->point().z < lowest) lowest = v->point().z;
        first = false;
    }
    const KvGePoint3d location(centroid.x, centroid.y, lowest);
    body.transform(Volumod::Transf3d(KvGeMatrix3d::translation(-location.asVector())));
    if (element->setEcs(KvGeMatrix3d::translation(location.asVector())) != Korv::eOk) return;
    (void)element->setBody(body);
}

} // namespace

bool QzUiStyleManager::copyStyleData(const KvRxClass* cls, QelDbDictRecord* source, QelDbDictRecord* target) {
    if (cls == nullptr || source == nullptr || target == nullptr) return false;
    Korv::ErrorStatus status = Korv::eNotApplicable;
    if (cls == QelDbWindowStyle::desc() || cls == QelDbDoorStyle::desc())
        status = copyHostRecord<QelDbFramedOpeningStyle>(source, target);
    else if (cls == QelDbWindowAssemblyStyle::desc()) status = copyHostRecord<QelDbWindowAssemblyStyle>(source, target);
    else if (cls == QelDbMaterialDef::desc()) status = copyHostRecord<QelDbMaterialDef>(source, target);
    else if (cls == QelsDbMemberStyle::desc()) {
        if (auto* window = zevaQueryService<ZevaIfWindow>(L"ZevaDbVarsWindow"))
            status = window->copyFromStyle(cls, source, target);
    } else status = copyThroughModule(cls, source, target);
    return status == Korv::eOk;
}

bool QzUiStyleManager::scaleStyle(const KvRxClass* /*cls*/, QelDbDictRecord* style, QelScaleInfo scale) {
    if (style != nullptr) (void)style->scaleBy(scale);
    return true;
}

void QzUiStyleManager::scaleStyleBlocks(QelDbDictRecord* style, const QelScaleInfo& scale,
                                        KvDbObjectIdArray& doneBlocks) {
    if (style == nullptr) return;
    KvDbObjectIdArray blocks;
    const int overrides = qeldisplay::numDispPropsOverrides(style);
    for (int i = 0; i < overrides; ++i) {
        std::unique_ptr<QelDbDispPropsOverride> record = qeldisplay::dispPropsOverrideAt(style, i);
        if (!record) continue;
        KvDbObjectPointer<QelDbDispProps> props(record->dispPropsId(), KvDb::kForRead);
        if (props.openStatus() != Korv::eOk || !props->holdsCustomBlocks()) continue;
        for (int k = 0; k < props->numCustomBlocks(); ++k) {
            const KvDbObjectId block = customBlockOf(props->customBlockAt(k));
            if (block.isNull() || doneBlocks.contains(block)) continue;
            doneBlocks.append(block);
            blocks.append(block);
        }
    }
    for (int b = 0; b < blocks.length(); ++b) {
        KvDbObjectPointer<KvDbBlockTableRecord> block(blocks[b], KvDb::kForRead);
        if (block.openStatus() != Korv::eOk) continue;
        const double* o = block->originXYZ();
        const KvGePoint3d origin(o[0], o[1], o[2]);
        const KvDbObjectIdArray entities = block->entityIds();
        for (int e = 0; e < entities.length(); ++e) {
            if (entities[e].isErased()) continue;
            KvDbObjectPointer<KvDbEntity> entity(entities[e], KvDb::kForWrite);
            if (entity.openStatus() != Korv::eOk) continue;
            KvDbEntity* object = entity.object();
            auto* mass = QelDbMassElem::cast(object);
            if (mass && object->isA() == QelDbMassElem::desc() && mass->shape() == QelDbMassElem::kFreeForm)
                scaleFreeFormMassElement(mass, origin, scale.scaleFactor());
            else if (auto* framework = QelDbGeo::cast(object)) (void)framework->scaleBy(scale);
            else (void)object->transformBy(scale.matrix());
        }
    }
}

bool QzUiStyleManager::copyStyles(const CString& sourcePath, const CString& destinationPath, const KvRxClass* cls,
                                  QzArray<CString>& names, const KvDb::DuplicateRecordCloning& mode,
                                  const bool& useHostReplace) {
    if (names.GetSize() == 0) return false;
    StyleDrawing source, destination;
    if (!source.open(sourcePath) || !destination.open(destinationPath)) return false;
    std::unique_ptr<QelDict> from(getStyleDictionary(cls, source.get()));
    if (!presentDict(from.get())) return false;
    std::unique_ptr<QelDict> to(getStyleDictionary(cls, destination.get()));
    if (!to) return false;
    // A drawing that never had a style of the kind gets its empty dictionary,
    // so that a first import does not fail.
    KvDbObjectId destinationDict;
    if (to->dictionaryId(destinationDict, true) != Korv::eOk || !to->isPresent()) return false;

    KvDbObjectIdArray cloneList;
    const int sourceUnit = QelUnit::linearUnitOf(source.get());
    const int destinationUnit = QelUnit::linearUnitOf(destination.get());
    const bool rescale = sourceUnit != destinationUnit;
    Korv::ErrorStatus status = Korv::eOk;
    // Any failed clone makes the copy fail, whatever is recorded after it.
    bool cloneFailed = false;

    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        const std::wstring name = names[i].GetString();
        KvDbObjectId sourceId;
        status = from->getIdExact(name.c_str(), sourceId);
        if (status != Korv::eOk) continue;
        if (mode != KvDb::kDrcReplace || useHostReplace) {
            cloneList.append(sourceId);
            continue;
        }
        if (destinationPath.IsEmpty()) {
            // The existing style of the working drawing takes the copied data.
            const std::wstring temporary = freeTemporaryName(*from, *to);
            status = from->rename(name.c_str(), temporary.c_str());
            if (status != Korv::eOk) continue;
            KvDbObjectId temporaryId;
            // Renamed to that name just above, so it is there.
            (void)from->getIdExact(temporary.c_str(), temporaryId);
            KvDbObjectIdArray one;
            one.append(temporaryId);
            KvDbIdMapping map;
            status = map.setDestDb(destination.get());
            if (status == Korv::eOk)
                status = destination.get()->wblockCloneObjects(one, destinationDict, map, KvDb::kDrcIgnore, false);
            if (status != Korv::eOk) cloneFailed = true;
            KvDbObjectId existingId, cloneId;
            Korv::ErrorStatus found = to->getIdExact(name.c_str(), existingId);
            if (found == Korv::eOk) found = to->getIdExact(temporary.c_str(), cloneId);
            if (found != Korv::eOk) {
                status = found;
            } else {
                KvDbObjectPointer<QelDbDictRecord> clone(cloneId, KvDb::kForRead);
                KvDbObjectPointer<QelDbDictRecord> existing(existingId, KvDb::kForWrite);
                if (clone.openStatus() == Korv::eOk && existing.openStatus() == Korv::eOk) {
                    (void)copyStyleData(cls, clone.object(), existing.object());
                    if (rescale) {
                        // Always true: the style scales its own lengths.
                        (void)scaleStyle(cls, existing.object(),
                                         QelScaleInfo(destination.get(), sourceUnit, destinationUnit));
                    }
                }
            }
            // Whatever happened above, the source entry gets its name back and the
            // clone leaves the working drawing, so the next name clones its own style.
            (void)from->rename(temporary.c_str(), name.c_str());
            KvDbObjectId leftOver;
            if (to->getIdExact(temporary.c_str(), leftOver) == Korv::eOk) {
                KvDbObjectPointer<KvDbDictionary> dict(destinationDict, KvDb::kForWrite);
                if (dict.openStatus() != Korv::eOk || dict->remove(leftOver) != Korv::eOk) return false;
                KvDbObjectPointer<KvDbObject> clone(leftOver, KvDb::kForWrite);
                if (clone.openStatus() != Korv::eOk) return false;
                (void)clone->erase();
            }
            continue;
        }
        // A style of a destination file: the host replaces it, then the module copies its data.
        std::unique_ptr<QelDict> reps(new QelDict(L"QEL_DISP_REPS", nullptr, destination.get()));
        std::vector<std::wstring> repsBefore;
        KvDbObjectIdArray repIds;
        const bool repsPresent = reps->isPresent() && reps->getNameList(repsBefore, repIds) == Korv::eOk;
        {
            WorkingDrawingSwitch working(destination.get());
            KvDbObjectIdArray one;
            one.append(sourceId);
            KvDbIdMapping map;
            status = map.setDestDb(destination.get());
            if (status == Korv::eOk)
                status = destination.get()->wblockCloneObjects(one, destinationDict, map, KvDb::kDrcReplace, false);
            if (status != Korv::eOk) cloneFailed = true;
            for (const auto& entry : map.pairs()) {
                KvDbObjectPointer<QelDbDictRecord> key(entry.second.key(), KvDb::kForRead);
                if (key.openStatus() != Korv::eOk) continue;
                KvDbObjectPointer<QelDbDictRecord> value(entry.second.value(), KvDb::kForWrite);
                if (value.openStatus() == Korv::eOk) (void)copyStyleData(cls, key.object(), value.object());
            }
        }
        if (repsPresent) {
            std::vector<std::wstring> repsAfter;
            KvDbObjectIdArray afterIds;
            if (reps->getNameList(repsAfter, afterIds) == Korv::eOk) {
                for (size_t k = 0; k < repsAfter.size(); ++k) {
                    if (std::find(repsBefore.begin(), repsBefore.end(), repsAfter[k]) != repsBefore.end()) continue;
                    KvDbObjectId repsDict;
                    if (reps->dictionaryId(repsDict) != Korv::eOk) break;
                    KvDbObjectPointer<KvDbDictionary> dict(repsDict, KvDb::kForWrite);
                    if (dict.openStatus() == Korv::eOk) (void)dict->remove(afterIds[static_cast<int>(k)]);
                    KvDbObjectPointer<KvDbObject> added(afterIds[static_cast<int>(k)], KvDb::kForWrite);
                    if (added.openStatus() == Korv::eOk) (void)added->erase();
                }
            }
        }
    }

    if (cloneList.length() > 0) {
        KvDbIdMapping map;
        status = map.setDestDb(destination.get());
        if (status == Korv::eOk)
            status = destination.get()->wblockCloneObjects(cloneList, destinationDict, map, mode, false);
        if (status != Korv::eOk) {
            cloneFailed = true;
        } else {
            // Blocks the destination already had are never scaled.
            KvDbObjectIdArray doneBlocks;
            for (const auto& entry : map.pairs()) {
                if (entry.second.isCloned()) continue;
                KvDbObjectPointer<KvDbObject> kept(entry.second.value(), KvDb::kForRead);
                if (kept.openStatus() == Korv::eOk && kept->isA() == KvDbBlockTableRecord::desc())
                    doneBlocks.append(entry.second.value());
            }
            WorkingDrawingSwitch working(destination.get());
            const QelScaleInfo scale(destination.get(), sourceUnit, destinationUnit);
            for (const auto& entry : map.pairs()) {
                const KvDbIdPair& pair = entry.second;
                if (pair.value().isNull() || pair.value().isErased() || !pair.isCloned()) continue;
                KvDbObjectPointer<KvDbObject> object(pair.value(), KvDb::kForRead);
                if (object.openStatus() != Korv::eOk) continue;
                if (staysBehind(object.object())) {
                    if (object->upgradeOpen() == Korv::eOk) (void)object->erase();
                    continue;
                }
                auto* record = QelDbDictRecord::cast(object.object());
                if (record == nullptr || !rescale || object->upgradeOpen() != Korv::eOk) continue;
                (void)scaleStyle(cls, record, scale);
                scaleStyleBlocks(record, scale, doneBlocks);
            }
        }
    }

    if (!destinationPath.IsEmpty()) {
        try {
            status = zeva::ui::writeDrawingFile(destination.get(), destinationPath);
        } catch (...) {
            status = Korv::eNotApplicable;
        }
    }
    return status == Korv::eOk && !cloneFailed;
}
