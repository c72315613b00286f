#pragma once
/// \file The guarded registration every feature module gives its run-time classes:
/// registering again while the class dictionary holds the same class object does
/// nothing, another object under the name ends the host with "Class mismatch";
/// desc() hands out a cached class only while the dictionary still holds it.
#include <string>

#include "ZevaBaseDb/ZevaBaseDbApi.h"
#include "kvrx/KvRxObject.h"

namespace zeva {
/// "<moduleOrPrefix>|Product Desc: <product> |Company: … |WEB Address: …" (at most 254 characters).
ZEVA_BASEDB_API std::wstring registrationDescription(const wchar_t* moduleOrPrefix, const wchar_t* product);
/// `name` in upper case, cut to 63 characters.
ZEVA_BASEDB_API std::wstring upperDxfName(const wchar_t* name);
/// True when `cached` is still the class registered under `name` (nothing to do);
/// aborts with "Class mismatch" on another class object under that name.
ZEVA_BASEDB_API bool alreadyRegistered(const wchar_t* name, KvRxClass* cached);
/// The cached class when the class dictionary still holds it under `name`; else the
/// cache is cleared and the dictionary's class (or null) returned.
ZEVA_BASEDB_API KvRxClass* validDesc(const wchar_t* name, KvRxClass*& cached);
/// The same, looking the name up only when the class dictionary changed since `checked`.
ZEVA_BASEDB_API KvRxClass* validDesc(const wchar_t* name, KvRxClass*& cached, unsigned long& checked);
} // namespace zeva
