/// \file Writing the nested-grid record into a host window-assembly style and reading it back.
#include "ZevaWindowDb/QzDbAssemblyBaseManager.h"

#include <unordered_map>
#include <unordered_set>

#include "kvdb/KvDbHostApplicationServices.h"
#include "kvge/KvGeCurve2d.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelNestedGrid.h"

QzAutoPtr<QzDbAssemblyBaseManager> QzDbAssemblyBaseManager::mInstance;

namespace {

using Data = QzDbAssembliesStyleData;
using Grid = Data::QzDbGridAssemblyDefData;
using CompSet = Data::QzDbCompSetData;

KvDbDatabase* baseWorkingDrawing() {
    return kvdbHostApplicationServices() ? kvdbHostApplicationServices()->workingDatabase() : nullptr;
}

KvDbDatabase* drawingOf(const QelGaObject* part) {
    KvDbDatabase* db = part != nullptr ? part->database() : nullptr;
    return db != nullptr ? db : baseWorkingDrawing();
}

// A new host part bound to the drawing (both binding calls, in their order).
template <class T>
T* bound(KvDbDatabase* db) {
    T* part = new T;
    part->setDatabaseDefaults(db);
    part->setToStandard(db);
    return part;
}

void toPath(const KvArray<int>& from, KvArray<int>& to) {
    to.setLogicalLength(0);
    for (int i = 0; i < from.length(); ++i) to.append(from[i]);
}

// The specifier a writer makes for a record position: the edge-position one for frames, else
// the cell-position one for flags, else the index list.
QelIndexSpecifier* newSpecifier(bool isFrame, const Grid::QzDbIndexSpecifierData& d, KvDbDatabase* db) {
    if (isFrame) return bound<QelEdgePositionSpecifier>(db);
    if (d.useFlags) return bound<QelCellPositionSpecifier>(db);
    return bound<QelIndexListSpecifier>(db);
}

// The index of the part in an owning list; −1 when it is not there.
template <class T>
int indexOf(const QelGaList<T>& list, const T* part) {
    for (int i = 0; i < list.count(); ++i)
        if (list.at(i) == part) return i;
    return -1;
}

// Draws ids until the counter lies above every record id (it cannot pass 0xFFFF).
void advancePast(QelGaComponentSet* cs, unsigned short maxId) {
    unsigned short id = cs->nextId();
    while (maxId >= id && id != Data::kNoId) id = cs->nextId();
}

} // namespace

QzDbAssemblyBaseManager::QzDbAssemblyBaseManager() = default;
QzDbAssemblyBaseManager::QzDbAssemblyBaseManager(const QzDbAssemblyBaseManager&) = default;
QzDbAssemblyBaseManager& QzDbAssemblyBaseManager::operator=(const QzDbAssemblyBaseManager&) = default;
QzDbAssemblyBaseManager::~QzDbAssemblyBaseManager() = default;

QzDbAssemblyBaseManager& QzDbAssemblyBaseManager::instance() {
    if (!mInstance) mInstance.reset(new QzDbAssemblyBaseManager);
    return *mInstance;
}

// ---- writing ----

Korv::ErrorStatus QzDbAssemblyBaseManager::applyBaseStyleData(QelDbGridAssemblyStyle* style, Data& data) {
    if (style == nullptr) return Korv::eNothingThere;
    // The style's own drawing: a style of a side drawing gets parts of that drawing.
    KvDbDatabase* db = style->database() != nullptr ? style->database() : baseWorkingDrawing();
    if (db == nullptr) return Korv::eNoDrawing;
    if (data.isCustom) {
        (void)customStyleSetToStandard(style);
        (void)applyCustomStyleData(style, data);
    } else {
        style->resetToStandard(db);
        style->setDatabaseDefaults(db);
    }
    (void)style->setDescription(data.description.GetString());
    QelGeGridAssemblyDef* def = style->gridDefinition();
    unsigned short cId = def != nullptr ? def->highestCellAssignmentId(0) : 0;
    Data::ensureUniqueCellAssId(data.grid, cId);
    if (Korv::ErrorStatus es = applyGridAssemblyDefData(def, data.grid, db); es != Korv::eOk) return es;

    // The style-level lists: every entry goes, the record's come new.
    auto replaceList = [&](auto& list, const auto& records, auto make, auto write) {
        for (int i = list.count() - 1; i >= 0; --i) (void)list.removeAt(i);
        for (INT_PTR i = 0; i < records.GetSize(); ++i) {
            auto* part = make();
            if ((this->*write)(part, records[i]) != Korv::eOk || list.add(part) != Korv::eOk) delete part;
        }
    };
    replaceList(
        style->cellMerges(), data.merges, [&] { return bound<QelGeNgCellMergeData>(db); },
        &QzDbAssemblyBaseManager::applyCellMergeData);
    replaceList(
        style->cellOverrides(), data.cellOverrides, [&] { return bound<QelGeNgCellOverride>(db); },
        &QzDbAssemblyBaseManager::applyCellOverrideData);
    replaceList(
        style->edgeOverrides(), data.edgeOverrides, [&] { return bound<QelGeNgEdgeOverride>(db); },
        &QzDbAssemblyBaseManager::applyEdgeOverrideData);
    replaceList(
        style->edgeProfileOverrides(), data.edgeProfileOverrides, [&] { return bound<QelGeNgEdgeProfileOverride>(db); },
        &QzDbAssemblyBaseManager::applyEdgeProfileOverrideData);

    unsigned short maxId = 0;
    data.components.maxComponentDefinitionId(maxId);
    return applyComponentSetData(style, data.components, maxId, db);
}

