/// \file Defining the sub-areas of a room in the drawing: the prompt with its
/// keywords and boundary set, the sub-areas that follow from selected objects
/// and from picked closed curves, and what every way shares.
#include <vector>

#include "../core/JnUiAreasInput.h"
#include "JnUiSubAreaWork.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/QzGeContour2dEng.h"
#include "ZevaQuantitiesDb/QzGeContourEng.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaGeSegment2d.h"
#include "ZevaQuantitiesDb/ZevaIfStructure.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdDisplay.h"
#include "kvcore/KvEdInput.h"
#include "kvcore/KvEdSubentHighlight.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbSlab.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"
#include "volumod/Body.h"
#include "volumod/Epsilon.h"

using SubAreaData = JnDbAreaRoomData::SubAreaData;

namespace zeva::areas::subareas {

Context makeContext(bool onlyBoundingObjects) {
    Context context;
    context.onlyBoundingObjects = onlyBoundingObjects;
    context.references = ZevaDbApp::getObjFromXRefsMap();
    context.refurbish = queryIfRefurbish();
    if (context.refurbish != nullptr) {
        if (ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead)) {
            context.considerRefurbishment = vars->considerRFBToContour();
            context.ignoreDemolished = vars->ignoreDemolishedToContour();
            vars->close();
        }
    }
    ZevaDbAreaRoom* room = JnUiAreasDialogManager::instance().editedRoom();
    if (room != nullptr) {
        context.roomId = room->objectId();
        if (room->isReadEnabled()) {
            context.toRoom = room->getEcs().inverse();
        } else {
            ZevaDbAreaRoom* reopened = nullptr;
            if (ZevaDbAreaRoom::open(reopened, room->objectId(), KvDb::kForRead) == Korv::eOk) {
                context.toRoom = reopened->getEcs().inverse();
                reopened->close();
            }
        }
    }
    return context;
}

int refurbishState(const Context& context, const KvDbObjectId& id) {
    return context.refurbish == nullptr ? 1 : context.refurbish->getRefurbishClassification(id, 0);
}

bool droppedByRefurbishment(const Context& context, const KvDbObjectId& id) {
    if (context.refurbish == nullptr || !context.considerRefurbishment) return false;
    const int state = refurbishState(context, id);
    return context.ignoreDemolished ? state == 0 : state == 2;
}

int singleObjectClass(const Context& context, const KvDbObjectId& id) {
    if (context.refurbish == nullptr || !context.considerRefurbishment) return 0;
    const int state = refurbishState(context, id);
    if (state == 1 || state == -1) return 0;
    return state == 2 ? 2 : 1;
}

const xref* matchingEntry(const Context& context, const KvDbObjectId& id, const KvDbObjectId& reference,
                          const QzArray<KvDbHandle>& path) {
    if (context.references == nullptr || reference.isNull()) return nullptr;
    const auto found = context.references->find(id);
    if (found == context.references->end()) return nullptr;
    const QzArray<xref*>& entries = found->second;
    for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
        const xref* entry = entries[i];
        // Same count, every handle of the one found in the other.
        if (entry != nullptr && entry->refId == reference && entry->path == path) return entry;
    }
    return nullptr;
}

void addSourceObject(SubAreaData& record, const KvDbObjectId& id, const xref* entry) {
    record.ids.append(id);
    record.setHandles();
    record.xRefIds.append(entry != nullptr ? entry->defId : KvDbObjectId());
    record.xRefHandles.Add(entry != nullptr ? entry->refHandle : KvDbHandle());
    record.refPathArray.Add(entry != nullptr ? entry->path : QzArray<KvDbHandle>());
}

CString nextName(unsigned prefixId, int& counter) {
    CString name;
    name.Format(L"%s %d", zeva::areas::text(prefixId).GetString(), counter);
    ++counter;
    return name;
}

Reference referenceOf(const std::vector<KvDbObjectId>& containers) {
    Reference r;
    if (containers.empty()) return r;
    r.reference = containers.back();
    for (size_t i = 0; i + 1 < containers.size(); ++i) r.path.Add(containers[i].handle());
    return r;
}

