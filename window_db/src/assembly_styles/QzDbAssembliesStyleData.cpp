/// \file The nested-grid record of a window-assembly style: copy, equality, the drawing's
/// standard values, the look-ups and the numbering of cell assignments.
#include "ZevaWindowDb/QzDbAssembliesStyleData.h"

#include <cmath>

#include "kvge/KvGeCurve2d.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelNestedGrid.h"

namespace {

using Data = QzDbAssembliesStyleData;
using CompSet = Data::QzDbCompSetData;
using Grid = Data::QzDbGridAssemblyDefData;

bool same(double a, double b) { return std::fabs(a - b) < 1e-5; }

bool samePath(const KvArray<int>& a, const KvArray<int>& b) {
    if (a.length() != b.length()) return false;
    for (int i = 0; i < a.length(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

template <class T, class Eq>
bool sameList(const QzArray<T>& a, const QzArray<T>& b, Eq eq) {
    if (a.GetSize() != b.GetSize()) return false;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        if (!eq(a[i], b[i])) return false;
    return true;
}

template <class T>
bool sameList(const QzArray<T>& a, const QzArray<T>& b) {
    return sameList(a, b, [](const T& x, const T& y) { return x == y; });
}

// A temporary host object of the kind, bound to the drawing and set to its standard.
template <class T>
T standardOf(KvDbDatabase* db) {
    T object;
    object.setDatabaseDefaults(db);
    object.setToStandard(db);
    return object;
}

void takeSpecifierFlags(const QelEdgePositionSpecifier& edge, const QelCellPositionSpecifier& cell,
                        unsigned short& flags) {
    for (int i = 0; i < 4; ++i)
        if (edge.edge(i)) flags |= static_cast<unsigned short>(1u << i);
    if (cell.first()) flags |= 0x20;
    if (cell.second()) flags |= 0x40;
    if (cell.third()) flags |= 0x80;
}

} // namespace

// ---- component set ----

void CompSet::QzDbAssEdge::setToStandard(KvDbDatabase* db) {
    const QelGeNestedGridEdgeDef host = standardOf<QelGeNestedGridEdgeDef>(db);
    flag0 = host.flag0;
    value1 = host.value1;
    value2 = host.value2;
    value3 = host.value3;
    value4 = host.value4;
    depth = host.depth;
    value6 = host.value6;
    width = host.width;
    value8 = host.value8;
    value9 = host.value9;
    value10 = host.value10;
    flag1 = host.flag1;
    flag2 = host.flag2;
    flag3 = host.flag3;
    flag4 = host.flag4;
    profileId = host.profileId;
    profileValue = host.profileValue;
    name = host.name.c_str();
    id = host.id;
}

bool CompSet::QzDbAssEdge::equals(const QzDbAssEdge& o) const {
    return flag0 == o.flag0 && same(value1, o.value1) && same(value2, o.value2) && same(value3, o.value3) &&
           same(value4, o.value4) && same(depth, o.depth) && same(value6, o.value6) && same(width, o.width) &&
           same(value8, o.value8) && same(value9, o.value9) && same(value10, o.value10) && flag1 == o.flag1 &&
           flag2 == o.flag2 && flag3 == o.flag3 && flag4 == o.flag4 && profileId == o.profileId &&
           same(profileValue, o.profileValue) && name == o.name && id == o.id;
}

void CompSet::QzDbAssDivision::QzDbGridDivManEdgeDef::setToStandard(KvDbDatabase* db) {
    const QelGeManualDivisionEdge host = standardOf<QelGeManualDivisionEdge>(db);
    offset = host.offset;
    from = host.from;
}

bool CompSet::QzDbAssDivision::QzDbGridDivManEdgeDef::equals(const QzDbGridDivManEdgeDef& o) const {
    return same(offset, o.offset) && from == o.from;
}

void CompSet::QzDbAssDivision::setToStandard(KvDbDatabase* db) {
    const QelGeFixedDivision fixed = standardOf<QelGeFixedDivision>(db);
    orientation = fixed.orientation();
    id = fixed.id;
    name = fixed.name.c_str();
    offset1 = fixed.offset1;
    offset2 = fixed.offset2;
    fixedValue = fixed.fixedValue;
    fixedFlag1 = fixed.fixedFlag1;
    fixedFlag2 = fixed.fixedFlag2;
    count = standardOf<QelGeCountDivision>(db).count;
    manualEdges.RemoveAll();
    QzDbGridDivManEdgeDef edge;
    edge.setToStandard(db);
    manualEdges.Add(edge);
    const QelGeArchDivision8 arch8 = standardOf<QelGeArchDivision8>(db);
    kind8Value1 = arch8.value1;
    kind8Value2 = arch8.value2;
    kind8Code = arch8.code;
    kind32Value = standardOf<QelGeArchDivision32>(db).value;
    kind = kFixed;
    isValid = true;
}

bool CompSet::QzDbAssDivision::operator==(const QzDbAssDivision& o) const {
    return kind == o.kind && orientation == o.orientation && id == o.id && isValid == o.isValid &&
           same(offset1, o.offset1) && same(offset2, o.offset2) && name == o.name && same(fixedValue, o.fixedValue) &&
           fixedFlag1 == o.fixedFlag1 && fixedFlag2 == o.fixedFlag2 && count == o.count &&
           sameList(manualEdges, o.manualEdges,
                    [](const QzDbGridDivManEdgeDef& a, const QzDbGridDivManEdgeDef& b) { return a.equals(b); }) &&
           same(kind8Value1, o.kind8Value1) && same(kind8Value2, o.kind8Value2) && kind8Code == o.kind8Code &&
           same(kind32Value, o.kind32Value);
}

void CompSet::QzDbAssInfill::setToStandard(KvDbDatabase* db) {
    kind = kSimple;
    const QelGeNestedGridInfillDef host = standardOf<QelGeNestedGridInfillDef>(db);
    host.getFlags(flag1, flag2, flag3);
    id = host.id;
    name = host.name.c_str();
    value1 = host.value1();
    code = host.code;
    value2 = host.value2;
    const QelGeNestedGridObjectInfill object = standardOf<QelGeNestedGridObjectInfill>(db);
    styleId = object.styleId;
    styleValue = object.styleValue;
}

bool CompSet::QzDbAssInfill::operator==(const QzDbAssInfill& o) const {
    return flag1 == o.flag1 && flag2 == o.flag2 && flag3 == o.flag3 && same(value1, o.value1) &&
           same(value2, o.value2) && name == o.name && id == o.id && code == o.code && kind == o.kind &&
           styleId == o.styleId && same(styleValue, o.styleValue);
}

void CompSet::setToStandard(KvDbDatabase* db) {
    QzDbAssDivision division;
    division.setToStandard(db);
    QzDbAssEdge edge;
    edge.setToStandard(db);
    QzDbAssInfill infill;
    infill.setToStandard(db);
    infills.Add(infill);
    divisions.Add(division);
    mullionEdges.Add(edge);
    frameEdges.Add(edge);
}

void CompSet::maxComponentDefinitionId(unsigned short& result) const {
    result = 0;
    for (INT_PTR i = 0; i < infills.GetSize(); ++i) result = std::max(result, infills[i].id);
    for (INT_PTR i = 0; i < divisions.GetSize(); ++i) result = std::max(result, divisions[i].id);
    for (INT_PTR i = 0; i < frameEdges.GetSize(); ++i) result = std::max(result, frameEdges[i].id);
    for (INT_PTR i = 0; i < mullionEdges.GetSize(); ++i) result = std::max(result, mullionEdges[i].id);
}

bool CompSet::operator==(const QzDbCompSetData& o) const {
    auto edges = [](const QzDbAssEdge& a, const QzDbAssEdge& b) { return a.equals(b); };
    return sameList(frameEdges, o.frameEdges, edges) && sameList(mullionEdges, o.mullionEdges, edges) &&
           sameList(divisions, o.divisions) && sameList(infills, o.infills);
}

// ---- grid definitions ----

void Grid::QzDbIndexSpecifierData::setToStandard(KvDbDatabase* db) {
    flags = 0;
    useFlags = true;
    takeSpecifierFlags(standardOf<QelEdgePositionSpecifier>(db), standardOf<QelCellPositionSpecifier>(db), flags);
    indices.setLogicalLength(0);
}

void Grid::QzDbIndexSpecifierData::setForDefaults() {
    useFlags = true;
    flags = 0x10;
    indices.setLogicalLength(0);
}

void Grid::QzDbIndexSpecifierData::setForMainGrid() {
    useFlags = true;
    flags = 0x0F;
    indices.setLogicalLength(0);
}

void Grid::QzDbIndexSpecifierData::setForIndex(int index) {
    useFlags = false;
    flags = 0;
    indices.setLogicalLength(0);
    indices.append(index);
}

bool Grid::QzDbIndexSpecifierData::operator==(const QzDbIndexSpecifierData& o) const {
    return flags == o.flags && samePath(indices, o.indices) && useFlags == o.useFlags;
}

Grid::QzDbNgCellAssData::QzDbNgCellAssData() : mNested(new QzArray<QzDbGridAssemblyDefData>) {}
Grid::QzDbNgCellAssData::QzDbNgCellAssData(const QzDbNgCellAssData& o)
    : divisionId(o.divisionId), kind(o.kind), name(o.name), infillId(o.infillId), id(o.id), isEmpty(o.isEmpty),
      position(o.position), mNested(new QzArray<QzDbGridAssemblyDefData>(*o.mNested)) {}

Grid::QzDbNgCellAssData& Grid::QzDbNgCellAssData::operator=(const QzDbNgCellAssData& o) {
    if (this == &o) return *this;
    divisionId = o.divisionId;
    *mNested = *o.mNested;
    kind = o.kind;
    name = o.name;
    infillId = o.infillId;
    id = o.id;
    isEmpty = o.isEmpty;
    position = o.position;
    return *this;
}

Grid::QzDbNgCellAssData::~QzDbNgCellAssData() { delete mNested; }

void Grid::QzDbNgCellAssData::setToStandard(KvDbDatabase* db) {
    mNested->RemoveAll();
    id = kNoId;
    const QelGeNgCellAssignment host = standardOf<QelGeNgCellAssignment>(db);
    infillId = host.infillId();
    isEmpty = host.isEmpty();
    name = host.name().c_str();
    kind = kInfill;
    divisionId = kNoId;
    position.setToStandard(db);
}

bool Grid::QzDbNgCellAssData::equals(const QzDbNgCellAssData& o) const {
    return divisionId == o.divisionId && sameList(*mNested, *o.mNested) && kind == o.kind && name == o.name &&
           infillId == o.infillId && id == o.id && isEmpty == o.isEmpty && position == o.position;
}

void Grid::QzDbNgEdgeAssData::setToStandard(KvDbDatabase* db) {
    const QelGeNgEdgeAssignment host = standardOf<QelGeNgEdgeAssignment>(db);
    edgeId = host.edgeDefId();
    flag = host.flag();
    name = host.name().c_str();
    id = kNoId;
    position.setToStandard(db);
}

bool Grid::QzDbNgEdgeAssData::equals(const QzDbNgEdgeAssData& o) const {
    return name == o.name && id == o.id && edgeId == o.edgeId && flag == o.flag && position == o.position;
}

Grid::QzDbGridAssemblyDefData(const QzDbGridAssemblyDefData& o)
    : name(o.name), defaultCell(o.defaultCell), frameAssignment(o.frameAssignment),
      mullionAssignment(o.mullionAssignment), frameAssignments(o.frameAssignments),
      mullionAssignments(o.mullionAssignments), cellAssignments(o.cellAssignments) {
    for (INT_PTR i = 0; i < o.boundaryCurves.GetSize(); ++i)
        boundaryCurves.Add(o.boundaryCurves[i] ? static_cast<KvGeCurve2d*>(o.boundaryCurves[i]->copy()) : nullptr);
}

Grid& Grid::operator=(const QzDbGridAssemblyDefData& o) {
    if (this == &o) return *this;
    name = o.name;
    defaultCell = o.defaultCell;
    frameAssignment = o.frameAssignment;
    mullionAssignment = o.mullionAssignment;
    frameAssignments = o.frameAssignments;
    mullionAssignments = o.mullionAssignments;
    cellAssignments = o.cellAssignments;
    clearBoundaryCurves();
    for (INT_PTR i = 0; i < o.boundaryCurves.GetSize(); ++i)
        boundaryCurves.Add(o.boundaryCurves[i] ? static_cast<KvGeCurve2d*>(o.boundaryCurves[i]->copy()) : nullptr);
    return *this;
}

Grid::~QzDbGridAssemblyDefData() { clearBoundaryCurves(); }

void Grid::clearBoundaryCurves() {
    for (INT_PTR i = boundaryCurves.GetSize() - 1; i >= 0; --i) delete boundaryCurves[i];
    boundaryCurves.RemoveAll();
}

void Grid::setToStandard(KvDbDatabase* db) {
    frameAssignment.setToStandard(db);
    defaultCell.setToStandard(db);
    mullionAssignment.setToStandard(db);
    name = standardOf<QelGeGridAssemblyDef>(db).name().c_str();
}

bool Grid::operator==(const QzDbGridAssemblyDefData& o) const {
    auto cells = [](const QzDbNgCellAssData& a, const QzDbNgCellAssData& b) { return a.equals(b); };
    auto edges = [](const QzDbNgEdgeAssData& a, const QzDbNgEdgeAssData& b) { return a.equals(b); };
    auto curves = [](KvGeCurve2d* a, KvGeCurve2d* b) { return a == b || (a && b && a->isEqualTo(*b)); };
    return name == o.name && defaultCell.equals(o.defaultCell) && frameAssignment.equals(o.frameAssignment) &&
           mullionAssignment.equals(o.mullionAssignment) && sameList(frameAssignments, o.frameAssignments, edges) &&
           sameList(mullionAssignments, o.mullionAssignments, edges) &&
           sameList(cellAssignments, o.cellAssignments, cells) && sameList(boundaryCurves, o.boundaryCurves, curves);
}

// ---- overrides and merges ----

void Data::QzDbCellOverrideData::setToStandard(KvDbDatabase* db) {
    const QelGeNgCellOverride host = standardOf<QelGeNgCellOverride>(db);
    cell = host.cell;
    componentId = host.infillId;
    option = host.option;
    marker = host.marker();
}

bool Data::QzDbCellOverrideData::operator==(const QzDbCellOverrideData& o) const {
    return samePath(cell, o.cell) && componentId == o.componentId && option == o.option && marker == o.marker;
}

void Data::QzDbEdgeOverrideData::setToStandard(KvDbDatabase* db) {
    const QelGeNgEdgeOverride host = standardOf<QelGeNgEdgeOverride>(db);
    componentId = host.edgeDefId;
    edge = host.edge;
    option = host.option;
    marker = host.marker();
    isHighIndex = false;
}

bool Data::QzDbEdgeOverrideData::operator==(const QzDbEdgeOverrideData& o) const {
    return samePath(edge, o.edge) && componentId == o.componentId && marker == o.marker && option == o.option &&
           isHighIndex == o.isHighIndex;
}

void Data::QzDbEdgeProfileOverrideData::setToStandard(KvDbDatabase* db) {
    const QelGeNgEdgeProfileOverride host = standardOf<QelGeNgEdgeProfileOverride>(db);
    edge = host.edge;
    flag = host.flag != 0;
    profileId = host.profileId;
}

bool Data::QzDbEdgeProfileOverrideData::operator==(const QzDbEdgeProfileOverrideData& o) const {
    return samePath(edge, o.edge) && profileId == o.profileId && flag == o.flag;
}

void Data::QzDbMergeData::setToStandard(KvDbDatabase* db) {
    const QelGeNgCellMergeData host = standardOf<QelGeNgCellMergeData>(db);
    flag = host.flag;
    firstCell = host.firstCell;
    lastCell = host.lastCell;
}

bool Data::QzDbMergeData::operator==(const QzDbMergeData& o) const {
    return samePath(firstCell, o.firstCell) && samePath(lastCell, o.lastCell) && flag == o.flag;
}

// ---- the style record ----

Data& Data::operator=(const QzDbAssembliesStyleData& o) {
    if (this == &o) return *this;
    name = o.name;
    description = o.description;
    isCustom = o.isCustom;
    grid = o.grid;
    components = o.components;
    merges = o.merges;
    cellOverrides = o.cellOverrides;
    edgeOverrides = o.edgeOverrides;
    edgeProfileOverrides = o.edgeProfileOverrides;
    return *this;
}

void Data::setToStandard(KvDbDatabase* db) {
    {
        QelDbWindowAssemblyStyle host;
        host.resetToStandard(db);
        host.setDatabaseDefaults(db);
        std::wstring hostName;
        host.getName(hostName);
        name = hostName.c_str();
        description = host.description().c_str();
        width = host.defaultWidth();
        height = host.defaultHeight();
        auxLength = host.auxLength();
        auxCode = host.auxCode();
        shape = static_cast<unsigned>(host.shapeType());
        shapeProfileId = host.profileId();
    }
    isCustom = false;
    components.setToStandard(db);
    grid.setToStandard(db);
}

const CompSet::QzDbAssDivision* Data::getDivision(unsigned short id) const {
    for (INT_PTR i = 0; i < components.divisions.GetSize(); ++i)
        if (components.divisions[i].id == id) return &components.divisions[i];
    return nullptr;
}

const CompSet::QzDbAssInfill* Data::getInfill(unsigned short id) const {
    for (INT_PTR i = 0; i < components.infills.GetSize(); ++i)
        if (components.infills[i].id == id) return &components.infills[i];
    return nullptr;
}

bool Data::ensureUniqueCellAssId(QzDbGridAssemblyDefData& grid, unsigned short& counter) {
    grid.defaultCell.id = ++counter;
    if (grid.defaultCell.nestedGrids().GetSize() > 0) ensureUniqueCellAssId(grid.defaultCell.nestedGrids()[0], counter);
    for (INT_PTR i = 0; i < grid.cellAssignments.GetSize(); ++i) {
        Grid::QzDbNgCellAssData& cell = grid.cellAssignments[i];
        cell.id = ++counter;
        if (cell.nestedGrids().GetSize() > 0) ensureUniqueCellAssId(cell.nestedGrids()[0], counter);
    }
    return true;
}

bool Data::operator==(const QzDbAssembliesStyleData& o) const {
    return name == o.name && description == o.description && isCustom == o.isCustom && grid == o.grid &&
           components == o.components && sameList(merges, o.merges) && sameList(cellOverrides, o.cellOverrides) &&
           sameList(edgeOverrides, o.edgeOverrides) && sameList(edgeProfileOverrides, o.edgeProfileOverrides);
}
