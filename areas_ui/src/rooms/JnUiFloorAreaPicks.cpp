/// \file Building parts and closed outlines picked for the floor-area sheet: one
/// construction-floor-area row per picked object, and one gross-floor-area row
/// per outer contour around a picked part or closed polyline. Objects may lie
/// inside external references.
#include <algorithm>
#include <memory>
#include <vector>

#include "JnUiSubAreaWork.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseUi/QzUiSelectionText.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/JnDbAreaFloorData.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/QzGeContourEng.h"
#include "ZevaQuantitiesDb/ZevaGeSegment2d.h"
#include "ZevaQuantitiesDb/ZevaIfAssembly.h"
#include "ZevaQuantitiesDb/ZevaIfStructure.h"
#include "ZevaQuantitiesDb/ZevaIfWall.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbEntities.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelRmCString.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

using zeva::areas::subareas::Highlights;
using zeva::areas::subareas::Reference;
using zeva::areas::subareas::referenceOf;

namespace {

const wchar_t* const kContoursKeyword = L"ZEVA_ROOM_SELECTCONTOURS_KW";
const wchar_t* const kPolylineKeyword = L"ZEVA_ROOM_POLY_KW";

// The building parts and closed outlines a floor plan is made of.
bool isFloorPlanClass(const KvDbObject* object, bool withMembers) {
    return QelDbWall::cast(object) != nullptr || KvDbPolyline::cast(object) != nullptr ||
           QelDbCurtainWallLayout::cast(object) != nullptr || QelDbCurtainWallUnit::cast(object) != nullptr ||
           QelDbWindowAssembly::cast(object) != nullptr || (withMembers && QelsDbMember::cast(object) != nullptr);
}

bool isAnchoredAssembly(const KvDbObject* object) {
    const QelDbWindowAssembly* assembly = QelDbWindowAssembly::cast(object);
    return assembly != nullptr && QzDbUtils::checkId(assembly->anchorId());
}

// The first entry of the external-reference map for the block reference
// `reference` inside the references `path`; null when none.
const xref* mapEntry(const KvDbObjectId& reference, const QzArray<KvDbHandle>& path) {
    if (reference.isNull()) return nullptr;
    const QzArray<xref>& references = ZevaDbApp::getXRefsMap();
    for (INT_PTR i = 0; i < references.GetSize(); ++i)
        if (references[i].refId == reference && references[i].path == path) return &references[i];
    return nullptr;
}

void setReference(JnDbFloorPlanAreaDwgData& record, const Reference& reference) {
    if (const xref* entry = mapEntry(reference.reference, reference.path)) {
        record.xrefHandle = entry->refHandle;
        record.xrefId = entry->defId;
        record.xrefPath = entry->path;
    }
}

CString styleName(KvDbEntity* object) {
    QelRmCString name, description;
    if (QelDbWall::cast(object) != nullptr) {
        // An object whose style cannot be read is listed without a style name.
        if (ZevaIfWall* walls = ZevaIfWall::instance()) (void)walls->getStyleName(object, name);
    } else if (QelsDbMember::cast(object) != nullptr) {
        if (ZevaIfStructure* members = ZevaIfStructure::instance()) {
            // An object whose style cannot be read is listed without a style name.
            (void)members->getStyleName(name, object->objectId());
        }
    } else if (ZevaIfAssembly* assemblies = ZevaIfAssembly::instance()) {
        assemblies->setObject(object);
        // An object whose style cannot be read is listed without a style name.
        (void)assemblies->getStyle(object, name, description);
    }
    return CString(name.GetString());
}

// "prefix number_style", the counter stepped; without a style the name ends at its number
// ("Wand9"), as the take-offs name the same object.
CString partName(unsigned prefixId, int& counter, const CString& style) {
    CString name;
    if (style.IsEmpty()) name.Format(L"%s%d", zeva::areas::text(prefixId).GetString(), counter);
    else name.Format(L"%s%d_%s", zeva::areas::text(prefixId).GetString(), counter, style.GetString());
    ++counter;
    return name;
}

CString outlineName(unsigned prefixId, int& counter) {
    CString name;
    name.Format(L"%s_%d", zeva::areas::text(prefixId).GetString(), counter);
    ++counter;
    return name;
}

struct Picked {
    KvDbObjectId id;
    Reference reference;
};

// What a nested pick of the floor-area prompts leads to.
enum class PickCheck { kAccept, kIgnore, kEnd };

// The checks a picked object passes before it is collected.
PickCheck checkPick(const kvcore::NestedPick& pick, bool polylinesOnly, bool withMembers) {
    if (pick.nesting == 1) {
        zeva::areas::refuseAnswer(4049);
        return PickCheck::kIgnore;
    }
    KvDbEntity* object = nullptr;
    if (kvdbOpenObject(object, pick.id, KvDb::kForRead) != Korv::eOk) return PickCheck::kEnd;
    PickCheck result = PickCheck::kAccept;
    auto* polyline = KvDbPolyline::cast(object);
    auto* member = QelsDbMember::cast(object);
    if (polylinesOnly ? polyline == nullptr : !isFloorPlanClass(object, withMembers)) {
        // The prompt answers these classes only.
        result = PickCheck::kIgnore;
    } else if (polyline != nullptr && !polyline->isClosed()) {
        zeva::areas::refuseAnswer(4002);
        result = PickCheck::kIgnore;
    } else if (member != nullptr && member->memberType() == QelsDbMember::kBeam) {
        zeva::areas::refuseAnswer(4020);
        result = PickCheck::kIgnore;
    } else if (isAnchoredAssembly(object)) {
        zeva::areas::refuseAnswer(4033);
        result = PickCheck::kIgnore;
    }
    object->close();
    return result;
}

std::vector<KvDbObjectId> nestedContainers(const kvcore::NestedPick& pick) {
    return pick.nesting == 2 ? pick.containers : std::vector<KvDbObjectId>();
}

// Polylines picked one by one until Enter or Escape; false when an object
// could not be opened.
bool pickPolylines(std::vector<Picked>& picked, Highlights& highlights, unsigned promptId) {
    const CString prompt = L"\n" + zeva::areas::text(promptId) + L": ";
    for (;;) {
        kvcore::NestedPick pick;
        const int rc = kvcore::getNestedEntity(prompt.GetString(), pick);
        if (rc == RTCAN || rc == RTNONE) return true;
        if (rc != RTNORM) continue;
        const PickCheck check = checkPick(pick, true, false);
        if (check == PickCheck::kEnd) return false;
        if (check == PickCheck::kIgnore) continue;
        highlights.add(pick.id, nestedContainers(pick));
        picked.push_back({pick.id, referenceOf(nestedContainers(pick))});
    }
}

} // namespace

