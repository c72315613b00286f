/// \file The planes entries of the property palette and their registration.
#include "ZevaPlanesUi/JnUiOPMProperties.h"

#include <functional>
#include <vector>

#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaPlanesUi/JnUiCmdPlanes.h"
#include "ZevaPlanesUi/JnUiOPMManager.h"
#include "kvcom/oleauto.h"
#include "kvcore/KvApDocManager.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelDynamicPropertyRegistry.h"
#include "qelbase/QelResMgr.h"

namespace {

const wchar_t* const kPaletteResources = L"ZevaPlanesUi";
const wchar_t* const kIllustrationSection = L"Ref_Planes\\Dialog";
const wchar_t* const kIllustrationValue = L"Show Illustration";
constexpr long kEntryFlags = 7;

bool gShowIllustration = true;
unsigned gLoadedBitmap = 0;
JnUiOPMImage* gLatestImage = nullptr;
std::vector<CQelDynamicProperty*> gEntries; // held until the plug-in unloads

// Opens the entity behind the palette's object the way every framework entry does.
class PaletteObject final : public JnOPMProperty {
public:
    PaletteObject(IUnknown* object, KvDb::OpenMode mode) : mObject(object) {
        openEntity(object, mEntity, mode, mFromMemory, true);
    }
    ~PaletteObject() override { openEntity(mObject, mEntity, KvDb::kForRead, mFromMemory, false); }
    QelDbEntity* entity() const { return mEntity; }

private:
    IUnknown* mObject;
    QelDbEntity* mEntity = nullptr;
    bool mFromMemory = false;
};

// Stairs, railings, mass elements, multi-view blocks and dimensions follow the lower plane only.
bool lowerOnly(int kind) { return kind >= JnUiOPMManager::kStair; }

BSTR textOf(unsigned id) { return SysAllocString(zeva::planes::text(id).GetString()); }

void setText(VARIANT& value, const CString& text) {
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocString(text.GetString());
}

void setDistance(VARIANT& value, double distance) {
    CString text;
    if (!QzUiUtils::distToString(distance, text, -1, -1)) text = L"UNKNOW";
    setText(value, text);
}

// "relative (absolute)" of a plane's elevation within the project.
void setElevation(VARIANT& value, double elevation) {
    CString relative;
    CString absolute;
    if (!QzUiUtils::distToString(elevation, relative, -1, -1)) relative = L"Unknow";
    if (!QzUiUtils::distToString(JnUiOPMManager::instance()->baseElevation() + elevation, absolute, -1, -1))
        absolute.Empty();
    CString text;
    text.Format(L"%s (%s)", relative.GetString(), absolute.GetString());
    setText(value, text);
}

bool distanceOf(const VARIANT& value, double& distance) {
    if (value.vt != VT_BSTR || value.bstrVal == nullptr) return false;
    return QzUiUtils::stringToHeight(CString(value.bstrVal), distance, -1);
}

bool isTrue(const VARIANT& value) {
    _variant_t v;
    if (FAILED(VariantChangeType(&v, &value, 0, VT_I4))) return false;
    return v.lVal > 0;
}

// The palette's place of every planes entry: its order within the one planes category, that
// category's weight among the palette's categories.
constexpr long kCategoryWeight = 273;
constexpr PROPCAT kParentCategory = 10031;

void placeInPalette(CQelDynamicProperty* entry, DISPID id, long order) {
    entry->setWeightDescriptor(id, order);
    entry->setCategoryDescriptor(JnUiOPMPlanesProperty::kCategory, 1010, 1002, kParentCategory, kCategoryWeight);
}

HRESULT categoryName(PROPCAT category, BSTR* name) {
    if (name == nullptr) return E_POINTER;
    if (category != JnUiOPMPlanesProperty::kCategory) return E_FAIL;
    *name = textOf(1010);
    return S_OK;
}

HRESULT enumCount(LONG* count) {
    if (count == nullptr) return E_POINTER;
    *count = 2;
    return S_OK;
}

HRESULT enumData(LONG index, VARIANT* value) {
    if (value == nullptr) return E_POINTER;
    if (index < 0 || index >= 2) return E_FAIL;
    VariantInit(value);
    value->vt = VT_I4;
    value->lVal = index;
    return S_OK;
}

HRESULT enumName(LONG index, BSTR* name, unsigned zeroText, unsigned oneText) {
    if (name == nullptr) return E_POINTER;
    *name = textOf(index == 0 ? zeroText : oneText);
    return S_OK;
}

} // namespace

