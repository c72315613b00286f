#pragma once
// Styles and definitions of the working drawing by name, as the dormer dialogs offer them:
// wall, window and window-assembly styles, clean-up group definitions and opening end-cap
// styles. A name or id that names nothing gives the drawing's standard one where the
// dialogs ask for it.
#include <string>
#include <vector>

#include "ZevaBaseDb/QzArray.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"
#include "qelarch/QelDbCleanupGroup.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelStyleSupport.h"
#include "qelbase/QelDict.h"

namespace zeva::roofui::styles {

inline KvDbDatabase* drawing() { return kvdbHostApplicationServices()->workingDatabase(); }

// The dictionary the kind is filed in; clean-up groups and opening end caps lie beside the styles.
inline const wchar_t* dictionaryKey(const KvRxClass* cls) {
    if (cls == nullptr) return nullptr;
    if (cls->isDerivedFrom(QelDbCleanupGroupDef::desc())) return QelDbCleanupGroupDef::dictionaryKey();
    if (cls->isDerivedFrom(QelDbOpeningEndcapStyle::desc())) return L"QEL_OPENING_ENDCAP_STYLES";
    return qelarch::styleDictionaryName(cls);
}

// Every name of the kind, in the dictionary's order.
inline QzArray<CString> names(const KvRxClass* cls) {
    QzArray<CString> out;
    const wchar_t* key = dictionaryKey(cls);
    if (key == nullptr || drawing() == nullptr) return out;
    QelDict dict(key, const_cast<KvRxClass*>(cls), drawing());
    std::vector<std::wstring> found;
    KvDbObjectIdArray ids;
    if (dict.getNameList(found, ids) != Korv::eOk) return out;
    for (const std::wstring& name : found) out.Add(CString(name.c_str()));
    return out;
}

// The one filed under exactly that name; null when there is none.
inline KvDbObjectId idByName(const KvRxClass* cls, const CString& name) {
    KvDbObjectId id;
    const wchar_t* key = dictionaryKey(cls);
    if (key == nullptr || name.IsEmpty() || drawing() == nullptr) return id;
    QelDict dict(key, const_cast<KvRxClass*>(cls), drawing());
    if (dict.getIdExact(name.GetString(), id) != Korv::eOk) return KvDbObjectId();
    return id;
}

// The name of the record when it is one of that kind in the working drawing.
inline bool nameOf(const KvRxClass* cls, const KvDbObjectId& id, CString& name) {
    const wchar_t* key = dictionaryKey(cls);
    if (key == nullptr || id.isNull() || !id.isValid() || drawing() == nullptr) return false;
    QelDict dict(key, const_cast<KvRxClass*>(cls), drawing());
    std::wstring found;
    if (dict.nameOf(id, found) != Korv::eOk) return false;
    name = found.c_str();
    return true;
}

inline KvDbObjectId standardId(const KvRxClass* cls) { return qelarch::standardStyleId(drawing(), cls); }

// The named one, or the drawing's standard one when the name names nothing.
inline KvDbObjectId idByNameOrStandard(const KvRxClass* cls, const CString& name) {
    const KvDbObjectId id = idByName(cls, name);
    return id.isNull() || !id.isValid() ? standardId(cls) : id;
}

// The record's name, or the standard one's when the id names nothing of that kind.
inline CString nameOrStandard(const KvRxClass* cls, const KvDbObjectId& id) {
    CString name;
    if (nameOf(cls, id, name)) return name;
    (void)nameOf(cls, standardId(cls), name);
    return name;
}

} // namespace zeva::roofui::styles
