#pragma once
/// \file The drawing database: object table, symbol tables, named-objects
/// dictionary, header variables, summary information, reading and saving.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kvdb/KvCmColor.h"
#include "kvdb/KvDbObject.h"
#include "kvge/KvGePoint2d.h"
#include "kvge/KvGePoint3d.h"

class KvDbSymbolTable;
class KvGeMatrix3d;
class KvDbBlockTable;
class KvDbLayerTable;
class KvDbLinetypeTable;
class KvDbTextStyleTable;
class KvDbDimStyleTable;
class KvDbRegAppTable;
class KvDbViewTable;
class KvDbUCSTable;
class KvDbViewportTable;
class KvDbDictionary;
class KvDbTransactionManager;
class KvDbDatabaseSummaryInfo;
class KvDbIdMapping;
class KvDbLayerStateManager;
struct KvDbDatabaseImp;

/// Windows sharing modes for readDwgFile.
#ifndef _SH_DENYRW
#define _SH_DENYRW 0x10
#define _SH_DENYWR 0x20
#define _SH_DENYRD 0x30
#define _SH_DENYNO 0x40
#endif

namespace KvDb {
/// Open modes of readDwgFile in its second form.
enum OpenFileMode {
    kForReadAndReadShare = 1,
    kForReadAndWriteNoShare = 2,
    kForReadAndAllShare = 3,
    kTryForReadShare = 4
};
} // namespace KvDb

class KV_EXPORT KvDbDatabase : public KvRxObject {
public:
    KV_DECLARE_MEMBERS(KvDbDatabase);
    /// With `buildDefaultDrawing` the database gets its tables, model and paper
    /// space, layer "0", the standard linetypes and text style and the
    /// named-objects dictionary; without it the database waits for readDwgFile.
    /// `noDocument` marks a side database that no document will own.
    explicit KvDbDatabase(bool buildDefaultDrawing = true, bool noDocument = false);
    ~KvDbDatabase() override;

