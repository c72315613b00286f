// The nested grid of grid-assembly styles: its parts, their standard values, the component
// set's id hand-out, the grid-assembly style and the filing of it all.
#include "qelarch/QelNestedGrid.h"

#include <algorithm>
#include <cmath>

#include "QelArchInternal.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvge/KvGeCircArc2d.h"
#include "kvge/KvGeLineSeg2d.h"
#include "qelarch/QelDbStyles.h"
#include "qelbase/QelDict.h"
#include "qelbase/QelRmCString.h"
#include "qelbase/QelUnit.h"

namespace {
// Standard lengths are given in metres and taken into the drawing's unit (metres when the
// drawing names none).
double metres(KvDbDatabase* db, double m) {
    const double per = QelUnit::unitsPerMeter(QelUnit::linearUnitOf(db));
    return m * (per > 0.0 ? per : 1.0);
}
const wchar_t* kStandardName = L"Standard";
} // namespace

QelGaObject::~QelGaObject() = default;

// ---- index specifiers ----

void QelEdgePositionSpecifier::setToStandard(KvDbDatabase* db) {
    QelIndexSpecifier::setToStandard(db);
    mMask = 0;
}

void QelCellPositionSpecifier::setToStandard(KvDbDatabase* db) {
    QelIndexSpecifier::setToStandard(db);
    mFirst = mSecond = mThird = false;
}

void QelIndexListSpecifier::setToStandard(KvDbDatabase* db) {
    QelIndexSpecifier::setToStandard(db);
    mIndices.setLogicalLength(0);
}

// ---- assignments ----

QelGeNgEdgeAssignment::QelGeNgEdgeAssignment(const QelGeNgEdgeAssignment& other) : QelGaObject(other) { *this = other; }

QelGeNgEdgeAssignment& QelGeNgEdgeAssignment::operator=(const QelGeNgEdgeAssignment& other) {
    if (this == &other) return *this;
    QelGaObject::operator=(other);
    mId = other.mId;
    mEdgeDefId = other.mEdgeDefId;
    mName = other.mName;
    mFlag = other.mFlag;
    mSpecifier.reset(other.mSpecifier ? other.mSpecifier->clone() : nullptr);
    return *this;
}

QelGeNgEdgeAssignment::~QelGeNgEdgeAssignment() = default;

void QelGeNgEdgeAssignment::setToStandard(KvDbDatabase* db) {
    QelGaObject::setToStandard(db);
    mEdgeDefId = 0;
    mFlag = false;
    mName = kStandardName;
}

Korv::ErrorStatus QelGeNgEdgeAssignment::setIndexSpecifier(QelIndexSpecifier* specifier) {
    mSpecifier.reset(specifier);
    return Korv::eOk;
}

Korv::ErrorStatus QelGeNgDivisionRef::setDivisionId(uint16_t id) {
    if (!mIsDivision) return Korv::eBadInput;
    mDivisionId = id;
    return Korv::eOk;
}

QelGeNgCellAssignment::QelGeNgCellAssignment() = default;

QelGeNgCellAssignment::QelGeNgCellAssignment(const QelGeNgCellAssignment& other) : QelGaObject(other) { *this = other; }

QelGeNgCellAssignment& QelGeNgCellAssignment::operator=(const QelGeNgCellAssignment& other) {
    if (this == &other) return *this;
    QelGaObject::operator=(other);
    mId = other.mId;
    mInfillId = other.mInfillId;
    mName = other.mName;
    mEmpty = other.mEmpty;
    mSpecifier.reset(other.mSpecifier ? other.mSpecifier->clone() : nullptr);
    mNested.reset(other.mNested ? static_cast<QelGeNestedGridDef*>(other.mNested->clone()) : nullptr);
    mDivision = other.mDivision;
    return *this;
}

QelGeNgCellAssignment::~QelGeNgCellAssignment() = default;

void QelGeNgCellAssignment::setToStandard(KvDbDatabase* db) {
    QelGaObject::setToStandard(db);
    mInfillId = 0;
    mEmpty = false;
    mName = kStandardName;
}

void QelGeNgCellAssignment::setInfillId(uint16_t id) {
    mInfillId = id;
    mEmpty = false;
}

Korv::ErrorStatus QelGeNgCellAssignment::setIndexSpecifier(QelIndexSpecifier* specifier) {
    mSpecifier.reset(specifier);
    return Korv::eOk;
}

Korv::ErrorStatus QelGeNgCellAssignment::setNestedGridDef(QelGeNestedGridDef* grid) {
    mNested.reset(grid);
    return Korv::eOk;
}

// ---- grid definitions ----

QelGeGridAssemblyDef::QelGeGridAssemblyDef() = default;

QelGeGridAssemblyDef::QelGeGridAssemblyDef(const QelGeGridAssemblyDef& other) : QelGaObject(other) { *this = other; }

QelGeGridAssemblyDef& QelGeGridAssemblyDef::operator=(const QelGeGridAssemblyDef& other) {
    if (this == &other) return *this;
    QelGaObject::operator=(other);
    mName = other.mName;
    mDefaultCell.reset(other.mDefaultCell ? other.mDefaultCell->clone() : nullptr);
    mDefaultFrame.reset(other.mDefaultFrame ? other.mDefaultFrame->clone() : nullptr);
    mDefaultMullion.reset(other.mDefaultMullion ? other.mDefaultMullion->clone() : nullptr);
    mFrames = other.mFrames;
    mMullions = other.mMullions;
    mCells = other.mCells;
    return *this;
}

QelGeGridAssemblyDef::~QelGeGridAssemblyDef() = default;

void QelGeGridAssemblyDef::setDatabaseDefaults(KvDbDatabase* db) {
    QelGaObject::setDatabaseDefaults(db);
    for (QelGaObject* part :
         std::initializer_list<QelGaObject*>{mDefaultCell.get(), mDefaultFrame.get(), mDefaultMullion.get()})
        if (part != nullptr) part->setDatabaseDefaults(db);
}

