/// \file The symbol line's palette entries. The value the palette hands over is converted to the
/// entry's own type first, so a text typed for Factor is read as the number it spells; a value
/// that does not convert changes nothing.
#include "ZevaUtilUi/JnUIOPMSymLine.h"

#include "ZevaUtilDb/ZevaDbSymLine.h"
#include "commands/ZevaUtilUiModule.h"
#include "kvcore/KvApDocManager.h"
#include "kvdb/KvDbObject.h"
#include "mfcx/module.h"

namespace {

CString uiText(unsigned id) { return zeva::utilui::text(id); }

// The category's name and description.
constexpr unsigned kCategoryText = 1064;

// The entity behind the palette's object: one handed out in memory (given back afterwards) or
// one of a drawing opened for write (closed afterwards).
class PaletteEntity {
public:
    explicit PaletteEntity(IUnknown* object) {
        if (object == nullptr) return;
        void* memory = nullptr;
        void* stored = nullptr;
        if (FAILED(object->QueryInterface(IID_IKvBaseObject2, &memory)) || memory == nullptr) return;
        mMemory = static_cast<IKvBaseObject2*>(memory);
        if (FAILED(object->QueryInterface(IID_IKvBaseObject, &stored)) || stored == nullptr) return;
        mStored = static_cast<IKvBaseObject*>(stored);
        KvDbObject* handed = nullptr;
        if (SUCCEEDED(mMemory->GetMemoryObject(&handed)) && handed != nullptr) {
            mObject = handed;
            mHandedOut = true;
            return;
        }
        KvDbObjectId id;
        if (FAILED(mStored->GetObjectId(&id)) || id.isNull()) return;
        KvDbObject* opened = nullptr;
        if (kvdbOpenObject(opened, id, KvDb::kForWrite) == Korv::eOk) mObject = opened;
    }
    ~PaletteEntity() {
        if (mObject != nullptr) {
            if (mHandedOut) (void)mMemory->ReturnMemoryObject(mObject);
            else mObject->close();
        }
        if (mStored != nullptr) mStored->Release();
        if (mMemory != nullptr) mMemory->Release();
    }
    PaletteEntity(const PaletteEntity&) = delete;
    PaletteEntity& operator=(const PaletteEntity&) = delete;

    /// The symbol line, when the object is exactly one (a derived class does not count).
    ZevaDbSymLine* symLine() const {
        return mObject != nullptr && mObject->isA() == ZevaDbSymLine::desc() ? static_cast<ZevaDbSymLine*>(mObject)
                                                                             : nullptr;
    }

private:
    IKvBaseObject2* mMemory = nullptr;
    IKvBaseObject* mStored = nullptr;
    KvDbObject* mObject = nullptr;
    bool mHandedOut = false;
};

} // namespace

JnUIOPMSymLineProperty::JnUIOPMSymLineProperty(DISPID id, const wchar_t* fixedName, VARTYPE type, unsigned nameText,
                                               unsigned descriptionText, long weight)
    : mFixedName(fixedName) {
    setPropertyValueType(type);
    setNameDescriptor(zeva::utilui::kModuleName, nameText, id, kCategory, kCategoryText);
    setWeightDescriptor(id, weight);
    setCategoryDescriptor(kCategory, kCategoryText, kCategoryText, kParentCategory, kCategoryWeight);
    setDescription(uiText(descriptionText).GetString());
}

HRESULT JnUIOPMSymLineProperty::QueryInterface(REFIID riid, void** out) {
    if (out == nullptr) return E_POINTER;
    if (riid == IID_IKvPiCategorizeProperties) {
        *out = static_cast<IKvPiCategorizeProperties*>(this);
        AddRef();
        return S_OK;
    }
    return CQelDynamicProperty::QueryInterface(riid, out);
}

HRESULT JnUIOPMSymLineProperty::IsPropertyEnabled(IUnknown*, BOOL* enabled) {
    if (enabled == nullptr) return E_POINTER;
    *enabled = TRUE;
    return S_OK;
}

HRESULT JnUIOPMSymLineProperty::IsPropertyReadOnly(BOOL* readOnly) {
    if (readOnly == nullptr) return E_POINTER;
    *readOnly = FALSE;
    return S_OK;
}

HRESULT JnUIOPMSymLineProperty::GetCurrentValueData(IUnknown* object, VARIANT* value) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    KvAxDocLock lock;
    PaletteEntity entity(object);
    if (ZevaDbSymLine* line = entity.symLine(); line != nullptr && value != nullptr) read(line, value);
    return S_OK;
}

