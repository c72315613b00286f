#pragma once
/// \file Symbol tables (blocks, layers, linetypes, text styles, dimension styles,
/// registered applications, views, UCS, viewports) and their records.
///
/// Names compare without regard to case. getAt: 22 for a missing name; an
/// erased record counts as missing unless erased records are asked for.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kvdb/KvCmColor.h"
#include "kvdb/KvDbObject.h"
#include "kvge/KvGePoint2d.h"

class KvDbEntity;
class KvDbSymbolTableRecord;
class KvDbSymbolTableIterator;
class KvDbBlockTableRecordIterator;
struct KvDbSymbolTableImp;

class KV_EXPORT KvDbSymbolTable : public KvDbObject {
public:
    KV_DECLARE_MEMBERS(KvDbSymbolTable);
    ~KvDbSymbolTable() override;

    [[nodiscard]] Korv::ErrorStatus getAt(const wchar_t* name, KvDbSymbolTableRecord*& rec, KvDb::OpenMode mode,
                                          bool openErased = false) const;
    [[nodiscard]] Korv::ErrorStatus getAt(const wchar_t* name, KvDbObjectId& id, bool getErased = false) const;
    bool has(const wchar_t* name) const;
    bool has(KvDbObjectId id) const;
    /// Adds a new record (not yet in a database) to the table; needs a write
    /// open. 23 when the name is taken, 24 for an empty or invalid name, 46 for a
    /// record of another table's kind.
    [[nodiscard]] Korv::ErrorStatus add(KvDbSymbolTableRecord* rec);
    [[nodiscard]] Korv::ErrorStatus add(KvDbObjectId& id, KvDbSymbolTableRecord* rec);
    /// A new iterator in the order records were added; the caller deletes it.
    [[nodiscard]] Korv::ErrorStatus newIterator(KvDbSymbolTableIterator*& it, bool atBeginning = true,
                                                bool skipDeleted = true) const;
    int numRecords() const;

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

    /// The record class this table holds.
    virtual KvRxClass* recordClass() const = 0;
    // Host internals.
    KvDbSymbolTableImp* imp() const { return mImp.get(); }
    void renameRecord(const std::wstring& oldName, const std::wstring& newName, KvDbObjectId id);

protected:
    KvDbSymbolTable();

private:
    std::unique_ptr<KvDbSymbolTableImp> mImp;
};

class KV_EXPORT KvDbSymbolTableIterator {
public:
    virtual ~KvDbSymbolTableIterator();
    void start(bool atBeginning = true, bool skipDeleted = true);
    bool done() const;
    void step(bool forward = true, bool skipDeleted = true);
    [[nodiscard]] Korv::ErrorStatus getRecordId(KvDbObjectId& id) const;
    [[nodiscard]] Korv::ErrorStatus getRecord(KvDbSymbolTableRecord*& rec, KvDb::OpenMode mode,
                                              bool openErased = false) const;

    // Host internals.
    explicit KvDbSymbolTableIterator(std::vector<KvDbObjectId> ids, bool skipDeleted);

private:
    void skip(bool forward);
    std::vector<KvDbObjectId> mIds;
    long mPos = 0;
    bool mSkipDeleted = true;
};

class KV_EXPORT KvDbSymbolTableRecord : public KvDbObject {
public:
    KV_DECLARE_MEMBERS(KvDbSymbolTableRecord);
    ~KvDbSymbolTableRecord() override;
    /// A new copy the caller releases with kvutDelString.
    [[nodiscard]] Korv::ErrorStatus getName(wchar_t*& name) const;
    /// Points at the record's own text (valid while the record is open).
    [[nodiscard]] Korv::ErrorStatus getName(const wchar_t*& name) const;
    [[nodiscard]] Korv::ErrorStatus getName(std::wstring& name) const;
    const std::wstring& name() const {
        assertReadEnabled();
        return mName;
    }
    /// 24 for an empty name or one with characters not allowed in symbol names
    /// (< > / \ " : ; ? * = `); "|" is allowed. 23 when the table holds the name.
    [[nodiscard]] Korv::ErrorStatus setName(const wchar_t* name);
    bool isDependent() const {
        assertReadEnabled();
        return mName.find(L'|') != std::wstring::npos;
    }

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

protected:
    KvDbSymbolTableRecord();
    std::wstring mName;
};

