// Display components, display properties and override records.
#include "qeldisplay/QelDbDispProps.h"

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbDwgFiler.h"

KV_DEFINE_MEMBERS_CREATABLE(QelDbDispProps, QelDbObject, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbDispPropsOpeningBase, QelDbDispProps, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbDispPropsWindow, QelDbDispPropsOpeningBase, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelsDbDispPropsMember, QelDbDispProps, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelsDbDispPropsMemberPlan, QelsDbDispPropsMember, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbDispPropsMaterial, QelDbDispProps, 0, 0, 0, nullptr, nullptr)
#define QEL_DISP_PROPS_WITH_BLOCKS_DEFINE(NAME)                                  \
    KV_DEFINE_MEMBERS_CREATABLE(NAME, QelDbDispProps, 0, 0, 0, nullptr, nullptr) \
    NAME::NAME() = default;                                                      \
    NAME::~NAME() = default;
QEL_DISP_PROPS_WITH_BLOCKS_DEFINE(QelDbDispPropsMassElem)
QEL_DISP_PROPS_WITH_BLOCKS_DEFINE(QelDbDispPropsSlab)
QEL_DISP_PROPS_WITH_BLOCKS_DEFINE(QelDbDispPropsRoof)
QEL_DISP_PROPS_WITH_BLOCKS_DEFINE(QelDbDispPropsRoofSlabPlan)
QEL_DISP_PROPS_WITH_BLOCKS_DEFINE(QelDbDispPropsEntRef)
#undef QEL_DISP_PROPS_WITH_BLOCKS_DEFINE
KV_DEFINE_MEMBERS_CREATABLE(QelDbDispPropsOverride, QelDbObject, 0, 0, 0, nullptr, nullptr)

namespace {
constexpr Korv::Int16 kPropsVersion = 1;
constexpr Korv::Int16 kOverrideVersion = 1;
constexpr Korv::Int16 kMaterialVersion = 1;

// Reads the version that opens a class's own fields: 301 when it is newer.
[[nodiscard]] Korv::ErrorStatus readVersion(KvDbDwgFiler* f, Korv::Int16 newest) {
    Korv::Int16 version = 0;
    f->readInt16(&version);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    return version < 1 || version > newest ? Korv::eNewerVersion : Korv::eOk;
}
} // namespace

// ---- properties ---------------------------------------------------------------------------

QelDbDispProps::QelDbDispProps() { mComps.setOwner(this); }
QelDbDispProps::~QelDbDispProps() = default;

int QelDbDispProps::numComponents() const { return mComps.length(); }

QelDispComp* QelDbDispProps::componentAt(int i) const { return mComps.at(i); }

QelDispComp* QelDbDispProps::findComponent(const wchar_t* name) const {
    for (int i = 0; i < mComps.length(); ++i)
        if (name && mComps.at(i)->name() == name) return mComps.at(i);
    return nullptr;
}