void QelGeGridAssemblyDef::setToStandard(KvDbDatabase* db) {
    QelGaObject::setToStandard(db);
    mName = kStandardName;
    if (!mDefaultCell) mDefaultCell.reset(new QelGeNgCellAssignment);
    if (!mDefaultFrame) mDefaultFrame.reset(new QelGeNgEdgeAssignment);
    if (!mDefaultMullion) mDefaultMullion.reset(new QelGeNgEdgeAssignment);
    mDefaultCell->setToStandard(db);
    mDefaultFrame->setToStandard(db);
    mDefaultMullion->setToStandard(db);
}

QelGeNgEdgeAssignment* QelGeGridAssemblyDef::findById(const QelGaList<QelGeNgEdgeAssignment>& list, uint16_t id) {
    for (int i = 0; i < list.count(); ++i)
        if (list.at(i) != nullptr && list.at(i)->id() == id) return list.at(i);
    return nullptr;
}

namespace {
template <class Visit>
void forEachCell(const QelGeGridAssemblyDef& def, Visit visit) {
    auto one = [&](const QelGeNgCellAssignment* cell) {
        if (cell == nullptr) return;
        visit(*cell);
        if (cell->nestedGridDef() != nullptr) forEachCell(*cell->nestedGridDef(), visit);
    };
    one(def.defaultCellAssignment());
    for (int i = 0; i < def.cellAssignments().count(); ++i) one(def.cellAssignments().at(i));
}
} // namespace

uint16_t QelGeGridAssemblyDef::highestEdgeAssignmentId(uint16_t start) const {
    uint16_t best = start;
    auto take = [&](const QelGeNgEdgeAssignment* e) {
        if (e != nullptr) best = std::max(best, e->id());
    };
    take(mDefaultFrame.get());
    take(mDefaultMullion.get());
    for (int i = 0; i < mFrames.count(); ++i) take(mFrames.at(i));
    for (int i = 0; i < mMullions.count(); ++i) take(mMullions.at(i));
    forEachCell(*this, [&](const QelGeNgCellAssignment& cell) {
        if (cell.nestedGridDef() != nullptr) best = cell.nestedGridDef()->highestEdgeAssignmentId(best);
    });
    return best;
}

uint16_t QelGeGridAssemblyDef::highestCellAssignmentId(uint16_t start) const {
    uint16_t best = start;
    forEachCell(*this, [&](const QelGeNgCellAssignment& cell) { best = std::max(best, cell.id()); });
    return best;
}

QelGeGridSegment::QelGeGridSegment(KvGeCurve2d* curve) : mCurve(curve) {}
QelGeGridSegment::QelGeGridSegment(const QelGeGridSegment& other) { *this = other; }
QelGeGridSegment& QelGeGridSegment::operator=(const QelGeGridSegment& other) {
    if (this != &other) mCurve.reset(other.mCurve ? static_cast<KvGeCurve2d*>(other.mCurve->copy()) : nullptr);
    return *this;
}
QelGeGridSegment::~QelGeGridSegment() = default;

QelGeCustomGridDef::QelGeCustomGridDef() = default;
QelGeCustomGridDef::QelGeCustomGridDef(const QelGeCustomGridDef& other) : QelGeGridAssemblyDef(other) {
    mShape.reset(other.mShape ? other.mShape->clone() : nullptr);
}
QelGeCustomGridDef& QelGeCustomGridDef::operator=(const QelGeCustomGridDef& other) {
    if (this == &other) return *this;
    QelGeGridAssemblyDef::operator=(other);
    mShape.reset(other.mShape ? other.mShape->clone() : nullptr);
    return *this;
}
QelGeCustomGridDef::~QelGeCustomGridDef() = default;

Korv::ErrorStatus QelGeCustomGridDef::copyFrom(const QelGaObject* other) {
    if (const auto* custom = dynamic_cast<const QelGeCustomGridDef*>(other)) {
        if (custom != this) *this = *custom;
        return Korv::eOk;
    }
    const auto* grid = dynamic_cast<const QelGeGridAssemblyDef*>(other);
    if (grid == nullptr) return Korv::eWrongClass;
    QelGeGridAssemblyDef::operator=(*grid);
    return Korv::eOk;
}

// ---- definitions ----

void QelGeNestedGridEdgeDef::setToStandard(KvDbDatabase* db) {
    QelGaObject::setToStandard(db);
    const KvDbObjectId keep = objectId;
    *this = QelGeNestedGridEdgeDef();
    mDb = db;
    objectId = keep;
    name = kStandardName;
    width = metres(db, 0.05);
    depth = metres(db, 0.1);
}

void QelGeNestedGridInfillDef::setToStandard(KvDbDatabase* db) {
    QelGaObject::setToStandard(db);
    id = 0;
    name = kStandardName;
    value2 = 0;
    code = 0;
    setFlags(false, false, false);
}

void QelGeNestedGridObjectInfill::setToStandard(KvDbDatabase* db) {
    QelGeNestedGridInfillDef::setToStandard(db);
    styleId = KvDbObjectId();
    styleValue = 0;
}

void QelGeNestedGridDivision::setToStandard(KvDbDatabase* db) {
    QelGaObject::setToStandard(db);
    id = 0;
    name = kStandardName;
    offset1 = offset2 = 0;
    mOrientation = 0;
}

QelGeNestedGridDivision* QelGeNestedGridDivision::create(int kind) {
    switch (kind) {
    case 0: return new QelGeFixedDivision;
    case 2: return new QelGeCountDivision;
    case 4: return new QelGeManualDivision;
    case 8: return new QelGeArchDivision8;
    case 16: return new QelGeArchDivision16;
    case 32: return new QelGeArchDivision32;
    default: return nullptr;
    }
}

void QelGeFixedDivision::setToStandard(KvDbDatabase* db) {
    QelGeNestedGridDivision::setToStandard(db);
    fixedValue = metres(db, 1.0);
    fixedFlag1 = fixedFlag2 = false;
}

void QelGeCountDivision::setToStandard(KvDbDatabase* db) {
    QelGeNestedGridDivision::setToStandard(db);
    count = 1;
}

