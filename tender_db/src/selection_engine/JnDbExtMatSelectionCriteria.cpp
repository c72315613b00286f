/// \file The criteria of a selection style applied to candidate objects: story and
/// layer, refurbishment class, and the building-part property criteria of one kind.
#include "ZevaGaebExportDb/JnDbExtMatSelectionManager.h"

#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDb/QzDbMaterialManager.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaGaebExportDb/JnDbUtils.h"
#include "ZevaGaebExportDb/QzDbObjectIdManager.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbRailing.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbStair.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qelarch/QelObjectNotes.h"
#include "qelarch/QelOpenShape.h"
#include "qelbase/QelDict.h"
#include "qelbase/QelRmCString.h"
#include "qelproject/QelProjectDrawings.h"

#include <cmath>
#include <memory>
#include <unordered_set>
#include <vector>

namespace {

using Codes = JnBPPropCodes::BPProperty;
constexpr double kCriteriaTolerance = 1e-6;
constexpr double kDegreesPerRadian = 57.29577951308232;

/// The value one property of one object offers; empty (0, false, "") when the kind
/// offers none.
struct PropertyValue {
    std::wstring text;
    int integer = 0;
    double real = 0.0;
    bool flag = false;
};

/// What one candidate has open while its criteria are read: the object as its kind, its
/// style and, for a roof window, the host window that stands in for it.
struct Candidate {
    int kind = -1;
    KvDbEntity* object = nullptr;
    QelDbStyle* style = nullptr;
    std::unique_ptr<QelDbWindow> hostWindow;

