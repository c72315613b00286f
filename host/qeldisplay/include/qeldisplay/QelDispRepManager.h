#pragma once
/// \file The display system of a drawing: its representations
/// ("QEL_DISP_REPS"), their default properties ("QEL_DISPLAY_PROPS_DEFAULTS"),
/// sets ("QEL_DISP_REP_SETS"), configurations ("QEL_DISP_REP_CONFIGURATIONS")
/// and the current configuration (header variable "QELDISPREPCONFIG"); the
/// current view direction; drawing objects through their representations.
#include <string>

#include "kvdb/KvDbDatabase.h"
#include "kvge/KvGeVector3d.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDbDispRep.h"
#include "qeldisplay/QelDbDispRepConfig.h"

class QelStreamKorv;

namespace QelDispRepManager {
/// Gives a drawing without a display system the default one: one representation
/// per registered representation class, its default properties, the sets
/// "Plan" (plan representations), "Model" (model representations), "Section" and
/// "Model Section" (the model representations, then the section ones), the
/// configurations "Standard" (top view: Plan, every other direction: Model),
/// "Plan" and "Model" (their set for every direction), "Standard" current.
/// eOk when the drawing has one already; 124 for a null drawing. Classes
/// registered later get their representations on the next call.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus ensureDefaultDisplaySystem(KvDbDatabase* db);
/// The representations of an object class: per registered class (registration
/// order) its own representation, then its copies in the order they were made.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus getDispReps(KvDbDatabase* db, const KvRxClass* objectClass,
                                                      KvDbObjectIdArray& reps);
/// The drawing's representation of a representation class; null id when none.
KV_EXPORT KvDbObjectId getDispRep(KvDbDatabase* db, const wchar_t* repClassName);
KV_EXPORT KvDbObjectId getDispRep(KvDbDatabase* db, const KvRxClass* repClass);
/// Copies a representation of the drawing under a new name: a user-defined
/// representation of the same class whose user name is `newName` and whose
/// display name is `newName` followed by its view type in brackets ("Mine
/// (Plan)", register), filed in "QEL_DISP_REPS" under the class name + "$D" +
/// a number, with a copy of the source's default properties filed under "*" in
/// "QEL_DISPLAY_PROPS_DEFAULTS". Answers both new ids. 3 empty name or null
/// drawing, 26 a user-defined representation of the class with that user name
/// exists, open failures as they come.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus copyDispRep(KvDbDatabase* db, KvDbObjectId source, const wchar_t* newName,
                                                      KvDbObjectId& newRep, KvDbObjectId& newProps);
/// Duplicates a representation of the drawing under a display name: a representation of the
/// same class (not user-defined) whose display name is `displayName`, filed in "QEL_DISP_REPS"
/// under `key`, with a copy of the source's default properties filed under "*" in
/// "QEL_DISPLAY_PROPS_DEFAULTS". Answers the new id. 3 empty name or key or null drawing, 23
/// when the key is taken, open failures as they come. The drawing's representations of the
/// class list it among the copies when the key is the class name, "$" and a text.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus duplicateDispRep(KvDbDatabase* db, KvDbObjectId source,
                                                           const wchar_t* displayName, const wchar_t* key,
                                                           KvDbObjectId& newRep);
/// Clones a record of a dictionary of the named-objects dictionary (a display set, a
/// configuration) under a new key of the same dictionary: a deep copy of the record, a set's or
/// configuration's name set to the new key. 3 empty keys or null drawing, 22 when the
/// dictionary or the source key is missing, 23 when the new key is taken.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus cloneDictRecord(KvDbDatabase* db, const wchar_t* dictKey,
                                                          const wchar_t* sourceKey, const wchar_t* newKey,
                                                          KvDbObjectId& newId);
