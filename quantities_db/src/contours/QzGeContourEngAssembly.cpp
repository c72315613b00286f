/// \file Base contours of grid assemblies (curtain walls, curtain-wall units, window
/// assemblies) and of structural columns.
#include <memory>

#include "ZevaQuantitiesDb/QzGeContourEng.h"
#include "ZevaQuantitiesDb/ZevaGeSegment2d.h"
#include "ZevaQuantitiesDb/ZevaIfAssembly.h"
#include "ZevaQuantitiesDb/ZevaIfStructure.h"
#include "qelarch/QelArchGeometry.h"
#include "qelarch/QelDbMembers.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

namespace {
// Just above the bottom frame: the section there runs through the cells.
constexpr double kAboveFrame = 0.00001;
} // namespace

QzGeContourEng::Error QzGeContourEng::getAssemblyBaseContour(const QelDbGridAssembly* assembly,
                                                             QelGeProfile& out) const {
    if (assembly == nullptr) return kEmptyContour;
    ZevaIfAssembly* adapter = ZevaIfAssembly::instance();
    if (adapter != nullptr) adapter->setObject(const_cast<QelDbGridAssembly*>(assembly));
    QelGeProfile tmp;
    if (QelDbCurtainWallLayout::cast(assembly) != nullptr && assembly->baselineType() == 1) {
        // An arc curtain wall: the exact plan outline, not a section of the faceted body.
        if (adapter != nullptr) (void)adapter->getAssemblyProfile(assembly, tmp);
    } else {
        Volumod::Body body;
        if (adapter == nullptr || adapter->getBodyWithoutHoles(body) != Korv::eOk) body.init(true);
        double z = assembly->location().z;
        if (QelSectionTool::section(body, z, tmp) != Korv::eOk) tmp.removeAllRings();
        if (tmp.numRings() != 1) {
            double frame = 0.0;
            // A style that does not open gives frame 0 with status 0; the others need another class.
            if (adapter != nullptr) (void)adapter->getFrameWidth(frame);
            z += frame + kAboveFrame;
            tmp.removeAllRings();
            if (QelSectionTool::section(body, z, tmp) != Korv::eOk) tmp.removeAllRings();
            if (tmp.numRings() == 0) return kEmptyContour;
        }
    }
    out.removeAllRings();
    for (int r = 0; r < tmp.numRings(); ++r) {
        const QelGeRing* src = tmp.ringAt(r);
        auto ring = std::make_unique<QelGeRing>();
        for (int i = 0; i < src->numSegments(); ++i) {
            auto* seg = new ZevaGeSegment2d(0.0, assembly->objectId());
            seg->QelGeSegment2d::copyFrom(*src->segmentAt(i));
            if (ring->appendSegment(seg) != Korv::eOk) return kInternalError;
        }
        if (out.appendRing(ring.release()) != Korv::eOk) return kInternalError;
    }
    return kContourOk;
}

QzGeContourEng::Error QzGeContourEng::getColumnContour(const QelsDbMember* member, QelGeProfile& out) const {
    if (member == nullptr) return kEmptyContour;
    if (!member->axis().isParallelTo(KvGeVector3d(0, 0, 1)) || member->memberType() != QelsDbMember::kColumn)
        return kNotInPlanView;
    ZevaIfStructure* adapter = ZevaIfStructure::instance();
    if (adapter == nullptr) return kContourOk;
    adapter->setObject(const_cast<QelsDbMember*>(member));
    QelGeProfile* raw = nullptr;
    // A member without an outline leaves it null, answered just below.
    (void)adapter->getProfile(member, raw);
    std::unique_ptr<QelGeProfile> profile(raw);
    if (!profile) return kContourOk; // a member without outline adds nothing
    const Error err = convertToQzSegments(*profile, member->objectId());
    if (err != kContourOk) return err;
    QelGeProfile exterior;
    const QelGeProfile& from = profile->numRings() < 2 ? *profile : exterior;
    if (profile->numRings() >= 2 && getExtContourForProfile(*profile, exterior, ZevaGeSegment2d::desc()) != kContourOk)
        return kInternalError;
    if (from.numRings() > 0 && out.appendRing(*from.ringAt(0)) != Korv::eOk) return kInternalError;
    return kContourOk;
}
