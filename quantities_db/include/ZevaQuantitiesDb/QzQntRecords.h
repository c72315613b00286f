#pragma once
/// \file The in-memory quantity records: one class per kind of building part,
/// filled by the adapters, merged by the calculations through `isEqual` and
/// read by the outputs, and the ply records that walls, slabs and roof slabs
/// carry. Plain public fields; lengths in drawing units, areas and volumes in
/// their square and cube. Doubles compare within 1e-6, texts exactly.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzDbPropSetsRange.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"

namespace zq {
/// The absolute tolerance of every double of the quantity records.
constexpr double kQntTolerance = 1e-6;
ZEVA_QNTDB_API bool nearQnt(double a, double b);
/// Same length and every element within the tolerance.
ZEVA_QNTDB_API bool nearQnt(const QzArray<double>& a, const QzArray<double>& b);
/// Same length and every element exactly equal.
ZEVA_QNTDB_API bool sameExactly(const QzArray<double>& a, const QzArray<double>& b);
/// Two property-set lists describe the same sets: same length, and entry by
/// entry the same set name and the same (property name, value) pairs in any
/// order, each pair of either side found in the other. `workPosition` is not
/// compared.
ZEVA_QNTDB_API bool samePropSets(const QzArray<QzPropSetData>& a, const QzArray<QzPropSetData>& b);
} // namespace zq

// ---- ply records ----------------------------------------------------------------

class ZEVA_QNTDB_API QzQntWallPlyData {
public:
    virtual ~QzQntWallPlyData();
    CString material, componentName;
    int index = 0;
    double width = 0, volume = 0, innerReveal = 0, outerReveal = 0, area = 0, areaSideA = 0, areaSideB = 0,
           frontAreaStart = 0, frontAreaEnd = 0, length = 0, lengthSideA = 0, lengthSideB = 0, height = 0,
           heightSideA = 0, heightSideB = 0, wpTotal = 0;
    QzArray<double> wpAmounts, wpQuantities;
};

class ZEVA_QNTDB_API QzQntSlabPlyData {
public:
    virtual ~QzQntSlabPlyData();
    /// Same component position, measures within the tolerance, work-position
    /// lists exactly equal, same texts; `index` is not compared.
    virtual bool isEqual(const QzQntSlabPlyData* other) const;
    CString material, componentName;
    int index = 0;
    double thickness = 0, volume = 0, surface = 0, sideArea = 0, circumference = 0, wpTotal = 0;
    QzArray<double> wpAmounts, wpQuantities;
    int componentIndex = 0;
};

class ZEVA_QNTDB_API QzQntRoofSlabPlyData {
public:
    virtual ~QzQntRoofSlabPlyData();
    CString material, componentName;
    int index = 0;
    double thickness = 0, volume = 0, surface = 0, sideArea = 0, circumference = 0, angle = 0, elevation = 0,
           ridgeHeight = 0, extension = 0, exteriorSurface = 0, interiorSurface = 0, wpTotal = 0;
    QzArray<double> wpAmounts, wpQuantities;
};

/// One ply of a wall that a slab meets.
class ZEVA_QNTDB_API QzQntSlabPlyWallPlyData {
public:
    virtual ~QzQntSlabPlyWallPlyData();
    /// The side areas, the larger area and the volume; not width or length.
    virtual bool isEqual(const QzQntSlabPlyWallPlyData* other) const;
    /// How deep the slab stands in the wall ply: the height of what it takes off, so that
    /// width x length x depth is its volume; 0 without a footprint.
    double depth() const;
    double areaSideA = 0, area = 0, areaSideB = 0, volume = 0, width = 0, length = 0;
};

/// How a slab meets the plies of one wall.
class ZEVA_QNTDB_API QzQntSlabPlyWallPlysData {
public:
    virtual ~QzQntSlabPlyWallPlysData();
    virtual bool isEqual(const QzQntSlabPlyWallPlysData* other) const;
    int index = -1;
    QzArray<QzQntSlabPlyWallPlyData> plies;
};

// ---- quantity records -------------------------------------------------------------

