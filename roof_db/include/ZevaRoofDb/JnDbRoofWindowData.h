#pragma once
/// \file The value record of a roof window: style, description, master roof, size, position in
/// the face, justification, parapet or head distance, placement switches, rise and opening
/// sides. Each setter marks its bit in the record's modified mask.
#include <cstdint>

#include "ZevaBaseDb/QzDbData.h"
#include "ZevaRoofDb/ZevaRoofRx.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGePoint2d.h"

class ZEVA_ROOFDB_API JnDbRoofWindowData : public QzDbData {
public:
    static constexpr uint64_t kStyleIdMod = 0x1;
    static constexpr uint64_t kDescriptionMod = 0x2;
    static constexpr uint64_t kMasterRoofIdMod = 0x4;
    static constexpr uint64_t kWidthMod = 0x8;
    static constexpr uint64_t kHeightMod = 0x10;
    static constexpr uint64_t kPositionMod = 0x20;
    static constexpr uint64_t kJustifyMod = 0x40;
    static constexpr uint64_t kParapetDistMod = 0x80;
    static constexpr uint64_t kHeadDistMod = 0x100;
    static constexpr uint64_t kFromParapetMod = 0x200;
    static constexpr uint64_t kFreeMod = 0x400;
    static constexpr uint64_t kRiseMod = 0x800;
    static constexpr uint64_t kOpUppSideMod = 0x1000;
    static constexpr uint64_t kOpLowSideMod = 0x2000;
    static constexpr uint64_t kUseDrawnSizeMod = 0x4000;

    const KvDbObjectId& styleId() const { return mStyleId; }
    void setStyleId(const KvDbObjectId& id) {
        mStyleId = id;
        mark(kStyleIdMod);
    }
    /// A copy of the text.
    QelRmCString description() const { return mDescription; }
    void setDescription(const QelRmCString& text) {
        mDescription = text;
        mark(kDescriptionMod);
    }
    const KvDbObjectId& masterRoofId() const { return mMasterRoofId; }
    void setMasterRoofId(const KvDbObjectId& id) {
        mMasterRoofId = id;
        mark(kMasterRoofIdMod);
    }
    double width() const { return mWidth; }
    void setWidth(double value) {
        mWidth = value;
        mark(kWidthMod);
    }
    double height() const { return mHeight; }
    void setHeight(double value) {
        mHeight = value;
        mark(kHeightMod);
    }
    const KvGePoint2d& position() const { return mPosition; }
    void setPosition(const KvGePoint2d& point) {
        mPosition = point;
        mark(kPositionMod);
    }
    /// 0 left, 1 centre, 2 right; its setter marks the position's bit as well, as the upper
    /// opening side's does.
    int16_t justify() const { return mJustify; }
    void setJustify(int16_t value) {
        mJustify = value;
        mark(kJustifyMod | kPositionMod);
    }
    double parapetDist() const { return mParapetDist; }
    void setParapetDist(double value) {
        mParapetDist = value;
        mark(kParapetDistMod);
    }
    double headDist() const { return mHeadDist; }
    void setHeadDist(double value) {
        mHeadDist = value;
        mark(kHeadDistMod);
    }
    bool fromParapet() const { return mFromParapet; }
    void setFromParapet(bool on) {
        mFromParapet = on;
        mark(kFromParapetMod);
    }
    /// A free window is placed by its parapet distance as well.
    bool free() const { return mFree; }
    void setFree(bool on) {
        mFree = on;
        mark(kFreeMod);
        if (on) setFromParapet(true);
    }
    double rise() const { return mRise; }
    void setRise(double value) {
        mRise = value;
        mark(kRiseMod);
    }
    int16_t opUppSide() const { return mOpUppSide; }
    void setOpUppSide(int16_t value) {
        mOpUppSide = value;
        mark(kOpUppSideMod | kPositionMod);
    }
    int16_t opLowSide() const { return mOpLowSide; }
    void setOpLowSide(int16_t value) {
        mOpLowSide = value;
        mark(kOpLowSideMod);
    }
    bool useDrawnSize() const { return mUseDrawnSize; }
    void setUseDrawnSize(bool on) {
        mUseDrawnSize = on;
        mark(kUseDrawnSizeMod);
    }

    /// Clears the multiple-selection mask, compares the base record, then raises the bit of every
    /// compared field whose value differs from `other` (lengths by more than 1e-5). Master roof
    /// and position are not compared.
    void compare(const JnDbRoofWindowData& other);

private:
    void mark(uint64_t bits) { modifyState(bits, true); }

    KvDbObjectId mStyleId;
    QelRmCString mDescription;
    KvDbObjectId mMasterRoofId;
    double mWidth = 0.0;
    double mHeight = 0.0;
    KvGePoint2d mPosition;
    int16_t mJustify = 0;
    double mParapetDist = 0.0;
    double mHeadDist = 0.0;
    bool mFromParapet = true;
    bool mFree = false;
    double mRise = 0.0;
    int16_t mOpUppSide = 0;
    int16_t mOpLowSide = 0;
    bool mUseDrawnSize = false;
};
