#pragma once
/// \file In-memory records of a quantity take-off: the calculation (building-part
/// and room forms), the range and the selection, with the element types of their
/// lists. Setters mark their field's bit in the low 32 bits of the modified mask.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzDbData.h"
#include "ZevaBaseDb/QzDbObjectId.h"
#include "ZevaBaseDb/QzDbPropSetsRange.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "ZevaQuantitiesDb/ZevaQntDataFields.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"
#include "qelbase/QelRmCString.h"

/// Base of both calculation records. Its setters store only a changed value
/// and mark its bit only then.
class ZEVA_QNTDB_API JnDbQntCalculationData : public QzDbData {
public:
    enum Bits : uint64_t { kSelectionId = 0x1, kRangeId = 0x2, kOutput = 0x4, kName = 0x8, kDescription = 0x10 };
    JnDbQntCalculationData() = default;
    JnDbQntCalculationData(const JnDbQntCalculationData&) = default;
    JnDbQntCalculationData& operator=(const JnDbQntCalculationData&) = default;
    virtual ~JnDbQntCalculationData();

    const KvDbObjectId& selectionId() const { return mSelectionId; }
    void setSelectionId(const KvDbObjectId& id) { storeIfChanged(mSelectionId, id, kSelectionId); }
    const KvDbObjectId& rangeId() const { return mRangeId; }
    void setRangeId(const KvDbObjectId& id) { storeIfChanged(mRangeId, id, kRangeId); }
    /// The output file.
    const CString& output() const { return mOutput; }
    void setOutput(const CString& v) { storeIfChanged(mOutput, v, kOutput); }
    const CString& name() const { return mName; }
    void setName(const CString& v) { storeIfChanged(mName, v, kName); }
    const CString& description() const { return mDescription; }
    void setDescription(const CString& v) { storeIfChanged(mDescription, v, kDescription); }

private:
    template <class T>
    void storeIfChanged(T& member, const T& v, uint64_t bit) {
        if (member == v) return;
        member = v;
        modifyState(bit, true);
    }
    KvDbObjectId mSelectionId, mRangeId;
    CString mOutput, mName, mDescription;
};

/// A building-part calculation; its own setters mark no bit.
class ZEVA_QNTDB_API JnDbQntBpCalculationData : public JnDbQntCalculationData {
public:
    JnDbQntBpCalculationData() = default;
    const KvArray<KvDbObjectId>& bpIdArray() const { return mBpIds; }
    void setBpIdArray(const KvArray<KvDbObjectId>& v) { mBpIds = v; }
    /// One external-reference handle per building part.
    const QzArray<KvDbHandle>& bpXRefHandles() const { return mBpXRefHandles; }
    void setBpXRefHandles(const QzArray<KvDbHandle>& v) { mBpXRefHandles = v; }
    /// One reference path per building part.
    const QzArray<QzArray<KvDbHandle>>& bpRefPathArray() const { return mBpRefPaths; }
    void setBpRefPathArray(const QzArray<QzArray<KvDbHandle>>& v) { mBpRefPaths = v; }
    /// The building parts were picked by hand.
    bool manual() const { return mManual; }
    void setManual(bool v) { mManual = v; }

private:
    KvArray<KvDbObjectId> mBpIds;
    QzArray<KvDbHandle> mBpXRefHandles;
    QzArray<QzArray<KvDbHandle>> mBpRefPaths;
    bool mManual = false;
};

/// One room of a room take-off: the room, its reduction (a length in drawing
/// units), its faces (the sub-entities) and the two change flags.
struct ZEVA_QNTDB_API QzQntRoomData {
    QzDbObjectId room;
    double reduction = 0.0;
    QzArray<QzQntSubEntityData> faces;
    bool wallAreaChanged = false, slabAreaChanged = false;
};

/// A room calculation; its setters store unconditionally and mark their bit.
class ZEVA_QNTDB_API JnDbQntRoomCalculationData : public JnDbQntCalculationData {
public:
    enum Bits : uint64_t { kSelection = 0x800, kRooms = 0x1000, kAllSelected = 0x2000 };
    struct ZEVA_QNTDB_API QzQntRoomSelectionData {
        QzDbObjectId id;
        int number = 0;
        CString text1, text2;
        bool selected = false;
    };
    /// One room of the take-off (declared outside so that services can name it).
    using QzQntRoomData = ::QzQntRoomData;
    JnDbQntRoomCalculationData() = default;

    const QzArray<QzQntRoomSelectionData>& selection() const { return mSelection; }
    void setSelection(const QzArray<QzQntRoomSelectionData>& v) {
        mSelection = v;
        modifyState(kSelection, true);
    }
    const QzArray<QzQntRoomData>& rooms() const { return mRooms; }
    void setRooms(const QzArray<QzQntRoomData>& v) {
        mRooms = v;
        modifyState(kRooms, true);
    }
    /// Replaces entry i, or appends when i is outside the list.
    void setRoomAt(const int& i, QzQntRoomData& room);
    bool allSelected() const { return mAllSelected; }
    void setAllSelected(bool v) {
        mAllSelected = v;
        modifyState(kAllSelected, true);
    }

private:
    QzArray<QzQntRoomSelectionData> mSelection;
    QzArray<QzQntRoomData> mRooms;
    bool mAllSelected = true;
};

