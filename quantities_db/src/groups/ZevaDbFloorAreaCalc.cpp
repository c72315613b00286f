/// \file The floor areas after DIN 277: stored totals in the earlier rules
/// (classes a, b, c) and the 2016 rules (R, S), recomputation that follows
/// rooms, external references and other drawing files, the outlines of gross
/// and construction entries, and the usage-type and division categories; what
/// LIST prints of a floor area.
#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "core/ZevaQntDrawing.h"
#include "core/ZevaQntSideDrawing.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/QzGeContourEng.h"
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbFloorArea.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaGeSegment2d.h"
#include "ZevaQuantitiesDb/ZevaIfStructure.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbXref.h"
#include "qelarch/QelArchGeometry.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelResMgr.h"
#include "qelprofile/QelGeRing.h"

using DwgData = JnDbFloorPlanAreaDwgData;
using NfaData = JnDbFloorPlanAreaDwgDataNFA;
using ExtData = JnDbFloorPlanAreaExtData;
using FloorArea = JnDbAreaFloorData::FloorArea;

namespace {

// Per class sums of one rule set: indexes 0..2 for a, b, c or 0..1 for R, S.
struct Sums {
    double v[3] = {0.0, 0.0, 0.0};
    double total() const { return v[0] + v[1] + v[2]; }
};

int classIndex(wchar_t c, bool rules2016) {
    if (rules2016) return c == L'R' ? 0 : c == L'S' ? 1 : -1;
    return c == L'a' ? 0 : c == L'b' ? 1 : c == L'c' ? 2 : -1;
}

void add(Sums& s, wchar_t cls, double value, bool rules2016) {
    const int i = classIndex(cls, rules2016);
    if (i >= 0) s.v[i] += value;
}

// An entry as a list prints it: rounded to `decimals` (half away from zero), or as stored
// where `decimals` is negative.
double entry(double value, int decimals) { return decimals < 0 ? value : QzDbUtils::shownValue(value, decimals); }

void addExt(Sums& s, const QzArray<ExtData>& ext, bool rules2016, int decimals) {
    for (INT_PTR i = 0; i < ext.GetSize(); ++i) {
        if (rules2016) {
            s.v[0] += entry(ext[i].areaR, decimals);
            s.v[1] += entry(ext[i].areaS, decimals);
        } else {
            s.v[0] += entry(ext[i].areaA, decimals);
            s.v[1] += entry(ext[i].areaB, decimals);
            s.v[2] += entry(ext[i].areaC, decimals);
        }
    }
}

Sums plainSum(const FloorArea& list, bool gross, bool rules2016, int decimals) {
    Sums s;
    for (INT_PTR i = 0; i < list.dwgData.GetSize(); ++i) {
        const DwgData& e = list.dwgData[i];
        const double value = entry(e.area, decimals);
        add(s, e.areaClass, gross && e.sign == '-' ? -value : value, rules2016);
    }
    addExt(s, list.extData, rules2016, decimals);
    return s;
}

Sums plainSum(const JnDbAreaFloorData::FloorAreaNFA& list, bool rules2016, int decimals) {
    Sums s;
    for (INT_PTR i = 0; i < list.dwgData.GetSize(); ++i)
        add(s, list.dwgData[i].sector, entry(list.dwgData[i].area, decimals), rules2016);
    addExt(s, list.extData, rules2016, decimals);
    return s;
}

enum Which { kGross, kConstruction, kNet };

// The one list that is derived from the others: the first with its switch
// set (a file or a caller that sets more than one cannot make the totals
// call each other without end).
int derivedList(const FloorArea& gfa, const FloorArea& cfa, const JnDbAreaFloorData::FloorAreaNFA& nfa) {
    if (gfa.byDifference != 0) return kGross;
    if (cfa.byDifference != 0) return kConstruction;
    if (nfa.byDifference != 0) return kNet;
    return -1;
}

Sums totals(int which, const FloorArea& gfa, const FloorArea& cfa, const JnDbAreaFloorData::FloorAreaNFA& nfa,
            bool rules2016, int decimals = -1) {
    const int derived = derivedList(gfa, cfa, nfa);
    if (which != derived) {
        if (which == kGross) return plainSum(gfa, true, rules2016, decimals);
        if (which == kConstruction) return plainSum(cfa, false, rules2016, decimals);
        return plainSum(nfa, rules2016, decimals);
    }
    Sums g = plainSum(gfa, true, rules2016, decimals), c = plainSum(cfa, false, rules2016, decimals),
         n = plainSum(nfa, rules2016, decimals);
    Sums out;
    if (which == kGross) {
        for (int i = 0; i < 3; ++i) out.v[i] = c.v[i] + n.v[i];
    } else if (which == kConstruction) {
        out.v[0] = g.total() - n.total();
    } else {
        out.v[0] = g.total() - c.total();
    }
    return out;
}

// The room's living area without accountability, added by its sector, when
// the room belongs to the drawing's rule set.
void addRoom(const ZevaDbAreaRoom* room, Sums& s, bool rules2016) {
    if (static_cast<int>(room->collectionType()) != zq::currentCollectionType()) return;
    add(s, room->sector(), room->livingAreaWithoutAccountability(), rules2016);
}

void xrefRoom(const NfaData& entry, Sums& s, bool rules2016) {
    const std::wstring path = zq::xrefDrawingPath(entry.xrefId);
    if (path.empty()) return;
    zq::SideDrawing side(path.c_str());
    if (side.status() != Korv::eOk) return;
    ZevaDbAreaRoom* room = nullptr;
    if (ZevaDbAreaRoom::open(room, side.idOf(entry.roomHandle), KvDb::kForRead) != Korv::eOk) return;
    addRoom(room, s, rules2016);
    room->close();
}

// Runs `body` on the floor area of an external entry's drawing, unless that
// drawing is already being summed further up (a cycle adds it once).
template <class Body>
void withExternalFloorArea(const ExtData& e, Body body) {
    zq::FollowedFile followed(e.path.GetString());
    if (!followed.entered()) return;
    zq::SideDrawing side(e.path.GetString());
    if (side.status() != Korv::eOk) return;
    ZevaDbFloorArea* other = nullptr;
    if (ZevaDbFloorArea::open(other, side.idOf(e.floorAreaHandle), KvDb::kForRead) != Korv::eOk) return;
    body(other);
    other->close();
}

void compute(const ZevaDbFloorArea* self, bool construction, const FloorArea& list, Sums& s, bool useProfiles,
             bool rules2016) {
    zq::FollowedFile own(self->database() != nullptr ? self->database()->filename() : std::wstring());
    for (INT_PTR i = 0; i < list.dwgData.GetSize(); ++i) {
        const DwgData& e = list.dwgData[i];
        double value = useProfiles && e.profile->numRings() > 0 ? std::fabs(e.profile->area()) : e.area;
        if (!construction && e.sign == '-') value = -value;
        add(s, e.areaClass, value, rules2016);
    }
    for (INT_PTR i = 0; i < list.extData.GetSize(); ++i)
        withExternalFloorArea(list.extData[i], [&](ZevaDbFloorArea* other) {
            compute(other, construction, construction ? other->getCFA() : other->getGFA(), s, useProfiles, rules2016);
        });
}

void computeNet(const ZevaDbFloorArea* self, Sums& s, bool rules2016) {
    zq::FollowedFile own(self->database() != nullptr ? self->database()->filename() : std::wstring());
    const JnDbAreaFloorData::FloorAreaNFA& nfa = self->getNFA();
    for (INT_PTR i = 0; i < nfa.dwgData.GetSize(); ++i) {
        const NfaData& e = nfa.dwgData[i];
        if (e.roomId.isNull()) {
            add(s, e.sector, e.area, rules2016);
        } else if (e.xrefHandle.isNull()) {
            ZevaDbAreaRoom* room = nullptr;
            if (ZevaDbAreaRoom::open(room, e.roomId, KvDb::kForRead) != Korv::eOk) continue;
            addRoom(room, s, rules2016);
            room->close();
        } else {
            xrefRoom(e, s, rules2016);
        }
    }
    for (INT_PTR i = 0; i < nfa.extData.GetSize(); ++i)
        withExternalFloorArea(nfa.extData[i], [&](ZevaDbFloorArea* other) { computeNet(other, s, rules2016); });
}

} // namespace

