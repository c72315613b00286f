/// \file The order of evaluation entries by number.
#include "ZevaAreasUi/JnUiAreaEvalSort.h"

#include <cwchar>

void sortAreaEvalEntries(const QzArray<AreaEvalData>& source, QzArray<AreaEvalData>& target) {
    target.RemoveAll();
    for (int i = 0; i < source.GetSize(); ++i) {
        const AreaEvalData& entry = source.GetAt(i);
        int at = 0;
        // Before the first entry whose number is greater: equal numbers stay in source order.
        while (at < target.GetSize() && std::wcscmp(entry.number.GetString(), target.GetAt(at).number.GetString()) >= 0)
            ++at;
        target.InsertAt(at, entry);
    }
}
