#pragma once
/// \file Whether objects and blocks are still used by others, the removal of
/// empty override dictionaries and of anchors, the solid of a block, and debug
/// output of geometry into the working drawing or a text file. Part of
/// namespace QzDbUtils; no state between calls.
#include "ZevaBaseDb/ZevaBaseDbApi.h"
#include "kvbase/ErrorStatus.h"
#include "kvbase/KvArray.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGePoint3d.h"
#include "mfcx/CString.h"

class KvDbBlockTableRecord;
class KvDbObject;
class KvRxClass;
class QelGeProfile;
class QelObjRelGraph;
namespace Volumod {
class Body;
class Face;
} // namespace Volumod

namespace QzDbUtils {

/// The object's extended data starts with an application whose first string is
/// "Depotview Data" (the content palette's marker).
ZEVA_BASEDB_API bool isDepotviewData(const KvDbObjectId& id);
/// A block that display properties of the working drawing refer to.
ZEVA_BASEDB_API bool isDispPropsCustomBlock(const KvDbObjectId& block);
/// Whether a plain named block has no reference (besides `ignored`) and no user
/// (display properties, styles, multi-view block definitions). 3 null id, 335
/// no relation graph; open statuses. A null graph is the drawing's.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus
isFreeBlock(const KvDbObjectId& block, const KvArray<KvDbObjectId>& ignored, QelObjRelGraph* graph, bool& free);
/// Whether no object (besides `ignored`) uses the framework object: with
/// `userClass` an object of exactly that class, else by the object's kind.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus isFree(const KvDbObjectId& object, const KvArray<KvDbObjectId>& ignored,
                                                       const KvRxClass* userClass, QelObjRelGraph* graph, bool& free);
/// Removes the object's "QEL_OVERRIDES" dictionary when it is empty. 3 null
/// object, 16 no extension dictionary; the look-up's status when there is none.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus deleteOverrideDictionary(KvDbObject* object);
/// Frees each object from its anchor; an anchor left with at most one object goes.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus releaseAnchor(KvArray<KvDbObjectId> entities);
/// Unites the solids of the block's architecture objects into `body` and lists
/// the other entities. 153 when `body` is empty at the end.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus getBlockTableRecordObjectsAndBody(KvDbBlockTableRecord* block,
                                                                                  Volumod::Body& body,
                                                                                  KvArray<KvDbObjectId>& others,
                                                                                  bool unused);
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus
getBlockTableRecordObjectsAndBody(KvDbObjectId block, Volumod::Body& body, KvArray<KvDbObjectId>& others, bool unused);

// ---- debug output into the working drawing's model space ------------------------------------
ZEVA_BASEDB_API void addArcToDatabase(KvGePoint3d start, KvGePoint3d middle, KvGePoint3d end, int colourIndex);
ZEVA_BASEDB_API void addLineToDatabase(KvGePoint3d start, KvGePoint3d end, int colourIndex);
ZEVA_BASEDB_API void addPointToDatabase(KvGePoint3d point, int colourIndex);
ZEVA_BASEDB_API void addStringToDatabase(KvGePoint3d point, const CString& text, int colourIndex);
ZEVA_BASEDB_API void addBodyToDatabase(Volumod::Body& body, int colourIndex);
ZEVA_BASEDB_API void dbgDisplayBody(Volumod::Body& body, unsigned char colourIndex);
ZEVA_BASEDB_API void dbgDisplayBody2(Volumod::Body& body, unsigned char colourIndex);
ZEVA_BASEDB_API void dbgDisplayFace(Volumod::Face* face, unsigned char colourIndex);
/// Each ring as a closed polyline; clockwise rings in the second colour.
ZEVA_BASEDB_API void dbgDisplayProfile(const QelGeProfile* profile, unsigned char colourIndex,
                                       unsigned char clockwiseColourIndex);

/// Writes the vertices of the face's edge loop as "%f %f %f" lines (no line
/// break after the last); nothing when the file cannot be opened.
ZEVA_BASEDB_API void saveFace(const CString& path, Volumod::Face* face);

} // namespace QzDbUtils
