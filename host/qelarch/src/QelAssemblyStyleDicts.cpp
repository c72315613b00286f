// The window-assembly and curtain-wall style dictionaries.
#include "qelarch/QelAssemblyStyleDicts.h"

#include "qelarch/QelDbStyles.h"

#include "kvdb/KvDbHostApplicationServices.h"

QelDictWindowAssemblyStyle::QelDictWindowAssemblyStyle(KvDbDatabase* db)
    : QelDict(qelarch::styleDictionaryName(QelDbWindowAssemblyStyle::desc()), QelDbWindowAssemblyStyle::desc(),
              QelDbWindowAssemblyStyle::desc(), true, db) {}
QelDictWindowAssemblyStyle::~QelDictWindowAssemblyStyle() = default;

Korv::ErrorStatus QelDictWindowAssemblyStyle::initStandardEntry(QelDbDictRecord* record) {
    auto* style = QelDbWindowAssemblyStyle::cast(record);
    if (style == nullptr) return Korv::eWrongClass;
    KvDbDatabase* db = database();
    style->resetToStandard(db);
    style->setDatabaseDefaults(db);
    return Korv::eOk;
}

QelDictWindowStyle::QelDictWindowStyle(KvDbDatabase* db)
    : QelDict(qelarch::styleDictionaryName(QelDbWindowStyle::desc()), QelDbWindowStyle::desc(),
              QelDbWindowStyle::desc(), true, db) {}
QelDictWindowStyle::~QelDictWindowStyle() = default;

QelDictDoorStyle::QelDictDoorStyle(KvDbDatabase* db)
    : QelDict(qelarch::styleDictionaryName(QelDbDoorStyle::desc()), QelDbDoorStyle::desc(), QelDbDoorStyle::desc(),
              true, db) {}
QelDictDoorStyle::~QelDictDoorStyle() = default;

QelDictCurtainWallLayoutStyle::QelDictCurtainWallLayoutStyle(KvDbDatabase* db)
    : QelDict(qelarch::styleDictionaryName(QelDbCurtainWallLayoutStyle::desc()), QelDbCurtainWallLayoutStyle::desc(),
              db) {}
QelDictCurtainWallLayoutStyle::~QelDictCurtainWallLayoutStyle() = default;
