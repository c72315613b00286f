#pragma once
/// \file Entity and block functions: reactors, erasing, cloning, the blocks of a
/// drawing and the entities in them, name and duplicate filters, block
/// comparison, explode into plain entities, the curves an entity draws, hatches
/// from loops and a few curve tests. Free functions; no state between calls.
#include <list>
#include <map>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/ZevaBaseDbApi.h"
#include "kvbase/ErrorStatus.h"
#include "kvbase/KvArray.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvge/KvGePoint2d.h"
#include "kvge/KvGePoint3d.h"
#include "kvge/KvGeVector3d.h"
#include "qelbase/QelRmCString.h"

class KvCmColor;
class KvDbBlockReference;
class KvDbBlockTableRecord;
class KvDbCurve;
class KvDbDatabase;
class KvDbEntity;
class KvDbHatch;
class KvDbObject;
class KvDbObjectReactor;
class KvRxClass;
class QelDbDispRepSet;
class QelDbProject;

namespace QzDbEntityUtils {

/// One entity of a block as compareDbBlocks sees it.
struct ZEVA_BASEDB_API blockData {
    QelRmCString className;
    QelRmCString layerName;
    QelRmCString prompt;
    QelRmCString text;
    bool operator==(const blockData& other) const;
};

/// Which block table records getDbBlocks takes.
enum BlockMode : int {
    kOwnAndModelSpace = 0, ///< model space and every record that is no layout; no references
    kAllButXrefs = 1,
    kXrefsOnly = 2,
    kAll = 3,
    kLayoutsOnly = 4,
    kAllButPaperLayouts = 5,
    kOwnBlocks = 6, ///< no layouts, no references, nothing dependent or resolved
};

// ---- reactors ---------------------------------------------------------------------
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus addPersistentReactor(const KvDbObjectId& object,
                                                                     const KvDbObjectId& reactor);
/// 15 for a null reactor (or object); a reactor already attached is not added twice.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus addReactor(const KvDbObjectId& object, KvDbObjectReactor* reactor);
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus addReactor(KvDbObject* object, KvDbObjectReactor* reactor);

// ---- erasing --------------------------------------------------------------------
/// Erases (or un-erases) the object: 3 for a null or invalid identifier.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus eraseObject(const KvDbObjectId& id, bool erase);
/// Each element in order; the status of the last (0 for none).
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus eraseObjects(const KvArray<KvDbObjectId>& ids, bool erase);
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus eraseObjects(const QzArray<KvDbObjectId>& ids, bool erase);
/// Only the objects of exactly the class (or one of the classes).
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus eraseObjects(const KvArray<KvDbObjectId>& ids, KvRxClass* cls,
                                                             bool erase);
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus eraseObjects(const KvArray<KvDbObjectId>& ids,
                                                             QzArray<KvRxClass*>& classes, bool erase);

// ---- cloning and classes ------------------------------------------------------------
/// A deep clone of the object within its drawing under `owner` (else its own
/// owner); the null identifier for a null object or a failed clone.
ZEVA_BASEDB_API KvDbObjectId cloneObject(KvDbObject* object, KvDbObjectId* owner = nullptr);
ZEVA_BASEDB_API KvRxClass* getClassType(const KvDbObjectId& id);
/// The name of the block (a block record, or the block of a reference); emptied when there is none.
ZEVA_BASEDB_API QelRmCString& getBlockNameFromId(const KvDbObjectId& id, QelRmCString& name);
/// The model-space objects of exactly the class (through the object cache); 15 for a null class.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus getObjectsOfType(KvRxClass* cls, KvArray<KvDbObjectId>& ids);

// ---- blocks and their entities ----------------------------------------------------------
/// The block records the mode selects (never anonymous ones), with their names;
/// the number found. A null drawing is the working drawing.
ZEVA_BASEDB_API int getDbBlocks(KvArray<KvDbObjectId>& ids, QelRmCStringArray& names, KvDbDatabase* db, int mode);
/// The block's entities (erased ones only without `skipErased`); false for a null block.
ZEVA_BASEDB_API bool getEntitiesFromBlock(KvDbBlockTableRecord* block, KvArray<KvDbObjectId>& ids, bool skipErased);
/// The objects that the relation graph of the object's drawing lists as referring
/// to it and whose class is exactly `cls` (erased objects' classes included),
/// appended to `ids` (emptied first with `clear`). `flag` is the relation query's
/// own and not used by this graph. Nothing happens for a null object or class.
ZEVA_BASEDB_API void getReferenceOfClass(const KvDbObject* object, KvRxClass* cls, KvArray<KvDbObjectId>& ids,
                                         bool clear, bool flag);
/// Appends the entities of every block the mode selects, optionally of given
/// classes only, without duplicates: 15 without a drawing.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus getDbEntities(KvArray<KvDbObjectId>& ids,
                                                              const std::list<KvRxClass*>* classes, KvDbDatabase* db,
                                                              int mode, bool withErased);