void JnUiAreasDialogManager::selectFloorAreaObjects(QzArray<JnDbFloorPlanAreaDwgData>& records,
                                                    bool startWithWindowSelection) {
    zeva::areas::subareas::KeywordList keywords;
    keywords.add(QzUiUtils::formatStr4QelUiPr(zeva::areas::text(2003)), kContoursKeyword);
    // Text 2006 is the plan-pick prompt, so the polyline keyword reads as the
    // sub-area one does.
    keywords.add(QzUiUtils::formatStr4QelUiPr(zeva::areas::text(2020)), kPolylineKeyword);
    const CString prompt = L"\n" + zeva::areas::text(1026) + keywords.display + L": ";
    std::vector<Picked> picked;
    Highlights highlights;
    for (bool ready = false; !ready;) {
        kvcore::NestedPick pick;
        CString word;
        int rc = RTKWORD;
        if (startWithWindowSelection) {
            // Straight to the window selection, as if its keyword was typed.
            word = kContoursKeyword;
        } else {
            kvedInitGet(0, keywords.initGet.GetString());
            rc = kvcore::getNestedEntity(prompt.GetString(), pick);
            wchar_t typed[512] = {0};
            if (rc == RTKWORD && kvedGetInput(typed, 512) == RTNORM) word = typed;
        }
        if (rc == RTCAN) return;
        if (rc == RTNONE) break;
        if (rc == RTKWORD) {
            if (word.IsEmpty()) continue;
            if (word == kPolylineKeyword) {
                if (!pickPolylines(picked, highlights, 1016)) return;
                highlights.clear();
                continue;
            }
            // The window selection: objects of the current drawing and of its
            // external references; those of plain blocks are no building parts
            // of the drawing.
            const CString selectPrompt = L"\n" + zeva::areas::text(1027) + L": ";
            for (;;) {
                std::vector<kvcore::NestedPick> selected;
                const QzUiSelectionText::InForce selectionTexts;
                if (kvcore::getNestedSelection(selectPrompt.GetString(),
                                               L"QelDbWall,KvDbPolyline,QelDbCurtainWallLayout,QelsDbMember,"
                                               L"QelDbCurtainWallUnit,QelDbWindowAssembly",
                                               selected) != RTNORM)
                    selected.clear();
                if (selected.empty()) {
                    if (startWithWindowSelection) return;
                    break;
                }
                std::vector<Picked> usable;
                for (const kvcore::NestedPick& pick : selected) {
                    if (pick.nesting == 1) continue;
                    KvDbEntity* object = nullptr;
                    if (kvdbOpenObject(object, pick.id, KvDb::kForRead) != Korv::eOk) return;
                    auto* polyline = KvDbPolyline::cast(object);
                    auto* member = QelsDbMember::cast(object);
                    bool keep = true;
                    if (isAnchoredAssembly(object)) {
                        zeva::areas::printMessage(4033);
                        keep = false;
                    } else if (polyline != nullptr && !polyline->isClosed()) {
                        keep = false;
                    } else if (member != nullptr && member->memberType() != QelsDbMember::kColumn &&
                               member->memberType() != QelsDbMember::kBrace) {
                        keep = false;
                    }
                    object->close();
                    if (keep) usable.push_back({pick.id, referenceOf(nestedContainers(pick))});
                }
                if (usable.empty()) {
                    zeva::areas::refuseAnswer(4009);
                    continue;
                }
                picked.insert(picked.end(), usable.begin(), usable.end());
                ready = true;
                break;
            }
            continue;
        }
        if (rc != RTNORM) continue;
        const PickCheck check = checkPick(pick, false, true);
        if (check == PickCheck::kEnd) return;
        if (check == PickCheck::kIgnore) continue;
        highlights.add(pick.id, nestedContainers(pick));
        picked.push_back({pick.id, referenceOf(nestedContainers(pick))});
    }
    highlights.clear();
    for (const Picked& p : picked) {
        JnDbFloorPlanAreaDwgData record;
        record.objectId = p.id;
        record.objectHandle = p.id.handle();
        setReference(record, p.reference);
        KvDbEntity* object = nullptr;
        if (kvdbOpenObject(object, p.id, KvDb::kForRead) != Korv::eOk) return;
        const CString style = KvDbPolyline::cast(object) != nullptr ? CString() : styleName(object);
        if (QelDbWall::cast(object) != nullptr) {
            record.name = partName(5052, wallCounter, style);
        } else if (QelDbCurtainWallUnit::cast(object) != nullptr) {
            record.name = partName(5066, curtainWallUnitCounter, style);
        } else if (QelDbCurtainWallLayout::cast(object) != nullptr) {
            record.name = partName(5065, curtainWallCounter, style);
        } else if (QelDbWindowAssembly::cast(object) != nullptr) {
            record.name = partName(5067, windowAssemblyCounter, style);
        } else if (auto* polyline = KvDbPolyline::cast(object)) {
            record.name = outlineName(5011, polylineCounter);
            // A polyline's outline is its own ring; building parts get theirs
            // from the record.
            KvArray<KvGePoint2d> corners;
            for (unsigned v = 0; v < polyline->numVerts(); ++v) {
                KvGePoint2d point;
                if (polyline->getPointAt(v, point) == Korv::eOk) corners.append(point);
            }
            if (corners.length() >= 3) record.profile->takeRing(QelGeRing(corners));
        } else {
            const auto* member = QelsDbMember::cast(object);
            record.name = member != nullptr && member->memberType() == QelsDbMember::kColumn
                              ? partName(5012, columnCounter, style)
                              : partName(5060, memberCounter, style);
        }
        object->close();
        record.initData(kCFA);
        records.Add(record);
    }
}