// ---- the value entries --------------------------------------------------------------------

JnUiOPMPlanesProperty::JnUiOPMPlanesProperty(DISPID id, unsigned nameText, unsigned descriptionText, VARTYPE type,
                                             long order, bool alwaysReadOnly)
    : mType(type), mOrder(order), mAlwaysReadOnly(alwaysReadOnly) {
    setDispId(id);
    setDisplayName(zeva::planes::text(nameText).GetString());
    setDescription(zeva::planes::text(descriptionText).GetString());
    placeInPalette(this, id, order);
}

HRESULT JnUiOPMPlanesProperty::QueryInterface(REFIID riid, void** out) {
    if (out == nullptr) return E_POINTER;
    if (riid == IID_IKvPiCategorizeProperties) {
        *out = static_cast<IKvPiCategorizeProperties*>(this);
        AddRef();
        return S_OK;
    }
    return JnOPMProperty::QueryInterface(riid, out);
}

HRESULT JnUiOPMPlanesProperty::GetCurrentValueType(VARTYPE* type) {
    if (type == nullptr) return E_POINTER;
    *type = mType;
    return S_OK;
}

HRESULT JnUiOPMPlanesProperty::IsPropertyReadOnly(BOOL* readOnly) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (readOnly == nullptr) return E_POINTER;
    *readOnly = mAlwaysReadOnly || mReadOnly ? TRUE : FALSE;
    return S_OK;
}

HRESULT JnUiOPMPlanesProperty::IsPropertyEnabled(IUnknown* object, BOOL* enabled) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    KvAxDocLock lock;
    if (enabled == nullptr) return E_POINTER;
    *enabled = FALSE;
    mReadOnly = false;
    PaletteObject opened(object, KvDb::kForRead);
    QelDbEntity* entity = opened.entity();
    if (entity == nullptr) return S_OK;
    JnUiOPMManager* data = JnUiOPMManager::instance();
    const int kind = JnUiOPMManager::kindOf(entity);
    if (kind == JnUiOPMManager::kNone) return S_OK;
    const _OpmCache& record = data->currentData(entity);
    *enabled = enabledFor(kind, record, data->isInherited(entity)) ? TRUE : FALSE;
    return S_OK;
}

HRESULT JnUiOPMPlanesProperty::GetCurrentValueData(IUnknown* object, VARIANT* value) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    KvAxDocLock lock;
    if (value == nullptr) return E_POINTER;
    PaletteObject opened(object, KvDb::kForRead);
    QelDbEntity* entity = opened.entity();
    if (entity == nullptr) return S_OK;
    VARIANT shown;
    VariantInit(&shown);
    valueOf(entity, JnUiOPMManager::kindOf(entity), JnUiOPMManager::instance()->currentData(entity), shown);
    VariantInit(value);
    const HRESULT hr = VariantCopy(value, &shown);
    VariantClear(&shown);
    return hr;
}

HRESULT JnUiOPMPlanesProperty::SetCurrentValueData(IUnknown* object, const VARIANT value) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    KvAxDocLock lock;
    PaletteObject opened(object, KvDb::kForWrite);
    if (QelDbEntity* entity = opened.entity()) change(entity, value);
    return S_OK;
}

void JnUiOPMPlanesProperty::change(KvDbEntity*, const VARIANT&) {}

HRESULT JnUiOPMPlanesProperty::MapPropertyToCategory(DISPID, PROPCAT* category) {
    if (category == nullptr) return E_POINTER;
    *category = kCategory;
    return S_OK;
}

HRESULT JnUiOPMPlanesProperty::GetCategoryName(PROPCAT category, LCID, BSTR* name) {
    return categoryName(category, name);
}

// Connected or not.
JnUiOPMConn::JnUiOPMConn() : JnUiOPMPlanesProperty(kDispId, 1003, 1013, VT_I4, 513, false) {}

HRESULT JnUiOPMConn::QueryInterface(REFIID riid, void** out) {
    if (out == nullptr) return E_POINTER;
    if (riid == IID_IDynamicEnumProperty) {
        *out = static_cast<IDynamicEnumProperty*>(this);
        AddRef();
        return S_OK;
    }
    return JnUiOPMPlanesProperty::QueryInterface(riid, out);
}

HRESULT JnUiOPMConn::GetNumPropertyValues(LONG* count) { return enumCount(count); }
HRESULT JnUiOPMConn::GetPropValueName(LONG index, BSTR* name) { return enumName(index, name, 1011, 1012); }
HRESULT JnUiOPMConn::GetPropValueData(LONG index, VARIANT* value) { return enumData(index, value); }

