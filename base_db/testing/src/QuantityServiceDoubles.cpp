// What the service doubles answer to the quantity adapters' questions.
#include "ZevaBaseDbTesting/ServiceDoubles.h"

#include "qelarch/QelDbWall.h"
#include "qelbase/QelDbGeo.h"
#include "qelprofile/QelGeProfile.h"

namespace testkit {

namespace {

// Subtracts the cutter from the body when they overlap; a refused subtraction keeps the body.
void cutIfOverlapping(Volumod::Body& body, const Volumod::Body& cutter) {
    try {
        if (!body.isNull() && !cutter.isNull() && body.interfere(cutter) == 2) body -= cutter;
    } catch (const Volumod::ErrorCode&) {}
}
} // namespace

// ---- roof service -------------------------------------------------------------------------------

bool RoofDouble::getDormerWallCuttingPlanes(KvDbObject* wall, QzArray<KvGePlane>& planes) {
    ++quantityCalls;
    planes.RemoveAll();
    if (wall == nullptr) return false;
    auto it = wallCuttingPlanes.find(wall->objectId());
    if (it == wallCuttingPlanes.end()) return false;
    for (const KvGePlane& p : it->second) planes.Add(p);
    return !it->second.empty();
}

bool RoofDouble::listOf(const std::map<KvDbObjectId, std::vector<KvDbObjectId>>& lists, const KvDbObject* object,
                        KvDbObjectIdArray& ids, bool byStates, bool noStateFilter,
                        const QzArray<unsigned short>& wanted) {
    ++quantityCalls;
    ids.setLogicalLength(0);
    if (object == nullptr) return false;
    auto it = lists.find(object->objectId());
    if (it == lists.end()) return true;
    for (const KvDbObjectId& id : it->second) {
        const auto s = states.find(id);
        const unsigned short state = s == states.end() ? 0 : s->second;
        if (byStates && !noStateFilter && !wanted.contains(state)) continue;
        ids.append(id);
    }
    return true;
}

bool RoofDouble::getDormersOfRoof(const KvDbObject* object, KvDbObjectIdArray& ids, bool, bool, bool byStates,
                                  bool allStates, QzArray<unsigned short> wanted) {
    return listOf(dormersOfRoof, object, ids, byStates, allStates, wanted);
}

Korv::ErrorStatus RoofDouble::getRoofWindowsOfRoof(const KvDbObject* object, KvDbObjectIdArray& ids, bool, bool,
                                                   bool byStates, bool allStates, QzArray<unsigned short> wanted) {
    return listOf(windowsOfRoof, object, ids, byStates, allStates, wanted) ? Korv::eOk : Korv::eNothingThere;
}

bool RoofDouble::getDormerBodiesForObject(const KvDbObject* object, const KvDbObjectIdArray& ids,
                                          QzArray<Volumod::Body>& bodies, QzArray<bool>& flags, bool, bool, bool) {
    ++quantityCalls;
    bodies.RemoveAll();
    flags.RemoveAll();
    const QelDbGeo* geo = QelDbGeo::cast(object);
    Volumod::Body target;
    if (geo == nullptr || geo->bodyWorld(target) != Korv::eOk) return false;
    for (int i = 0; i < ids.length(); ++i) {
        const Volumod::Body* cut = nullptr;
        if (auto it = cutBodies.find(ids[i]); it != cutBodies.end()) cut = &it->second;
        if (auto it = wallsOnTopCutBodies.find(ids[i]); wallsOnTop && it != wallsOnTopCutBodies.end())
            cut = &it->second;
        if (cut == nullptr || target.interfere(*cut) != 2) continue;
        bodies.Add(*cut);
        flags.Add(uncutDormers.count(ids[i]) == 0);
    }
    return bodies.GetSize() > 0;
}

bool RoofDouble::getRoofWindowCutBodies(const KvDbObjectIdArray& ids, double, QzArray<Volumod::Body>& bodies) {
    ++quantityCalls;
    bodies.RemoveAll();
    for (int i = 0; i < ids.length(); ++i)
        if (auto it = cutBodies.find(ids[i]); it != cutBodies.end()) bodies.Add(it->second);
    return ids.length() > 0;
}

void RoofDouble::subtractOpeningBodies(const KvDbObject* roof, const double&, QzArray<Volumod::Body*>& faceBodies,
                                       bool allStates, QzArray<unsigned short> wanted) {
    const QelDbGeo* geo = QelDbGeo::cast(roof);
    if (geo == nullptr) return;
    const Volumod::Transf3d toRoof(geo->getEcs().inverse());
    KvDbObjectIdArray dormers, windows;
    // The lists are emptied first; false only for a null roof, ruled out above.
    (void)getDormersOfRoof(roof, dormers, false, false, true, allStates, wanted);
    (void)getRoofWindowsOfRoof(roof, windows, false, false, true, allStates, wanted);
    for (const KvDbObjectIdArray* list : {&dormers, &windows})
        for (int i = 0; i < list->length(); ++i) {
            auto it = cutBodies.find((*list)[i]);
            if (it == cutBodies.end()) continue;
            Volumod::Body cutter = it->second;
            cutter.transform(toRoof);
            for (INT_PTR k = 0; k < faceBodies.GetSize(); ++k)
                if (Volumod::Body* b = faceBodies[k]) cutIfOverlapping(*b, cutter);
        }
}

bool RoofDouble::getDormerCutBodies(const KvDbObjectIdArray& dormerIds, QzArray<Volumod::Body>& bodies,
                                    QzArray<bool>& interruptsEave, bool) {
    bodies.RemoveAll();
    interruptsEave.RemoveAll();
    for (int i = 0; i < dormerIds.length(); ++i) {
        const auto onTop = wallsOnTopCutBodies.find(dormerIds[i]);
        const auto plain = dormerCutBodies.find(dormerIds[i]);
        if (wallsOnTop && onTop != wallsOnTopCutBodies.end()) bodies.Add(onTop->second);
        else if (plain != dormerCutBodies.end()) bodies.Add(plain->second);
        else continue;
        interruptsEave.Add(true);
    }
    return bodies.GetSize() > 0;
}

bool RoofDouble::getDormerOfRoof(const KvDbObject* massElement, KvDbObjectId& dormerId) {
    ++quantityCalls;
    if (massElement == nullptr) return false;
    auto it = dormerOfRoofElement.find(massElement->objectId());
    if (it == dormerOfRoofElement.end() || it->second.isNull()) return false;
    dormerId = it->second;
    return true;
}

CString RoofDouble::getDormerRoofText(const KvDbObject* roof) {
    KvDbObjectId dormer;
    if (!getDormerOfRoof(roof, dormer)) return CString();
    auto it = dormerRoofTexts.find(dormer);
    return it == dormerRoofTexts.end() ? CString() : it->second;
}

void RoofDouble::getDormerWallsAtHeight(const QelGeProfile& outline, double& height, KvDbObjectIdArray& walls,
                                        QzArray<KvGeMatrix3d>& transforms, bool) {
    ++quantityCalls;
    walls.setLogicalLength(0);
    transforms.RemoveAll();
    askedHeight = height;
    if (outline.numRings() == 0) return;
    for (const auto& wall : dormerWalls) {
        walls.append(wall.first);
        transforms.Add(wall.second);
    }
}

bool RoofDouble::getRoofThicknessAt(const KvDbObject* roof, double& thickness, const KvGePoint3d*) {
    ++quantityCalls;
    thickness = 0.0;
    if (roof == nullptr) return false;
    const auto it = roofThickness.find(roof->objectId());
    if (it == roofThickness.end()) return false;
    thickness = it->second;
    return true;
}

bool RoofDouble::getBodyTopFaces(const Volumod::Body& body, QzArray<Volumod::Face*>& faces) {
    ++quantityCalls;
    faces.RemoveAll();
    if (body.isNull()) return false;
    for (Volumod::Face* f = body.faceList(); f != nullptr; f = f->next())
        if (f->plane().normal().normal().z >= 1e-5) faces.Add(f);
    return true;
}

bool RoofDouble::isDormerRoof(const KvDbObject* object) {
    return object != nullptr && dormerRoofs.count(object->objectId()) != 0;
}

namespace {
template <class Map, class Value>
Value scripted(const Map& map, const KvDbObjectId& id, Value fallback) {
    const auto it = map.find(id);
    return it == map.end() ? fallback : it->second;
}
} // namespace

bool RoofDouble::getMasterRoofOfElement(const KvDbObject* object, KvDbObjectId& roofId) {
    roofId = KvDbObjectId();
    if (object == nullptr) return false;
    roofId = scripted(masterRoofs, object->objectId(), KvDbObjectId());
    return !roofId.isNull();
}

bool RoofDouble::getDormerOfWall(const KvDbObject* object, KvDbObjectId& dormerId) {
    if (object == nullptr) return false;
    const auto it = dormerOfWall.find(object->objectId());
    if (it == dormerOfWall.end()) return false;
    dormerId = it->second;
    return true;
}

bool RoofDouble::isDormerWall(const KvDbObject* object) {
    KvDbObjectId ignored;
    return getDormerOfWall(object, ignored);
}

KvDbObjectId RoofDouble::getDormerRoofId(const KvDbObjectId& dormerId) {
    return scripted(dormerRoofIds, dormerId, KvDbObjectId());
}

void RoofDouble::getDormerEaveInterruption(const KvDbObjectIdArray& dormerIds, QzArray<QelGeProfile>& profiles) {
    profiles.RemoveAll();
    profiles.SetSize(dormerIds.length());
    for (int i = 0; i < dormerIds.length(); ++i)
        profiles[i] = scripted(eaveInterruptions, dormerIds[i], QelGeProfile());
}

bool RoofDouble::getDormerWallsOutline(const KvDbObjectId& dormerId, QelGeProfile& outline, bool) {
    outline.removeAllRings();
    const auto it = dormerWallOutlines.find(dormerId);
    if (it == dormerWallOutlines.end()) return false;
    outline = it->second;
    return true;
}

int RoofDouble::getDormerShape(const KvDbObjectId& dormerId) { return scripted(dormerShapes, dormerId, -1); }

double RoofDouble::getDormerRoofEdgeDistance(const KvDbObjectId& dormerId) {
    return scripted(roofEdgeDistances, dormerId, -1.0);
}

Korv::ErrorStatus RoofDouble::getRoofWindowPlanOutline(const KvDbObject* roofWindow, QelGeProfile& outline) {
    if (roofWindow == nullptr) return Korv::eWrongClass;
    const auto it = openingOutlines.find(roofWindow->objectId());
    if (it == openingOutlines.end()) return Korv::eWrongClass;
    outline = it->second;
    return Korv::eOk;
}

KvDbObject* RoofDouble::isDormer(KvDbObject* object) {
    ++quantityCalls;
    if (object == nullptr || roofWindows.count(object->objectId()) == 0) return nullptr;
    currentRoofWindow = object->objectId();
    return object;
}

Korv::ErrorStatus RoofDouble::getRoofWindowCutVolume(double& volume) {
    ++quantityCalls;
    volume = 0.0;
    if (currentRoofWindow.isNull()) return Korv::eDataMissing;
    const auto it = cutVolumes.find(currentRoofWindow);
    if (it == cutVolumes.end()) return Korv::eOk;
    if (it->second.status == Korv::eOk) volume = it->second.volume;
    return it->second.status;
}


// ---- priorities service -------------------------------------------------------------------------

unsigned short PrioritiesDouble::objPriority(const KvDbObjectId& id) {
    auto it = priorities.find(id);
    return it == priorities.end() ? 0 : it->second;
}

unsigned short PrioritiesDouble::objPriority(const KvDbObject* object) {
    return object ? objPriority(object->objectId()) : 0;
}

Korv::ErrorStatus PrioritiesDouble::setObjPriority(KvDbObject* object, unsigned short priority) {
    if (object == nullptr) return Korv::eBadInput;
    if (setPriorityResult != Korv::eOk) return setPriorityResult;
    priorities[object->objectId()] = priority;
    return Korv::eOk;
}

void PrioritiesDouble::subtractRoofsCuttingBody(QelDbWall* wall, QzArray<Volumod::Body*>& bodies) {
    if (wall == nullptr) return;
    auto it = roofCuttingBodies.find(wall->objectId());
    if (it == roofCuttingBodies.end()) return;
    for (INT_PTR k = 0; k < bodies.GetSize(); ++k)
        if (Volumod::Body* b = bodies[k]) cutIfOverlapping(*b, it->second);
}

// ---- refurbishment service ----------------------------------------------------------------------

Korv::ErrorStatus RefurbishDouble::getComponentLists(const KvDbObject* style, KvArray<int>& first,
                                                     KvArray<int>& second) {
    first.setLogicalLength(0);
    second.setLogicalLength(0);
    if (style == nullptr) return Korv::eBadInput;
    if (auto it = componentLists.find(style->objectId()); it != componentLists.end())
        for (int k : it->second) first.append(k);
    return Korv::eOk;
}

int RefurbishDouble::getRefurbishMode(const KvDbObject* object, int) {
    if (object == nullptr) return 0;
    auto it = modes.find(object->objectId());
    return it == modes.end() ? 0 : it->second;
}

unsigned short RefurbishDouble::getRefurbishState(const KvDbObject* object) {
    if (object == nullptr) return 0;
    auto it = states.find(object->objectId());
    return it == states.end() ? 0 : it->second;
}

bool RefurbishDouble::excludesObject(const KvDbObject* object) {
    return object != nullptr && excluded.count(object->objectId()) != 0;
}

int RefurbishDouble::getClassification(const KvDbObject* object, int) {
    if (object == nullptr) return -1;
    const auto it = classifications.find(object->objectId());
    return it == classifications.end() ? -1 : it->second;
}

bool RefurbishDouble::isExcludedElement(const KvDbObject* object) {
    return object != nullptr && excludedElements.count(object->objectId()) != 0;
}

void RefurbishDouble::updateObjects(const KvDbObjectIdArray& ids) {
    updatedObjects.emplace_back();
    for (int i = 0; i < ids.length(); ++i) updatedObjects.back().push_back(ids[i]);
}

int RefurbishDouble::getRefurbishState(const KvDbObjectId& id, int flag) {
    ++stateQueries;
    return ZevaIfRefurbish::getRefurbishState(id, flag);
}

double RefurbishDouble::getSelectionValue(const KvDbObject* element, int property) {
    auto it = element ? selectionValues.find({element->objectId(), property}) : selectionValues.end();
    return it != selectionValues.end() ? it->second : ZevaIfRefurbish::getSelectionValue(element, property);
}

bool RefurbishDouble::isReused(const KvDbObject* object) {
    return object != nullptr && reused.count(object->objectId()) != 0;
}

Korv::ErrorStatus RefurbishDouble::getRingMarkerTarget(const KvDbObjectId& id, KvDbObjectId& target, int& ring, void*,
                                                       void*, void*) {
    const auto it = ringMarkers.find(id);
    if (it == ringMarkers.end()) return Korv::eNotApplicable;
    target = it->second.first;
    ring = it->second.second;
    return Korv::eOk;
}

void RefurbishDouble::getRefurbishLabels(bool& prefixFirst1, bool& prefixFirst0, bool& prefixFirst2, CString& prefix1,
                                         CString& prefix0, CString& prefix2, CString& suffix1, CString& suffix0,
                                         CString& suffix2, void*) {
    prefixFirst1 = labels.prefixFirst[0];
    prefixFirst0 = labels.prefixFirst[1];
    prefixFirst2 = labels.prefixFirst[2];
    prefix1 = labels.prefix[0];
    prefix0 = labels.prefix[1];
    prefix2 = labels.prefix[2];
    suffix1 = labels.suffix[0];
    suffix0 = labels.suffix[1];
    suffix2 = labels.suffix[2];
}

Korv::ErrorStatus RefurbishDouble::getBreakThroughData(const KvDbObject* element, KvDbObjectId* origin, int,
                                                       int* componentIndex, CString* componentText, double* area) {
    if (element == nullptr) return Korv::eBadInput;
    const auto it = breakThroughData.find(element->objectId());
    if (it == breakThroughData.end()) return Korv::eBadInput;
    if (origin != nullptr) *origin = it->second.origin;
    if (componentIndex != nullptr) *componentIndex = it->second.componentIndex;
    if (componentText != nullptr) *componentText = it->second.componentText;
    if (area != nullptr) *area = it->second.area;
    return Korv::eOk;
}

} // namespace testkit
