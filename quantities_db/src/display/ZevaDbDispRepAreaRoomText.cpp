/// \file Stamp lines, dissection edge labels and hatch cut-outs of area rooms.
#include <algorithm>
#include <cmath>

#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaPlanGeometry.h"
#include "core/ZevaQntDrawing.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaAreaRoomDrawSupport.h"
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"
#include "ZevaQuantitiesDb/ZevaDbDispField.h"
#include "ZevaQuantitiesDb/ZevaDbDispProps.h"
#include "ZevaQuantitiesDb/ZevaDbDispRepAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaRoomTextStyle.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelbase/KvGiTextStyle.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qelbase/QelGeTol.h"
#include "qelbase/QelResMgr.h"
#include "qelbase/QelStreamKorv.h"
#include "qelbase/QelUnit.h"
#include "qelbase/QelUnitFormat.h"

namespace {

const wchar_t kSquared[] = L"\u00B2";
// Field font types and alignments.
constexpr int kBold = 2, kBoldItalic = 3, kItalic = 1;
constexpr int kAlignCentre = 1, kAlignRight = 2, kAlignValueColumn = 5;
// Line spacing of the stamp: measured lines take 1.38 heights; a drawn line
// moves down 1.2 heights before and 0.2 after; descenders lift 0.059 / 0.2.
constexpr double kMeasuredLine = 1.38, kLineBefore = 1.2, kLineAfter = 0.2, kDescenderLift = 0.059 / 0.2;
constexpr double kColumn = 0.9;
constexpr double kBoldWidening = 1.1;

bool endsWithSquared(const CString& text) { return text.GetLength() > 0 && text[text.GetLength() - 1] == kSquared[0]; }

// The measuring placeholder: a value column lines up with values carrying "²".
CString withPlaceholder(const CString& text, const ZevaDbDispFieldText* field) {
    if (field->alignment() != kAlignValueColumn || endsWithSquared(text)) return text;
    return text + kSquared;
}

KvGePoint2d textExtents(const KvGiTextStyle& style, const CString& text) {
    return style.extents(text.GetString(), true, true);
}

bool fieldPlottable(const QelStreamKorv* stream, const ZevaDbDispField* field, const KvDbEntity* room) {
    return JnDbAreaRoomManager::instance().isFieldPlottable(const_cast<QelStreamKorv*>(stream), field, room);
}

// The length factor of the dissection labels: drawing units to metres in a
// metric drawing, to inches otherwise.
double lengthFactor(const QelDbVarsDwgSetup* setup, bool& metric) {
    metric = setup == nullptr || setup->measurement() == 1;
    const int unit = setup != nullptr ? setup->linearUnit() : QelUnit::kMeter;
    const double perMeter = QelUnit::unitsPerMeter(unit);
    if (perMeter <= 0.0) return 1.0;
    return metric ? 1.0 / perMeter : QelUnit::unitsPerMeter(QelUnit::kInch) / perMeter;
}

// A stored end point at the origin stands for "not yet known": it takes the
// edge's end, unless the edge itself touches the origin.
bool fillOrigin(KvGePoint2d& stored, const KvGePoint2d& edgeEnd, bool edgeAtOrigin) {
    if (edgeAtOrigin || !stored.isEqualTo(KvGePoint2d(0, 0))) return false;
    stored = edgeEnd;
    return true;
}

template <class List>
void removeEntryAt(List& list, int i) {
    list.removeAt(i);
}
template <class T>
void removeEntryAt(QzArray<T>& list, int i) {
    list.RemoveAt(i);
}

} // namespace

bool ZevaDbDispRepAreaRoom::fieldTextStyle(const ZevaDbDispFieldText* field, KvGiTextStyle& style) {
    if (field == nullptr) return false;
    style.setFileName(field->font().GetString());
    if ((style.loadStyleRec() & KvGiTextStyle::kLoaded) == 0) {
        KvDbObjectId roomStyle;
        ensureRoomTextStyle(roomStyle);
        if (kvgiFromTextStyle(style, roomStyle) != Korv::eOk) {
            KvDbDatabase* db = zq::workingDrawing();
            if (db == nullptr || kvgiFromTextStyle(style, db->textstyle()) != Korv::eOk) return false;
        }
    }
    style.setTextSize(field->height());
    style.setXScale(field->xScale());
    return true;
}

CString ZevaDbDispRepAreaRoom::roomSuffix(const wchar_t* valueName, int defaultText) {
    std::wstring fallback;
    if (!QelResMgr::loadString(ZevaDbAppQuantities::moduleNameText(), defaultText, fallback)) fallback.clear();
    CString suffix;
    QzRegistry_ reg(L"Areas_Room", KvDb::kForRead, L"AREAS_ROOM", false);
    if (!reg.getString(valueName, suffix, CString(fallback.c_str()))) suffix = fallback.c_str();
    suffix.Replace(L'$', L' ');
    return suffix;
}

