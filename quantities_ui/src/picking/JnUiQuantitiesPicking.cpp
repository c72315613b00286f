/// \file Picking in the drawing for the quantity sheets: building parts and
/// their type counts, wall contours, rooms, slab holes as sub-areas and the
/// numbering counters of new sub-areas.
#include <cwchar>

#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDb/QzDbEntityUtils.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaBaseUi/QzUiSelectionText.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManager.h"
#include "ZevaQuantitiesDb/JnDbQntRoomCalculationManager.h"
#include "ZevaQuantitiesDb/QzGeContourEng.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaGeSegment2d.h"
#include "ZevaQuantitiesUi/JnUiCmdQuantities.h"
#include "ZevaQuantitiesUi/JnUiQuantitiesDialogManager.h"
#include "ZevaQuantitiesUi/JnUiRoomQntSubAreasGrid.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdDisplay.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/resbuf.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbSlab.h"
#include "qelbase/QelRmCString.h"

namespace {

// Prints message `id` for a pick the prompt cannot use and asks again: a script's pick ends
// the run at its line with the message.
void refuseAnswer(unsigned id) {
    zeva::quantities::printMessage(id);
    kvedAnswerRefused(zeva::quantities::text(id).GetString());
}

// The building-part type index of an object by its exact class.
int buildingPartTypeOf(KvDbObject* object) {
    const wchar_t* name = object->isA() != nullptr ? object->isA()->name() : nullptr;
    if (name == nullptr) return 19;
    struct Entry {
        const wchar_t* className;
        int index;
    };
    static const Entry kTypes[] = {
        {L"QelDbWall", 0},           {L"QelDbCurtainWallLayout", 1}, {L"QelDbCurtainWallUnit", 2},
        {L"QelDbWindow", 3},         {L"ZevaDbRoofWindow", 3},       {L"QelDbDoor", 4},
        {L"QelDbOpening", 5},        {L"QelDbWindowAssembly", 6},    {L"QelDbSlab", 9},
        {L"QelDbStair", 10},         {L"QelDbRailing", 11},          {L"QelDbRoof", 12},
        {L"QelDbRoofSlab", 13},      {L"QelDbMassGroup", 16},        {L"QelDbMvBlockRef", 17},
        {L"KvDbBlockReference", 18},
    };
    for (const Entry& e : kTypes)
        if (std::wcscmp(name, e.className) == 0) return e.index;
    if (auto* member = QelsDbMember::cast(object); member != nullptr && member->isA() == QelsDbMember::desc())
        return member->memberType() == 1 ? 7 : 8;
    if (auto* mass = QelDbMassElem::cast(object); mass != nullptr && mass->isA() == QelDbMassElem::desc())
        return QzDbDefinesManager::isComplexRoof(mass, false, true, true) ? 12 : 15;
    return 19;
}

CString quantitiesDbText(unsigned id) {
    QelRmCString s;
    s.loadString(L"ZevaQuantitiesDb", id);
    return CString(s.GetString());
}

void redrawById(const KvDbObjectId& id, int mode) {
    ads_name name = {0, 0};
    if (kvdbGetAdsName(name, id) == Korv::eOk) (void)kvedRedraw(name, mode);
}

// The room take-off's refurbishment switches, read once per pick operation; both
// count as off without the refurbishment module or the drawing's settings.
struct RefurbishFilter {
    ZevaIfRefurbish* service = queryIfRefurbish();
    bool consider = false, ignoreDemolished = false;
    RefurbishFilter() {
        if (service == nullptr) return;
        if (ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead)) {
            consider = vars->considerRFBToRMM();
            ignoreDemolished = vars->ignoreDemolishedToRMM();
            vars->close();
        }
    }
    // The message of an object the filter leaves out, 0 for one it keeps: demolished objects
    // while they are ignored (4011), classification 2 otherwise (4012).
    unsigned refusal(const KvDbObjectId& id) const {
        if (!consider || service == nullptr) return 0;
        const int state = service->getRefurbishState(id, 0);
        if (ignoreDemolished && state == 0) return 4011;
        if (!ignoreDemolished && state == 2) return 4012;
        return 0;
    }
    // Whether the filter leaves the object out, said with its message.
    bool drops(const KvDbObjectId& id) const {
        const unsigned message = refusal(id);
        if (message != 0) zeva::quantities::printMessage(message);
        return message != 0;
    }
    void apply(KvArray<KvDbObjectId>& ids, QzArray<KvDbHandle>& handles, QzArray<QzArray<KvDbHandle>>& paths) const {
        for (int i = ids.length() - 1; i >= 0; --i) {
            if (!drops(ids[i])) continue;
            ids.removeAt(i);
            if (i < handles.GetSize()) handles.RemoveAt(i);
            if (i < paths.GetSize()) paths.RemoveAt(i);
        }
    }
};

