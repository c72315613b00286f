// The defaults of the service operations the quantity adapters call: each
// answers as if its module were not loaded.
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"

unsigned short ZevaIfPriorities::objPriority(const KvDbObjectId&) { return 0; }
unsigned short ZevaIfPriorities::objPriority(const KvDbObject*) { return 0; }
bool ZevaIfPriorities::isWallMassElemRelationOff() { return false; }
void ZevaIfPriorities::subtractRoofsCuttingBody(QelDbWall*, QzArray<Volumod::Body*>&) {}
void ZevaIfPriorities::setCuttingBodyCache(bool, bool) {}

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
KvDbObjectId ZevaIfDormex::getObjectStyleId(const KvDbObject*) { return KvDbObjectId(); }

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
