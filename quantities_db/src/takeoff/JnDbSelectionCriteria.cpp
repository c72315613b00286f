/// \file Selection by criteria: the objects of each selected building-part
/// type, kept by layer, story, refurbishment classification and properties.
#include <cmath>
#include <memory>

#include "SelectionSupport.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaQuantitiesDb/JnDbSelectionManager.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvge/KvGeTol.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelproject/QelProjectDrawings.h"

namespace {
using Classification = JnDbSelectionData::RefurbishClassification;

// The host classes each building-part type collects (none for 2D elements).
const wchar_t* collectedClass(int type) {
    static const wchar_t* const names[] = {L"QelDbWall",
                                           L"QelDbCurtainWallLayout",
                                           L"QelDbCurtainWallUnit",
                                           L"QelDbWindow",
                                           L"QelDbDoor",
                                           L"QelDbOpening",
                                           L"QelDbWindowAssembly",
                                           L"QelsDbMember",
                                           L"QelsDbMember",
                                           L"QelDbSlab",
                                           L"QelDbStair",
                                           L"QelDbRailing",
                                           L"QelDbRoof",
                                           L"QelDbRoofSlab",
                                           L"QelDbMassElem",
                                           L"QelDbMassElem",
                                           L"QelDbMassGroup",
                                           L"QelDbMvBlockRef",
                                           L"KvDbBlockReference",
                                           nullptr,
                                           L"QelDbMassElem",
                                           L"QelDbMassElem"};
    return type >= 0 && type < ZevaDbBuildPartsRange::kTypes ? names[type] : nullptr;
}

// Columns (type 7) are members of member type 1, beams (type 8) of the others;
// a member that does not open stays.
void keepMembersOfType(QzArray<QzDbObjectId>& ids, int type) {
    (void)zq::takeoff::filterIds(ids, [type](const QzDbObjectId& id) {
        QelsDbMember* member = nullptr;
        if (kvdbOpenObject(member, id.getId(), KvDb::kForRead) != Korv::eOk) return zq::takeoff::Verdict::kKeep;
        const bool column = member->memberType() == QelsDbMember::kColumn;
        member->close();
        return column == (type == 7) ? zq::takeoff::Verdict::kKeep : zq::takeoff::Verdict::kDrop;
    });
}

// The service's classification query answers in the selection's numbering already (it
// maps the state 1 to 0, 0 to 1, 2 to 2 and any other state to 3); an answer outside
// 0..3 counts as 3.
Classification classificationOf(int code) { return Classification(code >= 0 && code <= 3 ? code : 3); }

// For a wall or slab whose style opens: whether the service lists components
// of the style, and whether it lists all of them.
struct StyleComponents {
    bool known = false;
    bool any = false;
    bool all = false;
};

StyleComponents styleComponents(ZevaIfRefurbish* service, const KvDbObject* object) {
    StyleComponents out;
    const QelDbGeo* geo = QelDbWall::cast(object);
    if (geo == nullptr) geo = QelDbSlab::cast(object);
    if (geo == nullptr) geo = QelDbRoofSlab::cast(object);
    if (geo == nullptr) return out;
    KvDbObject* style = nullptr;
    if (kvdbOpenObject(style, geo->styleId(), KvDb::kForRead) != Korv::eOk) return out;
    size_t count = 0;
    if (const auto* w = QelDbWallStyle::cast(style)) count = w->wallComponents().size();
    else if (const auto* sl = QelDbSlabStyle::cast(style)) count = sl->slabComponents().size();
    else if (const auto* rs = QelDbRoofSlabStyle::cast(style)) count = rs->slabComponents().size();
    KvArray<int> first, second;
    // Without the refurbishment module the lists stay empty: no component is in a refurbishment state.
    (void)service->getComponentLists(style, first, second);
    out.known = true;
    out.any = first.length() > 0;
    out.all = static_cast<size_t>(first.length()) == count;
    style->close();
    return out;
}

bool contains(const QzArray<QelRmCString>& list, const std::wstring& text) {
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        if (list[i].GetString() == text) return true;
    return false;
}
} // namespace

bool JnDbSelectionManagerImp::doSelectionByCriteria(QzArray<QzDbObjectId>& ids, const ZevaDbSelection* record) {
    if (record == nullptr) return false;
    KvRxClass* roofWindow = zq::takeoff::hostClass(L"ZevaDbRoofWindow");
    const QzArray<JnBPSelection> parts = record->buildPartsArray();
    if (parts.GetSize() == 0) return false;
    for (INT_PTR e = 0; e < parts.GetSize(); ++e) {
        const int type = parts[e].bpType;
        const wchar_t* className = collectedClass(type);
        if (className == nullptr) continue;
        QzArray<QzDbObjectId> work;
        getObjectsOfType(zq::takeoff::hostClass(className), work);
        if (type == 3 && roofWindow != nullptr) {
            QzArray<QzDbObjectId> more;
            getObjectsOfType(roofWindow, more);
            work.Append(more);
        }
        if (type == 7 || type == 8) keepMembersOfType(work, type);
        if (!applyLayerStorySelCriteria(work, record)) return false;
        if (!applyRefurbishClassificationSelCriteria(work, record)) return false;
        if (!applyPropertiesSelCriteria(work, parts[e])) return false;
        ids.Append(work);
    }
    return true;
}

Korv::ErrorStatus JnDbSelectionManagerImp::getAllEntities(QzArray<QzDbObjectId>& ids) {
    ids.RemoveAll();
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return Korv::eNoDrawing;
    std::unique_ptr<ZevaDbSelection> standard(new ZevaDbSelection);
    standard->setToStandard(db);
    if (!doSelectionByCriteria(ids, standard.get())) {
        ids.RemoveAll();
        return Korv::eDataMissing;
    }
    return Korv::eOk;
}

