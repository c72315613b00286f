#pragma once
/// \file Drawing a floor area in plan: the table, its frame and the hatches.
#include <vector>

#include "kvge/KvGePoint2d.h"
#include "mfcx/CString.h"

class KvDbEntity;
class QelStreamKorv;
class ZevaDbDispFieldText;
class ZevaDbDispPropsAreaFloor;
class ZevaDbFloorArea;

namespace zq::floordraw {

/// The lines recorded for the table: text, order number and the field that
/// measured it (null for nothing), side by side.
struct Recorded {
    std::vector<CString> texts;
    std::vector<int> orders;
    std::vector<const ZevaDbDispFieldText*> fields;
};

/// Measures one line and records it: false (nothing recorded) without a
/// field or when no text style can be made for a visible field. A visible
/// field widens `width` to the line's width and adds 1.4 line heights to
/// `height`; an invisible one is recorded without taking room.
bool rectifyLayout(double& width, double& height, Recorded& lines, const CString& text,
                   const ZevaDbDispFieldText* field, const KvDbEntity* entity, const QelStreamKorv* stream);

/// Draws one line at `position` and moves it down; `position.x` is the same
/// on return. False when no text style can be made.
bool streamField(QelStreamKorv* stream, KvGePoint2d& position, double width, const CString& text,
                 const ZevaDbDispFieldText* field, const KvDbEntity* entity);

/// The whole floor area: false (nothing drawn) when the drawing setup does not open.
bool drawFloorArea(QelStreamKorv* stream, const ZevaDbFloorArea& floor, const ZevaDbDispPropsAreaFloor& props);

} // namespace zq::floordraw
