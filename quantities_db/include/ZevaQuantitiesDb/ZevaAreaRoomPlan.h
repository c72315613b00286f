#pragma once
/// \file The plan drawing of one area room: hatch, contour, stamp with frame
/// and connection line, sub-area stamps, and the area dissection with its
/// labels. The representation hands in the stream, the room and its display
/// properties, and its own text operations (measuring and drawing stamp
/// lines, edge labels, cutting a ring out of a profile).
#include "ZevaQuantitiesDb/ZevaAreaRoomDrawSupport.h"
#include "ZevaQuantitiesDb/ZevaDbDispRepAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "mfcx/CString.h"

class QelGeProfile;
class QelStreamKorv;
class ZevaDbAreaRoom;
class ZevaDbDispFieldText;
class ZevaDbDispPropsAreaRoom;

namespace zq {

/// The text operations of the representation that draws.
class ZEVA_QNTDB_API AreaRoomPlanText {
public:
    virtual ~AreaRoomPlanText();
    /// Measures one field into the layout (`mode` is the field index + 1) on
    /// the lines it is drawn on (`byLine`: a new line at every "|"); false,
    /// with nothing recorded, for a field that is not shown.
    virtual bool measure(ZevaAreaRoomStampLayout& layout, int mode, const CString& text,
                         const ZevaDbDispFieldText* field, bool byLine) = 0;
    /// Draws one stamp line at the running point and moves it to the next line.
    virtual bool drawLine(KvGePoint3d& point, double width, const CString& text, const ZevaDbDispFieldText* field) = 0;
    /// Labels the edges of the pieces with their lengths and keeps the stored
    /// placements of one area in step (see EdgeLabelLists).
    virtual void labelEdges(const QelGeProfile& pieces, const ZevaDbDispFieldText* field, const KvGeMatrix3d& room,
                            EdgeLabelLists& lists, bool& changed, bool draw, bool mirrored) = 0;
    /// Cuts the ring (made counter-clockwise and transformed) out of the profile.
    virtual void subtractRing(QelGeProfile& profile, const QelGeRing& ring, const KvGeMatrix3d& transform) = 0;
    /// Width and height of a text in the field's font and height; false when
    /// no text style can be had.
    virtual bool textExtents(const ZevaDbDispFieldText* field, const CString& text, double& width, double& height) = 0;
    /// The representation's base selection marker.
    virtual long baseMarker() const = 0;
};

/// What the drawing draws for one stream.
struct AreaRoomPlanInput {
    QelStreamKorv* stream = nullptr;
    /// Open for read; upgraded for a moment when stored label placements change.
    const ZevaDbAreaRoom* room = nullptr;
    const ZevaDbDispPropsAreaRoom* props = nullptr;
};

/// Draws the room; false when the drawing's settings or setup cannot be had
/// (nothing is drawn then).
ZEVA_QNTDB_API bool drawAreaRoomPlan(const AreaRoomPlanInput& input, AreaRoomPlanText& text);

} // namespace zq