/// Whether display properties of the working drawing draw the block as a custom block.
ZEVA_BASEDB_API bool isCustomBlock(KvDbObjectId block);
/// Whether a reference belongs to a reference being edited in place (true when it cannot be told).
ZEVA_BASEDB_API bool isRefEdit(KvDbBlockReference* reference);
/// Names of the framework's helper blocks ("_dummy", "_ArchTick", "_Origin", case-sensitive).
ZEVA_BASEDB_API bool filterBlockName(const wchar_t* name);
ZEVA_BASEDB_API bool filterBlockName(const KvDbObjectId& id);
/// Whether two block definitions hold the same entities (in any order).
ZEVA_BASEDB_API bool compareDbBlocks(KvDbBlockTableRecord* first, KvDbBlockTableRecord* second);

// ---- entities and geometry ------------------------------------------------------------------
/// Drops zero-length lines and lines a later line repeats (either direction);
/// the dropped entities (which belong to no drawing) are deleted.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus filterEntities(KvArray<void*>& entities);
/// Explodes the entity down to plain entities (block references always,
/// framework objects with `explodeArchObjects`); the parts belong to the caller.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus
explodeComplexEntity(KvDbEntity* entity, KvArray<void*>& parts, bool explodeArchObjects,
                     std::map<KvDbObject*, double>* dimScales = nullptr);
/// The lines, arcs and circles the entity draws under the current view set; the caller owns them.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus getEntityCurves(KvDbEntity* entity, KvArray<void*>& curves);
/// A hatch of one loop; a self-crossing four-sided loop becomes two triangles
/// (the second in `second`). What is not handed back is deleted.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus
createHatch(KvDbHatch*& hatch, KvDbHatch*& second, int loopType, const KvArray<KvGePoint2d>& vertices,
            const KvArray<double>& bulges, KvGeVector3d normal, double elevation, int patternType,
            const wchar_t* patternName, int style, const KvCmColor& color, KvDbObjectId layer);
/// The transformation of a nested entity from the block references of its pick path.
ZEVA_BASEDB_API void getEcsFromArray(KvGeMatrix3d& ecs, KvArray<KvDbObjectId> path);
/// Gives the target the annotation scales of the source: 15 for a null object or
/// a host without annotative objects (the stand-in has none).
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus setAnnotationScales(KvDbObject* source, KvDbObject* target);
/// Whether the curves share an end point.
ZEVA_BASEDB_API bool isLinked(KvDbCurve* first, KvDbCurve* second);
/// The lowest edge of a lightweight polyline and the unit direction from it
/// towards the vertices' centroid: 3 for fewer than two vertices.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus
getBaseLineFromPolyline(const KvDbObjectId& polyline, KvGePoint3d& start, KvGePoint3d& end, KvGeVector3d& inward);

// ---- levels of a project and side drawings ---------------------------------------------
/// The names of the current project's levels the drawing's file lies on: 3 null
/// drawing, 335 no project, 2 not in the project or on no level.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus getLevel(KvDbDatabase* db, QelRmCStringArray& names);
/// The same names joined by "_" ("EG_OG1"); empty unless the status is 0.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus getLevel(KvDbDatabase* db, QelRmCString& name);
/// Appends the names and elevations of the project's levels the file lies on.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus getLevel(QelDbProject* project, const QelRmCString& file,
                                                         QzArray<CString>& names, QzArray<double>& elevations);
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus getLevel(QelDbProject* project, const QelRmCString& file,
                                                         QelRmCStringArray& names);
/// The lowest elevation of the file's levels: 0.0 outside the project, 1000000.0 without an element.
ZEVA_BASEDB_API double minimumElevation(QelDbProject* project, const QelRmCString& file);
/// The element's file name as the project keeps it; unchanged when there is none.
ZEVA_BASEDB_API void getProjFileName(QelDbProject* project, const QelRmCString& file, QelRmCString& projectFile);
/// Whether the file is in the project with an element on some level.
ZEVA_BASEDB_API bool fileConnected(QelDbProject* project, const QelRmCString& file);
/// Reads a drawing file into a new drawing the caller owns (the framework's
/// services, else the drawing manager); share mode 16 or 64 (else the default).
ZEVA_BASEDB_API bool readDrawingFromFile(const QelRmCString& path, KvDbDatabase*& db, bool updateLegacyEntries,
                                         int shareMode);
/// Saves a drawing to a file (the framework's services, else the drawing manager).
ZEVA_BASEDB_API bool saveDrawingToFile(const QelRmCString& path, KvDbDatabase* db);

} // namespace QzDbEntityUtils
#include "ZevaBaseDb/QzDbArchUtils.h"        // the architecture-object functions of the namespace
#include "ZevaBaseDb/QzDbEntityUtilsScale.h" // scaling a drawing between units
