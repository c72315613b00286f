#pragma once
/// \file The system's plain copy of a window-assembly style's nested grid: the component set
/// (frame and mullion edges, divisions, infills), the main grid definition with its cell and
/// edge assignments (nested grids recursively), the style-level merges and overrides, and six
/// style values the parametric conversion uses. Lengths are in drawing units; component ids are
/// unsigned 16-bit, 0xFFFF for an id not yet given. Doubles compare with an absolute tolerance
/// of 1e-5 (strictly less is equal). setToStandard takes the values of temporary host objects
/// set to the drawing's standard.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaWindowDb/ZevaWindowRx.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvArray.h"
#include "mfcx/CString.h"

class KvDbDatabase;
class KvGeCurve2d;

class ZEVA_WINDOWDB_API QzDbAssembliesStyleData {
public:
    /// An index path: the indices from the main grid through nested grids to a cell or edge.
    using IndexPath = KvArray<int>;
    static constexpr unsigned short kNoId = 0xFFFF;

    /// The component set.
    class ZEVA_WINDOWDB_API QzDbCompSetData {
    public:
        /// A frame or mullion definition.
        struct ZEVA_WINDOWDB_API QzDbAssEdge {
            bool flag0 = false;
            double value1 = 0, value2 = 0, value3 = 0, value4 = 0, depth = 0, value6 = 0, width = 0, value8 = 0,
                   value9 = 0, value10 = 0;
            bool flag1 = false, flag2 = false, flag3 = false, flag4 = false;
            KvDbObjectId profileId;
            double profileValue = 0;
            CString name;
            unsigned short id = 0;
            /// Carried with the component set; not part of equality, kept by setToStandard.
            KvDbObjectId objectId;
            void setToStandard(KvDbDatabase* db);
            bool equals(const QzDbAssEdge& other) const;
        };

        /// A division definition; `kind` decides which of the kind fields count.
        struct ZEVA_WINDOWDB_API QzDbAssDivision {
            enum DivisionKind : unsigned {
                kFixed = 0,
                kCount = 2,
                kManual = 4,
                kArch8 = 8,
                kArch16 = 16,
                kArch32 = 32
            };
            /// One edge of a manual division.
            struct ZEVA_WINDOWDB_API QzDbGridDivManEdgeDef {
                double offset = 0;
                int from = 0;
                void setToStandard(KvDbDatabase* db);
                bool equals(const QzDbGridDivManEdgeDef& other) const;
            };
            unsigned kind = kFixed;
            unsigned orientation = 0;
            unsigned short id = 0;
            bool isValid = false;
            double offset1 = 0, offset2 = 0;
            CString name;
            double fixedValue = 0;
            bool fixedFlag1 = false, fixedFlag2 = false;
            unsigned short count = 0;
            QzArray<QzDbGridDivManEdgeDef> manualEdges;
            double kind8Value1 = 0, kind8Value2 = 0;
            unsigned kind8Code = 0;
            double kind32Value = 0;
            void setToStandard(KvDbDatabase* db);
            bool operator==(const QzDbAssDivision& other) const;
            bool operator!=(const QzDbAssDivision& other) const { return !(*this == other); }
        };

        /// An infill definition; kind 2 is the object infill that places a door or window style.
        struct ZEVA_WINDOWDB_API QzDbAssInfill {
            enum InfillKind : unsigned { kSimple = 0, kObject = 2 };
            bool flag1 = false, flag2 = false, flag3 = false;
            double value1 = 0, value2 = 0;
            CString name;
            unsigned short id = 0;
            unsigned code = 0;
            /// Carried with the component set; not part of equality, kept by setToStandard.
            KvDbObjectId objectId;
            unsigned kind = kSimple;
            KvDbObjectId styleId;
            double styleValue = 0;
            void setToStandard(KvDbDatabase* db);
            bool operator==(const QzDbAssInfill& other) const;
            bool operator!=(const QzDbAssInfill& other) const { return !(*this == other); }
        };