    // ---- files ------------------------------------------------------------------
    /// Reads a drawing file (Windows-form or native path) into an empty database.
    /// `shareMode` is one of _SH_DENYRW, _SH_DENYWR, _SH_DENYRD, _SH_DENYNO and
    /// holds for as long as the database keeps the file. Statuses: 76 file not
    /// found, 411 a folder, 72 access refused (another database holds it
    /// incompatibly), 364 not a drawing file, 358 damaged file (nothing is read),
    /// 20 the database is not empty. Objects whose data cannot be read are kept
    /// as proxies. Temporary files that killed saves of it left beside it are removed.
    [[nodiscard]] Korv::ErrorStatus readDwgFile(const wchar_t* fileName, int shareMode = _SH_DENYWR,
                                                bool allowCPConversion = false, const wchar_t* password = nullptr);
    [[nodiscard]] Korv::ErrorStatus readDwgFile(const wchar_t* fileName, KvDb::OpenFileMode mode,
                                                bool allowCPConversion = false, const wchar_t* password = nullptr);
    /// Releases the file kept since readDwgFile (its share mode ends).
    [[nodiscard]] Korv::ErrorStatus closeInput(bool closeFile = true);
    /// Writes the drawing atomically (kvdb/KvDbAtomicFile.h): a temporary file
    /// beside the target is written and synced, then renamed over the target.
    /// With `makeBackup` an existing target also becomes "<name>.bak" (a hard
    /// link, so the target never goes missing). A failed save leaves the old
    /// file; 411 when the target is a folder.
    [[nodiscard]] Korv::ErrorStatus saveAs(const wchar_t* fileName, bool makeBackup = false,
                                           KvDb::DwgVersion version = KvDb::kDHL_Current);
    [[nodiscard]] Korv::ErrorStatus saveAs(const wchar_t* fileName, KvDb::DwgVersion version) {
        return saveAs(fileName, false, version);
    }
    /// A copy of the whole drawing in a new database (the caller owns it; no file name, not
    /// modified): every record, object and header value as a save and a read would carry them.
    /// This drawing keeps its file name and modified state. 3 for a drawing that cannot be
    /// written; the write or read status otherwise (the copy is then null).
    [[nodiscard]] Korv::ErrorStatus wblock(KvDbDatabase*& copy);
    /// Writes the drawing as ASCII DXF (HEADER, CLASSES, TABLES, BLOCKS, ENTITIES,
    /// OBJECTS), atomically like saveAs. Every object carries its filed data, so a
    /// DXF file written here reads back with the same objects and handles.
    /// A version up to kDHL_1009 (16) writes the oldest form: HEADER, TABLES
    /// (LTYPE, LAYER, STYLE), BLOCKS and ENTITIES only, old-style polylines, no
    /// handles and no filed data; entities without a form of that version are
    /// exploded one level, and left out (with a warning) when that fails.
    /// Later versions name themselves in $ACADVER (23 AC1015, 25 AC1018, 27 AC1021,
    /// 29 AC1024, 31 AC1027, 33 AC1032); from AC1021 on the file is UTF-8, before
    /// in the drawing's code page. Without a version the file is AC1015, as it
    /// always was. Every version carries $EXTMIN/$EXTMAX of model space.
    [[nodiscard]] Korv::ErrorStatus dxfOut(const wchar_t* fileName, int precision = 16,
                                           KvDb::DwgVersion version = KvDb::kDHL_1015);
    /// Reads an ASCII DXF file into an empty database (made without the default
    /// drawing). A file written elsewhere is read as far as it is sound: the
    /// entities the host knows come in through their DXF form, unknown ones are
    /// reported and left out, damaged groups and missing section ends are reported;
    /// the messages go to `logFileName` when given and to dxfInMessages(). Statuses:
    /// 76 file not found, 20 database not empty, 364 not a DXF file (nothing read).
    [[nodiscard]] Korv::ErrorStatus dxfIn(const wchar_t* fileName, const wchar_t* logFileName = nullptr);
    /// The report of the last dxfIn, or of the last drawing-file read (the blocks it
    /// repaired, see kvdb::repairBlockNesting).
    const std::vector<std::wstring>& dxfInMessages() const;
    /// The drawing's file name: eOk once the database was read from or saved to
    /// a file or was named by its document; 2 (not applicable) otherwise, with "".
    [[nodiscard]] Korv::ErrorStatus getFilename(const wchar_t*& fileName) const;
    const std::wstring& filename() const;
    /// Host: names a drawing that has no file yet (a new document's drawing).
    void setFilename(const wchar_t* fileName);
    /// The drawing file this drawing stems from, as its header records it (header variable
    /// "ORIGFILENAME", which the automatic save writes into its "*.sv$" file); filename()
    /// when none is recorded.
    std::wstring originalFileName() const;
    /// Records the drawing an automatic save is made from (filed with the drawing).
    [[nodiscard]] Korv::ErrorStatus setOriginalFileName(const wchar_t* fileName);
    /// The save-format code the drawing was read with (kDHL_Current for a new one).
    KvDb::DwgVersion originalFileVersion() const;
    /// The release text of the program that wrote the file ("" for a new drawing).
    const std::wstring& originalFileSavedByRelease() const;
    /// Host and tests: overrides the version read from the file.
    void setOriginalFileVersion(KvDb::DwgVersion version);
    /// True when the drawing was written by a newer release than this host.
    bool isFutureDrawing() const { return originalFileVersion() > KvDb::kDHL_Current; }
    /// Objects kept as proxies when the drawing was read.
    int numberOfProxies() const;

    // ---- objects ----------------------------------------------------------------
    /// Adds an object (not yet in a database) owned by the database itself.
    [[nodiscard]] Korv::ErrorStatus addKvDbObject(KvDbObjectId& id, KvDbObject* obj);
    [[nodiscard]] Korv::ErrorStatus addKvDbObject(KvDbObject* obj) {
        KvDbObjectId id;
        return addKvDbObject(id, obj);
    }
    /// The identifier of a handle; with `createIfNotFound` a stub is made for an
    /// unused handle (and the handle seed raised above it).
    [[nodiscard]] Korv::ErrorStatus getKvDbObjectId(KvDbObjectId& id, bool createIfNotFound, const KvDbHandle& handle,
                                                    uint32_t xRefId = 0);
    KvDbHandle handseed() const;
    /// Every identifier of the database in handle order (erased ones included).
    KvDbObjectIdArray allObjectIds() const;

