/// \file The roof-representation service: the drawing's switch, the per-object marker, the
/// height-line accessors, segment subtraction, the slab top below an object and the hole profile
/// of complex roofs. The records themselves are read and written in JnDbRoofRepRecords.cpp.
#include "ZevaPrioritiesDb/JnDbRoofReprDataManager.h"

#include <cmath>

#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaPrioritiesDb/ZevaDbEngines.h"
#include "ZevaPrioritiesDb/ZevaDbVarsPriorities.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "kvdb/resbuf.h"
#include "qelbase/QelDbGeo.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

std::unique_ptr<JnDbRoofReprDataManager> JnDbRoofReprDataManager::mInstance;

JnDbRoofReprDataManager::JnDbRoofReprDataManager() = default;
JnDbRoofReprDataManager::~JnDbRoofReprDataManager() = default;

JnDbRoofReprDataManager& JnDbRoofReprDataManager::instance() {
    if (!mInstance) mInstance.reset(new JnDbRoofReprDataMgrImp);
    return *mInstance;
}

JnDbRoofReprDataMgrImp::JnDbRoofReprDataMgrImp() = default;
JnDbRoofReprDataMgrImp::~JnDbRoofReprDataMgrImp() = default;

// ---- the drawing's switch and the markers ----

bool JnDbRoofReprDataMgrImp::isGermanRepOn() {
    // Looked up at every use: the roof module may come and go while this one stays.
    if (queryIfDormex() == nullptr || mGermanRepSuspended > 0) return false;
    ZevaDbVarsPriorities* vars = ZevaDbVarsPriorities::get(KvDb::kForRead);
    if (vars == nullptr) return true;
    const bool on = vars->IsGermanRepOn();
    vars->close();
    return on;
}

void JnDbRoofReprDataMgrImp::toggleGermanRep() {
    if (queryIfDormex() == nullptr) return;
    ZevaDbVarsPriorities* vars = ZevaDbVarsPriorities::get(KvDb::kForWrite);
    if (vars == nullptr) return;
    vars->setGermanRepOnOff(!vars->IsGermanRepOn());
    vars->close();
    ZevaDbVarsPriorities::migrateToOldVars(nullptr);
}

namespace {
constexpr const wchar_t* kGermanMarker = L"RepAccToGermanStd";
constexpr const wchar_t* kRepRecordName = L"GERMAN_ROOF_REP_DATA";
} // namespace

Korv::ErrorStatus JnDbRoofReprDataMgrImp::setRepAccToGermanStd(const KvDbObjectIdArray& ids) {
    if (ids.isEmpty()) return Korv::eBadInput;
    resbuf* chain = kvutBuildList(70, 1, 0);
    if (chain == nullptr) return Korv::eNotCreated;
    QzVoDRecordManager& records = QzVoDRecordManager::instance();
    Korv::ErrorStatus result = Korv::eOk;
    for (int i = 0; i < ids.length(); ++i) {
        if (records.hasXRecord(ids[i], kGermanMarker)) continue;
        if (records.setXRecordAt(ids[i], 0, chain, kGermanMarker) != Korv::eOk) {
            result = Korv::eBadInput;
            break;
        }
    }
    kvutRelRb(chain);
    return result;
}

Korv::ErrorStatus JnDbRoofReprDataMgrImp::removeRepAccToGermanStd(const KvDbObjectIdArray& ids) {
    QzVoDRecordManager& records = QzVoDRecordManager::instance();
    Korv::ErrorStatus result = Korv::eOk;
    for (int i = 0; i < ids.length(); ++i)
        if (records.hasXRecord(ids[i], kGermanMarker)) result = records.removeXRecord(ids[i], kGermanMarker);
    return result;
}

bool JnDbRoofReprDataMgrImp::hasRepAccToGermanStd(const KvDbObjectId& id) {
    return !id.isNull() && QzVoDRecordManager::instance().hasXRecord(id, kGermanMarker);
}

bool JnDbRoofReprDataMgrImp::hasRoofRepData(const KvDbObjectId& id) {
    return !id.isNull() && QzVoDRecordManager::instance().hasXRecord(id, kRepRecordName);
}