Korv::ErrorStatus QelDbDispProps::insertComponentAt(int index, QelDispComp* comp) {
    if (comp == nullptr) return Korv::eBadInput;
    assertWriteEnabled();
    mComps.insertAt(index, comp);
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispProps::removeComponentAt(int index) {
    if (index < 0 || index >= numComponents()) return Korv::eInvalidIndex;
    assertWriteEnabled();
    mComps.removeAt(index);
    return Korv::eOk;
}

void QelDbDispProps::getDisplayComponents(std::vector<std::wstring>& names, std::vector<QelDispComp*>& comps) const {
    names.clear();
    comps.clear();
    for (const QelDispCompList* list : {&mComps, &mBlocks})
        for (int i = 0; i < list->length(); ++i) {
            names.push_back(list->at(i)->name());
            comps.push_back(list->at(i));
        }
    appendExtraComponents(names, comps);
}

void QelDbDispProps::appendExtraComponents(std::vector<std::wstring>&, std::vector<QelDispComp*>&) const {}

Korv::ErrorStatus QelDbDispProps::removeCustomBlockAt(int index) {
    if (!holdsCustomBlocks()) return Korv::eNotApplicable;
    if (index < 0 || index >= mBlocks.length()) return Korv::eInvalidIndex;
    assertWriteEnabled();
    mBlocks.removeAt(index);
    return Korv::eOk;
}

bool QelDbDispProps::acceptsCustomBlock(const QelDispComp* block) const {
    return holdsCustomBlocks() && QelCustomOpeningBlock::cast(block) != nullptr;
}

Korv::ErrorStatus QelDbDispProps::addCustomBlock(QelDispComp* block) {
    if (block == nullptr) return Korv::eBadInput;
    if (!holdsCustomBlocks()) return Korv::eNotApplicable;
    if (!acceptsCustomBlock(block)) return Korv::eWrongClass;
    assertWriteEnabled();
    mBlocks.insertAt(-1, block);
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispProps::copyFrom(const KvRxObject* other) {
    const QelDbDispProps* o = QelDbDispProps::cast(other);
    if (o == nullptr) return Korv::eWrongClass;
    assertWriteEnabled();
    mComps = o->mComps;
    mBlocks = o->mBlocks;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispProps::dwgOutFields(KvDbDwgFiler* f) const {
    Korv::ErrorStatus es = QelDbObject::dwgOutFields(f);
    if (es != Korv::eOk) return es;
    f->writeInt16(kPropsVersion);
    mComps.dwgOut(f);
    mBlocks.dwgOut(f);
    return f->filerStatus();
}

Korv::ErrorStatus QelDbDispProps::dwgInFields(KvDbDwgFiler* f) {
    Korv::ErrorStatus es = QelDbObject::dwgInFields(f);
    if (es != Korv::eOk) return es;
    Korv::Int16 version = 0;
    f->readInt16(&version);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (version < 1 || version > kPropsVersion) return Korv::eNewerVersion;
    if ((es = mComps.dwgIn(f)) != Korv::eOk) return es;
    return mBlocks.dwgIn(f);
}

// ---- kinds with custom blocks ----------------------------------------------------------------

QelDbDispPropsOpeningBase::QelDbDispPropsOpeningBase() = default;
QelDbDispPropsOpeningBase::~QelDbDispPropsOpeningBase() = default;
bool QelDbDispPropsOpeningBase::acceptsCustomBlock(const QelDispComp* block) const {
    return QelCustomOpeningBlock::cast(block) != nullptr;
}

QelDbDispPropsWindow::QelDbDispPropsWindow() = default;
QelDbDispPropsWindow::~QelDbDispPropsWindow() = default;

QelWindowMuntinsBlock* QelDbDispPropsWindow::muntinsBlockAt(int index) const {
    return QelWindowMuntinsBlock::cast(mMuntins.at(index));
}

Korv::ErrorStatus QelDbDispPropsWindow::removeMuntinsBlockAt(int index) {
    if (index < 0 || index >= mMuntins.length()) return Korv::eInvalidIndex;
    assertWriteEnabled();
    mMuntins.removeAt(index);
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispPropsWindow::addMuntinsBlock(QelWindowMuntinsBlock* block) {
    if (block == nullptr) return Korv::eBadInput;
    assertWriteEnabled();
    mMuntins.insertAt(-1, block);
    return Korv::eOk;
}

void QelDbDispPropsWindow::appendExtraComponents(std::vector<std::wstring>& names,
                                                 std::vector<QelDispComp*>& comps) const {
    for (int i = 0; i < mMuntins.length(); ++i) {
        names.push_back(mMuntins.at(i)->name());
        comps.push_back(mMuntins.at(i));
    }
}

Korv::ErrorStatus QelDbDispPropsWindow::copyFrom(const KvRxObject* other) {
    if (Korv::ErrorStatus es = QelDbDispProps::copyFrom(other); es != Korv::eOk) return es;
    if (const QelDbDispPropsWindow* o = QelDbDispPropsWindow::cast(other)) mMuntins = o->mMuntins;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispPropsWindow::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = QelDbDispPropsOpeningBase::dwgOutFields(f); es != Korv::eOk) return es;
    mMuntins.dwgOut(f);
    return f->filerStatus();
}

Korv::ErrorStatus QelDbDispPropsWindow::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = QelDbDispPropsOpeningBase::dwgInFields(f); es != Korv::eOk) return es;
    QelDispCompList muntins;
    if (Korv::ErrorStatus es = muntins.dwgIn(f); es != Korv::eOk) return es;
    for (int i = 0; i < muntins.length(); ++i)
        if (!QelWindowMuntinsBlock::cast(muntins.at(i))) return Korv::eFileCorrupt;
    mMuntins = muntins;
    return Korv::eOk;
}

QelsDbDispPropsMember::QelsDbDispPropsMember() = default;
QelsDbDispPropsMember::~QelsDbDispPropsMember() = default;
bool QelsDbDispPropsMember::acceptsCustomBlock(const QelDispComp* block) const {
    return QelCustomMemberBlock::cast(block) != nullptr;
}
QelsDbDispPropsMemberPlan::QelsDbDispPropsMemberPlan() = default;
QelsDbDispPropsMemberPlan::~QelsDbDispPropsMemberPlan() = default;

// ---- material display properties ---------------------------------------------------------------

QelDbDispPropsMaterial::QelDbDispPropsMaterial() = default;
QelDbDispPropsMaterial::~QelDbDispPropsMaterial() = default;

namespace {
// Stores a value into a field of properties open for write.
template <class T>
Korv::ErrorStatus store(QelDbDispProps* props, T& field, const T& value) {
    props->assertWriteEnabled();
    field = value;
    return Korv::eOk;
}
} // namespace

Korv::ErrorStatus QelDbDispPropsMaterial::setSideMask(int mask) {
    if ((mask & ~0x3F) != 0) return Korv::eBadInput;
    return store(this, mSides, mask);
}
Korv::ErrorStatus QelDbDispPropsMaterial::setMaterialId(KvDbObjectId id) { return store(this, mMaterial, id); }
Korv::ErrorStatus QelDbDispPropsMaterial::setMappingType(SurfaceMappingType type) {
    if (type < kFaceMapping || type > kSphereMapping) return Korv::eBadInput;
    return store(this, mMapping, type);
}
Korv::ErrorStatus QelDbDispPropsMaterial::setCutSurfaceMaterialId(KvDbObjectId id) { return store(this, mCutMaterial, id); }
Korv::ErrorStatus QelDbDispPropsMaterial::setBodyMaterialId(KvDbObjectId id) { return store(this, mBodyMaterial, id); }
Korv::ErrorStatus QelDbDispPropsMaterial::setExcludeFrom2D(bool on) { return store(this, mExclude2D, on); }
Korv::ErrorStatus QelDbDispPropsMaterial::setDisplayHidden(bool on) { return store(this, mDisplayHidden, on); }
Korv::ErrorStatus QelDbDispPropsMaterial::setMergeCommon(bool on) { return store(this, mMergeCommon, on); }

Korv::ErrorStatus QelDbDispPropsMaterial::copyFrom(const KvRxObject* other) {
    if (Korv::ErrorStatus es = QelDbDispProps::copyFrom(other); es != Korv::eOk) return es;
    if (const QelDbDispPropsMaterial* o = QelDbDispPropsMaterial::cast(other)) {
        mSides = o->mSides;
        mMaterial = o->mMaterial;
        mCutMaterial = o->mCutMaterial;
        mBodyMaterial = o->mBodyMaterial;
        mMapping = o->mMapping;
        mExclude2D = o->mExclude2D;
        mDisplayHidden = o->mDisplayHidden;
        mMergeCommon = o->mMergeCommon;
    }
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispPropsMaterial::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = QelDbDispProps::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt16(kMaterialVersion);
    f->writeInt32(mSides);
    for (KvDbObjectId id : {mMaterial, mCutMaterial, mBodyMaterial}) f->writeHardPointerId(KvDbHardPointerId(id));
    f->writeInt32(mMapping);
    for (bool b : {mExclude2D, mDisplayHidden, mMergeCommon}) f->writeBool(b);
    return f->filerStatus();
}

Korv::ErrorStatus QelDbDispPropsMaterial::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = QelDbDispProps::dwgInFields(f); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = readVersion(f, kMaterialVersion); es != Korv::eOk) return es;
    Korv::Int32 sides = 0, mapping = 0;
    f->readInt32(&sides);
    KvDbHardPointerId ids[3];
    for (KvDbHardPointerId& id : ids) f->readHardPointerId(&id);
    f->readInt32(&mapping);
    for (bool* b : {&mExclude2D, &mDisplayHidden, &mMergeCommon}) f->readBool(b);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if ((sides & ~0x3F) != 0 || mapping < kFaceMapping || mapping > kSphereMapping) return Korv::eFileCorrupt;
    mSides = sides;
    mMaterial = ids[0];
    mCutMaterial = ids[1];
    mBodyMaterial = ids[2];
    mMapping = static_cast<SurfaceMappingType>(mapping);
    return Korv::eOk;
}