const xref* referenceEntry(const Reference& reference) {
    if (reference.reference.isNull()) return nullptr;
    const QzArray<xref>& references = ZevaDbApp::getXRefsMap();
    for (INT_PTR i = 0; i < references.GetSize(); ++i)
        if (references[i].refId == reference.reference && references[i].path == reference.path) return &references[i];
    return nullptr;
}

KvDbObjectId TemporaryCopies::copy(const KvDbObjectId& id, const Reference& reference) {
    const KvGeMatrix3d& toWorld = ZevaDbApp::getMatFor(id, reference.reference.handle(), reference.path);
    KvDbObjectId temporary;
    JnDbAreaRoomManager::instance().createTemporaryXRefCopy(id, toWorld, temporary);
    if (temporary.isNull()) return temporary;
    xrefIds origin;
    origin.id = id;
    origin.xrefId = reference.reference;
    origin.path = reference.path;
    mCopies[temporary] = origin;
    return temporary;
}

KvDbObjectId TemporaryCopies::original(const KvDbObjectId& id) const {
    const auto found = mCopies.find(id);
    return found == mCopies.end() ? id : found->second.id;
}

Reference TemporaryCopies::referenceOf(const KvDbObjectId& id) const {
    Reference r;
    const auto found = mCopies.find(id);
    if (found == mCopies.end()) return r;
    r.reference = found->second.xrefId;
    r.path = found->second.path;
    return r;
}

void TemporaryCopies::backMap(QelGeProfile& profile) const {
    if (mCopies.empty()) return;
    const QzXRefObjMap* seen = ZevaDbApp::getObjFromXRefsMap();
    for (int r = 0; r < profile.numRings(); ++r) {
        QelGeRing* ring = profile.ringAt(r);
        for (int s = 0; ring != nullptr && s < ring->numSegments(); ++s) {
            auto* segment = dynamic_cast<ZevaGeSegment2d*>(ring->segmentAt(s));
            if (segment == nullptr) continue;
            const auto copy = mCopies.find(segment->crtId());
            if (copy == mCopies.end()) continue;
            const xrefIds& origin = copy->second;
            segment->setCrtId(origin.id);
            segment->setXRefId(KvDbObjectId());
            segment->setXRefHandle(KvDbHandle());
            segment->setRefPath(QzArray<KvDbHandle>());
            const auto entries = seen->find(origin.id);
            for (INT_PTR e = 0; entries != seen->end() && e < entries->second.GetSize(); ++e) {
                const xref* entry = entries->second[e];
                if (entry == nullptr || entry->refId != origin.xrefId || !(entry->path == origin.path)) continue;
                segment->setXRefId(entry->defId);
                segment->setXRefHandle(entry->refHandle);
                segment->setRefPath(entry->path);
                break;
            }
            segment->setHandle(origin.id.handle());
        }
    }
}

void TemporaryCopies::eraseAll() {
    if (mCopies.empty()) return;
    JnDbAreaRoomManager::instance().eraseObjects(mCopies);
    mCopies.clear();
}

void eraseEngineObjects() {
    const JnDbTempCopyMap made = ZevaDbApp::getIdToTempIdMap();
    if (!made.empty()) JnDbAreaRoomManager::instance().eraseObjects(made);
}

void KeywordList::add(const CString& typed, const wchar_t* global) {
    mLocals += (mLocals.IsEmpty() ? L"" : L" ") + typed;
    mGlobals += CString(L" ") + global;
    mShown += (mShown.IsEmpty() ? L"" : L"/") + typed;
    initGet = mLocals + L" _" + mGlobals;
    display = L" [" + mShown + L"]";
}

bool polylineBaseContour(const KvDbPolyline* polyline, QelGeProfile& contour) {
    QzGeContourEng::setDirty(true);
    const QzGeContourEng engine(polyline->objectId(), true, true, false, false, false, KvDbObjectId());
    const bool ok = engine.getPolylineBaseContour(polyline, contour, true, true) == QzGeContourEng::kContourOk;
    eraseEngineObjects();
    return ok && contour.numRings() > 0;
}

