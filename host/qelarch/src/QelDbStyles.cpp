// Styles of building objects and the style dictionaries.
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelStyleSupport.h"

#include <cmath>
#include <cwchar>

#include "kvdb/KvDbDwgFiler.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelDbOverride.h"
#include "qelbase/QelDict.h"
#include "qelbase/QelRmCString.h"
#include "QelArchInternal.h"
#include "kvdb/KvDbObject.h"
#include "qelarch/QelDbProfileDef.h"

KV_DEFINE_MEMBERS(QelDbStyle, QelDbDictRecord)

#define QELARCH_DEFINE_STYLE(NAME)                                                                                     \
    KV_DEFINE_MEMBERS_CREATABLE(NAME, QelDbStyle, 0, 0, 0, nullptr, nullptr)                                           \
    NAME::NAME() = default;                                                                                            \
    NAME::~NAME() = default;
QELARCH_DEFINE_STYLE(QelDbCurtainWallLayoutStyle)
QELARCH_DEFINE_STYLE(QelDbCurtainWallUnitStyle)
QELARCH_DEFINE_STYLE(QelDbMassElemStyle)
QELARCH_DEFINE_STYLE(QelDbStairStyle)
QELARCH_DEFINE_STYLE(QelDbSpaceStyle)
QELARCH_DEFINE_STYLE(QelDb2dSectionStyle)
QELARCH_DEFINE_STYLE(QelDbZoneStyle)
QELARCH_DEFINE_STYLE(QelDbPolygonStyle)
#undef QELARCH_DEFINE_STYLE

KV_DEFINE_MEMBERS_CREATABLE(QelDbScheduleTableStyle, QelDbStyle, 0, 0, 0, nullptr, nullptr)
QelDbScheduleTableStyle::QelDbScheduleTableStyle() = default;
QelDbScheduleTableStyle::~QelDbScheduleTableStyle() = default;

namespace {
constexpr Korv::Int16 kScheduleStyleVersion = 1;
constexpr Korv::Int32 kMaxScheduleClasses = 100000;
} // namespace

Korv::ErrorStatus QelDbScheduleTableStyle::setTitle(const wchar_t* title) {
    assertWriteEnabled();
    mTitle = title != nullptr ? title : L"";
    return Korv::eOk;
}

Korv::ErrorStatus QelDbScheduleTableStyle::setAppliesTo(const std::vector<std::wstring>& classNames) {
    assertWriteEnabled();
    mAppliesTo = classNames;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbScheduleTableStyle::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = QelDbStyle::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt16(kScheduleStyleVersion);
    f->writeString(mTitle);
    f->writeInt32(static_cast<Korv::Int32>(mAppliesTo.size()));
    for (const std::wstring& name : mAppliesTo) f->writeString(name);
    return f->filerStatus();
}

Korv::ErrorStatus QelDbScheduleTableStyle::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = QelDbStyle::dwgInFields(f); es != Korv::eOk) return es;
    mTitle.clear();
    mAppliesTo.clear();
    // Styles filed before they had a title end after the style's fields.
    if (f->filerStatus() != Korv::eOk || f->bytesLeft() == 0) return f->filerStatus();
    if (Korv::ErrorStatus es = qelarch::readVersion(f, kScheduleStyleVersion); es != Korv::eOk) return es;
    std::wstring title;
    Korv::Int32 count = 0;
    f->readString(title);
    f->readInt32(&count);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (count < 0 || count > kMaxScheduleClasses) return Korv::eFileCorrupt;
    std::vector<std::wstring> names(static_cast<size_t>(count));
    for (std::wstring& name : names) f->readString(name);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    mTitle = std::move(title);
    mAppliesTo = std::move(names);
    return Korv::eOk;
}

namespace {
constexpr Korv::Int16 kStyleVersion = 1;
constexpr Korv::Int16 kDimStyleVersion = 1;
} // namespace

KV_DEFINE_MEMBERS_CREATABLE(QelDbDimensionStyle, QelDbStyle, 0, 0, 0, nullptr, nullptr)
QelDbDimensionStyle::QelDbDimensionStyle() = default;
QelDbDimensionStyle::~QelDbDimensionStyle() = default;

