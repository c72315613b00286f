// Drawing a floor area in plan: the DIN 277 table with its frame, then the hatches.
#include "ZevaFloorAreaDraw.h"

#include <algorithm>

#include "ZevaFieldTextStyle.h"
#include "ZevaComponentDrawing.h"

#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaFloorAreaHatches.h"
#include "ZevaFloorAreaTable.h"
#include "ZevaQuantitiesDb/JnDbAreaFloorManager.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbDispProps.h"
#include "ZevaQuantitiesDb/ZevaDbDispRepAreaFloor.h"
#include "qelbase/QelUnitFormat.h"
#include "ZevaQuantitiesDb/ZevaDbFloorArea.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelbase/QelStreamKorv.h"
#include "qelbase/QelUnit.h"
#include "qelprofile/QelGeProfile.h"

namespace zq::floordraw {
namespace {
// Alignment 5: the label at the left, the value right-aligned in the value column.
constexpr int kLabelValue = 5;

// Lines of alignment 5 are measured as if they ended in "%", so that totals
// and percentages put their last digits in the same column.
CString measured(const CString& text, const ZevaDbDispFieldText* field) {
    if (field->alignment() == kLabelValue && text.Right(1) != L"%") return text + L"%";
    return text;
}
} // namespace

bool rectifyLayout(double& width, double& height, Recorded& lines, const CString& text,
                   const ZevaDbDispFieldText* field, const KvDbEntity* entity, const QelStreamKorv* stream) {
    if (field == nullptr) return false;
    if (isComponentVisible(field, entity)) {
        FieldTextStyle style;
        if (!FieldTextStyle::make(field, true, style)) return false;
        const KvGePoint2d extents = style.rawExtents(measured(text, field));
        width = std::max(width, extents.x);
        height += 1.4 * extents.y;
    }
    (void)stream;
    lines.texts.push_back(text);
    lines.orders.push_back(field->order());
    lines.fields.push_back(field);
    return true;
}

bool streamField(QelStreamKorv* stream, KvGePoint2d& position, double width, const CString& text,
                 const ZevaDbDispFieldText* field, const KvDbEntity* entity) {
    if (field == nullptr) return false;
    FieldTextStyle style;
    if (!FieldTextStyle::make(field, false, style)) return false;
    const double startX = position.x;
    const CString whole = measured(text, field);
    const KvGePoint2d extents = style.rawExtents(whole);
    const double column = 0.9 * width;
    if (field->alignment() == 1) position.x += (column - extents.x) / 2.0;
    if (field->alignment() == 2) position.x += column - extents.x;

    const bool visible = isComponentVisible(field, entity);
    const bool plottable = JnDbAreaRoomManager::instance().isFieldPlottable(stream, field, entity);
    if (visible && plottable) {
        CString label = text, value;
        const bool split = field->alignment() == kLabelValue && floortable::splitLabelValue(whole, label, value);
        position.y -= 1.2 * extents.y;
        stream->pushLayer(field->layerId());
        stream->pushColor(field->colorIndex());
        stream->pushDispComp(field);
        style.draw(stream, position, label);
        double last = extents.y;
        if (split) {
            // The value without the "%" added for measuring ends at the column.
            const KvGePoint2d valueExtents = style.rawExtents(value);
            if (text.Right(1) != L"%") value = value.Left(value.GetLength() - 1);
            position.x = startX + column - valueExtents.x;
            style.draw(stream, position, value);
            last = valueExtents.y;
        }
        stream->popDispComp();
        stream->popColor();
        stream->popLayer();
        position.y -= 0.2 * last;
    } else if (visible) {
        // Not plotted, but the plotted table keeps its place.
        position.y -= 1.4 * extents.y;
    }
    position.x = startX;
    return true;
}

bool drawFloorArea(QelStreamKorv* stream, const ZevaDbFloorArea& floor, const ZevaDbDispPropsAreaFloor& props) {
    if (ZevaDbDispRepAreaFloor::mbNeedUpdateBeforeDraw) {
        ZevaDbApp::updateXRefsData();
        ZevaDbDispRepAreaFloor::mbNeedUpdateBeforeDraw = false;
    }
    KvDbDatabase* working = kvdbHostApplicationServices()->workingDatabase();
    floortable::Format format;
    if (!floortable::readFormat(working, format)) return false;

    const KvGeMatrix3d ecs = floor.getEcs();
    KvGeMatrix3d elevation;
    elevation.setToTranslation(KvGeVector3d(0, 0, floor.location().z));

    JnDbAreaRoomManager& rooms = JnDbAreaRoomManager::instance();
    const floortable::AreaWriter writeArea = [&](double value) {
        CString text;
        if (format.metric) {
            (void)rooms.formatRoundedValue(format.roundingType, format.precision, value, text);
        } else {
            // Square feet: the formatter takes them as the area of a foot drawing.
            text = qelbase::formatImperialArea(value, QelUnit::kFoot, format.areaPrecision).c_str();
        }
        return text;
    };
    // A metric table of plain decimals adds the entries as they are printed, each rounded to
    // the table's decimals; a table rounded to steps adds them as stored.
    const int entryDecimals = format.metric && format.roundingType == 0 ? static_cast<int>(format.precision) : -1;
    const std::vector<floortable::Line> lines =
        floortable::composeLines(floortable::partsOf(floor, format.rules2016, entryDecimals), format,
                                 floortable::readLabels(format.rules2016), writeArea);

    double width = 0.0, height = 0.0;
    Recorded recorded;
    for (const floortable::Line& line : lines) {
        const ZevaDbDispFieldText* field = props.fieldPropsAt(line.field);
        if (line.text.IsEmpty()) {
            // The place holders of the 2016 rules are recorded but never measured.
            if (field != nullptr) {
                recorded.texts.push_back(line.text);
                recorded.orders.push_back(field->order());
                recorded.fields.push_back(field);
            }
            continue;
        }
        (void)rectifyLayout(width, height, recorded, line.text, field, &floor, stream);
    }
    width *= 1.1;
    height *= 1.1;

    const KvGePoint3d start = ecs * KvGePoint3d(floor.startPoint().x, floor.startPoint().y, 0.0);
    KvGePoint2d cursor(start.x + 0.05 * width, start.y + height / 2.0 - 0.05 * height);
    stream->pushTransform(elevation);
    for (int i : floortable::listingOrder(recorded.orders)) {
        const size_t at = static_cast<size_t>(i);
        if (recorded.texts[at].IsEmpty()) continue;
        (void)streamField(stream, cursor, width, recorded.texts[at], recorded.fields[at], &floor);
    }
    stream->popTransform();

    const ZevaDbDispField* frame = props.frameProps();
    if (frame != nullptr && isComponentVisible(frame, &floor) && rooms.isFieldPlottable(stream, frame, &floor)) {
        KvArray<KvGePoint3d> corners;
        corners.append(KvGePoint3d(start.x, start.y + height / 2.0, 0.0));
        corners.append(KvGePoint3d(start.x + width, start.y + height / 2.0, 0.0));
        corners.append(KvGePoint3d(start.x + width, start.y - height / 2.0, 0.0));
        corners.append(KvGePoint3d(start.x, start.y - height / 2.0, 0.0));
        stream->pushColor(frame->colorIndex());
        stream->pushLayer(frame->layerId());
        stream->pushDispComp(frame);
        stream->pushTransform(elevation);
        stream->streamPolyline(corners, true);
        stream->popTransform();
        stream->popDispComp();
        stream->popLayer();
        stream->popColor();
    }

    bool hatching = true;
    if (JnDbAreaFloorManager::instance().getFloorAreaHatching(hatching) != Korv::eOk || !hatching) return true;
    auto used = [&](int component) {
        const QelDispCompHatch* hatch = props.hatchPropsAt(component);
        return hatch != nullptr && isComponentVisible(hatch, &floor) && isComponentPlottable(stream, hatch, &floor);
    };
    floorhatch::planHatches(floor, format.rules2016, used,
                            [&](int component, const QelGeProfile& outline, const KvGeMatrix3d& transform) {
                                stream->pushTransform(transform);
                                streamComponentHatch(stream, outline, *props.hatchPropsAt(component));
                                stream->popTransform();
                            });
    return true;
}

} // namespace zq::floordraw