    ~Candidate() {
        if (style != nullptr) style->close();
        if (object != nullptr) object->close();
    }
    /// What the window properties are read from: the host window of a roof window.
    const KvDbEntity* measured() const { return hostWindow ? hostWindow.get() : object; }
};

/// The class a kind's objects open as for the property criteria; null for kinds that are
/// not opened (their properties read empty).
KvRxClass* openClass(int kind) {
    switch (kind) {
    case 37: return KvDbBlockReference::desc();
    case 41: return QelDbWall::desc();
    case 42: return QelDbDoor::desc();
    case 43: return QelDbWindow::desc();
    case 44: return QelDbOpening::desc();
    case 48: return QelsDbMember::desc();
    case 49: return QelDbSlab::desc();
    case 50: return QelDbRoofSlab::desc();
    case 51: return QelDbRoof::desc();
    case 52: return QelDbStair::desc();
    case 53: return QelDbRailing::desc();
    case 54:
    case 63:
    case 71:
    case 72:
    case 73: return QelDbMassElem::desc();
    case 66:
    case 67: return KvDbEntity::desc();
    default: {
        // Window assemblies, curtain walls and multi-view blocks: the catalogue's class.
        const QzDbDefinesManager& defines = QzDbDefinesManager::instance();
        if (kind == 45 || kind == 46 || kind == 47 || kind == 56) return defines.objectClass(kind);
        return nullptr;
    }
    }
}


/// Opens a candidate as its kind; false when it does not open as that kind (a roof window
/// also needs its host window from the roof service).
bool openCandidate(const KvDbObjectId& id, int kind, Candidate& c) {
    c.kind = kind;
    KvRxClass* cls = openClass(kind);
    if (cls == nullptr) return true; // not opened: empty values
    if (kvdbOpenObject(c.object, id, KvDb::kForRead) != Korv::eOk) {
        c.object = nullptr;
        return false;
    }
    if (!c.object->isKindOf(cls)) return false;
    if (kind == 66) {
        ZevaIfDormex* roof = queryIfDormex();
        if (roof == nullptr) return false;
        c.hostWindow.reset(roof->getHostWindow(c.object));
        if (!c.hostWindow) return false;
    }
    if (const QelDbGeo* geo = QelDbGeo::cast(c.measured())) {
        KvDbObject* style = nullptr;
        if (!geo->styleId().isNull() && kvdbOpenObject(style, geo->styleId(), KvDb::kForRead) == Korv::eOk) {
            c.style = QelDbStyle::cast(style);
            if (c.style == nullptr) style->close();
        }
    }
    return true;
}

std::wstring styleName(const QelDbStyle* style) {
    std::wstring name;
    if (style != nullptr && QelDict::recordName(style->objectId(), name) != Korv::eOk) name.clear();
    return name;
}

/// The distance between the outer points of the wall's two outermost components at half its height.
double wallWidth(const QelDbWall& wall) {
    int right = -1, left = -1;
    const std::vector<QelWallComponent>& comps = wall.components();
    if (wall.outermostComponents(wall.baseHeight() / 2.0, right, left) != Korv::eOk || right < 0 || left < 0 ||
        right >= static_cast<int>(comps.size()) || left >= static_cast<int>(comps.size()))
        return wall.width();
    return comps[left].edgeOffset + comps[left].width - comps[right].edgeOffset;
}

/// The overhang all non-gable edges of a roof share; 0 when two differ or there is none.
double commonOverhang(const QelDbRoof& roof) {
    bool any = false;
    double first = 0.0;
    for (const QelRoofEdge& edge : roof.edges()) {
        if (edge.gable) continue;
        if (!any) {
            first = edge.overhang;
            any = true;
        } else if (std::fabs(edge.overhang - first) > kCriteriaTolerance) {
            return 0.0;
        }
    }
    return any ? first : 0.0;
}

std::wstring profileName(const KvDbObjectId& profile) {
    std::wstring name;
    if (profile.isNull() || QelDict::recordName(profile, name) != Korv::eOk) name.clear();
    return name;
}

void readMaterial(Candidate& c, PropertyValue& v) {
    auto* geo = QelDbGeo::cast(c.object);
    if (geo == nullptr) return;
    if (c.kind == 51) {
        QelRmCStringArray names, materials;
        if (QzDbMaterialManager::instance().getMaterial(geo, names, materials) == Korv::eOk &&
            materials.GetSize() > 0) {
            v.text = materials[0].GetString();
            return;
        }
    }
    if (c.style == nullptr) return;
    CString text;
    if (QzDbMaterialManager::instance().getMaterialText(geo, c.style, text, false) == Korv::eOk)
        v.text = text.GetString();
}

/// Reads the value of `property` from the candidate, as the table of properties per
/// kind gives it; kinds without that property leave the value empty.
void readProperty(Candidate& c, int property, PropertyValue& v) {
    const int kind = c.kind;
    const KvDbEntity* object = c.measured();
    if (object == nullptr) return;
    const auto* wall = QelDbWall::cast(object);
    const auto* opening = QelDbOpeningBase::cast(object);
    const auto* mass = QelDbMassElem::cast(object);
    const auto* member = QelsDbMember::cast(object);
    const auto* grid = QelDbGridAssembly::cast(object);
    const auto* stair = QelDbStair::cast(object);
    const auto* railing = QelDbRailing::cast(object);
    const auto* roof = QelDbRoof::cast(object);
    const auto* roofSlab = QelDbRoofSlab::cast(object);
    const auto* framed = dynamic_cast<const QelDbFramedOpeningStyle*>(c.style);
    switch (property) {
    case Codes::kStyleName: v.text = styleName(c.style); break;
    case Codes::kStyleDescription:
        if (c.style != nullptr) v.text = c.style->description();
        break;
    case Codes::kNotes: {
        std::wstring notes;
        if (qelarch::getNotes(c.object, notes) == Korv::eOk) v.text = notes; // a roof window's own notes
        break;
    }
    case Codes::kMaterial: readMaterial(c, v); break;
    case Codes::kWidth:
        if (wall != nullptr) v.real = wallWidth(*wall);
        else if (opening != nullptr) v.real = opening->width();
        else if (member != nullptr) {
            QelGeProfile section;
            KvGePoint2d lo, hi;
            member->crossSection(section);
            section.getExtents(lo, hi);
            v.real = hi.x - lo.x;
        } else if (mass != nullptr) v.real = mass->width();
        else if (grid != nullptr && (kind == 45 || kind == 47)) v.real = grid->chordLength();
        else if (railing != nullptr) {
            if (const auto* style = QelDbRailingStyle::cast(c.style)) {
                double widest = 0.0;
                for (int rail = 0; rail < 3; ++rail) {
                    double w = 0.0;
                    if (style->railWidth(rail, w) == Korv::eOk) widest = std::max(widest, w);
                }
                for (int part = 3; part < QelDbRailingStyle::kNumParts; ++part)
                    widest = std::max(widest, style->partWidth(part));
                v.real = widest;
            }
        } else if (stair != nullptr) v.real = stair->width();
        break;
    case Codes::kDepth:
        if (member != nullptr) {
            QelGeProfile section;
            KvGePoint2d lo, hi;
            member->crossSection(section);
            section.getExtents(lo, hi);
            v.real = std::fabs(hi.y - lo.y);
        } else if (mass != nullptr) v.real = mass->depth();
        break;
    case Codes::kThickness:
        if (const auto* slab = QelDbSlabBase::cast(object)) v.real = slab->thickness();
        else if (mass != nullptr) v.real = mass->depth();
        break;
    case Codes::kLength:
        if (grid != nullptr && kind == 46) v.real = grid->chordLength();
        else if (railing != nullptr) v.real = railing->pathPolyline().length();
        else if (stair != nullptr && stair->path().polyline() != nullptr) v.real = stair->path().polyline()->length();
        break;
    case Codes::kHeight:
        if (opening != nullptr) v.real = opening->height();
        else if (mass != nullptr) v.real = mass->height();
        else if (grid != nullptr) v.real = grid->height();
        else if (railing != nullptr && c.style != nullptr) {
            KvDbExtents extents;
            if (kvdbGetGeomExtents(railing, extents) == Korv::eOk && !extents.isEmpty())
                v.real = std::max(0.0, extents.maxPoint().z - extents.minPoint().z);
        } else if (stair != nullptr) v.real = stair->risers() * stair->riserHeight();
        break;
    case Codes::kShape:
        if ((kind == 42 || kind == 43 || kind == 66) && framed != nullptr) v.integer = framed->shapeType();
        else if (kind == 44 && opening != nullptr) v.integer = opening->ownShapeType();
        else if (const auto* style = QelDbWindowAssemblyStyle::cast(c.style); style != nullptr && kind == 45)
            v.integer = style->shapeType();
        else if (roof != nullptr) v.integer = roof->shapeCode();
        else if (mass != nullptr) v.integer = mass->shape();
        break;
    case Codes::kProfile:
        if ((kind == 42 || kind == 43 || kind == 66) && framed != nullptr) v.text = profileName(framed->profileId());
        else if (kind == 44 && opening != nullptr) v.text = profileName(opening->ownProfileId());
        else if (const auto* style = QelDbWindowAssemblyStyle::cast(c.style); style != nullptr && kind == 45)
            v.text = profileName(style->customShapeId());
        break;
    case Codes::kType:
        if (const auto* window = QelDbWindowStyle::cast(c.style); window != nullptr && (kind == 43 || kind == 66))
            v.integer = window->windowType();
        else if (const auto* door = QelDbDoorStyle::cast(c.style); door != nullptr && kind == 42)
            v.integer = door->doorType();
        break;
    case Codes::kRise:
        if (kind == 44 && opening != nullptr)
            v.real = QelOpenShape::hasRise(opening->ownShapeType()) ? opening->rise() : 0.0;
        else if (opening != nullptr) v.real = opening->rise();
        else if (mass != nullptr) v.real = mass->rise();
        else if (const auto* assembly = QelDbWindowAssembly::cast(object)) v.real = assembly->rise();
        break;
    case Codes::kOpeningSwitch:
        if (kind == 66) {
            bool sides = false;
            if (ZevaIfDormex* service = queryIfDormex()) (void)service->hasRoofWindowOpeningSides(c.object, sides);
            v.flag = sides;
        }
        break;
    case Codes::kRoofElevation:
        if (roof != nullptr) {
            double lowest = 1e20;
            for (std::size_t i = 0; i < roof->edges().size(); ++i)
                lowest = std::min(lowest, roof->edgeElevation(static_cast<int>(i)));
            v.real = lowest;
        } else if (roofSlab != nullptr) v.real = roofSlab->elevationPoint().z;
        break;
    case Codes::kRoofAngle:
        if (roof != nullptr && !roof->edges().empty()) v.real = roof->edges().front().slope * kDegreesPerRadian;
        else if (roofSlab != nullptr) v.real = roofSlab->slope() * kDegreesPerRadian;
        break;
    case Codes::kRoofOverhang:
        if (roof != nullptr) v.real = commonOverhang(*roof);
        else if (roofSlab != nullptr) v.real = roofSlab->edgeOverhang(0);
        break;
    case Codes::kMassRadius:
        if (mass != nullptr) v.real = mass->radius();
        break;
    case Codes::kBlockName:
        if (const auto* ref = KvDbBlockReference::cast(object)) {
            KvDbBlockTableRecord* block = nullptr;
            if (kvdbOpenObject(block, ref->blockTableRecord(), KvDb::kForRead) == Korv::eOk) {
                std::wstring name;
                if (block->getName(name) == Korv::eOk) {
                    const std::size_t bar = name.find(L'|');
                    v.text = bar == std::wstring::npos ? name : name.substr(bar + 1);
                }
                block->close();
            }
        }
        break;
    case Codes::kRoomDescription:
        if (kind == 67) {
            JnDbObjectData data;
            if (QzDbObjectIdManager::instance().getStyleId(c.object, data) == Korv::eOk) v.text = data.name.GetString();
        }
        break;
    case Codes::kStairSteps:
        if (stair != nullptr) v.integer = stair->risers();
        break;
    case Codes::kStairRiserHeight:
        if (stair != nullptr) v.real = stair->riserHeight();
        break;
    case Codes::kStairTreadDepth:
        if (stair != nullptr) v.real = stair->treadDepth();
        break;
    case Codes::kDoorDepth:
        if (kind == 42 && framed != nullptr) v.real = framed->frameDepth();
        break;
    case Codes::kBreakThroughArea:
    case Codes::kBreakThroughVolume:
        if (mass != nullptr) {
            if (ZevaIfRefurbish* service = queryIfRefurbish()) v.real = service->getSelectionValue(c.object, property);
        }
        break;
    default: break; // 15 to 18 and 24: nothing the object offers
    }
}

/// A criterion's integer: the value of its list entry when it chose from a resource list.
int criterionInteger(const JnDbSelectionDataBPProp& criterion) {
    const int stored = criterion.intValue();
    const int list = criterion.getValueList();
    if (list < 18 || list > 27) return stored;
    const JnDbResourceData_Array* entries = QzDbDefinesManager::instance().resourceDataList(list);
    if (entries == nullptr || stored < 0 || stored >= entries->count) return stored;
    return entries->data[stored].value;
}

/// Whether the object's value meets the criterion; a property without value kind
/// leaves the result as it was.
bool meets(const JnDbSelectionDataBPProp& criterion, const PropertyValue& v, double linearFactor, bool sofar) {
    const int op = criterion.propOperator;
    const JnDbBPPropData& data =
        QzDbDefinesManager::instance().propertyData(static_cast<JnBPPropCodes::BPProperty>(criterion.property));
    switch (data.valueType) {
    case JnBPPropCodes::kYesNo: return v.flag == criterion.boolValue();
    case JnBPPropCodes::kInteger: {
        const int want = criterionInteger(criterion);
        return op == 0   ? v.integer == want
               : op == 1 ? v.integer != want
               : op == 2 ? v.integer < want
               : op == 3 ? v.integer > want
                         : false;
    }
    case JnBPPropCodes::kReal: {
        const double value = criterion.property == Codes::kRoofAngle ? v.real : v.real * linearFactor;
        const double want = criterion.doubleValue();
        const double delta = std::fabs(want - value);
        return op == 0   ? delta <= kCriteriaTolerance
               : op == 1 ? delta > kCriteriaTolerance
               : op == 2 ? want > value
               : op == 3 ? value > want
                         : false;
    }
    case JnBPPropCodes::kText: {
        const std::wstring want = criterion.textValue.GetString();
        if (criterion.property == Codes::kMaterial) {
            const bool contained = v.text.find(want) != std::wstring::npos;
            return op == 0 ? contained : op == 1 ? !contained : false;
        }
        return op == 0 ? v.text == want : op == 1 ? v.text != want : false;
    }
    default: return sofar;
    }
}

/// Keeps the ids for which `keep(i)` holds, in their order, in one pass (taking
/// them out one by one would move the rest of the list each time).
template <class Keep>
void keepWhere(KvDbObjectIdArray& ids, Keep keep) {
    int kept = 0;
    for (int i = 0; i < ids.length(); ++i)
        if (keep(i)) {
            if (kept != i) ids[kept] = ids[i];
            ++kept;
        }
    ids.setLogicalLength(kept);
}

/// The refurbishment class of a state code: 1 -> 0, 0 -> 1, 2 -> 2, others 3.
int classOfState(int state) { return state == 1 ? 0 : state == 0 ? 1 : state == 2 ? 2 : 3; }

} // namespace