void ZevaDbFloorArea::areaGFA(double& a, double& b, double& c) const {
    assertReadEnabled();
    const Sums s = totals(kGross, mGFA, mCFA, mNFA, false);
    a = s.v[0], b = s.v[1], c = s.v[2];
}
void ZevaDbFloorArea::areaCFA(double& a, double& b, double& c) const {
    assertReadEnabled();
    const Sums s = totals(kConstruction, mGFA, mCFA, mNFA, false);
    a = s.v[0], b = s.v[1], c = s.v[2];
}
void ZevaDbFloorArea::areaNFA(double& a, double& b, double& c) const {
    assertReadEnabled();
    const Sums s = totals(kNet, mGFA, mCFA, mNFA, false);
    a = s.v[0], b = s.v[1], c = s.v[2];
}
void ZevaDbFloorArea::areaGFA_2016(double& r, double& s) const {
    assertReadEnabled();
    const Sums t = totals(kGross, mGFA, mCFA, mNFA, true);
    r = t.v[0], s = t.v[1];
}
void ZevaDbFloorArea::areaCFA_2016(double& r, double& s) const {
    assertReadEnabled();
    const Sums t = totals(kConstruction, mGFA, mCFA, mNFA, true);
    r = t.v[0], s = t.v[1];
}
void ZevaDbFloorArea::areaNFA_2016(double& r, double& s) const {
    assertReadEnabled();
    const Sums t = totals(kNet, mGFA, mCFA, mNFA, true);
    r = t.v[0], s = t.v[1];
}