void Highlights::add(const KvDbObjectId& id, const std::vector<KvDbObjectId>& containers) {
    Item item;
    item.id = id;
    if (containers.empty()) {
        JnUiAreasDialogManager::instance().highlightObject(id, true);
    } else {
        item.path = containers;
        item.path.push_back(id);
        KvDbFullSubentPath path;
        path.objectIds = item.path;
        (void)kvedHighlightSubentPath(path.objectIds.front(), path, true);
    }
    mItems.push_back(item);
}

namespace {
void unhighlight(const std::vector<KvDbObjectId>& path, const KvDbObjectId& id) {
    if (path.empty()) {
        JnUiAreasDialogManager::instance().highlightObject(id, false);
        return;
    }
    KvDbFullSubentPath full;
    full.objectIds = path;
    (void)kvedHighlightSubentPath(full.objectIds.front(), full, false);
}
} // namespace

void Highlights::removeLast() {
    if (mItems.empty()) return;
    unhighlight(mItems.back().path, mItems.back().id);
    mItems.pop_back();
}

void Highlights::clear() {
    for (const Item& item : mItems) unhighlight(item.path, item.id);
    mItems.clear();
}

} // namespace zeva::areas::subareas

using namespace zeva::areas::subareas;

namespace {

const wchar_t* const kBoundarySetKeyword = L"ZEVA_ROOM_BOUNDARYSET_KW";
const wchar_t* const kBoundarySetKeywords[3] = {L"ZEVA_ROOM_BOUNDARY_BP_KW", L"ZEVA_ROOM_BOUNDARY_2D_KW",
                                                L"ZEVA_ROOM_BOUNDARY_ALL_KW"};
const wchar_t* const kBuildingPartClasses[] = {L"QelDbWall",
                                               L"QelDbCurtainWallLayout",
                                               L"QelDbCurtainWallUnit",
                                               L"QelDbWindowAssembly",
                                               L"QelsDbMember",
                                               L"ZevaDbVB",
                                               L"QelDbSlab"};
const wchar_t* const k2dClasses[] = {L"KvDbPolyline", L"KvDbLine",    L"KvDbCircle",
                                     L"KvDbArc",      L"KvDbEllipse", L"QelDbSlab"};

// The keyword text of a boundary-set value; empty for a value that names none.
CString boundarySetText(short value) {
    return value >= 0 && value <= 2 ? zeva::areas::text(5085u + static_cast<unsigned>(value)) : CString();
}

// The class filter of a boundary-set value; empty for one that accepts nothing.
CString boundarySetClasses(short value) {
    CString classes;
    if (value == 0 || value == 2)
        for (const wchar_t* name : kBuildingPartClasses) classes += (classes.IsEmpty() ? L"" : L",") + CString(name);
    if (value == 1 || value == 2)
        for (const wchar_t* name : k2dClasses)
            if (value == 1 || CString(name) != L"QelDbSlab")
                classes += (classes.IsEmpty() ? L"" : L",") + CString(name);
    return classes;
}

// A keyword of the plug-in's texts, typed without blanks and underscores.
void addKeyword(KeywordList& list, unsigned textId, const wchar_t* global) {
    list.add(QzUiUtils::formatStr4QelUiPr(zeva::areas::text(textId)), global);
}

// The closed contour of one closed 2D element in world coordinates; false
// when the engine finds none.
bool closedElementContour(const KvDbObjectId& id, QelGeProfile& contour) {
    const QzGeContour2dEng engine(KvArray<KvDbObjectId>(), true);
    const bool ok = engine.get2dElementClosedContour(id, contour) == QzGeContourEng::kContourOk;
    eraseEngineObjects();
    return ok && contour.numRings() > 0;
}

// A closed-element record named by the object's exact class; the default name
// (and no counter stepped) for other classes.
SubAreaData closedElementRecord(const KvDbObject* object, const QelGeProfile& contour, const Context& context,
                                const KvDbObjectId& ownId) {
    JnUiAreasDialogManager& manager = JnUiAreasDialogManager::instance();
    SubAreaData record;
    if (object->isA() == KvDbPolyline::desc()) record.name = nextName(5011, manager.polylineCounter);
    else if (object->isA() == KvDbCircle::desc()) record.name = nextName(5083, manager.circleCounter);
    else if (object->isA() == KvDbEllipse::desc()) record.name = nextName(5084, manager.ellipseCounter);
    record.profile = contour;
    record.profile.transformBy(context.toRoom);
    record.refurbishClassification = singleObjectClass(context, ownId);
    return record;
}

// What a selection at the main prompt leads to.
enum class SelectionResult { kFinish, kPromptAgain, kEnd };

class SubAreaSelection {
public:
    SubAreaSelection(const Context& context, const KvDbObjectId& roomId) : mContext(context), mRoomId(roomId) {}
    SelectionResult process(const std::vector<kvcore::NestedPick>& selected);

private:
    bool memberSubArea(QelsDbMember* member, const KvDbObjectId& candidate);
    void contourSubAreas();