    // ---- clone -------------------------------------------------------------------
    /// Copies the objects (all of one database) under `owner` (a block table record
    /// for entities, a dictionary for objects, which keep their keys), following
    /// ownership: what an object owns (extension dictionary, dictionary entries,
    /// vertices ...) is copied with it. Every reference among the copied objects
    /// is translated through `idMap`. Between two drawings the symbol records the
    /// copies use (layers, linetypes, text styles, blocks of references) are
    /// mapped onto the destination's records of the same name, or copied into
    /// its tables when it has none. Context kDcCopy. Statuses: 3 empty list or
    /// mixed databases, 52 the owner is not in this database, 46 an entity under
    /// a non-block owner.
    [[nodiscard]] Korv::ErrorStatus deepCloneObjects(const KvDbObjectIdArray& objectIds, const KvDbObjectId& owner,
                                                     KvDbIdMapping& idMap, bool deferXlation = false);
    /// As deepCloneObjects (context kDcWblkObjects; a mapping of a write-block, context
    /// kDcWblock, keeps its context); a symbol record or dictionary
    /// entry of the same name in this database is ignored (the source maps onto
    /// it: kDrcIgnore, kDrcNotApplicable, kDrcUnmangleName), replaced (its data
    /// taken from the source: kDrcReplace) or the copy gets the name "$0$<name>"
    /// (kDrcMangleName, kDrcXrefMangleName).
    [[nodiscard]] Korv::ErrorStatus wblockCloneObjects(const KvDbObjectIdArray& objectIds, const KvDbObjectId& owner,
                                                       KvDbIdMapping& idMap, KvDb::DuplicateRecordCloning drc,
                                                       bool deferXlation = false);

    // ---- insert ---------------------------------------------------------------------
    // The source's records come along: every layer, linetype, text style, dimension style,
    // registered application, view, UCS and block definition other than a layout's (external
    // references included) for the two model-space forms, the records its entities use for the
    // block form; records of a name this drawing has are kept, and the source's map onto them.
    // The two model-space forms also bring the entries of the source's named-objects dictionary
    // that this drawing lacks (a dictionary both hold is filled entry by entry); layouts, the
    // viewport table and the header stay this drawing's. The source is never changed, whatever
    // `preserveSourceDatabase` says. Statuses: 3 no source, or the source is this drawing; 24 an
    // invalid block name; 23 a block name this drawing has; 22 no source block of that name;
    // otherwise the clone's.
    /// The source's model space as a new block definition `blockName`, its base point the
    /// source's INSBASE.
    [[nodiscard]] Korv::ErrorStatus insert(KvDbObjectId& blockId, const wchar_t* blockName, KvDbDatabase* source,
                                           bool preserveSourceDatabase = true);
    /// The source's block `sourceBlockName` as the block `destinationBlockName`. A layout block
    /// of the source gives a new layout here (a "*Paper_SpaceN" block, whatever the destination
    /// name): named as the source's layout, or "LayoutN" (first free N) when that name is taken
    /// or the source block has no layout; it comes last among the tabs. The model space is not
    /// inserted this way (2).
    [[nodiscard]] Korv::ErrorStatus insert(KvDbObjectId& blockId, const wchar_t* sourceBlockName,
                                           const wchar_t* destinationBlockName, KvDbDatabase* source,
                                           bool preserveSourceDatabase = true);
    /// The source's model-space entities straight into this drawing's model space, transformed.
    [[nodiscard]] Korv::ErrorStatus insert(const KvGeMatrix3d& xform, KvDbDatabase* source,
                                           bool preserveSourceDatabase = true);

