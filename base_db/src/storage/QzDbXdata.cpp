// Keyed values in the extended-data chain of "ZintarelXData".
#include "ZevaBaseDb/QzDbXdata.h"

#include <cwchar>

#include "ZevaBaseDb/QzDbUtils.h"

namespace {
const resbuf* firstKeyPosition(const resbuf* chain) {
    if (!chain) return nullptr;
    return chain->restype == 1001 ? chain->rbnext : chain;
}
bool isKey(const resbuf* item, const wchar_t* key) {
    return item->restype == 1000 && item->resval.rstring && std::wcscmp(item->resval.rstring, key) == 0;
}
bool validKey(const wchar_t* key) { return key && *key; }

// Sets the item's code and value; a text it held is released first.
template <class F>
void replaceValue(resbuf* item, short code, F setValue) {
    if (kvdbGroupCodeType(item->restype) == RTSTR) kvutDelString(item->resval.rstring);
    item->restype = code;
    setValue(item);
}

template <class F>
bool write(resbuf* chain, const wchar_t* key, short code, F setValue) {
    if (!chain || !validKey(key)) return false;
    if (resbuf* value = QzDbXdata::findValue(chain, key)) {
        replaceValue(value, code, setValue);
        return true;
    }
    // Walk the pairs to the end. A trailing key item without value takes the
    // value when it is this key and is dropped otherwise, so pairs stay aligned.
    resbuf* p = chain->restype == 1001 ? chain->rbnext : chain;
    resbuf* lastOfPairs = chain;
    while (p) {
        if (!p->rbnext) {
            if (isKey(p, key)) {
                resbuf* v = kvutNewRb(code);
                setValue(v);
                p->rbnext = v;
                return true;
            }
            if (p == chain) { // a chain without application item: never drop its head
                lastOfPairs = p;
                break;
            }
            lastOfPairs->rbnext = nullptr;
            kvutRelRb(p);
            break;
        }
        lastOfPairs = p->rbnext;
        p = p->rbnext->rbnext;
    }
    resbuf* k = kvutNewRb(1000);
    k->resval.rstring = kvutNewString(key);
    resbuf* v = kvutNewRb(code);
    setValue(v);
    k->rbnext = v;
    lastOfPairs->rbnext = k;
    return true;
}
} // namespace

resbuf* QzDbXdata::createQzChain() { return kvutBuildList(1001, QzDbUtils::qzAppName(), 0); }

void QzDbXdata::killChain(resbuf*& chain) {
    if (chain) kvutRelRb(chain);
    chain = nullptr;
}

resbuf* QzDbXdata::findValue(const resbuf* chain, const wchar_t* key) {
    if (!validKey(key)) return nullptr;
    for (const resbuf* p = firstKeyPosition(chain); p; p = p->rbnext ? p->rbnext->rbnext : nullptr)
        if (isKey(p, key)) return p->rbnext;
    return nullptr;
}

void QzDbXdata::removeValue(resbuf* chain, const wchar_t* key) {
    if (!chain || !validKey(key)) return;
    resbuf* before = chain->restype == 1001 ? chain : nullptr;
    resbuf* p = before ? chain->rbnext : chain;
    while (p) {
        resbuf* value = p->rbnext;
        if (isKey(p, key)) {
            if (!before) return; // the first item of the chain is never removed
            before->rbnext = value ? value->rbnext : nullptr;
            p->rbnext = nullptr;
            if (value) value->rbnext = nullptr;
            kvutRelRb(p);
            kvutRelRb(value);
            return;
        }
        if (!value) return;
        before = value;
        p = value->rbnext;
    }
}

namespace {
// The value after a key, converted, when it carries the expected group code; else value stays as it was.
template <typename T, typename Convert>
bool readTyped(const resbuf* chain, const wchar_t* key, int code, T& value, Convert convert) {
    const resbuf* v = QzDbXdata::findValue(chain, key);
    if (!v || v->restype != code) return false;
    value = convert(v->resval);
    return true;
}
} // namespace

bool QzDbXdata::readDouble(const resbuf* chain, const wchar_t* key, double& value) {
    return readTyped(chain, key, 1040, value, [](const auto& r) { return r.rreal; });
}
bool QzDbXdata::readInt16(const resbuf* chain, const wchar_t* key, short& value) {
    return readTyped(chain, key, 1070, value, [](const auto& r) { return r.rint; });
}
bool QzDbXdata::readInt32(const resbuf* chain, const wchar_t* key, int& value) {
    return readTyped(chain, key, 1071, value, [](const auto& r) { return static_cast<int>(r.rlong); });
}
bool QzDbXdata::readString(const resbuf* chain, const wchar_t* key, CString& value) {
    return readTyped(chain, key, 1000, value, [](const auto& r) { return CString(r.rstring ? r.rstring : L""); });
}

bool QzDbXdata::writeDouble(resbuf* chain, const wchar_t* key, double value) {
    return write(chain, key, 1040, [&](resbuf* r) { r->resval.rreal = value; });
}
bool QzDbXdata::writeInt16(resbuf* chain, const wchar_t* key, short value) {
    return write(chain, key, 1070, [&](resbuf* r) { r->resval.rint = value; });
}
bool QzDbXdata::writeInt32(resbuf* chain, const wchar_t* key, int value) {
    return write(chain, key, 1071, [&](resbuf* r) { r->resval.rlong = value; });
}
bool QzDbXdata::writeString(resbuf* chain, const wchar_t* key, const wchar_t* value) {
    return write(chain, key, 1000, [&](resbuf* r) { r->resval.rstring = kvutNewString(value ? value : L""); });
}
