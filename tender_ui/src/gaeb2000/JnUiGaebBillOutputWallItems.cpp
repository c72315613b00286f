/// \file The positions of walls: ply sections, the whole wall, totals, and the parts that
/// the take-off found in a wall (plies, fillings, assemblies, solids, slabs).
#include "ZevaGaebExportUi/GaebUiTexts.h"
#include "ZevaGaebExportUi/JnUiGaebBillOutput.h"
#include "ZevaQuantitiesDb/QzQntData.h"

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

void JnUiGaebBillOutput::putPosition(JnDbGAEBxmlItemData item, int write, bool scaleUnits) {
    if (write == 0) return;
    if (mPendingSection.pending) {
        mPendingSection.pending = false;
        openTotalsLevels(mPendingSection.depth, mPendingSection.number, mPendingSection.caption);
        openSection(kItemDepth, mPendingSection.depth < kItemDepth ? 1 : mPendingSection.number,
                    mPendingSection.caption, mPendingSection.extra, true);
    }
    writePosition(std::move(item), write, scaleUnits);
}

void JnUiGaebBillOutput::openItemSection(int depth, int number, const CString& caption,
                                         const CString& extra) {
    mPendingSection.pending = true;
    mPendingSection.depth = depth;
    mPendingSection.number = number;
    mPendingSection.caption = caption;
    mPendingSection.extra = extra;
}

bool JnUiGaebBillOutput::closeItemSection(int depth) {
    if (mPendingSection.pending) {
        mPendingSection.pending = false;
        return false;
    }
    closeSection(kItemDepth, true);
    closeTotalsLevels(depth);
    return true;
}

void JnUiGaebBillOutput::openTotalsLevels(int depth, int number, const CString& caption) {
    // A section above the sub-area level gets the levels below it down to the sub-area's
    // parent, each the only child of the one before and named like it, so that its
    // positions stand at the item level the outline declares.
    for (int level = depth; level < kItemDepth; ++level)
        openSection(level, level == depth ? number : 1, caption, CString(), false);
}

void JnUiGaebBillOutput::closeTotalsLevels(int depth) {
    for (int level = kItemDepth - 1; level >= depth; --level) closeSection(level, false);
}

void JnUiGaebBillOutput::writeItemRows(std::initializer_list<ItemRow> rows, unsigned int word) {
    for (const ItemRow& row : rows)
        putPosition(JnDbGAEBxmlItemData(itemText(row.shortText), row.quantity, itemText(row.unit),
                                        row.longText != nullptr ? *row.longText : CString(), 0.0, 0.0),
                    row.bit == 0 || (word & row.bit) != 0, true);
}

