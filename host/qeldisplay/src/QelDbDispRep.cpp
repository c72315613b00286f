// Display representations and the registration of representation classes.
#include "qeldisplay/QelDbDispRep.h"

#include <algorithm>
#include <map>
#include <new>
#include <set>
#include <utility>

#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbHostHooks.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelDict.h"
#include "qelbase/QelStreamKorv.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDispComp.h"
#include "qeldisplay/QelDbDispPropsWallPlan.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qeldisplay/QelDispPropsOverrides.h"
#include "qeldisplay/QelDispRepManager.h"
#include "qeldisplay/QelDispRepRegistration.h"

KV_DEFINE_MEMBERS_CREATABLE(QelDbDispRep, QelDbObject, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbDispRepMaterial, QelDbDispRep, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDispRepTData, KvRxObject, 0, 0, 0, nullptr, nullptr)

QelDispRepTData::QelDispRepTData() = default;
QelDispRepTData::~QelDispRepTData() = default;

Korv::ErrorStatus QelDispRepTData::labelRecordName(std::wstring& name) const {
    std::wstring filed;
    const Korv::ErrorStatus es = QelDict::recordName(mLabelRecord, filed);
    if (es == Korv::eOk) name = filed;
    return es;
}

Korv::ErrorStatus QelDispRepTData::propsSourceName(std::wstring& name) const {
    std::wstring filed;
    const Korv::ErrorStatus es = QelDict::recordName(mPropsSource, filed);
    if (es == Korv::eOk) name = filed;
    return es;
}

int QelDbDispRep::dispRepKey() const { return static_cast<int>(objectId().handle().low()); }

namespace {
// Version 2 added the text.
constexpr Korv::Int16 kRepVersion = 2;

std::vector<qeldisplay::DispRepClassEntry>& table() {
    static std::vector<qeldisplay::DispRepClassEntry> t;
    return t;
}

// Registered classes the default sets leave out.
std::set<const KvRxClass*>& outsideSets() {
    static std::set<const KvRxClass*> s;
    return s;
}

// The standard names by class; the texts live as long as the process.
std::map<const KvRxClass*, std::wstring>& standardNames() {
    static std::map<const KvRxClass*, std::wstring> names;
    return names;
}

const qeldisplay::DispRepClassEntry* entryOf(const KvRxClass* repClass) {
    for (const auto& e : table())
        if (e.repClass == repClass) return &e;
    return nullptr;
}
} // namespace

QelDbDispRep::QelDbDispRep() = default;
QelDbDispRep::~QelDbDispRep() = default;

const wchar_t* QelDbDispRep::displayName() const {
    if (!mName.empty()) return mName.c_str();
    if (mUserDefined && !mUserName.empty()) return mUserName.c_str();
    if (const wchar_t* standard = qeldisplay::standardDisplayName(isA())) return standard;
    return isA() ? isA()->name() : L"";
}

