#pragma once
/// \file The virtual room boundary: a straight line from the object's location to its
/// end point that the contour engines treat like a wall, with the story it belongs to.
/// It answers the line queries the editing commands use (parameters 0 to 1).
#include <string>

#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvbase/KvArray.h"
#include "kvdb/KvCmColor.h"
#include "kvge/KvGePlane.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelRmCString.h"

class ZEVA_QNTDB_API ZevaDbVB : public QelDbGeo {
public:
    ZQ_DECLARE_MEMBERS(ZevaDbVB);
    static constexpr short kOwnVersion = 2;
    ZevaDbVB();
    ZevaDbVB(const KvGePoint3d& start, const KvGePoint3d& end);
    ~ZevaDbVB() override;
    /// "VIRTBOUND".
    const wchar_t* getLayerKey(QelRmCString& key) const;

    /// Opens `id` as a boundary: 16 null id, 46 another class (nothing left open).
    [[nodiscard]] static Korv::ErrorStatus open(ZevaDbVB*& vb, KvDbObjectId id, KvDb::OpenMode mode,
                                                bool openErased = false);

    const std::wstring& story() const {
        assertReadEnabled();
        return mStory;
    }
    void setStory(const std::wstring& story) {
        assertWriteEnabled();
        mStory = story;
    }
    KvGePoint3d endPoint() const {
        assertReadEnabled();
        return mEnd;
    }
    void setEndPoint(const KvGePoint3d& p) {
        assertWriteEnabled();
        mEnd = p;
    }
    const KvCmColor& trueColor() const {
        assertReadEnabled();
        return mTrueColor;
    }
    void setTrueColor(const KvCmColor& c) {
        assertWriteEnabled();
        mTrueColor = c;
    }

    /// Layer key "VIRTBOUND".
    bool layerKey(std::wstring& key) const override;
    /// The class's display name (module text 8137).
    static std::wstring displayName();

    // ---- line queries ----
    bool isClosed() const override { return false; }
    bool isPeriodic() const { return false; }
    bool isPlanar() const { return true; }
    /// The plane through the line and the Z axis point at the start's height; the
    /// horizontal plane through the start point when those are in line.
    [[nodiscard]] Korv::ErrorStatus getPlane(KvGePlane& plane) const;
    [[nodiscard]] Korv::ErrorStatus getStartPoint(KvGePoint3d& p) const override;
    [[nodiscard]] Korv::ErrorStatus getEndPoint(KvGePoint3d& p) const override;
    double length() const;
    KvGePoint3d pointAtParam(double t) const;
    /// The parameter of p's foot on the line (p need not lie on the segment).
    double paramAtPoint(const KvGePoint3d& p) const;
    double distAtParam(double t) const { return t * length(); }
    /// 3 for d below 0.00001 or beyond the length by more than 0.000001.
    [[nodiscard]] Korv::ErrorStatus getParamAtDist(double d, double& t) const;
    KvGePoint3d closestPointTo(const KvGePoint3d& p) const;
    /// Moves the start (or end) point to p when p lies on the line through both; else 3.
    [[nodiscard]] Korv::ErrorStatus extend(bool atStart, const KvGePoint3d& p);
    /// Always 3: a boundary is not extended by parameter.
    [[nodiscard]] Korv::ErrorStatus extend(double) { return Korv::eBadInput; }
    /// A new boundary (not in a drawing) parallel at `distance` (positive to the right
    /// of the direction of travel), with this boundary's data.
    [[nodiscard]] Korv::ErrorStatus getOffsetCurves(double distance, KvArray<ZevaDbVB*>& curves) const;
    /// The consecutive pieces between the sorted parameters inside (0, 1), each with this
    /// boundary's data; nothing for parameters that split nothing.
    [[nodiscard]] Korv::ErrorStatus getSplitCurves(const KvArray<double>& params, KvArray<ZevaDbVB*>& curves) const;

    [[nodiscard]] Korv::ErrorStatus transformBy(const KvGeMatrix3d& xform) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    /// A piece from a to b carrying the story, layer, colour index, line type and scale.
    ZevaDbVB* piece(const KvGePoint3d& a, const KvGePoint3d& b) const;

    std::wstring mStory;
    KvGePoint3d mEnd;
    KvCmColor mTrueColor;
};
