#pragma once
/// \file A shadow style: the record of shadow settings that passes between the shadow dialogs,
/// the style objects, the style manager and the shadow engine, and the persistent style that
/// files it in the drawing's dictionary "JN_SHADOW_STYLES".
#include <string>

#include "ZevaShadowDb/ZevaShadowRx.h"
#include "kvdb/KvCmColor.h"
#include "qelbase/QelDbGeo.h"

class KvDbAuditInfo;
class KvDbDxfFiler;
class QelRmCString;
class QelScaleInfo;

/// Properties of the shadow outline lines.
struct ZEVA_SHADOWDB_API JnDbShadowContourData {
    KvCmColor color;
    std::wstring layer;
    std::wstring linetype;
    double linetypeScale = 1.0;
    int lineWeight = -1;
    std::wstring plotStyleName;
    double thickness = 0.0;
};

/// Properties of the shadow hatches; the pattern angle is in degrees.
struct ZEVA_SHADOWDB_API JnDbShadowHatchData {
    KvCmColor color;
    std::wstring layer;
    std::wstring linetype;
    double linetypeScale = 1.0;
    int lineWeight = -1;
    std::wstring plotStyleName;
    /// 0 user-defined, 1 predefined, 2 custom.
    int patternType = 1;
    std::wstring patternName;
    double patternAngle = 0.0;
    double patternScale = 0.0;
    double patternSpace = 0.0;
    double isoPenWidth = 0.0;
    bool patternDouble = false;
};

/// The values of one shadow style, passed by value. A default-made record holds empty texts and
/// by-layer colours; a working copy takes its values from a style.
struct ZEVA_SHADOWDB_API JnDbShadowStyleData {
    /// 0 parallel light, 1 point light, 2 spot light.
    int lightKind = 0;
    std::wstring lightName;
    bool useSun = false;
    /// Layer of the block reference that carries a posted shadow.
    std::wstring layer;
    int coneSegments = 0;
    bool createHatches = false;
    bool createLines = false;
    bool groundPlane = false;
    double groundElevation = 0.0;
    bool filterPolygons = false;
    bool glassTransparent = false;
    JnDbShadowHatchData hatch;
    JnDbShadowContourData contour;
    /// The key the style is filed under; never filed with the style.
    std::wstring name;
    std::wstring description;

    /// The values of a new style in the working drawing (pattern scale and spacing 0.03 m in its
    /// unit).
    static JnDbShadowStyleData standard();
};

class ZEVA_SHADOWDB_API ZevaDbShadowStyle : public QelDbDictRecord {
public:
    ZS_DECLARE_MEMBERS(ZevaDbShadowStyle);
    /// rxInit with the host's callback for changes of the registered application name.
    static void rxInit(KvRxAppNameChangeFuncPtr appNameChange);
    /// The data version this build files and the highest it reads.
    static constexpr short kDataVersion = 7;

    /// A style with the standard values of the working drawing.
    ZevaDbShadowStyle();
    ~ZevaDbShadowStyle() override;

    /// The record (read access).
    const JnDbShadowStyleData& styleData() const;
    /// Replaces the whole record (write access).
    void setStyleData(const JnDbShadowStyleData& data);
    const std::wstring& extDescription() const;
    void setExtDescription(const std::wstring& description);

    /// 3 when `other` is no shadow style (nothing copied); else its description and record.
    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;
    [[nodiscard]] Korv::ErrorStatus audit(KvDbAuditInfo* info);
    /// The framework's operation only: the record keeps its values.
    [[nodiscard]] Korv::ErrorStatus setToStandard(KvDbDatabase* db);
    /// The framework's operation only: no value of the record is scaled.
    [[nodiscard]] Korv::ErrorStatus scaleBy(const QelScaleInfo& scale) override;
    /// "Shadow Style".
    void displayName(QelRmCString& name) const;
    short QelBirthVersion() const override { return 20; }
    short QelCurrentVersion() const override { return 80; }

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    [[nodiscard]] Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;

private:
    std::wstring mDescription;
    JnDbShadowStyleData mData;
};
