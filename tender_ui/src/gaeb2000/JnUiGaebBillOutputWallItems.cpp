/// \file The positions of walls: ply sections, the whole wall, totals, and the parts that
/// the take-off found in a wall (plies, fillings, assemblies, solids, slabs).
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaGaebExportUi/GaebUiTexts.h"
#include "ZevaGaebExportUi/JnUiGaebBillOutput.h"
#include "ZevaQuantitiesDb/QzQntData.h"

#include <algorithm>
#include <cmath>

namespace {

// The entry k of a per-ply list, or false when the list is too short.
bool gaebBillAt(const QzArray<double>& list, int k, double& value) {
    if (k < 0 || k >= list.GetSize()) return false;
    value = list[k];
    return true;
}

} // namespace

const CString& JnUiGaebBillOutput::itemText(unsigned id) {
    auto found = mItemTexts.find(id);
    if (found == mItemTexts.end()) found = mItemTexts.emplace(id, zeva::gaebui::text(id)).first;
    return found->second;
}

void JnUiGaebBillOutput::PrintedParts::add(const CString& shortText, double printedValue, double ownValue) {
    printed[shortText] += printedValue;
    own[shortText] += ownValue;
}

void JnUiGaebBillOutput::notePrintedPart(const JnDbGAEBxmlItemData& item, double own, bool scaleUnits) {
    if (item.longText.IsEmpty()) return;
    // The sign a position's deduction line gives it in the sums above it: added, deducted, or a
    // deduction the VOB rule keeps out, which adds nothing. A position without one is no part.
    const CString head = itemText(5252) + L": ";
    for (unsigned id : {5255u, 5256u, 5392u}) {
        const CString line = head + itemText(id);
        if (item.longText != line && item.longText.Right(line.GetLength() + 1) != L"\n" + line) continue;
        const double sign = id == 5256 ? 1.0 : id == 5255 ? -1.0 : 0.0;
        const double factor = scaleUnits ? unitFactor(item.unit) : 1.0;
        mSectionParts.add(item.shortText, sign * JnUiGaebRoomTotals::written(own, factor), sign * own);
        return;
    }
}

double JnUiGaebBillOutput::summedFigure(const JnDbGAEBxmlItemData& item) const {
    // The whole object of plies states what its plies' sums state, where its own figure is
    // theirs added (a volume; an area of a wall of one ply), the rest what is printed above.
    const PrintedParts& parts = plyIndex == 100 && mWholeObjectTotals ? mPlyParts : mSectionParts;
    const auto own = parts.own.find(item.shortText);
    if (own == parts.own.end()) return item.quantity;
    // A figure the positions do not add up to (a reveal, an area the take-off measures
    // otherwise than by its parts) keeps its own.
    if (std::abs(own->second - item.quantity) > 1e-7 * std::max(1.0, std::abs(item.quantity))) return item.quantity;
    return parts.printed.at(item.shortText);
}

void JnUiGaebBillOutput::putPosition(JnDbGAEBxmlItemData item, int write, bool scaleUnits) {
    if (write == 0) return;
    const double own = item.quantity;
    if (mSummaryRecord) {
        if (mPendingSection.totals) item.quantity = summedFigure(item);
        if (plyIndex != 100)
            mPlyParts.add(item.shortText,
                          JnUiGaebRoomTotals::written(item.quantity, scaleUnits ? unitFactor(item.unit) : 1.0), own);
    } else {
        notePrintedPart(item, own, scaleUnits);
    }
    if (!mPendingSection.pending) {
        placePosition(std::move(item), write, scaleUnits);
        return;
    }
    mPendingSection.rows.push_back({std::move(item), scaleUnits, own});
}

void JnUiGaebBillOutput::openItemSection(int depth, int number, const CString& caption, const CString& extra) {
    mPendingSection = PendingSection();
    mPendingSection.pending = true;
    mPendingSection.totals = mNextSectionTotals;
    mNextSectionTotals = false;
    mPendingSection.depth = depth;
    mPendingSection.number = number;
    mPendingSection.caption = caption;
    mPendingSection.extra = extra;
}

double JnUiGaebBillOutput::unitFactor(const CString& unit) {
    const JnUiGaebOutputManager* output = JnUiGaebOutputManager::instance();
    if (output == nullptr) return 1.0;
    if (unit == zeva::gaebui::text(5329)) return output->lengthFactor();
    if (unit == zeva::gaebui::text(5330)) return output->areaFactor();
    if (unit == zeva::gaebui::text(5331)) return output->volumeFactor();
    return 1.0;
}