bool JnUiOPMConn::enabledFor(int, const _OpmCache&, bool inherited) {
    mReadOnly = inherited;
    return true;
}

void JnUiOPMConn::valueOf(KvDbEntity* object, int, _OpmCache& record, VARIANT& value) {
    // An object being created is shown where its connection puts it.
    if (record.connection && object->database() == nullptr) JnUiOPMManager::instance()->placeNewObject(object);
    value.vt = VT_I4;
    value.lVal = record.connection ? 1 : 0;
}

void JnUiOPMConn::change(KvDbEntity* object, const VARIANT& value) {
    JnUiOPMManager* data = JnUiOPMManager::instance();
    data->currentData(object).connection = isTrue(value);
    data->applyChange(object);
}

// Aligned to the upper or the lower plane.
JnUiOPMAdjust::JnUiOPMAdjust() : JnUiOPMPlanesProperty(kDispId, 1004, 1014, VT_I4, 514, false) {}

HRESULT JnUiOPMAdjust::QueryInterface(REFIID riid, void** out) {
    if (out == nullptr) return E_POINTER;
    if (riid == IID_IDynamicEnumProperty) {
        *out = static_cast<IDynamicEnumProperty*>(this);
        AddRef();
        return S_OK;
    }
    return JnUiOPMPlanesProperty::QueryInterface(riid, out);
}

HRESULT JnUiOPMAdjust::GetNumPropertyValues(LONG* count) { return enumCount(count); }
HRESULT JnUiOPMAdjust::GetPropValueName(LONG index, BSTR* name) { return enumName(index, name, 1006, 1005); }
HRESULT JnUiOPMAdjust::GetPropValueData(LONG index, VARIANT* value) { return enumData(index, value); }

bool JnUiOPMAdjust::enabledFor(int kind, const _OpmCache& record, bool inherited) {
    if (!JnUiOPMManager::isAligned(kind) || inherited) return false;
    mReadOnly = !record.connection;
    return true;
}

void JnUiOPMAdjust::valueOf(KvDbEntity*, int, _OpmCache& record, VARIANT& value) {
    value.vt = VT_I4;
    value.lVal = record.adjustTo ? 1 : 0;
}

void JnUiOPMAdjust::change(KvDbEntity* object, const VARIANT& value) {
    JnUiOPMManager* data = JnUiOPMManager::instance();
    _OpmCache& record = data->currentData(object);
    record.adjustTo = isTrue(value);
    // Aligned to a plane, the object sits on it: that plane's offset starts at 0.
    if (record.adjustTo) record.offTop = 0.0;
    else record.offBottom = 0.0;
    data->applyChange(object);
}

// The planes' elevations.
JnUiOPMUpper::JnUiOPMUpper() : JnUiOPMPlanesProperty(kDispId, 1005, 1015, VT_BSTR, 515, true) {}

bool JnUiOPMUpper::enabledFor(int kind, const _OpmCache&, bool inherited) { return !lowerOnly(kind) && !inherited; }

void JnUiOPMUpper::valueOf(KvDbEntity*, int, _OpmCache& record, VARIANT& value) {
    setElevation(value, record.topElevation);
}

JnUiOPMLower::JnUiOPMLower() : JnUiOPMPlanesProperty(kDispId, 1006, 1016, VT_BSTR, 517, true) {}

bool JnUiOPMLower::enabledFor(int, const _OpmCache&, bool inherited) { return !inherited; }

void JnUiOPMLower::valueOf(KvDbEntity*, int, _OpmCache& record, VARIANT& value) {
    setElevation(value, record.bottomElevation);
}

// The offsets. For beams, braces and slabs only the offset from the plane they are aligned to
// counts; the other one shows 0 and cannot be edited.
JnUiOPMOffUp::JnUiOPMOffUp() : JnUiOPMPlanesProperty(kDispId, 1008, 1018, VT_BSTR, 516, false) {}

bool JnUiOPMOffUp::enabledFor(int kind, const _OpmCache& record, bool inherited) {
    if (lowerOnly(kind) || inherited) return false;
    mReadOnly = !record.connection || (JnUiOPMManager::isAligned(kind) && !record.adjustTo);
    return true;
}

void JnUiOPMOffUp::valueOf(KvDbEntity*, int kind, _OpmCache& record, VARIANT& value) {
    setDistance(value, JnUiOPMManager::isAligned(kind) && !record.adjustTo ? 0.0 : record.offTop);
}