Korv::ErrorStatus JnDbRoofReprDataMgrImp::loadRoofRepData(const KvDbObject* object,
                                                          ZevaDbDispPropsGermanRoofPlan* props) {
    return readRoofRepData(object, mCutHeight, mElevationFromSlab, props);
}

// ---- segments and the slab top ----

int JnDbRoofReprDataMgrImp::subtractCollinearSegments(QzArray<KvGeLineSeg2d>& segments,
                                                      const QzArray<KvGeLineSeg2d>& covering) {
    // The list is read again at every step: pieces appended on the way are trimmed in turn.
    for (INT_PTR i = 0; i < segments.GetSize(); ++i) {
        KvGePoint2d s = segments[i].startPoint(), e = segments[i].endPoint();
        bool removed = false;
        for (INT_PTR k = 0; k < covering.GetSize() && !removed; ++k) {
            const KvGeLineSeg2d& b = covering[k];
            const KvGeLineSeg2d a(s, e);
            if (!a.isColinearTo(b)) continue;
            const bool sA = b.isOn(s), eA = b.isOn(e);
            if (sA && eA) {
                segments.RemoveAt(i--);
                removed = true;
                break;
            }
            const KvGePoint2d bs = b.startPoint(), be = b.endPoint();
            const bool sB = a.isOn(bs), eB = a.isOn(be);
            // Collinear segments that merely touch end to end leave each other alone.
            const bool overlapping = sB == eB || (((s == bs) == (e == be)) && ((s == be) == (e == bs)));
            if (!(sA || eA || sB || eB) || !overlapping) continue;
            const KvGePoint2d p = b.closestPointTo(e);
            if (p != e) segments.Add(KvGeLineSeg2d(p, e));
            const KvGePoint2d q = b.closestPointTo(s);
            if (q == s) {
                segments.RemoveAt(i--);
                removed = true;
                break;
            }
            e = q;
            segments[i] = KvGeLineSeg2d(s, e);
        }
    }
    return static_cast<int>(segments.GetSize());
}

namespace {
template <class Target>
bool slabTop(const Target& target, double& elevation) {
    ZevaDbElevManager* elev = ZevaDbElevManager::get(nullptr, KvDb::kForRead);
    if (elev == nullptr) return false;
    double found = elevation;
    const bool answered = elev->getClosestSlabTopElevation(target, found);
    elev->close();
    if (answered) elevation = found;
    return answered;
}
} // namespace

bool JnDbRoofReprDataMgrImp::getClosestSlabTopElevation(const QelDbGeo* object, double& elevation) {
    return slabTop(static_cast<const KvDbObject*>(object), elevation);
}

bool JnDbRoofReprDataMgrImp::getClosestSlabTopElevation(const KvDbObjectId& id, double& elevation) {
    return slabTop(id, elevation);
}

// ---- height lines of the display properties ----

namespace {
// Runs `work` on the mass-element or roof-slab plan display properties; false for others.
template <class Work>
bool withHeightLineProps(const KvRxObject* props, Work work) {
    if (auto* mass = ZevaDbDispPropsMassElemPlanX::cast(props)) {
        work(mass);
        return true;
    }
    if (auto* slab = ZevaDbDispPropsRoofSlabPlan::cast(props)) {
        work(slab);
        return true;
    }
    return false;
}
} // namespace

double JnDbRoofReprDataMgrImp::getCutPlaneElevation(const KvRxObject* props) {
    if (const auto* roof = ZevaDbDispPropsRoof::cast(props)) return roof->cutPlaneElevation();
    double value = 0.0;
    (void)withHeightLineProps(props, [&](auto* p) { value = p->firstHeightLine(); });
    return value;
}

double JnDbRoofReprDataMgrImp::getSecondCutPlaneElevation(const KvRxObject* props) {
    if (const auto* roof = ZevaDbDispPropsRoof::cast(props)) return roof->secondCutPlaneElevation();
    double value = 0.0;
    (void)withHeightLineProps(props, [&](auto* p) { value = p->secondHeightLine(); });
    return value;
}