// Drops open lightweight polylines (message 4007); false when an object does not open.
bool dropOpenPolylines(KvArray<KvDbObjectId>& ids, QzArray<KvDbHandle>& handles, QzArray<QzArray<KvDbHandle>>& paths) {
    for (int i = 0; i < ids.length();) {
        KvDbObject* object = nullptr;
        if (kvdbOpenObject(object, ids[i], KvDb::kForRead) != Korv::eOk) return false;
        const KvDbPolyline* polyline = object->isA() == KvDbPolyline::desc() ? KvDbPolyline::cast(object) : nullptr;
        const bool open = polyline != nullptr && !polyline->isClosed();
        object->close();
        if (!open) {
            ++i;
            continue;
        }
        ids.removeAt(i);
        if (i < handles.GetSize()) handles.RemoveAt(i);
        if (i < paths.GetSize()) paths.RemoveAt(i);
        zeva::quantities::printMessage(4007);
    }
    return true;
}

void append(const QzDbObjectId& id, KvArray<KvDbObjectId>& ids, QzArray<KvDbHandle>& handles,
            QzArray<QzArray<KvDbHandle>>& paths) {
    ids.append(id.getId());
    handles.Add(id.getXRefHandle());
    paths.Add(id.getRefPath());
}

bool listed(const QzDbObjectId& id, const KvArray<KvDbObjectId>& ids, const QzArray<KvDbHandle>& handles,
            const QzArray<QzArray<KvDbHandle>>& paths) {
    for (int i = 0; i < ids.length(); ++i)
        if (ids[i] == id.getId() && i < handles.GetSize() && handles[i] == id.getXRefHandle() && i < paths.GetSize() &&
            paths[i] == id.getRefPath())
            return true;
    return false;
}

// A selection that reaches into block references and external references,
// restricted to the classes (none: any); false when cancelled. `empty` tells that
// the prompt ended without a selection; a keyword of `keywords` answers with
// `keyword` set.
bool selectNested(const wchar_t* prompt, const wchar_t* classes, std::vector<kvcore::NestedPick>& out, bool& empty,
                  const wchar_t* keywords = nullptr, CString* keyword = nullptr) {
    out.clear();
    empty = false;
    if (keyword != nullptr) keyword->Empty();
    if (keywords != nullptr) (void)kvedInitGet(0, keywords);
    // The answer stands apart from the question, as after the host's own prompts.
    const CString shown = CString(L"\n") + prompt + L": ";
    const QzUiSelectionText::InForce selectionTexts;
    const int result = kvcore::getNestedSelection(shown.GetString(), classes, out);
    if (result == RTCAN) return false;
    if (result == RTKWORD) {
        wchar_t typed[512] = {0};
        if (keyword != nullptr && kvedGetInput(typed) == RTNORM) *keyword = typed;
        out.clear();
        empty = true;
        return true;
    }
    if (result != RTNORM) out.clear();
    empty = out.empty();
    return true;
}

// The handles of the containers from..to (inclusive), outermost first.
QzArray<KvDbHandle> handlesOf(const std::vector<KvDbObjectId>& chain, size_t from, size_t count) {
    QzArray<KvDbHandle> out;
    for (size_t i = from; i < from + count && i < chain.size(); ++i) out.Add(chain[i].handle());
    return out;
}