Korv::ErrorStatus QelDbDimensionStyle::setCount(int count) {
    if (count < 1) return Korv::eBadInput;
    assertWriteEnabled();
    mCount = count;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDimensionStyle::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = QelDbStyle::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt16(kDimStyleVersion);
    f->writeInt32(mCount);
    return f->filerStatus();
}

Korv::ErrorStatus QelDbDimensionStyle::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = QelDbStyle::dwgInFields(f); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = qelarch::readVersion(f, kDimStyleVersion); es != Korv::eOk) return es;
    Korv::Int32 count = 1;
    f->readInt32(&count);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (count < 1) return Korv::eFileCorrupt;
    mCount = count;
    return Korv::eOk;
}

QelDbStyle::QelDbStyle() = default;
QelDbStyle::~QelDbStyle() = default;

int QelDbStyle::addComponent(const wchar_t* name, KvDbObjectId material) {
    assertWriteEnabled();
    const int index = mNextIndex++;
    mComps.append(index, name, material);
    return index;
}

Korv::ErrorStatus QelDbStyle::getMaterialComponents(KvArray<int>& indices, QelRmCStringArray& names,
                                                    KvDbObjectIdArray& materials) const {
    mComps.get(indices, names, materials);
    return Korv::eOk;
}

Korv::ErrorStatus QelDbStyle::setMaterialComponents(const KvArray<int>& indices, const KvDbObjectIdArray& materials) {
    QelMaterialComponents next = mComps;
    if (Korv::ErrorStatus es = next.setMaterials(indices, materials, false); es != Korv::eOk) return es;
    assertWriteEnabled();
    mComps = std::move(next);
    return Korv::eOk;
}

KvDbObjectId QelDbStyle::componentMaterial(int index) const {
    assertReadEnabled();
    for (const QelMaterialComponents::Component& c : mComps.components())
        if (c.index == index) return c.material;
    return KvDbObjectId();
}

Korv::ErrorStatus QelDbStyle::setComponentMaterial(int index, KvDbObjectId material) {
    for (const QelMaterialComponents::Component& c : mComps.components())
        if (c.index == index) {
            assertWriteEnabled();
            (void)mComps.set(index, nullptr, material); // the index is there
            return Korv::eOk;
        }
    return Korv::eBadInput;
}

bool QelDbStyle::removeComponentEntry(int index) {
    assertWriteEnabled();
    return mComps.remove(index);
}

Korv::ErrorStatus QelDbStyle::prepareCopy() { return isWriteEnabled() ? Korv::eOk : Korv::eNeedsWriteOpen; }

Korv::ErrorStatus QelDbStyle::copyStyleContentFrom(const QelDbStyle* source) {
    if (source == nullptr) return Korv::eBadInput;
    if (source->isA() != isA()) return Korv::eWrongClass;
    if (!isWriteEnabled()) return Korv::eNeedsWriteOpen;
    if (source == this) return Korv::eOk;
    mComps = source->mComps;
    mNextIndex = source->mNextIndex;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbStyle::completeCopy(const QelDbStyle* source) {
    return source != nullptr ? Korv::eOk : Korv::eBadInput;
}

Korv::ErrorStatus QelDbStyle::update() { return isWriteEnabled() ? Korv::eOk : Korv::eNeedsWriteOpen; }

Korv::ErrorStatus QelDbStyle::create(KvDbDatabase* db, KvRxClass* styleClass, const wchar_t* name, KvDbObjectId& id) {
    id = KvDbObjectId();
    if (!db) return Korv::eNoDrawing;
    const wchar_t* dictName = qelarch::styleDictionaryName(styleClass);
    if (!styleClass || !dictName || !styleClass->isDerivedFrom(QelDbDictRecord::desc())) return Korv::eWrongClass;
    KvRxObject* made = styleClass->create();
    QelDbDictRecord* record = QelDbDictRecord::cast(made);
    if (!record) {
        delete made;
        return Korv::eWrongClass;
    }
    QelDict dict(dictName, styleClass, db);
    Korv::ErrorStatus es = dict.addNewRecord(name, record, id);
    if (es != Korv::eOk) delete record;
    return es;
}

Korv::ErrorStatus QelDbStyle::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = QelDbDictRecord::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt16(kStyleVersion);
    f->writeInt32(mNextIndex);
    mComps.dwgOut(f);
    return f->filerStatus();
}