namespace {

// One outer contour picked for the gross floor area.
struct GrossContour {
    QelGeProfile profile;
    KvDbObjectId objectId;
    Reference reference;
    // The objects whose segments make the outline, each once, with the
    // reference each is seen through.
    std::vector<KvDbObjectId> bounding;
    std::vector<Reference> boundingReferences;
};

// The pick's transformation into the current drawing (identity for an object of it).
KvGeMatrix3d pickTransformation(const KvDbObjectId& id, const Reference& reference) {
    if (reference.reference.isNull()) return KvGeMatrix3d();
    return ZevaDbApp::getMatFor(id, reference.reference.handle(), reference.path);
}

// The polyline's base contour, in the current drawing's coordinates.
bool polylineContour(const KvDbPolyline* polyline, const KvGeMatrix3d& toDrawing, QelGeProfile& profile) {
    const bool ok = zeva::areas::subareas::polylineBaseContour(polyline, profile);
    profile.transformBy(toDrawing);
    return ok;
}

class GrossContourPicker {
public:
    std::vector<GrossContour> contours;
    Highlights highlights;

    // A closed polyline picked at the main prompt (`openMessage` 4007) or the
    // polyline prompt (4002); false when it could not be opened.
    bool takePolyline(const kvcore::NestedPick& pick, unsigned openMessage) {
        KvDbPolyline* polyline = nullptr;
        if (kvdbOpenObject(polyline, pick.id, KvDb::kForRead) != Korv::eOk) return false;
        const Reference reference = referenceOf(nestedContainers(pick));
        if (!polyline->isClosed()) {
            polyline->close();
            zeva::areas::refuseAnswer(openMessage);
            return true;
        }
        GrossContour contour;
        const bool found = polylineContour(polyline, pickTransformation(pick.id, reference), contour.profile);
        polyline->close();
        if (!found) {
            zeva::areas::refuseAnswer(openMessage);
            return true;
        }
        highlights.add(pick.id, nestedContainers(pick));
        contour.objectId = pick.id;
        contour.reference = reference;
        contours.push_back(std::move(contour));
        return true;
    }