// The object seen through the reference chain[at], enclosed by chain[0..at-1]: the
// handle and path of the drawing's reference entry for it. A reference the map does
// not know (an unloaded one, say) leaves the object as one of the current drawing.
QzDbObjectId throughReference(const KvDbObjectId& id, const std::vector<KvDbObjectId>& chain, size_t at) {
    QzDbObjectId entry;
    entry.setId(id);
    if (at >= chain.size()) return entry;
    const KvDbHandle reference = chain[at].handle();
    const QzArray<KvDbHandle> enclosing = handlesOf(chain, 0, at);
    const QzArray<xref>& map = ZevaDbApp::getXRefsMap();
    for (INT_PTR e = 0; e < map.GetSize(); ++e)
        if (map[e].refHandle == reference && map[e].path == enclosing && enclosing == map[e].path) {
            entry.setXRefHandle(reference);
            entry.setRefPath(map[e].path);
            break;
        }
    return entry;
}

// A picked object inside external references, identified through its innermost container.
QzDbObjectId referenceIdentification(const kvcore::NestedPick& pick) {
    return pick.containers.empty() ? throughReference(pick.id, pick.containers, 0)
                                   : throughReference(pick.id, pick.containers, pick.containers.size() - 1);
}

// Whether the block reference's definition is an attached drawing.
bool isExternalReference(const KvDbObjectId& referenceId) {
    KvDbBlockReference* reference = nullptr;
    if (referenceId.isNull() || kvdbOpenObject(reference, referenceId, KvDb::kForRead) != Korv::eOk) return false;
    const KvDbObjectId definition = reference->blockTableRecord();
    reference->close();
    KvDbBlockTableRecord* record = nullptr;
    if (definition.isNull() || kvdbOpenObject(record, definition, KvDb::kForRead) != Korv::eOk) return false;
    const bool external = record->isFromExternalReference();
    record->close();
    return external;
}

bool isClass(const KvDbObjectId& id, const wchar_t* className) {
    KvDbObject* object = nullptr;
    if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) return false;
    const bool same = object->isA() != nullptr && object->isA()->name() != nullptr &&
                      std::wcscmp(object->isA()->name(), className) == 0;
    object->close();
    return same;
}

bool sameEntry(const QzDbObjectId& a, const QzDbObjectId& b) {
    return a.getId() == b.getId() && a.getXRefHandle() == b.getXRefHandle() && a.getRefPath() == b.getRefPath() &&
           b.getRefPath() == a.getRefPath();
}

bool holds(const std::vector<QzDbObjectId>& list, const QzDbObjectId& entry) {
    for (const QzDbObjectId& e : list)
        if (sameEntry(e, entry)) return true;
    return false;
}

// The picks of the room take-off: those inside plain blocks are no objects of
// the drawing, those inside external references are seen through them.
std::vector<QzDbObjectId> directOrReferenced(const std::vector<kvcore::NestedPick>& picks) {
    std::vector<QzDbObjectId> out;
    for (const kvcore::NestedPick& pick : picks) {
        if (pick.nesting == 1) continue;
        if (pick.nesting == 0) {
            QzDbObjectId entry;
            entry.setId(pick.id);
            out.push_back(entry);
        } else {
            out.push_back(referenceIdentification(pick));
        }
    }
    return out;
}

} // namespace

