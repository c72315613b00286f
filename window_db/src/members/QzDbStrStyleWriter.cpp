/// \file Writing member style data into host member styles: the parametric writers build the
/// member body, cut it into node-shape profiles and write the components between them; free
/// components are copied; materials, stored values and the display priority follow.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ZevaBaseDb/QzDbStrStyleData.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaWindowDb/QzDbStrStyleManagerImp.h"
#include "QzDbStrStylePlans.h"
#include "ZevaWindowDb/QzStructureShape.h"
#include "ZevaWindowDb/QzStructureType.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbObject.h"
#include "kvdb/resbuf.h"
#include "qelarch/QelArchGeometry.h"
#include "qelarch/QelDbMaterialDef.h"
#include "qelarch/QelDbStyles.h"
#include "qelbase/QelDict.h"
#include "qelbase/QelObjRelGraph.h"
#include "qelbase/QelRmCString.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"
#include "volumod/Body.h"

using strplan::WriterPlan;
using strplan::WriterComponent;
using strplan::WriterProfiles;

namespace {

constexpr const wchar_t* kPreviewStyleName = L"Sfbmo383";
constexpr const wchar_t* kStoredValuesKey = L"ZINTARELX2000_PROPS";
constexpr const wchar_t* kMaterialDefs = L"QEL_MATERIAL_DEFS";
constexpr const wchar_t* kProfileDefs = L"QEL_PROFILE_DEFS";

KvDbDatabase* writerDrawing() {
    auto* services = kvdbHostApplicationServices();
    return services ? services->workingDatabase() : nullptr;
}


} // namespace

// ---- node shapes ------------------------------------------------------------------------------

Korv::ErrorStatus QzDbStrStyleManagerImp::writeNodeShape(const CString& name, QelGeProfile* profile, KvDbObjectId& id,
                                                         const KvDbObjectId& owner) {
    QelDict shapes(QelsDbMemberNodeShape::dictionaryKey(), QelsDbMemberNodeShape::desc(), writerDrawing());
    const std::unique_ptr<QelGeProfile> owned(profile);
    if (name.IsEmpty() || profile == nullptr) return Korv::eBadInput;
    if (!shapes.isUsable()) return Korv::eNotApplicable;
    id = KvDbObjectId();
    // The rings in reverse order.
    QelGeProfile reversed;
    for (int i = profile->numRings() - 1; i >= 0; --i) reversed.takeRing(*profile->ringAt(i));
    *profile = reversed;
    CString key = name;
    const KvDbObjectId existing = shapes.getAt(key);
    // A same-named shape another member style uses stays as it is: this style's shape is then
    // filed as a new anonymous entry instead of silently changing the other style.
    if (!existing.isNull() && strplan::memberStyleUsers(existing, nullptr, owner) > 0) key = L"*";
    if (key != L"*" && !existing.isNull()) {
        QelsDbMemberNodeShape* shape = nullptr;
        if (Korv::ErrorStatus es = kvdbOpenObject(shape, existing, KvDb::kForWrite); es != Korv::eOk) return es;
        Korv::ErrorStatus es = shape->setProfile(2, *profile);
        if (es == Korv::eOk) es = shape->setProfile(1, *profile);
        if (es == Korv::eOk) es = shape->setProfile(0, *profile);
        shape->close();
        id = existing;
        return es;
    }
    auto* shape = new (std::nothrow) QelsDbMemberNodeShape;
    if (shape == nullptr) return Korv::eOutOfMemory;
    Korv::ErrorStatus es = Korv::eOk;
    for (int level : {2, 1, 0})
        if (es == Korv::eOk) es = shape->setProfile(level, *profile);
    if (es == Korv::eOk) es = shapes.addNewRecord(key, shape, id);
    if (es != Korv::eOk) {
        delete shape;
        id = KvDbObjectId();
    }
    return es;
}

Korv::ErrorStatus QzDbStrStyleManagerImp::createNodeShapes(const CString& name, const QzArray<KvGePlane>& planes,
                                                           const Volumod::Body& body, KvDbObjectIdArray& ids) {
    if (name.IsEmpty() || planes.GetSize() == 0 || body.isNull() || !body.isValid()) return Korv::eBadInput;
    ids = KvDbObjectIdArray();
    WriterProfiles profiles;
    if (Korv::ErrorStatus es = sectionProfiles(body, planes, profiles.list); es != Korv::eOk)
        return es == Korv::eOutOfMemory ? es : Korv::eNotApplicable;
    for (INT_PTR i = 0; i < profiles.list.GetSize(); ++i) {
        CString shapeName = name;
        if (name != L"*") shapeName.Format(L"%s_%d", static_cast<const wchar_t*>(name), static_cast<int>(i));
        KvDbObjectId id;
        QelGeProfile* profile = profiles.list[i];
        profiles.list[i] = nullptr; // the node shape's now
        if (writeNodeShape(shapeName, profile, id, KvDbObjectId()) != Korv::eOk) {
            if (ids.length() > 0) (void)purgeNodeShapes(ids);
            ids = KvDbObjectIdArray();
            return Korv::eNotApplicable;
        }
        ids.append(id);
    }
    return Korv::eOk;
}