/// Root of the quantity records; also used on its own for an entity that
/// needs an internal quantity number but has no quantities.
class ZEVA_QNTDB_API QzQuantitiesData {
public:
    QzQuantitiesData();
    QzQuantitiesData(const QzQuantitiesData&) = default;
    QzQuantitiesData& operator=(const QzQuantitiesData&) = default;
    virtual ~QzQuantitiesData();
    /// Whether `other` describes an identical building part: false for null or
    /// for a record of another dynamic class; `mainIds`, `intQntId` and
    /// `objectId` are not compared.
    virtual bool isEqual(const QzQuantitiesData* const& other) const;
    /// A new copy of the record's own class (null when no memory), owned by the caller.
    virtual void clone(QzQuantitiesData*& out) const;

    QzArray<unsigned int> mainIds;
    unsigned int intQntId = 0;
    KvDbObjectId objectId;
    CString notes, description, styleName, story;
    double wpTotal = 0;
    QzArray<QzPropSetData> propertySets;
    /// Parallel to propertySets; -1 where the tender export delivered none.
    QzArray<double> wpAmounts, wpQuantities;

protected:
    /// The common start of a derived class's comparison: the base fields match
    /// and `other` is of exactly this record's class.
    bool baseEqual(const QzQuantitiesData* other) const;
};

/// The pieces a record stands for: equal sub-areas of one surface are kept as one whose record
/// lists each one's quantity number, so every file states its area, reveal and count as those of
/// all of them; a record without a number (or no record) is one piece.
inline double qntPieces(const QzQuantitiesData* record) {
    return record == nullptr || record->mainIds.GetSize() == 0 ? 1.0 : static_cast<double>(record->mainIds.GetSize());
}

/// Declares the three virtual operations of a record class.
#define ZQ_QNT_RECORD(CLASS_NAME)                                                                                      \
public:                                                                                                                \
    ~CLASS_NAME() override;                                                                                            \
    bool isEqual(const QzQuantitiesData* const& other) const override;                                                 \
    void clone(QzQuantitiesData*& out) const override

class ZEVA_QNTDB_API QzQntStructureData : public QzQuantitiesData {
    ZQ_QNT_RECORD(QzQntStructureData);
    double thickness = 0, volume = 0, area = 0, circumference = 0;
    /// The ring identifier of a slab hole; -1 otherwise.
    int number = -1;
    CString material;
};

class ZEVA_QNTDB_API QzQntColumnData : public QzQntStructureData {
    ZQ_QNT_RECORD(QzQntColumnData);
    double width = 0, depth = 0, height = 0, footingArea = 0;
};

class ZEVA_QNTDB_API QzQntBeamData : public QzQntColumnData {
    ZQ_QNT_RECORD(QzQntBeamData);
    double frontFaces = 0, freeSurface = 0, upperFace = 0;
    /// The member's length along its path; set where a room's wall surface records the
    /// beam that covers it (0 otherwise).
    double length = 0;
};

class ZEVA_QNTDB_API QzQntSlabData : public QzQntStructureData {
    ZQ_QNT_RECORD(QzQntSlabData);
    double sideArea = 0, thresholdArea = 0;
    QzQntSlabPlyWallPlysData wallPlys;
    QzArray<QzQntSlabPlyData> plies;
};

class ZEVA_QNTDB_API QzQntRoofSlabData : public QzQntStructureData {
    ZQ_QNT_RECORD(QzQntRoofSlabData);
    double sideArea = 0, extraValue = 0, angle = 0, elevation = 0, ridgeHeight = 0, extension = 0, exteriorSurface = 0,
           interiorSurface = 0;
    QzArray<QzQntRoofSlabPlyData> plies;
};

class ZEVA_QNTDB_API QzQntFilingData : public QzQuantitiesData {
    ZQ_QNT_RECORD(QzQntFilingData);
    double width = 0, depth = 0, height = 0, rise = 0, area = 0, circumference = 0, volume = 0;
    QzArray<double> plyVolumes, plyFaceAreasA, plyAreas, plyFaceAreasB;
    double roomRevealArea = 0;
    int roomQntId = 0;
    CString profileName;
};

class ZEVA_QNTDB_API QzQntOpeningData : public QzQntFilingData {
    ZQ_QNT_RECORD(QzQntOpeningData);
    short shape = -1, recessType = -1;
    double wallDepth = 0;
};

class ZEVA_QNTDB_API QzQntWindowData : public QzQntFilingData {
    ZQ_QNT_RECORD(QzQntWindowData);
    CString material;
};