Korv::ErrorStatus QzDbAssemblyBaseManager::applyGridAssemblyDefData(QelGeGridAssemblyDef*& def, const Grid& d,
                                                                    KvDbDatabase* db) {
    if (def == nullptr) return Korv::eNothingThere;
    if (db == nullptr) db = drawingOf(def);
    if (def->name() != d.name.GetString()) def->setName(d.name.GetString());

    // Frame and mullion assignments: those the record lacks go, the record's are written by id.
    auto edgeLists = [&](QelGaList<QelGeNgEdgeAssignment>& list, const QzArray<Grid::QzDbNgEdgeAssData>& records,
                         QelGeNgEdgeAssignment* dflt, bool isFrame) {
        std::unordered_set<unsigned short> ids;
        for (INT_PTR i = 0; i < records.GetSize(); ++i) ids.insert(records[i].id);
        for (int i = list.count() - 1; i >= 0; --i)
            if (list.at(i) != nullptr && ids.count(list.at(i)->id()) == 0) (void)list.removeAt(i);
        for (INT_PTR r = 0; r < records.GetSize(); ++r) {
            const Grid::QzDbNgEdgeAssData& e = records[r];
            bool isNew = false;
            QelGeNgEdgeAssignment* a = QelGeGridAssemblyDef::findById(list, e.id);
            if (a == nullptr || (dflt != nullptr && dflt->id() == a->id())) {
                a = bound<QelGeNgEdgeAssignment>(db);
                isNew = true;
            }
            if (applyEdgeAssignmentData(a, e, isNew, isFrame, true) != Korv::eOk) {
                if (isNew) delete a;
                continue;
            }
            if (!isNew) continue;
            unsigned short newId = def->highestEdgeAssignmentId(0);
            for (INT_PTR i = 0; i < records.GetSize(); ++i) newId = std::max(newId, records[i].id);
            if (newId == Data::kNoId) newId = def->highestEdgeAssignmentId(0);
            a->setId(static_cast<unsigned short>(newId + 1));
            if (list.add(a) != Korv::eOk) delete a;
        }
    };

    edgeLists(def->boundaryEdgeAssignments(), d.frameAssignments, def->defaultBoundaryEdgeAssignment(), true);
    QelGeNgEdgeAssignment* frame = def->defaultBoundaryEdgeAssignment();
    if (Korv::ErrorStatus es = applyEdgeAssignmentData(frame, d.frameAssignment, false, true, true); es != Korv::eOk)
        return es;
    edgeLists(def->interiorEdgeAssignments(), d.mullionAssignments, def->defaultInteriorEdgeAssignment(), false);
    QelGeNgEdgeAssignment* mullion = def->defaultInteriorEdgeAssignment();
    if (Korv::ErrorStatus es = applyEdgeAssignmentData(mullion, d.mullionAssignment, false, false, false);
        es != Korv::eOk)
        return es;

    QelGeNgCellAssignment* cell = def->defaultCellAssignment();
    const bool needNested =
        cell != nullptr && cell->nestedGridDef() == nullptr && d.defaultCell.nestedGrids().GetSize() > 0;
    if (needNested) cell->setId(d.defaultCell.id);
    if (Korv::ErrorStatus es = applyCellAssignmentData(cell, d.defaultCell, needNested, false, true); es != Korv::eOk)
        return es;

    // Cell assignments by id, through an index of the host's list (first entry of each id).
    QelGaList<QelGeNgCellAssignment>& cells = def->cellAssignments();
    std::unordered_set<unsigned short> ids;
    for (INT_PTR i = 0; i < d.cellAssignments.GetSize(); ++i) ids.insert(d.cellAssignments[i].id);
    for (int i = cells.count() - 1; i >= 0; --i)
        if (cells.at(i) != nullptr && ids.count(cells.at(i)->id()) == 0) (void)cells.removeAt(i);
    std::unordered_map<unsigned short, QelGeNgCellAssignment*> byId;
    for (int i = 0; i < cells.count(); ++i)
        if (cells.at(i) != nullptr) byId.emplace(cells.at(i)->id(), cells.at(i));
    for (INT_PTR r = 0; r < d.cellAssignments.GetSize(); ++r) {
        const Grid::QzDbNgCellAssData& rec = d.cellAssignments[r];
        bool isNew = false;
        auto found = byId.find(rec.id);
        QelGeNgCellAssignment* a = found != byId.end() ? found->second : nullptr;
        if (a == nullptr) {
            a = bound<QelGeNgCellAssignment>(db);
            a->setId(rec.id);
            (void)cells.add(a);
            byId.emplace(rec.id, a);
            isNew = true;
        }
        const bool needDivId = rec.kind == Grid::QzDbNgCellAssData::kNestedGrid && rec.nestedGrids().GetSize() == 0;
        if (applyCellAssignmentData(a, rec, isNew, true, needDivId) != Korv::eOk) {
            // No half-written assignment stays in the definition.
            byId.erase(rec.id);
            (void)cells.removeAt(indexOf(cells, a));
        }
    }
    return Korv::eOk;
}

