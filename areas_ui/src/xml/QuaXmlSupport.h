#pragma once
/// \file What the two quantity documents share: typed access to a quantity record,
/// the words of code tables and the id list of a record.
#include <initializer_list>

#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "mfcx/CString.h"

namespace zeva::quaxml {

/// The record as the record class T, or null.
template <class T>
const T* as(const QzQuantitiesData* q) {
    return dynamic_cast<const T*>(q);
}

/// The word at `code` in the table; the empty text outside it.
inline CString wordOf(int code, std::initializer_list<const wchar_t*> words) {
    int i = 0;
    for (const wchar_t* w : words) {
        if (i++ == code) return w;
    }
    return CString();
}

/// The quantity ids of a record, each in decimal, separated by "," ("12,13,14").
inline CString idText(const QzQuantitiesData* q) {
    CString text;
    if (q == nullptr) return text;
    for (INT_PTR i = 0; i < q->mainIds.GetSize(); ++i) {
        CString one;
        one.Format(i ? L",%u" : L"%u", q->mainIds[i]);
        text += one;
    }
    return text;
}

} // namespace zeva::quaxml
