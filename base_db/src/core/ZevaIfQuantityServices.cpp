// The defaults of the service operations the quantity adapters and displays call: each
// answers as if its module were not loaded.
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "kvdb/KvDbObject.h"

unsigned short ZevaIfPriorities::objPriority(const KvDbObjectId&) { return 0; }
unsigned short ZevaIfPriorities::objPriority(const KvDbObject*) { return 0; }
Korv::ErrorStatus ZevaIfPriorities::setObjPriority(KvDbObject*, unsigned short) { return Korv::eOk; }
bool ZevaIfPriorities::isWallMassElemRelationOff() { return false; }
void ZevaIfPriorities::subtractRoofsCuttingBody(QelDbWall*, QzArray<Volumod::Body*>&) {}
void ZevaIfPriorities::setCuttingBodyCache(bool, bool) {}
bool ZevaIfPriorities::hideQELReps() { return false; }
void ZevaIfPriorities::markModified(const KvDbObjectId&) {}
void ZevaIfPriorities::applyRoofRepToDormer(const KvDbObjectId&, double, const KvDbObjectId&, const KvDbObjectIdArray&,
                                            const KvDbObjectIdArray&) {}

bool ZevaIfDormex::getDormerWallCuttingPlanes(KvDbObject*, QzArray<KvGePlane>& planes) {
    planes.RemoveAll();
    return false;
}
bool ZevaIfDormex::getDormersOfRoof(const KvDbObject* object, KvDbObjectIdArray& ids, int, bool, bool, bool,
                                    QzArray<unsigned short>) {
    ids.setLogicalLength(0);
    return object != nullptr;
}
bool ZevaIfDormex::getRoofWindowsOfRoof(const KvDbObject* object, KvDbObjectIdArray& ids, int, bool, bool, bool,
                                        QzArray<unsigned short>) {
    ids.setLogicalLength(0);
    return object != nullptr;
}
void ZevaIfDormex::getDormerBodiesForObject(const KvDbObject*, const KvDbObjectIdArray&, KvArray<Volumod::Body*>&,
                                            KvArray<bool>&, bool, bool, bool) {}
void ZevaIfDormex::getRoofWindowCutBodies(const KvDbObjectIdArray&, double, KvArray<Volumod::Body*>&) {}
void ZevaIfDormex::subtractOpeningBodies(const KvDbObject*, const double&, QzArray<Volumod::Body*>&, bool,
                                         QzArray<unsigned short>) {}
KvDbObjectId ZevaIfDormex::getDormerOfRoof(const KvDbObject*) { return KvDbObjectId(); }
CString ZevaIfDormex::getDormerRoofText(const KvDbObject*) { return CString(); }
KvDbObjectId ZevaIfDormex::getObjectStyleId(const KvDbObject*) { return KvDbObjectId(); }
bool ZevaIfDormex::getRoofThickness(const KvDbObject*, double& thickness, const KvGePoint3d*) {
    thickness = 0.0;
    return false;
}
void ZevaIfDormex::getBodyTopFaces(const Volumod::Body&, QzArray<Volumod::Face*>& faces) { faces.RemoveAll(); }
bool ZevaIfDormex::isRoofOfDormer(const KvDbObject*) { return false; }
void ZevaIfDormex::setCurrentObject(const KvDbObject*) {}
Korv::ErrorStatus ZevaIfDormex::getRoofWindowCutVolume(double& volume) {
    volume = 0.0;
    return Korv::eDataMissing;
}
void ZevaIfDormex::getBodySections(const KvDbObject*, double, KvArray<QelGeProfile*>& sections, bool) {
    sections.setLogicalLength(0);
}

Korv::ErrorStatus ZevaIfRefurbish::getComponentLists(const KvDbObject*, KvArray<int>& first, KvArray<int>& second) {
    first.setLogicalLength(0);
    second.setLogicalLength(0);
    return Korv::eOk;
}
int ZevaIfRefurbish::getRefurbishMode(const KvDbObject*, int) { return 0; }
Korv::ErrorStatus ZevaIfRefurbish::getBreakThroughData(const KvDbObject*, KvDbObjectId*, int, int*, CString*,
                                                       double*) {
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
Korv::ErrorStatus ZevaIfRefurbish::getRingMarkerTarget(const KvDbObjectId&, KvDbObjectId&, int&, void*, void*,
                                                       void*) {
    return Korv::eNotApplicable;
}
void ZevaIfRefurbish::getRefurbishLabels(bool& prefixFirst1, bool& prefixFirst0, bool& prefixFirst2,
                                         CString& prefix1, CString& prefix0, CString& prefix2, CString& suffix1,
                                         CString& suffix0, CString& suffix2, void*) {
    prefixFirst1 = prefixFirst0 = prefixFirst2 = false;
    prefix1 = prefix0 = prefix2 = suffix1 = suffix0 = suffix2 = CString();
}
void ZevaIfRefurbish::getRefurbishAffixes(bool& prefixFirst1, bool& prefixFirst0, bool& prefixFirst2,
                                          CString& prefix1, CString& prefix0, CString& prefix2, CString& suffix1,
                                          CString& suffix0, CString& suffix2, int) {
    getRefurbishLabels(prefixFirst1, prefixFirst0, prefixFirst2, prefix1, prefix0, prefix2, suffix1, suffix0, suffix2,
                       nullptr);
}