void QelGeManualDivisionEdge::setToStandard(KvDbDatabase* db) {
    QelGaObject::setToStandard(db);
    from = 0;
    offset = 0;
}

void QelGeArchDivision8::setToStandard(KvDbDatabase* db) {
    QelGeNestedGridDivision::setToStandard(db);
    value1 = value2 = 0;
    code = 0;
}

void QelGeArchDivision32::setToStandard(KvDbDatabase* db) {
    QelGeNestedGridDivision::setToStandard(db);
    value = 0;
}

// ---- component set ----

bool QelGaComponentSet::holdsId(uint16_t id) const {
    for (int i = 0; i < mFrames.count(); ++i)
        if (mFrames.at(i)->id == id) return true;
    for (int i = 0; i < mMullions.count(); ++i)
        if (mMullions.at(i)->id == id) return true;
    for (int i = 0; i < mDivisions.count(); ++i)
        if (mDivisions.at(i)->id == id) return true;
    for (int i = 0; i < mInfills.count(); ++i)
        if (mInfills.at(i)->id == id) return true;
    return false;
}

uint16_t QelGaComponentSet::freeId(uint16_t wanted) {
    if (wanted != 0xFFFF && !holdsId(wanted)) return wanted;
    uint16_t id = nextId();
    // The counter wraps past 0xFFFF (the "not given" id) and skips ids in use.
    for (int guard = 0; (id == 0xFFFF || holdsId(id)) && guard < 0x10000; ++guard) id = nextId();
    return id;
}

Korv::ErrorStatus QelGaComponentSet::addFrameEdgeDef(QelGeNestedGridEdgeDef* def) {
    if (def == nullptr) return Korv::eBadInput;
    def->id = freeId(def->id);
    return mFrames.add(def);
}

Korv::ErrorStatus QelGaComponentSet::addMullionEdgeDef(QelGeNestedGridEdgeDef* def) {
    if (def == nullptr) return Korv::eBadInput;
    def->id = freeId(def->id);
    return mMullions.add(def);
}

Korv::ErrorStatus QelGaComponentSet::addDivision(QelGeNestedGridDivision* def) {
    if (def == nullptr) return Korv::eBadInput;
    def->id = freeId(def->id);
    return mDivisions.add(def);
}

Korv::ErrorStatus QelGaComponentSet::addInfill(QelGeNestedGridInfillDef* def) {
    if (def == nullptr) return Korv::eBadInput;
    def->id = freeId(def->id);
    return mInfills.add(def);
}

int QelGaComponentSet::findDivisionIndex(uint16_t id) const {
    for (int i = 0; i < mDivisions.count(); ++i)
        if (mDivisions.at(i)->id == id) return i;
    return -1;
}

QelGeNestedGridDivision* QelGaComponentSet::findDivision(uint16_t id) const {
    return mDivisions.at(findDivisionIndex(id));
}

// ---- the grid-assembly style ----

KV_DEFINE_MEMBERS_CREATABLE(QelDbGridAssemblyStyle, QelDbStyle, 0, 0, 0, nullptr, nullptr)

QelDbGridAssemblyStyle::QelDbGridAssemblyStyle() = default;
QelDbGridAssemblyStyle::~QelDbGridAssemblyStyle() = default;

void QelDbGridAssemblyStyle::getName(std::wstring& name) const {
    name.clear();
    // The owning dictionary is asked directly: the style itself may be open for write.
    KvDbDictionary* dict = nullptr;
    if (ownerId().isNull() || kvdbOpenObject(dict, ownerId(), KvDb::kForRead) != Korv::eOk) return;
    if (dict->nameAt(objectId(), name) != Korv::eOk) name.clear();
    dict->close();
}

void QelDbGridAssemblyStyle::resetToStandard(KvDbDatabase* db) {
    assertWriteEnabled();
    auto* set = new QelGaComponentSet;
    set->setToStandard(db);
    auto* frame = new QelGeNestedGridEdgeDef;
    frame->setToStandard(db);
    frame->name = L"Frame";
    auto* mullion = new QelGeNestedGridEdgeDef;
    mullion->setToStandard(db);
    mullion->name = L"Mullion";
    auto* division = new QelGeFixedDivision;
    division->setToStandard(db);
    auto* infill = new QelGeNestedGridInfillDef;
    infill->setToStandard(db);
    infill->name = L"Panel";
    // Not given: each takes the next id of the new set (1 to 4).
    for (uint16_t* id : {&frame->id, &mullion->id, &division->id, &infill->id}) *id = 0xFFFF;
    (void)set->addFrameEdgeDef(frame);
    (void)set->addMullionEdgeDef(mullion);
    (void)set->addDivision(division);
    (void)set->addInfill(infill);

    auto* grid = new QelGeGridAssemblyDef;
    grid->setToStandard(db);
    QelGeNgCellAssignment* cell = grid->defaultCellAssignment();
    cell->setId(1);
    cell->setInfillId(infill->id);
    (void)cell->divisionRef().setDivisionId(division->id);
    auto* cellSpecifier = new QelCellPositionSpecifier;
    cellSpecifier->setToStandard(db);
    (void)cell->setIndexSpecifier(cellSpecifier);
    QelGeNgEdgeAssignment* outer = grid->defaultBoundaryEdgeAssignment();
    outer->setId(1);
    outer->setEdgeDefId(frame->id);
    auto* outerSpecifier = new QelEdgePositionSpecifier;
    outerSpecifier->setToStandard(db);
    outerSpecifier->setMask(0x0F);
    (void)outer->setIndexSpecifier(outerSpecifier);
    QelGeNgEdgeAssignment* inner = grid->defaultInteriorEdgeAssignment();
    inner->setId(2);
    inner->setEdgeDefId(mullion->id);

    mComponents.reset(set);
    mGrid.reset(grid);
    mMerges.clear();
    mCellOverrides.clear();
    mEdgeOverrides.clear();
    mProfileOverrides.clear();
}

void QelDbGridAssemblyStyle::setDatabaseDefaults(KvDbDatabase* db) {
    assertWriteEnabled();
    if (mGrid) mGrid->setDatabaseDefaults(db);
    if (mComponents) mComponents->setDatabaseDefaults(db);
}

