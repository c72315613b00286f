#pragma once
/// \file The job record of the object-free copy (the conversion's mode 4): the dialog's settings,
/// the replacements of the system's display representations and the count of removed entities;
/// with the test that tells the system's own run-time classes. The services of the areas, roof
/// and refurbishment modules it uses are the framework's look-ups (queryIfAreas, queryIfDormex,
/// queryIfRefurbish); each answers null when its module is not loaded.
#include <cstdint>
#include <map>
#include <vector>

#include "ZevaUtilUi/JnUi2DElementsDialog.h"
#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"

class KvDbBlockTableRecord;
class KvDbDatabase;
class KvDbDictionary;
class KvDbEntity;
class KvDbObject;
class QelDbDispProps;
class QelDbDispRep;
class QelGeProfile;

/// Objects to erase, in the order they were collected (entries of a dictionary before the
/// dictionary).
using JnUiObjectIdList = std::vector<KvDbObjectId>;

class KV_EXPORT JnUiObjectFreeJob {
public:
    JnUiObjectFreeJob();
    ~JnUiObjectFreeJob();
    JnUiObjectFreeJob(const JnUiObjectFreeJob&) = delete;
    JnUiObjectFreeJob& operator=(const JnUiObjectFreeJob&) = delete;

    /// Whether a run-time class name is one of the system's: it begins with "ZevaGe", "ZevaDb",
    /// "ZevaQnt" or "ZevaDict" (with case).
    static bool isSystemClass(const wchar_t* className);
    /// Whether an object is of a system class, also when it stands in a drawing as a proxy of one.
    static bool isSystemObject(const KvDbObject* object);

    // ---- the run ----------------------------------------------------------------------------
    /// The object-free copy of the working drawing into settings.fileName. The working drawing is
    /// as it was afterwards on every path. eNoDrawing without a working drawing.
    [[nodiscard]] Korv::ErrorStatus run();
    /// Prepares the working drawing inside one undo group (references bound, area objects given
    /// their blocks, the roof-window block erased), copies it into `side` and undoes the group,
    /// also when a step fails. `side` is handed out as soon as it exists; the caller deletes it.
    [[nodiscard]] Korv::ErrorStatus createSideCopy(KvDbDatabase*& side);
    /// Writes the drawing to settings.fileName: the framework's save status, eInvalidContext when it throws.
    [[nodiscard]] Korv::ErrorStatus saveDatabase(KvDbDatabase* db);
    /// Erases the registered application "ZintarelXData" (any case) when nothing references it.
    [[nodiscard]] static Korv::ErrorStatus purgeRegisteredApplication(KvDbDatabase* db);

    // ---- the drawing copy -------------------------------------------------------------------
    /// A new drawing (handed out through `copy` as soon as it exists; the caller deletes it) with
    /// the source's header, layouts, model space and viewports, and nothing that comes from or
    /// depends on an external reference. eBadInput for a null source.
    [[nodiscard]] static Korv::ErrorStatus copyDatabase(KvDbDatabase* source, KvDbDatabase*& copy);
    /// Removes the two placeholder layouts "_" and "__" a copy carries, the drawing's tile mode as
    /// it was. eBadInput for a null drawing, else the first failure of the two deletions and of
    /// putting the tile mode back (without a layout manager there is nothing to delete).
    [[nodiscard]] static Korv::ErrorStatus deletePlaceholderLayouts(KvDbDatabase* db);

    // ---- display representations ------------------------------------------------------------
    /// Replaces every system display representation by a copy of the host one it derives from
    /// (in displayRepMap and in every display-representation set). eBadInput for a null drawing;
    /// eOk for one without representations; every set is tried, the first refusal is the result.
    [[nodiscard]] Korv::ErrorStatus convertDisplayRepresentations(KvDbDatabase* db);
    /// On a framework entity: its overrides of system representations go over to their
    /// replacements and are removed, and the system's objects of its extension dictionary are
    /// collected into `graph`. eBadInput for a null object.
    [[nodiscard]] Korv::ErrorStatus purgeAttachments(KvDbObject* object, JnUiObjectIdList& graph);
    /// The host representation a system one's replacement is copied from: the first one in the
    /// drawing's representations of exactly the host class behind it whose display name is the
    /// standard name (text 10214 of ZevaBaseUi when the system one's name holds "PLAN", else
    /// 10215; any case). The framework extension module's class is looked for under 10217; the
    /// members' plan and model classes give way to their design ones, and a class the framework
    /// gives a stand-in for to that one. `id` stays null when there is none (result 0); eBadInput for a
    /// null argument, the status of opening the dictionary, eWrongClass when it is no dictionary.
    [[nodiscard]] static Korv::ErrorStatus findHostDisplayRep(KvDbDatabase* db, const QelDbDispRep* systemRep,
                                                              KvDbObjectId& id);
    /// Copies display properties of a system representation onto those of a host one: as a
    /// whole for the same class; through the host class for the priorities module's mass-element
    /// plan, roof and roof-slab plan properties (eBadInput for any other pair or a null side); the target
    /// is opened for write when it is not.
    [[nodiscard]] static Korv::ErrorStatus copyDisplayProps(const QelDbDispProps* source, QelDbDispProps* target);