namespace {
// A new offset for the object; one that leaves no height is refused and the record keeps the
// old one, so that neither the object nor the class defaults nor a later change take it.
void changeOffset(KvDbEntity* object, const VARIANT& value, double _OpmCache::*offset) {
    double distance = 0.0;
    if (!distanceOf(value, distance)) return;
    JnUiOPMManager* data = JnUiOPMManager::instance();
    _OpmCache& record = data->currentData(object);
    const double old = record.*offset;
    record.*offset = distance;
    if (record.height() > 0.0) data->applyChange(object);
    else record.*offset = old;
}
} // namespace

void JnUiOPMOffUp::change(KvDbEntity* object, const VARIANT& value) { changeOffset(object, value, &_OpmCache::offTop); }

JnUiOPMOffLow::JnUiOPMOffLow() : JnUiOPMPlanesProperty(kDispId, 1007, 1017, VT_BSTR, 518, false) {}

bool JnUiOPMOffLow::enabledFor(int kind, const _OpmCache& record, bool inherited) {
    if (inherited) return false;
    mReadOnly = !record.connection || (JnUiOPMManager::isAligned(kind) && record.adjustTo);
    return true;
}

void JnUiOPMOffLow::valueOf(KvDbEntity*, int kind, _OpmCache& record, VARIANT& value) {
    setDistance(value, JnUiOPMManager::isAligned(kind) && record.adjustTo ? 0.0 : record.offBottom);
}

void JnUiOPMOffLow::change(KvDbEntity* object, const VARIANT& value) {
    changeOffset(object, value, &_OpmCache::offBottom);
}

// The resulting height.
JnUiOPMHeight::JnUiOPMHeight() : JnUiOPMPlanesProperty(kDispId, 1009, 1019, VT_BSTR, 519, true) {}

bool JnUiOPMHeight::enabledFor(int kind, const _OpmCache&, bool inherited) {
    return !JnUiOPMManager::isAligned(kind) && !lowerOnly(kind) && !inherited;
}

void JnUiOPMHeight::valueOf(KvDbEntity*, int, _OpmCache& record, VARIANT& value) {
    setDistance(value, record.height());
}

// ---- the illustration ---------------------------------------------------------------------

JnUiOPMImage::JnUiOPMImage() {
    setDispId(kDispId);
    placeInPalette(this, kDispId, 520);
    setDescription(zeva::planes::text(1019).GetString());
    QzRegistry_ settings(kIllustrationSection, KvDb::kForRead, CString(), false);
    settings.getBool(kIllustrationValue, gShowIllustration, L"1");
    gLatestImage = this;
    mButtonState = gShowIllustration;
    // The bitmaps come from the plug-in's resource module, selected around each load.
    setBitmap(1019, nullptr);
}

JnUiOPMImage::~JnUiOPMImage() {
    if (gLatestImage == this) gLatestImage = nullptr;
}

HRESULT JnUiOPMImage::QueryInterface(REFIID riid, void** out) {
    if (out == nullptr) return E_POINTER;
    if (riid == IID_IKvPiCategorizeProperties) {
        *out = static_cast<IKvPiCategorizeProperties*>(this);
        AddRef();
        return S_OK;
    }
    return JnOPMSketch::QueryInterface(riid, out);
}

HRESULT JnUiOPMImage::GetCurrentValueType(VARTYPE* type) {
    if (type == nullptr) return E_POINTER;
    *type = VT_I4;
    return S_OK;
}

HRESULT JnUiOPMImage::IsPropertyEnabled(IUnknown* object, BOOL* enabled) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    KvAxDocLock lock;
    if (object == nullptr || enabled == nullptr) return E_POINTER;
    *enabled = FALSE;
    PaletteObject opened(object, KvDb::kForRead);
    QelDbEntity* entity = opened.entity();
    if (entity == nullptr) return S_OK;
    *enabled = gShowIllustration && !JnUiOPMManager::instance()->isInherited(entity) ? TRUE : FALSE;
    return S_OK;
}

