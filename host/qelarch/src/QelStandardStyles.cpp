/// \file The standard style of a style class in a drawing, made on first use.
#include "kvdb/KvDbDatabase.h"
#include "kvrx/KvRxObject.h"
#include "qelarch/QelDbCleanupGroup.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelStyleSupport.h"
#include "qelbase/QelDict.h"

KvDbObjectId qelarch::standardStyleId(KvDbDatabase* db, const KvRxClass* styleClass) {
    if (db == nullptr || styleClass == nullptr) return KvDbObjectId();
    if (styleClass->isDerivedFrom(QelDbWallStyle::desc())) return QelDbWallStyle::standardStyleId(db);
    if (styleClass->isDerivedFrom(QelDbOpeningEndcapStyle::desc())) return standardOpeningEndcapStyle(db);
    // Clean-up group definitions are filed beside the styles, not among them.
    const wchar_t* key = styleClass->isDerivedFrom(QelDbCleanupGroupDef::desc()) ? QelDbCleanupGroupDef::dictionaryKey()
                                                                                 : styleDictionaryName(styleClass);
    if (key == nullptr) return KvDbObjectId();
    QelDict dict(key, const_cast<KvRxClass*>(styleClass), db);
    KvDbObjectId id = dict.getAt(standardStyleName());
    if (!id.isNull()) return id;
    KvRxObject* made = styleClass->create();
    auto* record = QelDbDictRecord::cast(made);
    if (record == nullptr) {
        delete made;
        return KvDbObjectId();
    }
    if (dict.addNewRecord(standardStyleName(), record, id) != Korv::eOk) {
        delete record;
        return KvDbObjectId();
    }
    return id;
}
