#pragma once
/// \file The plain record of a floor area (gross, construction and net floor
/// areas after DIN 277) and its nested entries, which are also the floor-area
/// entity's own lists. Setters store and always mark their bit; changes
/// through the modifiable references of the getters mark nothing.
#include <memory>

#include "ZevaQuantitiesDb/JnDbAreaRoomData.h"
#include "kvge/KvGePoint2d.h"

class QelGeProfile;

/// Which floor area an entry computes for: every value but 0 and 1 is the net area.
enum areaType { kGFA = 0, kCFA = 1, kNFA = 2 };

/// One entry of the gross or construction floor area. It owns its outline:
/// copies get a profile of their own.
class ZEVA_QNTDB_API JnDbFloorPlanAreaDwgData {
public:
    JnDbFloorPlanAreaDwgData();
    /// Every member empty and no profile, then the assignment.
    JnDbFloorPlanAreaDwgData(const JnDbFloorPlanAreaDwgData& other);
    const JnDbFloorPlanAreaDwgData& operator=(const JnDbFloorPlanAreaDwgData& other);
    virtual ~JnDbFloorPlanAreaDwgData();

    CString name, remark;
    char sign = '+';
    wchar_t areaClass = L'R';
    /// Never null after construction or assignment.
    QelGeProfile* profile = nullptr;
    KvDbObjectId objectId, xrefId;
    KvDbHandle objectHandle, xrefHandle;
    QzArray<KvDbHandle> xrefPath;
    KvArray<KvDbObjectId> partIds, partXrefIds;
    QzArray<KvDbHandle> partHandles, partXrefHandles;
    QzArray<QzArray<KvDbHandle>> partXrefPaths;
    double area = 0.0;
    CString story;
    /// The entry's area counts in its list's sum.
    bool isSummed = false;

    /// Area class, area (rounded to the drawing's area precision) and an
    /// empty story from the drawing; for the construction area the outline is
    /// first rebuilt from the object.
    void initData(areaType type);
};

/// The area totals of the floor area of another drawing file.
struct ZEVA_QNTDB_API JnDbFloorPlanAreaExtData {
    KvDbHandle floorAreaHandle;
    CString path;
    double areaA = 0.0, areaB = 0.0, areaC = 0.0, areaR = 0.0, areaS = 0.0;

    /// The totals of the floor area of the drawing file `path`: 3 empty path or
    /// unreadable file, 15 no model space, 335 no floor area; totals unchanged then.
    [[nodiscard]] Korv::ErrorStatus initData(areaType type);
};

/// One area room of the net floor area.
struct ZEVA_QNTDB_API JnDbFloorPlanAreaDwgDataNFA {
    struct ZEVA_QNTDB_API subArea {
        CString name;
        QzArray<double> edgeValues;
    };
    KvDbObjectId roomId, xrefId;
    KvDbHandle roomHandle, xrefHandle;
    QzArray<KvDbHandle> xrefPath;
    double area = 0.0;
    CString roomNumber, description;
    wchar_t sector = L'R';
    CString usageType, detailedUsage;
    double propReduction = 0.0, fixedReduction = 0.0;
    bool isGlobalFixedReduction = true;
    QzArray<double> fixedReductionByEdges;
    QzArray<subArea> subAreas;
    CString level, NFADivision;
};

class ZEVA_QNTDB_API JnDbAreaFloorData : public JnDbAreasData {
public:
    enum Bits : uint64_t { kGFAMod = 0x1, kCFAMod = 0x2, kStartPointMod = 0x4, kNFAMod = 0x8, kStyleIdMod = 0x10 };
    /// Gross or construction floor area: the entries of the drawing, those of
    /// external drawings, and whether the area is derived from the two others.
    struct ZEVA_QNTDB_API FloorArea {
        QzArray<JnDbFloorPlanAreaDwgData> dwgData;
        QzArray<JnDbFloorPlanAreaExtData> extData;
        int byDifference = 0;
    };
    struct ZEVA_QNTDB_API FloorAreaNFA {
        QzArray<JnDbFloorPlanAreaDwgDataNFA> dwgData;
        QzArray<JnDbFloorPlanAreaExtData> extData;
        int byDifference = 0;
    };

    JnDbAreaFloorData() = default;

    FloorArea& getGFA() const { return mGFA; }
    void setGFA(const FloorArea& v) {
        mGFA = v;
        modifyState(kGFAMod, true);
    }
    FloorArea& getCFA() const { return mCFA; }
    void setCFA(const FloorArea& v) {
        mCFA = v;
        modifyState(kCFAMod, true);
    }
    FloorAreaNFA& getNFA() const { return mNFA; }
    void setNFA(const FloorAreaNFA& v) {
        mNFA = v;
        modifyState(kNFAMod, true);
    }
    const KvGePoint2d& startPoint() const { return mStartPoint; }
    void setStartPoint(const KvGePoint2d& v) {
        mStartPoint = v;
        modifyState(kStartPointMod, true);
    }
    const KvDbObjectId& styleId() const { return mStyleId; }
    void setStyleId(const KvDbObjectId& v) {
        mStyleId = v;
        modifyState(kStyleIdMod, true);
    }
    /// Appends the stories of the gross, construction and net entries not yet in `stories`.
    void getStories(QzArray<CString>& stories) const;

private:
    // Modifiable through the const getters, as the dialogs fill them in place.
    mutable FloorArea mGFA, mCFA;
    mutable FloorAreaNFA mNFA;
    KvGePoint2d mStartPoint;
    KvDbObjectId mStyleId;
};
