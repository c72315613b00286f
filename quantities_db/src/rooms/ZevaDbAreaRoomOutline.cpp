/// \file The outlines of an area room and of its sub-areas, each dissected
/// into figures whenever it is set.
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"

#include <vector>

#include "ZevaQuantitiesDb/JnDbAreaDissection.h"
#include "qelprofile/QelGeRing.h"

static_assert(ZevaDbAreaRoom::kDissectOk == JnDbAreaDissection::kDissectOk, "success");
static_assert(ZevaDbAreaRoom::kDissectRetryMirrored == JnDbAreaDissection::kDissectTooManySteps, "retry");

namespace {

// Mirroring about the Y axis (x to -x); its own inverse.
KvGeMatrix3d mirrorAboutYAxis() {
    KvGeMatrix3d m;
    m.entry[0][0] = -1.0;
    return m;
}

std::vector<bool> orientations(const QelGeProfile& p) {
    std::vector<bool> ccw;
    for (int i = 0; i < p.numRings(); ++i) ccw.push_back(!p.ringAt(i)->isClockwise());
    return ccw;
}

void restoreOrientations(QelGeProfile& p, const std::vector<bool>& ccw) {
    for (int i = 0; i < p.numRings() && i < static_cast<int>(ccw.size()); ++i)
        p.ringAt(i)->setOrientation(ccw[static_cast<size_t>(i)]);
}

int dissectOutline(QelGeProfile& work, QelGeProfile& figures, bool triangulate) {
    return JnDbAreaDissection::dissect(work, figures, triangulate);
}

} // namespace

ZevaDbAreaRoom::Dissector ZevaDbAreaRoom::defaultDissector() { return &dissectOutline; }

ZevaDbAreaRoom::Dissector ZevaDbAreaRoom::dissector = ZevaDbAreaRoom::defaultDissector();

void ZevaDbAreaRoom::storeMirrored(int group, bool mirrored) {
    while (mIsMirrored.GetSize() <= group) mIsMirrored.Add(false);
    mIsMirrored[group] = mirrored;
}

void ZevaDbAreaRoom::dissectGroup(const QelGeProfile& outline, QelGeProfile& figures, int group,
                                  bool clearLabelPositions) {
    const int before = figures.numRings();
    figures.removeAllRings();
    const Dissector dissect = dissector ? dissector : defaultDissector();
    QelGeProfile work(outline);
    int result = dissect(work, figures, false);
    bool mirrored = false;
    if (result == kDissectRetryMirrored) {
        // The first attempt changed its working copy: the retry starts from the
        // outline itself, mirrored with every ring kept in its orientation.
        figures.removeAllRings();
        QelGeProfile retry(outline);
        const std::vector<bool> ccw = orientations(retry);
        const KvGeMatrix3d mirror = mirrorAboutYAxis();
        retry.transformBy(mirror);
        restoreOrientations(retry, ccw);
        result = dissect(retry, figures, false);
        if (result == kDissectOk) {
            // Mirroring back turns every figure round; turning each back keeps
            // the sign a circle segment carries in its orientation.
            const std::vector<bool> figureCcw = orientations(figures);
            figures.transformBy(mirror);
            restoreOrientations(figures, figureCcw);
        }
        mirrored = true;
    }
    storeMirrored(group, mirrored);
    if (result != kDissectOk) figures.removeAllRings();
    if (clearLabelPositions && figures.numRings() != before && group < mF.disRPos.GetSize())
        mF.disRPos[group] = KvArray<KvGePoint3d>();
}

void ZevaDbAreaRoom::setProfile(const QelGeProfile& profile) {
    assertWriteEnabled();
    mF.profile = profile;
    dissectGroup(mF.profile, mF.dissectProfile, 0, true);
}

void ZevaDbAreaRoom::setSubAreas(const QzArray<SubAreaData>& subAreas) {
    assertWriteEnabled();
    mF.subAreas = subAreas;
    for (int i = 0; i < mF.subAreas.GetSize(); ++i) {
        SubAreaData& sub = mF.subAreas[i];
        dissectGroup(sub.profile, sub.dissectProfile, i + 1, true);
        sub.isStored = true;
    }
    mIsMirrored.SetSize(mF.subAreas.GetSize() + 1);
}

void ZevaDbAreaRoom::setSubAreaProfile(const QelGeProfile& profile, int index) {
    if (profile.numRings() < 1 || !profile.isValid()) return;
    if (index < 0 || index >= mF.subAreas.GetSize()) return;
    assertWriteEnabled();
    SubAreaData& sub = mF.subAreas[index];
    sub.profile = profile;
    const bool overwrites = index + 1 < mIsMirrored.GetSize();
    dissectGroup(sub.profile, sub.dissectProfile, index + 1, false);
    if (overwrites) mIsMirrored.SetSize(mF.subAreas.GetSize() + 1);
}