    // ---- removal of the system's objects and data -------------------------------------------
    /// Replaces and erases every entity of a system class (proxies of one included) in the
    /// drawing's blocks and strips the system's data from the others; counts into removedCount.
    /// eWrongClass for a listed record that is no block, ZevaUtilUi::eBlockEntityNotOpened for an entity that does not
    /// open.
    [[nodiscard]] Korv::ErrorStatus purgeSystemEntities(KvDbDatabase* db);
    /// Walks a dictionary: strips the system's extended data and collects the system's entries
    /// (all under a marked one, every xrecord) into `graph`. eBadInput for a null dictionary.
    [[nodiscard]] Korv::ErrorStatus collectDictionaryEntries(KvDbDictionary* dictionary, JnUiObjectIdList& graph,
                                                             bool marked);
    /// Erases the system's entries of the named-objects dictionary. ZevaUtilUi::eNoNamedObjects without one,
    /// eWrongClass when it is no dictionary; the first entry that cannot be erased gives its status.
    [[nodiscard]] Korv::ErrorStatus purgeNamedObjects(KvDbDatabase* db);
    /// Puts an entity open for write on the copy of its layer named with the suffix text 10120.
    [[nodiscard]] static Korv::ErrorStatus moveToSuffixLayer(KvDbEntity* entity);
    /// Opens a block record for read and lists its entities first, so that what a walk appends
    /// to the block is not walked again. eWrongClass for a record that is no block.
    [[nodiscard]] static Korv::ErrorStatus openBlockForWalk(const KvDbObjectId& blockId, KvDbBlockTableRecord*& block,
                                                            std::vector<KvDbObjectId>& entities);

    // ---- area objects to blocks -------------------------------------------------------------
    /// Every area room, room group and floor area of the drawing gets a numbered block of its 2D
    /// graphics and an invisible reference beside it; the first object that gets none gives the
    /// result.
    [[nodiscard]] Korv::ErrorStatus convertAreaObjects(KvDbDatabase* db);
    /// The block "<class>NNN" of one area object and its invisible reference in `owner`.
    [[nodiscard]] Korv::ErrorStatus makeAreaObjectBlock(KvDbEntity* object, KvDbBlockTableRecord* owner);
    /// Draws the object in top view into `block` (open for write), only its own kind hatched.
    [[nodiscard]] Korv::ErrorStatus drawAreaObject(KvDbBlockTableRecord* block, KvDbEntity* object);
    /// Whether an area object's hatch is left out (neglectAreas and its kind's hatching off).
    bool isDroppedHatch(const KvDbEntity* object) const;
    /// The first reference of each area-object block is made visible; every block is tried, the
    /// first failure is the result.
    [[nodiscard]] static Korv::ErrorStatus showAreaObjectBlocks(KvDbDatabase* db);
    /// The contents of each area-object block on layer 0 go onto the reference's layer, hatches
    /// onto its suffixed copy; every entity is tried, the first failure is the result.
    [[nodiscard]] static Korv::ErrorStatus assignAreaBlockLayers(KvDbDatabase* db);
    [[nodiscard]] static Korv::ErrorStatus assignBlockLayer(KvDbBlockTableRecord* block);
    /// Whether the curve's ends and middle lie on the profile's boundary.
    static bool isContourCurve(const QelGeProfile& profile, const KvDbEntity* curve);

    // ---- replacement of the system's entities -----------------------------------------------
    /// Plain host objects in place of a system entity in `owner`, by its class; other classes get
    /// none (0). eBadInput for a null block or entity.
    [[nodiscard]] Korv::ErrorStatus replaceSystemEntity(KvDbBlockTableRecord* owner, KvDbEntity* entity,
                                                        KvDbObjectId& id);
    /// A symbol line or detail marker as the block "<name>NNN" of its parts (moved from its first
    /// vertex to the origin) and a reference at that vertex.
    [[nodiscard]] static Korv::ErrorStatus explodeToNumberedBlock(KvDbBlockTableRecord* owner, KvDbEntity* entity,
                                                                  KvDbObjectId& id);
    /// A field text as its parts in `owner`.
    [[nodiscard]] static Korv::ErrorStatus explodeIntoOwnerBlock(KvDbBlockTableRecord* owner, KvDbEntity* entity,
                                                                 KvDbObjectId& id);

    JnUi2DConversionData settings;
    /// Each system display representation and the host one that replaces it.
    std::map<KvDbObjectId, KvDbObjectId> displayRepMap;
    uint32_t removedCount = 0;
};
