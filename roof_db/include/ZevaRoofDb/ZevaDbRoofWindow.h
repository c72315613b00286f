#pragma once
/// \file The roof window: a window placed on a face of its roof, by its parapet or head
/// distance, left, centre or right justified, or free. Here it has its run-time class, its
/// constructor, the fields the roof module reads and their filing; its geometry follows.
#include "ZevaRoofDb/ZevaRoofRx.h"
#include "qelbase/QelDbGeo.h"

class ZEVA_ROOFDB_API ZevaDbRoofWindow : public QelDbGeo {
public:
    ZR_DECLARE_MEMBERS(ZevaDbRoofWindow);
    static constexpr short kVersion = 1;
    ZevaDbRoofWindow();
    ~ZevaDbRoofWindow() override;

    bool free() const { assertReadEnabled(); return mFree; }
    void setFree(bool on) { assertWriteEnabled(); mFree = on; }
    bool fromParapet() const { assertReadEnabled(); return mFromParapet; }
    void setFromParapet(bool on) { assertWriteEnabled(); mFromParapet = on; }
    double headDist() const { assertReadEnabled(); return mHeadDist; }
    void setHeadDist(double d) { assertWriteEnabled(); mHeadDist = d; }
    double parapetDist() const { assertReadEnabled(); return mParapetDist; }
    void setParapetDist(double d) { assertWriteEnabled(); mParapetDist = d; }
    /// 0 left, 1 centre, 2 right.
    short justify() const { assertReadEnabled(); return mJustify; }
    void setJustify(short j) { assertWriteEnabled(); mJustify = j; }
    short opLowSide() const { assertReadEnabled(); return mOpLowSide; }
    void setOpLowSide(short s) { assertWriteEnabled(); mOpLowSide = s; }
    short opUppSide() const { assertReadEnabled(); return mOpUppSide; }
    void setOpUppSide(short s) { assertWriteEnabled(); mOpUppSide = s; }
    bool useDrawnSize() const { assertReadEnabled(); return mUseDrawnSize; }
    void setUseDrawnSize(bool on) { assertWriteEnabled(); mUseDrawnSize = on; }
    virtual double width() const { assertReadEnabled(); return mWidth; }
    void setWidth(double w) { assertWriteEnabled(); mWidth = w; }
    static const wchar_t* getLayerKey() { return L"ROOFWINDOW"; }
    /// The block that holds the host windows roof windows wrap, kept in the drawing's roof
    /// settings (the working drawing when null): a new anonymous block when the settings hold
    /// none or it is gone (the settings then tell the earlier product's settings). 3 without a
    /// drawing or roof settings, else the status of making the block.
    [[nodiscard]] static Korv::ErrorStatus hostWindowBlock(KvDbDatabase* db, KvDbObjectId& blockId);

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    [[nodiscard]] Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;

private:
    bool mFree = false;
    bool mFromParapet = false;
    double mHeadDist = 0.0;
    double mParapetDist = 0.0;
    short mJustify = 0;
    short mOpLowSide = 0;
    short mOpUppSide = 0;
    bool mUseDrawnSize = false;
    double mWidth = 0.0;
};
