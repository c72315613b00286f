#pragma once
/// \file Moves the nested-grid record of a window-assembly style (QzDbAssembliesStyleData) into a
/// host grid-assembly style and back, field by field. Writing resets the style, reconciles the
/// grid definition by assignment id, replaces the merges and overrides and then the component
/// set, and follows every component id the host changes on adding into the assignments and
/// overrides that refer to it. A write is no transaction: a failing step leaves what the earlier
/// ones wrote. New host parts are bound to the style's own drawing, else the working drawing.
#include "ZevaBaseDb/QzAutoPtr.h"
#include "ZevaWindowDb/QzDbAssembliesStyleData.h"
#include "ZevaWindowDb/ZevaWindowRx.h"

class QelDbGridAssemblyStyle;
class QelGeGridAssemblyDef;
class QelGeNestedGridDef;
class QelGeNgEdgeAssignment;
class QelGeNgCellAssignment;
class QelIndexSpecifier;
class QelGaComponentSet;
class QelGeNestedGridEdgeDef;
class QelGeNestedGridInfillDef;
class QelGeNestedGridDivision;
class QelGeNgCellMergeData;
class QelGeNgCellOverride;
class QelGeNgEdgeOverride;
class QelGeNgEdgeProfileOverride;

class ZEVA_WINDOWDB_API QzDbAssemblyBaseManager {
public:
    /// The component-set entries that grid definitions and overrides refer to by id.
    enum CompSetType { kFrameEdges = 0, kMullionEdges = 2, kInfills = 4, kDivisions = 8 };

    QzDbAssemblyBaseManager();
    QzDbAssemblyBaseManager(const QzDbAssemblyBaseManager&);
    QzDbAssemblyBaseManager& operator=(const QzDbAssemblyBaseManager&);
    virtual ~QzDbAssemblyBaseManager();

    /// The one manager, made on first use and deleted when the module unloads.
    static QzDbAssemblyBaseManager& instance();

    /// Writes the record into the style (open for write). The record's cell assignments are
    /// renumbered above the host definition's highest cell id. 15 no style, no grid definition,
    /// or (after the overrides) no component set; 124 no drawing; the status of a default
    /// assignment that cannot be written.
    [[nodiscard]] Korv::ErrorStatus applyBaseStyleData(QelDbGridAssemblyStyle* style, QzDbAssembliesStyleData& data);
    /// Reads the style into the record (set to the drawing's standard by the caller first). 15
    /// no style, 124 no drawing; otherwise 0.
    [[nodiscard]] Korv::ErrorStatus getBaseStyleData(QelDbGridAssemblyStyle* style, QzDbAssembliesStyleData& data);

    /// The custom-shape definition's outline becomes copies of the record's boundary curves; 15
    /// when the style's definition is not of the custom-shape kind or has no shape.
    [[nodiscard]] static Korv::ErrorStatus applyCustomStyleData(QelDbGridAssemblyStyle* style,
                                                                const QzDbAssembliesStyleData& data);
    /// Resets the style and gives it a custom-shape definition copied from the standard one (its
    /// default cell shows the first infill, no nested grid) with an outline; 15 no style.
    [[nodiscard]] static Korv::ErrorStatus customStyleSetToStandard(QelDbGridAssemblyStyle* style);
    /// The style's overrides that refer to oldId refer to newId (infills: cell overrides; frame
    /// and mullion edges: edge overrides; divisions: nothing). 0.
    [[nodiscard]] static Korv::ErrorStatus replaceComponentSetAt(QelDbGridAssemblyStyle*& style,
                                                                 const unsigned short& oldId,
                                                                 const unsigned short& newId, const CompSetType& type);
    /// The definition's assignments (nested grids included) that refer to oldId refer to newId;
    /// 15 no definition, else 0.
    [[nodiscard]] static Korv::ErrorStatus replaceComponentSetAt(QelGeGridAssemblyDef*& def,
                                                                 const unsigned short& oldId,
                                                                 const unsigned short& newId, const CompSetType& type);

private:
    using Grid = QzDbAssembliesStyleData::QzDbGridAssemblyDefData;
    using CompSet = QzDbAssembliesStyleData::QzDbCompSetData;