#define KVDB_DECLARE_TABLE(TABLE, RECORD)                                                                              \
    class RECORD;                                                                                                      \
    class KV_EXPORT TABLE : public KvDbSymbolTable {                                                                   \
    public:                                                                                                            \
        KV_DECLARE_MEMBERS(TABLE);                                                                                     \
        TABLE();                                                                                                       \
        ~TABLE() override;                                                                                             \
        [[nodiscard]] Korv::ErrorStatus getAt(const wchar_t* name, RECORD*& rec, KvDb::OpenMode mode,                  \
                                              bool openErased = false) const;                                          \
        using KvDbSymbolTable::getAt;                                                                                  \
        KvRxClass* recordClass() const override;                                                                       \
    }

KVDB_DECLARE_TABLE(KvDbBlockTable, KvDbBlockTableRecord);
KVDB_DECLARE_TABLE(KvDbLayerTable, KvDbLayerTableRecord);
KVDB_DECLARE_TABLE(KvDbLinetypeTable, KvDbLinetypeTableRecord);
KVDB_DECLARE_TABLE(KvDbTextStyleTable, KvDbTextStyleTableRecord);
KVDB_DECLARE_TABLE(KvDbDimStyleTable, KvDbDimStyleTableRecord);
KVDB_DECLARE_TABLE(KvDbRegAppTable, KvDbRegAppTableRecord);
KVDB_DECLARE_TABLE(KvDbViewTable, KvDbViewTableRecord);
KVDB_DECLARE_TABLE(KvDbUCSTable, KvDbUCSTableRecord);
KVDB_DECLARE_TABLE(KvDbViewportTable, KvDbViewportTableRecord);

#define KVDB_MODEL_SPACE L"*Model_Space"
#define KVDB_PAPER_SPACE L"*Paper_Space"

/// A block definition; owns its entities in the order they were appended.
class KV_EXPORT KvDbBlockTableRecord : public KvDbSymbolTableRecord {
public:
    KV_DECLARE_MEMBERS(KvDbBlockTableRecord);
    KvDbBlockTableRecord();
    ~KvDbBlockTableRecord() override;

    /// Adds an entity (not yet in a database) to this block and the database;
    /// needs a write open (45).
    [[nodiscard]] Korv::ErrorStatus appendKvDbEntity(KvDbEntity* entity);
    [[nodiscard]] Korv::ErrorStatus appendKvDbEntity(KvDbObjectId& id, KvDbEntity* entity);
    /// A new iterator over the entities (as entityIds, erased ones too unless
    /// `skipDeleted`); the caller deletes it.
    [[nodiscard]] Korv::ErrorStatus newIterator(KvDbBlockTableRecordIterator*& it, bool atBeginning = true,
                                                bool skipDeleted = true) const;
    /// The identifiers of the entities in order (erased ones left out). For a
    /// resolved external reference: the attached drawing's model-space entities
    /// (identifiers of the attached database); for an unresolved or unloaded one none.
    KvDbObjectIdArray entityIds() const;
    bool isLayout() const;
    bool isAnonymous() const {
        assertReadEnabled();
        return !mName.empty() && mName[0] == L'*' && !isLayout();
    }
    bool isFromExternalReference() const {
        assertReadEnabled();
        return !mPathName.empty();
    }
    /// External-reference status (KvDb::XrefStatus, kvdb/KvDbXref.h): 0 for an
    /// ordinary block, 1 resolved, 2 unloaded, 4 file not found, 5 unresolved.
    int xrefStatus() const;
    bool isUnloaded() const {
        assertReadEnabled();
        return mUnloaded;
    }
    /// Marks the record unloaded or not (filed); kvdbUnloadXrefs and
    /// kvdbReloadXrefs also drop or read the attached database.
    [[nodiscard]] Korv::ErrorStatus setIsUnloaded(bool unloaded);
    /// The attached database of a resolved reference, null otherwise.
    KvDbDatabase* xrefDatabase(bool includeUnresolved = false) const;
    /// The block references of this block in its drawing, in block-table and
    /// entity order (erased ones left out). Without `directOnly` the references of
    /// the blocks that hold them follow, outwards (nested references; each once);
    /// `forceValidity` is accepted for callers that pass it and changes nothing.
    [[nodiscard]] Korv::ErrorStatus getBlockReferenceIds(KvDbObjectIdArray& ids, bool directOnly = true,
                                                         bool forceValidity = false) const;
    const std::wstring& pathName() const {
        assertReadEnabled();
        return mPathName;
    }
    [[nodiscard]] Korv::ErrorStatus setPathName(const wchar_t* path);
    /// Origin of the block as three doubles.
    const double* originXYZ() const {
        assertReadEnabled();
        return mOrigin;
    }
    void setOriginXYZ(double x, double y, double z);
    [[nodiscard]] Korv::ErrorStatus getComments(std::wstring& text) const {
        text = mComments;
        return Korv::eOk;
    }
    [[nodiscard]] Korv::ErrorStatus setComments(const wchar_t* text);

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    [[nodiscard]] Korv::ErrorStatus subErase(bool erasing) override;

