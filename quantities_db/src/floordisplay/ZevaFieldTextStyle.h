#pragma once
/// \file The text style a stamp text field measures and draws its line with.
#include "kvge/KvGePoint2d.h"
#include "mfcx/CString.h"

class KvDbDatabase;
class QelStreamKorv;
class ZevaDbDispFieldText;

namespace zq::floordraw {

class FieldTextStyle {
public:
    /// The style of the field for the drawing: its height and width factor
    /// (times 1.1 for bold fonts when `boldWidth`); false without a field.
    static bool make(const ZevaDbDispFieldText* field, KvDbDatabase* db, bool boldWidth, FieldTextStyle& style);
    /// Width and height of the text taken as it is (no control codes).
    KvGePoint2d rawExtents(const CString& text) const;
    /// Draws the text as it is, starting at `at`, along X.
    void draw(QelStreamKorv* stream, const KvGePoint2d& at, const CString& text) const;
    double size() const { return mSize; }

private:
    double mSize = 0.0, mWidthFactor = 1.0;
};

} // namespace zq::floordraw