        QzArray<QzDbAssEdge> frameEdges;
        QzArray<QzDbAssEdge> mullionEdges;
        QzArray<QzDbAssDivision> divisions;
        QzArray<QzDbAssInfill> infills;

        /// Appends one standard infill, division and edge (the edge to both edge lists).
        void setToStandard(KvDbDatabase* db);
        /// The largest id among infills, divisions, frame and mullion edges; 0 for none.
        void maxComponentDefinitionId(unsigned short& result) const;
        bool operator==(const QzDbCompSetData& other) const;
        bool operator!=(const QzDbCompSetData& other) const { return !(*this == other); }
    };

    /// A grid definition: the main grid and every nested grid. It owns its boundary curves.
    class ZEVA_WINDOWDB_API QzDbGridAssemblyDefData {
    public:
        /// Which cells or edges an assignment covers.
        struct ZEVA_WINDOWDB_API QzDbIndexSpecifierData {
            /// 0x01 … 0x08 the edge-position booleans (0x0F the main grid's outer edges), 0x10
            /// no particular position, 0x20 … 0x80 the cell-position booleans.
            unsigned short flags = 0;
            IndexPath indices;
            /// True: the flags select; false: the indices name one cell or edge.
            bool useFlags = false;
            void setToStandard(KvDbDatabase* db);
            void setForDefaults();
            void setForMainGrid();
            void setForIndex(int index);
            bool operator==(const QzDbIndexSpecifierData& other) const;
            bool operator!=(const QzDbIndexSpecifierData& other) const { return !(*this == other); }
        };

        /// A cell assignment.
        struct ZEVA_WINDOWDB_API QzDbNgCellAssData {
            enum CellAssignmentKind : unsigned { kEmpty = 0, kNestedGrid = 1, kInfill = 2 };
            QzDbNgCellAssData();
            QzDbNgCellAssData(const QzDbNgCellAssData& other);
            QzDbNgCellAssData& operator=(const QzDbNgCellAssData& other);
            ~QzDbNgCellAssData();
            unsigned short divisionId = kNoId;
            /// One grid when kind is 1, else empty.
            QzArray<QzDbGridAssemblyDefData>& nestedGrids() { return *mNested; }
            const QzArray<QzDbGridAssemblyDefData>& nestedGrids() const { return *mNested; }
            unsigned kind = kEmpty;
            CString name;
            unsigned short infillId = 0;
            unsigned short id = kNoId;
            bool isEmpty = false;
            QzDbIndexSpecifierData position;
            void setToStandard(KvDbDatabase* db);
            bool equals(const QzDbNgCellAssData& other) const;

        private:
            QzArray<QzDbGridAssemblyDefData>* mNested;
        };

        /// An edge assignment.
        struct ZEVA_WINDOWDB_API QzDbNgEdgeAssData {
            CString name;
            unsigned short id = kNoId;
            unsigned short edgeId = 0;
            bool flag = false;
            QzDbIndexSpecifierData position;
            void setToStandard(KvDbDatabase* db);
            bool equals(const QzDbNgEdgeAssData& other) const;
        };

        QzDbGridAssemblyDefData() = default;
        QzDbGridAssemblyDefData(const QzDbGridAssemblyDefData& other);
        QzDbGridAssemblyDefData& operator=(const QzDbGridAssemblyDefData& other);
        ~QzDbGridAssemblyDefData();

        CString name;
        QzDbNgCellAssData defaultCell;
        QzDbNgEdgeAssData frameAssignment;
        QzDbNgEdgeAssData mullionAssignment;
        QzArray<QzDbNgEdgeAssData> frameAssignments;
        QzArray<QzDbNgEdgeAssData> mullionAssignments;
        QzArray<QzDbNgCellAssData> cellAssignments;
        /// Outline of a custom-shaped main grid: curves the record owns.
        QzArray<KvGeCurve2d*> boundaryCurves;

