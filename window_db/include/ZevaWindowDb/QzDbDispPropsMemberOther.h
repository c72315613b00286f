#pragma once
/// \file The settings of structural-member display properties that are no display components:
/// custom blocks off for every member representation, cut plane and true cut body for the plan
/// representations, and the plan sketch's four values.
#include "ZevaBaseDb/QzDbOtherData.h"
#include "ZevaWindowDb/ZevaWindowRx.h"

class ZEVA_WINDOWDB_API QzDbDispPropsMemberOther : public QzDbAbstractOtherData {
public:
    QzDbDispPropsMemberOther() = default;
    QzDbAbstractNodeData* clone() const override;
    void clear() override { QzDbAbstractOtherData::clear(); }
    void copyFrom(const QzDbAbstractOtherData* other) override { QzDbAbstractOtherData::copyFrom(other); }
    /// Member display properties give the custom-blocks switch; others change nothing.
    void getData(QelDbDispProps* props) override;
    /// Writes the switch into member display properties open for write; others are skipped.
    void applyData(QelDbDispProps*& props) const override;
};

class ZEVA_WINDOWDB_API QzDbDispPropsMemberPlanOther : public QzDbDispPropsMemberOther {
public:
    QzDbDispPropsMemberPlanOther() = default;
    QzDbAbstractNodeData* clone() const override;
    void clear() override;
    /// The plan fields only from a plan record (or a derived one).
    void copyFrom(const QzDbAbstractOtherData* other) override;
    /// From plan display properties: the elevation is the configuration's cut-plane height
    /// while they use the configuration's cut plane.
    void getData(QelDbDispProps* props) override;
    /// Into plan display properties: the elevation (also while the configuration's cut plane
    /// is used), the configuration switch, then the true-cut-body bit.
    void applyData(QelDbDispProps*& props) const override;

    bool trueCutBody() const { return mTrueCutBody; }
    void setTrueCutBody(const bool& on);
    bool overrideConfigCutPlane() const { return mOverride; }
    void setOverrideConfigCutPlane(const bool& on);
    double cutPlaneElevation() const { return mElevation; }
    void setCutPlaneElevation(const double& elevation);

private:
    bool mTrueCutBody = false;
    bool mOverride = true;
    double mElevation = 0.0;
};

class ZEVA_WINDOWDB_API QzDbDispPropsMemberPlanSketchOther : public QzDbDispPropsMemberPlanOther {
public:
    QzDbDispPropsMemberPlanSketchOther() = default;
    QzDbAbstractNodeData* clone() const override;
    void clear() override;
    void copyFrom(const QzDbAbstractOtherData* other) override;
    void getData(QelDbDispProps* props) override;
    void applyData(QelDbDispProps*& props) const override;

    bool sketchFlag() const { return mSketchFlag; }
    double sketchValue1() const { return mValues[0]; }
    double sketchValue2() const { return mValues[1]; }
    double sketchValue3() const { return mValues[2]; }

private:
    bool mSketchFlag = false;
    double mValues[3] = {0.0, 0.0, 0.0};
};
