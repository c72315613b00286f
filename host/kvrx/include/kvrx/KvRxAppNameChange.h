#pragma once
/// \file The application-name change of a run-time class: a class may give a callback
/// that decides the application name written for it into a drawing file of a given
/// format version (a module renamed since an older release names itself as that
/// release knew it). Without a callback the class's own application name is written.
#include <string>

#include "kvrx/KvRxObject.h"

/// Takes the class, the application name to write (changed in place) and the drawing
/// format version being saved (KvDb::DwgVersion).
typedef void (*KvRxAppNameChangeFuncPtr)(const KvRxClass* classObj, std::wstring& newAppName, int saveVersion);

/// newKvRxClass with the class's application-name change callback (null: none). A class
/// of that name registered already is returned unchanged, its callback too.
KV_EXPORT KvRxClass* newKvRxClass(const wchar_t* className, const wchar_t* parentClassName, int dwgVersion,
                                  int maintVersion, int proxyFlags, KvRxPseudoConstructor ctor, const wchar_t* dxfName,
                                  const wchar_t* appName, KvRxAppNameChangeFuncPtr appNameChange);
/// The callback the class was registered with; null when none.
KV_EXPORT KvRxAppNameChangeFuncPtr kvrxAppNameChange(const KvRxClass* cls);
/// The application name written for the class into a file of `saveVersion`: its own,
/// passed through its callback when it has one.
KV_EXPORT std::wstring kvrxAppNameForSave(const KvRxClass* cls, int saveVersion);
