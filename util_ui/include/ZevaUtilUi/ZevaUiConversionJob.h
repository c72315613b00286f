#pragma once
/// \file The record of one explode-based conversion run: its settings and state, the two
/// process-wide class lists (objects copied as they are, dimension classes), the output map of
/// produced entities and the record of an object's own block.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ZevaUtilUi/JnUi2DElementsDialog.h"
#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"
#include "kvdb/KvDbIdMapping.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGePoint3d.h"

class KvDbBlockTableRecord;
class KvDbDatabase;
class KvDbDictionary;
class KvDbEntity;
class KvDbObject;
class KvRxClass;
class QelDbDispRepConfig;
class QelDbDispRepSet;

/// Produced entities, not yet in any drawing, by the object they came from (the null id: straight
/// into the target block). Whoever takes an entity out appends it to a drawing or deletes it.
using ZevaUiOutputMap = std::multimap<KvDbObjectId, KvDbEntity*>;

/// The block made for one converted object.
struct KV_EXPORT ObjectBlockRecord {
    KvDbBlockTableRecord* block = nullptr;
    KvGePoint3d insertionPoint;
    std::wstring layerName;
    std::wstring linetypeName;
    std::wstring blockName;
};

/// The block of each converted object, by the object's id.
using ZevaUiObjectBlockMap = std::map<KvDbObjectId, ObjectBlockRecord>;

class KV_EXPORT ZevaUiConversionJob {
public:
    /// 0 a DXF file or the explode of a selection, 1 a DWG file, 2 in place.
    enum OutputKind { kDxfOrSelection = 0, kDwg = 1, kInPlace = 2 };

    /// A job of the mode; format 2018 drawing (64).
    explicit ZevaUiConversionJob(int mode);
    ~ZevaUiConversionJob();
    ZevaUiConversionJob(const ZevaUiConversionJob&) = delete;
    ZevaUiConversionJob& operator=(const ZevaUiConversionJob&) = delete;

    /// Refills both class lists; the raster image classes join the copied ones only when the host
    /// has them.
    static void resetClassSets();
    /// Takes the first equal name out of the copied classes, so that its objects are exploded.
    static void removeCopiedClass(const wchar_t* className);
    /// Whether the name is a copied class or, with `countDimensions`, a dimension class (exact).
    static bool isCopiedClass(const wchar_t* className, bool countDimensions);
    static const std::vector<std::wstring>& copiedClasses();
    static const std::vector<std::wstring>& dimensionClasses();
    /// Empties both lists (the module's unload).
    static void clearClassSets();

    // ---- block definitions, layers and dictionaries ----------------------------------------
    /// Adds the name of every frozen layer of the drawing to neglectedLayers.
    [[nodiscard]] Korv::ErrorStatus collectFrozenLayers(KvDbDatabase* db);
    /// The block definitions of a kind (0/1 for the conversion, 1 with the layouts; 2 external
    /// references; 3 to flatten; 4 layouts) without the dimension arrow blocks and, but for kind 2,
    /// without blocks that come from or depend on an external reference. A null drawing: the
    /// working one (eNoDrawing without).
    [[nodiscard]] Korv::ErrorStatus collectBlocks(std::vector<KvDbObjectId>& ids, std::vector<std::wstring>& names,
                                                  KvDbDatabase* db, int kind);
    /// The entities of a block definition: all, or those of classes that are not copied. Cameras
    /// among them are marked modified so that the host regenerates them. eBadInput for a null id or a
    /// record that is no block definition, eNothingThere when it does not open.
    [[nodiscard]] Korv::ErrorStatus collectBlockEntities(KvDbObjectId block, std::vector<KvDbObjectId>& ids,
                                                         bool allEntities);
    /// The entities of copied classes (dimensions not counted) that lie on neglected layers.
    [[nodiscard]] Korv::ErrorStatus collectNeglectedEntities(KvDbObjectId block, std::vector<KvDbObjectId>& ids);
    /// On: every frozen layer is thawed and every locked one unlocked, their names kept; off: they
    /// are frozen and locked again (layer 0 is never locked again) and the names forgotten. 3
    /// without a drawing; every layer is visited, the first that does not open is the result.
    [[nodiscard]] Korv::ErrorStatus setLayerStates(bool on, KvDbDatabase* db);
    /// Empties and erases the sub-dictionaries whose keys begin (in any case) with one of the
    /// system's prefixes; other entries stay.
    static void purgeSystemDictionaries(KvDbDictionary* dictionary);
    /// Erases every entry, sub-dictionaries emptied first. eBadInput without a dictionary.
    [[nodiscard]] static Korv::ErrorStatus clearDictionary(KvDbDictionary* dictionary);
    /// Copies the records of a symbol table of `source` into the same table of `target` (layouts,
    /// external-reference blocks and, when frozen layers are neglected, frozen layers left out),
    /// the pairs of ids kept in idMapping. eBadInput for a missing drawing or table; nothing to copy is 0.
    [[nodiscard]] Korv::ErrorStatus transferSymbolTable(KvDbDatabase* source, KvDbDatabase* target, KvDbObjectId table,
                                                        KvDb::DuplicateRecordCloning cloning, bool translateNow);
    /// After an explode: the entities of the blocks to flatten are projected onto the XY plane
    /// (`project`), and hatch polyline loops cleared of repeated vertices; a hatch whose loop
    /// cannot be repaired or gives no area is erased (`repairHatches`).
    [[nodiscard]] Korv::ErrorStatus flattenBlockDefinitions(KvDbDatabase* db, bool project, bool repairHatches);
    /// Writes the drawing to the settings' file in the form and version of its save format (code
    /// 64 keeps an existing file as a backup). eBadInput without a drawing, eFileNotFound for a code the conversion
    /// does not write, eInvalidContext when the writing throws; else the host's save status.
    [[nodiscard]] Korv::ErrorStatus saveOutput(KvDbDatabase* db);