Korv::ErrorStatus QelDbStyle::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = QelDbDictRecord::dwgInFields(f); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = qelarch::readVersion(f, kStyleVersion); es != Korv::eOk) return es;
    Korv::Int32 next = 1;
    f->readInt32(&next);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    QelMaterialComponents comps;
    if (Korv::ErrorStatus es = comps.dwgIn(f); es != Korv::eOk) return es;
    mNextIndex = next;
    mComps = std::move(comps);
    return Korv::eOk;
}

namespace qelarch {

const std::vector<StyleDictionary>& styleDictionaries() {
    static const std::vector<StyleDictionary> table = {
        {L"QEL_WALL_STYLES", L"QelDbWallStyle"},
        {L"QEL_WINDOW_STYLES", L"QelDbWindowStyle"},
        {L"QEL_DOOR_STYLES", L"QelDbDoorStyle"},
        {L"QEL_WINDOW_ASSEMBLY_STYLES", L"QelDbWindowAssemblyStyle"},
        {L"QEL_CURTAIN_WALL_LAYOUT_STYLES", L"QelDbCurtainWallLayoutStyle"},
        {L"QEL_CURTAIN_WALL_UNIT_STYLES", L"QelDbCurtainWallUnitStyle"},
        {L"QEL_MASS_ELEM_STYLES", L"QelDbMassElemStyle"},
        {L"QEL_STRUCTURALMEMBER_STYLES", L"QelsDbMemberStyle"},
        {L"QEL_SLAB_STYLES", L"QelDbSlabStyle"},
        {L"QEL_ROOFSLAB_STYLES", L"QelDbRoofSlabStyle"},
        {L"QEL_STAIR_STYLES", L"QelDbStairStyle"},
        {L"QEL_RAILING_STYLES", L"QelDbRailingStyle"},
        {L"QEL_MATERIAL_DEFS", L"QelDbMaterialDef"},
        {L"QEL_MVBLOCK_DEFS", L"QelDbMvBlockDef"},
        {L"QEL_PROFILE_DEFS", L"QelDbProfileDef"},
        {L"QEL_DIM_STYLES", L"QelDbDimensionStyle"},
        {L"QEL_SPACE_STYLES", L"QelDbSpaceStyle"},
        {L"QEL_2D_SECTION_STYLES", L"QelDb2dSectionStyle"},
        {L"QEL_ZONE_STYLES", L"QelDbZoneStyle"},
        {L"QEL_POLYGON_STYLES", L"QelDbPolygonStyle"},
        {L"QEL_SCHEDULE_TABLE_STYLES", L"QelDbScheduleTableStyle"},
    };
    return table;
}

const wchar_t* styleDictionaryName(const KvRxClass* recordClass) {
    for (const KvRxClass* c = recordClass; c; c = c->myParent())
        for (const StyleDictionary& d : styleDictionaries())
            if (std::wcscmp(c->name(), d.recordClassName) == 0) return d.name;
    return nullptr;
}

Korv::ErrorStatus drawnMaterialComponents(const QelDbGeo* object, KvArray<int>& indices, QelRmCStringArray& names,
                                          KvDbObjectIdArray& materials) {
    indices.removeAll();
    names.RemoveAll();
    materials.removeAll();
    if (object == nullptr) return Korv::eBadInput;
    if (Korv::ErrorStatus es = object->getMaterialComponents(indices, names, materials); es != Korv::eOk) return es;
    if (indices.length() > 0 || object->styleId().isNull()) return Korv::eOk;
    QelDbStyle* style = nullptr;
    if (kvdbOpenObject(style, object->styleId(), KvDb::kForRead) != Korv::eOk) return Korv::eOk;
    const Korv::ErrorStatus es = style->getMaterialComponents(indices, names, materials);
    style->close();
    if (es != Korv::eOk) return es;
    for (int i = 0; i < object->numOverrides(); ++i) {
        const auto* o = QelDbMaterialOverride::cast(object->overrideAt(i));
        int k = 0;
        if (o != nullptr && o->isMaterialOverridden() && indices.find(o->componentIndex(), k))
            materials[k] = o->materialId();
    }
    return Korv::eOk;
}
} // namespace qelarch

