/// \file Drawing of an area room: the pass hands its stream, room and display
/// properties to the room plan drawing, with this representation's text
/// operations.
#include "ZevaQuantitiesDb/ZevaDbDispRepAreaRoom.h"

#include "ZevaComponentDrawing.h"
#include "ZevaBaseDb/QzDbArchUtils.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/ZevaAreaRoomPlan.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbDispProps.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvrx/KvRxObject.h"
#include "qelbase/KvGiTextStyle.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qelbase/QelStreamKorv.h"

namespace {

// The representation's text operations for one pass.
class RepresentationText : public zq::AreaRoomPlanText {
public:
    RepresentationText(const ZevaDbDispRepAreaRoom& rep, ZevaDispRepTDataAreaRoom& data, QelDbVarsDwgSetup* setup)
        : mRep(rep), mData(data), mSetup(setup) {}

    bool measure(ZevaAreaRoomStampLayout& layout, int mode, const CString& text, const ZevaDbDispFieldText* field,
                 bool byLine) override {
        return mRep.rectifyLayout(layout.width, layout.height, mode, layout.fields, layout.orders, text, field,
                                  mData.room, mData.stream, byLine);
    }
    bool drawLine(KvGePoint3d& point, double width, const CString& text, const ZevaDbDispFieldText* field) override {
        return mRep.streamField(mData.stream, point, width, text, field);
    }
    void labelEdges(const QelGeProfile& pieces, const ZevaDbDispFieldText* field, const KvGeMatrix3d& room,
                    zq::EdgeLabelLists& lists, bool& changed, bool draw, bool mirrored) override {
        mRep.streamLabels(mData, mSetup, pieces, field, room, lists.positions, lists.placements, lists.rotations,
                          lists.starts, lists.ends, changed, draw, mirrored);
    }
    void subtractRing(QelGeProfile& profile, const QelGeRing& ring, const KvGeMatrix3d& transform) override {
        mRep.subtractRing(profile, ring, transform);
    }
    bool textExtents(const ZevaDbDispFieldText* field, const CString& text, double& width, double& height) override {
        KvGiTextStyle style;
        if (!ZevaDbDispRepAreaRoom::fieldTextStyle(field, style)) return false;
        // Face labels: width factor 1, upright, plain tracking.
        style.setXScale(1.0);
        style.setObliquingAngle(0.0);
        style.setTrackingPercent(1.0);
        const KvGePoint2d extents = style.extents(text.GetString(), true, true);
        width = extents.x;
        height = extents.y;
        return true;
    }
    // The stand-in framework gives representations no marker range of their
    // own: the room stamp draws under 0, sub-area j under 101 + j.
    long baseMarker() const override { return 0; }

private:
    const ZevaDbDispRepAreaRoom& mRep;
    ZevaDispRepTDataAreaRoom& mData;
    QelDbVarsDwgSetup* mSetup;
};

} // namespace

bool ZevaDbDispRepAreaRoom::isSpecialStream(const QelStreamKorv* stream) {
    if (stream == nullptr) return false;
    for (const wchar_t* name : {L"QelStreamIntersect", L"QelStreamOSnapCache", L"QelStreamOSnap", L"QelStreamCurves",
                                L"QelStreamCollectBodies"})
        if (zq::isExactly(stream, name)) return true;
    return false;
}

bool ZevaDbDispRepAreaRoom::draw(QelStreamKorv* stream, ZevaDispRepTDataAreaRoom& data) const {
    if (stream == nullptr || data.room == nullptr) return false;
    // External-reference data asked for by the module is refreshed once, not
    // from an object-snap pass.
    if (mbNeedUpdateBeforeDraw && !QzDbEntityUtils::isOSnapStream(stream)) {
        ZevaDbApp::updateXRefsData();
        mbNeedUpdateBeforeDraw = false;
    }
    KvDbDatabase* db =
        data.room->database() != nullptr ? data.room->database() : kvdbHostApplicationServices()->workingDatabase();
    QelDbVarsDwgSetup* setup = nullptr;
    if (db == nullptr || QelDbVarsDwgSetup::open(db, setup, KvDb::kForRead) != Korv::eOk) return false;
    RepresentationText text(*this, data, setup);
    zq::AreaRoomPlanInput input;
    input.stream = stream;
    input.room = data.room;
    input.props = ZevaDbDispPropsAreaRoom::cast(data.dispProps);
    const bool drawn = zq::drawAreaRoomPlan(input, text);
    setup->close();
    return drawn;
}