    // Host internals.
    std::vector<KvDbObjectId>& ownedEntities() { return mEntities; }
    const std::vector<KvDbObjectId>& ownedEntities() const {
        assertReadEnabled();
        return mEntities;
    }

private:
    std::vector<KvDbObjectId> mEntities;
    std::wstring mPathName, mComments;
    double mOrigin[3] = {0, 0, 0};
    bool mUnloaded = false;
};

class KV_EXPORT KvDbBlockTableRecordIterator {
public:
    virtual ~KvDbBlockTableRecordIterator();
    void start(bool atBeginning = true, bool skipDeleted = true);
    bool done() const;
    void step(bool forward = true, bool skipDeleted = true);
    [[nodiscard]] Korv::ErrorStatus getEntityId(KvDbObjectId& id) const;
    [[nodiscard]] Korv::ErrorStatus getEntity(KvDbEntity*& entity, KvDb::OpenMode mode, bool openErased = false) const;

    // Host internals.
    explicit KvDbBlockTableRecordIterator(std::vector<KvDbObjectId> ids, bool skipDeleted);

private:
    void skip(bool forward);
    std::vector<KvDbObjectId> mIds;
    long mPos = 0;
    bool mSkipDeleted = true;
};

class KV_EXPORT KvDbLayerTableRecord : public KvDbSymbolTableRecord {
public:
    KV_DECLARE_MEMBERS(KvDbLayerTableRecord);
    KvDbLayerTableRecord();
    ~KvDbLayerTableRecord() override;
    bool isOff() const {
        assertReadEnabled();
        return mOff;
    }
    void setIsOff(bool v);
    bool isFrozen() const {
        assertReadEnabled();
        return mFrozen;
    }
    [[nodiscard]] Korv::ErrorStatus setIsFrozen(bool v);
    bool isLocked() const {
        assertReadEnabled();
        return mLocked;
    }
    void setIsLocked(bool v);
    bool isPlottable() const {
        assertReadEnabled();
        return mPlottable;
    }
    [[nodiscard]] Korv::ErrorStatus setIsPlottable(bool v);
    /// Frozen in viewports made from now on.
    bool VPDFLT() const {
        assertReadEnabled();
        return mVPDFLT;
    }
    void setVPDFLT(bool v);
    /// Colour index 1-255 (negative while the layer is off in some hosts; here
    /// the off flag is separate); a true colour answers its nearest index.
    int colorIndex() const {
        assertReadEnabled();
        return mColor.colorIndex();
    }
    /// Indexes outside 1..255 are ignored.
    void setColorIndex(int index);
    const KvCmColor& color() const {
        assertReadEnabled();
        return mColor;
    }
    /// By layer and by block are no layer colours: 3, the colour unchanged.
    [[nodiscard]] Korv::ErrorStatus setColor(const KvCmColor& color);
    /// The plot style's name ("" for the drawing's default).
    const std::wstring& plotStyleName() const {
        assertReadEnabled();
        return mPlotStyle;
    }
    [[nodiscard]] Korv::ErrorStatus setPlotStyleName(const wchar_t* name);
    /// A layer of an external reference ("xref|name") whose drawing is attached
    /// and read; false for the drawing's own layers.
    bool isResolved() const;
    KvDbObjectId linetypeObjectId() const {
        assertReadEnabled();
        return mLinetype;
    }
    void setLinetypeObjectId(KvDbObjectId id);
    int lineWeight() const {
        assertReadEnabled();
        return mLineWeight;
    }
    [[nodiscard]] Korv::ErrorStatus setLineWeight(int weight);
    const std::wstring& description() const {
        assertReadEnabled();
        return mDescription;
    }
    [[nodiscard]] Korv::ErrorStatus setDescription(const wchar_t* text);

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    bool mOff = false, mFrozen = false, mLocked = false, mPlottable = true, mVPDFLT = false;
    KvCmColor mColor = [] {
        KvCmColor c;
        kv::setConstantColorIndex<7>(c);
        return c;
    }();
    std::wstring mPlotStyle;
    int mLineWeight = -3;
    KvDbObjectId mLinetype;
    std::wstring mDescription;
};

