// The defaults of the service operations the quantity adapters and displays call: each
// answers as if its module were not loaded.
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "kvdb/KvDbObject.h"
#include "qelprofile/QelGeProfile.h"

// ---- roof service: as if the roof module were not loaded ----------------------------------------

KvDbObject* ZevaIfDormex::isDormer(KvDbObject*) { return nullptr; }
bool ZevaIfDormex::getDormersOfRoof(const KvDbObject* roof, KvDbObjectIdArray& dormerIds, bool, bool, bool, bool,
                                    QzArray<unsigned short>) {
    dormerIds.setLogicalLength(0);
    return roof != nullptr;
}
bool ZevaIfDormex::getDormerBodiesForObject(const KvDbObject*, const KvDbObjectIdArray&, QzArray<Volumod::Body>& bodies,
                                            QzArray<bool>& interruptsEave, bool, bool, bool) {
    bodies.RemoveAll();
    interruptsEave.RemoveAll();
    return false;
}
bool ZevaIfDormex::getDormerCutBodies(const KvDbObjectIdArray&, QzArray<Volumod::Body>& bodies,
                                      QzArray<bool>& interruptsEave, bool) {
    bodies.RemoveAll();
    interruptsEave.RemoveAll();
    return false;
}
bool ZevaIfDormex::getDormerOpeningBodies(const KvDbObjectIdArray&, QzArray<Volumod::Body>& bodies, bool) {
    bodies.RemoveAll();
    return false;
}
Korv::ErrorStatus ZevaIfDormex::getRoofWindowsOfRoof(const KvDbObject* roof, KvDbObjectIdArray& ids, bool, bool, bool,
                                                     bool, QzArray<unsigned short>) {
    ids.setLogicalLength(0);
    return roof != nullptr ? Korv::eOk : Korv::eNothingThere;
}
bool ZevaIfDormex::getRoofWindowCutBodies(const KvDbObjectIdArray&, double, QzArray<Volumod::Body>& bodies) {
    bodies.RemoveAll();
    return false;
}
Korv::ErrorStatus ZevaIfDormex::getRoofWindowPlanOutline(const KvDbObject*, QelGeProfile&) { return Korv::eWrongClass; }
bool ZevaIfDormex::getRoofThicknessAt(const KvDbObject*, double& thickness, const KvGePoint3d*) {
    thickness = 0.0;
    return false;
}
bool ZevaIfDormex::getDormerOfRoof(const KvDbObject*, KvDbObjectId&) { return false; }
bool ZevaIfDormex::isDormerRoof(const KvDbObject*) { return false; }
bool ZevaIfDormex::getDormerOfWall(const KvDbObject*, KvDbObjectId&) { return false; }
bool ZevaIfDormex::isDormerWall(const KvDbObject*) { return false; }
bool ZevaIfDormex::isDormerWindow(const KvDbObject*) { return false; }
bool ZevaIfDormex::getDormerOfWindow(const KvDbObject*, KvDbObjectId&) { return false; }
bool ZevaIfDormex::isDormerElement(const KvDbObject*) { return false; }
bool ZevaIfDormex::getDormerOfElement(const KvDbObject*, KvDbObjectId&) { return false; }
CString ZevaIfDormex::getDormerRoofText(const KvDbObject*) { return CString(); }
bool ZevaIfDormex::getMasterRoofOfElement(const KvDbObject*, KvDbObjectId& roofId) {
    roofId = KvDbObjectId();
    return false;
}
bool ZevaIfDormex::getDormerRoofBodies(const KvDbObjectIdArray&, QzArray<Volumod::Body>& bodies) {
    bodies.RemoveAll();
    return true;
}
void ZevaIfDormex::subtractOpeningBodies(const KvDbObject*, const double&, QzArray<Volumod::Body*>&, bool,
                                         QzArray<unsigned short>) {}
