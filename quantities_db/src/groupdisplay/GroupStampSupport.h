#pragma once
/// \file The layout numbers and texts of room-group stamps.
#include "ZevaBaseDb/QzArray.h"
#include "mfcx/CString.h"

class ZevaDbDispFieldText;
class ZevaDbRoomGroup;

namespace zq::groupstamp {

constexpr int kAlignCentre = 1, kAlignRight = 2, kAlignValueColumn = 5;
/// A line takes 1.4 text heights: 1.2 above the text and 0.2 below.
constexpr double kMeasuredLine = 1.4, kLineBefore = 1.2, kLineAfter = 0.2;
/// The share of the stamp width the lines use.
constexpr double kColumn = 0.9;
/// Texts with descenders stand this much higher (drawing units, not scaled).
constexpr double kDescenderLift = 0.059;
/// Frame size from the measured texts.
constexpr double kFrameGrowth = 1.1;

/// The text as it is measured: a label-and-value field measures its text as
/// if it ended in "²".
CString measured(const CString& text, const ZevaDbDispFieldText* field);
/// The stamp texts in field order: number, description, living area, area,
/// unfinished area, perimeter, then "name value" of each free attribute.
QzArray<CString> stampTexts(const ZevaDbRoomGroup* group);

} // namespace zq::groupstamp
