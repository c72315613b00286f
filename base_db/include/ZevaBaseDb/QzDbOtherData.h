#pragma once
/// \file Other-data records of display properties: settings that belong to no
/// component, read from and written into host display properties.
#include "ZevaBaseDb/QzDbTree.h"
#include "ZevaBaseDb/ZevaBaseDbApi.h"
#include "kvbase/ErrorStatus.h"
#include "kvdb/KvDbObjectId.h"

class QelDbDispProps;

class ZEVA_BASEDB_API QzDbAbstractOtherData : public QzDbAbstractNodeData {
public:
    ~QzDbAbstractOtherData() override;
    QzDbAbstractNodeData* clone() const override;
    void clear() override { mDisableCustomBlocks = false; }
    virtual void copyFrom(const QzDbAbstractOtherData* other);
    virtual void getData(QelDbDispProps*) {}
    virtual void applyData(QelDbDispProps*&) const {}
    virtual bool disableCustomBlocks() const { return mDisableCustomBlocks; }
    [[nodiscard]] virtual Korv::ErrorStatus setDisableCustomBlocks(const bool& on);

protected:
    QzDbAbstractOtherData() = default;

private:
    bool mDisableCustomBlocks = false;
};

/// The material settings of material display properties.
class ZEVA_BASEDB_API QzDbDispPropsMaterialOther : public QzDbAbstractOtherData {
public:
    /// The host's side mask bits.
    enum Side : int { kTop = 0x1, kBottom = 0x2, kRight = 0x4, kLeft = 0x8, kFront = 0x10, kBack = 0x20 };
    QzDbDispPropsMaterialOther() = default;
    QzDbAbstractNodeData* clone() const override;
    /// Clears only the inherited custom-blocks switch.
    void clear() override { QzDbAbstractOtherData::clear(); }
    /// Copies the material fields of another material record (not the switch).
    void copyFrom(const QzDbAbstractOtherData* other) override;
    /// Reads material display properties open for read; anything else changes nothing.
    void getData(QelDbDispProps* props) override;
    /// Writes into material display properties open for write.
    void applyData(QelDbDispProps*& props) const override;

    const bool& top() const { return mSides[0]; }
    const bool& bottom() const { return mSides[1]; }
    const bool& left() const { return mSides[2]; }
    const bool& right() const { return mSides[3]; }
    const bool& front() const { return mSides[4]; }
    const bool& back() const { return mSides[5]; }
    void setTop(const bool& v) { mSides[0] = v; }
    void setBottom(const bool& v) { mSides[1] = v; }
    void setLeft(const bool& v) { mSides[2] = v; }
    void setRight(const bool& v) { mSides[3] = v; }
    void setFront(const bool& v) { mSides[4] = v; }
    void setBack(const bool& v) { mSides[5] = v; }
    const KvDbObjectId& materialId() const { return mMaterial; }
    void setMaterialId(const KvDbObjectId& id) { mMaterial = id; }
    const int& mappingType() const { return mMapping; }
    void setMappingType(const int& type) { mMapping = type; }
    const KvDbObjectId& cutSurfaceMaterialId() const { return mCutMaterial; }
    void setCutSurfaceMaterialId(const KvDbObjectId& id) { mCutMaterial = id; }
    const KvDbObjectId& bodyMaterialId() const { return mBodyMaterial; }
    void setBodyMaterialId(const KvDbObjectId& id) { mBodyMaterial = id; }
    const bool& excludeFrom2D() const { return mExclude2D; }
    void setExcludeFrom2D(const bool& v) { mExclude2D = v; }
    const bool& displayHidden() const { return mDisplayHidden; }
    void setDisplayHidden(const bool& v) { mDisplayHidden = v; }
    const bool& mergeCommon() const { return mMergeCommon; }
    void setMergeCommon(const bool& v) { mMergeCommon = v; }
    /// The host side mask of the six flags, and the flags of a mask.
    int sideMask() const;
    void setSideMask(int mask);

private:
    bool mSides[6] = {false, false, false, false, false, false};
    KvDbObjectId mMaterial;
    int mMapping = 0;
    KvDbObjectId mCutMaterial, mBodyMaterial;
    bool mExclude2D = false, mDisplayHidden = false, mMergeCommon = false;
};