// ---- overrides ------------------------------------------------------------------------------

QelDbDispPropsOverride::QelDbDispPropsOverride() = default;
QelDbDispPropsOverride::~QelDbDispPropsOverride() = default;

Korv::ErrorStatus QelDbDispPropsOverride::setDispRepId(KvDbObjectId rep) {
    assertWriteEnabled();
    mRep = rep;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispPropsOverride::setDispPropsId(KvDbObjectId props) {
    assertWriteEnabled();
    mProps = props;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispPropsOverride::dwgOutFields(KvDbDwgFiler* f) const {
    Korv::ErrorStatus es = QelDbObject::dwgOutFields(f);
    if (es != Korv::eOk) return es;
    f->writeInt16(kOverrideVersion);
    f->writeSoftPointerId(KvDbSoftPointerId(mRep));
    f->writeHardOwnershipId(KvDbHardOwnershipId(mProps));
    return f->filerStatus();
}

Korv::ErrorStatus QelDbDispPropsOverride::dwgInFields(KvDbDwgFiler* f) {
    Korv::ErrorStatus es = QelDbObject::dwgInFields(f);
    if (es != Korv::eOk) return es;
    Korv::Int16 version = 0;
    f->readInt16(&version);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (version < 1 || version > kOverrideVersion) return Korv::eNewerVersion;
    KvDbSoftPointerId rep;
    KvDbHardOwnershipId props;
    f->readSoftPointerId(&rep);
    f->readHardOwnershipId(&props);
    mRep = rep;
    mProps = props;
    return f->filerStatus();
}

namespace qeldisplay {

namespace {
// Key of a representation's override: its handle as upper-case hex.
std::wstring overrideKey(KvDbObjectId rep) {
    return rep.handle().ascii();
}

[[nodiscard]] Korv::ErrorStatus openOverrides(const KvDbObject* object, KvDbDictionary*& dict, KvDb::OpenMode mode) {
    dict = nullptr;
    KvDbObjectId ext = object->extensionDictionary();
    if (ext.isNull()) return Korv::eKeyAbsent;
    KvDbDictionary* xd = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(xd, ext, KvDb::kForRead);
    if (es != Korv::eOk) return es;
    KvDbObjectId id;
    es = xd->getAt(L"QEL_OVERRIDES", id);
    xd->close();
    if (es != Korv::eOk) return es;
    return kvdbOpenObject(dict, id, mode);
}
} // namespace

[[nodiscard]] Korv::ErrorStatus setOverride(KvDbObject* object, KvDbObjectId rep, const QelDbDispProps& props) {
    if (object == nullptr || rep.isNull()) return Korv::eBadInput;
    KvDbDatabase* db = object->database();
    if (db == nullptr) return Korv::eNotInDatabase;
    if (object->extensionDictionary().isNull()) {
        Korv::ErrorStatus es = object->createExtensionDictionary();
        if (es != Korv::eOk) return es;
    }
    KvDbDictionary* xd = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(xd, object->extensionDictionary(), KvDb::kForWrite);
    if (es != Korv::eOk) return es;
    KvDbObjectId ovId;
    if (xd->getAt(L"QEL_OVERRIDES", ovId) != Korv::eOk) {
        KvDbDictionary* nd = new KvDbDictionary();
        es = xd->setAt(L"QEL_OVERRIDES", nd, ovId);
        if (es != Korv::eOk) {
            delete nd;
            xd->close();
            return es;
        }
        nd->close();
    }
    xd->close();
    KvDbDictionary* ov = nullptr;
    es = kvdbOpenObject(ov, ovId, KvDb::kForWrite);
    if (es != Korv::eOk) return es;
    std::wstring key = overrideKey(rep);
    KvDbObjectId recId;
    if (ov->getAt(key.c_str(), recId) == Korv::eOk) {
        ov->close();
        QelDbDispPropsOverride* rec = nullptr;
        es = kvdbOpenObject(rec, recId, KvDb::kForRead);
        if (es != Korv::eOk) return es;
        KvDbObjectId propsId = rec->dispPropsId();
        rec->close();
        QelDbDispProps* p = nullptr;
        es = kvdbOpenObject(p, propsId, KvDb::kForWrite);
        if (es != Korv::eOk) return es;
        es = p->copyFrom(&props);
        p->close();
        return es;
    }
    QelDbDispPropsOverride* rec = new QelDbDispPropsOverride();
    (void)rec->setDispRepId(rep);  // a new record, open for write: cannot fail
    es = ov->setAt(key.c_str(), rec, recId);
    ov->close();
    if (es != Korv::eOk) {
        delete rec;
        return es;
    }
    QelDbDispProps* p = new QelDbDispProps();
    (void)p->copyFrom(&props);  // a new object of the same class: cannot fail
    KvDbObjectId propsId;
    es = db->addKvDbObject(propsId, p);
    if (es != Korv::eOk) {
        delete p;
        rec->close();
        return es;
    }
    (void)p->setOwnerId(recId);  // the record was just filed: a valid owner
    p->close();
    es = rec->setDispPropsId(propsId);
    rec->close();
    return es;
}

[[nodiscard]] Korv::ErrorStatus getOverride(const KvDbObject* object, KvDbObjectId rep, KvDbObjectId& props) {
    props = KvDbObjectId();
    if (object == nullptr) return Korv::eBadInput;
    KvDbDictionary* ov = nullptr;
    Korv::ErrorStatus es = openOverrides(object, ov, KvDb::kForRead);
    if (es != Korv::eOk) return Korv::eKeyAbsent;
    KvDbObjectId recId;
    es = ov->getAt(overrideKey(rep).c_str(), recId);
    ov->close();
    if (es != Korv::eOk) return Korv::eKeyAbsent;
    QelDbDispPropsOverride* rec = nullptr;
    es = kvdbOpenObject(rec, recId, KvDb::kForRead);
    if (es != Korv::eOk) return es;
    props = rec->dispPropsId();
    rec->close();
    return props.isNull() ? Korv::eKeyAbsent : Korv::eOk;
}

[[nodiscard]] Korv::ErrorStatus getOverrides(const KvDbObject* object, KvDbObjectIdArray& overrides) {
    overrides.removeAll();
    if (object == nullptr) return Korv::eBadInput;
    KvDbDictionary* ov = nullptr;
    if (openOverrides(object, ov, KvDb::kForRead) != Korv::eOk) return Korv::eOk;  // none
    KvDbDictionaryIterator* it = ov->newIterator();
    for (; !it->done(); it->next())
        if (!it->objectId().isErased()) overrides.append(it->objectId());
    delete it;
    ov->close();
    return Korv::eOk;
}

[[nodiscard]] Korv::ErrorStatus removeOverride(KvDbObject* object, KvDbObjectId rep) {
    if (object == nullptr) return Korv::eBadInput;
    KvDbDictionary* ov = nullptr;
    Korv::ErrorStatus es = openOverrides(object, ov, KvDb::kForWrite);
    if (es != Korv::eOk) return Korv::eKeyAbsent;
    std::wstring key = overrideKey(rep);
    KvDbObjectId recId;
    es = ov->remove(key.c_str(), recId);
    ov->close();
    if (es != Korv::eOk) return Korv::eKeyAbsent;
    KvDbObject* rec = nullptr;
    if (kvdbOpenObject(rec, recId, KvDb::kForWrite) == Korv::eOk) {
        QelDbDispPropsOverride* o = QelDbDispPropsOverride::cast(rec);
        if (o) {
            KvDbObject* p = nullptr;
            if (kvdbOpenObject(p, o->dispPropsId(), KvDb::kForWrite) == Korv::eOk) {
                (void)p->erase();  // an object already erased needs nothing more
                p->close();
            }
        }
        (void)rec->erase();  // an object already erased needs nothing more
        rec->close();
    }
    return Korv::eOk;
}

} // namespace qeldisplay