CString JnUiGaebBillOutput::quantityLine(const JnDbGAEBxmlItemData& item, bool scaleUnits) const {
    const double factor = scaleUnits ? unitFactor(item.unit) : 1.0;
    CString line;
    line.Format(L"%s: %.3f %s", item.shortText.GetString(), QzDbUtils::shownValue(item.quantity * factor, 3),
                item.unit.GetString());
    return line;
}

namespace {

void gaebBillAddLine(CString& text, const CString& line) {
    if (!text.IsEmpty() && text.Right(1) != L"\n") text += L"\n";
    text += line;
}

} // namespace

// A bidder prices every position, so a section holds as positions only what is to be
// priced: a section of sums states its figures in its category's text, and a length,
// width, height or piece count beside an area or volume describes that position rather
// than being one of its own.
bool JnUiGaebBillOutput::closeItemSection(int depth) {
    PendingSection section = std::move(mPendingSection);
    mPendingSection = PendingSection();
    if (!section.pending || section.rows.empty()) return false;
    CString text = section.extra;
    if (section.totals) {
        for (const PendingRow& row : section.rows) gaebBillAddLine(text, quantityLine(row.item, row.scaleUnits));
        enterSection(depth, section.number, section.caption, text, false);
        leaveSection(depth, false);
        return true;
    }
    const CString count = itemText(5026);
    // Piece count, widths, height, length, rise, depths, thicknesses, radius, and a roof's
    // pitch, elevation, ridge height and overhangs. Edge lengths and perimeters are priced.
    static constexpr unsigned kDimensions[] = {5026, 5029, 5030, 5031, 5032, 5039, 5042, 5043, 5051,
                                               5052, 5053, 5054, 5055, 5056, 5063, 5065, 5236};
    const auto isDimension = [&](const JnDbGAEBxmlItemData& item) {
        for (unsigned id : kDimensions)
            if (item.shortText == itemText(id)) return true;
        return false;
    };
    // Without an area or volume, a length is priced by the metre (a skirting, a railing), or
    // else the pieces; a section of other dimensions alone keeps them.
    const CString length = itemText(5031);
    bool measured = false, counted = false, long_ = false;
    for (const PendingRow& row : section.rows) {
        measured = measured || !isDimension(row.item);
        counted = counted || row.item.shortText == count;
        long_ = long_ || row.item.shortText == length;
    }
    const CString& kept = long_ ? length : count;
    std::vector<const PendingRow*> priced;
    for (const PendingRow& row : section.rows) {
        const bool keep = !isDimension(row.item) || (!measured && (!(long_ || counted) || row.item.shortText == kept));
        if (keep) priced.push_back(&row);
        else gaebBillAddLine(text, quantityLine(row.item, row.scaleUnits));
    }
    openTotalsLevels(section.depth, section.number, section.caption);
    enterSection(kItemDepth, section.depth < kItemDepth ? 1 : section.number, section.caption, text, true);
    for (const PendingRow* row : priced) placePosition(row->item, 1, row->scaleUnits);
    leaveSection(kItemDepth, true);
    closeTotalsLevels(depth);
    return true;
}

void JnUiGaebBillOutput::openTotalsLevels(int depth, int number, const CString& caption) {
    // A section above the sub-area level gets the levels below it down to the sub-area's
    // parent, each the only child of the one before and named like it, so that its
    // positions stand at the item level the outline declares.
    for (int level = depth; level < kItemDepth; ++level)
        enterSection(level, level == depth ? number : 1, caption, CString(), false);
}

void JnUiGaebBillOutput::closeTotalsLevels(int depth) {
    for (int level = kItemDepth - 1; level >= depth; --level) leaveSection(level, false);
}

bool JnUiGaebBillOutput::measuresAbsentPart(unsigned shortText, double quantity, unsigned unit) {
    // Only the rows that measure something an object may have or not: a wall without an
    // opening has no reveal, a hip roof no gable. An area, a volume or a formula's figure of 0
    // is kept: the object has it, and the 0 says something.
    static constexpr unsigned kParts[] = {5023, 5024, 5068, 5174, 5058, 5059, 5060};
    if (std::find(std::begin(kParts), std::end(kParts), shortText) == std::end(kParts)) return false;
    return JnUiGaebRoomTotals::written(quantity, unitFactor(zeva::gaebui::text(unit))) == 0.0;
}