// ---- the common filing step ------------------------------------------------------------------

namespace {

// The working state of one applyStyleData call.
struct WriterJob {
    QelsDbMemberStyle* style = nullptr;
    KvDbDatabase* db = nullptr;
    KvDbObjectIdArray materials;
    KvDbObjectIdArray oldShapes; // the node shapes the style used before
    bool purgeOld = true;
};

// Pads the material list to `count` entries with its first (the drawing's default when empty).
Korv::ErrorStatus writerPadMaterials(KvDbObjectIdArray& materials, int count) {
    if (materials.length() == 0) {
        KvDbDatabase* db = writerDrawing();
        if (db == nullptr) return Korv::eNoDrawing;
        materials.append(QelDbMaterialDef::defaultId(db));
    }
    while (materials.length() < count) materials.append(materials[0]);
    return Korv::eOk;
}

} // namespace

namespace {

// Files the plan's node shapes and writes its components into the style.
Korv::ErrorStatus writerFile(QzDbStrStyleManagerImp& m, WriterPlan& plan, const CString& name, WriterJob& job) {
    // Only now that the body and its cuts exist are the old node shapes given up: a failing
    // engine or cut leaves the style and its shapes as they were.
    // Old shapes still listed (kept by another style, or not purged at all when the record comes
    // from another drawing) keep their names: the new ones are filed anonymously beside them.
    if (job.purgeOld && job.oldShapes.length() > 0) (void)m.purgeNodeShapes(job.oldShapes);
    const bool anonymous = job.oldShapes.length() > 0;
    KvDbObjectIdArray made;
    std::vector<KvDbObjectId> ids(plan.shapes.size());
    for (size_t i = 0; i < plan.shapes.size(); ++i) {
        QelGeProfile* profile = plan.shapes[i];
        plan.shapes[i] = nullptr;
        if (profile == nullptr) continue;
        CString shapeName = name;
        if (anonymous) shapeName = L"*";
        else if (plan.indexedNames) shapeName.Format(L"%s_%d", static_cast<const wchar_t*>(name), static_cast<int>(i));
        if (Korv::ErrorStatus es = m.writeNodeShape(shapeName, profile, ids[i], job.style->objectId());
            es != Korv::eOk) {
            for (size_t k = i + 1; k < plan.shapes.size(); ++k) delete plan.shapes[k], plan.shapes[k] = nullptr;
            if (made.length() > 0) (void)m.purgeNodeShapes(made);
            return es;
        }
        made.append(ids[i]);
    }
    if (Korv::ErrorStatus es = writerPadMaterials(job.materials, plan.materials); es != Korv::eOk) return es;
    // The style's components become the plan's.
    while (job.style->numMemberComponents() > 0)
        if (Korv::ErrorStatus es = job.style->removeMemberComponentAt(0); es != Korv::eOk) return es;
    for (size_t k = 0; k < plan.components.size(); ++k) {
        const WriterComponent& c = plan.components[k];
        CString text;
        text.Format(L"%d", static_cast<int>(k));
        const KvDbObjectId material =
            static_cast<int>(k) < job.materials.length() ? job.materials[static_cast<int>(k)] : job.materials[0];
        if (Korv::ErrorStatus es =
                m.createComponent(job.style, text, ids[static_cast<size_t>(c.start)], ids[static_cast<size_t>(c.end)],
                                  c.startOffset, c.endOffset, c.startRelativeEnd, c.endRelativeEnd, material);
            es != Korv::eOk)
            return es;
    }
    return Korv::eOk;
}

} // namespace

namespace {

// Whether the style is the one filed as the temporary preview style (a look-up by name, not a
// walk of the dictionary for the style's own name).
bool writerIsPreviewStyle(const QelsDbMemberStyle* style) {
    if (style->objectId().isNull() || style->database() == nullptr) return false;
    const QelDict styles(qelarch::styleDictionaryName(QelsDbMemberStyle::desc()), QelsDbMemberStyle::desc(),
                         style->database());
    KvDbObjectId preview;
    return styles.getIdExact(kPreviewStyleName, preview) == Korv::eOk && preview == style->objectId();
}

} // namespace

