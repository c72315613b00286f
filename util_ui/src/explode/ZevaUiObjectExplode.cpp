/// \file The explode of a list of objects into plain entities, each object treated by its class:
/// drawn through an explode stream, converted by the host or the areas service, left as it is or
/// dropped; 2D solids and traces as solid hatches; the explode of a selection for the detach.
#include <cmath>
#include <memory>

#include "ZevaBaseDb/QzDbDimensionUtils.h"
#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/ZevaIfAreas.h"
#include "ZevaUtilUi/ZevaUiConversionJob.h"
#include "ZevaUtilUi/ZevaUiExplodeStream.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdDisplay.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvge/KvGePoint2d.h"
#include "kvrx/KvRxObject.h"
#include "qelarch/QelDbDimensionGroup.h"
#include "qelbase/QelDbAnchor.h"
#include "qelbase/QelDbGeo.h"
#include "qeldisplay/QelDbDispRep.h"
#include "qeldisplay/QelDispRepManager.h"

namespace {

// The host's class of the name; null when the host has none.
const KvRxClass* objectExplodeClass(const wchar_t* name) { return kvrxFindKvRxClass(name); }

bool isExactly(const KvDbObject* object, const wchar_t* name) {
    const KvRxClass* cls = objectExplodeClass(name);
    return cls != nullptr && object->isA() == cls;
}

// Sets the working database for the lifetime of the scope and puts the one before back.
class WorkingDatabaseScope {
public:
    explicit WorkingDatabaseScope(KvDbDatabase* db) : mBefore(kvdbHostApplicationServices()->workingDatabase()) {
        kvdbHostApplicationServices()->setWorkingDatabase(db);
    }
    ~WorkingDatabaseScope() { kvdbHostApplicationServices()->setWorkingDatabase(mBefore); }
    WorkingDatabaseScope(const WorkingDatabaseScope&) = delete;
    WorkingDatabaseScope& operator=(const WorkingDatabaseScope&) = delete;

private:
    KvDbDatabase* mBefore;
};

// The areas service, looked up at each use: a kept pointer would outlive a module that unloads.
ZevaIfAreas* objectExplodeAreas() { return queryIfAreas(); }

} // namespace

QelDbDispRepConfig* ZevaUiConversionJob::openDisplayConfiguration(KvDbDatabase* db) {
    if (db == nullptr) return nullptr;
    const KvDbObjectId id = QelDispRepManager::currentConfiguration(db);
    if (id.isNull()) return nullptr;
    QelDbDispRepConfig* config = nullptr;
    if (kvdbOpenObject(config, id, KvDb::kForRead) != Korv::eOk) return nullptr;
    return config;
}

Korv::ErrorStatus ZevaUiConversionJob::openViewDisplaySet(KvDbDatabase* db, QelDbDispRepSet*& set) {
    set = nullptr;
    QelDbDispRepConfig* config = openDisplayConfiguration(db);
    if (config == nullptr) return Korv::eNothingThere;
    const KvGeVector3d view = QelDispRepManager::currentViewDirection();
    const KvDbObjectId setId = config->getDisplayRepSet(view, view);
    config->close();
    return kvdbOpenObject(set, setId, KvDb::kForRead);
}

bool ZevaUiConversionJob::isShownInView(const KvRxClass* objectClass, KvDbDatabase* db) {
    QelDbDispRepSet* set = nullptr;
    if (objectClass == nullptr || openViewDisplaySet(db, set) != Korv::eOk) return false;
    bool shown = false;
    for (KvDbObjectId repId : set->dispReps()) {
        QelDbDispRep* rep = nullptr;
        if (kvdbOpenObject(rep, repId, KvDb::kForRead) != Korv::eOk) continue;
        shown = rep->worksWith() == objectClass;
        rep->close();
        if (shown) break;
    }
    set->close();
    return shown;
}

