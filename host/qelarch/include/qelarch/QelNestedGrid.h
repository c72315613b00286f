#pragma once
/// \file The nested grid of grid-assembly styles (window assemblies): a component set of edge,
/// infill and division definitions, grid definitions whose cell and edge assignments place those
/// components, index specifiers that say which cells or edges an assignment covers, and the
/// style-level merges and overrides. Every part binds to a drawing (setDatabaseDefaults, then
/// setToStandard), copies from another of its class and reports its drawing. The style owns
/// what it is given; lists own their entries.
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvArray.h"

class KvDbDatabase;
class KvDbDwgFiler;
class KvGeCurve2d;

/// What every part of the nested grid has: its drawing and the two binding calls.
class KV_EXPORT QelGaObject {
public:
    QelGaObject() = default;
    QelGaObject(const QelGaObject&) = default;
    QelGaObject& operator=(const QelGaObject&) = default;
    virtual ~QelGaObject();
    /// Binds the part to the drawing (first of the two binding calls).
    virtual void setDatabaseDefaults(KvDbDatabase* db) { mDb = db; }
    /// Binds the part to the drawing and gives it the drawing's standard values.
    virtual void setToStandard(KvDbDatabase* db) { mDb = db; }
    /// The drawing the part is bound to; null before binding.
    KvDbDatabase* database() const { return mDb; }
    /// Copies the state of `other`, which must be of the same class (46 otherwise, nothing changed).
    [[nodiscard]] virtual Korv::ErrorStatus copyFrom(const QelGaObject* other) = 0;

protected:
    KvDbDatabase* mDb = nullptr;
};

/// Defines copyFrom by assignment for a class whose copy is deep.
#define QELGA_COPY_FROM(CLASS_NAME)                                                                                    \
    Korv::ErrorStatus copyFrom(const QelGaObject* other) override {                                                    \
        const auto* same = dynamic_cast<const CLASS_NAME*>(other);                                                     \
        if (same == nullptr || typeid(*same) != typeid(*this)) return Korv::eWrongClass;                               \
        if (same != this) *this = *same;                                                                               \
        return Korv::eOk;                                                                                              \
    }

// ---- index specifiers ----

/// Which cells or edges an assignment covers; one of three kinds.
class KV_EXPORT QelIndexSpecifier : public QelGaObject {
public:
    enum Kind { kEdgePosition = 0, kCellPosition = 1, kIndexList = 2 };
    virtual Kind kind() const = 0;
    virtual QelIndexSpecifier* clone() const = 0;
};

/// Four booleans, read one by one and written together as a 4-bit mask (bit 0 the first).
class KV_EXPORT QelEdgePositionSpecifier : public QelIndexSpecifier {
public:
    Kind kind() const override { return kEdgePosition; }
    QelIndexSpecifier* clone() const override { return new QelEdgePositionSpecifier(*this); }
    QELGA_COPY_FROM(QelEdgePositionSpecifier)
    void setToStandard(KvDbDatabase* db) override;
    /// Edge 0 … 3 of the mask; false outside.
    bool edge(int which) const { return which >= 0 && which < 4 && ((mMask >> which) & 1) != 0; }
    /// The mask's low four bits; the others are dropped.
    void setMask(int mask) { mMask = mask & 0x0F; }
    int mask() const { return mMask; }

private:
    int mMask = 0;
};

/// Three booleans.
class KV_EXPORT QelCellPositionSpecifier : public QelIndexSpecifier {
public:
    Kind kind() const override { return kCellPosition; }
    QelIndexSpecifier* clone() const override { return new QelCellPositionSpecifier(*this); }
    QELGA_COPY_FROM(QelCellPositionSpecifier)
    void setToStandard(KvDbDatabase* db) override;
    bool first() const { return mFirst; }
    bool second() const { return mSecond; }
    bool third() const { return mThird; }
    void setFirst(bool on) { mFirst = on; }
    void setSecond(bool on) { mSecond = on; }
    void setThird(bool on) { mThird = on; }

private:
    bool mFirst = false, mSecond = false, mThird = false;
};