CString JnUiGaebBillOutput::itemNote(const QzArray<bool>& vobFlags, int index, bool subtract) {
    // An index beyond the list reads entry 0; an empty list reads false.
    const bool vob = vobFlags.GetSize() > 0 && (index >= 0 && index < vobFlags.GetSize() ? vobFlags[index] : vobFlags[0]);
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

void JnUiGaebBillOutput::addToGroupTotal(std::initializer_list<std::pair<double*, double>> sums,
                                         const QzQuantitiesData& record) {
    for (const auto& sum : sums) *sum.first += sum.second;
    for (INT_PTR i = 0; i < record.mainIds.GetSize(); ++i) groupTotal->mainIds.Add(record.mainIds[i]);
}

void JnUiGaebBillOutput::writeWallItems(const QzQntSubAreaData& subArea) {
    const unsigned int word = optionWord1(1);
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
                                            {0, 5026, pieces, 5332, nullptr}}, word);
            return;
        }
        writeItemRows({{0x10, 5023, wall->innerReveals * m, 5330, nullptr},
                                        {0x20, 5024, wall->outerReveals * m, 5330, nullptr},
                                        {0x2000, 5021, wall->area * m, 5330, nullptr},
                                        {0x40, 5022, wall->volume * m, 5331, nullptr},
                                        {0, 5026, pieces, 5332, nullptr}}, word);
        if (auto* total = dynamic_cast<QzQntWallData*>(groupTotal))
            addToGroupTotal({{&total->innerReveals, wall->innerReveals * m},
                             {&total->outerReveals, wall->outerReveals * m},
                             {&total->area, wall->area * m},
                             {&total->volume, wall->volume * m}},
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

    if (code == 5) {
        if (wall == nullptr || k < 0 || k >= wall->plies.GetSize()) return;
        const QzQntWallPlyData& p = wall->plies[k];
        writeItemRows({{0, 5031, p.length, 5329, nullptr},
                                        {0, 5029, p.width, 5329, nullptr},
                                        {0, 5030, p.height, 5329, nullptr},
                                        {0x10, 5023, p.innerReveal * m, 5330, nullptr},
                                        {0x20, 5024, p.outerReveal * m, 5330, nullptr},
                                        {0x2000, 5021, p.area * m, 5330, &areaNote},
                                        {0x40, 5022, p.volume * m, 5331, &volumeNote},
                                        {0, 5026, m, 5332, nullptr}}, word);
        return;
    }
    if (code == 0) {
        if (wall == nullptr) return;
        writeItemRows({{0x2000, 5021, wall->area, 5330, &areaNote},
                                        {0x40, 5022, wall->volume, 5331, &volumeNote},
                                        {0, 5026, 1.0, 5332, nullptr}}, word);
        return;
    }

    // A part of another building object within ply k of the wall: length, thickness,
    // height, its area and volume there, and pieces.
    double length = 0, thickness = 0, height = 0, area = 0, volume = 0;
    bool found = false;
    if (code == 1 || code == 2 || code == 3 || code == 10 || code == 11) {
        // The thickness is that of the ply being written, taken from the current wall;
        // a missing wall record or ply gives 0.
        if (currentEntity != nullptr && currentEntity->subAreaArray().GetSize() > 0) {
            const auto* owner = dynamic_cast<const QzQntWallData*>(currentEntity->subAreaArray()[0].quantities());
            if (owner != nullptr && k >= 0 && k < owner->plies.GetSize()) thickness = owner->plies[k].width;
        }
    }
    if (code == 1 || code == 2 || code == 3) {
        if (const auto* f = dynamic_cast<const QzQntFilingData*>(record)) {
            length = f->width;
            height = f->height;
            found = gaebBillAt(f->plyAreas, k, area) && gaebBillAt(f->plyVolumes, k, volume);
        }
    } else if (code == 10) {
        if (const auto* a = dynamic_cast<const QzQntWindowAssemblyData*>(record)) {
            length = a->width;
            height = a->height;
            found = gaebBillAt(a->areas, k, area) && gaebBillAt(a->volumes, k, volume);
        }
    } else if (code == 11) {
        if (const auto* s = dynamic_cast<const QzQnt3dSolidData*>(record))
            found = gaebBillAt(s->plyLengths, k, length) && gaebBillAt(s->plyHeights, k, height) &&
                    gaebBillAt(s->plyAreas, k, area) && gaebBillAt(s->plyVolumes, k, volume);
    } else if (code == 8) {
        if (const auto* d = dynamic_cast<const QzQntSlabData*>(record)) {
            if (k >= 0 && k < d->wallPlys.plies.GetSize()) {
                const QzQntSlabPlyWallPlyData& e = d->wallPlys.plies[k];
                length = e.length;
                thickness = e.width;
                area = e.area;
                volume = e.volume;
                // A ply index that names no ply of the slab gives height 0.
                const int slabPly = d->wallPlys.index;
                height = slabPly >= 0 && slabPly < d->plies.GetSize() ? d->plies[slabPly].thickness : 0.0;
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
                                    {0, 5026, m, 5332, nullptr}}, word);
}