QelGeGridAssemblyDef* QelDbGridAssemblyStyle::gridDefinition() const {
    assertReadEnabled();
    return mGrid.get();
}

Korv::ErrorStatus QelDbGridAssemblyStyle::setGridDefinition(QelGeGridAssemblyDef* def) {
    if (def == nullptr) return Korv::eBadInput;
    assertWriteEnabled();
    if (def != mGrid.get()) mGrid.reset(def);
    return Korv::eOk;
}

QelGaComponentSet* QelDbGridAssemblyStyle::componentSet() const {
    assertReadEnabled();
    return mComponents.get();
}

Korv::ErrorStatus QelDbGridAssemblyStyle::setComponentSet(QelGaComponentSet* set) {
    if (set == nullptr) return Korv::eBadInput;
    assertWriteEnabled();
    if (set != mComponents.get()) mComponents.reset(set);
    return Korv::eOk;
}

Korv::ErrorStatus qelarch::completeStyleCopy(const QelDbStyle* source, QelDbStyle* target) {
    if (source == nullptr || target == nullptr) return Korv::eBadInput;
    KvArray<int> indices;
    QelRmCStringArray names;
    KvDbObjectIdArray materials;
    if (Korv::ErrorStatus es = source->getMaterialComponents(indices, names, materials); es != Korv::eOk) return es;
    KvArray<int> own;
    QelRmCStringArray ownNames;
    KvDbObjectIdArray ownMaterials;
    if (Korv::ErrorStatus es = target->getMaterialComponents(own, ownNames, ownMaterials); es != Korv::eOk) return es;
    // Components the target lacks are added under the source's names; then the materials follow.
    for (int i = own.length(); i < indices.length(); ++i) (void)target->addComponent(names[i].GetString());
    KvArray<int> targetIndices;
    if (Korv::ErrorStatus es = target->getMaterialComponents(targetIndices, ownNames, ownMaterials); es != Korv::eOk)
        return es;
    KvArray<int> pick;
    KvDbObjectIdArray picked;
    for (int i = 0; i < indices.length() && i < targetIndices.length(); ++i) {
        pick.append(targetIndices[i]);
        picked.append(materials[i]);
    }
    return target->setMaterialComponents(pick, picked);
}

// ---- filing ----