/// An explicit cell or edge: the indices from the main grid down.
class KV_EXPORT QelIndexListSpecifier : public QelIndexSpecifier {
public:
    Kind kind() const override { return kIndexList; }
    QelIndexSpecifier* clone() const override { return new QelIndexListSpecifier(*this); }
    QELGA_COPY_FROM(QelIndexListSpecifier)
    void setToStandard(KvDbDatabase* db) override;
    KvArray<int>& indices() { return mIndices; }
    const KvArray<int>& indices() const { return mIndices; }

private:
    KvArray<int> mIndices;
};

// ---- assignments ----

class QelGeNestedGridDef;

/// The edge definition placed on the edges a specifier selects (frame or mullion).
class KV_EXPORT QelGeNgEdgeAssignment : public QelGaObject {
public:
    QelGeNgEdgeAssignment() = default;
    QelGeNgEdgeAssignment(const QelGeNgEdgeAssignment& other);
    QelGeNgEdgeAssignment& operator=(const QelGeNgEdgeAssignment& other);
    ~QelGeNgEdgeAssignment() override;
    QELGA_COPY_FROM(QelGeNgEdgeAssignment)
    QelGeNgEdgeAssignment* clone() const { return new QelGeNgEdgeAssignment(*this); }
    void setToStandard(KvDbDatabase* db) override;
    uint16_t id() const { return mId; }
    void setId(uint16_t id) { mId = id; }
    const std::wstring& name() const { return mName; }
    void setName(const wchar_t* name) { mName = name != nullptr ? name : L""; }
    uint16_t edgeDefId() const { return mEdgeDefId; }
    void setEdgeDefId(uint16_t id) { mEdgeDefId = id; }
    bool flag() const { return mFlag; }
    /// Sets the flag (there is no call that clears it).
    void setFlag() { mFlag = true; }
    /// The specifier; null when it has none.
    QelIndexSpecifier* indexSpecifier() const { return mSpecifier.get(); }
    /// Takes `specifier` (null: none) in place of the one it had. 0.
    [[nodiscard]] Korv::ErrorStatus setIndexSpecifier(QelIndexSpecifier* specifier);

private:
    uint16_t mId = 0, mEdgeDefId = 0;
    std::wstring mName;
    bool mFlag = false;
    std::unique_ptr<QelIndexSpecifier> mSpecifier;
};

/// What a cell assignment's cells are divided by: the division kind names a division
/// definition of the component set by id.
class KV_EXPORT QelGeNgDivisionRef {
public:
    bool isDivisionKind() const { return mIsDivision; }
    uint16_t divisionId() const { return mDivisionId; }
    /// 3 for a reference that is not of the division kind (nothing changed).
    [[nodiscard]] Korv::ErrorStatus setDivisionId(uint16_t id);
    void setDivisionKind(bool on) { mIsDivision = on; }

private:
    bool mIsDivision = true;
    uint16_t mDivisionId = 0;
};

