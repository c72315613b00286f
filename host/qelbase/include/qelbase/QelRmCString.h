#pragma once
// Strings and string lists bound to the resource manager.
#include "kvbase/compat.h"
#include "kvbase/export.h"
#include "mfcx/CString.h"
#include "mfcx/collections.h"

class KV_EXPORT QelRmCString : public CString {
public:
    QelRmCString() = default;
    QelRmCString(const wchar_t* text) : CString(text) {}
    QelRmCString(const CString& text) : CString(text) {}
    // Text `id` of the current resources (empty when there is none).
    explicit QelRmCString(UINT id);
    // Text `id` of the resource module of `moduleName` (empty when there is none).
    QelRmCString(const wchar_t* moduleName, UINT id);

    QelRmCString& operator=(const wchar_t* text) {
        CString::operator=(text);
        return *this;
    }
    QelRmCString& operator=(const CString& text) {
        CString::operator=(text);
        return *this;
    }

    // Replaces the text by text `id` of a module; false (and empty) when the
    // module or the identifier does not exist.
    bool loadString(const wchar_t* moduleName, UINT id);
};

class KV_EXPORT QelRmCStringArray : public CStringArray {
public:
    // Appends a text; returns its index.
    INT_PTR append(const wchar_t* text) { return Add(text); }
    // Appends text `id` of a module (empty when there is none); returns its index.
    INT_PTR append(const wchar_t* moduleName, UINT id);
};
