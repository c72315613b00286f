#pragma once
/// \file The text style a stamp text field measures and draws its line with.
#include "kvge/KvGePoint2d.h"
#include "mfcx/CString.h"
#include "qelbase/KvGiTextStyle.h"

class QelStreamKorv;
class ZevaDbDispFieldText;

namespace zq::floordraw {

class FieldTextStyle {
public:
    /// The style of the field: its font file, else the room text style, else
    /// the drawing's current one, at the field's height and width factor.
    /// `forMeasuring`: bold fonts widen by 1.1; else the font is described
    /// again by its typeface (or the field's font name before its first ".")
    /// with the field's bold and italic. False when no style loads.
    static bool make(const ZevaDbDispFieldText* field, bool forMeasuring, FieldTextStyle& style);
    /// Width and height of the text taken as it is (no control codes).
    KvGePoint2d rawExtents(const CString& text) const;
    /// Draws the text as it is at `at`, along X in the XY plane.
    void draw(QelStreamKorv* stream, const KvGePoint2d& at, const CString& text) const;

private:
    KvGiTextStyle mStyle;
};

} // namespace zq::floordraw