Korv::ErrorStatus QzDbAssemblyBaseManager::applyEdgeAssignmentData(QelGeNgEdgeAssignment*& a,
                                                                   const Grid::QzDbNgEdgeAssData& e,
                                                                   const bool& isNewObject, const bool& isFrame,
                                                                   const bool& needIndexSpec) {
    if (a == nullptr) return Korv::eNothingThere;
    KvDbDatabase* db = drawingOf(a);
    if (db == nullptr) return Korv::eNoDrawing;
    if (a->name() != e.name.GetString()) a->setName(e.name.GetString());
    QelIndexSpecifier* specifier = nullptr;
    if (!isNewObject && a->indexSpecifier() != nullptr) {
        specifier = newSpecifier(isFrame, e.position, db);
        (void)a->setIndexSpecifier(specifier);
    } else if (isNewObject && needIndexSpec) {
        specifier = newSpecifier(isFrame, e.position, db);
    }
    (void)applyIndexSpecifierData(specifier, e.position);
    if (isNewObject && needIndexSpec) {
        if (Korv::ErrorStatus es = a->setIndexSpecifier(specifier); es != Korv::eOk) {
            delete specifier;
            return es;
        }
    }
    if (e.flag) a->setFlag();
    if (a->edgeDefId() != e.edgeId) a->setEdgeDefId(e.edgeId);
    return Korv::eOk;
}

Korv::ErrorStatus QzDbAssemblyBaseManager::applyCellAssignmentData(QelGeNgCellAssignment*& a,
                                                                   const Grid::QzDbNgCellAssData& c,
                                                                   const bool& isNewObject, const bool& needIndexSpec,
                                                                   const bool& needDivId) {
    using Cell = Grid::QzDbNgCellAssData;
    if (a == nullptr) return Korv::eNothingThere;
    KvDbDatabase* db = drawingOf(a);
    if (db == nullptr) return Korv::eNoDrawing;
    if (a->name() != c.name.GetString()) a->setName(c.name.GetString());
    if (c.kind == Cell::kEmpty) a->makeEmpty();
    else if (c.kind == Cell::kInfill && a->infillId() != c.infillId) a->setInfillId(c.infillId);

    QelIndexSpecifier* specifier = nullptr;
    if (!isNewObject && a->indexSpecifier() != nullptr) {
        specifier = newSpecifier(false, c.position, db);
        (void)a->setIndexSpecifier(specifier);
    } else if (isNewObject && needIndexSpec) {
        specifier = newSpecifier(false, c.position, db);
    }
    (void)applyIndexSpecifierData(specifier, c.position);
    if (isNewObject && needIndexSpec) {
        if (Korv::ErrorStatus es = a->setIndexSpecifier(specifier); es != Korv::eOk) {
            delete specifier;
            return es;
        }
    }

    QelGeNestedGridDef* nested = nullptr;
    std::unique_ptr<QelGeNestedGridDef> made;
    if (!isNewObject) {
        nested = a->nestedGridDef();
    } else if (c.kind == Cell::kNestedGrid) {
        made.reset(bound<QelGeNestedGridDef>(db));
        auto* frame = bound<QelGeNgEdgeAssignment>(db);
        (void)frame->setIndexSpecifier(bound<QelEdgePositionSpecifier>(db));
        made->setDefaultBoundaryEdgeAssignment(frame);
        made->setDefaultInteriorEdgeAssignment(bound<QelGeNgEdgeAssignment>(db));
        made->setDefaultCellAssignment(bound<QelGeNgCellAssignment>(db));
        nested = made.get();
    }
    if (needDivId && a->divisionRef().isDivisionKind()) {
        if (Korv::ErrorStatus es = a->divisionRef().setDivisionId(c.divisionId); es != Korv::eOk) return es;
    }
    if (nested != nullptr) {
        if (Korv::ErrorStatus es = applyNestedGridDefData(nested, c.nestedGrids()); es != Korv::eOk) return es;
        if (made) {
            if (a->setNestedGridDef(made.get()) == Korv::eOk) (void)made.release();
        }
    }
    return Korv::eOk;
}

Korv::ErrorStatus QzDbAssemblyBaseManager::applyIndexSpecifierData(QelIndexSpecifier*& s,
                                                                   const Grid::QzDbIndexSpecifierData& d) {
    if (s == nullptr) return Korv::eOk;
    if (auto* edge = dynamic_cast<QelEdgePositionSpecifier*>(s)) {
        edge->setMask(d.flags & 0x0F);
    } else if (auto* cell = dynamic_cast<QelCellPositionSpecifier*>(s)) {
        cell->setFirst((d.flags & 0x20) != 0);
        cell->setSecond((d.flags & 0x40) != 0);
        cell->setThird((d.flags & 0x80) != 0);
    } else if (auto* list = dynamic_cast<QelIndexListSpecifier*>(s)) {
        toPath(d.indices, list->indices());
    }
    return Korv::eOk;
}

Korv::ErrorStatus QzDbAssemblyBaseManager::applyNestedGridDefData(QelGeNestedGridDef*& n, const QzArray<Grid>& grids) {
    if (n == nullptr || n->kind() != QelGeGridAssemblyDef::kNested) return Korv::eNothingThere;
    if (grids.GetSize() > 0) {
        QelGeGridAssemblyDef* def = n;
        // The nested definition's own drawing (the one its parts were bound to).
        (void)applyGridAssemblyDefData(def, grids[0], nullptr);
    }
    return Korv::eOk;
}

