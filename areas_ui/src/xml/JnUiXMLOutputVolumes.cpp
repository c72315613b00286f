/// \file The gross volumes of the area evaluation: per volume room a row for its
/// main volume and one per sub-volume, with the finishing allowance applied.
#include <algorithm>
#include <cmath>
#include <vector>

#include "JnGrossVolumes.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiXMLOutput.h"
#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDb/QzDbGeometryUtils.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaQuantitiesDb/JnDbAreaStoryManager.h"
#include "ZevaQuantitiesDb/JnDbVolumeRoomData.h"
#include "ZevaQuantitiesDb/JnDbVolumeRoomManager.h"
#include "kvbase/WriteFailure.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/resbuf.h"
#include "kvge/KvGeTol.h"
#include "qelarch/QelArchGeometry.h"
#include "qelarch/QelDbMassElem.h"
#include "qelbase/QelGeTol.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"
#include "volumod/Body.h"
#include "volumod/Epsilon.h"

namespace {

// 1 + 2d / extent: the factor that moves both sides of an extent outwards by d. A
// flat or empty extent cannot grow by a factor and keeps its size.
double growth(double d, double extent) {
    const double e = std::fabs(extent);
    return e > Volumod::gEpsAbs ? 1.0 + 2.0 * d / e : 1.0;
}

double safeRatio(double v, double a) { return a != 0.0 ? v / a : 0.0; }

// The volume after the finishing allowance; a fixed thickness grows the solid
// itself in x and y about the centre of its box.
double volumeWithFinishing(Volumod::Body& body, double d, bool fixed) {
    if (!fixed) return body.volume() * (1.0 + d / 100.0);
    // The box of the vertices is exact; it is not widened by a tolerance, which would
    // shrink the growth factors.
    const Volumod::Interval3d box = body.interval();
    if (box.isEmpty()) return 0.0;
    const double sx = growth(d, box.upper().x - box.lower().x);
    const double sy = growth(d, box.upper().y - box.lower().y);
    body.transform(Volumod::Transf3d::scaling(sx, sy, 1.0, box.mid()));
    if (!body.isValid()) return 0.0;
    const double v = body.volume();
    return std::isfinite(v) ? v : 0.0;
}

// The area of the member's horizontal section just above its base, after the allowance.
double areaWithFinishing(const QelDbMassElem* member, double d, bool fixed) {
    Volumod::Body local;
    if (member->bodyLocal(local) != Korv::eOk) return 0.0;
    QelGeProfile profile;
    if (QelSectionTool::section(local, 0.01, profile) != Korv::eOk) return 0.0;
    const double a = std::fabs(profile.area());
    if (!fixed) return a * (1.0 + d / 100.0);
    KvGePoint2d lo, hi;
    profile.getExtents(lo, hi);
    return a * growth(d, hi.x - lo.x) * growth(d, hi.y - lo.y);
}

// A sub-volume whose section just above its base has an arc is measured on the
// prism of that section, its arcs faceted finely (2000 chords a turn) and placed
// like the member; null when the section has no arc (the member's own solid counts).
Volumod::Body facetedWorkingSolid(const QelDbMassElem* member) {
    Volumod::Body local;
    QelGeProfile section;
    if (member->bodyLocal(local) != Korv::eOk || QelSectionTool::section(local, 0.01, section) != Korv::eOk ||
        section.numRings() == 0)
        return Volumod::Body();
    const QelGeRing& ring = *section.ringAt(0);
    bool arc = false;
    for (int i = 0; i < ring.numSegments() && !arc; ++i) arc = ring.segmentAt(i)->bulge() != 0.0;
    if (!arc) return Volumod::Body();
    KvArray<KvGePoint3d> points;
    QzArray<Volumod::PolygonVertexData*> arcs;
    int count = 0;
    KvGePoint3d lastEnd;
    QzDbGeometryUtils::ringToVertexData(ring, points, arcs, count, lastEnd, 2000);
    std::vector<Volumod::Point3d> at;
    for (int i = 0; i < points.length(); ++i) at.emplace_back(points[i].x, points[i].y, points[i].z);
    Volumod::Body prism;
    try {
        prism = Volumod::Body::extrusion(at.data(), arcs.GetData(), static_cast<int>(at.size()),
                                         Volumod::Vector3d(0, 0, member->height()));
    } catch (...) {
        QzDbGeometryUtils::cleanUpVertexDataPtrArray(arcs);
        throw;
    }
    QzDbGeometryUtils::cleanUpVertexDataPtrArray(arcs);
    if (!prism.isNull()) prism.transform(Volumod::Transf3d(member->getEcs()));
    return prism;
}

// Member kind from the first item of its property record (code 70); false without one.
bool memberKind(KvDbObject* member, int& value) {
    resbuf* rb = nullptr;
    if (QzVoDRecordManager::instance().getXRecord(member, 0, rb, L"ZINTARELX2000_PROPS") != Korv::eOk || rb == nullptr)
        return false;
    const bool ok = rb->restype == 70;
    if (ok) value = rb->resval.rint;
    kvutRelRb(rb);
    return ok;
}

// The solids of the main volume (`main`, as the roofs bound it) and its projections
// (member types 1 and 2), placed and united: a cutting sub-volume counts only where it
// lies inside them.
Volumod::Body mainWithProjections(const KvDbObjectIdArray& members, const Volumod::Body& main) {
    Volumod::Body all;
    bool any = false;
    for (int m = 0; m < members.length(); ++m) {
        QelDbMassElem* member = nullptr;
        if (kvdbOpenObject(member, members[m], KvDb::kForRead) != Korv::eOk) continue;
        int v = -1;
        Volumod::Body placed;
        const bool part = memberKind(member, v) && v >= 0 && v <= 2 && member->bodyWorld(placed) == Korv::eOk;
        member->close();
        if (!part) continue;
        if (v == 0) placed = main.copy();
        if (!any) {
            all = std::move(placed);
            any = true;
        } else {
            all += placed;
        }
    }
    return all;
}

} // namespace