    const Context& mContext;
    KvDbObjectId mRoomId;
    KvArray<KvDbObjectId> mCandidates;
    TemporaryCopies mCopies;
};

SelectionResult SubAreaSelection::process(const std::vector<kvcore::NestedPick>& selected) {
    JnUiAreasDialogManager& manager = JnUiAreasDialogManager::instance();
    for (const kvcore::NestedPick& pick : selected) {
        // Objects of plain blocks, and of references the drawing's list no
        // longer knows, have no place in the room.
        const Reference reference = referenceOf(pick.nesting == 2 ? pick.containers : std::vector<KvDbObjectId>());
        if (pick.nesting == 1 || (pick.nesting == 2 && referenceEntry(reference) == nullptr)) continue;
        KvArray<KvDbObjectId> containers;
        for (const KvDbObjectId& c : pick.containers) containers.append(c);
        if (mContext.onlyBoundingObjects &&
            !QzGeContourEng::canBoundSpaces(pick.id, containers.isEmpty() ? nullptr : &containers))
            continue;
        if (droppedByRefurbishment(mContext, pick.id)) continue;
        // An object of a reference is worked on through a transformed copy.
        const KvDbObjectId candidate = pick.nesting == 2 ? mCopies.copy(pick.id, reference) : pick.id;
        if (!candidate.isNull()) mCandidates.append(candidate);
    }
    if (mCandidates.isEmpty()) {
        zeva::areas::refuseAnswer(4005);
        return SelectionResult::kPromptAgain;
    }
    for (int i = 0; i < mCandidates.length();) {
        KvDbEntity* entity = nullptr;
        if (kvdbOpenObject(entity, mCandidates[i], KvDb::kForRead) != Korv::eOk) return SelectionResult::kEnd;
        auto* member = QelsDbMember::cast(entity);
        auto* curve = KvDbCurve::cast(entity);
        if (entity->isA() == QelsDbMember::desc() && member->memberType() >= 0 && member->memberType() <= 2) {
            const KvDbObjectId id = mCandidates[i];
            mCandidates.removeAt(i);
            (void)memberSubArea(member, id);
            entity->close();
            continue;
        }
        if (QelDbGeo::cast(entity) == nullptr && curve != nullptr && curve->isClosed()) {
            const KvDbObjectId id = mCandidates[i];
            mCandidates.removeAt(i);
            QelGeProfile contour;
            const bool found = closedElementContour(id, contour);
            if (found)
                manager.workingSubAreas.Add(closedElementRecord(entity, contour, mContext, mCopies.original(id)));
            entity->close();
            continue;
        }
        entity->close();
        ++i;
    }
    // Slabs are accepted by the selection but bound nothing.
    for (int i = mCandidates.length() - 1; i >= 0; --i) {
        KvDbObject* object = nullptr;
        if (kvdbOpenObject(object, mCandidates[i], KvDb::kForRead) != Korv::eOk) return SelectionResult::kEnd;
        const bool slab = object->isA() == QelDbSlab::desc();
        object->close();
        if (slab) mCandidates.removeAt(i);
    }
    if (!mCandidates.isEmpty()) contourSubAreas();
    if (manager.workingSubAreas.GetSize() == 0) {
        zeva::areas::refuseAnswer(4004);
        return SelectionResult::kPromptAgain;
    }
    return SelectionResult::kFinish;
}

bool SubAreaSelection::memberSubArea(QelsDbMember* member, const KvDbObjectId& candidate) {
    JnUiAreasDialogManager& manager = JnUiAreasDialogManager::instance();
    const int type = member->memberType();
    if (type != QelsDbMember::kColumn) {
        // Beams and braces count only where they reach the room's height.
        ZevaDbAreaRoom* room = nullptr;
        if (ZevaDbAreaRoom::open(room, mRoomId, KvDb::kForRead) == Korv::eOk) {
            const double z = room->location().z;
            room->close();
            Volumod::Body body;
            // Without a display configuration the member's own solid stands in.
            const bool built =
                QzDbBodyUtils::getBody(member, body, true) || (member->bodyWorld(body) == Korv::eOk && !body.isNull());
            if (built) {
                const Volumod::Interval3d extent = body.interval(10 * Volumod::gEpsAbs);
                if (extent.isEmpty() || z < extent.lower().z || z > extent.upper().z) {
                    zeva::areas::printMessage(4026);
                    return false;
                }
            }
        }
    }
    ZevaIfStructure* structure = ZevaIfStructure::instance();
    QelGeProfile* outline = nullptr;
    if (structure == nullptr) return false;
    structure->setObject(member);
    if (structure->getProfile(member, outline) != Korv::eOk || outline == nullptr || outline->numRings() == 0) {
        delete outline;
        return false;
    }
    SubAreaData record;
    record.name = type == QelsDbMember::kColumn  ? nextName(5012, manager.columnCounter)
                  : type == QelsDbMember::kBrace ? nextName(5060, manager.memberCounter)
                                                 : nextName(5068, manager.memberType0Counter);
    if (outline->numRings() < 2) {
        record.profile.takeRing(*outline->ringAt(0));
    } else {
        QzGeContourEng::setDirty(true);
        const QzGeContourEng engine(candidate, true, true, false, false, false, KvDbObjectId());
        QelGeProfile exterior;
        if (engine.getExtContourForProfile(*outline, exterior, nullptr) == QzGeContourEng::kContourOk &&
            exterior.numRings() > 0)
            record.profile.takeRing(*exterior.ringAt(0));
        eraseEngineObjects();
    }
    delete outline;
    mCopies.backMap(record.profile);
    record.profile.transformBy(mContext.toRoom);
    const KvDbObjectId own = mCopies.original(candidate);
    const Reference seen = mCopies.referenceOf(candidate);
    addSourceObject(record, own, matchingEntry(mContext, own, seen.reference, seen.path));
    record.refurbishClassification = singleObjectClass(mContext, own);
    manager.workingSubAreas.Add(record);
    return true;
}

void SubAreaSelection::contourSubAreas() {
    JnUiAreasDialogManager& manager = JnUiAreasDialogManager::instance();
    const short filter = manager.loadSubAreaBoundarySet();
    QelGeProfile found2d, found3d;
    // The drawing may have changed since the engines' last results.
    if (filter == 1 || filter == 2) {
        QzGeContour2dEng::setDirty(true);
        const QzGeContour2dEng engine(mCandidates, false);
        mCandidates.setLogicalLength(0);
        if (const QelGeProfile* result = QzGeContour2dEng::contoursProfile()) found2d = *result;
        // Rings of building parts alone go to the contour engine below.
        for (int r = found2d.numRings() - 1; r >= 0; --r)
            if (!QzGeContour2dEng::has2dElements(found2d.ringAt(r), &mCandidates)) (void)found2d.removeRingAt(r);
    }
    if ((filter == 0 || filter == 2) && !mCandidates.isEmpty()) {
        QzGeContourEng::setDirty(true);
        const QzGeContourEng engine(mCandidates, false, true, true, false, false, false, false);
        if (const QelGeProfile* result = QzGeContourEng::contoursProfile()) found3d = *result;
    }
    QelGeProfile combined = found3d;
    combined.appendRings(found2d);
    // The segments name the objects of the references, not their copies.
    mCopies.backMap(combined);
    for (int r = 0; r < combined.numRings(); ++r) {
        const QelGeRing* ring = combined.ringAt(r);
        // Clockwise rings are the holes of the found contours.
        if (ring == nullptr || ring->area() < 0.0) continue;
        SubAreaData record;
        record.name = nextName(5013, manager.subAreaContourCounter);
        record.profile.takeRing(*ring);
        for (int s = 0; s < ring->numSegments(); ++s) {
            const auto* segment = dynamic_cast<const ZevaGeSegment2d*>(ring->segmentAt(s));
            if (segment == nullptr || segment->crtId().isNull()) continue;
            record.ids.append(segment->crtId());
            record.xRefIds.append(segment->xRefId());
            record.xRefHandles.Add(segment->xRefHandle());
            record.refPathArray.Add(segment->refPath());
        }
        record.setHandles();
        record.profile.transformBy(mContext.toRoom);
        int classification = 0;
        if (mContext.refurbish != nullptr && mContext.considerRefurbishment) {
            for (int i = 0; i < record.ids.length(); ++i) {
                const int state = refurbishState(mContext, record.ids[i]);
                if (state == 1 || state == -1) continue;
                classification = mContext.ignoreDemolished ? 2 : 1;
                break;
            }
        }
        record.refurbishClassification = classification;
        manager.workingSubAreas.Add(record);
    }
    eraseEngineObjects();
}

// The polyline keyword: closed polylines, circles and ellipses picked one by
// one, also inside external references; Enter makes their sub-areas.
void pickClosedCurves(const Context& context) {
    JnUiAreasDialogManager& manager = JnUiAreasDialogManager::instance();
    struct Pick {
        KvDbObjectId id;
        Reference reference;
    };
    std::vector<Pick> picks;
    Highlights highlights;
    const CString prompt = L"\n" + zeva::areas::text(1016) + L": ";
    for (;;) {
        kvcore::NestedPick pick;
        const int rc = kvcore::getNestedEntity(prompt.GetString(), pick);
        if (rc == RTCAN) return;
        if (rc == RTNONE) break;
        if (rc != RTNORM) continue;
        if (pick.nesting == 1) {
            zeva::areas::refuseAnswer(4049);
            continue;
        }
        KvDbCurve* curve = nullptr;
        KvDbEntity* entity = nullptr;
        if (kvdbOpenObject(entity, pick.id, KvDb::kForRead) != Korv::eOk) return;
        curve = KvDbCurve::cast(entity);
        const bool accepted = entity->isA() == KvDbPolyline::desc() || entity->isA() == KvDbCircle::desc() ||
                              entity->isA() == KvDbEllipse::desc();
        const bool closed = curve != nullptr && curve->isClosed();
        entity->close();
        // Other classes are no answer to this prompt.
        if (!accepted) continue;
        if (!closed) {
            zeva::areas::refuseAnswer(4002);
            continue;
        }
        if (context.refurbish != nullptr && context.considerRefurbishment) {
            const int state = refurbishState(context, pick.id);
            if (context.ignoreDemolished && state == 0) {
                zeva::areas::refuseAnswer(4043);
                continue;
            }
            if (!context.ignoreDemolished && state == 2) {
                zeva::areas::refuseAnswer(4044);
                continue;
            }
        }
        const std::vector<KvDbObjectId> containers = pick.nesting == 2 ? pick.containers : std::vector<KvDbObjectId>();
        highlights.add(pick.id, containers);
        picks.push_back({pick.id, referenceOf(containers)});
    }
    TemporaryCopies copies;
    for (const Pick& pick : picks) {
        KvDbObjectId working = pick.id;
        if (!pick.reference.reference.isNull()) {
            working = copies.copy(pick.id, pick.reference);
            if (working.isNull()) continue;
        }
        KvDbObject* object = nullptr;
        if (kvdbOpenObject(object, working, KvDb::kForRead) != Korv::eOk) return;
        QelGeProfile contour;
        const bool found = closedElementContour(working, contour);
        if (found) manager.workingSubAreas.Add(closedElementRecord(object, contour, context, pick.id));
        object->close();
    }
}

} // namespace