Korv::ErrorStatus QzDbAssemblyBaseManager::applyComponentSetData(QelDbGridAssemblyStyle* style, const CompSet& s,
                                                                 const unsigned short& maxId, KvDbDatabase* db) {
    if (style == nullptr) return Korv::eNothingThere;
    if (db == nullptr) db = baseWorkingDrawing();
    QelGaComponentSet* cs = style->componentSet();
    QelGeGridAssemblyDef* def = style->gridDefinition();
    if (cs == nullptr || def == nullptr) return Korv::eNothingThere;

    // Follows an id the host changed into what refers to it; a failure takes the entry out again.
    auto follow = [&](unsigned short oldId, unsigned short newId, CompSetType type, bool withStyle) {
        if (oldId == newId) return Korv::eOk;
        Korv::ErrorStatus es = replaceComponentSetAt(def, oldId, newId, type);
        if (withStyle) es = replaceComponentSetAt(style, oldId, newId, type);
        return es;
    };

    auto& infills = cs->infills();
    for (int i = infills.count() - 1; i >= 0; --i) (void)infills.removeAt(i);
    advancePast(cs, maxId);
    for (INT_PTR r = 0; r < s.infills.GetSize(); ++r) {
        QelGeNestedGridInfillDef* n = bound<QelGeNestedGridObjectInfill>(db);
        n->objectId = s.infills[r].objectId;
        if (applyNestedGridInfilDefData(n, s.infills[r], true) != Korv::eOk) {
            delete n;
            continue;
        }
        (void)cs->nextId();
        if (cs->addInfill(n) != Korv::eOk) {
            delete n;
            continue;
        }
        if (follow(s.infills[r].id, n->id, kInfills, true) != Korv::eOk) (void)infills.removeAt(indexOf(infills, n));
    }

    auto& divisions = cs->divisions();
    for (int i = divisions.count() - 1; i >= 0; --i) (void)divisions.removeAt(i);
    advancePast(cs, maxId);
    for (INT_PTR r = 0; r < s.divisions.GetSize(); ++r) {
        const CompSet::QzDbAssDivision& dv = s.divisions[r];
        const int oldIndex = cs->findDivisionIndex(dv.id);
        const bool isNew = oldIndex < 0;
        QelGeNestedGridDivision* n = QelGeNestedGridDivision::create(static_cast<int>(dv.kind));
        if (n == nullptr) n = QelGeNestedGridDivision::create(CompSet::QzDbAssDivision::kFixed);
        n->setDatabaseDefaults(db);
        n->setToStandard(db);
        if (!isNew) (void)n->copyFrom(divisions.at(oldIndex));
        if (applyNestedGridDivisionData(n, dv, isNew) != Korv::eOk) {
            delete n;
            continue;
        }
        Korv::ErrorStatus es;
        if (isNew) {
            (void)cs->nextId();
            es = cs->addDivision(n);
        } else {
            es = divisions.replaceAt(oldIndex, n);
        }
        if (es != Korv::eOk) {
            delete n;
            continue;
        }
        if (follow(dv.id, n->id, kDivisions, false) != Korv::eOk) (void)divisions.removeAt(indexOf(divisions, n));
    }

    auto edgeDefs = [&](QelGaList<QelGeNestedGridEdgeDef>& list, const QzArray<CompSet::QzDbAssEdge>& records,
                        bool frame) {
        for (int i = list.count() - 1; i >= 0; --i) (void)list.removeAt(i);
        advancePast(cs, maxId);
        for (INT_PTR r = 0; r < records.GetSize(); ++r) {
            QelGeNestedGridEdgeDef* n = bound<QelGeNestedGridEdgeDef>(db);
            n->objectId = records[r].objectId;
            if (applyNestedGridEdgeDefData(n, records[r], true) != Korv::eOk) {
                delete n;
                continue;
            }
            (void)cs->nextId();
            if ((frame ? cs->addFrameEdgeDef(n) : cs->addMullionEdgeDef(n)) != Korv::eOk) {
                delete n;
                continue;
            }
            if (follow(records[r].id, n->id, frame ? kFrameEdges : kMullionEdges, true) != Korv::eOk)
                (void)list.removeAt(indexOf(list, n));
        }
    };
    edgeDefs(cs->frameEdgeDefs(), s.frameEdges, true);
    edgeDefs(cs->mullionEdgeDefs(), s.mullionEdges, false);
    return Korv::eOk;
}

Korv::ErrorStatus QzDbAssemblyBaseManager::applyNestedGridEdgeDefData(QelGeNestedGridEdgeDef*& def,
                                                                      const CompSet::QzDbAssEdge& e, bool isNewObject) {
    if (def == nullptr) return Korv::eNothingThere;
    if (isNewObject) def->id = e.id;
    def->name = e.name.GetString();
    def->width = e.width;
    def->depth = e.depth;
    def->value6 = e.value6;
    def->value1 = e.value1;
    def->value2 = e.value2;
    def->value8 = e.value8;
    def->profileId = e.profileId;
    def->flag3 = e.flag3;
    def->flag4 = e.flag4;
    def->flag0 = e.flag0;
    def->flag1 = e.flag1;
    def->flag2 = e.flag2;
    def->profileValue = e.profileValue;
    return Korv::eOk;
}

Korv::ErrorStatus QzDbAssemblyBaseManager::applyNestedGridInfilDefData(QelGeNestedGridInfillDef*& def,
                                                                       const CompSet::QzDbAssInfill& i,
                                                                       bool isNewObject) {
    if (def == nullptr) return Korv::eNothingThere;
    if (isNewObject) def->id = i.id;
    def->name = i.name.GetString();
    def->value2 = i.value2;
    def->code = i.code;
    def->setFlags(i.flag1, i.flag2, i.flag3);
    if (auto* object = dynamic_cast<QelGeNestedGridObjectInfill*>(def)) {
        object->styleId = i.styleId;
        object->styleValue = i.styleValue;
    }
    return Korv::eOk;
}