namespace grossvolume {

INT_PTR mainIndex(const QzArray<JnUiXMLOutput::SubVolumeInfo>& infos) {
    for (INT_PTR i = 0; i < infos.GetSize(); ++i)
        if (infos[i].kind == 0) return i;
    return -1;
}

int collectSubVolumes(KvDbObjectId volumeRoom, QzArray<JnUiXMLOutput::SubVolumeInfo>& infos, double& finishing,
                      bool& fixed, int& sector, CString& name, FixedFinishing solids) {
    infos.RemoveAll();
    QelDbMassGroup* group = nullptr;
    const Korv::ErrorStatus es = kvdbOpenObject(group, volumeRoom, KvDb::kForRead);
    if (es != Korv::eOk) return static_cast<int>(es);
    if (!QzDbDefinesManager::isVolumeRoom(group, true)) {
        group->close();
        return 3;
    }
    JnDbVolumeRoomManager* manager = JnDbVolumeRoomManager::instance();
    JnDbVolumeRoomData data;
    const Korv::ErrorStatus read = manager != nullptr ? manager->getVolumeRoomData(group, data) : Korv::eNullPointer;
    if (read != Korv::eOk) {
        group->close();
        return static_cast<int>(read);
    }
    fixed = data.fixedFinishing();
    finishing = fixed ? data.fixedFinishingVal() : data.finishing();
    sector = data.sector();
    name = data.description().GetString();
    const KvDbObjectIdArray members = group->memberIds();
    group->close();
    const QzArray<JnDbVolumeRoomData::SubVolumeData> subs = data.subVolumes();
    // The main volume as the roofs over it bound it, worked out once for its row and for
    // the cutting sub-volumes.
    Volumod::Body bounded;
    for (int m = 0; m < members.length() && bounded.isNull(); ++m) {
        QelDbMassElem* member = nullptr;
        if (kvdbOpenObject(member, members[m], KvDb::kForRead) != Korv::eOk) continue;
        int v = -1;
        Volumod::Body placed;
        bool refused = false;
        if (memberKind(member, v) && v == 0 && member->bodyWorld(placed) == Korv::eOk)
            bounded = JnDbAreaStoryManager::keptUnderTheRoofs(volumeRoom, member, placed, &refused);
        // The figure then counts the volume up to the height it was given, over the roof:
        // the user is told which volume's and storey's figure that is, and the command that
        // writes it counts as refused. It still writes its files; a script that runs it ends
        // at its line, as the figure written is not the one asked for.
        if (refused) {
            const CString story = data.story().GetString();
            CString message;
            if (story.IsEmpty()) message.Format(zeva::areas::text(4061).GetString(), name.GetString());
            else message.Format(zeva::areas::text(4067).GetString(), name.GetString(), story.GetString());
            kv::reportCommandRefused(message.GetString());
            kvedCommandFailed(message.GetString());
        }
        member->close();
    }
    QzArray<int> merged;
    for (int m = 0; m < members.length(); ++m) {
        QelDbMassElem* member = nullptr;
        if (kvdbOpenObject(member, members[m], KvDb::kForRead) != Korv::eOk) continue;
        int v = 0;
        // A member without a kind, or with a negative one, is no part of the volume.
        if (!memberKind(member, v) || v < 0 || (v >= 3 && v - 3 >= subs.GetSize())) {
            member->close();
            continue;
        }
        JnUiXMLOutput::SubVolumeInfo info;
        if (v == 0) info.body = bounded.copy();
        else (void)member->bodyWorld(info.body);
        info.id = members[m];
        info.sign = 1;
        if (v == 0) {
            info.kind = 0;
            info.name = data.mainVolName().GetString();
        } else if (v <= 2) {
            info.kind = 1;
            merged.Add(static_cast<int>(infos.GetSize()));
        } else {
            info.kind = 2;
            info.sign = subs[v - 3].operation == '+' ? 1 : -1;
            info.name = subs[v - 3].name.GetString();
        }
        Volumod::Body faceted = info.kind == 2 ? facetedWorkingSolid(member) : Volumod::Body();
        const bool arced = !faceted.isNull();
        if (info.kind == 2 && info.sign < 0) {
            // Measured on a clipped copy: the member keeps its whole solid for the net solid.
            member->close();
            Volumod::Body inside = (arced ? faceted : info.body) * mainWithProjections(members, bounded);
            if (kvdbOpenObject(member, members[m], KvDb::kForRead) != Korv::eOk) continue;
            info.volume = volumeWithFinishing(inside, info.sign * finishing, fixed);
        } else if (solids == FixedFinishing::growsSolids) {
            if (arced) info.body = std::move(faceted);
            info.volume = volumeWithFinishing(info.body, info.sign * finishing, fixed);
        } else {
            Volumod::Body working = arced ? std::move(faceted) : info.body.copy();
            info.volume = volumeWithFinishing(working, info.sign * finishing, fixed);
        }
        if (finishing == 0.0 || !fixed) info.volume *= info.sign;
        info.area = areaWithFinishing(member, info.sign * finishing, fixed);
        info.height = safeRatio(info.volume, info.area);
        infos.Add(std::move(info));
        member->close();
    }
    // Only the kind-0 entry is the main volume: without one the sub-volumes are
    // listed as measured and nothing is united or shared out.
    const INT_PTR mainAt = mainIndex(infos);
    if (mainAt < 0) return 0;
    JnUiXMLOutput::SubVolumeInfo& main = infos[mainAt];
    Volumod::Body B = main.body.copy();
    // A solid operation that fails leaves the solid as it was.
    auto combine = [](Volumod::Body& into, const Volumod::Body& other, int sign) {
        try {
            Volumod::Body result = sign > 0 ? into + other : into - other;
            into = std::move(result);
        } catch (...) {
            // The solid stays as it was (see above).
        }
    };
    for (INT_PTR i = 0; i < merged.GetSize(); ++i) combine(B, infos[merged[i]].body, 1);
    main.body = B.copy();
    main.volume = B.volume();
    main.height = safeRatio(main.volume, main.area);
    // Sub-volumes no wider than 1 cm in x or y stay out of the net solid.
    double least = 0.01;
    QzDbUtils::transfFromMetersInDWGUnit(least);
    for (INT_PTR i = 0; i < infos.GetSize(); ++i) {
        if (infos[i].kind != 2 || infos[i].body.isNull()) continue;
        const Volumod::Interval3d box = infos[i].body.interval();
        if (box.isEmpty() || box.upper().x - box.lower().x <= least || box.upper().y - box.lower().y <= least) continue;
        combine(B, infos[i].body, infos[i].sign);
    }
    if (fixed) {
        const double whole = B.volume();
        for (INT_PTR i = 0; i < infos.GetSize(); ++i) {
            if (infos[i].kind != 2) continue;
            Volumod::Body F = main.body.copy();
            for (INT_PTR j = 0; j < infos.GetSize(); ++j)
                if (j != i && infos[j].kind == 2) combine(F, infos[j].body, infos[j].sign);
            infos[i].volume = whole - F.volume();
            infos[i].height = safeRatio(infos[i].volume, infos[i].area);
        }
    } else if (finishing != 0.0) {
        main.volume = main.volume + main.volume * finishing / 100.0;
        main.height = safeRatio(main.volume, main.area);
    }
    return 0;
}

} // namespace grossvolume