class KV_EXPORT KvDbLinetypeTableRecord : public KvDbSymbolTableRecord {
public:
    KV_DECLARE_MEMBERS(KvDbLinetypeTableRecord);
    KvDbLinetypeTableRecord();
    ~KvDbLinetypeTableRecord() override;
    const std::wstring& comments() const {
        assertReadEnabled();
        return mComments;
    }
    [[nodiscard]] Korv::ErrorStatus setComments(const wchar_t* text);
    double patternLength() const {
        assertReadEnabled();
        return mPatternLength;
    }
    void setPatternLength(double v);
    int numDashes() const {
        assertReadEnabled();
        return static_cast<int>(mDashes.size());
    }
    double dashLengthAt(int i) const {
        assertReadEnabled();
        return mDashes.at(static_cast<size_t>(i));
    }
    void setNumDashes(int n);
    void setDashLengthAt(int i, double v);

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    std::wstring mComments;
    double mPatternLength = 0;
    std::vector<double> mDashes;
};

/// The fonts the stand-in host has: its shape fonts and the usual TrueType
/// fonts of a workstation (any case); any other name must be a path with a
/// folder that names an existing file.
KV_EXPORT bool kvdbIsKnownFont(const std::wstring& name);

class KV_EXPORT KvDbTextStyleTableRecord : public KvDbSymbolTableRecord {
public:
    KV_DECLARE_MEMBERS(KvDbTextStyleTableRecord);
    KvDbTextStyleTableRecord();
    ~KvDbTextStyleTableRecord() override;
    [[nodiscard]] Korv::ErrorStatus fileName(const wchar_t*& name) const {
        name = mFileName.c_str();
        return Korv::eOk;
    }
    [[nodiscard]] Korv::ErrorStatus setFileName(const wchar_t* name);
    double textSize() const {
        assertReadEnabled();
        return mTextSize;
    }
    void setTextSize(double v);
    double xScale() const {
        assertReadEnabled();
        return mXScale;
    }
    void setXScale(double v);
    double obliquingAngle() const {
        assertReadEnabled();
        return mOblique;
    }
    void setObliquingAngle(double v);
    /// Whether the style holds shapes rather than a font, and whether its texts run top down.
    bool isShapeFile() const {
        assertReadEnabled();
        return mShapeFile;
    }
    void setIsShapeFile(bool on) {
        assertWriteEnabled();
        mShapeFile = on;
    }
    bool isVertical() const {
        assertReadEnabled();
        return mVertical;
    }
    void setIsVertical(bool on) {
        assertWriteEnabled();
        mVertical = on;
    }
    /// The font by typeface (empty: the style's font file only) with its bold and italic flags,
    /// character set and pitch and family.
    [[nodiscard]] Korv::ErrorStatus setFont(const wchar_t* typeface, bool bold, bool italic, int charset = 0,
                                            int pitchAndFamily = 0);
    [[nodiscard]] Korv::ErrorStatus font(std::wstring& typeface, bool& bold, bool& italic, int& charset,
                                         int& pitchAndFamily) const;

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    std::wstring mFileName;
    double mTextSize = 0, mXScale = 1, mOblique = 0;
    std::wstring mTypeface;
    bool mBold = false, mItalic = false;
    int mCharset = 0, mPitchAndFamily = 0;
    bool mShapeFile = false, mVertical = false;
};

/// Records that carry a name only (dimension styles, registered applications,
/// views, UCS, viewports) until modules need more of them.
#define KVDB_DECLARE_PLAIN_RECORD(RECORD)                                                                              \
    class KV_EXPORT RECORD : public KvDbSymbolTableRecord {                                                            \
    public:                                                                                                            \
        KV_DECLARE_MEMBERS(RECORD);                                                                                    \
        RECORD();                                                                                                      \
        ~RECORD() override;                                                                                            \
    }

