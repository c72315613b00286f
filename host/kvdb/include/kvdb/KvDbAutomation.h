#pragma once
// The automation interfaces of drawing objects, as far as the host serves them to its palette:
// a library registers, per interface and class, how one 32-bit property of an open object is
// read and written (the justification of a wall, a member, a stair). The palette's objects then
// answer the interface for objects of that class and of classes derived from it.
#include <string>

#include "kvbase/export.h"

class KvDbObject;

namespace kvdb {

struct AutomationLong {
    // The interface identifier in registry form, "{E8C6E401-BF69-431B-9153-1FF0DEF8F613}".
    std::wstring iid;
    std::wstring className;
    // Reads from an object open for read; false when the object has no such value.
    bool (*get)(const KvDbObject* object, long& value) = nullptr;
    // Writes to an object open for write; false when the value is refused (nothing changed).
    bool (*set)(KvDbObject* object, long value) = nullptr;
};

// Adds the access, or replaces the one registered for the same interface and class.
KV_EXPORT void registerAutomationLong(const AutomationLong& access);
// The access of the interface for the object's class (the nearest registered class up its
// parents, compared without case for the identifier); null when there is none.
KV_EXPORT const AutomationLong* findAutomationLong(const std::wstring& iid, const KvDbObject* object);

} // namespace kvdb
