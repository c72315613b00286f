#pragma once
/// \file The parametric record of a structural-member style: the member type, the
/// parameters of each type, texts and priority, and the stored values filed with a
/// host member style under "ZINTARELX2000_PROPS". The window and the quantities
/// modules share this one definition, so field order, defaults and the stored-values
/// list are the same in both.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/ZevaBaseDbApi.h"
#include "kvbase/ErrorStatus.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"
#include "qelprofile/QelGeProfile.h"

#include <cstdint>

class KvDbDatabase;
class KvDbObject;
struct resbuf;

namespace QzDbStructureStyleData {
/// Cross-section shape of a regular member.
enum Shape : int32_t { kCircular = 0, kElliptical = 1, kCustom = 2, kIBeam = 3, kRectangular = 4 };
/// Member type.
enum Type : int32_t { kCapitel = 0, kConsole = 1, kPolygonal = 2, kY = 3, kRegular = 4, kFreeComponents = 5 };
} // namespace QzDbStructureStyleData

/// Lengths of the parameter records are in drawing units; their standard values are
/// given in metres and converted for the drawing's linear unit. Without a working
/// drawing the regular record keeps its metre values, the others stay at 0.
struct ZEVA_BASEDB_API QzTypeRegularData {
    QzTypeRegularData();
    /// 124 without drawing (the metre values are set all the same).
    [[nodiscard]] Korv::ErrorStatus setToStandard(KvDbDatabase* drawing);
    void scaleBy(const double& factor);
    double depth = 0.0, width = 0.0, thickness = 0.0;
};

struct ZEVA_BASEDB_API QzTypeCapitelData {
    QzTypeCapitelData();
    [[nodiscard]] Korv::ErrorStatus setToStandard(KvDbDatabase* drawing);
    void scaleBy(const double& factor);
    double angle = 0.0, height = 0.0, radius = 0.0;
};

struct ZEVA_BASEDB_API QzTypeConsoleData {
    QzTypeConsoleData();
    [[nodiscard]] Korv::ErrorStatus setToStandard(KvDbDatabase* drawing);
    void scaleBy(const double& factor);
    double width = 0.0, depth = 0.0, inset = 0.0, upperOffset = 0.0, lowerTop = 0.0, upperFaceHeight = 0.0,
           lowerFaceHeight = 0.0, upperEndHeight = 0.0, lowerEndHeight = 0.0, upperProjection = 0.0,
           lowerProjection = 0.0;
    int16_t count = 1;
};

struct ZEVA_BASEDB_API QzTypePolygonalData {
    QzTypePolygonalData();
    [[nodiscard]] Korv::ErrorStatus setToStandard(KvDbDatabase* drawing);
    void scaleBy(const double& factor);
    int16_t sideCount = 5;
    double radius = 0.0;
};

struct ZEVA_BASEDB_API QzTypeYData {
    QzTypeYData();
    [[nodiscard]] Korv::ErrorStatus setToStandard(KvDbDatabase* drawing);
    void scaleBy(const double& factor);
    double shaftWidth = 0.0, armWidth = 0.0, thickness = 0.0, armHeight = 0.0, transitionHeight = 0.0, angle = 0.0;
};

/// One end of a style component: where its node shape sits and which member node
/// it belongs to. `relativeEnd` takes the host's node-id values (0 counted from the
/// member's start, 1 from its end).
struct ZEVA_BASEDB_API QzNodeComponent {
    QzNodeComponent();
    bool flag = false;
    double firstReal = 0.0;
    double secondReal = 1.0;
    double offset = 0.0;
    double x = 0.0;
    double y = 0.0;
    /// Name of the member node shape; the host's standard entry name by default.
    CString shapeName;
    int16_t nodeIndex = 0;
    int32_t relativeEnd = 0;
    /// Lengths only: offset, x and y (the two reals are no lengths).
    void scaleBy(const double& factor);
};

/// One component of a member style with its two ends.
struct ZEVA_BASEDB_API QzComponentData {
    CString name = L"Unnamed";
    QzNodeComponent start;
    QzNodeComponent end;
    double startOffset = 0.0;
    double endOffset = 0.0;
    uint16_t componentNumber = 1;
    int32_t value = 0;
    KvDbObjectId materialId;
    void scaleBy(const double& factor);
};

/// A plain entry the record carries and copies for the member style sheet; the
/// record itself gives it no meaning.
struct ZEVA_BASEDB_API QzPredefData {
    CString name;
    int32_t value = 0;
};

class ZEVA_BASEDB_API QzDbStrStyleData {
public:
    QzDbStrStyleData();
    QzDbStrStyleData(const QzDbStrStyleData& other);
    QzDbStrStyleData& operator=(const QzDbStrStyleData& other);
    virtual ~QzDbStrStyleData();

    /// Copies texts, kinds, the profile id, the parameter records, the plain entries,
    /// the priority and the components; flag, sectionProfile and columnSelector stay.
    void copyFrom(const QzDbStrStyleData& other);
    /// A new stored-values list for the record's member type (the caller releases it
    /// with kvutRelRb); `out` is left alone for a member type outside 0 to 5.
    void buildNewDataList(resbuf*& out) const;
    /// Reads a stored-values list: the number of items taken (the version item not
    /// counted); 0 and nothing changed without list or for a version of 2 or more.
    /// A list that ends early keeps what was read up to there. A profile handle is
    /// looked up in `drawing` (the working drawing when null) and kept only when it
    /// names a profile definition.
    virtual int getNewData(const resbuf* list, int, KvDbDatabase* drawing);
    /// Reads the values stored with a host style: 3 without style, 137 when it has no
    /// extension dictionary, the look-up's status when the record is missing.
    [[nodiscard]] virtual Korv::ErrorStatus getNewData(KvDbObject* style);
    /// Multiplies every length, component offsets included (not angles, counts, the
    /// nodes' two reals, texts, ids or the section profile).
    void scaleBy(const double& factor);

    CString name;
    CString description;
    CString extraText;
    int32_t shapeKind = QzDbStructureStyleData::kRectangular;
    int32_t memberType = QzDbStructureStyleData::kRegular;
    KvDbObjectId customProfileId;
    QzArray<QzPredefData> predefined;
    uint16_t priority = 100;
    QzTypeRegularData regular;
    QzTypeCapitelData capitel;
    QzTypeConsoleData console;
    QzTypePolygonalData polygonal;
    QzTypeYData y;
    QzArray<QzComponentData> components;
    bool flag = true;
    /// The section of a regular member whose columnSelector is not 1.
    QelGeProfile sectionProfile;
    /// 1: a regular member's section is built from shapeKind, else from sectionProfile.
    int32_t columnSelector = 1;
};