namespace {

constexpr Korv::Int32 kMaxCount = 100000;

void writeIndices(KvDbDwgFiler* f, const KvArray<int>& a) {
    f->writeInt32(a.length());
    for (int i = 0; i < a.length(); ++i) f->writeInt32(a[i]);
}

bool readItemCount(KvDbDwgFiler* f, Korv::Int32& n) {
    n = 0;
    f->readInt32(&n);
    return f->filerStatus() == Korv::eOk && n >= 0 && n <= kMaxCount;
}

bool readIndices(KvDbDwgFiler* f, KvArray<int>& a) {
    Korv::Int32 n = 0;
    if (!readItemCount(f, n)) return false;
    a.setLogicalLength(0);
    for (Korv::Int32 i = 0; i < n; ++i) {
        Korv::Int32 v = 0;
        f->readInt32(&v);
        a.append(v);
    }
    return f->filerStatus() == Korv::eOk;
}

void writeSpecifier(KvDbDwgFiler* f, const QelIndexSpecifier* s) {
    f->writeInt16(s == nullptr ? Korv::Int16(-1) : Korv::Int16(s->kind()));
    if (s == nullptr) return;
    if (const auto* e = dynamic_cast<const QelEdgePositionSpecifier*>(s)) f->writeInt16(Korv::Int16(e->mask()));
    else if (const auto* c = dynamic_cast<const QelCellPositionSpecifier*>(s)) {
        f->writeBool(c->first());
        f->writeBool(c->second());
        f->writeBool(c->third());
    } else if (const auto* l = dynamic_cast<const QelIndexListSpecifier*>(s)) writeIndices(f, l->indices());
}

bool readSpecifier(KvDbDwgFiler* f, KvDbDatabase* db, std::unique_ptr<QelIndexSpecifier>& out) {
    Korv::Int16 kind = -1;
    f->readInt16(&kind);
    out.reset();
    if (f->filerStatus() != Korv::eOk) return false;
    if (kind == -1) return true;
    if (kind == QelIndexSpecifier::kEdgePosition) {
        auto* e = new QelEdgePositionSpecifier;
        out.reset(e);
        Korv::Int16 mask = 0;
        f->readInt16(&mask);
        e->setMask(mask);
    } else if (kind == QelIndexSpecifier::kCellPosition) {
        auto* c = new QelCellPositionSpecifier;
        out.reset(c);
        bool a = false, b = false, d = false;
        f->readBool(&a);
        f->readBool(&b);
        f->readBool(&d);
        c->setFirst(a);
        c->setSecond(b);
        c->setThird(d);
    } else if (kind == QelIndexSpecifier::kIndexList) {
        auto* l = new QelIndexListSpecifier;
        out.reset(l);
        if (!readIndices(f, l->indices())) return false;
    } else {
        return false;
    }
    out->setDatabaseDefaults(db);
    return f->filerStatus() == Korv::eOk;
}

void writeEdgeAss(KvDbDwgFiler* f, const QelGeNgEdgeAssignment* a) {
    f->writeBool(a != nullptr);
    if (a == nullptr) return;
    f->writeUInt16(a->id());
    f->writeString(a->name());
    f->writeUInt16(a->edgeDefId());
    f->writeBool(a->flag());
    writeSpecifier(f, a->indexSpecifier());
}

bool readEdgeAss(KvDbDwgFiler* f, KvDbDatabase* db, std::unique_ptr<QelGeNgEdgeAssignment>& out) {
    bool present = false;
    f->readBool(&present);
    out.reset();
    if (f->filerStatus() != Korv::eOk) return false;
    if (!present) return true;
    out.reset(new QelGeNgEdgeAssignment);
    out->setDatabaseDefaults(db);
    Korv::UInt16 id = 0, edge = 0;
    std::wstring name;
    bool flag = false;
    f->readUInt16(&id);
    f->readString(name);
    f->readUInt16(&edge);
    f->readBool(&flag);
    out->setId(id);
    out->setName(name.c_str());
    out->setEdgeDefId(edge);
    if (flag) out->setFlag();
    std::unique_ptr<QelIndexSpecifier> specifier;
    if (!readSpecifier(f, db, specifier)) return false;
    (void)out->setIndexSpecifier(specifier.release());
    return true;
}

void writeGrid(KvDbDwgFiler* f, const QelGeGridAssemblyDef* def);
bool readGrid(KvDbDwgFiler* f, KvDbDatabase* db, std::unique_ptr<QelGeGridAssemblyDef>& out, int depth);

void writeCellAss(KvDbDwgFiler* f, const QelGeNgCellAssignment* a) {
    f->writeBool(a != nullptr);
    if (a == nullptr) return;
    f->writeUInt16(a->id());
    f->writeString(a->name());
    f->writeUInt16(a->infillId());
    f->writeBool(a->isEmpty());
    f->writeBool(a->divisionRef().isDivisionKind());
    f->writeUInt16(a->divisionRef().divisionId());
    writeSpecifier(f, a->indexSpecifier());
    writeGrid(f, a->nestedGridDef());
}

bool readCellAss(KvDbDwgFiler* f, KvDbDatabase* db, std::unique_ptr<QelGeNgCellAssignment>& out, int depth) {
    bool present = false;
    f->readBool(&present);
    out.reset();
    if (f->filerStatus() != Korv::eOk) return false;
    if (!present) return true;
    out.reset(new QelGeNgCellAssignment);
    out->setDatabaseDefaults(db);
    Korv::UInt16 id = 0, infill = 0, division = 0;
    std::wstring name;
    bool empty = false, divisionKind = true;
    f->readUInt16(&id);
    f->readString(name);
    f->readUInt16(&infill);
    f->readBool(&empty);
    f->readBool(&divisionKind);
    f->readUInt16(&division);
    out->setId(id);
    out->setName(name.c_str());
    out->setInfillId(infill);
    if (empty) out->makeEmpty();
    (void)out->divisionRef().setDivisionId(division);
    out->divisionRef().setDivisionKind(divisionKind);
    std::unique_ptr<QelIndexSpecifier> specifier;
    if (!readSpecifier(f, db, specifier)) return false;
    (void)out->setIndexSpecifier(specifier.release());
    std::unique_ptr<QelGeGridAssemblyDef> nested;
    if (!readGrid(f, db, nested, depth + 1)) return false;
    if (nested && nested->kind() != QelGeGridAssemblyDef::kNested) return false;
    (void)out->setNestedGridDef(static_cast<QelGeNestedGridDef*>(nested.release()));
    return true;
}

void writeCurve(KvDbDwgFiler* f, const KvGeCurve2d* c) {
    if (const auto* arc = dynamic_cast<const KvGeCircArc2d*>(c)) {
        f->writeInt16(1);
        f->writeDouble(arc->center().x);
        f->writeDouble(arc->center().y);
        f->writeDouble(arc->radius());
        f->writeDouble(arc->startAng());
        f->writeDouble(arc->endAng());
        f->writeDouble(arc->refVec().x);
        f->writeDouble(arc->refVec().y);
        f->writeBool(arc->isClockWise());
    } else if (const auto* line = dynamic_cast<const KvGeLineSeg2d*>(c)) {
        f->writeInt16(2);
        f->writeDouble(line->startPoint().x);
        f->writeDouble(line->startPoint().y);
        f->writeDouble(line->endPoint().x);
        f->writeDouble(line->endPoint().y);
    } else {
        // Other curves have no filed form; the segment is kept without its curve.
        f->writeInt16(0);
    }
}

bool readCurve(KvDbDwgFiler* f, KvGeCurve2d*& out) {
    out = nullptr;
    Korv::Int16 kind = 0;
    f->readInt16(&kind);
    if (f->filerStatus() != Korv::eOk) return false;
    if (kind == 0) return true;
    if (kind == 1) {
        double v[7] = {};
        for (double& d : v) f->readDouble(&d);
        bool cw = false;
        f->readBool(&cw);
        if (f->filerStatus() != Korv::eOk) return false;
        out = new KvGeCircArc2d(KvGePoint2d(v[0], v[1]), v[2], v[3], v[4], KvGeVector2d(v[5], v[6]), cw);
        return true;
    }
    if (kind == 2) {
        double v[4] = {};
        for (double& d : v) f->readDouble(&d);
        if (f->filerStatus() != Korv::eOk) return false;
        out = new KvGeLineSeg2d(KvGePoint2d(v[0], v[1]), KvGePoint2d(v[2], v[3]));
        return true;
    }
    return false;
}

void writeGrid(KvDbDwgFiler* f, const QelGeGridAssemblyDef* def) {
    f->writeInt16(def == nullptr ? Korv::Int16(-1) : Korv::Int16(def->kind()));
    if (def == nullptr) return;
    f->writeString(def->name());
    writeCellAss(f, def->defaultCellAssignment());
    writeEdgeAss(f, def->defaultBoundaryEdgeAssignment());
    writeEdgeAss(f, def->defaultInteriorEdgeAssignment());
    for (const QelGaList<QelGeNgEdgeAssignment>* list :
         {&def->boundaryEdgeAssignments(), &def->interiorEdgeAssignments()}) {
        f->writeInt32(list->count());
        for (int i = 0; i < list->count(); ++i) writeEdgeAss(f, list->at(i));
    }
    f->writeInt32(def->cellAssignments().count());
    for (int i = 0; i < def->cellAssignments().count(); ++i) writeCellAss(f, def->cellAssignments().at(i));
    if (const auto* custom = dynamic_cast<const QelGeCustomGridDef*>(def)) {
        const QelGeGridShape* shape = custom->shape();
        f->writeBool(shape != nullptr);
        if (shape != nullptr) {
            f->writeInt32(shape->segments().count());
            for (int i = 0; i < shape->segments().count(); ++i) writeCurve(f, shape->segments().at(i)->curve());
        }
    }
}

bool readGrid(KvDbDwgFiler* f, KvDbDatabase* db, std::unique_ptr<QelGeGridAssemblyDef>& out, int depth) {
    Korv::Int16 kind = -1;
    f->readInt16(&kind);
    out.reset();
    if (f->filerStatus() != Korv::eOk || depth > 64) return false;
    if (kind == -1) return true;
    QelGeCustomGridDef* custom = nullptr;
    if (kind == QelGeGridAssemblyDef::kGrid) out.reset(new QelGeGridAssemblyDef);
    else if (kind == QelGeGridAssemblyDef::kNested) out.reset(new QelGeNestedGridDef);
    else if (kind == QelGeGridAssemblyDef::kCustomShape) out.reset(custom = new QelGeCustomGridDef);
    else return false;
    out->setDatabaseDefaults(db);
    std::wstring name;
    f->readString(name);
    out->setName(name.c_str());
    std::unique_ptr<QelGeNgCellAssignment> cell;
    std::unique_ptr<QelGeNgEdgeAssignment> frame, mullion;
    if (!readCellAss(f, db, cell, depth) || !readEdgeAss(f, db, frame) || !readEdgeAss(f, db, mullion)) return false;
    out->setDefaultCellAssignment(cell.release());
    out->setDefaultBoundaryEdgeAssignment(frame.release());
    out->setDefaultInteriorEdgeAssignment(mullion.release());
    for (QelGaList<QelGeNgEdgeAssignment>* list : {&out->boundaryEdgeAssignments(), &out->interiorEdgeAssignments()}) {
        Korv::Int32 n = 0;
        if (!readItemCount(f, n)) return false;
        for (Korv::Int32 i = 0; i < n; ++i) {
            std::unique_ptr<QelGeNgEdgeAssignment> e;
            if (!readEdgeAss(f, db, e) || !e) return false;
            (void)list->add(e.release());
        }
    }
    Korv::Int32 n = 0;
    if (!readItemCount(f, n)) return false;
    for (Korv::Int32 i = 0; i < n; ++i) {
        std::unique_ptr<QelGeNgCellAssignment> c;
        if (!readCellAss(f, db, c, depth) || !c) return false;
        (void)out->cellAssignments().add(c.release());
    }
    if (custom != nullptr) {
        bool hasShape = false;
        f->readBool(&hasShape);
        if (f->filerStatus() != Korv::eOk) return false;
        if (hasShape) {
            auto* shape = new QelGeGridShape;
            custom->setShape(shape);
            shape->setDatabaseDefaults(db);
            if (!readItemCount(f, n)) return false;
            for (Korv::Int32 i = 0; i < n; ++i) {
                KvGeCurve2d* curve = nullptr;
                if (!readCurve(f, curve)) return false;
                (void)shape->segments().add(new QelGeGridSegment(curve));
            }
        }
    }
    return f->filerStatus() == Korv::eOk;
}

void writeEdgeDef(KvDbDwgFiler* f, const QelGeNestedGridEdgeDef& e) {
    f->writeUInt16(e.id);
    f->writeString(e.name);
    for (bool b : {e.flag0, e.flag1, e.flag2, e.flag3, e.flag4}) f->writeBool(b);
    for (double d : {e.value1, e.value2, e.value3, e.value4, e.depth, e.value6, e.width, e.value8, e.value9, e.value10,
                     e.profileValue})
        f->writeDouble(d);
    f->writeSoftPointerId(KvDbSoftPointerId(e.profileId));
    f->writeSoftPointerId(KvDbSoftPointerId(e.objectId));
}

void readEdgeDef(KvDbDwgFiler* f, QelGeNestedGridEdgeDef& e) {
    Korv::UInt16 id = 0;
    f->readUInt16(&id);
    e.id = id;
    f->readString(e.name);
    for (bool* b : {&e.flag0, &e.flag1, &e.flag2, &e.flag3, &e.flag4}) f->readBool(b);
    for (double* d : {&e.value1, &e.value2, &e.value3, &e.value4, &e.depth, &e.value6, &e.width, &e.value8, &e.value9,
                      &e.value10, &e.profileValue})
        f->readDouble(d);
    KvDbSoftPointerId profile, object;
    f->readSoftPointerId(&profile);
    f->readSoftPointerId(&object);
    e.profileId = profile;
    e.objectId = object;
}

void writeDivision(KvDbDwgFiler* f, const QelGeNestedGridDivision& d) {
    f->writeInt16(Korv::Int16(d.divisionKind()));
    f->writeUInt16(d.id);
    f->writeString(d.name);
    f->writeUInt32(d.orientation());
    f->writeDouble(d.offset1);
    f->writeDouble(d.offset2);
    if (const auto* k0 = dynamic_cast<const QelGeFixedDivision*>(&d)) {
        f->writeDouble(k0->fixedValue);
        f->writeBool(k0->fixedFlag1);
        f->writeBool(k0->fixedFlag2);
    } else if (const auto* k2 = dynamic_cast<const QelGeCountDivision*>(&d)) {
        f->writeUInt16(k2->count);
    } else if (const auto* k4 = dynamic_cast<const QelGeManualDivision*>(&d)) {
        f->writeInt32(k4->edges().count());
        for (int i = 0; i < k4->edges().count(); ++i) {
            f->writeInt32(k4->edges().at(i)->from);
            f->writeDouble(k4->edges().at(i)->offset);
        }
    } else if (const auto* k8 = dynamic_cast<const QelGeArchDivision8*>(&d)) {
        f->writeDouble(k8->value1);
        f->writeDouble(k8->value2);
        f->writeUInt32(k8->code);
    } else if (const auto* k32 = dynamic_cast<const QelGeArchDivision32*>(&d)) {
        f->writeDouble(k32->value);
    }
}

QelGeNestedGridDivision* readDivision(KvDbDwgFiler* f, KvDbDatabase* db) {
    Korv::Int16 kind = 0;
    f->readInt16(&kind);
    if (f->filerStatus() != Korv::eOk) return nullptr;
    std::unique_ptr<QelGeNestedGridDivision> d(QelGeNestedGridDivision::create(kind));
    if (!d) return nullptr;
    d->setDatabaseDefaults(db);
    Korv::UInt16 id = 0;
    Korv::UInt32 orientation = 0;
    f->readUInt16(&id);
    f->readString(d->name);
    f->readUInt32(&orientation);
    f->readDouble(&d->offset1);
    f->readDouble(&d->offset2);
    d->id = id;
    d->setOrientation(orientation);
    if (auto* k0 = dynamic_cast<QelGeFixedDivision*>(d.get())) {
        f->readDouble(&k0->fixedValue);
        f->readBool(&k0->fixedFlag1);
        f->readBool(&k0->fixedFlag2);
    } else if (auto* k2 = dynamic_cast<QelGeCountDivision*>(d.get())) {
        Korv::UInt16 count = 0;
        f->readUInt16(&count);
        k2->count = count;
    } else if (auto* k4 = dynamic_cast<QelGeManualDivision*>(d.get())) {
        Korv::Int32 n = 0;
        if (!readItemCount(f, n)) return nullptr;
        for (Korv::Int32 i = 0; i < n; ++i) {
            auto* edge = new QelGeManualDivisionEdge;
            edge->setDatabaseDefaults(db);
            Korv::Int32 from = 0;
            f->readInt32(&from);
            f->readDouble(&edge->offset);
            edge->from = from;
            (void)k4->edges().add(edge);
        }
    } else if (auto* k8 = dynamic_cast<QelGeArchDivision8*>(d.get())) {
        Korv::UInt32 code = 0;
        f->readDouble(&k8->value1);
        f->readDouble(&k8->value2);
        f->readUInt32(&code);
        k8->code = code;
    } else if (auto* k32 = dynamic_cast<QelGeArchDivision32*>(d.get())) {
        f->readDouble(&k32->value);
    }
    return f->filerStatus() == Korv::eOk ? d.release() : nullptr;
}

void writeInfill(KvDbDwgFiler* f, const QelGeNestedGridInfillDef& i) {
    const auto* object = dynamic_cast<const QelGeNestedGridObjectInfill*>(&i);
    f->writeBool(object != nullptr);
    f->writeUInt16(i.id);
    f->writeString(i.name);
    bool a = false, b = false, c = false;
    i.getFlags(a, b, c);
    for (bool v : {a, b, c}) f->writeBool(v);
    f->writeDouble(i.value2);
    f->writeUInt32(i.code);
    f->writeSoftPointerId(KvDbSoftPointerId(i.objectId));
    if (object != nullptr) {
        f->writeSoftPointerId(KvDbSoftPointerId(object->styleId));
        f->writeDouble(object->styleValue);
    }
}

QelGeNestedGridInfillDef* readInfill(KvDbDwgFiler* f, KvDbDatabase* db) {
    bool isObject = false;
    f->readBool(&isObject);
    if (f->filerStatus() != Korv::eOk) return nullptr;
    QelGeNestedGridObjectInfill* object = isObject ? new QelGeNestedGridObjectInfill : nullptr;
    std::unique_ptr<QelGeNestedGridInfillDef> i(object != nullptr ? object : new QelGeNestedGridInfillDef);
    i->setDatabaseDefaults(db);
    Korv::UInt16 id = 0;
    Korv::UInt32 code = 0;
    bool a = false, b = false, c = false;
    f->readUInt16(&id);
    f->readString(i->name);
    f->readBool(&a);
    f->readBool(&b);
    f->readBool(&c);
    f->readDouble(&i->value2);
    f->readUInt32(&code);
    KvDbSoftPointerId objectId;
    f->readSoftPointerId(&objectId);
    i->id = id;
    i->code = code;
    i->objectId = objectId;
    i->setFlags(a, b, c);
    if (object != nullptr) {
        KvDbSoftPointerId style;
        f->readSoftPointerId(&style);
        f->readDouble(&object->styleValue);
        object->styleId = style;
    }
    return f->filerStatus() == Korv::eOk ? i.release() : nullptr;
}

} // namespace

