// The text style of a stamp text field.
#include "ZevaFieldTextStyle.h"

#include "ZevaQuantitiesDb/ZevaDbDispField.h"
#include "qelbase/QelStreamKorv.h"

namespace zq::floordraw {
namespace {
// The advance of one character in text heights: the fixed metrics of the
// stand-in host's one stroke font.
constexpr double kAdvance = 0.6;
} // namespace

bool FieldTextStyle::make(const ZevaDbDispFieldText* field, KvDbDatabase* db, bool boldWidth, FieldTextStyle& style) {
    (void)db;
    if (field == nullptr) return false;
    style.mSize = field->height();
    style.mWidthFactor = field->xScale();
    if (boldWidth && (field->type() == 2 || field->type() == 3)) style.mWidthFactor *= 1.1;
    return true;
}

KvGePoint2d FieldTextStyle::rawExtents(const CString& text) const {
    return KvGePoint2d(text.GetLength() * kAdvance * mSize * mWidthFactor, text.IsEmpty() ? 0.0 : mSize);
}

void FieldTextStyle::draw(QelStreamKorv* stream, const KvGePoint2d& at, const CString& text) const {
    stream->streamText(KvGePoint3d(at.x, at.y, 0.0), text.GetString(), mSize, 0.0);
}

} // namespace zq::floordraw