short JnUiAreasDialogManager::loadSubAreaBoundarySet() {
    QzRegistry_ reg(CString(L"Areas_Room"), KvDb::kForRead, CString(L"AREAS_ROOM"), false);
    short value = 0;
    reg.getShort(L"FilterBoundarySetSA", value, CString(L"0"));
    return value;
}

void JnUiAreasDialogManager::saveSubAreaBoundarySet(short value) {
    QzRegistry_ reg(CString(L"Areas_Room"), KvDb::kForWrite, CString(L"AREAS_ROOM"), false);
    zeva::remembered(reg.setShort(L"FilterBoundarySetSA", value));
}

void JnUiAreasDialogManager::defineSubAreas(const QzArray<JnDbAreaRoomData::SubAreaData>& /*unused*/,
                                            bool onlyBoundingObjects) {
    const Context context = makeContext(onlyBoundingObjects);
    KvDbObjectId roomId;
    if (mEditedRoom != nullptr) {
        roomId = mEditedRoom->objectId();
        mEditedRoom->close();
    }
    KeywordList keywords;
    addKeyword(keywords, 2019, L"ZEVA_SUBAREA_SELECTMANUAL_KW");
    addKeyword(keywords, 2020, L"ZEVA_ROOM_SELECTPOLY_KW");
    addKeyword(keywords, 2022, L"ZEVA_ROOM_SLAB_HOLES_KW");
    addKeyword(keywords, 2023, L"ZEVA_ROOM_PICK_POINT_KW");
    addKeyword(keywords, 2021, kBoundarySetKeyword);
    const CString message = zeva::areas::text(1023) + keywords.display;
    for (bool done = false; !done;) {
        const short filter = loadSubAreaBoundarySet();
        kvutPrintf(L"\n%s %s\n", zeva::areas::text(5004).GetString(), boundarySetText(filter).GetString());
        const CString classes = boundarySetClasses(filter);
        CString keyword;
        std::vector<kvcore::NestedPick> selected;
        const int rc = zeva::areas::selectNested(message, classes.IsEmpty() ? L"*" : classes.GetString(), selected,
                                                 keywords.initGet.GetString(), &keyword);
        if (rc == RTKWORD) {
            if (!keyword.IsEmpty()) (void)runSubAreaKeyword(keyword, onlyBoundingObjects);
            continue;
        }
        if (rc != RTNORM || selected.empty()) break;
        // A boundary set that names no classes accepts nothing.
        SubAreaSelection selection(context, roomId);
        switch (selection.process(classes.IsEmpty() ? std::vector<kvcore::NestedPick>() : selected)) {
        case SelectionResult::kPromptAgain: break;
        case SelectionResult::kFinish:
        case SelectionResult::kEnd: done = true; break;
        }
    }
    mEditedRoom = nullptr;
    if (!roomId.isNull()) {
        ZevaDbAreaRoom* room = nullptr;
        if (ZevaDbAreaRoom::open(room, roomId, KvDb::kForRead) == Korv::eOk) mEditedRoom = room;
        JnDbAreaRoomManager::instance().setCurrentRoom(mEditedRoom);
    }
}

