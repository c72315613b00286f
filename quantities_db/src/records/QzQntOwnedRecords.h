#pragma once
/// \file Ownership of the quantity records an adapter or a grouping hands out.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"

/// Deletes the records it lists when it goes out of scope, whatever happens to
/// the walk that filled it.
struct QzQntOwnedRecords {
    QzArray<QzQuantitiesData*> list;
    QzQntOwnedRecords() = default;
    QzQntOwnedRecords(const QzQntOwnedRecords&) = delete;
    QzQntOwnedRecords& operator=(const QzQntOwnedRecords&) = delete;
    ~QzQntOwnedRecords() {
        for (INT_PTR k = 0; k < list.GetSize(); ++k) delete list[k];
    }
    /// The k-th record, or null outside the list.
    QzQuantitiesData* at(INT_PTR k) const { return k >= 0 && k < list.GetSize() ? list[k] : nullptr; }
};