/// Adds the representation to the drawing's display set of that name (null drawing:
/// the working one) unless the set shows it already, which answers eOk as well.
/// 3 for an empty name, 16 for a null id, 22 when the drawing has no set of that
/// name, the open status when the id is no representation (46 another class).
[[nodiscard]] KV_EXPORT Korv::ErrorStatus addDispRepToSet(KvDbDatabase* db, const wchar_t* setName, KvDbObjectId rep);
KV_EXPORT KvDbObjectId getConfiguration(KvDbDatabase* db, const wchar_t* name);
KV_EXPORT KvDbObjectId getDisplaySet(KvDbDatabase* db, const wchar_t* name);
/// The drawing's designated set (the set the host names for a drawing; its name kept in the
/// header variable "QELDESIGNATEDSET"): null when none is named or the named set is gone.
KV_EXPORT KvDbObjectId designatedSet(KvDbDatabase* db);
/// Names a set of the drawing the designated set (a null id names none). 124 null drawing,
/// the open status for an id that is no display set of the drawing (46 another class).
[[nodiscard]] KV_EXPORT Korv::ErrorStatus setDesignatedSet(KvDbDatabase* db, KvDbObjectId set);
/// The current configuration (the default display system is made first when the
/// drawing has none); null id for a null drawing.
KV_EXPORT KvDbObjectId currentConfiguration(KvDbDatabase* db);
[[nodiscard]] KV_EXPORT Korv::ErrorStatus setCurrentConfiguration(KvDbDatabase* db, KvDbObjectId config);
/// The display set that the current configuration assigns to the direction.
KV_EXPORT KvDbObjectId displaySetFor(KvDbDatabase* db, const KvGeVector3d& viewDir);
/// The cut-plane height of the current configuration (1.0 without one).
KV_EXPORT double cutPlaneHeight(KvDbDatabase* db);
/// The current viewport's view direction (process-wide; (0,0,1) at start).
KV_EXPORT KvGeVector3d currentViewDirection();
KV_EXPORT void setCurrentViewDirection(const KvGeVector3d& dir);
/// The display properties in force for the object and representation: the
/// object's override, else its style's override, else the representation's
/// defaults. The style is the framework object's style (QelDbGeo::styleId).
KV_EXPORT KvDbObjectId dispPropsFor(const KvDbObject* object, KvDbObjectId dispRep);
/// The same look-up with the style given (for objects that keep their style
/// themselves); a null style skips that level.
KV_EXPORT KvDbObjectId dispPropsFor(const KvDbObject* object, KvDbObjectId styleId, KvDbObjectId dispRep);
/// Draws a framework object through the representation that the stream's
/// display set (or else the set for the current view direction) assigns to its
/// class. False when there is none.
KV_EXPORT bool drawThroughDispRep(const KvDbEntity* entity, QelStreamKorv* stream);
/// The drawing-wide update of what the objects show (null drawing: the working one): with
/// `refreshObjects` every framework object of model space and the layouts renews what it
/// keeps worked out (QelDbGeo::refresh); with `redraw` every entity there is drawn anew
/// (through its representation for the current view direction) and the editor redraws the
/// drawing. Nothing filed changes. 124 without a drawing.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus updateDisplay(KvDbDatabase* db, bool refreshObjects, bool redraw);
/// The framework's update of one object: an entity renews what it keeps worked out and is drawn
/// anew; for a layer, every entity of model space and the layouts on that layer is (a layer the
/// framework has not seen yet so shows its objects). With `redraw` the editor then redraws the
/// drawing. The identifier goes into kvcore::displayRecord().updatedObjects and the entities
/// drawn into lastUpdateDrawn. 3 for a null identifier; else the open status of the object.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus updateObject(const KvDbObjectId& id, bool redraw);
/// A draw in progress on this thread; drawThroughDispRep holds one around a representation's
/// pre-draw, draw and post-draw. While one is open and strict lock checking is on, a write open
/// of display properties of a document's drawing answers 320 until that document is locked,
/// also inside a command (a draw may not write the drawing behind the document's back).
class KV_EXPORT DrawScope {
public:
    DrawScope();
    ~DrawScope();
    DrawScope(const DrawScope&) = delete;
    DrawScope& operator=(const DrawScope&) = delete;
};
/// True while a DrawScope is open on this thread.
KV_EXPORT bool isDrawing();
} // namespace QelDispRepManager