Korv::ErrorStatus QzDbAssemblyBaseManager::applyNestedGridDivisionData(QelGeNestedGridDivision*& def,
                                                                       const CompSet::QzDbAssDivision& d,
                                                                       bool isNewObject) {
    if (def == nullptr) return Korv::eNothingThere;
    if (isNewObject) def->id = d.id;
    def->name = d.name.GetString();
    def->setOrientation(d.orientation);
    def->offset1 = d.offset1;
    def->offset2 = d.offset2;
    if (auto* fixed = dynamic_cast<QelGeFixedDivision*>(def)) {
        fixed->fixedValue = d.fixedValue;
        fixed->fixedFlag1 = d.fixedFlag1;
        fixed->fixedFlag2 = d.fixedFlag2;
    } else if (auto* count = dynamic_cast<QelGeCountDivision*>(def)) {
        count->count = d.count;
    } else if (auto* manual = dynamic_cast<QelGeManualDivision*>(def)) {
        KvDbDatabase* db = drawingOf(manual);
        for (int i = manual->edges().count() - 1; i >= 0; --i) (void)manual->edges().removeAt(i);
        for (INT_PTR i = 0; i < d.manualEdges.GetSize(); ++i) {
            auto* edge = bound<QelGeManualDivisionEdge>(db);
            edge->from = d.manualEdges[i].from;
            edge->offset = d.manualEdges[i].offset;
            (void)manual->edges().add(edge);
        }
    } else if (auto* arch8 = dynamic_cast<QelGeArchDivision8*>(def)) {
        arch8->value1 = d.kind8Value1;
        arch8->value2 = d.kind8Value2;
        arch8->code = d.kind8Code;
    } else if (auto* arch32 = dynamic_cast<QelGeArchDivision32*>(def)) {
        arch32->value = d.kind32Value;
    }
    return Korv::eOk;
}

Korv::ErrorStatus QzDbAssemblyBaseManager::applyCellMergeData(QelGeNgCellMergeData*& m, const Data::QzDbMergeData& d) {
    if (m == nullptr) return Korv::eNothingThere;
    toPath(d.firstCell, m->firstCell);
    toPath(d.lastCell, m->lastCell);
    m->flag = d.flag;
    return Korv::eOk;
}

Korv::ErrorStatus QzDbAssemblyBaseManager::applyCellOverrideData(QelGeNgCellOverride*& o,
                                                                 const Data::QzDbCellOverrideData& d) {
    if (o == nullptr) return Korv::eNothingThere;
    toPath(d.cell, o->cell);
    if (d.marker) o->setMarker();
    o->infillId = d.componentId;
    o->option = d.option;
    return Korv::eOk;
}

Korv::ErrorStatus QzDbAssemblyBaseManager::applyEdgeOverrideData(QelGeNgEdgeOverride*& o,
                                                                 const Data::QzDbEdgeOverrideData& d) {
    if (o == nullptr) return Korv::eNothingThere;
    toPath(d.edge, o->edge);
    if (d.marker) o->setMarker();
    o->edgeDefId = d.componentId;
    o->option = d.option;
    return Korv::eOk;
}

Korv::ErrorStatus QzDbAssemblyBaseManager::applyEdgeProfileOverrideData(QelGeNgEdgeProfileOverride*& o,
                                                                        const Data::QzDbEdgeProfileOverrideData& d) {
    if (o == nullptr) return Korv::eNothingThere;
    toPath(d.edge, o->edge);
    o->profileId = d.profileId;
    o->flag = d.flag ? 1 : 0;
    return Korv::eOk;
}

Korv::ErrorStatus QzDbAssemblyBaseManager::applyCustomStyleData(QelDbGridAssemblyStyle* style, const Data& data) {
    auto* def = style != nullptr ? dynamic_cast<QelGeCustomGridDef*>(style->gridDefinition()) : nullptr;
    if (def == nullptr || def->shape() == nullptr) return Korv::eNothingThere;
    QelGaList<QelGeGridSegment>& segments = def->shape()->segments();
    for (int i = segments.count() - 1; i >= 0; --i) (void)segments.removeAt(i);
    for (INT_PTR i = 0; i < data.grid.boundaryCurves.GetSize(); ++i) {
        const KvGeCurve2d* curve = data.grid.boundaryCurves[i];
        if (curve == nullptr) continue;
        (void)segments.add(new QelGeGridSegment(static_cast<KvGeCurve2d*>(curve->copy())));
    }
    return Korv::eOk;
}

Korv::ErrorStatus QzDbAssemblyBaseManager::customStyleSetToStandard(QelDbGridAssemblyStyle* style) {
    if (style == nullptr) return Korv::eNothingThere;
    KvDbDatabase* db = style->database() != nullptr ? style->database() : baseWorkingDrawing();
    style->resetToStandard(db);
    style->setDatabaseDefaults(db);
    std::unique_ptr<QelGeCustomGridDef> cdef(bound<QelGeCustomGridDef>(db));
    std::unique_ptr<QelGeGridShape> shape(bound<QelGeGridShape>(db));
    std::unique_ptr<QelGaComponentSet> cs(bound<QelGaComponentSet>(db));
    if (style->componentSet() != nullptr) (void)cs->copyFrom(style->componentSet());
    if (style->gridDefinition() != nullptr) (void)cdef->copyFrom(style->gridDefinition());
    if (QelGeNgCellAssignment* cell = cdef->defaultCellAssignment()) {
        (void)cell->setNestedGridDef(nullptr);
        if (cs->infills().count() > 0) cell->setInfillId(cs->infills().at(0)->id);
    }
    // The outline starts out as the host's copy of the definition's state: none of its own.
    (void)shape->copyFrom(cdef.get());
    cdef->setShape(shape.release());
    if (style->setComponentSet(cs.get()) == Korv::eOk) (void)cs.release();
    const Korv::ErrorStatus es = style->setGridDefinition(cdef.get());
    if (es == Korv::eOk) (void)cdef.release();
    return es;
}

