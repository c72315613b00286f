#pragma once
/// \file The symbol line: a lightweight polyline that shows its style's pattern along its path,
/// each repetition scaled, optionally fitted to the path and turned, and mitred at corners.
#include <vector>

#include "ZevaUtilDb/ZevaDbSymLineStyle.h"
#include "ZevaUtilDb/ZevaUtilRx.h"
#include "kvdb/KvDbEntity.h"

class KvDbCurve;
class QelStreamKorv;

class ZEVA_UTILDB_API ZevaDbSymLine : public KvDbPolyline {
public:
    ZU_DECLARE_MEMBERS(ZevaDbSymLine);
    /// The record version this class files.
    static constexpr short kVersion = 3;

    ZevaDbSymLine();
    /// The source's vertices (x, y, bulge, widths), closed flag and elevation as seen from above
    /// (a downward normal turns bulges and elevation round); nothing else.
    explicit ZevaDbSymLine(const KvDbPolyline* source);
    ~ZevaDbSymLine() override;

    /// A new symbol line (outside any drawing) from a polyline, line, circle or arc (the exact
    /// host class); `out` is left as it is for every other curve and for one that does not lie
    /// in plan.
    static void copyCurve(KvDbCurve* curve, ZevaDbSymLine*& out);
    /// False for a polyline, circle, arc or ellipse whose plane is not the plan and for a line
    /// whose ends stand at different heights (a symbol line and its pattern lie in plan); true
    /// for one whose normal points up or down, a line level in plan, and every other curve.
    static bool liesInPlan(const KvDbCurve* curve);
    /// The scale of one repetition in the current or last draw.
    double getRealGrowFactor() const;
    /// Draws the repetitions into the stream (the host draws the class through it); the path
    /// itself is not drawn.
    bool subWorldDraw(QelStreamKorv* draw) const;
    /// The pattern entities of every drawn repetition, new and outside any drawing, with the
    /// symbol line's properties, elevation and thickness; the path itself is not among them.
    [[nodiscard]] Korv::ErrorStatus explode(KvArray<void*>& entitySet) const override;
    /// The points at which the repetitions meet (chords of style length × `growFactor`); only
    /// the start point when the path has no length or a repetition would be shorter than the
    /// tolerance (or there would be more than a million of them).
    std::vector<KvGePoint3d> digitPoly(double growFactor) const;
    /// The grow factor that fits whole repetitions to the path (the factor is kept when the
    /// path gives fewer than two points).
    double calculateFactor(double growFactor, double styleLength) const;
    /// The counter-clockwise angle from `from` to `to` in [0, 2π).
    static double angle(KvGeVector3d from, KvGeVector3d to) { return JnDbSymLineStyleData::angle(from, to); }
    /// The direction halfway between u and v, turned a quarter towards the inside.
    static double bisec(KvGeVector3d u, KvGeVector3d v);

    /// Settle the style values of records older than version 3 first; no open-state check.
    bool getAdjust();
    double getFactor();
    bool getTurn();
    void setAdjust(bool on);
    void setFactor(double factor);
    void setTurn(bool on);
    KvDbObjectId getStyleId() const;
    /// Binds the style of that name of the working drawing (the standard style when missing).
    void setStyle(const QelRmCString& name);
    /// The style name; "" without a style, the standard name for an unnamed one.
    QelRmCString getStyle() const;

    short QelBirthVersion() const { return zu::kBirthVersion; }
    short QelCurrentVersion() const { return zu::kFrameworkVersion; }

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    [[nodiscard]] Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;

private:
    /// A null, invalid or erased style id becomes the standard style of the object's drawing.
    void fixStyle();
    void loadStyle();
    void settlePending();
    /// Turn, factor and adjust as they stand, pending values taken from the style.
    void currentValues(bool& turn, double& factor, bool& adjust) const;
    /// The style id in use: the filed one, else the standard style of the object's drawing.
    KvDbObjectId effectiveStyleId() const;
    /// The repetitions drawn into `draw` or appended to `out`.
    void drawLine(QelStreamKorv* draw, KvArray<void*>* out) const;

    // A copy of the style's data, loaded before every draw; not filed.
    mutable JnDbSymLineStyleData mStyleData;
    KvDbObjectId mStyleId;
    bool mTurn = false;
    double mFactor = 1;
    bool mAdjust = false;
    bool mPending = false;
    mutable double mGrowFactor = 1;
};