    // ---- tables and dictionaries ----------------------------------------------------
    KvDbObjectId blockTableId() const;
    KvDbObjectId layerTableId() const;
    KvDbObjectId linetypeTableId() const;
    KvDbObjectId textStyleTableId() const;
    KvDbObjectId dimStyleTableId() const;
    KvDbObjectId regAppTableId() const;
    KvDbObjectId viewTableId() const;
    KvDbObjectId UCSTableId() const;
    KvDbObjectId viewportTableId() const;
    KvDbObjectId namedObjectsDictionaryId() const;
    [[nodiscard]] Korv::ErrorStatus getBlockTable(KvDbBlockTable*& table, KvDb::OpenMode mode = KvDb::kForRead) const;
    [[nodiscard]] Korv::ErrorStatus getLayerTable(KvDbLayerTable*& table, KvDb::OpenMode mode = KvDb::kForRead) const;
    [[nodiscard]] Korv::ErrorStatus getLinetypeTable(KvDbLinetypeTable*& table,
                                                     KvDb::OpenMode mode = KvDb::kForRead) const;
    [[nodiscard]] Korv::ErrorStatus getTextStyleTable(KvDbTextStyleTable*& table,
                                                      KvDb::OpenMode mode = KvDb::kForRead) const;
    [[nodiscard]] Korv::ErrorStatus getDimStyleTable(KvDbDimStyleTable*& table,
                                                     KvDb::OpenMode mode = KvDb::kForRead) const;
    /// The symbol table whose records are of exactly `recordClass` (the text style
    /// record class gives the text style table ...): 3 null class, 46 a class that
    /// is no symbol-table record class; else the open status.
    [[nodiscard]] Korv::ErrorStatus getSymbolTable(KvDbSymbolTable*& table, KvRxClass* recordClass,
                                                   KvDb::OpenMode mode = KvDb::kForRead) const;
    [[nodiscard]] Korv::ErrorStatus getRegAppTable(KvDbRegAppTable*& table, KvDb::OpenMode mode = KvDb::kForRead) const;
    [[nodiscard]] Korv::ErrorStatus getViewTable(KvDbViewTable*& table, KvDb::OpenMode mode = KvDb::kForRead) const;
    [[nodiscard]] Korv::ErrorStatus getUCSTable(KvDbUCSTable*& table, KvDb::OpenMode mode = KvDb::kForRead) const;
    [[nodiscard]] Korv::ErrorStatus getViewportTable(KvDbViewportTable*& table,
                                                     KvDb::OpenMode mode = KvDb::kForRead) const;
    [[nodiscard]] Korv::ErrorStatus getNamedObjectsDictionary(KvDbDictionary*& dict,
                                                              KvDb::OpenMode mode = KvDb::kForRead) const;
    /// Model space block record.
    KvDbObjectId modelSpaceId() const;
    KvDbObjectId paperSpaceId() const;
    KvDbObjectId currentSpaceId() const { return modelSpaceId(); }
    /// Loads one linetype of a linetype file ("*NAME,description" followed by an
    /// "A,dash,..." line; names compare without regard to case; text and shape
    /// elements in brackets are left out) into the linetype table. The file is
    /// looked up through kvdbHostApplicationServices()->findFile. Statuses: 3
    /// empty arguments, 37 file not found, 162 (eUndefinedLinetype) the file has
    /// no linetype of that name, 150 its definition is damaged, 23 the drawing
    /// has the linetype already (left as it is); the table is unchanged on failure.
    [[nodiscard]] Korv::ErrorStatus loadLineTypeFile(const wchar_t* ltName, const wchar_t* fileName);
    /// Leaves in `ids` only the objects that can be purged: erased, referenced
    /// (by a pointer of a live object, or as the current layer or text style) and
    /// standard records ("0", "Defpoints", "ByLayer", "ByBlock", "Continuous",
    /// "Standard", model and paper space), records of external references and
    /// objects of other databases are taken out. 52 when an id belongs to another
    /// database (ids unchanged).
    [[nodiscard]] Korv::ErrorStatus purge(KvDbObjectIdArray& ids) const;
    /// The objects the object points at through the identifiers it files (soft
    /// and hard pointers), each once, in the order filed; read whatever the
    /// object's open state. An entity's layer and linetype are left out. 52 for
    /// an object of another database, 80 for an erased one.
    [[nodiscard]] Korv::ErrorStatus storedReferences(const KvDbObjectId& object, KvDbObjectIdArray& ids) const;
    KvDbObjectId byLayerLinetype() const;
    KvDbObjectId byBlockLinetype() const;
    KvDbObjectId continuousLinetype() const;