Korv::ErrorStatus QzDbAssemblyBaseManager::replaceComponentSetAt(QelDbGridAssemblyStyle*& style,
                                                                 const unsigned short& oldId,
                                                                 const unsigned short& newId, const CompSetType& type) {
    if (style == nullptr) return Korv::eOk;
    if (type == kInfills) {
        for (int i = 0; i < style->cellOverrides().count(); ++i) {
            QelGeNgCellOverride* o = style->cellOverrides().at(i);
            if (o != nullptr && o->infillId == oldId) o->infillId = newId;
        }
    } else if (type == kFrameEdges || type == kMullionEdges) {
        for (int i = 0; i < style->edgeOverrides().count(); ++i) {
            QelGeNgEdgeOverride* o = style->edgeOverrides().at(i);
            if (o != nullptr && o->edgeDefId == oldId) o->edgeDefId = newId;
        }
    }
    return Korv::eOk;
}

Korv::ErrorStatus QzDbAssemblyBaseManager::replaceComponentSetAt(QelGeGridAssemblyDef*& def,
                                                                 const unsigned short& oldId,
                                                                 const unsigned short& newId, const CompSetType& type) {
    if (def == nullptr) return Korv::eNothingThere;
    auto cell = [&](QelGeNgCellAssignment* c) {
        if (c == nullptr) return;
        if (c->nestedGridDef() != nullptr) {
            QelGeGridAssemblyDef* nested = c->nestedGridDef();
            (void)replaceComponentSetAt(nested, oldId, newId, type);
        }
        if (type == kInfills && c->infillId() == oldId) {
            // The infill follows its id; an empty cell stays empty.
            const bool empty = c->isEmpty();
            c->setInfillId(newId);
            if (empty) c->makeEmpty();
        } else if (type == kDivisions && c->divisionRef().isDivisionKind() && c->divisionRef().divisionId() == oldId) {
            (void)c->divisionRef().setDivisionId(newId);
        }
    };
    cell(def->defaultCellAssignment());
    for (int i = 0; i < def->cellAssignments().count(); ++i) cell(def->cellAssignments().at(i));
    auto edges = [&](QelGeNgEdgeAssignment* dflt, QelGaList<QelGeNgEdgeAssignment>& list) {
        if (dflt != nullptr && dflt->edgeDefId() == oldId) dflt->setEdgeDefId(newId);
        for (int i = 0; i < list.count(); ++i)
            if (list.at(i) != nullptr && list.at(i)->edgeDefId() == oldId) list.at(i)->setEdgeDefId(newId);
    };
    if (type == kFrameEdges) edges(def->defaultBoundaryEdgeAssignment(), def->boundaryEdgeAssignments());
    if (type == kMullionEdges) edges(def->defaultInteriorEdgeAssignment(), def->interiorEdgeAssignments());
    return Korv::eOk;
}

// ---- reading ----

Korv::ErrorStatus QzDbAssemblyBaseManager::getBaseStyleData(QelDbGridAssemblyStyle* style, Data& data) {
    if (style == nullptr) return Korv::eNothingThere;
    KvDbDatabase* db = style->database() != nullptr ? style->database() : baseWorkingDrawing();
    if (db == nullptr) return Korv::eNoDrawing;
    data.grid.clearBoundaryCurves();
    std::wstring name;
    style->getName(name);
    data.name = name.c_str();
    data.description = style->description().c_str();
    data.isCustom = false;
    if (const auto* custom = dynamic_cast<const QelGeCustomGridDef*>(style->gridDefinition())) {
        if (const QelGeGridShape* shape = custom->shape()) {
            for (int i = 0; i < shape->segments().count(); ++i) {
                const QelGeGridSegment* segment = shape->segments().at(i);
                if (segment == nullptr || segment->curve() == nullptr) continue;
                if (auto* copy = static_cast<KvGeCurve2d*>(segment->curve()->copy()))
                    data.grid.boundaryCurves.Add(copy);
            }
        }
        data.isCustom = true;
    }
    // Each list entry is read into a record set to the drawing's standard.
    auto readList = [&](const auto& list, auto& records, auto read) {
        records.RemoveAll();
        for (int i = 0; i < list.count(); ++i) {
            std::decay_t<decltype(records[0])> entry;
            entry.setToStandard(db);
            (void)(this->*read)(list.at(i), entry);
            records.Add(std::move(entry));
        }
    };
    readList(style->cellOverrides(), data.cellOverrides, &QzDbAssemblyBaseManager::getCellOverrideData);
    // The part readers answer 1 read, 0 for a part the style lacks (its record keeps the
    // standard values) and the status of a read that failed, which goes to the caller.
    if (const int read = getComponentSetData(style->componentSet(), data.components); read == Korv::eNoDrawing)
        return Korv::eNoDrawing;
    readList(style->edgeOverrides(), data.edgeOverrides, &QzDbAssemblyBaseManager::getEdgeOverrideData);
    readList(style->edgeProfileOverrides(), data.edgeProfileOverrides,
             &QzDbAssemblyBaseManager::getEdgeProfileOverrideData);
    if (const int read = getGridAssemblyDefinitionData(style->gridDefinition(), data.grid); read == Korv::eNoDrawing)
        return Korv::eNoDrawing;
    readList(style->cellMerges(), data.merges, &QzDbAssemblyBaseManager::getCellMergeData);
    return Korv::eOk;
}

