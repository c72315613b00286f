#pragma once
// Display-representation classes registered per display view name ("Modell",
// "Grundriss" ...). The display system reads this registry when it builds the
// representation sets of a drawing.
#include <string>
#include <vector>

#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"

class KvRxClass;

namespace qel {

// Registers `cls` under `viewName`. A class registered under a view already
// stays registered once. eBadInput for a null class or an empty view name.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus registerViewClass(const wchar_t* viewName, KvRxClass* cls);
// Removes the registration; eKeyAbsent when `cls` was not registered under the view.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus unregisterViewClass(const wchar_t* viewName, KvRxClass* cls);
// The classes of a view in registration order.
KV_EXPORT std::vector<KvRxClass*> viewClasses(const wchar_t* viewName);
KV_EXPORT std::vector<std::wstring> viewNames();

} // namespace qel