/// The infill, nested grid or emptiness of the cells a specifier selects.
class KV_EXPORT QelGeNgCellAssignment : public QelGaObject {
public:
    QelGeNgCellAssignment();
    QelGeNgCellAssignment(const QelGeNgCellAssignment& other);
    QelGeNgCellAssignment& operator=(const QelGeNgCellAssignment& other);
    ~QelGeNgCellAssignment() override;
    QELGA_COPY_FROM(QelGeNgCellAssignment)
    QelGeNgCellAssignment* clone() const { return new QelGeNgCellAssignment(*this); }
    void setToStandard(KvDbDatabase* db) override;
    uint16_t id() const { return mId; }
    void setId(uint16_t id) { mId = id; }
    const std::wstring& name() const { return mName; }
    void setName(const wchar_t* name) { mName = name != nullptr ? name : L""; }
    uint16_t infillId() const { return mInfillId; }
    /// Places the infill; the cell is no longer empty.
    void setInfillId(uint16_t id);
    bool isEmpty() const { return mEmpty; }
    /// Makes the cells empty (no infill, no nested grid is drawn in them).
    void makeEmpty() { mEmpty = true; }
    QelIndexSpecifier* indexSpecifier() const { return mSpecifier.get(); }
    [[nodiscard]] Korv::ErrorStatus setIndexSpecifier(QelIndexSpecifier* specifier);
    /// The nested grid that fills the cells; null when none.
    QelGeNestedGridDef* nestedGridDef() const { return mNested.get(); }
    /// Takes `grid` (null: none) in place of the one it had. 0.
    [[nodiscard]] Korv::ErrorStatus setNestedGridDef(QelGeNestedGridDef* grid);
    QelGeNgDivisionRef& divisionRef() { return mDivision; }
    const QelGeNgDivisionRef& divisionRef() const { return mDivision; }

private:
    uint16_t mId = 0, mInfillId = 0;
    std::wstring mName;
    bool mEmpty = false;
    std::unique_ptr<QelIndexSpecifier> mSpecifier;
    std::unique_ptr<QelGeNestedGridDef> mNested;
    QelGeNgDivisionRef mDivision;
};

/// An owning list of parts: count, at, remove at, add.
template <class T>
class QelGaList {
public:
    QelGaList() = default;
    QelGaList(const QelGaList& other) { *this = other; }
    QelGaList& operator=(const QelGaList& other) {
        if (this == &other) return *this;
        mItems.clear();
        for (const auto& p : other.mItems) mItems.emplace_back(p ? static_cast<T*>(cloneOf(*p)) : nullptr);
        return *this;
    }
    int count() const { return static_cast<int>(mItems.size()); }
    /// The entry at `i`; null outside the list.
    T* at(int i) const { return i >= 0 && i < count() ? mItems[static_cast<size_t>(i)].get() : nullptr; }
    /// 3 outside the list.
    [[nodiscard]] Korv::ErrorStatus removeAt(int i) {
        if (i < 0 || i >= count()) return Korv::eBadInput;
        mItems.erase(mItems.begin() + i);
        return Korv::eOk;
    }
    /// Takes `item` at the end; 3 for null (the caller keeps nothing then).
    [[nodiscard]] Korv::ErrorStatus add(T* item) {
        if (item == nullptr) return Korv::eBadInput;
        mItems.emplace_back(item);
        return Korv::eOk;
    }
    /// Takes `item` in place of the entry at `i` (which is deleted); 3 outside or for null.
    [[nodiscard]] Korv::ErrorStatus replaceAt(int i, T* item) {
        if (item == nullptr || i < 0 || i >= count()) return Korv::eBadInput;
        mItems[static_cast<size_t>(i)].reset(item);
        return Korv::eOk;
    }
    void clear() { mItems.clear(); }

private:
    static T* cloneOf(const T& item) { return item.clone(); }
    std::vector<std::unique_ptr<T>> mItems;
};

// ---- grid definitions ----

class KV_EXPORT QelGeGridAssemblyDef : public QelGaObject {
public:
    enum Kind { kGrid = 0, kNested = 1, kCustomShape = 2 };
    QelGeGridAssemblyDef();
    QelGeGridAssemblyDef(const QelGeGridAssemblyDef& other);
    QelGeGridAssemblyDef& operator=(const QelGeGridAssemblyDef& other);
    ~QelGeGridAssemblyDef() override;
    QELGA_COPY_FROM(QelGeGridAssemblyDef)
    virtual QelGeGridAssemblyDef* clone() const { return new QelGeGridAssemblyDef(*this); }
    virtual Kind kind() const { return kGrid; }
    /// Binds the definition and its default assignments.
    void setDatabaseDefaults(KvDbDatabase* db) override;
    /// The standard name, and standard default assignments (the lists stay).
    void setToStandard(KvDbDatabase* db) override;