int QzDbAssemblyBaseManager::getGridAssemblyDefinitionData(const QelGeGridAssemblyDef* def, Grid& d) {
    if (def == nullptr) return 0;
    KvDbDatabase* db = drawingOf(def);
    if (db == nullptr) return Korv::eNoDrawing;
    d.name = def->name().c_str();
    // An assignment that cannot be read (a foreign part) keeps the standard one the record starts
    // with: the grid stays readable and the window is built with the standard cell or edge.
    (void)getCellAssignmentData(def->defaultCellAssignment(), d.defaultCell);
    (void)getEdgeAssignmentData(def->defaultBoundaryEdgeAssignment(), d.frameAssignment);
    (void)getEdgeAssignmentData(def->defaultInteriorEdgeAssignment(), d.mullionAssignment);
    d.cellAssignments.RemoveAll();
    for (int i = 0; i < def->cellAssignments().count(); ++i) {
        Grid::QzDbNgCellAssData c;
        c.setToStandard(db);
        (void)getCellAssignmentData(def->cellAssignments().at(i), c); // unread: the standard cell
        d.cellAssignments.Add(std::move(c));
    }
    auto edges = [&](const QelGaList<QelGeNgEdgeAssignment>& list, QzArray<Grid::QzDbNgEdgeAssData>& records) {
        records.RemoveAll();
        for (int i = 0; i < list.count(); ++i) {
            Grid::QzDbNgEdgeAssData e;
            e.setToStandard(db);
            (void)getEdgeAssignmentData(list.at(i), e); // unread: the standard edge
            records.Add(std::move(e));
        }
    };
    edges(def->boundaryEdgeAssignments(), d.frameAssignments);
    edges(def->interiorEdgeAssignments(), d.mullionAssignments);
    return 1;
}

namespace {
// The position of an assignment: edge-position bits (edge assignments only), cell-position bits,
// or the index list; 16 for no specifier or one of no known kind.
void readPosition(const QelIndexSpecifier* specifier, bool edgeAllowed, Grid::QzDbIndexSpecifierData& p) {
    p.useFlags = true;
    if (const auto* edge = dynamic_cast<const QelEdgePositionSpecifier*>(specifier); edge != nullptr && edgeAllowed) {
        for (int i = 0; i < 4; ++i)
            if (edge->edge(i)) p.flags |= static_cast<unsigned short>(1u << i);
    } else if (const auto* cell = dynamic_cast<const QelCellPositionSpecifier*>(specifier)) {
        if (cell->first()) p.flags |= 0x20;
        if (cell->second()) p.flags |= 0x40;
        if (cell->third()) p.flags |= 0x80;
    } else if (const auto* list = dynamic_cast<const QelIndexListSpecifier*>(specifier)) {
        p.useFlags = false;
        toPath(list->indices(), p.indices);
    } else {
        p.flags = 0x10;
    }
}
} // namespace

int QzDbAssemblyBaseManager::getEdgeAssignmentData(const QelGeNgEdgeAssignment* a, Grid::QzDbNgEdgeAssData& e) {
    if (a == nullptr) return 0;
    readPosition(a->indexSpecifier(), true, e.position);
    e.id = a->id();
    e.name = a->name().c_str();
    e.edgeId = a->edgeDefId();
    e.flag = a->flag();
    return 1;
}

int QzDbAssemblyBaseManager::getCellAssignmentData(const QelGeNgCellAssignment* a, Grid::QzDbNgCellAssData& c) {
    using Cell = Grid::QzDbNgCellAssData;
    if (a == nullptr) return 0;
    readPosition(a->indexSpecifier(), false, c.position);
    c.id = a->id();
    c.name = a->name().c_str();
    c.infillId = a->infillId();
    c.isEmpty = a->isEmpty();
    if (c.isEmpty) c.kind = Cell::kEmpty;
    else if (c.infillId > 0) c.kind = Cell::kInfill;
    if (a->nestedGridDef() != nullptr) {
        c.kind = Cell::kNestedGrid;
        (void)getNestedGridData(a->nestedGridDef(), c.nestedGrids()); // 0 only for a null grid, checked
    }
    if (a->divisionRef().isDivisionKind()) c.divisionId = a->divisionRef().divisionId();
    return 1;
}

int QzDbAssemblyBaseManager::getNestedGridData(const QelGeNestedGridDef* n, QzArray<Grid>& grids) {
    grids.RemoveAll();
    KvDbDatabase* db = drawingOf(n);
    if (n == nullptr || db == nullptr) return 0;
    Grid grid;
    grid.setToStandard(db);
    (void)getGridAssemblyDefinitionData(n, grid); // what cannot be read keeps the standard grid
    grids.Add(std::move(grid));
    return 1;
}

