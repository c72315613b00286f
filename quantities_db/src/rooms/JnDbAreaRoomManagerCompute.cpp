/// \file Operations of the area-room manager that compute rather than store:
/// resetting the manual placement of dissection labels, rounding and
/// formatting area values after the drawing's rounding settings, and filling
/// the area values of a room data record for the sub-area grid.
#include <cmath>
#include <memory>

#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "qelprofile/QelGeRing.h"

namespace {

/// Strictly inside the (ordered) window; z is not looked at.
bool inWindow(const KvGePoint3d& p, const KvGePoint3d& lo, const KvGePoint3d& hi) {
    return lo.x < p.x && p.x < hi.x && lo.y < p.y && p.y < hi.y;
}

/// A step that cannot step (zero, negative or not a number) leaves values as they are.
bool isUsableStep(double step) { return std::isfinite(step) && step > 0.0; }

/// The decimals a step needs: 0 for 1, 1 for 2.5 or 0.5, 2 for 0.05.
int stepDecimals(double step) {
    int d = 0;
    double a = step;
    // Sixteen decimals are all a double carries; a step like 0.1 stops far earlier.
    while (d < 16) {
        if (a >= 1.0) {
            double whole = 0.0;
            if (QzDbUtils::round(0.0, a, whole) != Korv::eOk || std::fabs(a - whole) <= 1e-6) break;
        }
        a *= 10.0;
        ++d;
    }
    return d;
}

} // namespace

void JnDbAreaRoomDataManagerImp::updateDissectionLayout(QzArray<KvDbObjectId> roomIds, KvGePoint3d& corner1,
                                                        KvGePoint3d& corner2) {
    const bool resetAll = corner1.isEqualTo(KvGePoint3d::kOrigin) && corner2.isEqualTo(KvGePoint3d::kOrigin);
    if (corner1.x > corner2.x) std::swap(corner1.x, corner2.x);
    if (corner1.y > corner2.y) std::swap(corner1.y, corner2.y);

    for (int r = 0; r < static_cast<int>(roomIds.GetSize()); ++r) {
        ZevaDbAreaRoom* room = nullptr;
        if (ZevaDbAreaRoom::open(room, roomIds[r], KvDb::kForWrite) != Korv::eOk) continue;
        QzArray<KvArray<KvGePoint3d>> pos = room->disPosArray();
        QzArray<QzArray<KvGeMatrix3d>> mats = room->disLabelMatArray();
        QzArray<QzArray<KvGeMatrix3d>> rots = room->disLabelRotArray();
        QzArray<KvArray<KvGePoint3d>> rpos = room->disRPosArray();
        const KvGeMatrix3d ecs = room->getEcs();
        const QzArray<ZevaDbAreaRoom::SubAreaData>& subAreas = room->subAreas();

        // The four arrays are filed separately and may disagree in length (an
        // older file, a hand-edited room): every index is checked on its own.
        for (int g = 0; g < static_cast<int>(pos.GetSize()); ++g) {
            KvArray<KvGePoint3d>& labels = pos[g];
            QzArray<KvGeMatrix3d>* groupMats = g < mats.GetSize() ? &mats[g] : nullptr;
            QzArray<KvGeMatrix3d>* groupRots = g < rots.GetSize() ? &rots[g] : nullptr;
            for (int k = 0; k < labels.length(); ++k) {
                const bool hasMat = groupMats && k < groupMats->GetSize();
                const bool hasRot = groupRots && k < groupRots->GetSize();
                bool reset = resetAll;
                if (!reset) {
                    KvGePoint3d p = labels[k];
                    if (hasRot) p.transformBy((*groupRots)[k]);
                    if (hasMat) p.transformBy((*groupMats)[k]);
                    reset = inWindow(p, corner1, corner2);
                }
                if (!reset) continue;
                labels[k] = KvGePoint3d::kOrigin;
                if (hasMat) (*groupMats)[k] = KvGeMatrix3d::kIdentity;
                if (hasRot) (*groupRots)[k] = KvGeMatrix3d::kIdentity;
            }

            if (g >= rpos.GetSize()) continue;
            const QelGeProfile* figures = nullptr;
            if (g == 0) figures = &room->dissectProfile();
            else if (g - 1 < subAreas.GetSize()) figures = &subAreas[g - 1].dissectProfile;
            KvArray<KvGePoint3d>& areaLabels = rpos[g];
            for (int k = 0; k < areaLabels.length(); ++k) {
                if (resetAll) {
                    areaLabels[k] = KvGePoint3d::kOrigin;
                    continue;
                }
                if (!figures) continue;
                QelGeRingIterator it(*figures);
                for (it.start(); !it.done() && it.index() < k; it.next()) {}
                if (it.done()) continue;
                const KvGePoint2d s = it.ring()->startPoint();
                KvGePoint3d p(s.x, s.y, 0.0);
                p.transformBy(ecs);
                const KvGePoint3d& v = areaLabels[k];
                p = KvGePoint3d(p.x + v.x, p.y + v.y, p.z + v.z);
                if (inWindow(p, corner1, corner2)) areaLabels[k] = KvGePoint3d::kOrigin;
            }
        }

        room->setDisPosArray(pos);
        room->setDisLabelMatArray(mats);
        room->setDisLabelRotArray(rots);
        room->setDisRPosArray(rpos);
        room->recordGraphicsModified(true);
        room->close();
    }
}