    // ---- header variables ---------------------------------------------------------
    /// 0 imperial, 1 metric.
    KvDb::MeasurementValue measurement() const;
    [[nodiscard]] Korv::ErrorStatus setMeasurement(KvDb::MeasurementValue value);
    /// Insertion units (0 none, 1 inch, 2 foot, 4 millimetre, 5 centimetre, 6 metre ...).
    int insunits() const;
    [[nodiscard]] Korv::ErrorStatus setInsunits(int units);
    int lunits() const;
    [[nodiscard]] Korv::ErrorStatus setLunits(int units);
    int luprec() const;
    [[nodiscard]] Korv::ErrorStatus setLuprec(int precision);
    KvDbObjectId clayer() const;
    [[nodiscard]] Korv::ErrorStatus setClayer(KvDbObjectId layer);
    KvDbObjectId textstyle() const;
    [[nodiscard]] Korv::ErrorStatus setTextstyle(KvDbObjectId style);
    /// Where new hatches start their pattern when HPORIGINMODE names no corner: the header
    /// variable "HPORIGIN" ("x,y"), (0, 0) when it is missing or unreadable.
    KvGePoint2d hpOrigin() const;
    [[nodiscard]] Korv::ErrorStatus setHpOrigin(const KvGePoint2d& origin);
    int dwgCodePage() const;
    /// The drawing settings of kvdb/KvDbHeaderVars.def (dimaso … elevation), each with its own
    /// getter and setter: filed with the drawing, carried by wblock, written to DXF under their
    /// DXF names and read back from them. A value never set reads as the table's default.
    /// Setters refuse a real or point that is not finite (eOutOfRange) and tell the reactors.
#define KVDB_HEADER_VAR(getter, setter, Type, name, dxfCode, inR12, initial)                                           \
    Type getter() const;                                                                                               \
    [[nodiscard]] Korv::ErrorStatus setter(Type value);
#include "kvdb/KvDbHeaderVars.def"
#undef KVDB_HEADER_VAR
    /// Header variables that have no typed accessor, kept by name so that a
    /// drawing saves with all it was read with. Values are text.
    [[nodiscard]] Korv::ErrorStatus getHeaderVar(const wchar_t* name, std::wstring& value) const;
    [[nodiscard]] Korv::ErrorStatus setHeaderVar(const wchar_t* name, const wchar_t* value);
    std::vector<std::pair<std::wstring, std::wstring>> headerVars() const;

    /// Changed since it was read or saved.
    bool isModified() const;
    void setModified(bool modified);

    // ---- layouts --------------------------------------------------------------------
    /// The active layout: "Model" for the model space (the default) or a layout's name.
    /// The layouts live for the session; they are not filed.
    std::wstring activeLayoutName() const;
    void setActiveLayoutName(const wchar_t* name);
    /// A layout's custom print scale, numerator : denominator. False (values unchanged) for a
    /// layout the drawing does not know: every name given a scale or made active is known,
    /// "Model" always (scale 1 : 1 until set).
    bool layoutPrintScale(const wchar_t* layout, double& numerator, double& denominator) const;
    void setLayoutPrintScale(const wchar_t* layout, double numerator, double denominator);
    /// The viewport entity a layout tab works in (null: its paper space); session only.
    KvDbObjectId currentViewportId() const;
    void setCurrentViewportId(const KvDbObjectId& id);
    /// The drawing's named layer states (owned by the drawing).
    KvDbLayerStateManager* getLayerStateManager();