HRESULT JnUIOPMSymLineProperty::SetCurrentValueData(IUnknown* object, const VARIANT value) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    KvAxDocLock lock;
    PaletteEntity entity(object);
    ZevaDbSymLine* line = entity.symLine();
    if (line == nullptr) return S_OK;
    VARIANT typed;
    VariantInit(&typed);
    if (SUCCEEDED(VariantChangeType(&typed, const_cast<VARIANT*>(&value), 0, propertyValueType()))) write(line, typed);
    VariantClear(&typed);
    return S_OK;
}

HRESULT JnUIOPMSymLineProperty::MapPropertyToCategory(DISPID, PROPCAT* category) { return describedCategory(category); }

HRESULT JnUIOPMSymLineProperty::GetCategoryName(PROPCAT category, LCID, BSTR* name) {
    return describedCategoryName(category, name);
}

HRESULT JnUIOPMSymLineFlag::QueryInterface(REFIID riid, void** out) {
    if (out == nullptr) return E_POINTER;
    if (riid == IID_IDynamicEnumProperty) {
        *out = static_cast<IDynamicEnumProperty*>(this);
        AddRef();
        return S_OK;
    }
    return JnUIOPMSymLineProperty::QueryInterface(riid, out);
}

HRESULT JnUIOPMSymLineFlag::GetNumPropertyValues(LONG* count) {
    if (count == nullptr) return E_POINTER;
    *count = 2;
    return S_OK;
}

HRESULT JnUIOPMSymLineFlag::GetPropValueName(LONG index, BSTR* name) {
    if (name == nullptr) return E_POINTER;
    *name = SysAllocString(uiText(index == 0 ? 1065 : 1066).GetString());
    return *name != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT JnUIOPMSymLineFlag::GetPropValueData(LONG index, VARIANT* value) {
    if (value == nullptr) return E_POINTER;
    if (index < 0 || index >= 2) return E_FAIL;
    VariantInit(value);
    value->vt = VT_I4;
    value->lVal = index;
    return S_OK;
}

// 0 stands for a set flag, 1 for a clear one.
void JnUIOPMSymLineFlag::read(ZevaDbSymLine* line, VARIANT* value) {
    VariantClear(value);
    value->vt = VT_I4;
    value->lVal = flag(line) ? 0 : 1;
}

void JnUIOPMSymLineFlag::write(ZevaDbSymLine* line, const VARIANT& value) {
    setFlag(line, value.lVal != 1);
    line->recordGraphicsModified(true);
}

JnUIOPMTurn::JnUIOPMTurn() : JnUIOPMSymLineFlag(kDispId, L"Turn Pattern", VT_I4, 1062, 1063, 20) {
    setPropertyEnumerated(true);
}
JnUIOPMTurn::~JnUIOPMTurn() = default;
CQelDynamicProperty* JnUIOPMTurn::create() { return new JnUIOPMTurn(); }
bool JnUIOPMTurn::flag(ZevaDbSymLine* line) { return line->getTurn(); }
void JnUIOPMTurn::setFlag(ZevaDbSymLine* line, bool on) { line->setTurn(on); }

JnUIOPMAdjust::JnUIOPMAdjust() : JnUIOPMSymLineFlag(kDispId, L"Adjust Pattern", VT_I4, 1067, 1068, 15) {
    setPropertyEnumerated(true);
}
JnUIOPMAdjust::~JnUIOPMAdjust() = default;
CQelDynamicProperty* JnUIOPMAdjust::create() { return new JnUIOPMAdjust(); }
bool JnUIOPMAdjust::flag(ZevaDbSymLine* line) { return line->getAdjust(); }
void JnUIOPMAdjust::setFlag(ZevaDbSymLine* line, bool on) { line->setAdjust(on); }

JnUIOPMFactor::JnUIOPMFactor() : JnUIOPMSymLineProperty(kDispId, L"Grow Factor", VT_R8, 1069, 1070, 10) {}
JnUIOPMFactor::~JnUIOPMFactor() = default;
CQelDynamicProperty* JnUIOPMFactor::create() { return new JnUIOPMFactor(); }

void JnUIOPMFactor::read(ZevaDbSymLine* line, VARIANT* value) {
    VariantClear(value);
    value->vt = VT_R8;
    value->dblVal = line->getFactor();
}

void JnUIOPMFactor::write(ZevaDbSymLine* line, const VARIANT& value) {
    if (!(value.dblVal > 0)) return;
    line->setFactor(value.dblVal);
    line->recordGraphicsModified(true);
}