void qelarch::writeGridDef(KvDbDwgFiler* f, const QelGeGridAssemblyDef* def) { writeGrid(f, def); }

QelGeGridAssemblyDef* qelarch::readGridDef(KvDbDwgFiler* f, KvDbDatabase* db) {
    std::unique_ptr<QelGeGridAssemblyDef> def;
    return readGrid(f, db, def, 0) ? def.release() : nullptr;
}

void qelarch::writeComponentSet(KvDbDwgFiler* f, const QelGaComponentSet* set) {
    f->writeBool(set != nullptr);
    if (set == nullptr) return;
    for (const QelGaList<QelGeNestedGridEdgeDef>* list : {&set->frameEdgeDefs(), &set->mullionEdgeDefs()}) {
        f->writeInt32(list->count());
        for (int i = 0; i < list->count(); ++i) writeEdgeDef(f, *list->at(i));
    }
    f->writeInt32(set->divisions().count());
    for (int i = 0; i < set->divisions().count(); ++i) writeDivision(f, *set->divisions().at(i));
    f->writeInt32(set->infills().count());
    for (int i = 0; i < set->infills().count(); ++i) writeInfill(f, *set->infills().at(i));
}

namespace {
// False for damaged data; `out` null when no set was filed.
bool readSet(KvDbDwgFiler* f, KvDbDatabase* db, std::unique_ptr<QelGaComponentSet>& out) {
    out.reset();
    bool present = false;
    f->readBool(&present);
    if (f->filerStatus() != Korv::eOk) return false;
    if (!present) return true;
    std::unique_ptr<QelGaComponentSet> set(new QelGaComponentSet);
    set->setDatabaseDefaults(db);
    // The entries keep the ids they were filed with (the lists are filled directly).
    for (QelGaList<QelGeNestedGridEdgeDef>* list : {&set->frameEdgeDefs(), &set->mullionEdgeDefs()}) {
        Korv::Int32 n = 0;
        if (!readItemCount(f, n)) return false;
        for (Korv::Int32 i = 0; i < n; ++i) {
            auto* e = new QelGeNestedGridEdgeDef;
            e->setDatabaseDefaults(db);
            readEdgeDef(f, *e);
            (void)list->add(e);
        }
    }
    Korv::Int32 n = 0;
    if (!readItemCount(f, n)) return false;
    for (Korv::Int32 i = 0; i < n; ++i) {
        QelGeNestedGridDivision* d = readDivision(f, db);
        if (d == nullptr) return false;
        (void)set->divisions().add(d);
    }
    if (!readItemCount(f, n)) return false;
    for (Korv::Int32 i = 0; i < n; ++i) {
        QelGeNestedGridInfillDef* inf = readInfill(f, db);
        if (inf == nullptr) return false;
        (void)set->infills().add(inf);
    }
    if (f->filerStatus() != Korv::eOk) return false;
    out = std::move(set);
    return true;
}
} // namespace