void ZevaDbFloorArea::shownAreas(int decimals, bool rules2016, double gross[3], double construction[3],
                                 double net[3]) const {
    assertReadEnabled();
    double* into[3] = {gross, construction, net};
    for (int which = kGross; which <= kNet; ++which) {
        const Sums t = totals(which, mGFA, mCFA, mNFA, rules2016, decimals);
        for (int i = 0; i < 3; ++i) into[which][i] = t.v[i];
    }
}

void ZevaDbFloorArea::computeArea(bool construction, const FloorArea& list, double& a, double& b, double& c,
                                  bool useProfiles) const {
    Sums s;
    compute(this, construction, list, s, useProfiles, false);
    a += s.v[0], b += s.v[1], c += s.v[2];
}
void ZevaDbFloorArea::computeArea_2016(bool construction, const FloorArea& list, double& r, double& s,
                                       bool useProfiles) const {
    Sums t;
    compute(this, construction, list, t, useProfiles, true);
    r += t.v[0], s += t.v[1];
}
void ZevaDbFloorArea::computeAreaNFA(double& a, double& b, double& c) const {
    Sums s;
    computeNet(this, s, false);
    a += s.v[0], b += s.v[1], c += s.v[2];
}
void ZevaDbFloorArea::computeAreaNFA_2016(double& r, double& s) const {
    Sums t;
    computeNet(this, t, true);
    r += t.v[0], s += t.v[1];
}
void ZevaDbFloorArea::computeAreaForXRefRoom(NfaData entry, double& a, double& b, double& c) {
    Sums s;
    xrefRoom(entry, s, false);
    a += s.v[0], b += s.v[1], c += s.v[2];
}
void ZevaDbFloorArea::computeAreaForXRefRoom_2016(NfaData entry, double& r, double& s) {
    Sums t;
    xrefRoom(entry, t, true);
    r += t.v[0], s += t.v[1];
}

// ---- outlines -----------------------------------------------------------------------------