class ZEVA_QNTDB_API QzQntRoofData : public QzQuantitiesData {
    ZQ_QNT_RECORD(QzQntRoofData);
    double exteriorSurface = 0, interiorSurface = 0, extension = 0, gableExtension = 0, eaveLength = 0,
           valleyLength = 0, ridgeLength = 0, hipRafterLength = 0, gableLength = 0, ridgeHeight = 0, angle = 0;
    QzArray<double> angles;
    double elevation = 0, thickness = 0;
    CString material;
    /// The roof form: 0 not told, 1 mansard, 2 flat, 3 gable, 4 and 9 hip, 5 and 8 shed
    /// (one sloped face), 6 a mass element's roof, 10 a roof that a dormer generated.
    int shape = 0;
    double volume = 0;
    /// The name of the roof form `shape` stands for ("Walmdach", "Satteldach" …), the one
    /// every bill, workbook and description prints; empty for a code without a form.
    static CString formName(int shape);
};

class ZEVA_QNTDB_API QzQntWallData : public QzQuantitiesData {
    ZQ_QNT_RECORD(QzQntWallData);
    double area = 0, innerReveals = 0, outerReveals = 0, volume = 0, width = 0, height = 0, length = 0;
    CString material;
    QzArray<QzQntWallPlyData> plies;
};

class ZEVA_QNTDB_API QzQnt3dSolidData : public QzQuantitiesData {
    ZQ_QNT_RECORD(QzQnt3dSolidData);
    /// 15 when the object is no mass element.
    short shape = 0;
    double surface = 0, volume = 0, length = 0, width = 0, height = 0, rise = 0, radius = 0;
    CString material;
    QzArray<double> plyLengthsA, plyLengths, plyLengthsB, plyHeightsA, plyHeights, plyHeightsB, plyAreasA, plyAreas,
        plyAreasB, plyVolumes;
};

/// Polylines: the base comparison only, whatever the area and length.
class ZEVA_QNTDB_API QzQntPLineData : public QzQuantitiesData {
    ZQ_QNT_RECORD(QzQntPLineData);
    /// Area enclosed by a closed curve (0 for an open one) and the length along the curve.
    double area = 0, length = 0;
};

/// 2D elements: area and length within the tolerance, the kind exactly, the
/// detail-component texts ignoring case.
class ZEVA_QNTDB_API QzQnt2dElementsData : public QzQntPLineData {
    ZQ_QNT_RECORD(QzQnt2dElementsData);
    /// 0 line, 1 polyline, 2 arc, 3 spline, 4 circle, 5 ellipse.
    unsigned int kind = 1;
    CString dtlCompName, dtlCompValue;
};

/// Assemblies: the sizes within the tolerance, the material exactly (case counts).
class ZEVA_QNTDB_API QzQntAssemblyData : public QzQuantitiesData {
    ZQ_QNT_RECORD(QzQntAssemblyData);
    /// The width of a window assembly or unit; the length of a curtain wall.
    double width = 0, height = 0, area = 0, circumference = 0;
    CString material;
};

class ZEVA_QNTDB_API QzQntWindowAssemblyData : public QzQntAssemblyData {
    ZQ_QNT_RECORD(QzQntWindowAssemblyData);
    double rise = 0, depth = 0;
    /// One entry per component of the owning wall: the volume the assembly removes, the
    /// areas where it meets the wall on the first side, the areas a sub-area of the wall
    /// reads, the second side's areas. The lists compare by count, then element by element.
    QzArray<double> volumes, intersectionAreasA, areas, intersectionAreasB;
};

class ZEVA_QNTDB_API QzQntCurtainWallUnitData : public QzQntWindowAssemblyData {
    ZQ_QNT_RECORD(QzQntCurtainWallUnitData);
};

/// Blocks: the five texts compare ignoring case. The attribute texts hold one
/// line per attribute, separated by a line feed.
class ZEVA_QNTDB_API QzQntBlockData : public QzQuantitiesData {
    ZQ_QNT_RECORD(QzQntBlockData);
    CString dtlCompName, dtlCompValue, attTags, attPrompts, attValues;
};

/// Multi-view blocks: the three attribute texts compare ignoring case.
class ZEVA_QNTDB_API QzQntMVBlockData : public QzQuantitiesData {
    ZQ_QNT_RECORD(QzQntMVBlockData);
    CString attTags, attPrompts, attValues;
};