    Korv::ErrorStatus applyGridAssemblyDefData(QelGeGridAssemblyDef*& def, const Grid& d, KvDbDatabase* db);
    Korv::ErrorStatus applyEdgeAssignmentData(QelGeNgEdgeAssignment*& a, const Grid::QzDbNgEdgeAssData& e,
                                              const bool& isNewObject, const bool& isFrame, const bool& needIndexSpec);
    Korv::ErrorStatus applyCellAssignmentData(QelGeNgCellAssignment*& a, const Grid::QzDbNgCellAssData& c,
                                              const bool& isNewObject, const bool& needIndexSpec,
                                              const bool& needDivId);
    Korv::ErrorStatus applyIndexSpecifierData(QelIndexSpecifier*& s, const Grid::QzDbIndexSpecifierData& d);
    Korv::ErrorStatus applyNestedGridDefData(QelGeNestedGridDef*& n, const QzArray<Grid>& grids);
    Korv::ErrorStatus applyComponentSetData(QelDbGridAssemblyStyle* style, const CompSet& s,
                                            const unsigned short& maxId, KvDbDatabase* db);
    Korv::ErrorStatus applyNestedGridEdgeDefData(QelGeNestedGridEdgeDef*& def, const CompSet::QzDbAssEdge& e,
                                                 bool isNewObject);
    Korv::ErrorStatus applyNestedGridInfilDefData(QelGeNestedGridInfillDef*& def, const CompSet::QzDbAssInfill& i,
                                                  bool isNewObject);
    Korv::ErrorStatus applyNestedGridDivisionData(QelGeNestedGridDivision*& def, const CompSet::QzDbAssDivision& d,
                                                  bool isNewObject);
    Korv::ErrorStatus applyCellMergeData(QelGeNgCellMergeData*& m, const QzDbAssembliesStyleData::QzDbMergeData& d);
    Korv::ErrorStatus applyCellOverrideData(QelGeNgCellOverride*& o,
                                            const QzDbAssembliesStyleData::QzDbCellOverrideData& d);
    Korv::ErrorStatus applyEdgeOverrideData(QelGeNgEdgeOverride*& o,
                                            const QzDbAssembliesStyleData::QzDbEdgeOverrideData& d);
    Korv::ErrorStatus applyEdgeProfileOverrideData(QelGeNgEdgeProfileOverride*& o,
                                                   const QzDbAssembliesStyleData::QzDbEdgeProfileOverrideData& d);

    int getGridAssemblyDefinitionData(const QelGeGridAssemblyDef* def, Grid& d);
    int getCellAssignmentData(const QelGeNgCellAssignment* a, Grid::QzDbNgCellAssData& c);
    int getEdgeAssignmentData(const QelGeNgEdgeAssignment* a, Grid::QzDbNgEdgeAssData& e);
    int getNestedGridData(const QelGeNestedGridDef* n, QzArray<Grid>& grids);
    int getComponentSetData(const QelGaComponentSet* cs, CompSet& d);
    int getCellMergeData(const QelGeNgCellMergeData* m, QzDbAssembliesStyleData::QzDbMergeData& d);
    int getCellOverrideData(const QelGeNgCellOverride* o, QzDbAssembliesStyleData::QzDbCellOverrideData& d);
    int getEdgeOverrideData(const QelGeNgEdgeOverride* o, QzDbAssembliesStyleData::QzDbEdgeOverrideData& d);
    int getEdgeProfileOverrideData(const QelGeNgEdgeProfileOverride* o,
                                   QzDbAssembliesStyleData::QzDbEdgeProfileOverrideData& d);

    static QzAutoPtr<QzDbAssemblyBaseManager> mInstance;
};
