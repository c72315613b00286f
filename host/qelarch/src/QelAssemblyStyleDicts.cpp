// The window-assembly and curtain-wall style dictionaries.
#include "qelarch/QelAssemblyStyleDicts.h"

#include "qelarch/QelDbStyles.h"

QelDictWindowAssemblyStyle::QelDictWindowAssemblyStyle(KvDbDatabase* db)
    : QelDict(qelarch::styleDictionaryName(QelDbWindowAssemblyStyle::desc()), QelDbWindowAssemblyStyle::desc(), db) {}
QelDictWindowAssemblyStyle::~QelDictWindowAssemblyStyle() = default;

QelDictCurtainWallLayoutStyle::QelDictCurtainWallLayoutStyle(KvDbDatabase* db)
    : QelDict(qelarch::styleDictionaryName(QelDbCurtainWallLayoutStyle::desc()), QelDbCurtainWallLayoutStyle::desc(),
              db) {}
QelDictCurtainWallLayoutStyle::~QelDictCurtainWallLayoutStyle() = default;