    // ---- object explode ---------------------------------------------------------------------
    /// Converts the listed objects into plain entities filed in `outputMap`, object by object by
    /// its class. `keyByNull` off keys the output by source object, `facesAsLines` draws 3D faces
    /// as lines, `baseDrawing` sets the stream's base-drawing flags and keeps objects on
    /// neglected layers out in every mode. The list loses every object left out, left unchanged
    /// or handled without output; objects that do not open stay. eBadInput without a drawing, eNothingThere without
    /// a display configuration.
    [[nodiscard]] Korv::ErrorStatus explodeEntities(KvDbDatabase* source, KvDbDatabase* target,
                                                    std::vector<KvDbObjectId>& ids, ZevaUiOutputMap& outputMap,
                                                    bool keyByNull, bool facesAsLines, bool baseDrawing);
    /// A 2D solid or trace as a solid hatch over its outline and the outline's lines, all with the
    /// object's traits, under the null id. eBadInput for another object.
    [[nodiscard]] Korv::ErrorStatus solidToHatch(const KvDbEntity* solid, ZevaUiOutputMap& outputMap);
    /// The explode of a selection of the current drawing for the detail detach: mode 3 with frozen
    /// layers neglected, 3D solids, 2D solids and traces exploded, layers thawed and unlocked for
    /// the run. The settings come back after a successful run. eNoDrawing without a drawing.
    [[nodiscard]] Korv::ErrorStatus explodeSelection(std::vector<KvDbObjectId>& ids, ZevaUiOutputMap& outputMap);
    /// The drawing's current display configuration open for read, or null.
    static QelDbDispRepConfig* openDisplayConfiguration(KvDbDatabase* db);
    /// The set the current configuration gives the current view direction, open for read. 15
    /// without a configuration.
    [[nodiscard]] static Korv::ErrorStatus openViewDisplaySet(KvDbDatabase* db, QelDbDispRepSet*& set);
    /// Whether the current view's set holds a representation of exactly the class.
    static bool isShownInView(const KvRxClass* objectClass, KvDbDatabase* db);
    /// Whether an object on a neglected layer has a part (a tied object of its anchor, or an
    /// entity a dimension group is shown by) on a layer that is not neglected.
    bool hasPartsOffNeglectedLayers(const KvDbObject* object) const;