QelGaComponentSet* qelarch::readComponentSet(KvDbDwgFiler* f, KvDbDatabase* db) {
    std::unique_ptr<QelGaComponentSet> set;
    return readSet(f, db, set) ? set.release() : nullptr;
}

void QelDbGridAssemblyStyle::dwgOutGridFields(KvDbDwgFiler* f) const {
    qelarch::writeGridDef(f, mGrid.get());
    qelarch::writeComponentSet(f, mComponents.get());
    f->writeInt32(mMerges.count());
    for (int i = 0; i < mMerges.count(); ++i) {
        writeIndices(f, mMerges.at(i)->firstCell);
        writeIndices(f, mMerges.at(i)->lastCell);
        f->writeBool(mMerges.at(i)->flag);
    }
    f->writeInt32(mCellOverrides.count());
    for (int i = 0; i < mCellOverrides.count(); ++i) {
        const QelGeNgCellOverride* o = mCellOverrides.at(i);
        writeIndices(f, o->cell);
        f->writeUInt16(o->infillId);
        f->writeBool(o->option);
        f->writeBool(o->marker());
    }
    f->writeInt32(mEdgeOverrides.count());
    for (int i = 0; i < mEdgeOverrides.count(); ++i) {
        const QelGeNgEdgeOverride* o = mEdgeOverrides.at(i);
        writeIndices(f, o->edge);
        f->writeUInt16(o->edgeDefId);
        f->writeBool(o->option);
        f->writeBool(o->marker());
    }
    f->writeInt32(mProfileOverrides.count());
    for (int i = 0; i < mProfileOverrides.count(); ++i) {
        const QelGeNgEdgeProfileOverride* o = mProfileOverrides.at(i);
        writeIndices(f, o->edge);
        f->writeSoftPointerId(KvDbSoftPointerId(o->profileId));
        f->writeUInt8(o->flag);
    }
}