/// One property criterion of a building-part selection: a property code, a
/// comparison and the value compared with, whose kind `valueType` names.
struct ZEVA_QNTDB_API JnBPProp {
    /// Property codes 1 to 31 (0: none).
    enum BPProperty : int {};
    enum BPOperator : int { kEqual = 0, kNotEqual = 1, kLess = 2, kGreater = 3 };
    enum ValueType : int { kNoValue = 0, kBool = 1, kInt16 = 2, kInt32 = 3, kDouble = 4, kString = 5 };
    /// The value by `valueType`; a 16-bit value is held in `intValue`.
    union Value {
        double doubleValue;
        bool boolValue;
        int intValue;
        int32_t longValue;
    };
    BPProperty property = BPProperty(0);
    BPOperator comparison = kEqual;
    Value value{0.0}; // all bits 0
    QelRmCString stringValue;
    int valueType = kNoValue;
};

/// One selected building-part type (0 to 21) with the criteria all of which must hold.
struct ZEVA_QNTDB_API JnBPSelection {
    int bpType = 0;
    QzArray<JnBPProp> propArray;
};

/// Which quantity columns each building-part type delivers.
class ZEVA_QNTDB_API JnDbRangeData : public QzDbData {
public:
    enum Bits : uint64_t {
        kStrRange = 0x1,
        kDescription = 0x2,
        kRangeArray = 0x4,
        kRoomRange = 0x8,
        kPSRange = 0x10,
        kEntityCheckAllWorkPositions = 0x20
    };
    /// 22 empty column lists and 22 empty per-type property lists.
    JnDbRangeData();
    /// Starts empty (no name, no description) and then assigns.
    JnDbRangeData(const JnDbRangeData& other);
    /// Copies the base record, the column lists and the property-set range; the
    /// name, description, checks and room range stay as they are.
    JnDbRangeData& operator=(const JnDbRangeData& other);
    /// The column lists and the property-set range (sets by name and property names).
    bool operator==(const JnDbRangeData& other) const;
    virtual ~JnDbRangeData();
    ZQ_DATA_FIELD(QelRmCString, strRange, setStrRange, mStrRange, kStrRange)
    ZQ_DATA_FIELD(QelRmCString, description, setDescription, mDescription, kDescription)
    /// One list of column switches per building-part type.
    ZQ_DATA_FIELD(QzArray<QzArray<bool>>, rangeArray, setRangeArray, mRangeArray, kRangeArray)
    ZQ_DATA_FIELD(QzArray<bool>, roomRange, setRoomRange, mRoomRange, kRoomRange)
    ZQ_DATA_FIELD(QzDbPropSetsRange, psRange, setPSRange, mPSRange, kPSRange)
    QzDbPropSetsRange& psRange() { return mPSRange; }
    /// One switch per building-part type.
    ZQ_DATA_FIELD(QzArray<bool>, entityCheckAllWorkPositions, setEntityCheckAllWorkPositions,
                  mEntityCheckAllWorkPositions, kEntityCheckAllWorkPositions)
    /// Marks nothing: ranges take no part in the multiple-selection state.
    virtual void compare(const JnDbRangeData& other);

private:
    QelRmCString mStrRange, mDescription;
    QzArray<QzArray<bool>> mRangeArray;
    QzArray<bool> mRoomRange;
    QzDbPropSetsRange mPSRange;
    QzArray<bool> mEntityCheckAllWorkPositions;
};

/// Which building parts, stories, layers and refurbishment classes take part.
class ZEVA_QNTDB_API JnDbSelectionData : public QzDbData {
public:
    /// Refurbishment classes 0 to 3.
    enum RefurbishClassification : int {};
    enum Bits : uint64_t {
        kStrSel = 0x1,
        kDescription = 0x2,
        kStoryArray = 0x4,
        kLayerArray = 0x8,
        kBuildPartsArray = 0x10,
        kRefurbishClassificationArray = 0x20
    };
    JnDbSelectionData() = default;
    /// Starts empty (no name, no description) and then assigns.
    JnDbSelectionData(const JnDbSelectionData& other);
    /// Copies the base record and the four lists; name and description stay.
    JnDbSelectionData& operator=(const JnDbSelectionData& other);
    /// Stories and layers as sets, building parts in order with their criteria,
    /// classifications by count only.
    bool operator==(const JnDbSelectionData& other) const;
    virtual ~JnDbSelectionData();
    ZQ_DATA_FIELD(QelRmCString, strSel, setStrSel, mStrSel, kStrSel)
    ZQ_DATA_FIELD(QelRmCString, description, setDescription, mDescription, kDescription)
    ZQ_DATA_FIELD(QzArray<QelRmCString>, storyArray, setStoryArray, mStoryArray, kStoryArray)
    ZQ_DATA_FIELD(QzArray<QelRmCString>, layerArray, setLayerArray, mLayerArray, kLayerArray)
    ZQ_DATA_FIELD(QzArray<JnBPSelection>, buildPartsArray, setBuildPartsArray, mBuildPartsArray, kBuildPartsArray)
    ZQ_DATA_FIELD(QzArray<RefurbishClassification>, refurbishClassificationArray, setRefurbishClassificationArray,
                  mRefurbishClassificationArray, kRefurbishClassificationArray)
    /// Marks nothing: selections take no part in the multiple-selection state.
    virtual void compare(const JnDbSelectionData& other);

private:
    QelRmCString mStrSel, mDescription;
    QzArray<QelRmCString> mStoryArray, mLayerArray;
    QzArray<JnBPSelection> mBuildPartsArray;
    QzArray<RefurbishClassification> mRefurbishClassificationArray;
};
