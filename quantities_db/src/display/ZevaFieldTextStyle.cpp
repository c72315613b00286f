// The text style of a stamp text field.
#include "ZevaFieldTextStyle.h"

#include "ZevaQuantitiesDb/ZevaDbDispField.h"
#include "ZevaQuantitiesDb/ZevaDbDispRepAreaRoom.h"
#include "qelbase/QelStreamKorv.h"

namespace zq::floordraw {
namespace {
// Font styles of a field: 1 italic, 2 bold, 3 bold italic.
bool isBold(int type) { return type == 2 || type == 3; }
bool isItalic(int type) { return type == 1 || type == 3; }
} // namespace

bool FieldTextStyle::make(const ZevaDbDispFieldText* field, bool forMeasuring, FieldTextStyle& style) {
    if (!ZevaDbDispRepAreaRoom::fieldTextStyle(field, style.mStyle)) return false;
    if (forMeasuring) {
        if (isBold(field->type())) style.mStyle.setXScale(style.mStyle.xScale() * 1.1);
        return true;
    }
    std::wstring typeface;
    bool bold = false, italic = false;
    int charset = 0, pitchAndFamily = 0;
    if (style.mStyle.font(typeface, bold, italic, charset, pitchAndFamily) == Korv::eOk) {
        if (typeface.empty()) {
            const CString name = field->font();
            const int dot = name.Find(L'.');
            typeface = (dot >= 0 ? name.Left(dot) : name).GetString();
        }
        style.mStyle.setFont(typeface.c_str(), isBold(field->type()), isItalic(field->type()), charset, pitchAndFamily);
    }
    return true;
}

KvGePoint2d FieldTextStyle::rawExtents(const CString& text) const {
    return mStyle.extents(text.GetString(), true, true);
}

void FieldTextStyle::draw(QelStreamKorv* stream, const KvGePoint2d& at, const CString& text) const {
    stream->streamStyledText(KvGePoint3d(at.x, at.y, 0.0), KvGeVector3d(0, 0, 1), KvGeVector3d(1, 0, 0),
                             text.GetString(), true, mStyle);
}

} // namespace zq::floordraw