    // ---- block explode --------------------------------------------------------------------
    /// The name of the block an explode builds in the source drawing for the time of one call.
    static constexpr const wchar_t* kTemporaryBlockName = L"$ZevaExplodeTmp$";
    /// Explodes the objects of a block definition of `source` into the same-named block of
    /// `target`: through a temporary block cloned over, dimensions re-linked to the target's
    /// records through idMapping. A block without objects to explode is not touched (0). eBadInput for a
    /// missing drawing or id, eWrongClass for a record that is no block definition; on a failure the
    /// temporary block is erased and nothing produced is left outside a drawing.
    [[nodiscard]] Korv::ErrorStatus explodeBlock(KvDbDatabase* source, KvDbDatabase* target, KvDbObjectId block);
    /// One block per converted object of the output map, named by its class (without the
    /// framework prefixes) and handle, made unique with "_1", "_2"...; an object without a
    /// reference point of its own keeps the drawing's coordinates in a block placed at the origin.
    /// A null drawing: the working one (eNoDrawing without).
    [[nodiscard]] Korv::ErrorStatus createObjectBlocks(KvDbDatabase* target, const ZevaUiOutputMap& outputMap,
                                                       ZevaUiObjectBlockMap& objectBlocks);
    /// Places the output into `block` (open for write): with buildingPartsToBlocks each object's
    /// entities into its own block, moved to its reference point, and a reference of that block
    /// into `block`; output of an object without a block goes into `block` as it is. The map is emptied. 15
    /// without a block, eNotFound when it is not open for write.
    [[nodiscard]] Korv::ErrorStatus postObjectBlocks(KvDbBlockTableRecord* block, ZevaUiOutputMap& outputMap,
                                                     ZevaUiObjectBlockMap& objectBlocks);

    // ---- the run ------------------------------------------------------------------------
    /// Runs the settings' mode: 1 in place after a confirmation, 2 a DWG file, 3 a DXF file; other
    /// modes do nothing. Prints the written file or the failure with the host's status text.
    void run();
    /// The whole file conversion; the current drawing is as it was afterwards, also on failure.
    [[nodiscard]] Korv::ErrorStatus runToFile();
    /// A stripped copy of `source` without its building objects and with the source's block
    /// definitions, linetypes, text styles, layers and dimension styles transferred (idMapping
    /// holds the pairs of the last four). `bindCount` counts the external references bound (or
    /// detached) in `source`. eBadInput without a drawing, eInvalidContext when a copy throws; a
    /// table that does not come over (or layers of the copy that cannot be thawed) answers the
    /// first such status and leaves no output.
    [[nodiscard]] Korv::ErrorStatus buildOutputDatabase(KvDbDatabase* source, KvDbDatabase*& output, int& bindCount);
    /// Every block definition with objects to explode of `source` into `output`; prints 10593.
    /// Every block is converted; the first that fails is the result.
    [[nodiscard]] Korv::ErrorStatus explodeBlocks(KvDbDatabase* source, KvDbDatabase* output);
    /// The objects to explode in the block definitions; with `dropEmpty` blocks without any leave
    /// the list.
    int countExplodeObjects(std::vector<KvDbObjectId>& blocks, bool dropEmpty);
    /// The system's sub-dictionaries of the extension dictionaries of the block's entities go.
    [[nodiscard]] Korv::ErrorStatus cleanBlockDictionaries(KvDbObjectId block);
    /// The named-object dictionary's entries of the system's prefixes are emptied and erased (an
    /// entry that is no dictionary stays); the first entry that cannot be erased is the result.
    [[nodiscard]] static Korv::ErrorStatus purgeNamedObjectDictionary(KvDbDatabase* db);
    /// The registered applications other than "KORV..." that nothing references are erased.
    [[nodiscard]] static Korv::ErrorStatus purgeRegApps(KvDbDatabase* db);
    void clearNeglectedLayers() { neglectedLayers.clear(); }
    /// The conversion in place of the working drawing. eNoDrawing without one.
    [[nodiscard]] Korv::ErrorStatus convertInPlace();
    [[nodiscard]] Korv::ErrorStatus convertBlockInPlace(KvDbObjectId block);

    int outputKind = kDxfOrSelection;
    bool convertRooms = false;
    std::set<std::wstring> thawedLayers;
    std::set<std::wstring> unlockedLayers;
    KvDbIdMapping idMapping;
    int objectCount = 0;
    int convertedCount = 0;
    /// The objects the run streamed that drew nothing, by class name: not counted as converted.
    std::map<std::wstring, int> notDrawn;
    /// Prints "N Objekte umgewandelt." and, when some drew nothing, how many of which class.
    void reportConverted() const;
    std::set<std::wstring> neglectedLayers;
    std::map<KvDbEntity*, double> dimensionFactors;
    JnUi2DConversionData settings;
};
