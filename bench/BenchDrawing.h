#pragma once
/// \file A benchmark's drawing in metres: the working drawing, with the default display system.
#include "BenchSetup.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qelbase/QelUnit.h"
#include "qeldisplay/QelDispRepManager.h"

/// Makes `db` the working drawing, gives it the default display system and metres as its unit.
inline void setUpMetreDrawing(KvDbDatabase& db) {
    kvdbHostApplicationServices()->setWorkingDatabase(&db);
    need(QelDispRepManager::ensureDefaultDisplaySystem(&db));
    QelDbVarsDwgSetup* setup = nullptr;
    need(QelDbVarsDwgSetup::open(&db, setup, KvDb::kForWrite));
    need(setup->setLinearUnit(QelUnit::kMeter));
    setup->close();
}
