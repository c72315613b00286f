#pragma once
// Small look-ups the files of the display-properties model share.
#include <cwchar>

#include "kvrx/KvRxDictionary.h"
#include "kvrx/KvRxObject.h"

namespace zeva::display_props {

/// The run-time class registered under `name` in the class dictionary; null for
/// a null or empty name, an unknown one or a missing dictionary.
inline KvRxClass* classNamed(const wchar_t* name) {
    if (!name || !*name) return nullptr;
    KvRxDictionary* classes = kvrxClassDictionary();
    return classes ? dynamic_cast<KvRxClass*>(classes->at(name)) : nullptr;
}

/// Whether both texts are there and equal; a null text equals nothing.
inline bool sameText(const wchar_t* a, const wchar_t* b) { return a && b && std::wcscmp(a, b) == 0; }

} // namespace zeva::display_props
