/// \file The roof-region helpers of the plan representations.
#include "disp_reps/ZpRoofComponents.h"

#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaPrioritiesDb/JnDbRoofReprDataManager.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelDbMaterialDef.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelStreamTests.h"
#include "qelbase/KvGiClipBoundary.h"
#include "qelbase/QelDict.h"
#include "qelbase/QelStreamKorv.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDispComp.h"

namespace zp {
bool isDormerWall(const QelDbWall* wall) {
    ZevaIfDormex* roofs = wall != nullptr ? queryIfDormex() : nullptr;
    return roofs != nullptr && roofs->isDormerWall(wall);
}

bool isDormerWall(const KvDbObjectId& wallId) {
    if (wallId.isNull()) return false;
    QelDbWall* wall = nullptr;
    if (kvdbOpenObject(wall, wallId, KvDb::kForRead) != Korv::eOk) return false;
    const bool dormer = isDormerWall(wall);
    wall->close();
    return dormer;
}

DormerWallSwitch::DormerWallSwitch(bool inDormerWall) : mActive(inDormerWall) {
    if (mActive) JnDbRoofReprDataManager::instance().setIgnoreDormers(false);
}

DormerWallSwitch::~DormerWallSwitch() {
    if (mActive) JnDbRoofReprDataManager::instance().setIgnoreDormers(true);
}

bool drawsUnderGermanRoofs(QelStreamKorv* stream) {
    if (stream == nullptr) return false;
    if (qelarch::isCollectingStreamTest(stream) || qelarch::isSpecialStreamTest(stream)) return false;
    return JnDbRoofReprDataManager::instance().isGermanRepOn();
}

bool drawsAfterGermanRoofs(QelStreamKorv* stream, const KvDbEntity* entity) {
    return entity != nullptr && drawsUnderGermanRoofs(stream) &&
           JnDbRoofReprDataManager::instance().hasRepAccToGermanStd(entity->objectId());
}

KvDbObjectId byBlockLinetypeOf(const KvDbEntity* entity) {
    KvDbDatabase* db = entity != nullptr ? entity->database() : nullptr;
    return db != nullptr ? db->byBlockLinetype() : KvDbObjectId();
}

const QelDispCompEnt* resolveMaterialComponent(const KvDbObjectId& material, QelStreamKorv* stream,
                                               const QelDispCompEnt* component,
                                               std::unique_ptr<QelDispCompEnt>& holder) {
    if (component == nullptr || !component->isByMaterial()) return component;
    holder.reset();
    // The stream answers the material's display properties while the material is pushed; a
    // caller without a stream asks a plain one.
    QelStreamKorv plain;
    QelStreamKorv* asked = stream != nullptr ? stream : &plain;
    asked->pushMaterial(material);
    const KvDbObjectId propsId = asked->materialDisplayProps();
    asked->popMaterials(1);
    QelDbDispProps* props = nullptr;
    if (propsId.isNull() || kvdbOpenObject(props, propsId, KvDb::kForRead) != Korv::eOk) return nullptr;
    // The material's plan line is the first line component of its display properties; the
    // copy outlives the properties, which are closed at once.
    for (int i = 0; i < props->numComponents() && holder == nullptr; ++i)
        if (const auto* line = QelDispCompEnt::cast(props->componentAt(i)))
            holder.reset(static_cast<QelDispCompEnt*>(line->clone()));
    props->close();
    return holder.get();
}

std::vector<KvDbObjectId> materialIdsByName(KvDbDatabase* db, const std::vector<std::wstring>& names) {
    return qelarch::materialIdsByName(db, names);
}


void applyByBlockProperties(const QelDispCompEnt* source, QelDispCompEnt* target, const KvDbObjectId& byBlockLinetype) {
    if (source == nullptr || target == nullptr) return;
    if (target->color().isByBlock()) (void)target->setColor(source->color());
    if (target->lineWeight() == -2) (void)target->setLineWeight(source->lineWeight());
    if (!byBlockLinetype.isNull() && target->linetypeId() == byBlockLinetype)
        (void)target->setLinetypeId(source->linetypeId());
}

void applyByBlockProperties(const QelDispCompEnt* source, QelDispCompEnt* target) {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    applyByBlockProperties(source, target, db != nullptr ? db->byBlockLinetype() : KvDbObjectId());
}

void drawInRoofRegions(QelStreamKorv* stream, const KvDbEntity* entity, const std::function<void(bool)>& drawHost,
                       const std::function<void(const ZevaDbDispPropsGermanRoofPlan&)>& takeRoof,
                       const std::function<void()>& leaveRoofs, bool wholeWithoutRoofs) {
    JnDbRoofReprDataManager& roofs = JnDbRoofReprDataManager::instance();
    JnClipBoundaries regions, outside;
    JnRoofPlanPropsList settings;
    // None found is handled below: the object is drawn whole.
    (void)roofs.getAllRoofClipBoundaries(regions, settings);
    if (regions.GetSize() > 0 || !wholeWithoutRoofs) roofs.computeClipBoundariesOutsideRoofs(entity, regions, outside);
    if (regions.GetSize() == 0 && (wholeWithoutRoofs || outside.GetSize() == 0)) {
        // Nothing came back: the object is drawn as it is rather than not at all.
        drawHost(false);
        roofs.deleteObjectList(settings);
        return;
    }
    for (int i = 0; i < outside.GetSize(); ++i) {
        stream->pushClipBoundary(&outside[i]);
        drawHost(true);
        stream->popClipBoundary();
    }
    bool tookRoof = false;
    for (int i = 0; i < regions.GetSize() && i < settings.GetSize(); ++i) {
        if (settings[i] == nullptr) continue;
        takeRoof(*settings[i]);
        tookRoof = true;
        stream->pushClipBoundary(&regions[i]);
        drawHost(true);
        stream->popClipBoundary();
    }
    if (tookRoof) leaveRoofs();
    roofs.deleteObjectList(settings);
}
} // namespace zp