Korv::ErrorStatus QzDbStrStyleManagerImp::applyStyleData(KvDbObject* object, const QzDbStrStyleData& data) {
    if (object == nullptr) return Korv::eBadInput;
    auto* style = QelsDbMemberStyle::cast(object);
    if (style == nullptr) return Korv::eWrongClass;
    if (!style->isWriteEnabled()) return Korv::eNeedsWriteOpen;
    WriterJob job;
    job.style = style;
    job.db = style->database() != nullptr ? style->database() : writerDrawing();
    if (job.db == nullptr) return Korv::eNoDrawing;
    // Node shapes and default materials go into the style's own drawing.
    const strplan::WorkingDrawingGuard guard(job.db);
    (void)style->setDescription(data.description);

    KvArray<int> indices;
    QelRmCStringArray names;
    // A style without components lists none: handled just below.
    (void)style->getMaterialComponents(indices, names, job.materials);
    const bool preview = writerIsPreviewStyle(style);
    if (job.materials.length() == 0 || preview) {
        job.materials = KvDbObjectIdArray();
        if (data.components.GetSize() > 0) {
            for (INT_PTR i = 0; i < data.components.GetSize(); ++i) job.materials.append(data.components[i].materialId);
        } else {
            job.materials.append(QelDbMaterialDef::defaultId(job.db));
        }
    }
    for (int i = 0; i < job.materials.length(); ++i)
        if (!job.materials[i].isNull() && job.materials[i].database() != job.db)
            job.materials[i] = QelDict::copyDefinition(job.db, kMaterialDefs, job.materials[i], true);
    for (int i = 0; i < style->numMemberComponents(); ++i)
        for (int which : {0, 1}) {
            const KvDbObjectId shape = style->memberComponent(i)->shapeEntry(which);
            if (!shape.isNull() && !job.oldShapes.contains(shape)) job.oldShapes.append(shape);
        }

    if (data.memberType == QzDbStructureStyleData::kFreeComponents) {
        while (style->numMemberComponents() > 0) (void)style->removeMemberComponentAt(0); // a valid position
        for (INT_PTR j = 0; j < data.components.GetSize(); ++j)
            if (Korv::ErrorStatus es = setComponent(style, data.components[j]); es != Korv::eOk) return es;
    } else {
        job.purgeOld = !(style->database() != nullptr && data.components.GetSize() > 0 &&
                         data.components[0].materialId.database() != style->database());
        WriterPlan plan;
        if (Korv::ErrorStatus es = strplan::buildStylePlan(*this, data, plan); es != Korv::eOk) return es;
        if (!plan.shapes.empty()) {
            if (Korv::ErrorStatus filed = writerFile(*this, plan, data.name, job); filed != Korv::eOk) return filed;
        }
    }

    if (style->database() != nullptr) {
        // Materials and node shapes of another drawing are brought into the style's.
        for (int i = 0; i < style->numMemberComponents(); ++i) {
            const KvDbObjectId material = style->memberComponentMaterial(i);
            if (!material.isNull() && material.database() != style->database()) {
                const KvDbObjectId copy = QelDict::copyDefinition(style->database(), kMaterialDefs, material, true);
                if (!copy.isNull()) (void)style->setMemberComponentMaterial(i, copy);
            }
            for (int which : {0, 1}) {
                const KvDbObjectId shape = style->memberComponent(i)->shapeEntry(which);
                if (shape.isNull() || shape.database() == style->database()) continue;
                const KvDbObjectId copy =
                    QelDict::copyDefinition(style->database(), QelsDbMemberNodeShape::dictionaryKey(), shape, false);
                if (copy.isNull()) continue;
                QelsMemberEndShape end = style->memberComponent(i)->ends[which];
                end.setNodeShape(copy);
                (void)style->setMemberEndShape(i, which, end);
            }
        }
    }

    // Stored values: the priority stored before stays with them; the record's goes to the
    // priorities module.
    QzDbStrStyleData stored;
    // A style that holds no stored values yet starts from the default priority; the style itself
    // is rewritten above, so a refused read must not end the write halfway.
    (void)stored.getNewData(style);
    const uint16_t keptPriority = stored.priority;
    stored.copyFrom(data);
    stored.priority = keptPriority;
    if (!stored.customProfileId.isNull() && stored.customProfileId.database() != job.db)
        stored.customProfileId = QelDict::copyDefinition(job.db, kProfileDefs, stored.customProfileId, true);
    if (!style->objectId().isNull()) {
        resbuf* list = nullptr;
        stored.buildNewDataList(list);
        if (list != nullptr) {
            KvDbObject* target = style;
            (void)QzVoDRecordManager::instance().setXRecordAt(target, 0, list, kStoredValuesKey);
            kvutRelRb(list);
        }
    }
    ZevaIfPriorities* priorities = queryIfPriorities();
    if (priorities != nullptr) (void)priorities->setObjPriority(style, data.priority);
    (void)style->update();
    return Korv::eOk;
}