    const std::wstring& name() const { return mName; }
    void setName(const wchar_t* name) { mName = name != nullptr ? name : L""; }
    QelGeNgCellAssignment* defaultCellAssignment() const { return mDefaultCell.get(); }
    /// The default boundary (frame) and interior (mullion) edge assignments.
    QelGeNgEdgeAssignment* defaultBoundaryEdgeAssignment() const { return mDefaultFrame.get(); }
    QelGeNgEdgeAssignment* defaultInteriorEdgeAssignment() const { return mDefaultMullion.get(); }
    /// Take the assignment (null: none) in place of the one they had.
    void setDefaultCellAssignment(QelGeNgCellAssignment* cell) { mDefaultCell.reset(cell); }
    void setDefaultBoundaryEdgeAssignment(QelGeNgEdgeAssignment* edge) { mDefaultFrame.reset(edge); }
    void setDefaultInteriorEdgeAssignment(QelGeNgEdgeAssignment* edge) { mDefaultMullion.reset(edge); }

    QelGaList<QelGeNgEdgeAssignment>& boundaryEdgeAssignments() { return mFrames; }
    QelGaList<QelGeNgEdgeAssignment>& interiorEdgeAssignments() { return mMullions; }
    QelGaList<QelGeNgCellAssignment>& cellAssignments() { return mCells; }
    const QelGaList<QelGeNgEdgeAssignment>& boundaryEdgeAssignments() const { return mFrames; }
    const QelGaList<QelGeNgEdgeAssignment>& interiorEdgeAssignments() const { return mMullions; }
    const QelGaList<QelGeNgCellAssignment>& cellAssignments() const { return mCells; }
    /// The first assignment of the list with that id; null when none.
    static QelGeNgEdgeAssignment* findById(const QelGaList<QelGeNgEdgeAssignment>& list, uint16_t id);

    /// The highest edge-assignment id of this definition and every grid nested in it (defaults
    /// included), at least `start`.
    uint16_t highestEdgeAssignmentId(uint16_t start) const;
    /// The highest cell-assignment id of this definition and every grid nested in it (the
    /// default cells included), at least `start`.
    uint16_t highestCellAssignmentId(uint16_t start) const;

private:
    std::wstring mName;
    std::unique_ptr<QelGeNgCellAssignment> mDefaultCell;
    std::unique_ptr<QelGeNgEdgeAssignment> mDefaultFrame, mDefaultMullion;
    QelGaList<QelGeNgEdgeAssignment> mFrames, mMullions;
    QelGaList<QelGeNgCellAssignment> mCells;
};

/// The grid that fills cells of another grid.
class KV_EXPORT QelGeNestedGridDef : public QelGeGridAssemblyDef {
public:
    QELGA_COPY_FROM(QelGeNestedGridDef)
    QelGeGridAssemblyDef* clone() const override { return new QelGeNestedGridDef(*this); }
    Kind kind() const override { return kNested; }
};

/// One segment of a custom grid outline: a 2D curve the segment owns.
class KV_EXPORT QelGeGridSegment {
public:
    /// Takes `curve` (may be null).
    explicit QelGeGridSegment(KvGeCurve2d* curve = nullptr);
    QelGeGridSegment(const QelGeGridSegment& other);
    QelGeGridSegment& operator=(const QelGeGridSegment& other);
    ~QelGeGridSegment();
    QelGeGridSegment* clone() const { return new QelGeGridSegment(*this); }
    const KvGeCurve2d* curve() const { return mCurve.get(); }

private:
    std::unique_ptr<KvGeCurve2d> mCurve;
};

/// The outline of a custom-shaped grid: its segments in order.
class KV_EXPORT QelGeGridShape : public QelGaObject {
public:
    QELGA_COPY_FROM(QelGeGridShape)
    QelGeGridShape* clone() const { return new QelGeGridShape(*this); }
    QelGaList<QelGeGridSegment>& segments() { return mSegments; }
    const QelGaList<QelGeGridSegment>& segments() const { return mSegments; }

private:
    QelGaList<QelGeGridSegment> mSegments;
};