// ---- member styles ---------------------------------------------------------------

namespace {
// 2: each component's start and end offsets and its shape entries' offsets.
// 3: each end-shape's switch, two values and member node.
constexpr Korv::Int16 kMemberStyleVersion = 4; // 4: component number and value
} // namespace

Korv::ErrorStatus QelsMemberEndShape::setFirstReal(double value) {
    if (!std::isfinite(value)) return Korv::eBadInput;
    mFirstReal = value;
    return Korv::eOk;
}

Korv::ErrorStatus QelsMemberEndShape::setSecondReal(double value) {
    if (!std::isfinite(value)) return Korv::eBadInput;
    mSecondReal = value;
    return Korv::eOk;
}

Korv::ErrorStatus QelsMemberEndShape::setOffset(const KvGeVector2d& offset) {
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) return Korv::eBadInput;
    mOffset = offset;
    return Korv::eOk;
}

Korv::ErrorStatus QelsMemberEndShape::setNodeId(Korv::UInt16 index, int relativeEnd) {
    if (relativeEnd != QelsMemberNodeId::kFromStart && relativeEnd != QelsMemberNodeId::kFromEnd)
        return Korv::eBadInput;
    mNode.index = index;
    mNode.relativeEnd = static_cast<QelsMemberNodeId::RelativeEnd>(relativeEnd);
    return Korv::eOk;
}

KV_DEFINE_MEMBERS_CREATABLE(QelsDbMemberNodeShape, QelDbDictRecord, 0, 0, 0, nullptr, nullptr)
QelsDbMemberNodeShape::QelsDbMemberNodeShape() = default;
QelsDbMemberNodeShape::~QelsDbMemberNodeShape() = default;

namespace {
constexpr Korv::Int16 kNodeShapeVersion = 1;
}

Korv::ErrorStatus QelsDbMemberNodeShape::getProfile(int level, QelGeProfile& profile) const {
    assertReadEnabled();
    if (level < 0 || level >= kLevels) {
        profile.removeAllRings();
        return Korv::eBadInput;
    }
    profile = mProfiles[level];
    return Korv::eOk;
}

Korv::ErrorStatus QelsDbMemberNodeShape::setProfile(int level, const QelGeProfile& profile) {
    if (level < 0 || level >= kLevels) return Korv::eBadInput;
    assertWriteEnabled();
    mProfiles[level] = profile;
    return Korv::eOk;
}

Korv::ErrorStatus QelsDbMemberNodeShape::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = QelDbDictRecord::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt16(kNodeShapeVersion);
    for (const QelGeProfile& profile : mProfiles) qelarch::writeProfile(f, profile);
    return f->filerStatus();
}

Korv::ErrorStatus QelsDbMemberNodeShape::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = QelDbDictRecord::dwgInFields(f); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = qelarch::readVersion(f, kNodeShapeVersion); es != Korv::eOk) return es;
    for (QelGeProfile& profile : mProfiles) qelarch::readProfile(f, profile);
    return f->filerStatus();
}

KV_DEFINE_MEMBERS_CREATABLE(QelsDbMemberStyle, QelDbStyle, 0, 0, 0, nullptr, nullptr)
QelsDbMemberStyle::QelsDbMemberStyle() = default;
QelsDbMemberStyle::~QelsDbMemberStyle() = default;

int QelsDbMemberStyle::addMemberComponent(const wchar_t* name, KvDbObjectId firstShape, KvDbObjectId secondShape,
                                          KvDbObjectId material) {
    assertWriteEnabled();
    QelsMemberComponent component;
    component.index = addComponent(name, material);
    component.ends[0].setNodeShape(firstShape);
    component.ends[1].setNodeShape(secondShape);
    mMemberComps.push_back(component);
    return component.index;
}

const QelsMemberComponent* QelsDbMemberStyle::memberComponent(int position) const {
    assertReadEnabled();
    return position >= 0 && position < static_cast<int>(mMemberComps.size()) ? &mMemberComps[position] : nullptr;
}

