#pragma once
/// \file What the selection tree and the room-material model share when they write
/// materials onto drawing objects.
#include "ZevaGaebExportDb/JnDbPropertySetManager.h"
#include "kvbase/ErrorStatus.h"
#include "kvdb/KvDbObject.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"

namespace zg::tree {

/// Erases a property set by its id: through the property-set manager, else directly.
inline Korv::ErrorStatus eraseSet(const KvDbObjectId& setId) {
    Korv::ErrorStatus es = JnDbPropertySetManager::instance().erasePropertySet(setId);
    if (es == Korv::eOk) return es;
    KvDbObject* set = nullptr;
    es = kvdbOpenObject(set, setId, KvDb::kForWrite);
    if (es != Korv::eOk) return es;
    es = set->erase();
    set->close();
    return es;
}

/// Keeps the first failure of a walk.
inline void keepFirst(Korv::ErrorStatus& result, Korv::ErrorStatus es) {
    if (result == Korv::eOk) result = es;
}

/// Applies every child; the first failure, else 0. `failedObject` is handed down to the
/// object entries, which name themselves in it.
template <class List>
Korv::ErrorStatus applyAll(List& children, CString* failedObject) {
    Korv::ErrorStatus result = Korv::eOk;
    for (INT_PTR i = 0; i < children.GetSize(); ++i) keepFirst(result, children[i].apply(failedObject));
    return result;
}

/// Names a failed object entry in `failedObject` unless an earlier one is named there.
inline Korv::ErrorStatus nameFailure(Korv::ErrorStatus es, const CString& name, CString* failedObject) {
    if (es != Korv::eOk && failedObject != nullptr && failedObject->IsEmpty()) *failedObject = name;
    return es;
}

} // namespace zg::tree