    // ---- undo -----------------------------------------------------------------------
    /// Undo works by recorded states. While recording is on (the default for a
    /// database with a document; off for side databases) and an undo group is open,
    /// the first write open of an object inside the group records the state it had
    /// before, an append records the new object and an erasure or un-erasure records
    /// the state before it. Nothing is recorded while no group is open.
    bool undoRecording() const;
    void setUndoRecording(bool on);
    void disableUndoRecording(bool disable) { setUndoRecording(!disable); }
    /// Opens a group (the editor opens one per command, named by the command).
    /// Nested begin/end pairs count: only the outermost pair makes a group.
    [[nodiscard]] Korv::ErrorStatus beginUndoGroup(const wchar_t* name = nullptr);
    /// Closes a group; a group that recorded nothing is dropped. 83 (not open)
    /// without an open group.
    [[nodiscard]] Korv::ErrorStatus endUndoGroup();
    /// Depth of the open begin/end pairs (0: no group open).
    int undoGroupDepth() const;
    /// Closed groups that can still be undone, most recent last.
    int numUndoGroups() const;
    /// The name of the `fromLast`-th group counted from the most recent (0).
    std::wstring undoGroupName(int fromLast = 0) const;
    /// Undoes the last `count` groups, most recent first: modified objects get
    /// their recorded state back (objectModified), erased ones are un-erased
    /// (objectErased(…, false)), appended ones are erased (objectErased(…, true)),
    /// un-erased ones erased again. An open group is closed first. Statuses:
    /// 15 (nothing there) when no group is left; 72 when an object the group
    /// touched is open for write (nothing is undone); 3 for count < 1.
    /// `undone` (optional) receives the number of groups undone.
    [[nodiscard]] Korv::ErrorStatus undo(int count = 1, int* undone = nullptr);
    /// Undoes what the open group recorded so far and keeps it open at its depth, so that what
    /// follows is recorded in it again (U inside a running command). 15 when no group is open or
    /// it recorded nothing; 72 when an object it touched is open for write (nothing is undone).
    [[nodiscard]] Korv::ErrorStatus undoOpenGroup();
    /// A mark between groups (UNDO MARK); undoBack undoes the groups after the
    /// last mark and removes the mark, or every group when there is no mark.
    [[nodiscard]] Korv::ErrorStatus setUndoMark();
    [[nodiscard]] Korv::ErrorStatus undoBack(int* undone = nullptr);
    /// Forgets every recorded group (a drawing read from a file starts empty).
    void clearUndo();

    // ---- reactors and transactions ---------------------------------------------------
    void addReactor(KvDbDatabaseReactor* reactor) const;
    void removeReactor(KvDbDatabaseReactor* reactor) const;
    KvDbTransactionManager* transactionManager() const;

    // Host internals.
    KvDbDatabaseImp* imp() const { return mImp.get(); }
    const std::vector<KvDbDatabaseReactor*>& reactors() const;
    /// True for a database made without a document (side databases).
    bool noDocument() const;
    /// A number no other database of the process has had or will have: tells a
    /// new database apart from a deleted one that lived at the same address.
    uint64_t serialNumber() const;

private:
    std::unique_ptr<KvDbDatabaseImp> mImp;
    KvDbDatabase(const KvDbDatabase&) = delete;
    KvDbDatabase& operator=(const KvDbDatabase&) = delete;
};

/// What a status of readDwgFile or saveAs means for the user: 76 and 72 name
/// the drawing file's trouble (their general texts speak of opens), every
/// other status its general text (korvErrorStatusText).
KV_EXPORT const wchar_t* kvdbFileStatusText(Korv::ErrorStatus es);

/// The standard visual styles a new drawing of the platform carries: the dictionary
/// "KORV_VISUALSTYLE" of the named objects with "2dWireframe", "Wireframe", "Hidden", "Realistic"
/// and "Conceptual" (empty records; the host draws no visual style). New drawings of the host do
/// not get it by themselves (it would move every handle of their objects); copies made to stand
/// for another program's drawing call this. 23 when the drawing has the dictionary (left as it
/// is), 3 without a drawing.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus kvdbAddDefaultVisualStyles(KvDbDatabase* db);