bool ZevaDbDispRepAreaRoom::rectifyLayout(double& maxWidth, double& totalHeight, int layoutMode,
                                          ZevaStampFieldMap& fields, KvArray<int>& orders, CString text,
                                          const ZevaDbDispFieldText* field, const KvDbEntity* room,
                                          const QelStreamKorv* stream, bool byLine) const {
    if (field == nullptr || !isComponentVisible(field, room)) return false;
    // A field on a non-plottable layer keeps its room in a plotted stamp.
    if (stream != nullptr && !stream->isPlotting() && !fieldPlottable(stream, field, room)) return false;
    KvGiTextStyle style;
    if (!fieldTextStyle(field, style)) return false;
    if (field->type() == kBold || field->type() == kBoldItalic) style.setXScale(style.xScale() * kBoldWidening);

    const KvArray<CString> lines = zq::stampFieldLines(text, byLine);
    for (int i = 0; i < lines.length(); ++i) {
        const KvGePoint2d size = textExtents(style, withPlaceholder(lines[i], field));
        maxWidth = std::max(maxWidth, size.x);
        totalHeight += kMeasuredLine * size.y;
    }
    fields[field->order()] = std::make_pair(layoutMode - 1, text);
    orders.append(field->order());
    return true;
}

bool ZevaDbDispRepAreaRoom::streamField(QelStreamKorv* stream, KvGePoint3d& anchor, double width, CString text,
                                        const ZevaDbDispFieldText* field) const {
    KvGiTextStyle style;
    if (!fieldTextStyle(field, style)) return false;
    KvGePoint2d size = textExtents(style, withPlaceholder(text, field));
    anchor.y -= kLineBefore * size.y;

    std::wstring typeface;
    bool bold = false, italic = false;
    int charset = 0, family = 0;
    if (style.font(typeface, bold, italic, charset, family) == Korv::eOk) {
        if (typeface.empty()) {
            const CString file = field->font();
            const int dot = file.Find(L'.');
            typeface = (dot > 0 ? file.Left(dot) : file).GetString();
        }
        const int type = field->type();
        style.setFont(typeface.c_str(), type == kBold || type == kBoldItalic, type == kItalic || type == kBoldItalic,
                      charset, family);
    }

    const double x = anchor.x;
    const double column = kColumn * width;
    if (field->alignment() == kAlignCentre) anchor.x += (column - size.x) / 2.0;
    if (field->alignment() == kAlignRight) anchor.x += column - size.x;
    if (text.FindOneOf(L"jpgyq") >= 0) anchor.y += kDescenderLift * style.textSize();

    const KvDbEntity* room = stream != nullptr ? stream->currentObject() : nullptr;
    if (stream != nullptr && isComponentVisible(field, room) && fieldPlottable(stream, field, room)) {
        CString label = text, value;
        if (field->alignment() == kAlignValueColumn) {
            const int split = text.FindOneOf(L"-0123456789");
            if (split > 0) {
                label = text.Left(split);
                value = text.Mid(split);
            }
        }
        const KvGeVector3d normal(0, 0, 1), direction(1, 0, 0);
        stream->pushLayer(field->layerId());
        stream->pushColor(field->colorIndex());
        stream->streamStyledText(anchor, normal, direction, label.GetString(), true, style);
        if (!value.IsEmpty()) {
            const KvGePoint2d valueSize = textExtents(style, withPlaceholder(value, field));
            const KvGePoint3d at(anchor.x + column - valueSize.x, anchor.y, anchor.z);
            stream->streamStyledText(at, normal, direction, value.GetString(), true, style);
            size = valueSize;
        }
        stream->popColor();
        stream->popLayer();
    }
    anchor.y -= kLineAfter * size.y;
    anchor.x = x;
    return true;
}