HRESULT JnUiOPMImage::GetCurrentValueData(IUnknown* object, VARIANT* value) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    KvAxDocLock lock;
    if (object == nullptr || value == nullptr) return E_POINTER;
    {
        PaletteObject opened(object, KvDb::kForRead);
        QelDbEntity* entity = opened.entity();
        if (entity == nullptr) return E_POINTER;
        const KvRxClass* cls = entity->isA();
        if (cls == QelDbWall::desc() || cls == QelDbCurtainWallLayout::desc()) mBitmapId = 1019;
        else if (cls == QelsDbMember::desc())
            mBitmapId = QelsDbMember::cast(entity)->memberType() == QelsDbMember::kColumn ? 1020 : 1022;
        else if (cls == QelDbSlab::desc()) mBitmapId = 1021;
    }
    const bool reload = mBitmapId != gLoadedBitmap;
    gLoadedBitmap = mBitmapId;
    QelRmResourceSwitch resources(kPaletteResources);
    IPictureDisp* picture = nullptr;
    const HRESULT hr = loadImage(mPicture, mBitmapId, &picture, reload);
    if (FAILED(hr)) return hr;
    VariantInit(value);
    value->vt = VT_DISPATCH;
    value->pdispVal = picture; // the reference loadImage handed out
    return S_OK;
}

HRESULT JnUiOPMImage::MapPropertyToCategory(DISPID, PROPCAT* category) {
    if (category == nullptr) return E_POINTER;
    *category = JnUiOPMPlanesProperty::kCategory;
    return S_OK;
}

HRESULT JnUiOPMImage::GetCategoryName(PROPCAT category, LCID, BSTR* name) { return categoryName(category, name); }

bool JnUiOPMImage::illustrationButton(const VARIANT& state, IUnknown* const* objects, long count) {
    gShowIllustration = state.vt == VT_BOOL && state.boolVal == VARIANT_TRUE;
    QzRegistry_ settings(kIllustrationSection, KvDb::kForWrite, CString(), false);
    zeva::remembered(settings.setBool(kIllustrationValue, gShowIllustration));
    if (gLatestImage != nullptr) {
        gLatestImage->mButtonState = gShowIllustration;
        // The palette reads the illustration again for the objects it shows.
        if (count > 0 && objects != nullptr && objects[0] != nullptr)
            if (IDynamicPropertyNotify2* sink = gLatestImage->notifySink()) (void)sink->OnChanged(objects[0]);
    }
    return true;
}

bool JnUiOPMImage::showIllustration() { return gShowIllustration; }

unsigned JnUiOPMImage::loadedBitmap() { return gLoadedBitmap; }

// ---- registration -------------------------------------------------------------------------

namespace zeva::planes {

namespace {
std::wstring className(const KvRxClass* cls, const wchar_t* fallback) { return cls ? cls->name() : fallback; }

std::vector<std::wstring> illustratedClasses() {
    return {className(QelDbWall::desc(), L"QelDbWall"), className(QelsDbMember::desc(), L"QelsDbMember"),
            className(QelDbSlab::desc(), L"QelDbSlab"),
            className(QelDbCurtainWallLayout::desc(), L"QelDbCurtainWallLayout")};
}
} // namespace

void registerPaletteEntries() {
    QelDynamicPropertyRegistry* registry = QelDynamicPropertyRegistry::get(true);
    if (registry == nullptr || !gEntries.empty()) return;
    const std::wstring common = className(QelDbEntity::desc(), L"QelDbEntity");
    const std::vector<std::function<CQelDynamicProperty*()>> values = {
        [] { return new JnUiOPMConn(); },  [] { return new JnUiOPMAdjust(); }, [] { return new JnUiOPMUpper(); },
        [] { return new JnUiOPMLower(); }, [] { return new JnUiOPMOffUp(); },  [] { return new JnUiOPMOffLow(); },
        [] { return new JnUiOPMHeight(); }};
    for (const auto& make : values) {
        CQelDynamicProperty* entry = make();
        gEntries.push_back(entry);
        (void)registry->addProperty(common.c_str(), entry, kEntryFlags);
    }
    CQelDynamicProperty* image = new JnUiOPMImage();
    gEntries.push_back(image);
    for (const std::wstring& name : illustratedClasses()) (void)registry->addProperty(name.c_str(), image, kEntryFlags);
}

void removePaletteEntries() {
    if (QelDynamicPropertyRegistry* registry = QelDynamicPropertyRegistry::get(false)) {
        const std::wstring common = className(QelDbEntity::desc(), L"QelDbEntity");
        for (DISPID id = JnUiOPMConn::kDispId; id <= JnUiOPMHeight::kDispId; ++id)
            (void)registry->removeProperty(common.c_str(), id);
        for (const std::wstring& name : illustratedClasses())
            (void)registry->removeProperty(name.c_str(), JnUiOPMImage::kDispId);
    }
    for (CQelDynamicProperty* entry : gEntries) entry->Release();
    gEntries.clear();
}

} // namespace zeva::planes