void JnUiQuantitiesDialogManager::countBuildingPartTypes(const KvArray<KvDbObjectId>& ids, QzArray<int>& counts) const {
    counts.RemoveAll();
    for (int i = 0; i < 23; ++i) counts.Add(0);
    for (int i = 0; i < ids.length(); ++i) {
        KvDbObject* object = nullptr;
        if (kvdbOpenObject(object, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        counts[buildingPartTypeOf(object)] += 1;
        object->close();
    }
}

void JnUiQuantitiesDialogManager::pickBuildingParts(KvArray<KvDbObjectId>& ids, QzArray<int>& counts,
                                                    QzArray<KvDbHandle>& handles, QzArray<QzArray<KvDbHandle>>& paths) {
    const CString prompt = zeva::quantities::text(1001);
    std::vector<kvcore::NestedPick> picked;
    for (;;) {
        bool empty = false;
        if (!selectNested(prompt.GetString(),
                          L"QelDbWall,QelDbWindow,ZevaDbRoofWindow,QelDbDoor,QelDbOpening,QelsDbMember,QelDbSlab,"
                          L"QelDbStair,QelDbRailing,QelDbRoof,QelDbMassElem,QelDbMvBlockRef,KvDbBlockReference,"
                          L"QelDbMassGroup,QelDbCurtainWallLayout,QelDbCurtainWallUnit,QelDbRoofSlab,"
                          L"QelDbWindowAssembly,KvDbLine,KvDbPolyline,KvDbArc,KvDbSpline,KvDbCircle,KvDbEllipse",
                          picked, empty))
            return;
        if (!empty) break;
        refuseAnswer(4001);
    }
    // Objects of the drawing and of attached drawings are taken themselves; an
    // object inside a plain block is taken as that block's outermost reference
    // (the one just inside the innermost attached drawing).
    std::vector<QzDbObjectId> direct, blocks;
    for (const kvcore::NestedPick& pick : picked) {
        const std::vector<KvDbObjectId>& chain = pick.containers;
        if (pick.nesting == 0 || (pick.nesting == 1 && (chain.empty() || chain.front().isNull()))) {
            QzDbObjectId entry;
            entry.setId(pick.id);
            direct.push_back(entry);
        } else if (pick.nesting == 1) {
            QzDbObjectId entry;
            entry.setId(chain.front());
            if (!holds(blocks, entry)) blocks.push_back(entry);
        } else if (chain.empty() || isExternalReference(chain.back())) {
            direct.push_back(referenceIdentification(pick));
        } else {
            size_t h = 0;
            for (size_t i = chain.size() - 1; i-- > 1;)
                if (isExternalReference(chain[i])) {
                    h = i;
                    break;
                }
            const QzDbObjectId entry = throughReference(chain[h + 1], chain, h);
            if (!holds(blocks, entry)) blocks.push_back(entry);
        }
    }
    direct.insert(direct.end(), blocks.begin(), blocks.end());
    for (const QzDbObjectId& entry : direct) {
        if (listed(entry, ids, handles, paths)) continue;
        KvDbObject* object = nullptr;
        if (kvdbOpenObject(object, entry.getId(), KvDb::kForRead) != Korv::eOk) continue;
        bool leaveOut = false;
        const KvRxClass* cls = object->isA();
        if (cls == QelDbMassElem::desc() || cls == QelDbMassGroup::desc()) {
            leaveOut = QzDbDefinesManager::isVolumeRoom(static_cast<QelDbGeo*>(object), true);
        } else if (cls == KvDbBlockReference::desc()) {
            // As in the take-off's own selection: a reference being edited in place and the
            // framework's helper blocks are no building parts.
            auto* reference = static_cast<KvDbBlockReference*>(object);
            leaveOut = QzDbEntityUtils::isRefEdit(reference) ||
                       QzDbEntityUtils::filterBlockName(reference->blockTableRecord());
        }
        object->close();
        if (!leaveOut) append(entry, ids, handles, paths);
    }
    if (!direct.empty()) countBuildingPartTypes(ids, counts);
}

void JnUiQuantitiesDialogManager::pickWallContour(KvArray<KvDbObjectId>& ids, QzArray<KvDbHandle>& handles,
                                                  QzArray<QzArray<KvDbHandle>>& paths) {
    QzArray<entsFromXRef> highlights;
    JnDbTempCopyMap copies;
    auto unhighlight = [&] {
        for (int i = 0; i < ids.length(); ++i)
            if (i < handles.GetSize() && handles[i].isNull()) redrawById(ids[i], 4);
        unhighlightXRefEntities(highlights);
        highlights.RemoveAll();
    };
    const CString prompt = zeva::quantities::text(1011);
    for (;;) {
        kvcore::NestedPick pick;
        const int result = kvcore::getNestedEntity(prompt.GetString(), pick);
        if (result == RTCAN) {
            // An Escape takes back everything this call picked.
            unhighlight();
            ids.removeAll();
            handles.RemoveAll();
            paths.RemoveAll();
            return;
        }
        if (result != RTNORM) {
            unhighlight();
            return;
        }
        if (pick.nesting == 1) {
            refuseAnswer(4010);
            continue;
        }
        KvDbObjectId contourOf = pick.id;
        if (pick.nesting >= 2 && !pick.containers.empty()) {
            QzArray<KvDbHandle> enclosing;
            for (size_t i = 0; i + 1 < pick.containers.size(); ++i) enclosing.Add(pick.containers[i].handle());
            KvGeMatrix3d transform;
            QzArray<KvDbHandle> path;
            const QzArray<xref>& map = ZevaDbApp::getXRefsMap();
            for (INT_PTR e = 0; e < map.GetSize(); ++e)
                if (map[e].refId == pick.containers.back() && map[e].path == enclosing) {
                    transform = map[e].mat;
                    path.Copy(map[e].path);
                    break;
                }
            KvDbObjectId copy;
            JnDbAreaRoomManager::instance().createTemporaryXRefCopy(pick.id, transform, copy);
            if (copy.isNull()) continue;
            xrefIds origin;
            origin.id = pick.id;
            origin.xrefId = pick.containers.back();
            origin.path.Copy(path);
            copies[copy] = origin;
            contourOf = copy;
        }
        QzGeContourEng engine(contourOf, true, false, false, false, true, pick.id);
        QelGeProfile exterior;
        const QelGeProfile* contours = QzGeContourEng::contoursProfile();
        const QzGeContourEng::Error es = contours != nullptr && contours->numRings() >= 2
                                             ? engine.getExteriorContour(exterior, ZevaGeSegment2d::desc())
                                             : QzGeContourEng::kUnsupportedObject;
        const std::map<KvDbObjectId, xrefIds> framework = ZevaDbApp::getIdToTempIdMap();
        if (contours == nullptr || contours->numRings() < 2) {
            refuseAnswer(4002);
        } else if (es != QzGeContourEng::kContourOk) {
            refuseAnswer(4003);
        } else {
            for (int r = 0; r < exterior.numRings(); ++r) {
                const QelGeRing* ring = exterior.ringAt(r);
                for (int s = 0; ring != nullptr && s < ring->numSegments(); ++s) {
                    auto* segment = dynamic_cast<const ZevaGeSegment2d*>(ring->segmentAt(s));
                    if (segment == nullptr) continue;
                    const KvDbObjectId source = segment->crtId();
                    QzDbObjectId entry;
                    entry.setId(source);
                    const auto inFramework = framework.find(source);
                    const auto inCall = copies.find(source);
                    const xrefIds* origin = inFramework != framework.end() ? &inFramework->second
                                            : inCall != copies.end()       ? &inCall->second
                                                                           : nullptr;
                    if (origin != nullptr) {
                        entry.setId(origin->id);
                        entry.setXRefHandle(origin->xrefId.handle());
                        entry.setRefPath(origin->path);
                    }
                    if (!listed(entry, ids, handles, paths)) append(entry, ids, handles, paths);
                }
            }
        }
        JnDbAreaRoomManager::instance().eraseObjects(copies);
        copies.clear();
        unhighlight();
        for (int i = 0; i < ids.length(); ++i) {
            if (i < handles.GetSize() && handles[i].isNull()) redrawById(ids[i], 3);
            else highlightXRefEntity(QzDbObjectId(ids[i], handles[i], paths[i]), highlights);
        }
    }
}

void JnUiQuantitiesDialogManager::pickRooms(QzArray<QzDbObjectId>& rooms, QzArray<QzDbObjectId>& groups) {
    const RefurbishFilter refurbish;
    JnDbQntCalculationManager& calculation = JnDbQntCalculationManager::instance();
    const CString prompt = zeva::quantities::text(1004);
    std::vector<kvcore::NestedPick> picked;
    for (;;) {
        bool empty = false;
        if (!selectNested(prompt.GetString(), L"ZevaDbAreaRoom,ZevaDbRoomGroup", picked, empty)) return;
        if (!empty) break;
        refuseAnswer(4004);
    }
    for (const QzDbObjectId& entry : directOrReferenced(picked)) {
        KvDbObject* object = nullptr;
        if (kvdbOpenObject(object, entry.getId(), KvDb::kForRead) != Korv::eOk) return;
        auto* areaRoom = ZevaDbAreaRoom::cast(object);
        // A room of the classification the take-off leaves out is not taken; a room
        // group goes through the floor-finish test, which tests it by its rooms.
        bool leftOut = false;
        if (refurbish.consider)
            leftOut = areaRoom != nullptr
                          ? calculation.matchesRefurbishClassification(areaRoom, refurbish.ignoreDemolished)
                          : calculation.getRoomSurfacesForFloorFinish(object, refurbish.ignoreDemolished, CString());
        object->close();
        if (leftOut) continue;
        if (areaRoom != nullptr) rooms.Add(entry);
        else groups.Add(entry);
    }
}

void JnUiQuantitiesDialogManager::pickRoomSubEntities(int kind, KvArray<KvDbObjectId>& ids,
                                                      QzArray<KvDbHandle>& handles,
                                                      QzArray<QzArray<KvDbHandle>>& paths) {
    struct Kind {
        int kind;
        unsigned prompt;
        const wchar_t* classes;
    };
    static const Kind kKinds[] = {
        {5066, 1001, L"QelDbWall,QelDbCurtainWallLayout,QelDbWindowAssembly"},
        {5067, 1006, L"QelDbSlab,KvDbPolyline"},
        {5068, 1007, L"QelDbSlab,KvDbPolyline,QelDbRoofSlab"},
        {5069, 1008, L"KvDbPolyline"},
        {5070, 1009, nullptr},
    };
    const Kind* chosen = nullptr;
    for (const Kind& k : kKinds)
        if (k.kind == kind) chosen = &k;
    const CString prompt = chosen != nullptr ? zeva::quantities::text(chosen->prompt) : CString();
    for (;;) {
        std::vector<kvcore::NestedPick> picked;
        bool empty = false;
        if (!selectNested(prompt.GetString(), chosen != nullptr ? chosen->classes : nullptr, picked, empty) || empty)
            return;
        std::vector<QzDbObjectId> entries;
        if (kind != 5070) {
            entries = directOrReferenced(picked);
        } else {
            // Furnishing: multi-view blocks, each once; a block of the drawing counts
            // as its outermost reference, a plain block inside an attached drawing as
            // itself, seen through the reference around it.
            auto take = [&](const QzDbObjectId& entry, bool mustBeMvBlock) {
                if (holds(entries, entry)) return;
                if (mustBeMvBlock && !isClass(entry.getId(), L"QelDbMvBlockRef")) return;
                entries.push_back(entry);
            };
            for (const kvcore::NestedPick& pick : picked) {
                const std::vector<KvDbObjectId>& chain = pick.containers;
                QzDbObjectId entry;
                if (pick.nesting == 0) {
                    entry.setId(pick.id);
                    take(entry, true);
                } else if (pick.nesting == 1) {
                    if (chain.empty()) continue;
                    entry.setId(chain.front());
                    take(entry, false);
                } else if (chain.size() <= 1 || isExternalReference(chain.back())) {
                    take(referenceIdentification(pick), true);
                } else {
                    take(throughReference(chain.back(), chain, chain.size() - 2), false);
                }
            }
        }
        KvArray<KvDbObjectId> taken;
        QzArray<KvDbHandle> takenHandles;
        QzArray<QzArray<KvDbHandle>> takenPaths;
        for (const QzDbObjectId& entry : entries) append(entry, taken, takenHandles, takenPaths);
        if (taken.length() > 0) {
            ids = taken;
            handles.Copy(takenHandles);
            paths.Copy(takenPaths);
            RefurbishFilter().apply(ids, handles, paths);
            if ((kind == 5067 || kind == 5068) && !dropOpenPolylines(ids, handles, paths)) return;
        }
        if (ids.length() > 0) return;
    }
}

void JnUiQuantitiesDialogManager::pickSubAreaObjects(int mode, const KvArray<KvDbObjectId>& exclusions,
                                                     KvArray<KvDbObjectId>& ids, QzArray<KvDbHandle>& handles,
                                                     QzArray<QzArray<KvDbHandle>>& paths) {
    // Mode 1 offers the slab holes as a keyword: "<local text> _ <global name>".
    const CString local = zeva::quantities::text(1010);
    const CString keywords = local + L" _ ZEVA_ROOM_SLAB_HOLES_KW";
    CString prompt = zeva::quantities::text(1001);
    if (mode == 1) prompt += L" [" + local + L"]";
    const wchar_t* classes = mode == 1 ? L"QelDbOpening,QelsDbMember,KvDbPolyline"
                                       : L"QelDbOpening,QelDbWindow,QelDbDoor,QelDbWindowAssembly,KvDbPolyline";
    const RefurbishFilter refurbish;
    for (;;) {
        std::vector<kvcore::NestedPick> picked;
        bool empty = false;
        CString keyword;
        if (!selectNested(prompt.GetString(), classes, picked, empty, mode == 1 ? keywords.GetString() : nullptr,
                          &keyword))
            return;
        if (!keyword.IsEmpty()) {
            pickSlabHoles();
        } else if (empty) {
            return;
        }
        for (const QzDbObjectId& entry : directOrReferenced(picked)) {
            if (exclusions.length() > 0 && exclusions.contains(entry.getId())) continue;
            append(entry, ids, handles, paths);
        }
        refurbish.apply(ids, handles, paths);
        if (!dropOpenPolylines(ids, handles, paths)) return;
        if (ids.length() > 0) return;
        refuseAnswer(4009);
    }
}

int JnUiQuantitiesDialogManager::findSlabHoleRing(const KvDbObjectId& slabId, const KvGePoint3d& point) const {
    QelDbSlabBase* slab = nullptr;
    if (kvdbOpenObject(slab, slabId, KvDb::kForRead) != Korv::eOk) return -1;
    KvGePoint3d p = point;
    const KvGePlane plane = slab->plane();
    // Along Z onto the slab's plane, then into the slab's own coordinates: the
    // outline lies there, and a slab away from the origin must still be found.
    const KvGeVector3d normal = plane.normal();
    if (std::fabs(normal.z) > 1e-12) {
        const KvGePoint3d origin = plane.pointOnPlane();
        p.z = origin.z - (normal.x * (p.x - origin.x) + normal.y * (p.y - origin.y)) / normal.z;
    }
    const KvGeMatrix3d toSlab = slab->getEcs().inverse();
    p.transformBy(toSlab);
    const KvGePoint2d flat(p.x, p.y);
    const QelGeProfile& outline = slab->outline();
    int found = -1;
    for (int r = 1; r < outline.numRings() && found < 0; ++r) {
        const QelGeRing* ring = outline.ringAt(r);
        if (ring == nullptr || ring->area() >= 0) continue;
        const QelGeRing::PointLocation where = ring->pointLocation(flat);
        if (where == QelGeRing::kInside || where == QelGeRing::kOnVertex || where == QelGeRing::kOnSegment ||
            ring->distanceTo(flat) < 0.05)
            found = r;
    }
    slab->close();
    return found;
}

void JnUiQuantitiesDialogManager::countSubAreaNumbers(QzArray<int>& counters) const {
    counters.RemoveAll();
    for (int i = 0; i < 9; ++i) counters.Add(1);
    if (mSubAreasGrid == nullptr) return;
    const std::pair<unsigned, int> further[] = {{8055, 2}, {8027, 3}, {8026, 4}, {8059, 5}, {8150, 7}, {8144, 8}};
    const QzArray<QzQntSubAreaData>& records = mSubAreasGrid->records();
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        const CString& name = records[i].name();
        auto contains = [&](unsigned id) {
            const CString text = quantitiesDbText(id);
            return !text.IsEmpty() && name.Find(text) >= 0;
        };
        if (contains(8056)) counters[0] += 1;
        if (contains(8057)) counters[1] += 1;
        if (contains(8143)) {
            counters[6] += 1;
            continue;
        }
        for (const auto& [id, counter] : further)
            if (contains(id)) counters[counter] += 1;
    }
}

void JnUiQuantitiesDialogManager::pickSlabHoles() {
    const CString prompt = zeva::quantities::text(1012);
    const RefurbishFilter refurbish;
    KvDbObjectId lastPicked;
    for (;;) {
        kvcore::NestedPick pick;
        const int result = kvcore::getNestedEntity(prompt.GetString(), pick);
        if (result != RTNORM) break;
        if (pick.nesting == 1) {
            refuseAnswer(4010);
            continue;
        }
        KvDbObject* picked = nullptr;
        if (kvdbOpenObject(picked, pick.id, KvDb::kForRead) != Korv::eOk) continue;
        const bool isSlab = QelDbSlabBase::cast(picked) != nullptr;
        picked->close();
        if (!isSlab) continue;
        if (const unsigned refused = refurbish.refusal(pick.id)) {
            refuseAnswer(refused);
            continue;
        }
        JnDbTempCopyMap copies;
        KvDbObjectId slab = pick.id;
        if (pick.nesting >= 2 && !pick.containers.empty()) {
            QzArray<KvDbHandle> enclosing;
            for (size_t i = 0; i + 1 < pick.containers.size(); ++i) enclosing.Add(pick.containers[i].handle());
            const KvGeMatrix3d transform = ZevaDbApp::getMatFor(pick.id, pick.containers.back().handle(), enclosing);
            KvDbObjectId copy;
            JnDbAreaRoomManager::instance().createTemporaryXRefCopy(pick.id, transform, copy);
            if (copy.isNull()) continue;
            xrefIds origin;
            origin.id = pick.id;
            copies[copy] = origin;
            slab = copy;
        } else {
            redrawById(slab, 3);
        }
        lastPicked = slab;
        const int hole = findSlabHoleRing(slab, pick.point);
        if (hole < 0) {
            refuseAnswer(4034);
            redrawById(slab, 4);
        } else {
            zeva::quantities::printMessage(1013);
            QzArray<CString> materials;
            (void)JnDbAreaRoomManager::instance().readMaterials(materials, false);
            if (materials.GetSize() == 0) materials.InsertAt(0, zeva::quantities::baseUiText(10596));
            QzArray<int> counters;
            countSubAreaNumbers(counters);
            QzQntSubAreaData record;
            record.setName(zeva::quantities::text(5203));
            record.setType(2);
            QzDbObjectId own;
            own.setId(pick.id);
            record.setEntityId(own);
            record.setSubEntity(zeva::kSubAreaPolyline);
            record.setSurface(materials[0]);
            record.setPly(static_cast<short>(hole));
            auto* rooms = dynamic_cast<JnDbQntRoomCalculationManager*>(&JnDbQntCalculationManager::instance());
            if (rooms != nullptr && rooms->createRoomSubAreaData(record, counters, false) == Korv::eOk &&
                mSubAreasGrid != nullptr)
                mSubAreasGrid->append(record);
        }
        JnDbAreaRoomManager::instance().eraseObjects(copies);
    }
    if (!lastPicked.isNull()) redrawById(lastPicked, 4);
}