    // The exterior contour of everything joined to a picked building part.
    void takeBuildingPart(const kvcore::NestedPick& pick) {
        const Reference reference = referenceOf(nestedContainers(pick));
        const KvGeMatrix3d transformation = pickTransformation(pick.id, reference);
        zeva::areas::subareas::TemporaryCopies copies;
        KvDbObjectId working = pick.id;
        if (!reference.reference.isNull()) {
            working = copies.copy(pick.id, reference);
            if (working.isNull()) return;
        }
        QzGeContourEng::setDirty(true);
        const QzGeContourEng engine(working, true, false, false, false, true, pick.id);
        const QelGeProfile* found = QzGeContourEng::contoursProfile();
        const int rings = found != nullptr ? found->numRings() : 0;
        const JnDbTempCopyMap made = ZevaDbApp::getIdToTempIdMap();
        GrossContour contour;
        // A contour that cannot be made stays empty and is refused below (4007).
        if (rings >= 2) (void)engine.getExteriorContour(contour.profile, ZevaGeSegment2d::desc());
        // The engine's temporary objects and the pick's own copy go at once.
        copies.eraseAll();
        if (!made.empty()) JnDbAreaRoomManager::instance().eraseObjects(made);
        if (rings < 2 || contour.profile.numRings() == 0) {
            zeva::areas::refuseAnswer(4007);
            return;
        }
        // Each side of the outline names its object: the engine splits a straight run or an arc
        // where the wall changes.
        std::vector<KvDbObjectId> sides;
        for (int r = 0; r < contour.profile.numRings(); ++r) {
            const QelGeRing* ring = contour.profile.ringAt(r);
            for (int s = 0; ring != nullptr && s < ring->numSegments(); ++s) {
                const auto* segment = dynamic_cast<const ZevaGeSegment2d*>(ring->segmentAt(s));
                if (segment != nullptr && !segment->crtId().isNull()) sides.push_back(segment->crtId());
            }
        }
        const QzXRefObjMap* objects = ZevaDbApp::getObjFromXRefsMap();
        for (const KvDbObjectId& side : sides) {
            KvDbObjectId id = side;
            const auto temporary = made.find(id);
            if (temporary != made.end()) id = temporary->second.id;
            else if (id == working) id = pick.id;
            if (std::find(contour.bounding.begin(), contour.bounding.end(), id) != contour.bounding.end()) continue;
            Reference seen;
            const auto entries = objects->find(id);
            if (entries != objects->end() && entries->second.GetSize() > 0) {
                const xref* chosen = entries->second[0];
                for (INT_PTR e = 0; e < entries->second.GetSize(); ++e)
                    if (entries->second[e] != nullptr && entries->second[e]->mat == transformation) {
                        chosen = entries->second[e];
                        break;
                    }
                if (chosen != nullptr) {
                    seen.reference = chosen->refId;
                    seen.path = chosen->path;
                }
            }
            contour.bounding.push_back(id);
            contour.boundingReferences.push_back(seen);
            highlightBounding(id, seen, pick);
        }
        contour.objectId = pick.id;
        contour.reference = reference;
        contours.push_back(std::move(contour));
    }

private:
    // A bounding object is highlighted once per pick path: directly, or on its
    // block reference through the pick's outer references.
    void highlightBounding(const KvDbObjectId& id, const Reference& seen, const kvcore::NestedPick& pick) {
        const std::vector<KvDbObjectId> pickContainers = nestedContainers(pick);
        for (const auto& done : mHighlighted)
            if (done.first == id && done.second == seen.path) return;
        mHighlighted.emplace_back(id, seen.path);
        if (seen.reference.isNull()) {
            highlights.add(id, {});
            return;
        }
        std::vector<KvDbObjectId> containers;
        const auto at = std::find(pickContainers.begin(), pickContainers.end(), seen.reference);
        if (at != pickContainers.end()) containers.assign(pickContainers.begin(), at);
        containers.push_back(seen.reference);
        highlights.add(id, containers);
    }