/// A main grid of the custom-shape kind: a grid definition with an outline.
class KV_EXPORT QelGeCustomGridDef : public QelGeGridAssemblyDef {
public:
    QelGeCustomGridDef();
    QelGeCustomGridDef(const QelGeCustomGridDef& other);
    QelGeCustomGridDef& operator=(const QelGeCustomGridDef& other);
    ~QelGeCustomGridDef() override;
    /// Copies a custom definition, or the grid part of any other grid definition (the shape stays).
    Korv::ErrorStatus copyFrom(const QelGaObject* other) override;
    QelGeGridAssemblyDef* clone() const override { return new QelGeCustomGridDef(*this); }
    Kind kind() const override { return kCustomShape; }
    /// The outline; null when it has none.
    QelGeGridShape* shape() const { return mShape.get(); }
    /// Takes `shape` (null: none).
    void setShape(QelGeGridShape* shape) { mShape.reset(shape); }

private:
    std::unique_ptr<QelGeGridShape> mShape;
};

// ---- definitions of the component set ----

/// A frame or mullion definition.
class KV_EXPORT QelGeNestedGridEdgeDef : public QelGaObject {
public:
    QELGA_COPY_FROM(QelGeNestedGridEdgeDef)
    QelGeNestedGridEdgeDef* clone() const { return new QelGeNestedGridEdgeDef(*this); }
    void setToStandard(KvDbDatabase* db) override;
    uint16_t id = 0;
    std::wstring name;
    bool flag0 = false, flag1 = false, flag2 = false, flag3 = false, flag4 = false;
    double value1 = 0, value2 = 0, value3 = 0, value4 = 0, depth = 0, value6 = 0, width = 0, value8 = 0, value9 = 0,
           value10 = 0, profileValue = 0;
    KvDbObjectId profileId, objectId;
};

/// An infill definition; the object infill places a door or window style.
class KV_EXPORT QelGeNestedGridInfillDef : public QelGaObject {
public:
    QELGA_COPY_FROM(QelGeNestedGridInfillDef)
    virtual QelGeNestedGridInfillDef* clone() const { return new QelGeNestedGridInfillDef(*this); }
    void setToStandard(KvDbDatabase* db) override;
    /// The host's own value of the definition (not settable).
    virtual double value1() const { return 0.0; }
    void getFlags(bool& f1, bool& f2, bool& f3) const {
        f1 = mFlags[0];
        f2 = mFlags[1];
        f3 = mFlags[2];
    }
    void setFlags(bool f1, bool f2, bool f3) {
        mFlags[0] = f1;
        mFlags[1] = f2;
        mFlags[2] = f3;
    }
    uint16_t id = 0;
    std::wstring name;
    double value2 = 0;
    uint32_t code = 0;
    KvDbObjectId objectId;

private:
    bool mFlags[3] = {false, false, false};
};

class KV_EXPORT QelGeNestedGridObjectInfill : public QelGeNestedGridInfillDef {
public:
    QELGA_COPY_FROM(QelGeNestedGridObjectInfill)
    QelGeNestedGridInfillDef* clone() const override { return new QelGeNestedGridObjectInfill(*this); }
    void setToStandard(KvDbDatabase* db) override;
    double value1() const override { return 1.0; }
    KvDbObjectId styleId;
    double styleValue = 0;
};

/// A division definition; six kinds.
class KV_EXPORT QelGeNestedGridDivision : public QelGaObject {
public:
    /// 0, 2, 4 (manual) of the base library; 8, 16, 32 of the architecture library.
    virtual int divisionKind() const = 0;
    virtual QelGeNestedGridDivision* clone() const = 0;
    void setToStandard(KvDbDatabase* db) override;
    virtual uint32_t orientation() const { return mOrientation; }
    virtual void setOrientation(uint32_t value) { mOrientation = value; }
    uint16_t id = 0;
    std::wstring name;
    double offset1 = 0, offset2 = 0;
    /// A new division of that kind; null for any other number.
    static QelGeNestedGridDivision* create(int kind);

private:
    uint32_t mOrientation = 0;
};