bool ZevaUiConversionJob::hasPartsOffNeglectedLayers(const KvDbObject* object) const {
    const auto offNeglected = [this](const KvDbEntity* entity) { return neglectedLayers.count(entity->layer()) == 0; };
    if (const QelDbGeo* geo = QelDbGeo::cast(object); geo != nullptr && !geo->anchorId().isNull()) {
        QelDbAnchor* anchor = nullptr;
        if (geo->openAnchor(anchor, KvDb::kForRead) != Korv::eOk) return false;
        const KvDbObjectIdArray tied = anchor->tiedObjects();
        geo->closeAnchor(anchor);
        for (int i = 0; i < tied.length(); ++i) {
            KvDbEntity* part = nullptr;
            if (tied[i] == object->objectId() || kvdbOpenObject(part, tied[i], KvDb::kForRead) != Korv::eOk) continue;
            const bool found = hasPartsOffNeglectedLayers(part) || offNeglected(part);
            part->close();
            if (found) return true;
        }
        return false;
    }
    if (!isExactly(object, L"QelDbDimensionGroup")) return false;
    // The entities the group is shown by are those of its explode.
    KvArray<void*> shownBy;
    if (static_cast<const KvDbEntity*>(object)->explode(shownBy) != Korv::eOk) return false;
    bool found = false;
    for (int i = 0; i < shownBy.length(); ++i) {
        auto* entity = static_cast<KvDbEntity*>(shownBy[i]);
        if (!found && !isExactly(entity, L"KvDbPoint") && offNeglected(entity)) found = true;
        delete entity;
    }
    return found;
}

Korv::ErrorStatus ZevaUiConversionJob::solidToHatch(const KvDbEntity* solid, ZevaUiOutputMap& outputMap) {
    const KvDbSolid* corners = solid != nullptr ? KvDbSolid::cast(solid) : nullptr;
    if (corners == nullptr) return Korv::eBadInput;
    KvArray<KvGePoint2d> outline;
    KvGePoint2d third;
    for (int i = 0; i < 4; ++i) {
        KvGePoint3d p;
        if (corners->getPointAt(i, p) != Korv::eOk) continue;
        const KvGePoint2d q(p.x, p.y);
        if (i == 3 && outline.length() >= 3 && q.isEqualTo(third)) continue;
        if (outline.length() > 0 && q.distanceTo(outline.last()) < 1e-5) continue;
        if (i == 2) third = q;
        outline.append(q);
    }
    if (outline.length() == 4) std::swap(outline[2], outline[3]);
    if (outline.length() == 0) return Korv::eOk;
    outline.append(outline.first());

    if (outline.length() >= 4) {
        auto hatch = std::make_unique<KvDbHatch>();
        KvArray<double> bulges;
        for (int i = 0; i < outline.length(); ++i) bulges.append(0.0);
        ZevaUiExplodeStream::takeProperties(hatch.get(), solid);
        if (hatch->setNormal(KvGeVector3d::kZAxis) == Korv::eOk &&
            hatch->setPattern(KvDbHatchDefs::kPreDefined, L"SOLID") == Korv::eOk &&
            hatch->appendLoop(KvDbHatchDefs::kExternal | KvDbHatchDefs::kPolyline, outline, bulges) == Korv::eOk &&
            hatch->evaluateHatch() == Korv::eOk)
            outputMap.emplace(KvDbObjectId(), hatch.release());
    }
    for (int i = 0; i + 1 < outline.length(); ++i) {
        auto* line = new KvDbLine(KvGePoint3d(outline[i].x, outline[i].y, 0.0),
                                  KvGePoint3d(outline[i + 1].x, outline[i + 1].y, 0.0));
        ZevaUiExplodeStream::takeProperties(line, solid);
        outputMap.emplace(KvDbObjectId(), line);
    }
    return Korv::eOk;
}

