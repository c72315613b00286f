#pragma once
/// \file Run-time members shared by the service classes ZevaIf<Module>.
///
/// A service is an abstract class registered with the host's run-time class
/// system. The owning database extension calls rxInit in its registerClasses,
/// attaches its implementation to the run-time class of its settings object in
/// initApp (addX), detaches it in exitApp (delX) and deletes the class in
/// unRegisterClasses. Clients look the service up by the settings class name
/// (zevaQueryService) and read null as "feature not available".
#include "ZevaBaseDb/ZevaBaseDbApi.h"
#include "kvbase/ErrorStatus.h"
#include "kvrx/KvRxDictionary.h"
#include "kvrx/KvRxObject.h"

class KvDbDatabase;
class QelDict;
class QelDbDictRecord;

/// Declares rxInit, desc, cast, isA and className of a service class.
#define ZEVA_IF_DECLARE_MEMBERS(CLASS_NAME)                                                                            \
public:                                                                                                                \
    /** Creates the run-time class under "KvRxObject" unless this function created */                                  \
    /** it already and it is still registered. */                                                                      \
    static void rxInit();                                                                                              \
    /** The class by name in the class dictionary, on every call; null when no */                                      \
    /** module registered it. */                                                                                       \
    static KvRxClass* desc();                                                                                          \
    /** The object when it is not null and of a class derived from desc(); else null. */                               \
    static CLASS_NAME* cast(const KvRxObject* object);                                                                 \
    static const wchar_t* className();                                                                                 \
    KvRxClass* isA() const override

/// Defines the members declared by ZEVA_IF_DECLARE_MEMBERS.
#define ZEVA_IF_DEFINE_MEMBERS(CLASS_NAME)                                                                             \
    void CLASS_NAME::rxInit() {                                                                                        \
        static KvRxClass* gpDesc = nullptr;                                                                            \
        if (gpDesc != nullptr && kvrxFindKvRxClass(L## #CLASS_NAME) == gpDesc) return;                                 \
        gpDesc = newKvRxClass(L## #CLASS_NAME, L"KvRxObject", 0, 0, 0, nullptr, nullptr, nullptr);                     \
    }                                                                                                                  \
    KvRxClass* CLASS_NAME::desc() {                                                                                    \
        KvRxDictionary* classes = kvrxClassDictionary();                                                               \
        return classes ? dynamic_cast<KvRxClass*>(classes->at(L## #CLASS_NAME)) : nullptr;                             \
    }                                                                                                                  \
    CLASS_NAME* CLASS_NAME::cast(const KvRxObject* object) {                                                           \
        KvRxClass* cls = desc();                                                                                       \
        if (object == nullptr || cls == nullptr || !object->isKindOf(cls)) return nullptr;                             \
        return static_cast<CLASS_NAME*>(const_cast<KvRxObject*>(object));                                              \
    }                                                                                                                  \
    const wchar_t* CLASS_NAME::className() { return L## #CLASS_NAME; }                                                 \
    KvRxClass* CLASS_NAME::isA() const { return CLASS_NAME::desc(); }

namespace zeva {
/// The shared default of createDictStyle: creates no dictionary (null).
ZEVA_BASEDB_API QelDict* defaultCreateDictStyle(const KvRxClass* styleClass, KvDbDatabase* database);
/// The shared default of copyFromStyle: status 1 (not implemented).
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus defaultCopyFromStyle(const KvRxClass* styleClass,
                                                                     QelDbDictRecord* source, QelDbDictRecord* target);
} // namespace zeva

/// The service `Service` attached to the run-time class named `settingsClassName`:
/// null when the service class is not registered, the settings class is absent
/// or nothing is attached.
template <class Service>
Service* zevaQueryService(const wchar_t* settingsClassName) {
    KvRxClass* serviceClass = Service::desc();
    if (serviceClass == nullptr) return nullptr;
    KvRxDictionary* classes = kvrxClassDictionary();
    KvRxClass* settingsClass = classes ? dynamic_cast<KvRxClass*>(classes->at(settingsClassName)) : nullptr;
    if (settingsClass == nullptr) return nullptr;
    return Service::cast(settingsClass->queryX(serviceClass));
}
