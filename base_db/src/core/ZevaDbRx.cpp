/// \file Guarded registration of the feature modules' run-time classes.
#include "ZevaBaseDb/ZevaDbRx.h"

#include <cwchar>
#include <cwctype>

namespace zeva {

std::wstring registrationDescription(const wchar_t* moduleOrPrefix, const wchar_t* product) {
    std::wstring text = moduleOrPrefix ? moduleOrPrefix : L"";
    text += L"|Product Desc: ";
    text += product ? product : L"";
    text += L" |Company: Trelvo";
    text += L" |WEB Address: www.trelvo.example";
    if (text.size() > 254) text.resize(254);
    return text;
}

std::wstring upperDxfName(const wchar_t* name) {
    std::wstring text = name ? name : L"";
    if (text.size() > 63) text.resize(63);
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(c));
    return text;
}

bool alreadyRegistered(const wchar_t* name, KvRxClass* cached) {
    KvRxClass* existing = kvrxFindKvRxClass(name);
    if (existing != nullptr && std::wcscmp(existing->name(), name) != 0) existing = nullptr;  // a DXF-name match
    if (cached != nullptr && existing == cached) return true;
    if (existing != nullptr) kvrx_abort(L"Class mismatch");
    return false;
}

KvRxClass* validDesc(const wchar_t* name, KvRxClass*& cached) {
    KvRxClass* current = kvrxFindKvRxClass(name);
    if (current != nullptr && std::wcscmp(current->name(), name) != 0) current = nullptr;
    if (cached != current) cached = nullptr;
    return current;
}

KvRxClass* validDesc(const wchar_t* name, KvRxClass*& cached, unsigned long& checked) {
    // Every desc() and isA() comes here: while no class came or went, the class found last
    // time is still the one registered, and the look-up by name is spared.
    const unsigned long revision = kvrxClassDictionaryRevision();
    if (cached != nullptr && checked == revision) return cached;
    KvRxClass* current = validDesc(name, cached);
    checked = cached != nullptr ? revision : 0;
    return current;
}

} // namespace zeva
