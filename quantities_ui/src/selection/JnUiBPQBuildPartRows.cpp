/// \file The building-part rows of the selection lists.
#include "JnUiBPQBuildPartRows.h"

#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaQuantitiesUi/JnUiCmdQuantities.h"

namespace zeva::quantities::bprows {

void names(QzArray<CString>& out) {
    static const unsigned texts[kRows] = {5007, 5189, 5177, 5008, 5009, 5010, 5176, 5011, 5012, 5013, 8579,
                                          8578, 5014, 5192, 5015, 5016, 5191, 5017, 5018, 5223, 5224};
    out.RemoveAll();
    for (unsigned id : texts) out.Add(zeva::quantities::text(id));
}

bool enabled(int row) {
    if (row == 14) return queryIfDormex() != nullptr;
    if (row == 19 || row == 20) return queryIfRefurbish() != nullptr;
    return true;
}

QzArray<bool> ticksOf(const QzArray<JnBPSelection>& parts) {
    QzArray<bool> ticks;
    for (int row = 0; row < kRows; ++row) {
        bool ticked = false;
        for (INT_PTR i = 0; i < parts.GetSize() && !ticked; ++i) ticked = parts[i].bpType == codeOfRow(row);
        ticks.Add(ticked);
    }
    return ticks;
}

QzArray<int> tickedCodes(const QzArray<bool>& ticks) {
    QzArray<int> codes;
    for (INT_PTR r = 0; r < ticks.GetSize() && r < kRows; ++r)
        if (ticks[r]) codes.Add(codeOfRow(static_cast<int>(r)));
    return codes;
}

void applyTicks(const QzArray<bool>& ticks, QzArray<JnBPSelection>& parts) {
    for (INT_PTR r = 0; r < ticks.GetSize() && r < kRows; ++r) {
        if (ticks[r]) continue;
        for (INT_PTR i = 0; i < parts.GetSize(); ++i)
            if (parts[i].bpType == codeOfRow(static_cast<int>(r))) {
                parts.RemoveAt(i);
                break;
            }
    }
    const QzArray<int> ticked = tickedCodes(ticks);
    for (INT_PTR t = 0; t < ticked.GetSize(); ++t) {
        bool present = false;
        for (INT_PTR i = 0; i < parts.GetSize() && !present; ++i) present = parts[i].bpType == ticked[t];
        if (present) continue;
        JnBPSelection entry;
        entry.bpType = ticked[t];
        parts.Add(entry);
    }
}

} // namespace zeva::quantities::bprows