bool ZevaIfDormex::getDormerWallCuttingPlanes(KvDbObject*, QzArray<KvGePlane>& planes) {
    planes.RemoveAll();
    return false;
}
bool ZevaIfDormex::getDormerWallStandingPlanes(KvDbObject* wall, QzArray<KvGePlane>& planes) {
    return getDormerWallCuttingPlanes(wall, planes);
}
QelDbWindow* ZevaIfDormex::getHostWindow(const KvDbObject*) { return nullptr; }
KvDbObjectId ZevaIfDormex::getRoofWindowBlockId(KvDbDatabase*) { return KvDbObjectId(); }
KvDbObjectId ZevaIfDormex::getRoofWindowStyleId(const KvDbObject*) { return KvDbObjectId(); }
Korv::ErrorStatus ZevaIfDormex::setRoofWindowStyleId(KvDbObject*, const KvDbObjectId&) { return Korv::eWrongClass; }
Korv::ErrorStatus ZevaIfDormex::hasRoofWindowOpeningSides(const KvRxObject*, bool&) { return Korv::eNothingThere; }
Korv::ErrorStatus ZevaIfDormex::getRoofWindowData(const KvDbObject*, short&, double&, double&, bool&, bool&, bool&,
                                                  KvDbObjectId&, double&, double&, double&, bool&, bool&, short&,
                                                  short&) {
    return Korv::eWrongClass;
}
Korv::ErrorStatus ZevaIfDormex::setRoofWindowData(KvDbObject*, const short&, const double&, const double&, const bool&,
                                                  const bool&, const bool&, const KvDbObjectId&, const double&,
                                                  const double&, const double&, const bool&, const bool&, const short&,
                                                  const short&) {
    return Korv::eWrongClass;
}
Korv::ErrorStatus ZevaIfDormex::getDormerData(const KvDbObject*, bool&, bool&, bool&, double&, bool&, double&, short&,
                                              double&, double&, double&, double&, double&, double&, double&, double&,
                                              double&, KvDbObjectId&, double&, short&, double&, bool&, double&, bool&,
                                              bool&, bool&, short&, double&, double&, double&, double&, double&, bool&,
                                              bool&, double&, double&, double&) {
    return Korv::eNotImplemented;
}
Korv::ErrorStatus ZevaIfDormex::setDormerData(KvDbObject*, const bool&, const bool&, const bool&, const double&,
                                              const bool&, const double&, const short&, const double&, const double&,
                                              const double&, const double&, const double&, const double&, const double&,
                                              const double&, const double&, const KvDbObjectId&, const double&,
                                              const short&, const double&, const bool&, const double&, const bool&,
                                              const bool&, const bool&, const short&, const double&, const double&,
                                              const double&, const double&, const double&, const bool&, const bool&,
                                              const double&, const double&, const double&) {
    return Korv::eNotImplemented;
}
Korv::ErrorStatus ZevaIfDormex::remapDormerElementIds(KvDbObject*, const std::map<KvDbObjectId, KvDbObjectId>*) {
    return Korv::eNotImplemented;
}
bool ZevaIfDormex::updateDormerIfDirty(KvDbObject*) { return false; }
bool ZevaIfDormex::markDormerDirty(KvDbObject*, bool) { return false; }
void ZevaIfDormex::setDormerWindowIds(KvDbObject*, KvDbObjectIdArray) {}
bool ZevaIfDormex::isDormerInPreview() { return false; }
KvDbObjectId ZevaIfDormex::getDormerRoofId(const KvDbObjectId&) { return KvDbObjectId(); }
bool ZevaIfDormex::getDormerRoofIdOfWallAnchor(const KvDbObjectId&, KvDbObjectId& roofId) {
    roofId = KvDbObjectId();
    return false;
}
Korv::ErrorStatus ZevaIfDormex::getDormerElementIds(const KvRxObject*, KvDbObjectIdArray& ids) {
    ids.setLogicalLength(0);
    return Korv::eWrongClass;
}
bool ZevaIfDormex::getBodyTopFaces(const Volumod::Body&, QzArray<Volumod::Face*>& faces) {
    faces.RemoveAll();
    return false;
}
bool ZevaIfDormex::getDormerRoofOutlines(const KvDbObjectIdArray&, QzArray<QelGeProfile>& outlines) {
    outlines.RemoveAll();
    return false;
}
void ZevaIfDormex::subtractDormerWalls(QelGeProfile&, const KvGeMatrix3d&) {}
bool ZevaIfDormex::getDormerLiftedBodies(const KvDbObject*, QzArray<Volumod::Body>& bodies) {
    bodies.RemoveAll();
    return false;
}
void ZevaIfDormex::getDormerWallsAtHeight(const QelGeProfile&, double&, KvDbObjectIdArray& wallIds,
                                          QzArray<KvGeMatrix3d>&, bool) {
    wallIds.setLogicalLength(0);
}
void ZevaIfDormex::collectDormerWalls(const QelGeProfile&, KvDbObjectIdArray& wallIds, QzArray<KvGeMatrix3d>&, bool) {
    wallIds.setLogicalLength(0);
}
Korv::ErrorStatus ZevaIfDormex::getWallIdsOfDormer(const KvRxObject*, KvDbObjectIdArray& wallIds) {
    wallIds.setLogicalLength(0);
    return Korv::eBadInput;
}
void ZevaIfDormex::getDormerSectionsAtHeight(const KvDbObject*, double&, QzArray<QelGeProfile*>& sections, bool) {
    sections.RemoveAll();
}
void ZevaIfDormex::clearBodyCaches() {}
void ZevaIfDormex::setBodyCacheDisabled(const bool&) {}
Korv::ErrorStatus ZevaIfDormex::getRoofWindowCutVolume(double& volume) {
    volume = 0.0;
    return Korv::eDataMissing;
}
Korv::ErrorStatus ZevaIfDormex::convertRoofWindowToWindow(KvDbObject*, KvDbObject*, KvDbObjectId& windowId) {
    windowId = KvDbObjectId();
    return Korv::eNotImplemented;
}
Korv::ErrorStatus ZevaIfDormex::convertDormerToLayoutGrid(KvDbObject*, KvDbObject*, KvDbObjectId& gridId) {
    gridId = KvDbObjectId();
    return Korv::eNotImplemented;
}
bool ZevaIfDormex::getDormerWallsOutline(const KvDbObjectId&, QelGeProfile&, bool) { return false; }
int ZevaIfDormex::getDormerShape(const KvDbObjectId&) { return -1; }
double ZevaIfDormex::getDormerRoofEdgeDistance(const KvDbObjectId&) { return -1.0; }
void ZevaIfDormex::setWallsOnTopMode(bool) {}
Korv::ErrorStatus ZevaIfDormex::getRoofWindowMaterials(const KvDbObject*, KvArray<int>& componentIndices,
                                                       KvDbObjectIdArray& materialIds) {
    componentIndices.setLogicalLength(0);
    materialIds.setLogicalLength(0);
    return Korv::eWrongClass;
}
KvDbObject* ZevaIfDormex::createRoofWindowDispProps() { return nullptr; }
void ZevaIfDormex::getDormerEaveInterruption(const KvDbObjectIdArray& dormerIds, QzArray<QelGeProfile>& profiles) {
    profiles.RemoveAll();
    profiles.SetSize(dormerIds.length());
}
bool ZevaIfDormex::getDormerVolumeBodies(const KvDbObjectIdArray&, QzArray<Volumod::Body>&) { return false; }

