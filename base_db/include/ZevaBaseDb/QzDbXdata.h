#pragma once
/// \file Keyed values in the extended-data chain of the application
/// "ZintarelXData": a 1001 item with the application name, then pairs of a
/// 1000 key item and a value item (1040 real, 1070 16-bit, 1071 32-bit, 1000 text).
///
/// Keys are found at key positions only (the first, third, fifth ... item after
/// the application item), so a text value equal to a key name never hides or
/// takes the place of a key. Keys compare exactly, with case.
#include "ZevaBaseDb/ZevaBaseDbApi.h"
#include "kvdb/resbuf.h"
#include "mfcx/CString.h"

class ZEVA_BASEDB_API QzDbXdata {
public:
    /// A new chain holding only the application item; the caller releases it with killChain.
    static resbuf* createQzChain();
    /// Releases the chain (when not null) and sets the pointer to null.
    static void killChain(resbuf*& chain);
    /// The value item of the first pair with this key; null for a null or empty
    /// key, a missing key or a key item without value.
    static resbuf* findValue(const resbuf* chain, const wchar_t* key);
    /// Removes the first pair with this key (never the application item).
    static void removeValue(resbuf* chain, const wchar_t* key);
    /// True when the key holds a value of the operation's type; the output is
    /// unchanged otherwise (no conversion between types).
    static bool readDouble(const resbuf* chain, const wchar_t* key, double& value);
    static bool readInt16(const resbuf* chain, const wchar_t* key, short& value);
    static bool readInt32(const resbuf* chain, const wchar_t* key, int& value);
    static bool readString(const resbuf* chain, const wchar_t* key, CString& value);
    /// Sets the key's value, changing its type to the operation's; appends a
    /// new pair at the end for a new key. False for a null chain or a null or empty key.
    static bool writeDouble(resbuf* chain, const wchar_t* key, double value);
    static bool writeInt16(resbuf* chain, const wchar_t* key, short value);
    static bool writeInt32(resbuf* chain, const wchar_t* key, int value);
    static bool writeString(resbuf* chain, const wchar_t* key, const wchar_t* value);
};