Korv::ErrorStatus QelsDbMemberStyle::setMemberComponentOffsets(int position, double startOffset, double endOffset) {
    if (position < 0 || position >= numMemberComponents()) return Korv::eInvalidIndex;
    if (!std::isfinite(startOffset) || !std::isfinite(endOffset)) return Korv::eBadInput;
    assertWriteEnabled();
    mMemberComps[static_cast<size_t>(position)].startOffset = startOffset;
    mMemberComps[static_cast<size_t>(position)].endOffset = endOffset;
    return Korv::eOk;
}

Korv::ErrorStatus QelsDbMemberStyle::setMemberShapeOffset(int position, int which, const KvGeVector2d& offset) {
    if (position < 0 || position >= numMemberComponents() || (which != 0 && which != 1)) return Korv::eInvalidIndex;
    QelsMemberEndShape shape = mMemberComps[static_cast<size_t>(position)].ends[which];
    if (Korv::ErrorStatus es = shape.setOffset(offset); es != Korv::eOk) return es;
    return setMemberEndShape(position, which, shape);
}

Korv::ErrorStatus QelsDbMemberStyle::setMemberComponentNumber(int position, Korv::UInt16 number, Korv::Int32 value) {
    if (position < 0 || position >= numMemberComponents()) return Korv::eInvalidIndex;
    assertWriteEnabled();
    mMemberComps[static_cast<size_t>(position)].componentNumber = number;
    mMemberComps[static_cast<size_t>(position)].value = value;
    return Korv::eOk;
}

Korv::ErrorStatus QelsDbMemberStyle::removeMemberComponentAt(int position) {
    if (position < 0 || position >= numMemberComponents()) return Korv::eInvalidIndex;
    assertWriteEnabled();
    (void)removeComponentEntry(mMemberComps[static_cast<size_t>(position)].index); // its material goes with it
    mMemberComps.erase(mMemberComps.begin() + position);
    return Korv::eOk;
}

KvDbObjectId QelsDbMemberStyle::memberComponentMaterial(int position) const {
    const QelsMemberComponent* component = memberComponent(position);
    return component != nullptr ? componentMaterial(component->index) : KvDbObjectId();
}

Korv::ErrorStatus QelsDbMemberStyle::setMemberComponentMaterial(int position, KvDbObjectId material) {
    if (position < 0 || position >= numMemberComponents()) return Korv::eInvalidIndex;
    return setComponentMaterial(mMemberComps[static_cast<size_t>(position)].index, material);
}

Korv::ErrorStatus QelsDbMemberStyle::copyStyleContentFrom(const QelDbStyle* source) {
    if (Korv::ErrorStatus es = QelDbStyle::copyStyleContentFrom(source); es != Korv::eOk) return es;
    if (source != this) mMemberComps = static_cast<const QelsDbMemberStyle*>(source)->mMemberComps;
    return Korv::eOk;
}

KvDbObjectId QelsDbMemberStyle::defaultStyleId(KvDbDatabase* db) {
    const QelDict styles(qelarch::styleDictionaryName(QelsDbMemberStyle::desc()), QelsDbMemberStyle::desc(), db);
    KvDbObjectId id;
    return styles.getIdExact(qelarch::standardStyleName(), id) == Korv::eOk ? id : KvDbObjectId();
}

Korv::ErrorStatus QelsDbMemberStyle::setMemberEndShape(int position, int which, const QelsMemberEndShape& shape) {
    if (position < 0 || position >= numMemberComponents() || (which != 0 && which != 1)) return Korv::eInvalidIndex;
    assertWriteEnabled();
    mMemberComps[static_cast<size_t>(position)].ends[which] = shape;
    return Korv::eOk;
}

bool QelsDbMemberStyle::crossSection(QelGeProfile& profile) const { return endProfile(0, 0, profile); }

bool QelsDbMemberStyle::endProfile(int position, int which, QelGeProfile& profile) const {
    profile.removeAllRings();
    const QelsMemberComponent* component = memberComponent(position);
    if (!component || component->shapeEntry(which).isNull()) return false;
    KvDbObjectPointer<KvDbObject> entry(component->shapeEntry(which), KvDb::kForRead);
    if (entry.openStatus() != Korv::eOk) return false;
    Korv::ErrorStatus es = Korv::eBadInput;
    if (auto* nodeShape = QelsDbMemberNodeShape::cast(entry.object()))
        es = nodeShape->getProfile(QelDbProfileDef::kPlanDetail, profile);
    else if (auto* definition = QelDbProfileDef::cast(entry.object()))
        es = definition->getProfile(QelDbProfileDef::kPlanDetail, profile);
    return es == Korv::eOk && profile.numRings() > 0;
}