Korv::ErrorStatus QelDbDispRep::setIsUserDefined(bool userDefined) {
    assertWriteEnabled();
    mUserDefined = userDefined;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispRep::setUserName(const wchar_t* name) {
    assertWriteEnabled();
    mUserName = name ? name : L"";
    return Korv::eOk;
}

const wchar_t* QelDbDispRep::text() const {
    if (mTextSet) return mText.c_str();
    return isA() != nullptr ? isA()->name() : L"";
}

Korv::ErrorStatus QelDbDispRep::setText(const wchar_t* text) {
    assertWriteEnabled();
    mText = text != nullptr ? text : L"";
    mTextSet = true;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispRep::setDisplayName(const wchar_t* name) {
    assertWriteEnabled();
    mName = name ? name : L"";
    return Korv::eOk;
}

const wchar_t* QelDbDispRep::viewTypeDisplayName() const {
    const qeldisplay::DispRepClassEntry* e = entryOf(isA());
    return qeldisplay::viewTypeName(e ? e->view : qeldisplay::kModelView);
}

KvRxClass* QelDbDispRep::worksWith() const {
    const qeldisplay::DispRepClassEntry* e = entryOf(isA());
    return e ? e->objectClass : nullptr;
}

KvRxClass* QelDbDispRep::displayPropsClass() const { return QelDbDispProps::desc(); }

QelDbDispProps* QelDbDispRep::createNewDispProps() const {
    QelDbDispProps* p = new (std::nothrow) QelDbDispProps();
    if (p == nullptr) return nullptr;        // no memory: no properties
    (void)setOverriddenDispPropsDefaults(p); // refused only for a null object
    return p;
}

Korv::ErrorStatus QelDbDispRep::setOverriddenDispPropsDefaults(QelDbDispProps* props) const {
    if (props == nullptr) return Korv::eBadInput;
    // Index 0 of a non-empty list, and a new component: neither can fail.
    while (props->numComponents() > 0) (void)props->removeComponentAt(0);
    (void)props->appendComponent(new QelDispCompEnt(L"Outline", 256));
    return Korv::eOk;
}

QelDbDispProps* QelDbDispRep::createDefaultDispProps() const {
    QelDbDispProps* p = createNewDispProps();
    if (p == nullptr) return nullptr;
    (void)bindDispProps(p); // not null, not in a drawing: accepted
    return p;
}

Korv::ErrorStatus QelDbDispRep::prepareNewDispProps(QelDbDispProps* props) const {
    if (props == nullptr) return Korv::eBadInput;
    if (KvRxClass* cls = displayPropsClass(); cls != nullptr && !props->isKindOf(cls)) return Korv::eWrongClass;
    // Properties in a drawing are no longer new: their values are the drawing's.
    if (!props->objectId().isNull()) return Korv::eAlreadyInDb;
    if (Korv::ErrorStatus es = setOverriddenDispPropsDefaults(props); es != Korv::eOk) return es;
    return bindDispProps(props);
}

Korv::ErrorStatus QelDbDispRep::bindDispProps(QelDbDispProps* props) const {
    if (props == nullptr) return Korv::eBadInput;
    if (!props->objectId().isNull() && !props->isWriteEnabled()) return Korv::eNeedsWriteOpen;
    return props->setDispRepId(objectId());
}

Korv::ErrorStatus QelDbDispRep::attachDispProps(QelDbDispProps* props) const {
    if (props == nullptr) return Korv::eBadInput;
    KvRxClass* cls = displayPropsClass();
    if (cls && !props->isKindOf(cls)) return Korv::eWrongClass;
    Korv::ErrorStatus es = bindDispProps(props);
    if (es == Korv::eOk && props->numComponents() == 0) es = setOverriddenDispPropsDefaults(props);
    return es;
}

Korv::ErrorStatus QelDbDispRep::setDefaultDispPropsId(KvDbObjectId id) {
    assertWriteEnabled();
    mDefaults = id;
    return Korv::eOk;
}

QelDbDispRepMaterial::QelDbDispRepMaterial() = default;
QelDbDispRepMaterial::~QelDbDispRepMaterial() = default;
KvRxClass* QelDbDispRepMaterial::displayPropsClass() const { return QelDbDispPropsMaterial::desc(); }
QelDbDispProps* QelDbDispRepMaterial::createNewDispProps() const {
    QelDbDispProps* p = new QelDbDispPropsMaterial();
    (void)setOverriddenDispPropsDefaults(p); // refused only for a null object
    return p;
}

KvRxClass* QelDbDispRep::transientDataType() const { return QelDispRepTData::desc(); }

QelDispRepTData* QelDbDispRep::createTransientData() const {
    KvRxClass* kind = transientDataType();
    KvRxObject* made = kind != nullptr ? kind->create() : nullptr;
    if (auto* data = dynamic_cast<QelDispRepTData*>(made)) return data;
    delete made; // not transient data: the base kind serves
    return new QelDispRepTData;
}

namespace {
// The object the properties of a drawing are taken from: the entity's own override, its
// style's, else the representation's defaults (null for properties of no drawing).
KvDbObjectId propsSource(const QelDbDispRep& rep, const KvDbEntity* entity, const QelDbDispProps* props) {
    if (props == nullptr || props->objectId().isNull()) return KvDbObjectId();
    const KvDbObjectId propsId = props->objectId();
    KvDbObjectId found;
    if (entity != nullptr && qeldisplay::getOverride(entity, rep.objectId(), found) == Korv::eOk && found == propsId)
        return entity->objectId();
    const QelDbGeo* geo = entity != nullptr ? QelDbGeo::cast(entity) : nullptr;
    KvDbObject* style = nullptr;
    if (geo != nullptr && !geo->styleId().isNull() &&
        kvdbOpenObject(style, geo->styleId(), KvDb::kForRead) == Korv::eOk) {
        const bool ofStyle = qeldisplay::getOverride(style, rep.objectId(), found) == Korv::eOk && found == propsId;
        style->close();
        if (ofStyle) return geo->styleId();
    }
    return rep.objectId();
}
} // namespace

Korv::ErrorStatus QelDbDispRep::preDraw(QelStreamKorv* stream, QelDispRepTData* data) const {
    if (data == nullptr) return Korv::eBadInput;
    data->setPropsSourceId(propsSource(*this, data->entity(), data->dispProps()));
    return preDraw(data->entity(), stream, data->dispProps()) ? Korv::eOk : Korv::eNotApplicable;
}

void QelDbDispRep::draw(QelStreamKorv* stream, QelDispRepTData* data) const {
    if (data != nullptr) draw(data->entity(), stream, data->dispProps());
}

void QelDbDispRep::postDraw(QelStreamKorv* stream, QelDispRepTData* data) const {
    if (data != nullptr) postDraw(data->entity(), stream, data->dispProps());
}

bool QelDbDispRep::preDraw(const KvDbEntity*, QelStreamKorv*, const QelDbDispProps*) const { return true; }
void QelDbDispRep::draw(const KvDbEntity*, QelStreamKorv*, const QelDbDispProps*) const {}
void QelDbDispRep::postDraw(const KvDbEntity*, QelStreamKorv*, const QelDbDispProps*) const {}

Korv::ErrorStatus QelDbDispRep::dwgOutFields(KvDbDwgFiler* f) const {
    Korv::ErrorStatus es = QelDbObject::dwgOutFields(f);
    if (es != Korv::eOk) return es;
    f->writeInt16(kRepVersion);
    f->writeString(mName);
    f->writeHardPointerId(KvDbHardPointerId(mDefaults));
    f->writeBool(mUserDefined);
    f->writeString(mUserName);
    f->writeString(text());
    return f->filerStatus();
}

Korv::ErrorStatus QelDbDispRep::dwgInFields(KvDbDwgFiler* f) {
    Korv::ErrorStatus es = QelDbObject::dwgInFields(f);
    if (es != Korv::eOk) return es;
    Korv::Int16 version = 0;
    f->readInt16(&version);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (version < 1 || version > kRepVersion) return Korv::eNewerVersion;
    f->readString(mName);
    KvDbHardPointerId d;
    f->readHardPointerId(&d);
    mDefaults = d;
    f->readBool(&mUserDefined);
    f->readString(mUserName);
    std::wstring text;
    if (version >= 2) f->readString(text);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    mText = std::move(text);
    mTextSet = true;
    return Korv::eOk;
}

namespace qeldisplay {

const wchar_t* viewTypeName(ViewType view) {
    switch (view) {
    case kPlanView: return L"Plan";
    case kModelView: return L"Model";
    case kSectionView: return L"Section";
    }
    return L"";
}

void registerDispRepClass(KvRxClass* repClass, KvRxClass* objectClass, ViewType view) {
    if (repClass == nullptr || objectClass == nullptr) return;
    outsideSets().erase(repClass);
    for (auto& e : table())
        if (e.repClass == repClass) {
            e.objectClass = objectClass;
            e.view = view;
            return;
        }
    table().push_back({repClass, objectClass, view});
}

void registerDispRepClassOutsideSets(KvRxClass* repClass, KvRxClass* objectClass, ViewType view) {
    if (repClass == nullptr || objectClass == nullptr) return;
    registerDispRepClass(repClass, objectClass, view);
    outsideSets().insert(repClass);
}

bool isOutsideDefaultSets(const KvRxClass* repClass) { return outsideSets().count(repClass) > 0; }

void unregisterDispRepClass(KvRxClass* repClass) {
    outsideSets().erase(repClass);
    auto& t = table();
    t.erase(std::remove_if(t.begin(), t.end(), [&](const DispRepClassEntry& e) { return e.repClass == repClass; }),
            t.end());
}

std::vector<DispRepClassEntry> registeredDispRepClasses() { return table(); }

const wchar_t* const kStandardPlanName = L"Plan";
const wchar_t* const kStandardModelName = L"Model";
const wchar_t* const kStandardExtensionName = L"Standard";

void setStandardDisplayName(const KvRxClass* repClass, const wchar_t* name) {
    if (repClass == nullptr) return;
    if (name == nullptr || *name == 0) standardNames().erase(repClass);
    else standardNames()[repClass] = name;
}

const wchar_t* standardDisplayName(const KvRxClass* repClass) {
    const auto found = repClass != nullptr ? standardNames().find(repClass) : standardNames().end();
    return found != standardNames().end() ? found->second.c_str() : nullptr;
}

void initDisplayClasses() {
    qelbase::initFrameworkClasses();
    static bool first = true;
    if (first) {
        first = false;
        qelbase::supersedePlaceholders({QelDbDispRep::className(),
                                        QelDbDispRepMaterial::className(),
                                        QelDispComp::className(),
                                        QelDispCompEnt::className(),
                                        QelDispCompHatch::className(),
                                        QelCustomOpeningBlock::className(),
                                        QelCustomOpenFillerBlock::className(),
                                        QelCustomWindowBlock::className(),
                                        QelMuntinsBlock::className(),
                                        QelWindowMuntinsBlock::className(),
                                        QelCustomMemberBlock::className(),
                                        QelDbDispProps::className(),
                                        QelDbDispPropsOpeningBase::className(),
                                        QelDbDispPropsWindow::className(),
                                        QelsDbDispPropsMember::className(),
                                        QelsDbDispPropsMemberPlan::className(),
                                        QelsDbDispPropsMemberPlanSketch::className(),
                                        QelDbDispPropsMassElem::className(),
                                        QelDbDispPropsSlab::className(),
                                        QelDbDispPropsRoof::className(),
                                        QelDbDispPropsSlabPlan::className(),
                                        QelDbDispPropsRoofSlabPlan::className(),
                                        QelDbDispPropsRoofSlabModel::className(),
                                        QelDbDispPropsEntRef::className(),
                                        QelDbDispPropsMaterial::className(),
                                        QelDbDispPropsWallPlan::className(),
                                        QelDbDispPropsOverride::className(),
                                        QelDbDispRepSet::className(),
                                        QelDbDispRepConfig::className(),
                                        QelDbDispPropsOverrideList::className()});
    }
    QelDbDispRep::rxInit();
    QelDbDispRepMaterial::rxInit();
    QelDispRepTData::rxInit();
    for (void (*init)() : {&QelDispComp::rxInit,
                           &QelDispCompEnt::rxInit,
                           &QelDispCompHatch::rxInit,
                           &QelDispCompHeightLines::rxInit,
                           &QelCustomOpeningBlock::rxInit,
                           &QelCustomOpenFillerBlock::rxInit,
                           &QelCustomWindowBlock::rxInit,
                           &QelMuntinsBlock::rxInit,
                           &QelWindowMuntinsBlock::rxInit,
                           &QelCustomMemberBlock::rxInit,
                           &QelDbDispProps::rxInit,
                           &QelDbDispPropsOpeningBase::rxInit,
                           &QelDbDispPropsWindow::rxInit,
                           &QelsDbDispPropsMember::rxInit,
                           &QelsDbDispPropsMemberPlan::rxInit,
                           &QelsDbDispPropsMemberPlanSketch::rxInit,
                           &QelDbDispPropsMassElem::rxInit,
                           &QelDbDispPropsSlab::rxInit,
                           &QelDbDispPropsRoof::rxInit,
                           &QelDbDispPropsSlabPlan::rxInit,
                           &QelDbDispPropsRoofSlabPlan::rxInit,
                           &QelDbDispPropsRoofSlabModel::rxInit,
                           &QelDbDispPropsEntRef::rxInit,
                           &QelDbDispPropsMaterial::rxInit,
                           &QelDbDispPropsWallPlan::rxInit})
        init();
    QelDbDispPropsOverride::rxInit();
    QelDbDispPropsOverrideList::rxInit();
    QelDbDispRepSet::rxInit();
    QelDbDispRepConfig::rxInit();
    kvrxBuildClassHierarchy();
    QelStreamKorv::setDispRepHook(&QelDispRepManager::drawThroughDispRep);
    kvdb::setExplodeHook(&explodeThroughDisplay);
}

} // namespace qeldisplay

namespace {
struct DisplayClassesAtLoad {
    DisplayClassesAtLoad() { qeldisplay::initDisplayClasses(); }
} gDisplayClassesAtLoad;
} // namespace

bool QelDbDispRep::beginComponent(QelStreamKorv* stream, const QelDispComp* component, KvDbObjectId material,
                                  int mode) const {
    if (stream == nullptr || component == nullptr) return false;
    stream->pushLayer(component->layerId().isNull() ? stream->currentLayer() : component->layerId());
    stream->pushColor(component->colorIndex());
    stream->pushLinetype(component->linetypeId());
    stream->pushLinetypeScale(component->linetypeScale());
    stream->pushLineweight(component->lineWeight());
    (void)stream->beginDisplayComponent(component, material, mode);
    return true;
}

void QelDbDispRep::endComponent(QelStreamKorv* stream, const QelDispComp* component, KvDbObjectId material, int) const {
    if (stream == nullptr || component == nullptr) return;
    stream->endDisplayComponent(component, material);
    stream->popLineweight();
    stream->popLinetypeScale();
    stream->popLinetype();
    stream->popColor();
    stream->popLayer();
}
