#pragma once
/// \file Run-time class members of the module's classes and the three ways
/// they register with the host: database kind (drawing-format version 33,
/// maintenance version 0, proxy flags 895, DXF name = class name in upper
/// case, application name = module name and product description), plain kind
/// (short form with 80) and classes without creation function.
///
/// Registration is guarded: registering again while the class dictionary
/// holds the same class object does nothing, another object under the name
/// ends the host with "Class mismatch". desc() only hands out the cached
/// object while the class dictionary still holds it, so a class deleted by
/// anyone is never handed out again.
#include <string>

#include "ZevaBaseDb/ZevaDbRx.h"
#include "kvbase/export.h"
#include "kvrx/KvRxObject.h"

#define ZEVA_QNTDB_API KV_EXPORT

namespace zq {
/// "ZevaQuantitiesDb|Product Desc: … |Company: … |WEB Address: …" (at most 254 characters).
ZEVA_QNTDB_API std::wstring registrationDescription(const wchar_t* moduleOrPrefix);
/// `name` in upper case, cut to 63 characters.
ZEVA_QNTDB_API std::wstring upperDxfName(const wchar_t* name);
ZEVA_QNTDB_API KvRxClass* registerDbKind(const wchar_t* name, const wchar_t* parent, KvRxPseudoConstructor ctor);
ZEVA_QNTDB_API KvRxClass* registerPlainKind(const wchar_t* name, const wchar_t* parent, KvRxPseudoConstructor ctor);
ZEVA_QNTDB_API KvRxClass* registerNoCtor(const wchar_t* name, const wchar_t* parent);
/// The guarded part of every rxInit: true when `cached` is still the class
/// registered under `name` (nothing to do); aborts on another class object.
ZEVA_QNTDB_API bool alreadyRegistered(const wchar_t* name, KvRxClass* cached);
/// The cached class when the class dictionary still holds it under `name`;
/// else the cache is cleared and the dictionary's class (or null) returned.
ZEVA_QNTDB_API KvRxClass* validDesc(const wchar_t* name, KvRxClass*& cached);
/// The same, looking the name up only when the class dictionary changed since `checked`
/// (the dictionary's revision at which `cached` was last found registered, 0 never).
ZEVA_QNTDB_API KvRxClass* validDesc(const wchar_t* name, KvRxClass*& cached, unsigned long& checked);
} // namespace zq

/// In the class body: the host's members plus the class's one creation
/// function (shared with its legacy registration).
#define ZQ_DECLARE_MEMBERS(CLASS_NAME) ZEVA_DECLARE_RX_MEMBERS(CLASS_NAME)

#define ZQ_DEFINE_RX(CLASS_NAME, REGISTER_EXPR) ZEVA_DEFINE_RX(CLASS_NAME, REGISTER_EXPR)

/// Creation function: a default object; null when construction fails (a
/// constructor that finds no working drawing, or no memory).
#define ZQ_DEFINE_CTOR(CLASS_NAME, ...) ZEVA_DEFINE_CTOR(CLASS_NAME, __VA_ARGS__)

#define ZQ_DEFINE_DB(CLASS_NAME, PARENT_NAME)                                                                          \
    ZQ_DEFINE_CTOR(CLASS_NAME)                                                                                         \
    ZQ_DEFINE_RX(CLASS_NAME, zq::registerDbKind(L## #CLASS_NAME, PARENT_NAME, &CLASS_NAME::pseudoConstructor))
#define ZQ_DEFINE_PLAIN(CLASS_NAME, PARENT_NAME, ...)                                                                  \
    ZQ_DEFINE_CTOR(CLASS_NAME, __VA_ARGS__)                                                                            \
    ZQ_DEFINE_RX(CLASS_NAME, zq::registerPlainKind(L## #CLASS_NAME, PARENT_NAME, &CLASS_NAME::pseudoConstructor))
#define ZQ_DEFINE_NOCTOR(CLASS_NAME, PARENT_NAME)                                                                      \
    KvRxObject* CLASS_NAME::pseudoConstructor() { return nullptr; }                                                    \
    ZQ_DEFINE_RX(CLASS_NAME, zq::registerNoCtor(L## #CLASS_NAME, PARENT_NAME))