    std::vector<std::pair<KvDbObjectId, QzArray<KvDbHandle>>> mHighlighted;
};

} // namespace

void JnUiAreasDialogManager::selectGrossFloorContours(QzArray<JnDbFloorPlanAreaDwgData>& records) {
    // As in the construction pick, the polyline keyword reads as the sub-area one.
    zeva::areas::subareas::KeywordList keywords;
    keywords.add(QzUiUtils::formatStr4QelUiPr(zeva::areas::text(2020)), kPolylineKeyword);
    const CString prompt = L"\n" + zeva::areas::text(1025) + keywords.display + L": ";
    const CString polylinePrompt = L"\n" + zeva::areas::text(1016) + L": ";
    GrossContourPicker picker;
    for (;;) {
        kvedInitGet(0, keywords.initGet.GetString());
        kvcore::NestedPick pick;
        const int rc = kvcore::getNestedEntity(prompt.GetString(), pick);
        if (rc == RTCAN) return;
        if (rc == RTNONE) break;
        if (rc == RTKWORD) {
            wchar_t word[512] = {0};
            if (kvedGetInput(word, 512) != RTNORM || CString(word) != kPolylineKeyword) continue;
            for (;;) {
                kvcore::NestedPick polyline;
                const int prc = kvcore::getNestedEntity(polylinePrompt.GetString(), polyline);
                if (prc == RTCAN || prc == RTNONE) break;
                if (prc != RTNORM) continue;
                if (polyline.nesting == 1) {
                    zeva::areas::refuseAnswer(4049);
                    continue;
                }
                if (QzDbUtils::getClass(polyline.id) != KvDbPolyline::desc()) continue;
                if (!picker.takePolyline(polyline, 4002)) return;
            }
            continue;
        }
        if (rc != RTNORM) continue;
        if (pick.nesting == 1) {
            zeva::areas::refuseAnswer(4049);
            continue;
        }
        KvDbEntity* object = nullptr;
        if (kvdbOpenObject(object, pick.id, KvDb::kForRead) != Korv::eOk) return;
        const bool polyline = KvDbPolyline::cast(object) != nullptr;
        const bool part = !polyline && isFloorPlanClass(object, false);
        const bool anchored = isAnchoredAssembly(object);
        object->close();
        if (polyline) {
            if (!picker.takePolyline(pick, 4007)) return;
        } else if (anchored) {
            zeva::areas::refuseAnswer(4033);
        } else if (part) {
            picker.takeBuildingPart(pick);
        }
    }
    picker.highlights.clear();
    for (const GrossContour& contour : picker.contours) {
        JnDbFloorPlanAreaDwgData record;
        record.objectId = contour.objectId;
        record.objectHandle = contour.objectId.handle();
        setReference(record, contour.reference);
        for (size_t b = 0; b < contour.bounding.size(); ++b) {
            const xref* entry = mapEntry(contour.boundingReferences[b].reference, contour.boundingReferences[b].path);
            record.partIds.append(contour.bounding[b]);
            record.partHandles.Add(contour.bounding[b].handle());
            record.partXrefIds.append(entry != nullptr ? entry->defId : KvDbObjectId());
            record.partXrefHandles.Add(entry != nullptr ? entry->refHandle : KvDbHandle());
            record.partXrefPaths.Add(entry != nullptr ? entry->path : QzArray<KvDbHandle>());
        }
        *record.profile = contour.profile;
        record.initData(kGFA);
        record.name = outlineName(5053, contourCounter);
        records.Add(record);
    }
}