namespace zq {
// The plan outline of a building element for the construction floor area:
// walls their plan outline, grid assemblies their section at their location
// (else at half their height), structural members the adapter's outline.
// False when the object has none.
bool constructionOutline(const KvDbObject* obj, QelGeProfile& out) {
    out.removeAllRings();
    if (const QelDbWall* wall = QelDbWall::cast(obj)) {
        return QzGeContourEng::getWallBaseContour(wall, out, false) == QzGeContourEng::kContourOk && out.numRings() > 0;
    }
    if (const QelDbGridAssembly* assembly = QelDbGridAssembly::cast(obj)) {
        Volumod::Body body;
        if (assembly->bodyWorld(body) != Korv::eOk) return false;
        if (QelSectionTool::section(body, assembly->location().z, out) != Korv::eOk) out.removeAllRings();
        if (out.numRings() == 0 && QelSectionTool::section(body, assembly->height() / 2.0, out) != Korv::eOk)
            out.removeAllRings();
        return out.numRings() > 0;
    }
    if (const QelsDbMember* member = QelsDbMember::cast(obj)) {
        ZevaIfStructure* adapter = ZevaIfStructure::instance();
        if (adapter == nullptr) return false;
        adapter->setObject(const_cast<QelsDbMember*>(member));
        QelGeProfile* raw = nullptr;
        // A member without a profile leaves it null, refused just below.
        (void)adapter->getProfile(member, raw);
        std::unique_ptr<QelGeProfile> profile(raw);
        if (!profile || profile->numRings() == 0) return false;
        return out.appendRing(*profile->ringAt(0)) == Korv::eOk;
    }
    return false;
}

// The exterior contour the contour engine finds for one object; the
// temporary copies the engine made are erased.
void exteriorContour(const KvDbObjectId& id, bool collectConnected, QelGeProfile& out) {
    out.removeAllRings();
    QzGeContourEng engine(id, collectConnected, true, false, false, false, KvDbObjectId());
    // A contour that cannot be made leaves `out` without rings, which the caller reads as no floor area.
    (void)engine.getExteriorContour(out, ZevaGeSegment2d::desc());
    JnDbAreaRoomManager::instance().eraseObjects(ZevaDbApp::getIdToTempIdMap());
}
} // namespace zq

void ZevaDbFloorArea::setProfileCFA() {
    assertWriteEnabled();
    if (mCFA.byDifference != 0) return;
    for (INT_PTR i = 0; i < mCFA.dwgData.GetSize(); ++i) {
        DwgData& e = mCFA.dwgData[i];
        KvDbObject* obj = nullptr;
        QelGeProfile outline;
        if (kvdbOpenObject(obj, e.objectId, KvDb::kForRead) == Korv::eOk) {
            (void)zq::constructionOutline(obj, outline);
            obj->close();
        } else {
            zq::exteriorContour(e.objectId, false, outline);
        }
        // An entry whose object yields no outline (a picked closed polyline) keeps the one it has.
        if (outline.numRings() > 0) *e.profile = outline;
        e.area = std::fabs(e.profile->area());
    }
}

void ZevaDbFloorArea::setProfileGFA() {
    assertWriteEnabled();
    const QzXRefObjMap* seen = ZevaDbApp::getObjFromXRefsMap();
    for (INT_PTR i = 0; i < mGFA.dwgData.GetSize(); ++i) {
        DwgData& e = mGFA.dwgData[i];
        if (e.partIds.isEmpty()) {
            // An entry whose object yields no contour keeps the outline it has.
            QelGeProfile rebuilt;
            zq::exteriorContour(e.objectId, true, rebuilt);
            if (rebuilt.numRings() > 0) *e.profile = rebuilt;
            continue;
        }
        KvArray<KvDbObjectId> parts;
        JnDbTempIdMap copies;
        for (int p = 0; p < e.partIds.length(); ++p) {
            if (p >= e.partXrefIds.length() || e.partXrefIds[p].isNull()) {
                parts.append(e.partIds[p]);
                continue;
            }
            auto it = seen->find(e.partIds[p]);
            // A part without an entry in the map has no transformation: it is left out.
            if (it == seen->end() || it->second.GetSize() == 0 || it->second[0] == nullptr) continue;
            KvDbObjectId copy;
            JnDbAreaRoomManager::instance().createTemporaryXRefCopy(e.partIds[p], it->second[0]->mat, copy);
            if (copy.isNull()) continue;
            copies[copy] = e.partIds[p];
            parts.append(copy);
        }
        e.profile->removeAllRings();
        QzGeContourEng engine(parts, false, true, true, true, false, false, false);
        // A contour that cannot be made leaves the profile without rings: the entry adds no area.
        (void)engine.getExteriorContour(*e.profile, ZevaGeSegment2d::desc());
        if (!e.xrefId.isNull()) {
            auto it = seen->find(e.objectId);
            if (it != seen->end() && it->second.GetSize() > 0 && it->second[0] != nullptr)
                e.profile->transformBy(it->second[0]->mat.inverse());
        }
        JnDbAreaRoomManager::instance().eraseObjects(copies);
        JnDbAreaRoomManager::instance().eraseObjects(ZevaDbApp::getIdToTempIdMap());
    }
}