Korv::ErrorStatus QelsDbMemberStyle::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = QelDbStyle::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt16(kMemberStyleVersion);
    f->writeInt32(static_cast<Korv::Int32>(mMemberComps.size()));
    for (const QelsMemberComponent& c : mMemberComps) {
        f->writeInt32(c.index);
        f->writeHardPointerId(c.ends[0].mNodeShape);
        f->writeHardPointerId(c.ends[1].mNodeShape);
        f->writeDouble(c.startOffset);
        f->writeDouble(c.endOffset);
        f->writeVector2d(c.ends[0].mOffset);
        f->writeVector2d(c.ends[1].mOffset);
        for (const QelsMemberEndShape& end : c.ends) {
            f->writeBool(end.mFlag);
            f->writeDouble(end.mFirstReal);
            f->writeDouble(end.mSecondReal);
            f->writeUInt16(end.mNode.index);
            f->writeInt16(static_cast<Korv::Int16>(end.mNode.relativeEnd));
        }
        f->writeUInt16(c.componentNumber);
        f->writeInt32(c.value);
    }
    return f->filerStatus();
}

Korv::ErrorStatus QelsDbMemberStyle::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = QelDbStyle::dwgInFields(f); es != Korv::eOk) return es;
    mMemberComps.clear();
    // Styles filed before they had shape entries end after the style's fields.
    if (f->filerStatus() != Korv::eOk || f->bytesLeft() == 0) return f->filerStatus();
    Korv::Int16 version = 0;
    if (Korv::ErrorStatus es = qelarch::readVersion(f, kMemberStyleVersion, version); es != Korv::eOk) return es;
    Korv::Int32 count = 0;
    f->readInt32(&count);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (count < 0 || count > numComponents()) return Korv::eFileCorrupt;
    std::vector<QelsMemberComponent> read(static_cast<size_t>(count));
    for (QelsMemberComponent& c : read) {
        Korv::Int32 index = 0;
        KvDbHardPointerId first, second;
        f->readInt32(&index);
        f->readHardPointerId(&first);
        f->readHardPointerId(&second);
        if (version >= 2) { // older styles' components run the member's whole length
            f->readDouble(&c.startOffset);
            f->readDouble(&c.endOffset);
            f->readVector2d(&c.ends[0].mOffset);
            f->readVector2d(&c.ends[1].mOffset);
        }
        // Older styles' end-shapes keep a new end-shape's values.
        Korv::Int16 relativeEnd[2] = {0, 0};
        if (version >= 3)
            for (int e = 0; e < 2; ++e) {
                QelsMemberEndShape& end = c.ends[e];
                f->readBool(&end.mFlag);
                f->readDouble(&end.mFirstReal);
                f->readDouble(&end.mSecondReal);
                f->readUInt16(&end.mNode.index);
                f->readInt16(&relativeEnd[e]);
            }
        if (version >= 4) { // older components keep number 1 and value 0
            f->readUInt16(&c.componentNumber);
            f->readInt32(&c.value);
        }
        if (f->filerStatus() != Korv::eOk) return f->filerStatus();
        for (double v : {c.startOffset, c.endOffset, c.ends[0].mOffset.x, c.ends[0].mOffset.y, c.ends[1].mOffset.x,
                         c.ends[1].mOffset.y, c.ends[0].mFirstReal, c.ends[0].mSecondReal, c.ends[1].mFirstReal,
                         c.ends[1].mSecondReal})
            if (!std::isfinite(v)) return Korv::eFileCorrupt;
        for (int e = 0; e < 2; ++e)
            if (c.ends[e].setNodeId(c.ends[e].mNode.index, relativeEnd[e]) != Korv::eOk) return Korv::eFileCorrupt;
        c.index = index;
        c.ends[0].mNodeShape = first;
        c.ends[1].mNodeShape = second;
    }
    mMemberComps = std::move(read);
    return Korv::eOk;
}