Korv::ErrorStatus ZevaUiConversionJob::explodeEntities(KvDbDatabase* source, KvDbDatabase* target,
                                                       std::vector<KvDbObjectId>& ids, ZevaUiOutputMap& outputMap,
                                                       bool keyByNull, bool facesAsLines, bool baseDrawing) {
    if (source == nullptr || target == nullptr) return Korv::eBadInput;
    QelDbDispRepConfig* config = openDisplayConfiguration(source);
    if (config == nullptr) return Korv::eNothingThere;
    const KvGeVector3d view = QelDispRepManager::currentViewDirection();
    const KvDbObjectId viewSet = config->getDisplayRepSet(view, view);
    config->close();

    const int mode = settings.mode;
    auto stream = std::make_unique<ZevaUiExplodeStream>(source, this, &outputMap, outputKind != kDxfOrSelection,
                                                        facesAsLines, !keyByNull, baseDrawing);
    stream->pushTransform(KvGeMatrix3d::kIdentity);
    stream->pushDisplaySet(viewSet);

    const KvRxClass* roomClasses[] = {objectExplodeClass(L"ZevaDbAreaRoom"), objectExplodeClass(L"ZevaDbRoomGroup"),
                                      objectExplodeClass(L"ZevaDbFloorArea")};
    const KvRxClass* cameraClass = objectExplodeClass(L"KvDbCamera");
    const KvRxClass* lightClass = objectExplodeClass(L"KvDbLight");
    const KvRxClass* spaceClasses[] = {objectExplodeClass(L"QelDbSpace"), objectExplodeClass(L"QelDbZone")};
    const auto fileUnderNull = [&](KvDbEntity* entity) { outputMap.emplace(KvDbObjectId(), entity); };

    for (size_t index = 0; index < ids.size();) {
        ++objectCount;
        (void)kvedSetStatusBarProgressMeterPos(objectCount);
        KvDbEntity* object = nullptr;
        if (kvdbOpenObject(object, ids[index], KvDb::kForWrite) != Korv::eOk) {
            ++index;
            continue;
        }
        const KvRxClass* cls = object->isA();
        bool leftOut = settings.neglectFrozenLayers && neglectedLayers.count(object->layer()) != 0;
        if (leftOut && mode == 1 && !baseDrawing && hasPartsOffNeglectedLayers(object)) leftOut = false;
        bool keep = true;     // stays in the list
        bool counted = false; // counts as converted
        if (leftOut || object->visibility() != 0) {
            keep = false;
        } else if (mode == 1 && (isExactly(object, L"ZevaDbMText") || isExactly(object, L"ZevaDbSymLine") ||
                                 isExactly(object, L"ZevaDbDetailMarker") ||
                                 (cls != nullptr && (cls == spaceClasses[0] || cls == spaceClasses[1])))) {
            keep = false;
        } else if (mode == 1 && isExactly(object, L"QelDbDimensionGroup") &&
                   QelDbDimensionGroup::cast(object)->isLeftUnchangedByManualConversion()) {
            // Nothing to measure gives no manual dimensions: in place it stays, or it would be lost.
            keep = false;
        } else if (isExactly(object, L"QelDbDimensionGroup") && (mode == 1 || mode == 2)) {
            KvArray<void*> produced;
            if (mode == 1) {
                (void)QzDbDimensionUtils::convertQelDimToManualQelDim(object, produced);
            } else {
                WorkingDatabaseScope working(source);
                (void)object->explode(produced);
            }
            for (int i = 0; i < produced.length(); ++i) {
                auto* entity = static_cast<KvDbEntity*>(produced[i]);
                // The host's dimensions measure as drawn: the factor of each is 1.
                if (mode == 2 && KvDbDimension::cast(entity) != nullptr) dimensionFactors[entity] = 1.0;
                fileUnderNull(entity);
            }
            counted = true;
        } else if (convertRooms && cls != nullptr &&
                   (cls == roomClasses[0] || cls == roomClasses[1] || cls == roomClasses[2])) {
            if (isShownInView(cls, source)) {
                if (cls == roomClasses[0])
                    if (ZevaIfAreas* areas = objectExplodeAreas()) (void)areas->convertToManual(object);
                ++convertedCount;
            }
            keep = false;
        } else if (isExactly(object, L"KvDb3dSolid")) {
            // A solid the host cannot break down stays as it is: erasing it in place would lose it.
            KvArray<void*> produced;
            if (object->explode(produced) == Korv::eOk && produced.length() > 0) {
                for (int i = 0; i < produced.length(); ++i) {
                    auto* entity = static_cast<KvDbEntity*>(produced[i]);
                    if (stream->planView())
                        ZevaUiExplodeStream::flattenEntity(entity, ZevaUiExplodeStream::planProjection(), false);
                    fileUnderNull(entity);
                }
                counted = true;
            } else {
                for (int i = 0; i < produced.length(); ++i) delete static_cast<KvDbEntity*>(produced[i]);
                keep = false;
            }
        } else if (isExactly(object, L"KvDbSolid") || isExactly(object, L"KvDbTrace")) {
            (void)solidToHatch(object, outputMap);
            counted = true;
        } else if (cameraClass != nullptr && cls == cameraClass) {
            // In place the camera stays; elsewhere it gives nothing and stays listed.
            keep = mode != 1;
            counted = mode != 1;
        } else if (lightClass != nullptr && cls == lightClass) {
            const bool wanted = (mode == 1 && settings.saveFormat >= 64) || (mode == 3 && settings.saveFormat >= 65);
            if (wanted) {
                KvRxObject* copy = object->clone();
                if (copy != nullptr && copy->isA() == lightClass)
                    fileUnderNull(static_cast<KvDbEntity*>(copy)); // a light is an entity
                else delete copy;
            }
            keep = false;
        } else {
            WorkingDatabaseScope working(source);
            const size_t before = outputMap.size();
            stream->stream(object, true);
            // Only what drew something is converted; the rest is named in the report.
            counted = outputMap.size() > before;
            if (!counted && cls != nullptr) ++notDrawn[cls->name()];
        }
        if (counted) ++convertedCount;
        object->close();
        if (keep) ++index;
        else ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(index));
    }

    stream->popDisplaySet();
    stream->popTransform();

    if (settings.neglectFrozenLayers && mode != 1)
        for (auto it = outputMap.begin(); it != outputMap.end();) {
            if (neglectedLayers.count(it->second->layer()) != 0) {
                delete it->second;
                it = outputMap.erase(it);
            } else {
                ++it;
            }
        }
    return Korv::eOk;
}

Korv::ErrorStatus ZevaUiConversionJob::explodeSelection(std::vector<KvDbObjectId>& ids, ZevaUiOutputMap& outputMap) {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return Korv::eNoDrawing;
    const JnUi2DConversionData kept = settings;
    const int keptKind = outputKind;
    const bool keptRooms = convertRooms;
    settings.mode = 3;
    settings.neglectFrozenLayers = true;
    outputKind = kDxfOrSelection;
    convertRooms = false;
    resetClassSets();

    if (Korv::ErrorStatus es = kvDocManager()->lockDocument(kvDocManager()->curDocument()); es != Korv::eOk) return es;
    for (const wchar_t* name : {L"KvDb3dSolid", L"KvDbSolid", L"KvDbTrace"}) removeCopiedClass(name);
    (void)collectFrozenLayers(db);
    (void)setLayerStates(true, db);
    const Korv::ErrorStatus es = explodeEntities(db, db, ids, outputMap, false, true, true);
    (void)setLayerStates(false, db);
    (void)kvDocManager()->unlockDocument(kvDocManager()->curDocument());
    if (es == Korv::eOk) {
        settings = kept;
        outputKind = keptKind;
        convertRooms = keptRooms;
    }
    return es;
}