class KV_EXPORT QelGeFixedDivision : public QelGeNestedGridDivision {
public:
    QELGA_COPY_FROM(QelGeFixedDivision)
    int divisionKind() const override { return 0; }
    QelGeNestedGridDivision* clone() const override { return new QelGeFixedDivision(*this); }
    void setToStandard(KvDbDatabase* db) override;
    double fixedValue = 0;
    bool fixedFlag1 = false, fixedFlag2 = false;
};

class KV_EXPORT QelGeCountDivision : public QelGeNestedGridDivision {
public:
    QELGA_COPY_FROM(QelGeCountDivision)
    int divisionKind() const override { return 2; }
    QelGeNestedGridDivision* clone() const override { return new QelGeCountDivision(*this); }
    void setToStandard(KvDbDatabase* db) override;
    uint16_t count = 1;
};

/// One edge of a manual division: its offset and what the offset is measured from.
class KV_EXPORT QelGeManualDivisionEdge : public QelGaObject {
public:
    QELGA_COPY_FROM(QelGeManualDivisionEdge)
    QelGeManualDivisionEdge* clone() const { return new QelGeManualDivisionEdge(*this); }
    void setToStandard(KvDbDatabase* db) override;
    int32_t from = 0;
    double offset = 0;
};

class KV_EXPORT QelGeManualDivision : public QelGeNestedGridDivision {
public:
    QELGA_COPY_FROM(QelGeManualDivision)
    int divisionKind() const override { return 4; }
    QelGeNestedGridDivision* clone() const override { return new QelGeManualDivision(*this); }
    QelGaList<QelGeManualDivisionEdge>& edges() { return mEdges; }
    const QelGaList<QelGeManualDivisionEdge>& edges() const { return mEdges; }

private:
    QelGaList<QelGeManualDivisionEdge> mEdges;
};

class KV_EXPORT QelGeArchDivision8 : public QelGeNestedGridDivision {
public:
    QELGA_COPY_FROM(QelGeArchDivision8)
    int divisionKind() const override { return 8; }
    QelGeNestedGridDivision* clone() const override { return new QelGeArchDivision8(*this); }
    void setToStandard(KvDbDatabase* db) override;
    double value1 = 0, value2 = 0;
    uint32_t code = 0;
};

class KV_EXPORT QelGeArchDivision16 : public QelGeNestedGridDivision {
public:
    QELGA_COPY_FROM(QelGeArchDivision16)
    int divisionKind() const override { return 16; }
    QelGeNestedGridDivision* clone() const override { return new QelGeArchDivision16(*this); }
};

class KV_EXPORT QelGeArchDivision32 : public QelGeNestedGridDivision {
public:
    QELGA_COPY_FROM(QelGeArchDivision32)
    int divisionKind() const override { return 32; }
    QelGeNestedGridDivision* clone() const override { return new QelGeArchDivision32(*this); }
    void setToStandard(KvDbDatabase* db) override;
    double value = 0;
};