// ---- categories --------------------------------------------------------------------------

namespace {
CString categoryKey(const CString& text, bool whole, const wchar_t* suffix) {
    std::wstring t = text.GetString();
    if (!whole) {
        t = t.substr(0, 5);
        while (!t.empty() && t.back() == L' ') t.pop_back();
    }
    return CString((t + suffix).c_str());
}

void loadKeys(std::initializer_list<int> ids, const wchar_t* suffix, QzArray<CString>& out) {
    const int last = *(ids.end() - 1);
    for (int id : ids) {
        std::wstring text;
        if (!QelResMgr::loadString(ZevaDbAppQuantities::moduleNameText(), id, text)) text.clear();
        out.Add(categoryKey(CString(text.c_str()), id == last, suffix));
    }
}

} // namespace

void ZevaDbFloorArea::getStandardUsageType(QzArray<CString>& keys) {
    static QzArray<CString> loaded;
    static std::once_flag once;
    std::call_once(once, [] { loadKeys({8042, 8043, 8044, 8045, 8046, 8047}, L"_UT", loaded); });
    for (INT_PTR i = 0; i < loaded.GetSize(); ++i) keys.Add(loaded[i]);
}

void ZevaDbFloorArea::getStandardNFADivision(QzArray<CString>& keys) {
    loadKeys({8048, 8049, 8050, 8051, 8052, 8053, 8063, 8064, 8065, 8066}, L"_DV", keys);
}

void ZevaDbFloorArea::setNFA(const JnDbAreaFloorData::FloorAreaNFA& list) {
    assertWriteEnabled();
    mRoomsOnCategory.clear();
    const bool rules2016 = zq::currentCollectionType() == 2;
    QzArray<CString> usage, division;
    getStandardUsageType(usage);
    if (!rules2016) getStandardNFADivision(division);
    for (INT_PTR i = 0; i < list.dwgData.GetSize(); ++i) {
        ZevaDbAreaRoom* room = nullptr;
        if (ZevaDbAreaRoom::open(room, list.dwgData[i].roomId, KvDb::kForRead) != Korv::eOk) continue;
        const CString ut = CString(room->usageType().GetString()) + L"_UT";
        mRoomsOnCategory[usage.contains(ut) ? ut.GetString() : L"CUSTOM_UT"].append(room->objectId());
        if (!rules2016) {
            const CString dv = CString(room->NFADivision().GetString()) + L"_DV";
            mRoomsOnCategory[division.contains(dv) ? dv.GetString() : L"CUSTOM_DV"].append(room->objectId());
        }
        room->close();
    }
    mNFA = list;
    mFiledRules = -1;
}

void ZevaDbFloorArea::list(std::vector<std::wstring>& lines) const {
    QelDbGeo::list(lines);
    // Each area the sum of its classes: R and S after the 2016 rules, a, b and c before.
    using Classes = void (ZevaDbFloorArea::*)(double&, double&, double&) const;
    using Classes2016 = void (ZevaDbFloorArea::*)(double&, double&) const;
    const struct {
        const wchar_t* name;
        Classes classes;
        Classes2016 classes2016;
    } areas[] = {{L"gross floor area", &ZevaDbFloorArea::areaGFA, &ZevaDbFloorArea::areaGFA_2016},
                 {L"construction floor area", &ZevaDbFloorArea::areaCFA, &ZevaDbFloorArea::areaCFA_2016},
                 {L"net floor area", &ZevaDbFloorArea::areaNFA, &ZevaDbFloorArea::areaNFA_2016}};
    const bool rules2016 = uses2016Rules();
    for (const auto& a : areas) {
        double x = 0.0, y = 0.0, z = 0.0;
        if (rules2016) (this->*a.classes2016)(x, y);
        else (this->*a.classes)(x, y, z);
        lines.push_back(listFigure(a.name, x + y + z));
    }
}