Korv::ErrorStatus JnDbAreaRoomDataManagerImp::roundAreaValues(int roundingType, double roundingValue, double value,
                                                              double& result, double* decimals) {
    if (roundingType == 0) {
        result = value;
        (void)QzDbUtils::round(roundingValue, value, result);
        return Korv::eOk;
    }
    const double step = isUsableStep(roundingValue) ? roundingValue : 0.0;
    if (decimals) {
        double d = step == 0.0 ? 16.0 : static_cast<double>(stepDecimals(step));
        if (ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead)) {
            d = std::max(d, vars->areaPrecision());
            vars->close();
        }
        *decimals = d;
    }
    result = value;
    if (step == 0.0) return Korv::eOk;
    double rounded = value;
    if (QzDbUtils::roundToStep(roundingType == 2 || roundingType == 3 ? roundingType : 1, step, value, rounded) ==
        Korv::eOk)
        result = rounded;
    return Korv::eOk;
}

Korv::ErrorStatus JnDbAreaRoomDataManagerImp::formatRoundedValue(int roundingType, double roundingValue, double value,
                                                                 CString& text) {
    double rounded = value;
    double decimals = roundingValue;
    if (roundingType != 0) (void)roundAreaValues(roundingType, roundingValue, value, rounded, &decimals);
    // Written as the forms show the figure: printf alone turns a half that a room far from the
    // origin measures a hair short (14.535 as 14.534999999) down, where the forms round it up.
    const int places = std::isfinite(decimals) && decimals >= 0.0 && decimals <= 16.0 ? static_cast<int>(decimals) : -1;
    if (QzDbUtils::shownText(places, rounded, text, false) != Korv::eOk) text.Empty();
    return Korv::eOk;
}

void JnDbAreaRoomDataManagerImp::calculateRoomData(JnDbAreaRoomData& data) {
    QzArray<JnDbAreaRoomData::SubAreaData>& rows = data.subAreas();
    if (rows.IsEmpty()) return;
    const QelGeProfile& outline = *data.mainAreaProfile();
    double area = data.area();
    double living = data.livingArea();
    JnDbAreaRoomData::SubAreaData main = rows[0];

    if (data.isFixedReduction()) {
        std::unique_ptr<QelGeProfile> reduced;
        if (data.isGlobalFixedReduction()) {
            reduced.reset(outline.offset(data.fixedReduction()));
        } else if (outline.numRings() > 0) {
            // One distance per edge of the first ring; edges beyond the stored
            // list keep their place.
            const QelGeRing* ring = outline.ringAt(0);
            const QzArray<double> byEdges = data.fixedReductionByEdgesArray();
            KvArray<double> distances;
            for (int i = 0; i < ring->numSegments(); ++i) distances.append(i < byEdges.GetSize() ? byEdges[i] : 0.0);
            KvArray<QelGeRing*> rings;
            if (ring->offset(distances, rings) && !rings.isEmpty()) {
                reduced = std::make_unique<QelGeProfile>();
                reduced->takeRing(rings[0]);
                rings.removeAt(0);
            }
            for (int i = 0; i < rings.length(); ++i) delete rings[i];
        }
        if (reduced) {
            living = reduced->area() * main.accountability / 100.0;
            if (std::fabs(area) < 1e-8) area = outline.area();
        } else {
            living = 0.0;
        }
    } else {
        area = outline.area();
        living = area * (1.0 - data.propReduction() / 100.0) * main.accountability / 100.0;
    }

    main.areaValue = area;
    main.livingAreaValue = living;
    QzArray<JnDbAreaRoomData::SubAreaData> result;
    result.Add(main);
    for (int i = 1; i < rows.GetSize(); ++i) {
        JnDbAreaRoomData::SubAreaData s = rows[i];
        s.areaValue = s.unfinishedArea();
        s.livingAreaValue = s.livingArea(data.isFixedReduction(), data.isGlobalFixedReduction(), data.fixedReduction(),
                                         data.propReduction());
        result.Add(s);
    }
    data.setArea(area);
    data.setLivingArea(living);
    rows = result;
}