int QzDbAssemblyBaseManager::getComponentSetData(const QelGaComponentSet* cs, CompSet& d) {
    if (cs == nullptr) return 0;
    KvDbDatabase* db = drawingOf(cs);
    if (db == nullptr) return Korv::eNoDrawing;
    auto edges = [&](const QelGaList<QelGeNestedGridEdgeDef>& list, QzArray<CompSet::QzDbAssEdge>& records) {
        records.RemoveAll();
        for (int i = 0; i < list.count(); ++i) {
            const QelGeNestedGridEdgeDef& h = *list.at(i);
            CompSet::QzDbAssEdge e;
            e.setToStandard(db);
            e.flag0 = h.flag0;
            e.value1 = h.value1;
            e.value2 = h.value2;
            e.value3 = h.value3;
            e.value4 = h.value4;
            e.depth = h.depth;
            e.value6 = h.value6;
            e.width = h.width;
            e.value8 = h.value8;
            e.value9 = h.value9;
            e.value10 = h.value10;
            e.flag1 = h.flag1;
            e.flag2 = h.flag2;
            e.flag3 = h.flag3;
            e.flag4 = h.flag4;
            e.profileId = h.profileId;
            e.profileValue = h.profileValue;
            e.name = h.name.c_str();
            e.id = h.id;
            e.objectId = h.objectId;
            records.Add(std::move(e));
        }
    };
    edges(cs->frameEdgeDefs(), d.frameEdges);
    edges(cs->mullionEdgeDefs(), d.mullionEdges);
    d.infills.RemoveAll();
    for (int i = 0; i < cs->infills().count(); ++i) {
        const QelGeNestedGridInfillDef& h = *cs->infills().at(i);
        CompSet::QzDbAssInfill r;
        r.setToStandard(db);
        h.getFlags(r.flag1, r.flag2, r.flag3);
        r.value1 = h.value1();
        r.value2 = h.value2;
        r.name = h.name.c_str();
        r.id = h.id;
        r.code = h.code;
        r.objectId = h.objectId;
        const auto* object = dynamic_cast<const QelGeNestedGridObjectInfill*>(&h);
        r.kind = object != nullptr ? CompSet::QzDbAssInfill::kObject : CompSet::QzDbAssInfill::kSimple;
        if (object != nullptr) {
            r.styleId = object->styleId;
            r.styleValue = object->styleValue;
        }
        d.infills.Add(std::move(r));
    }
    d.divisions.RemoveAll();
    for (int i = 0; i < cs->divisions().count(); ++i) {
        const QelGeNestedGridDivision& h = *cs->divisions().at(i);
        CompSet::QzDbAssDivision r;
        r.setToStandard(db);
        r.orientation = h.orientation();
        r.id = h.id;
        r.offset1 = h.offset1;
        r.offset2 = h.offset2;
        r.name = h.name.c_str();
        // The host classes in the reader's order: 0, 2, 4, 8, 32, 16.
        if (const auto* fixed = dynamic_cast<const QelGeFixedDivision*>(&h)) {
            r.kind = CompSet::QzDbAssDivision::kFixed;
            r.fixedValue = fixed->fixedValue;
            r.fixedFlag1 = fixed->fixedFlag1;
            r.fixedFlag2 = fixed->fixedFlag2;
        } else if (const auto* count = dynamic_cast<const QelGeCountDivision*>(&h)) {
            r.kind = CompSet::QzDbAssDivision::kCount;
            r.count = count->count;
        } else if (const auto* manual = dynamic_cast<const QelGeManualDivision*>(&h)) {
            r.kind = CompSet::QzDbAssDivision::kManual;
            r.manualEdges.RemoveAll();
            for (int k = 0; k < manual->edges().count(); ++k) {
                CompSet::QzDbAssDivision::QzDbGridDivManEdgeDef edge;
                edge.offset = manual->edges().at(k)->offset;
                edge.from = manual->edges().at(k)->from;
                r.manualEdges.Add(edge);
            }
        } else if (const auto* arch8 = dynamic_cast<const QelGeArchDivision8*>(&h)) {
            r.kind = CompSet::QzDbAssDivision::kArch8;
            r.kind8Value1 = arch8->value1;
            r.kind8Value2 = arch8->value2;
            r.kind8Code = arch8->code;
        } else if (const auto* arch32 = dynamic_cast<const QelGeArchDivision32*>(&h)) {
            r.kind = CompSet::QzDbAssDivision::kArch32;
            r.kind32Value = arch32->value;
        } else if (dynamic_cast<const QelGeArchDivision16*>(&h) != nullptr) {
            r.kind = CompSet::QzDbAssDivision::kArch16;
        }
        d.divisions.Add(std::move(r));
    }
    return 1;
}

int QzDbAssemblyBaseManager::getCellMergeData(const QelGeNgCellMergeData* m, Data::QzDbMergeData& d) {
    if (m == nullptr) return 0;
    toPath(m->firstCell, d.firstCell);
    toPath(m->lastCell, d.lastCell);
    d.flag = m->flag;
    return 1;
}

int QzDbAssemblyBaseManager::getCellOverrideData(const QelGeNgCellOverride* o, Data::QzDbCellOverrideData& d) {
    if (o == nullptr) return 0;
    toPath(o->cell, d.cell);
    d.componentId = o->infillId;
    d.option = o->option;
    d.marker = o->marker();
    return 1;
}

int QzDbAssemblyBaseManager::getEdgeOverrideData(const QelGeNgEdgeOverride* o, Data::QzDbEdgeOverrideData& d) {
    if (o == nullptr) return 0;
    toPath(o->edge, d.edge);
    d.componentId = o->edgeDefId;
    d.marker = o->marker();
    d.option = o->option;
    // An edge of a nested grid whose last index lies above 999; other paths keep the flag.
    if (d.edge.length() == 2 || d.edge.length() == 3) d.isHighIndex = d.edge[d.edge.length() - 1] >= 1000;
    return 1;
}

int QzDbAssemblyBaseManager::getEdgeProfileOverrideData(const QelGeNgEdgeProfileOverride* o,
                                                        Data::QzDbEdgeProfileOverrideData& d) {
    if (o == nullptr) return 0;
    toPath(o->edge, d.edge);
    d.profileId = o->profileId;
    d.flag = o->flag != 0;
    return 1;
}