Korv::ErrorStatus QelDbGridAssemblyStyle::dwgInGridFields(KvDbDwgFiler* f) {
    KvDbDatabase* db = database();
    auto damaged = [&] { return f->filerStatus() != Korv::eOk ? f->filerStatus() : Korv::eFileCorrupt; };
    std::unique_ptr<QelGeGridAssemblyDef> grid;
    if (!readGrid(f, db, grid, 0)) return damaged();
    std::unique_ptr<QelGaComponentSet> set;
    if (!readSet(f, db, set)) return damaged();
    QelGaList<QelGeNgCellMergeData> merges;
    QelGaList<QelGeNgCellOverride> cells;
    QelGaList<QelGeNgEdgeOverride> edges;
    QelGaList<QelGeNgEdgeProfileOverride> profiles;
    Korv::Int32 n = 0;
    if (!readItemCount(f, n)) return Korv::eFileCorrupt;
    for (Korv::Int32 i = 0; i < n; ++i) {
        auto* m = new QelGeNgCellMergeData;
        (void)merges.add(m);
        m->setDatabaseDefaults(db);
        if (!readIndices(f, m->firstCell) || !readIndices(f, m->lastCell)) return Korv::eFileCorrupt;
        f->readBool(&m->flag);
    }
    if (!readItemCount(f, n)) return Korv::eFileCorrupt;
    for (Korv::Int32 i = 0; i < n; ++i) {
        auto* o = new QelGeNgCellOverride;
        (void)cells.add(o);
        o->setDatabaseDefaults(db);
        Korv::UInt16 id = 0;
        bool marker = false;
        if (!readIndices(f, o->cell)) return Korv::eFileCorrupt;
        f->readUInt16(&id);
        f->readBool(&o->option);
        f->readBool(&marker);
        o->infillId = id;
        if (marker) o->setMarker();
    }
    if (!readItemCount(f, n)) return Korv::eFileCorrupt;
    for (Korv::Int32 i = 0; i < n; ++i) {
        auto* o = new QelGeNgEdgeOverride;
        (void)edges.add(o);
        o->setDatabaseDefaults(db);
        Korv::UInt16 id = 0;
        bool marker = false;
        if (!readIndices(f, o->edge)) return Korv::eFileCorrupt;
        f->readUInt16(&id);
        f->readBool(&o->option);
        f->readBool(&marker);
        o->edgeDefId = id;
        if (marker) o->setMarker();
    }
    if (!readItemCount(f, n)) return Korv::eFileCorrupt;
    for (Korv::Int32 i = 0; i < n; ++i) {
        auto* o = new QelGeNgEdgeProfileOverride;
        (void)profiles.add(o);
        o->setDatabaseDefaults(db);
        if (!readIndices(f, o->edge)) return Korv::eFileCorrupt;
        KvDbSoftPointerId profile;
        Korv::UInt8 flag = 0;
        f->readSoftPointerId(&profile);
        f->readUInt8(&flag);
        o->profileId = profile;
        o->flag = flag;
    }
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    mGrid = std::move(grid);
    mComponents = std::move(set);
    mMerges = merges;
    mCellOverrides = cells;
    mEdgeOverrides = edges;
    mProfileOverrides = profiles;
    return Korv::eOk;
}
