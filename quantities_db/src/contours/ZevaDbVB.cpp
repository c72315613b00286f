/// \file The virtual room boundary.
#include "ZevaQuantitiesDb/ZevaDbVB.h"

#include <algorithm>
#include <cmath>

#include "ZevaQuantitiesDb/JnDbVBManager.h"
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaQntFiling.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbProxy.h"
#include "qelbase/QelResMgr.h"

namespace {
constexpr double kMinDist = 0.00001;
constexpr double kDistSlack = 0.000001;
} // namespace

ZQ_DEFINE_DB(ZevaDbVB, L"QelDbGeo")
ZevaDbVB::ZevaDbVB() = default;
ZevaDbVB::ZevaDbVB(const KvGePoint3d& start, const KvGePoint3d& end) : mEnd(end) { (void)setLocation(start); }
ZevaDbVB::~ZevaDbVB() = default;

Korv::ErrorStatus ZevaDbVB::open(ZevaDbVB*& vb, KvDbObjectId id, KvDb::OpenMode mode, bool openErased) {
    return zq::openAs(vb, id, [&](KvDbObject*& obj) { return kvdbOpenObject(obj, id, mode, openErased); });
}

bool ZevaDbVB::layerKey(std::wstring& key) const {
    key = L"VIRTBOUND";
    return true;
}

std::wstring ZevaDbVB::displayName() {
    std::wstring text;
    if (!QelResMgr::loadString(ZevaDbAppQuantities::moduleNameText(), 8137, text)) text.clear();
    return text;
}

Korv::ErrorStatus ZevaDbVB::getPlane(KvGePlane& plane) const {
    // The plane through both ends and the point on the Z axis at the start's height;
    // for a line through that point (or of no length) the horizontal plane.
    const KvGePoint3d start = location();
    const KvGeVector3d toAxis = KvGePoint3d(0, 0, start.z) - start;
    KvGeVector3d normal = (endPoint() - start).crossProduct(toAxis);
    if (normal.length() <= KvGeContext::gTol.equalVector()) normal = KvGeVector3d(0, 0, 1);
    plane = KvGePlane(start, normal.normal());
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbVB::getStartPoint(KvGePoint3d& p) const {
    p = location();
    return Korv::eOk;
}
Korv::ErrorStatus ZevaDbVB::getEndPoint(KvGePoint3d& p) const {
    p = endPoint();
    return Korv::eOk;
}
double ZevaDbVB::length() const { return location().distanceTo(endPoint()); }
KvGePoint3d ZevaDbVB::pointAtParam(double t) const {
    const KvGePoint3d s = location();
    return s + (endPoint() - s) * t;
}
double ZevaDbVB::paramAtPoint(const KvGePoint3d& p) const {
    const KvGePoint3d s = location();
    const KvGeVector3d d = endPoint() - s;
    const double len2 = d.dotProduct(d);
    return len2 > 0 ? (p - s).dotProduct(d) / len2 : 0.0;
}
Korv::ErrorStatus ZevaDbVB::getParamAtDist(double d, double& t) const {
    const double len = length();
    if (d < kMinDist || d > len + kDistSlack || len <= 0) return Korv::eBadInput;
    t = d / len;
    return Korv::eOk;
}
KvGePoint3d ZevaDbVB::closestPointTo(const KvGePoint3d& p) const {
    return pointAtParam(std::clamp(paramAtPoint(p), 0.0, 1.0));
}

Korv::ErrorStatus ZevaDbVB::extend(bool atStart, const KvGePoint3d& p) {
    assertReadEnabled();
    const KvGePoint3d foot = pointAtParam(paramAtPoint(p));
    if (length() <= 0 || !foot.isEqualTo(p, KvGeContext::gTol)) return Korv::eBadInput;
    assertWriteEnabled();
    if (atStart) return setLocation(p);
    mEnd = p;
    return Korv::eOk;
}

ZevaDbVB* ZevaDbVB::piece(const KvGePoint3d& a, const KvGePoint3d& b) const {
    // The pieces take the layer, notes, colour index, story, line type and scale; their
    // own colour stays the default.
    JnDbVBManager* manager = JnDbVBManager::instance();
    JnDbVBData data;
    auto* vb = new ZevaDbVB(a, b);
    if (manager->getVBData(this, data) == Korv::eOk) {
        data.setState(JnDbVBData::layerMod() | JnDbVBData::notesMod() | JnDbVBData::kIndexColor | JnDbVBData::kStory |
                      JnDbVBData::kLineType | JnDbVBData::kLineTypeScale);
        (void)manager->setVBData(data, vb);
    }
    return vb;
}

Korv::ErrorStatus ZevaDbVB::getOffsetCurves(double distance, KvArray<ZevaDbVB*>& curves) const {
    assertReadEnabled();
    const KvGePoint3d s = location(), e = endPoint();
    KvGeVector3d d = e - s;
    d.z = 0;
    if (d.length() <= KvGeContext::gTol.equalPoint()) return Korv::eBadInput;
    // To the right of the direction of travel in plan.
    const KvGeVector3d right = KvGeVector3d(d.y, -d.x, 0).normal() * distance;
    curves.append(piece(s + right, e + right));
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbVB::getSplitCurves(const KvArray<double>& params, KvArray<ZevaDbVB*>& curves) const {
    assertReadEnabled();
    std::vector<double> cuts;
    for (int i = 0; i < params.length(); ++i)
        if (std::isfinite(params[i]) && params[i] > 0.0 && params[i] < 1.0) cuts.push_back(params[i]);
    if (cuts.empty()) return Korv::eOk;
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    cuts.insert(cuts.begin(), 0.0);
    cuts.push_back(1.0);
    for (size_t i = 0; i + 1 < cuts.size(); ++i) curves.append(piece(pointAtParam(cuts[i]), pointAtParam(cuts[i + 1])));
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbVB::transformBy(const KvGeMatrix3d& xform) {
    assertWriteEnabled();
    KvGePoint3d end = mEnd;
    end.transformBy(xform);
    if (Korv::ErrorStatus es = QelDbGeo::transformBy(xform); es != Korv::eOk) return es;
    mEnd = end;
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbVB::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = QelDbGeo::dwgOutFields(filer); es != Korv::eOk) return es;
    filer->writeInt16(zq::kFrameworkVersion);
    filer->writeInt16(kOwnVersion);
    filer->writeString(mStory.c_str());
    filer->writePoint3d(mEnd);
    mTrueColor.dwgOut(filer);
    return filer->filerStatus();
}

Korv::ErrorStatus ZevaDbVB::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = QelDbGeo::dwgInFields(filer); es != Korv::eOk) return es;
    short framework = 0, version = 0;
    if (Korv::ErrorStatus es = zq::readVersions(filer, framework, version, kOwnVersion); es != Korv::eOk) return es;
    ZevaDbVarsAreasQuantities::migrateVars(database());
    std::wstring story;
    KvGePoint3d end;
    filer->readString(story);
    filer->readPoint3d(&end);
    KvCmColor color;
    if (version >= 2) {
        color.dwgIn(filer);
    } else {
        (void)color.setColorIndex(static_cast<Korv::UInt16>(colorIndex()));
    }
    if (filer->filerStatus() != Korv::eOk) return filer->filerStatus();
    mStory = story;
    mEnd = end;
    mTrueColor = color;
    return Korv::eOk;
}

const wchar_t* ZevaDbVB::getLayerKey(QelRmCString& key) const {
    key = L"VIRTBOUND";
    return key.GetString();
}