bool JnDbExtMatSelectionManager::applyLayerStorySelCriteria(KvDbObjectIdArray& ids,
                                                            const JnDbExtMatSelectionData& data) {
    if (ids.length() == 0) return true;
    const JnDbSelectionDataStrings& stories = data.getObjectSelection().getStoryArray();
    const JnDbSelectionDataStrings& layers = data.getObjectSelection().getLayerArray();
    if (stories.stringArray.GetSize() == 0 && layers.stringArray.GetSize() == 0) {
        ids.setLogicalLength(0);
        return true;
    }
    if (kvdbHostApplicationServices()->workingDatabase() == nullptr) return false;
    // A style selects nothing in a drawing whose story it does not name.
    if (stories.containsString(storyText()) < 0) {
        ids.setLogicalLength(0);
        return true;
    }
    KvDbObjectIdArray kept;
    for (int i = 0; i < ids.length(); ++i) {
        KvDbEntity* entity = nullptr;
        if (kvdbOpenObject(entity, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        const bool onLayer = layers.containsString(entity->layer().c_str()) >= 0;
        entity->close();
        if (onLayer) kept.append(ids[i]);
    }
    ids = kept;
    return true;
}

bool JnDbExtMatSelectionManager::applyRefurbishClassificationSelCriteria(KvDbObjectIdArray& ids,
                                                                         const JnDbExtMatSelectionData& data) {
    ZevaIfRefurbish* service = queryIfRefurbish();
    if (ids.length() == 0 || service == nullptr) return true;
    const JnDbSelectionDataStrings& classes = data.getObjectSelection().getRefurbishClassificationArray();
    if (classes.stringArray.GetSize() == 0) {
        ids.setLogicalLength(0);
        return true;
    }
    const bool withClass2 = classes.containsRefurbishClasification(2) >= 0;
    keepWhere(ids, [&](int i) {
        const int cls = classOfState(service->getRefurbishState(ids[i], 0));
        const bool listed = classes.containsRefurbishClasification(cls) >= 0;
        // Walls whose components carry states of their own: the component states decide.
        KvArray<int> first, second;
        int components = -1;
        QelDbWall* wall = nullptr;
        if (kvdbOpenObject(wall, ids[i], KvDb::kForRead) == Korv::eOk) {
            QelDbWallStyle* style = nullptr;
            if (kvdbOpenObject(style, wall->styleId(), KvDb::kForRead) == Korv::eOk) {
                // Without the refurbishment module the lists stay empty: no component is in a refurbishment state.
                (void)service->getComponentStates(style, first, second);
                components = style->numComponents();
                style->close();
            }
            wall->close();
        }
        bool keep = listed;
        if (!listed && components >= 0 && withClass2 && first.length() > 0) keep = true;
        if (listed && components >= 0 && !withClass2 && first.length() == components) keep = false;
        return keep;
    });
    return true;
}

bool JnDbExtMatSelectionManager::applyPropertiesSelCriteria(KvDbObjectIdArray& ids,
                                                            const JnDbSelectionDataBPProps& criteria) {
    if (ids.length() == 0) return true;
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return false;
    const double linearFactor = qelproject::lengthUnitFactor(db);
    // An object that cannot be opened fails the whole filter with the list as it was.
    std::vector<bool> passing(static_cast<size_t>(ids.length()), true);
    for (int i = 0; i < ids.length(); ++i) {
        bool passes = true;
        Candidate c;
        if (!openCandidate(ids[i], criteria.getType(), c)) return false;
        for (INT_PTR p = 0; p < criteria.propArray.GetSize() && passes; ++p) {
            const JnDbSelectionDataBPProp& criterion = criteria.propArray[p];
            PropertyValue value;
            readProperty(c, criterion.property, value);
            passes = meets(criterion, value, linearFactor, passes);
        }
        passing[static_cast<size_t>(i)] = passes;
    }
    keepWhere(ids, [&](int i) { return passing[static_cast<size_t>(i)]; });
    return true;
}

Korv::ErrorStatus JnDbExtMatSelectionManager::doSelectionByCriteria(CString styleName, KvDbObjectIdArray& ids,
                                                                    QzArray<int>& kinds, int applySource) {
    ids.setLogicalLength(0);
    kinds.RemoveAll();
    JnDbExtMatSelectionData stored, working;
    stored.getStyleSelection().setSelectionDataType(kSelectionManual);
    working.getStyleSelection().setSelectionDataType(kSelectionManual);
    KvDbObjectIdArray manual;
    if (Korv::ErrorStatus es = getStyleData(styleName, stored, manual); es != Korv::eOk) return es;

    // The drawing's kinds, styles and criteria with the style's ticks; what is not
    // ticked is pruned away.
    working.init();
    (void)working.markForSelection(stored);
    working.calculateSelectedChildNumber(true, true);

    QzDbObjectIdManager& objectIds = QzDbObjectIdManager::instance();
    std::unordered_set<KvDbObjectId> listed; // what `ids` holds, to list each object once
    const JnDbSelectionDataBP& parts = working.getObjectSelection().getBuildPartsArray();
    for (INT_PTR k = 0; k < parts.propsArray.GetSize(); ++k) {
        const JnDbSelectionDataBPProps& criteria = parts.propsArray[k];
        const int kind = criteria.getType();
        if (applySource == JnDbMatId::kObjectSelection) {
            if (kind == 67) continue;
        } else if (applySource == JnDbMatId::kRoom) {
            if (kind != 67) continue;
        } else {
            return Korv::eBadInput;
        }
        KvDbObjectIdArray candidates;
        JnDbObjectDatas* list = nullptr;
        if (objectIds.getObjectIds(kind, list) == Korv::eOk && list != nullptr)
            QzDbObjectIdManager::getObjectIds(*list, candidates);
        if (!applyLayerStorySelCriteria(candidates, working) ||
            !applyRefurbishClassificationSelCriteria(candidates, working) ||
            !applyPropertiesSelCriteria(candidates, criteria))
            return Korv::eDataMissing;
        for (int i = 0; i < candidates.length(); ++i) {
            if (!listed.insert(candidates[i]).second) continue;
            ids.append(candidates[i]);
            kinds.Add(kind);
        }
    }

    for (int i = 0; i < manual.length(); ++i) {
        const int kind = QzDbDefinesManager::instance().objectFromKvDbObject(manual[i], true);
        const bool fits = applySource == JnDbMatId::kObjectSelection ? kind != 67 : kind == 67;
        if (fits) JnDbUtils::addObjectTypeEntry(ids, kinds, manual[i], kind);
    }
    if (applySource != JnDbMatId::kObjectSelection) return Korv::eOk;

    // The ticked styles themselves, each as its style object with the style kind.
    working.getStyleSelection().initFromStyle();
    return working.getStyleSelection().getAllEntities(ids, kinds, JnDbSelectionDataObject::kStyleEntry);
}
