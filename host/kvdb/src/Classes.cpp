// Registration of the database library's run-time classes.
#include "KvDbImp.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbMaterial.h"
#include "kvdb/KvDbProxy.h"
#include "kvdb/KvDbSortentsTable.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbTransactionManager.h"
#include "kvdb/KvDbXrecord.h"
#include "kvdb/KvDbLayout.h"

namespace kvdbi {
void initEntityClasses2();
void initEntityClasses3();
void initAttributeClasses();
void initLeaderClasses();
void initLightClasses();
void initPolygonMeshClasses();
void initConstructionLineClasses();
void initViewportClasses();
void initPolyFaceMeshClasses();
void initClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    // Parents first.
    KvDbDwgFiler::rxInit();
    KvDbObjectReactor::rxInit();
    KvDbDatabaseReactor::rxInit();
    KvDbDatabase::rxInit();
    KvDbTransaction::rxInit();
    KvDbTransactionManager::rxInit();
    KvDbObject::rxInit();
    KvDbDictionary::rxInit();
    KvDbXrecord::rxInit();
    KvDbLayout::rxInit();
    KvDbMaterial::rxInit();
    KvDbSortentsTable::rxInit();
    KvDbProxyObject::rxInit();
    KvDbSymbolTable::rxInit();
    KvDbSymbolTableRecord::rxInit();
    KvDbBlockTable::rxInit();
    KvDbLayerTable::rxInit();
    KvDbLinetypeTable::rxInit();
    KvDbTextStyleTable::rxInit();
    KvDbDimStyleTable::rxInit();
    KvDbRegAppTable::rxInit();
    KvDbViewTable::rxInit();
    KvDbUCSTable::rxInit();
    KvDbViewportTable::rxInit();
    KvDbBlockTableRecord::rxInit();
    KvDbLayerTableRecord::rxInit();
    KvDbLinetypeTableRecord::rxInit();
    KvDbTextStyleTableRecord::rxInit();
    KvDbDimStyleTableRecord::rxInit();
    KvDbRegAppTableRecord::rxInit();
    KvDbViewTableRecord::rxInit();
    KvDbUCSTableRecord::rxInit();
    KvDbViewportTableRecord::rxInit();
    KvDbEntity::rxInit();
    KvDbCurve::rxInit();
    KvDbLine::rxInit();
    KvDbCircle::rxInit();
    KvDbArc::rxInit();
    KvDbPolyline::rxInit();
    KvDbText::rxInit();
    KvDbHatch::rxInit();
    KvDbBlockReference::rxInit();
    KvDbProxyEntity::rxInit();
    initEntityClasses2();
    initEntityClasses3();
    initAttributeClasses();
    initLeaderClasses();
    initLightClasses();
    initPolygonMeshClasses();
    initConstructionLineClasses();
    initViewportClasses();
    initPolyFaceMeshClasses();
}
} // namespace kvdbi

namespace kvdb {
void initClasses() { kvdbi::initClasses(); }
} // namespace kvdb