void JnUiGaebBillOutput::writeItemRows(std::initializer_list<ItemRow> rows, unsigned int word) {
    for (const ItemRow& row : rows)
        if (!measuresAbsentPart(row.shortText, row.quantity, row.unit))
            putPosition(JnDbGAEBxmlItemData(itemText(row.shortText), row.quantity, itemText(row.unit),
                                            row.longText != nullptr ? *row.longText : CString(), 0.0, 0.0),
                        row.bit == 0 || (word & row.bit) != 0, true);
}

CString JnUiGaebBillOutput::itemNote(const QzArray<bool>& vobFlags, int index, bool subtract) {
    // An index beyond the list reads entry 0; an empty list reads false.
    const bool vob =
        vobFlags.GetSize() > 0 && (index >= 0 && index < vobFlags.GetSize() ? vobFlags[index] : vobFlags[0]);
    // The deduction line says what the totals do: a deduction counts only under its VOB flag, so
    // one the flag leaves out stays in the totals and is named as kept by the VOB rule.
    const unsigned deduction = !subtract ? 5256 : vob ? 5255 : 5392;
    CString note;
    note.Format(L"%s: %s\n%s: %s", zeva::gaebui::text(5251).GetString(),
                zeva::gaebui::dbText(vob ? 5142 : 5135).GetString(), zeva::gaebui::text(5252).GetString(),
                zeva::gaebui::text(deduction).GetString());
    return note;
}

double JnUiGaebBillOutput::itemMultiplier(const QzQntSubAreaData& subArea) const {
    if (subArea.connected() && currentEntity == nullptr) return 1.0;
    return subArea.quantities() != nullptr ? static_cast<double>(subArea.quantities()->mainIds.GetSize()) : 0.0;
}

void JnUiGaebBillOutput::addToGroupTotal(std::initializer_list<GroupSum> sums, const QzQuantitiesData& record) {
    for (const GroupSum& sum : sums) {
        // A summary adds the figure its section states, which may be the sum of what it printed.
        double value = sum.value;
        if (mSummaryRecord)
            for (const PendingRow& row : mPendingSection.rows)
                if (row.own == sum.value && row.item.unit == itemText(sum.unit)) {
                    value = row.item.quantity;
                    break;
                }
        *sum.total += JnUiGaebRoomTotals::written(value, unitFactor(itemText(sum.unit)));
    }
    for (INT_PTR i = 0; i < record.mainIds.GetSize(); ++i) groupTotal->mainIds.Add(record.mainIds[i]);
}