bool JnDbRoofReprDataMgrImp::getElevationFromSlab(KvRxObject* props) {
    if (auto* roof = ZevaDbDispPropsRoof::cast(props)) {
        (void)roof->readExtendedData();
        return roof->elevationFromSlab();
    }
    bool value = false;
    (void)withHeightLineProps(props, [&](auto* p) {
        // The filed switch may be overridden by the extension record: read it first.
        (void)p->readExtendedData();
        value = p->elevationFromSlab();
    });
    return value;
}

void JnDbRoofReprDataMgrImp::setCutPlaneElevation(KvRxObject* props, const double& elevation) {
    if (auto* roof = ZevaDbDispPropsRoof::cast(props)) return roof->setCutPlaneElevation(elevation);
    (void)withHeightLineProps(props, [&](auto* p) { p->setFirstHeightLine(elevation); });
}

void JnDbRoofReprDataMgrImp::setSecondCutPlaneElevation(KvRxObject* props, const double& elevation) {
    if (auto* roof = ZevaDbDispPropsRoof::cast(props)) return roof->setSecondCutPlaneElevation(elevation);
    (void)withHeightLineProps(props, [&](auto* p) { p->setSecondHeightLine(elevation); });
}

void JnDbRoofReprDataMgrImp::setElevationFromSlab(KvRxObject* props, const bool& fromSlab) {
    if (auto* roof = ZevaDbDispPropsRoof::cast(props)) return roof->setElevationFromSlab(fromSlab);
    (void)withHeightLineProps(props, [&](auto* p) { p->setElevationFromSlab(fromSlab); });
}

void JnDbRoofReprDataMgrImp::deleteObjectList(JnRoofPlanPropsList& objects) {
    for (INT_PTR i = 0; i < objects.GetSize(); ++i) {
        delete objects[i];
        objects[i] = nullptr;
    }
    objects.RemoveAll();
}

// ---- hole profile of complex roofs ----

Korv::ErrorStatus JnDbRoofReprDataMgrImp::computeMassElementHoleProfile(const QelDbMassElem* massElement,
                                                                        QelGeProfile*& holes) {
    holes = nullptr;
    if (massElement == nullptr) return Korv::eBadInput;
    holes = new QelGeProfile;
    QelGeProfile raw;
    if (computeRoofOutline(massElement, raw, false, true) != Korv::eOk || raw.numRings() == 0) return Korv::eOk;
    raw.cleanUp();
    // Above-cut rings (clockwise) united, turned counter-clockwise; the outline rings apart.
    std::unique_ptr<QelGeProfile> above;
    QelGeProfile outline;
    for (int i = 0; i < raw.numRings(); ++i) {
        const QelGeRing* ring = raw.ringAt(i);
        if (ring->area() < 0.0) {
            QelGeProfile one;
            one.takeRing(*ring);
            one.reverse();
            if (!above) {
                above.reset(new QelGeProfile(one));
            } else if (QelGeProfile* united = above->unite(one)) {
                above.reset(united); // a failed union keeps the previous one
            }
        } else {
            outline.takeRing(*ring);
        }
    }
    for (int i = 0; i < outline.numRings(); ++i) {
        QelGeProfile d;
        d.takeRing(*outline.ringAt(i));
        std::unique_ptr<QelGeProfile> w(above ? d.intersect(*above) : nullptr);
        if (!w) {
            holes->appendRings(d);
            continue;
        }
        const double dArea = std::fabs(d.area()), wArea = std::fabs(w->area());
        std::unique_ptr<QelGeProfile> rest(d.subtract(*w));
        const double restArea = rest ? std::fabs(rest->area()) : 0.0;
        // A negligible overlap leaves the whole ring (dropping it would lose a part below the cut).
        if (std::fabs(restArea - dArea) <= 1e-6) {
            holes->appendRings(d);
        } else if (rest && std::fabs(restArea - wArea) > 1e-6) {
            holes->appendRings(*rest);
        }
    }
    return Korv::eOk;
}
