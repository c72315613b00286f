#pragma once
// The further commands of the sample module KvDemoObjects, each in a file of
// its own; the module's entry point adds them to its command group.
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
} // namespace kvdemo
