#pragma once
// The component and node records keep their names as owned C strings (their
// layout is shared with callers that read the plain pointers).
#include <cwchar>

namespace zeva::display_props {

/// A heap copy of `text` (freed with delete[]); null for a null or empty text.
inline wchar_t* copyText(const wchar_t* text) {
    if (!text || !*text) return nullptr;
    size_t n = std::wcslen(text);
    auto* c = new wchar_t[n + 1];
    std::wmemcpy(c, text, n + 1);
    return c;
}

/// Replaces the owned text in `slot` by a copy of `text` (which may be the old one).
inline void replaceText(wchar_t*& slot, const wchar_t* text) {
    wchar_t* c = copyText(text);
    delete[] slot;
    slot = c;
}

} // namespace zeva::display_props