/// The style's components, with one id space shared by all four lists.
class KV_EXPORT QelGaComponentSet : public QelGaObject {
public:
    QELGA_COPY_FROM(QelGaComponentSet)
    QelGaList<QelGeNestedGridEdgeDef>& frameEdgeDefs() { return mFrames; }
    QelGaList<QelGeNestedGridEdgeDef>& mullionEdgeDefs() { return mMullions; }
    QelGaList<QelGeNestedGridDivision>& divisions() { return mDivisions; }
    QelGaList<QelGeNestedGridInfillDef>& infills() { return mInfills; }
    const QelGaList<QelGeNestedGridEdgeDef>& frameEdgeDefs() const { return mFrames; }
    const QelGaList<QelGeNestedGridEdgeDef>& mullionEdgeDefs() const { return mMullions; }
    const QelGaList<QelGeNestedGridDivision>& divisions() const { return mDivisions; }
    const QelGaList<QelGeNestedGridInfillDef>& infills() const { return mInfills; }
    /// Add a definition: it keeps its id when no entry of the four lists holds it, else it gets
    /// the counter's next free id. 3 for null.
    [[nodiscard]] Korv::ErrorStatus addFrameEdgeDef(QelGeNestedGridEdgeDef* def);
    [[nodiscard]] Korv::ErrorStatus addMullionEdgeDef(QelGeNestedGridEdgeDef* def);
    [[nodiscard]] Korv::ErrorStatus addDivision(QelGeNestedGridDivision* def);
    [[nodiscard]] Korv::ErrorStatus addInfill(QelGeNestedGridInfillDef* def);
    /// The first division with that id (removed ones are gone); null when none.
    QelGeNestedGridDivision* findDivision(uint16_t id) const;
    /// The position of the first division with that id; −1 when none.
    int findDivisionIndex(uint16_t id) const;
    /// Hands out the next id on each call (1, 2, 3 … after construction).
    uint16_t nextId() { return ++mCounter; }
    bool holdsId(uint16_t id) const;

private:
    uint16_t freeId(uint16_t wanted);
    QelGaList<QelGeNestedGridEdgeDef> mFrames, mMullions;
    QelGaList<QelGeNestedGridDivision> mDivisions;
    QelGaList<QelGeNestedGridInfillDef> mInfills;
    uint16_t mCounter = 0;
};

// ---- style-level merges and overrides ----

class KV_EXPORT QelGeNgCellMergeData : public QelGaObject {
public:
    QELGA_COPY_FROM(QelGeNgCellMergeData)
    QelGeNgCellMergeData* clone() const { return new QelGeNgCellMergeData(*this); }
    KvArray<int> firstCell, lastCell;
    bool flag = false;
};

class KV_EXPORT QelGeNgCellOverride : public QelGaObject {
public:
    QELGA_COPY_FROM(QelGeNgCellOverride)
    QelGeNgCellOverride* clone() const { return new QelGeNgCellOverride(*this); }
    KvArray<int> cell;
    uint16_t infillId = 0;
    bool option = false;
    bool marker() const { return mMarker; }
    void setMarker() { mMarker = true; }

private:
    bool mMarker = false;
};

class KV_EXPORT QelGeNgEdgeOverride : public QelGaObject {
public:
    QELGA_COPY_FROM(QelGeNgEdgeOverride)
    QelGeNgEdgeOverride* clone() const { return new QelGeNgEdgeOverride(*this); }
    KvArray<int> edge;
    uint16_t edgeDefId = 0;
    bool option = false;
    bool marker() const { return mMarker; }
    void setMarker() { mMarker = true; }

private:
    bool mMarker = false;
};

class KV_EXPORT QelGeNgEdgeProfileOverride : public QelGaObject {
public:
    QELGA_COPY_FROM(QelGeNgEdgeProfileOverride)
    QelGeNgEdgeProfileOverride* clone() const { return new QelGeNgEdgeProfileOverride(*this); }
    KvArray<int> edge;
    KvDbObjectId profileId;
    uint8_t flag = 0;
};

namespace qelarch {
/// Filing of the nested grid of a grid-assembly style (QelDbGridAssemblyStyle uses them).
KV_EXPORT void writeGridDef(KvDbDwgFiler* f, const QelGeGridAssemblyDef* def);
/// A new definition read from the filer (null when none was filed or the data is damaged).
KV_EXPORT QelGeGridAssemblyDef* readGridDef(KvDbDwgFiler* f, KvDbDatabase* db);
KV_EXPORT void writeComponentSet(KvDbDwgFiler* f, const QelGaComponentSet* set);
KV_EXPORT QelGaComponentSet* readComponentSet(KvDbDwgFiler* f, KvDbDatabase* db);
} // namespace qelarch