void JnUiGaebBillOutput::writeWallItems(const QzQntSubAreaData& subArea) {
    const unsigned int word = optionWord1(QzQntEntityType::kWall);
    const QzQuantitiesData* record = subArea.quantities();
    if (record == nullptr) return;
    const double m = itemMultiplier(subArea);
    const double pieces = static_cast<double>(record->mainIds.GetSize());
    const auto* wall = dynamic_cast<const QzQntWallData*>(record);

    if (subArea.connected()) {
        if (wall == nullptr) return;
        if (plyIndex >= 0 && plyIndex < wall->plies.GetSize()) {
            const QzQntWallPlyData& p = wall->plies[plyIndex];
            writeItemRows({{0x10, 5023, p.innerReveal * m, 5330, nullptr},
                           {0x20, 5024, p.outerReveal * m, 5330, nullptr},
                           {0x2000, 5021, p.area * m, 5330, nullptr},
                           {0x40, 5022, p.volume * m, 5331, nullptr},
                           {0, 5026, pieces, 5332, nullptr}},
                          word);
            return;
        }
        writeItemRows({{0x10, 5023, wall->innerReveals * m, 5330, nullptr},
                       {0x20, 5024, wall->outerReveals * m, 5330, nullptr},
                       {0x2000, 5021, wall->area * m, 5330, nullptr},
                       {0x40, 5022, wall->volume * m, 5331, nullptr},
                       {0, 5026, pieces, 5332, nullptr}},
                      word);
        if (auto* total = dynamic_cast<QzQntWallData*>(groupTotal))
            addToGroupTotal({{&total->innerReveals, wall->innerReveals * m, 5330},
                             {&total->outerReveals, wall->outerReveals * m, 5330},
                             {&total->area, wall->area * m, 5330},
                             {&total->volume, wall->volume * m, 5331}},
                            *wall);
        return;
    }

    const int code = subArea.subEntity();
    // A part within ply k counts under ply k's VOB flags, as the take-off applies them; the
    // wall written whole (no ply) takes the first.
    const int vobIndex = plyIndex >= 0 ? plyIndex : 0;
    const CString areaNote = itemNote(subArea.vobAreaArray(), vobIndex, subArea.subtract());
    const CString volumeNote = itemNote(subArea.vobVolumeArray(), vobIndex, subArea.subtract());
    const int k = plyIndex;

    if (code == zeva::kSubAreaWall) {
        if (wall == nullptr || k < 0 || k >= wall->plies.GetSize()) return;
        const QzQntWallPlyData& p = wall->plies[k];
        writeItemRows({{0, 5031, p.length, 5329, nullptr},
                       {0, 5029, p.width, 5329, nullptr},
                       {0, 5030, p.height, 5329, nullptr},
                       {0x10, 5023, p.innerReveal * m, 5330, nullptr},
                       {0x20, 5024, p.outerReveal * m, 5330, nullptr},
                       {0x2000, 5021, p.area * m, 5330, &areaNote},
                       {0x40, 5022, p.volume * m, 5331, &volumeNote},
                       {0, 5026, m, 5332, nullptr}},
                      word);
        return;
    }
    if (code == zeva::kSubAreaNone) {
        if (wall == nullptr) return;
        writeItemRows({{0x2000, 5021, wall->area, 5330, &areaNote},
                       {0x40, 5022, wall->volume, 5331, &volumeNote},
                       {0, 5026, 1.0, 5332, nullptr}},
                      word);
        return;
    }

    // A part of another building object within ply k of the wall: length, thickness,
    // height, its area and volume there, and pieces.
    double length = 0, thickness = 0, height = 0, area = 0, volume = 0;
    bool found = false;
    if (code == zeva::kSubAreaDoor || code == zeva::kSubAreaOpening || code == zeva::kSubAreaWindow ||
        code == zeva::kSubAreaWindowAssembly || code == zeva::kSubAreaMassElement) {
        // The thickness is that of the ply being written, taken from the current wall;
        // a missing wall record or ply gives 0.
        if (currentEntity != nullptr && currentEntity->subAreaArray().GetSize() > 0) {
            const auto* owner = dynamic_cast<const QzQntWallData*>(currentEntity->subAreaArray()[0].quantities());
            if (owner != nullptr && k >= 0 && k < owner->plies.GetSize()) thickness = owner->plies[k].width;
        }
    }
    if (code == zeva::kSubAreaDoor || code == zeva::kSubAreaOpening || code == zeva::kSubAreaWindow) {
        if (const auto* f = dynamic_cast<const QzQntFilingData*>(record)) {
            length = f->width;
            height = f->height;
            found = gaebBillAt(f->plyAreas, k, area) && gaebBillAt(f->plyVolumes, k, volume);
        }
    } else if (code == zeva::kSubAreaWindowAssembly) {
        if (const auto* a = dynamic_cast<const QzQntWindowAssemblyData*>(record)) {
            length = a->width;
            height = a->height;
            found = gaebBillAt(a->areas, k, area) && gaebBillAt(a->volumes, k, volume);
        }
    } else if (code == zeva::kSubAreaMassElement) {
        if (const auto* s = dynamic_cast<const QzQnt3dSolidData*>(record))
            found = gaebBillAt(s->plyLengths, k, length) && gaebBillAt(s->plyHeights, k, height) &&
                    gaebBillAt(s->plyAreas, k, area) && gaebBillAt(s->plyVolumes, k, volume);
    } else if (code == zeva::kSubAreaSlab) {
        if (const auto* d = dynamic_cast<const QzQntSlabData*>(record)) {
            if (k >= 0 && k < d->wallPlys.plies.GetSize()) {
                const QzQntSlabPlyWallPlyData& e = d->wallPlys.plies[k];
                // As high as the slab stands in the wall, as the workbook's row: its
                // length x thickness x height x pieces is the volume it takes off.
                length = e.length;
                thickness = e.width;
                height = e.depth();
                area = e.area;
                volume = e.volume;
                found = true;
            }
        }
    }
    if (!found) return;
    writeItemRows({{0, 5031, length, 5329, nullptr},
                   {0, 5056, thickness, 5329, nullptr},
                   {0, 5030, height, 5329, nullptr},
                   {0x2000, 5021, area * m, 5330, &areaNote},
                   {0x40, 5022, volume * m, 5331, &volumeNote},
                   {0, 5026, m, 5332, nullptr}},
                  word);
}