        /// The three default assignments and the name; the lists and curves stay.
        void setToStandard(KvDbDatabase* db);
        /// Deletes the boundary curves and empties the list.
        void clearBoundaryCurves();
        bool operator==(const QzDbGridAssemblyDefData& other) const;
        bool operator!=(const QzDbGridAssemblyDefData& other) const { return !(*this == other); }
    };

    struct ZEVA_WINDOWDB_API QzDbCellOverrideData {
        IndexPath cell;
        unsigned short componentId = 0;
        bool option = false;
        bool marker = false;
        void setToStandard(KvDbDatabase* db);
        bool operator==(const QzDbCellOverrideData& other) const;
        bool operator!=(const QzDbCellOverrideData& other) const { return !(*this == other); }
    };

    struct ZEVA_WINDOWDB_API QzDbEdgeOverrideData {
        IndexPath edge;
        unsigned short componentId = 0;
        bool marker = false;
        bool option = false;
        /// Set when read: the edge path has two or three entries and its last is above 999.
        bool isHighIndex = false;
        void setToStandard(KvDbDatabase* db);
        bool operator==(const QzDbEdgeOverrideData& other) const;
        bool operator!=(const QzDbEdgeOverrideData& other) const { return !(*this == other); }
    };

    struct ZEVA_WINDOWDB_API QzDbEdgeProfileOverrideData {
        IndexPath edge;
        KvDbObjectId profileId;
        bool flag = false;
        void setToStandard(KvDbDatabase* db);
        bool operator==(const QzDbEdgeProfileOverrideData& other) const;
        bool operator!=(const QzDbEdgeProfileOverrideData& other) const { return !(*this == other); }
    };

    struct ZEVA_WINDOWDB_API QzDbMergeData {
        IndexPath firstCell, lastCell;
        bool flag = false;
        void setToStandard(KvDbDatabase* db);
        bool operator==(const QzDbMergeData& other) const;
        bool operator!=(const QzDbMergeData& other) const { return !(*this == other); }
    };

    QzDbAssembliesStyleData() = default;
    QzDbAssembliesStyleData(const QzDbAssembliesStyleData& other) = default;
    /// Copies everything but width, height, auxLength, auxCode, shape and shapeProfileId, which
    /// the target keeps.
    QzDbAssembliesStyleData& operator=(const QzDbAssembliesStyleData& other);
    ~QzDbAssembliesStyleData() = default;

    CString name;
    CString description;
    bool isCustom = false;
    double width = 0;
    double height = 0;
    double auxLength = 0;
    unsigned short auxCode = 0;
    /// 13: the outline is given by the profile definition shapeProfileId.
    unsigned shape = 0;
    KvDbObjectId shapeProfileId;
    QzDbGridAssemblyDefData grid;
    QzDbCompSetData components;
    QzArray<QzDbMergeData> merges;
    QzArray<QzDbCellOverrideData> cellOverrides;
    QzArray<QzDbEdgeOverrideData> edgeOverrides;
    QzArray<QzDbEdgeProfileOverrideData> edgeProfileOverrides;

    /// The style's values from a temporary standard style of the drawing, then the component
    /// set and the grid; the override and merge lists stay.
    void setToStandard(KvDbDatabase* db);
    /// The first division / infill with that id; null when none.
    const QzDbCompSetData::QzDbAssDivision* getDivision(unsigned short id) const;
    const QzDbCompSetData::QzDbAssInfill* getInfill(unsigned short id) const;
    /// Numbers the cell assignments of the grid tree depth first from counter + 1 (the default
    /// cell, its nested grid, then each listed cell followed by its nested grid); counter ends at
    /// the last id given. True.
    static bool ensureUniqueCellAssId(QzDbGridAssemblyDefData& grid, unsigned short& counter);
    /// Equality without the six style values.
    bool operator==(const QzDbAssembliesStyleData& other) const;
    bool operator!=(const QzDbAssembliesStyleData& other) const { return !(*this == other); }
};
