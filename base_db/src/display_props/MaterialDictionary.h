#pragma once
// The dictionary of a drawing's material definitions, shared by the material
// manager and the material sheet's definitions.
#include "qelarch/QelDbMaterialDef.h"
#include "qelbase/QelDict.h"

namespace zeva::display_props {

/// The material definitions' dictionary of the drawing (not made by this call).
inline QelDict materialDict(KvDbDatabase* db) {
    return QelDict(QelDbMaterialDef::dictionaryName(), QelDbMaterialDef::desc(), db);
}

/// Whether the dictionary is usable and already in its drawing.
inline bool dictionaryThere(const QelDict& dict) {
    KvDbObjectId id;
    return dict.isUsable() && dict.dictionaryId(id) == Korv::eOk;
}

} // namespace zeva::display_props