void JnUiXMLOutput::collectGrossVolumes(QzArray<XmlGRVData>& grvData) {
    int mode = 0;
    double f = 1.0;
    (void)QelUnit::conversionToMeters(kvdbHostApplicationServices()->workingDatabase(), mode, f);
    const bool convert = mode == 1;
    for (INT_PTR i = 0; i < volumesForAreaEval_.GetSize(); ++i) {
        const VolumeEvalData& entry = volumesForAreaEval_[i];
        XmlGRVData record;
        KvDbObjectId id = entry.objectId;
        if (!entry.xrefName.IsEmpty() && getExternalDatabase(entry.xrefName, entry.handle, id) == nullptr) continue;
        KvDbObject* object = nullptr;
        if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) continue;
        object->close();
        QzArray<SubVolumeInfo> infos;
        double finishing = 0.0;
        bool fixed = false;
        int sector = 0;
        CString name;
        // A volume room that is none, or whose data cannot be read, gives an empty record.
        if (grossvolume::collectSubVolumes(id, infos, finishing, fixed, sector, name,
                                           grossvolume::FixedFinishing::growsSolids) == 0)
            record.name = name;
        for (INT_PTR k = 0; k < infos.GetSize(); ++k) {
            if (infos[k].kind == 1) continue;
            XmlSubVolume row;
            row.name = infos[k].name;
            row.area = infos[k].area * (convert ? f * f : 1.0);
            row.finishing = finishing * (convert && fixed ? f : 1.0);
            row.isFixedFinishing = fixed;
            row.height = std::fabs(infos[k].height) * (convert ? f : 1.0);
            row.sector = static_cast<wchar_t>(sector);
            row.volume = infos[k].volume * (convert ? f * f * f : 1.0);
            // The volume's total and the storey's add the rows as the file prints them.
            const double shown = QzDbUtils::shownValue(row.volume, static_cast<int>(volumePrecision_));
            switch (row.sector) {
            case L'R':
            case L'a': record.total.a += shown; break;
            case L'S':
            case L'b': record.total.b += shown; break;
            case L'c': record.total.c += shown; break;
            default: break;
            }
            record.subVolumes.Add(row);
        }
        record.total.name = L"Sum";
        for (INT_PTR s = 0; s < grvStories_.GetSize(); ++s) {
            if (grvStories_[s].name == CString(entry.story.GetString())) {
                record.storyIndex = static_cast<int>(s);
                break;
            }
        }
        grvData.Add(record);
    }
}
