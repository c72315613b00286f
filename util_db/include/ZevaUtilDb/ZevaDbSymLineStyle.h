#pragma once
/// \file Symbol-line styles: the style record (a pattern of polylines, points and splines with
/// a base line marking one repetition), the dictionary record that files it in
/// "JN_SYMLINE_STYLES", the dictionary and the manager of the styles of the working drawing.
#include <vector>

#include "ZevaUtilDb/ZevaUtilRx.h"
#include "kvbase/KvArray.h"
#include "kvge/KvGePoint3d.h"
#include "kvge/KvGeVector3d.h"
#include "mfcx/CString.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelDict.h"
#include "qelbase/QelRmCString.h"

class KvDbArc;
class KvDbAuditInfo;
class KvDbCircle;
class KvDbLine;
class KvDbPoint;
class KvDbPolyline;
class KvDbSpline;
class QelStrObjIdList;

/// A style's pattern, base line and defaults. It owns its pattern entities, which never join a
/// drawing; copies are deep.
class ZEVA_UTILDB_API JnDbSymLineStyleData {
public:
    JnDbSymLineStyleData();
    JnDbSymLineStyleData(const JnDbSymLineStyleData& other);
    JnDbSymLineStyleData& operator=(const JnDbSymLineStyleData& other);
    ~JnDbSymLineStyleData();

    /// Adds a copy or conversion of a polyline, line, arc, circle, point, spline or ellipse (the
    /// exact host class; derived classes and anything else add nothing).
    void addPattern(KvDbEntity* entity);
    void clearPatterns();
    /// Base point = the 2D midpoint (z 0), length = the 3D distance, angle = the rotation that
    /// turns the base line onto +X (2π for a line along +X).
    void setPatBaseLine(KvGePoint3d start, KvGePoint3d end);

    /// The curve's vertices added to an empty polyline (x and y only, widths -1, open).
    static void convertToPolyline(KvDbLine* line, KvDbPolyline* poly);
    static void convertToPolyline(KvDbArc* arc, KvDbPolyline* poly);
    static void convertToPolyline(KvDbCircle* circle, KvDbPolyline* poly);
    /// A new polyline with the source's vertices (x, y, bulge; widths -1) and closed flag.
    static void copyPoly(KvDbPolyline* source, KvDbPolyline*& copy);
    /// An independent copy of the spline (null when the host cannot convert it).
    static void copySpline(KvDbSpline* source, KvDbSpline*& copy);
    /// The counter-clockwise angle from `from` to `to` in [0, 2π).
    static double angle(KvGeVector3d from, KvGeVector3d to);

    KvGePoint3d mBasePoint;
    double mAngle = 0;
    double mLength = 1;
    double mFactor = 1;
    bool mAdjust = false;
    bool mTurn = false;
    CString mName;
    CString mDescription;
    std::vector<KvDbPolyline*> mPolylines;
    std::vector<KvDbPoint*> mPoints;
    std::vector<KvDbSpline*> mSplines;

private:
    void copyFrom(const JnDbSymLineStyleData& other);
};

class ZEVA_UTILDB_API ZevaDbSymLineStyle : public QelDbDictRecord {
public:
    ZU_DECLARE_MEMBERS(ZevaDbSymLineStyle);
    /// The record version this class files.
    static constexpr short kVersion = 2;

    ZevaDbSymLineStyle();
    ~ZevaDbSymLineStyle() override;

    const JnDbSymLineStyleData& styleData() const;
    void setStyleData(const JnDbSymLineStyleData& data);
    const QelRmCString& extDescription() const;
    void setExtDescription(const QelRmCString& text);

    /// 3 when `other` is no symbol-line style (nothing copied).
    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;
    [[nodiscard]] Korv::ErrorStatus audit(KvDbAuditInfo* info);
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    [[nodiscard]] Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;
    short QelBirthVersion() const override { return zu::kBirthVersion; }
    short QelCurrentVersion() const override { return zu::kFrameworkVersion; }
    /// "Symbol Line Style".
    void displayName(QelRmCString& name) const;
    [[nodiscard]] Korv::ErrorStatus setToStandard(KvDbDatabase* db);
    [[nodiscard]] Korv::ErrorStatus scaleBy(const QelScaleInfo& scale) override;

private:
    static void dwgInPoly(KvDbPolyline*& poly, KvDbDwgFiler* filer);
    static void dwgOutPoly(const KvDbPolyline* poly, KvDbDwgFiler* filer);
    static void dwgInSpline(KvDbSpline*& spline, KvDbDwgFiler* filer);
    static void dwgOutSpline(const KvDbSpline* spline, KvDbDwgFiler* filer);

    QelRmCString mDescription;
    JnDbSymLineStyleData mData;
};

/// The drawing's dictionary "JN_SYMLINE_STYLES" of symbol-line styles.
class ZEVA_UTILDB_API ZevaDictSymLineStyle : public QelDict {
public:
    KV_DECLARE_MEMBERS(ZevaDictSymLineStyle);
    static const wchar_t* dictionaryName() { return L"JN_SYMLINE_STYLES"; }
    explicit ZevaDictSymLineStyle(KvDbDatabase* db);
    ZevaDictSymLineStyle(const ZevaDictSymLineStyle&) = default;
    ZevaDictSymLineStyle& operator=(const ZevaDictSymLineStyle&) = default;
    ~ZevaDictSymLineStyle() override;
    /// The standard style of `db`, made when missing; null when the dictionary cannot be had.
    static KvDbObjectId getStandardStyle(KvDbDatabase* db);
};

/// The styles of the host's working drawing by name, the scan for symbol lines that use one,
/// their redraw and a collector of a block's entities of one class.
class ZEVA_UTILDB_API JnDbSymLineStyleManager {
public:
    static JnDbSymLineStyleManager* instance();
    /// Drops the singleton (the module's unload).
    static void killInstance();

    /// True when a style of the data's name was made (`id` the new style); false with `id` the
    /// existing style when the name is taken, false and a null id on every other failure.
    bool createStyle(const JnDbSymLineStyleData& data, KvDbObjectId& id);
    [[nodiscard]] Korv::ErrorStatus applyStyleData(const wchar_t* name, const JnDbSymLineStyleData& data);
    /// 105 when a model-space symbol line uses the style (the style stays).
    [[nodiscard]] Korv::ErrorStatus deleteStyle(const wchar_t* name);
    [[nodiscard]] Korv::ErrorStatus getStyleData(const KvDbObjectId& id, JnDbSymLineStyleData& data);
    [[nodiscard]] Korv::ErrorStatus getStyleData(const wchar_t* name, JnDbSymLineStyleData& data);
    [[nodiscard]] Korv::ErrorStatus getStyleId(const CString& name, KvDbObjectId& id);
    [[nodiscard]] Korv::ErrorStatus getStyleName(const KvDbObjectId& id, CString& name);
    [[nodiscard]] Korv::ErrorStatus getRecordList(QelStrObjIdList& list) const;
    /// Appends the ids of the block's entities of `cls` (or derived): 3 null id or no block, 15
    /// when the block does not open; else the status of the last entity's open (0 when empty).
    [[nodiscard]] static Korv::ErrorStatus getEntityIds(const KvDbObjectId& blockId, const KvRxClass* cls,
                                                        KvArray<KvDbObjectId>& ids);
    /// Whether a symbol line of the working drawing's model space uses the style.
    static bool isStyleUsed(KvDbObjectId& styleId);
    /// Redraws every model-space symbol line of the working drawing.
    static void updateSymLines();
};