bool JnDbSelectionManagerImp::applyLayerStorySelCriteria(QzArray<QzDbObjectId>& ids, const ZevaDbSelection* record) {
    if (ids.GetSize() == 0) return true;
    const QzArray<QelRmCString>& layers = record->layerArray();
    const QzArray<QelRmCString>& stories = record->storyArray();
    if (layers.GetSize() == 0 && stories.GetSize() == 0) {
        ids.RemoveAll();
        return true;
    }
    KvDbDatabase* working = kvdbHostApplicationServices()->workingDatabase();
    const zq::takeoff::StoryLabels storyLabels;
    (void)zq::takeoff::filterIds(ids, [&](const QzDbObjectId& id) {
        KvDbEntity* entity = nullptr;
        if (kvdbOpenObject(entity, id.getId(), KvDb::kForRead) != Korv::eOk) return zq::takeoff::Verdict::kDrop;
        const std::wstring layer = entity->layer();
        entity->close();
        const bool inReference = id.database() != working;
        std::wstring refName;
        if (inReference) {
            KvDbBlockTableRecord* def = nullptr;
            if (kvdbOpenObject(def, ZevaDbApp::getXRefDefIdFor(id), KvDb::kForRead) == Korv::eOk) {
                // The name of a record open for read.
                (void)def->getName(refName);
                def->close();
            }
        }
        // Objects of a reference carry their own layer names; the drawing lists
        // them as "reference|layer", so either form selects them.
        const bool layerSelected =
            contains(layers, layer) || (inReference && !refName.empty() && contains(layers, refName + L"|" + layer));
        if (!layerSelected) return zq::takeoff::Verdict::kDrop;
        std::wstring label;
        if (!storyLabels.labelOf(id, label))
            return zq::takeoff::Verdict::kKeep; // a reference without its drawing decides nothing
        return contains(stories, label) ? zq::takeoff::Verdict::kKeep : zq::takeoff::Verdict::kDrop;
    });
    return true;
}

zq::takeoff::StoryLabels::StoryLabels()
    : mWorking(kvdbHostApplicationServices()->workingDatabase()), mProject(qelproject::currentProject()) {
    const std::wstring path = zq::takeoff::currentDrawingPath();
    mInProject = qelproject::isDrawingOfProject(mProject, path.c_str());
    if (mInProject) (void)qelproject::drawingElevation(mProject, path.c_str(), mDrawingElevation);
    mOwnLabel = (mInProject ? zq::takeoff::currentDrawingLabel(mProject, path) : JnDbSelectionManagerImp::noStoryText())
                    .GetString();
    if (!mInProject) mStoreys = JnDbAreaStoryManager::instance().roomStoreys();
}

bool zq::takeoff::StoryLabels::labelOf(const QzDbObjectId& id, std::wstring& label) const {
    label.clear();
    if (!mInProject || id.database() == mWorking) {
        label = mOwnLabel;
        if (!mInProject && id.database() == mWorking) {
            const std::wstring storey =
                JnDbAreaStoryManager::storyOfStorey(mStoreys, JnDbAreaStoryManager::baseElevationOf(id.getId()));
            if (!storey.empty()) label = storey;
        }
        return true;
    }
    KvGePoint3d insertion;
    KvDbBlockReference* ref = nullptr;
    if (kvdbOpenObject(ref, ZevaDbApp::getXRefIdFor(id), KvDb::kForRead) == Korv::eOk) {
        insertion = ref->position();
        ref->close();
    }
    const std::wstring attached = zq::takeoff::xrefDrawingPath(ZevaDbApp::getXRefDefIdFor(id));
    if (attached.empty()) return false;
    if (!qelproject::isDrawingOfProject(mProject, attached.c_str())) {
        label = JnDbSelectionManagerImp::noStoryText().GetString();
        return true;
    }
    std::vector<std::wstring> names;
    std::vector<double> elevations;
    if (qelproject::levelsWithElevations(mProject, attached.c_str(), names, elevations) != Korv::eOk) return true;
    const double z = insertion.z + mDrawingElevation;
    const double tolerance = KvGeContext::gTol.equalPoint();
    for (size_t k = 0; k < names.size(); ++k)
        if (std::fabs(elevations[k] - z) <= tolerance) {
            label = names[k];
            break;
        }
    return true;
}

bool JnDbSelectionManagerImp::applyRefurbishClassificationSelCriteria(QzArray<QzDbObjectId>& ids,
                                                                      const ZevaDbSelection* record) {
    if (ids.GetSize() == 0) return true;
    ZevaIfRefurbish* service = refurbishService();
    if (service == nullptr) return true;
    const QzArray<Classification>& selected = record->refurbishClassificationArray();
    if (selected.GetSize() == 0) {
        ids.RemoveAll();
        return true;
    }
    const bool plySelected = selected.contains(Classification(2));
    // False only after a kAbort, which this filter never answers: the kept ids are the answer.
    (void)zq::takeoff::filterIds(ids, [&](const QzDbObjectId& id) {
        const Classification own = classificationOf(service->getRefurbishClassification(id.getId(), 0));
        KvDbObject* object = nullptr;
        const bool opened = kvdbOpenObject(object, id.getId(), KvDb::kForRead) == Korv::eOk;
        const StyleComponents comps = opened ? styleComponents(service, object) : StyleComponents();
        if (opened) object->close();
        bool keep = selected.contains(own);
        // Walls and slabs also count by the classification of their components.
        if (keep && comps.known && !plySelected && comps.all) keep = false;
        if (!keep && comps.known && plySelected && comps.any) keep = true;
        return keep ? zq::takeoff::Verdict::kKeep : zq::takeoff::Verdict::kDrop;
    });
    return true;
}