int JnUiAreasDialogManager::runSubAreaKeyword(const CString& keyword, bool onlyBoundingObjects) {
    const Context context = makeContext(onlyBoundingObjects);
    if (keyword == L"ZEVA_ROOM_SELECTPOLY_KW") {
        pickClosedCurves(context);
    } else if (keyword == L"ZEVA_ROOM_SLAB_HOLES_KW") {
        zeva::areas::subareas::pickSlabHoles(context);
    } else if (keyword == L"ZEVA_SUBAREA_SELECTMANUAL_KW") {
        zeva::areas::subareas::drawOutline(context);
    } else if (keyword == L"ZEVA_ROOM_PICK_POINT_KW") {
        zeva::areas::subareas::pickRoofRegions(context);
    } else if (keyword == kBoundarySetKeyword) {
        const short current = loadSubAreaBoundarySet();
        std::vector<zeva::areas::PromptKeyword> words;
        for (unsigned i = 0; i < 3; ++i) words.push_back({kBoundarySetKeywords[i], zeva::areas::text(5085 + i)});
        const CString answer =
            zeva::areas::askKeyword(zeva::areas::text(2016), words, current >= 0 && current <= 2 ? current : -1);
        if (!answer.IsEmpty()) {
            const short value = answer == kBoundarySetKeywords[0] ? 0 : answer == kBoundarySetKeywords[1] ? 1 : 2;
            saveSubAreaBoundarySet(value);
        }
    }
    return 0;
}