/// A dimension style: its name and the seven lengths a unit change scales
/// (arrow size, centre mark, dimension-line increment, extension beyond the
/// dimension line, extension-line offset, text gap, text height), filed in the
/// drawing file and in DXF. A style read from another program's DXF file also
/// keeps the groups of its other settings, written back as they came.
class KV_EXPORT KvDbDimStyleTableRecord : public KvDbSymbolTableRecord {
public:
    KV_DECLARE_MEMBERS(KvDbDimStyleTableRecord);
    KvDbDimStyleTableRecord();
    ~KvDbDimStyleTableRecord() override;
    double dimasz() const {
        assertReadEnabled();
        return mLengths[0];
    }
    double dimcen() const {
        assertReadEnabled();
        return mLengths[1];
    }
    double dimdli() const {
        assertReadEnabled();
        return mLengths[2];
    }
    double dimexe() const {
        assertReadEnabled();
        return mLengths[3];
    }
    double dimexo() const {
        assertReadEnabled();
        return mLengths[4];
    }
    double dimgap() const {
        assertReadEnabled();
        return mLengths[5];
    }
    double dimtxt() const {
        assertReadEnabled();
        return mLengths[6];
    }
    [[nodiscard]] Korv::ErrorStatus setDimasz(double v) { return setLength(0, v); }
    [[nodiscard]] Korv::ErrorStatus setDimcen(double v) { return setLength(1, v); }
    [[nodiscard]] Korv::ErrorStatus setDimdli(double v) { return setLength(2, v); }
    [[nodiscard]] Korv::ErrorStatus setDimexe(double v) { return setLength(3, v); }
    [[nodiscard]] Korv::ErrorStatus setDimexo(double v) { return setLength(4, v); }
    [[nodiscard]] Korv::ErrorStatus setDimgap(double v) { return setLength(5, v); }
    [[nodiscard]] Korv::ErrorStatus setDimtxt(double v) { return setLength(6, v); }
    /// The style's dimension text style (null: none of its own). Filed after the DXF groups;
    /// a style filed before it had one reads a null id.
    KvDbObjectId dimtxsty() const {
        assertReadEnabled();
        return mTextStyle;
    }
    /// eWrongClass for an object that is no text style; the null id clears it.
    [[nodiscard]] Korv::ErrorStatus setDimtxsty(KvDbObjectId style);
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

    // Host internals: the DXF groups (code, value) of the settings the style
    // does not model; pointers among them name objects by their handles.
    const std::vector<std::pair<int, std::wstring>>& dxfGroups() const {
        assertReadEnabled();
        return mDxfGroups;
    }
    void setDxfGroups(std::vector<std::pair<int, std::wstring>> groups);

private:
    Korv::ErrorStatus setLength(int index, double v);
    double mLengths[7] = {0.18, 0.09, 0.38, 0.18, 0.0625, 0.09, 0.18};
    std::vector<std::pair<int, std::wstring>> mDxfGroups;
    KvDbObjectId mTextStyle;
};
KVDB_DECLARE_PLAIN_RECORD(KvDbRegAppTableRecord);
KVDB_DECLARE_PLAIN_RECORD(KvDbViewTableRecord);
KVDB_DECLARE_PLAIN_RECORD(KvDbUCSTableRecord);
/// A viewport: its name and the number of sides with which arcs and circles
/// are approximated (100 unless set; not filed).
class KV_EXPORT KvDbViewportTableRecord : public KvDbSymbolTableRecord {
public:
    KV_DECLARE_MEMBERS(KvDbViewportTableRecord);
    KvDbViewportTableRecord();
    ~KvDbViewportTableRecord() override;
    int circleSides() const {
        assertReadEnabled();
        return mCircleSides;
    }
    /// 3 outside 1..20000.
    [[nodiscard]] Korv::ErrorStatus setCircleSides(int sides);
    /// The viewport's sun (a KvDbSun), null while it has none.
    KvDbObjectId sunId() const {
        assertReadEnabled();
        return mSunId;
    }
    [[nodiscard]] Korv::ErrorStatus setSunId(KvDbObjectId id);
    /// The visual style, an entry of the named-objects dictionary's "KORV_VISUALSTYLE"
    /// dictionary; null unless set. Kept for the session like the sides.
    KvDbObjectId visualStyle() const {
        assertReadEnabled();
        return mVisualStyle;
    }
    void setVisualStyle(const KvDbObjectId& style) {
        assertWriteEnabled();
        mVisualStyle = style;
    }
    /// The view the viewport shows: its centre and its height in drawing units (the origin and
    /// 100 unless set), filed after the name; a record filed before it had them reads these.
    KvGePoint2d centerPoint() const {
        assertReadEnabled();
        return mCenter;
    }
    [[nodiscard]] Korv::ErrorStatus setCenterPoint(const KvGePoint2d& centre);
    double height() const {
        assertReadEnabled();
        return mHeight;
    }
    /// eBadInput for a height that is not a positive number.
    [[nodiscard]] Korv::ErrorStatus setHeight(double height);
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    int mCircleSides = 100;
    KvDbObjectId mSunId;
    KvDbObjectId mVisualStyle;
    KvGePoint2d mCenter;
    double mHeight = 100.0;
};
