#pragma once
/// \file The plain record of a virtual room boundary and the manager through which tools,
/// dialogs and the boundary's own editing read, apply and create boundaries.
#include <memory>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomData.h"
#include "kvbase/KvArray.h"
#include "kvdb/KvCmColor.h"
#include "kvge/KvGePoint3d.h"
#include "mfcx/CString.h"

class ZevaDbVB;

class ZEVA_QNTDB_API JnDbVBData : public JnDbAreasData {
public:
    enum Bits : uint64_t {
        kStartPoint = 0x1,
        kEndPoint = 0x2,
        kIndexColor = 0x4,
        kStory = 0x8,
        kLineType = 0x10,
        kLineTypeScale = 0x20,
        kTrueColor = 0x40,
    };
    JnDbVBData() = default;
    JnDbVBData(const JnDbVBData& other) = default;
    JnDbVBData& operator=(const JnDbVBData& other) = default;
    virtual ~JnDbVBData();

    KvGePoint3d startPoint() const { return mStart; }
    void setStartPoint(const KvGePoint3d& p) {
        mStart = p;
        modifyState(kStartPoint, true);
    }
    KvGePoint3d endPoint() const { return mEnd; }
    void setEndPoint(const KvGePoint3d& p) {
        mEnd = p;
        modifyState(kEndPoint, true);
    }
    unsigned short indexColor() const { return mIndexColor; }
    void setIndexColor(unsigned short c) {
        mIndexColor = c;
        modifyState(kIndexColor, true);
    }
    const KvCmColor& trueColor() const { return mTrueColor; }
    void setTrueColor(const KvCmColor& c) {
        mTrueColor = c;
        modifyState(kTrueColor, true);
    }
    const CString& story() const { return mStory; }
    void setStory(const CString& s) {
        mStory = s;
        modifyState(kStory, true);
    }
    const QelRmCString& lineType() const { return mLineType; }
    void setLineType(const QelRmCString& s) {
        mLineType = s;
        modifyState(kLineType, true);
    }
    double lineTypeScale() const { return mLineTypeScale; }
    void setLineTypeScale(double s) {
        mLineTypeScale = s;
        modifyState(kLineTypeScale, true);
    }

    /// Same colours, layer, story and line type (case-sensitive) and exactly the same
    /// scale; with `compareGeometry` also the points (global tolerance). Notes are not
    /// compared.
    bool equals(const JnDbVBData& other, bool compareGeometry) const;

private:
    unsigned short mIndexColor = 0;
    KvCmColor mTrueColor;
    CString mStory;
    KvGePoint3d mStart, mEnd;
    QelRmCString mLineType;
    double mLineTypeScale = 1.0;
};

class ZEVA_QNTDB_API JnDbVBManager {
public:
    static JnDbVBManager* instance();
    virtual ~JnDbVBManager();
    /// A new boundary (not in a drawing) with the working drawing's defaults and every
    /// field of `data`; 124 without a working drawing.
    [[nodiscard]] virtual Korv::ErrorStatus createVB(JnDbVBData& data, ZevaDbVB*& vb) = 0;
    /// Fills `data` from the boundary (open for read) and clears its modified mask.
    [[nodiscard]] virtual Korv::ErrorStatus getVBData(const ZevaDbVB* vb, JnDbVBData& data) = 0;
    /// Appends the record of each id in turn; the first failure ends the call.
    [[nodiscard]] virtual Korv::ErrorStatus getVBDataById(const KvArray<KvDbObjectId>& ids,
                                                          QzArray<JnDbVBData>& data) = 0;
    /// Applies the modified fields (then clears the mask); 3 for a null boundary.
    [[nodiscard]] virtual Korv::ErrorStatus setVBData(JnDbVBData& data, ZevaDbVB* vb) = 0;
    /// Every record agrees with the first, points aside.
    virtual bool isEqual(const QzArray<JnDbVBData>& data) = 0;

protected:
    JnDbVBManager() = default;

private:
    static std::unique_ptr<JnDbVBManager> mInstance;
};