Korv::ErrorStatus ZevaIfRefurbish::getComponentLists(const KvDbObject*, KvArray<int>& first, KvArray<int>& second) {
    first.setLogicalLength(0);
    second.setLogicalLength(0);
    return Korv::eOk;
}
int ZevaIfRefurbish::getRefurbishMode(const KvDbObject*, int) { return 0; }
Korv::ErrorStatus ZevaIfRefurbish::getBreakThroughData(const KvDbObject*, KvDbObjectId*, int, int*, CString*, double*) {
    return Korv::eNotApplicable;
}
unsigned short ZevaIfRefurbish::getRefurbishState(const KvDbObject*) { return 0; }
bool ZevaIfRefurbish::excludesObject(const KvDbObject*) { return false; }

// ---- refurbishment: what the quantity calculation asks, derived from the primitives above ----

int ZevaIfRefurbish::getRefurbishState(const KvDbObjectId& id, int flag) {
    KvDbObject* object = nullptr;
    if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) return -1;
    const int state = getObjectRefurbishState(object, flag);
    object->close();
    return state;
}
int ZevaIfRefurbish::getObjectRefurbishState(const KvDbObject* object, int) {
    return object == nullptr ? -1 : static_cast<int>(getRefurbishState(object));
}
int ZevaIfRefurbish::getRefurbishClassification(const KvDbObjectId& id, int flag) {
    const int state = getRefurbishState(id, flag);
    return state == 1 ? 0 : state == 0 ? 1 : state == 2 ? 2 : 3;
}
double ZevaIfRefurbish::getSelectionValue(const KvDbObject* element, int property) {
    double area = 0.0;
    if (property != 30 || getBreakThroughData(element, nullptr, 0, nullptr, nullptr, &area) != Korv::eOk) return 0.0;
    return area;
}
Korv::ErrorStatus ZevaIfRefurbish::getComponentStates(const KvDbObject* style, KvArray<int>& first,
                                                      KvArray<int>& second) {
    return getComponentLists(style, first, second);
}
namespace {
void pliesOf(ZevaIfRefurbish& service, const KvDbObject* style, KvArray<short>& first, KvArray<short>& second) {
    first.setLogicalLength(0);
    second.setLogicalLength(0);
    KvArray<int> a, b;
    if (service.getComponentLists(style, a, b) != Korv::eOk) return;
    for (int i = 0; i < a.length(); ++i) first.append(static_cast<short>(a[i]));
    for (int i = 0; i < b.length(); ++i) second.append(static_cast<short>(b[i]));
}
} // namespace
void ZevaIfRefurbish::getWallStyleRefurbishPlies(const KvDbObject* style, KvArray<short>& first,
                                                 KvArray<short>& second) {
    pliesOf(*this, style, first, second);
}
void ZevaIfRefurbish::getStyleRefurbishPlies(const KvDbObject* style, KvArray<short>& first, KvArray<short>& second) {
    pliesOf(*this, style, first, second);
}
bool ZevaIfRefurbish::isReused(const KvDbObject*) { return false; }
bool ZevaIfRefurbish::isReusedObject(const KvDbObjectId& id) {
    KvDbObject* object = nullptr;
    if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) return false;
    const bool reused = isReused(object);
    object->close();
    return reused;
}
bool ZevaIfRefurbish::isElementReused(const KvDbObjectId& id) { return isReusedObject(id); }
bool ZevaIfRefurbish::isRingMarker(const KvDbObjectId&) { return false; }
Korv::Int64 ZevaIfRefurbish::getDrawingMode(KvDbDatabase*) { return 0; }
Korv::ErrorStatus ZevaIfRefurbish::getRingMarkerTarget(const KvDbObjectId&, KvDbObjectId&, int&, void*, void*, void*) {
    return Korv::eNotApplicable;
}
void ZevaIfRefurbish::getRefurbishLabels(bool& prefixFirst1, bool& prefixFirst0, bool& prefixFirst2, CString& prefix1,
                                         CString& prefix0, CString& prefix2, CString& suffix1, CString& suffix0,
                                         CString& suffix2, void*) {
    prefixFirst1 = prefixFirst0 = prefixFirst2 = false;
    prefix1 = prefix0 = prefix2 = suffix1 = suffix0 = suffix2 = CString();
}
void ZevaIfRefurbish::getRefurbishAffixes(bool& prefixFirst1, bool& prefixFirst0, bool& prefixFirst2, CString& prefix1,
                                          CString& prefix0, CString& prefix2, CString& suffix1, CString& suffix0,
                                          CString& suffix2, int) {
    getRefurbishLabels(prefixFirst1, prefixFirst0, prefixFirst2, prefix1, prefix0, prefix2, suffix1, suffix0, suffix2,
                       nullptr);
}
