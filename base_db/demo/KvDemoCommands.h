#pragma once
// The further commands of the sample module KvDemoObjects, each in a file of
// its own; the module's entry point adds them to its command group.
#include <memory>

#include "kvbase/ErrorStatus.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvdb/KvDbObjectId.h"

class KvDbDatabase;
class KvRxClass;

namespace kvdemo {
/// HOUSEPREVIEW (KvDemoPreview.cpp).
[[nodiscard]] Korv::ErrorStatus addPreviewCommand();
/// HOUSEOVERRIDE (KvDemoOverride.cpp).
[[nodiscard]] Korv::ErrorStatus addOverrideCommand();
/// HOUSEREVEAL (KvDemoReveal.cpp).
[[nodiscard]] Korv::ErrorStatus addRevealCommand();
/// The first entity of model space of exactly the given class; null id when there is none
/// (KvDemoOverride.cpp).
KvDbObjectId firstOfClass(KvDbDatabase* db, const KvRxClass* cls);
/// Saves the drawing to path and reads that file back; on failure prints
/// "<command>: <path> could not be written/read back." and answers null
/// (KvDemoOverride.cpp).
std::unique_ptr<KvDbDatabase> saveAndReopen(const wchar_t* command, const wchar_t* path, KvDbDatabase* db);
} // namespace kvdemo