void ZevaDbDispRepAreaRoom::streamLabels(ZevaDispRepTDataAreaRoom data, QelDbVarsDwgSetup* setup,
                                         const QelGeProfile& pieces, const ZevaDbDispFieldText* field,
                                         const KvGeMatrix3d& xform, KvArray<KvGePoint3d>& positions,
                                         QzArray<KvGeMatrix3d>& labelMats, QzArray<KvGeMatrix3d>& rotMats,
                                         KvArray<KvGePoint2d>& starts, KvArray<KvGePoint2d>& ends, bool& changed,
                                         bool drawTexts, bool mirrored) const {
    bool metric = true;
    const double factor = lengthFactor(setup, metric);
    const int precision = zq::lengthPrecision();
    const CString suffix = roomSuffix(L"PerimeterSuffix", 8391);
    const double h = field != nullptr ? field->height() : 0.0;

    changed = false;
    KvArray<KvGePoint3d> outPositions;
    QzArray<KvGeMatrix3d> outMats, outRots;
    KvArray<KvGePoint2d> outStarts, outEnds;
    QelStreamKorv* stream = data.stream;

    for (int r = 0; r < pieces.numRings(); ++r) {
        const QelGeRing* ring = pieces.ringAt(r);
        const KvGeVector3d n = ring->area() < 0.0 ? KvGeVector3d(0, 0, 1) : KvGeVector3d(0, 0, -1);
        for (int s = 0; s < ring->numSegments(); ++s) {
            const QelGeSegment2d* seg = ring->segmentAt(s);
            const KvGePoint2d a = seg->startPoint(), b = seg->endPoint();
            KvGeVector3d d = zq::to3d(b - a).normal();
            KvGeVector3d dn = d.crossProduct(n);
            KvGePoint3d anchor = zq::to3d(seg->midPoint()) - h * dn;
            if (mirrored) d.x = -d.x;
            if ((xform * d).x < -zq::kLabelAngleTol) {
                anchor -= h * dn;
                d = -d;
                dn = -dn;
            }
            const KvGeMatrix3d P = KvGeMatrix3d::translation(anchor.asVector());
            double k = d.angleTo(KvGeVector3d(1, 0, 0), n);
            if (zq::readsUpsideDown(k)) k += KvGe::kPi;
            if (k > 2 * KvGe::kPi + zq::kLabelAngleTol) k -= 2 * KvGe::kPi;
            const KvGeMatrix3d R = KvGeMatrix3d::rotation(k, KvGeVector3d(0, 0, 1));

            CString text;
            if (metric) {
                if (QzDbUtils::shownText(precision, seg->length() * factor, text, false) != Korv::eOk) text.Empty();
            } else {
                text = qelbase::formatImperialLength(seg->length(), setup->linearUnit(), precision).c_str();
            }

            // The stored entries come from the drawing: the five lists may
            // differ in length, so only entries all of them have take part.
            const bool edgeAtOrigin = a.isEqualTo(KvGePoint2d(0, 0)) || b.isEqualTo(KvGePoint2d(0, 0));
            const int stored = std::min({positions.length(), static_cast<int>(labelMats.GetSize()),
                                         static_cast<int>(rotMats.GetSize()), starts.length(), ends.length()});
            int match = -1;
            for (int e = 0; e < stored && match < 0; ++e) {
                if (fillOrigin(starts[e], a, edgeAtOrigin)) changed = true;
                if (fillOrigin(ends[e], b, edgeAtOrigin)) changed = true;
                if ((starts[e].isEqualTo(a) && ends[e].isEqualTo(b)) ||
                    (starts[e].isEqualTo(b) && ends[e].isEqualTo(a)))
                    match = e;
            }
            KvGePoint3d labelPos;
            if (match >= 0) {
                if (!labelMats[match].isEqualTo(P)) {
                    labelMats[match] = P;
                    rotMats[match] = R;
                    changed = true;
                }
                labelPos = positions[match];
                outPositions.append(labelPos);
                outMats.Add(labelMats[match]);
                outRots.Add(rotMats[match]);
                outStarts.append(starts[match]);
                outEnds.append(ends[match]);
                removeEntryAt(positions, match);
                removeEntryAt(labelMats, match);
                removeEntryAt(rotMats, match);
                removeEntryAt(starts, match);
                removeEntryAt(ends, match);
            } else {
                outPositions.append(labelPos);
                outMats.Add(P);
                outRots.Add(R);
                outStarts.append(a);
                outEnds.append(b);
                changed = true;
            }

            if (stream != nullptr) {
                stream->pushTransform(P);
                stream->pushTransform(R);
                if (drawTexts) (void)streamField(stream, labelPos, 0.0, text + suffix, field);
                stream->popTransform();
                stream->popTransform();
            }
        }
    }
    if (changed) {
        positions = outPositions;
        labelMats = outMats;
        rotMats = outRots;
        starts = outStarts;
        ends = outEnds;
    }
}

void ZevaDbDispRepAreaRoom::subtractRing(QelGeProfile& profile, const QelGeRing& ring,
                                         const KvGeMatrix3d& xform) const {
    QelGeRing copy(ring);
    if (copy.area() < 0.0) copy.reverse();
    copy.transformBy(xform);
    QelGeProfile cut;
    if (cut.appendRing(copy) != Korv::eOk) return;
    const QelGeTol tol(1e-4, 1e-4, zq::workingDrawing());
    QelGeProfile* result = profile.subtract(cut, tol);
    if (result == nullptr) return;
    profile.removeAllRings();
    profile.appendRings(*result);
    delete result;
}
