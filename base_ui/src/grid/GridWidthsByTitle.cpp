/// \file Column widths by title in the registry.
#include "ZevaBaseUi/QzUiGridCtrl.h"

#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzRegistry.h"

namespace {

CString widthsValueName(UINT id) {
    CString name;
    name.Format(L"%d", static_cast<int>(id));
    return name;
}

bool readWidthsList(UINT id, const CString& key, QzArray<CString>& stored) {
    QzRegistry_ reading(key, KvDb::kForRead, CString(), false);
    return reading.getStringArray(widthsValueName(id).GetString(), stored);
}

// The index of a title: titles stand at even places, each followed by its
// width, so a width text never passes for a title. -1 when absent.
INT_PTR findTitle(const QzArray<CString>& stored, const CString& title) {
    for (INT_PTR at = 0; at < stored.GetSize(); at += 2)
        if (stored[at] == title) return at;
    return -1;
}

} // namespace

void QzUiGridCtrl::saveWidthsByTitle(UINT id, const CString& key) const {
    QzArray<CString> stored;
    (void)readWidthsList(id, key, stored);
    // A list cut right after a title (long lists are cut at a fixed length)
    // has no width for it: the title goes, and comes back with its width at
    // the end when its column is shown, so the pairs stay in step.
    if (stored.GetSize() % 2 != 0) stored.RemoveAt(stored.GetSize() - 1);
    for (int col = 0; col < columns(); ++col) {
        CString width;
        width.Format(L"%d", columnWidth(col));
        const CString title = itemText(QzCellID(0, col));
        const INT_PTR at = findTitle(stored, title);
        if (at >= 0) {
            stored[at + 1] = width;
        } else {
            stored.Add(title);
            stored.Add(width);
        }
    }
    QzRegistry_ writing(key, KvDb::kForWrite, CString(), false);
    zeva::remembered(writing.setStringArray(widthsValueName(id).GetString(), stored));
}

void QzUiGridCtrl::restoreWidthsByTitle(UINT id, const CString& key, bool storeWhenAbsent) {
    QzArray<CString> stored;
    const bool found = readWidthsList(id, key, stored);
    if (!found && storeWhenAbsent) saveColumnSizesToReg(id, key);
    for (int col = 0; col < columns(); ++col) {
        const INT_PTR at = findTitle(stored, itemText(QzCellID(0, col)));
        if (at >= 0 && at + 1 < stored.GetSize()) setColumnWidth(col, _wtoi(stored[at + 1].GetString()));
    }
    updateScrollBars();
}
