// The framework's dynamic-property base.
#include "qelbase/CQelDynamicProperty.h"

#include "qelbase/QelRmCString.h"

namespace {
HRESULT copyText(const std::wstring& text, BSTR* out) {
    if (!out) return E_POINTER;
    *out = SysAllocString(text.c_str());
    return *out ? S_OK : E_OUTOFMEMORY;
}
} // namespace

CQelDynamicProperty::CQelDynamicProperty() = default;

// A copy is a new COM object: one reference, not connected.
CQelDynamicProperty::CQelDynamicProperty(const CQelDynamicProperty& other)
    : IDynamicProperty2(), IKvDynamicPropertyDisplay(), IKvDynamicPropertyUnspecified() {
    copyDescriptors(other);
}

void CQelDynamicProperty::copyDescriptors(const CQelDynamicProperty& other) {
    mGuid = other.mGuid;
    mName = other.mName;
    mDescription = other.mDescription;
    mDispId = other.mDispId;
    mValueType = other.mValueType;
    mEnumerated = other.mEnumerated;
    mDescriptors = other.mDescriptors;
}

CQelDynamicProperty& CQelDynamicProperty::operator=(const CQelDynamicProperty& other) {
    if (this != &other) copyDescriptors(other);
    return *this;
}

CQelDynamicProperty::~CQelDynamicProperty() = default;

HRESULT CQelDynamicProperty::QueryInterface(REFIID riid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (riid == IID_IUnknown || riid == IID_IDynamicProperty2) *out = static_cast<IDynamicProperty2*>(this);
    else if (riid == IID_IKvDynamicPropertyDisplay) *out = static_cast<IKvDynamicPropertyDisplay*>(this);
    else if (riid == IID_IKvDynamicPropertyUnspecified) *out = static_cast<IKvDynamicPropertyUnspecified*>(this);
    else if (riid == IID_IKvDynamicPropertyWeight) *out = static_cast<IKvDynamicPropertyWeight*>(this);
    else return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

ULONG CQelDynamicProperty::AddRef() { return ++mRefs; }

ULONG CQelDynamicProperty::Release() {
    const ULONG r = --mRefs;
    if (r == 0) delete this;
    return r;
}

HRESULT CQelDynamicProperty::GetGUID(GUID* guid) {
    if (!guid) return E_POINTER;
    *guid = mGuid;
    return S_OK;
}

HRESULT CQelDynamicProperty::GetDisplayName(BSTR* name) { return copyText(mName, name); }

namespace {
// Text `id` of the module; empty for no identifier or while the module has none.
std::wstring dynamicPropertyText(const std::wstring& module, UINT id) {
    QelRmCString text;
    if (id == 0 || !text.loadString(module.c_str(), id)) return std::wstring();
    return text.GetString();
}
} // namespace

void CQelDynamicProperty::setNameDescriptor(const wchar_t* module, UINT nameText, DISPID id, PROPCAT category,
                                            UINT categoryNameText) {
    mDescriptors.module = module != nullptr ? module : L"";
    mDescriptors.nameText = nameText;
    mDescriptors.category = category;
    mDescriptors.categoryNameText = categoryNameText;
    mDescriptors.categoryName = dynamicPropertyText(mDescriptors.module, categoryNameText);
    mDispId = id;
    const std::wstring name = dynamicPropertyText(mDescriptors.module, nameText);
    if (!name.empty()) mName = name;
}

void CQelDynamicProperty::setWeightDescriptor(DISPID id, long weight) {
    mDispId = id;
    mDescriptors.weight = weight;
}

void CQelDynamicProperty::setCategoryDescriptor(PROPCAT category, UINT nameText, UINT descriptionText, PROPCAT parent,
                                                long weight) {
    mDescriptors.category = category;
    mDescriptors.categoryNameText = nameText;
    mDescriptors.categoryDescriptionText = descriptionText;
    mDescriptors.categoryName = dynamicPropertyText(mDescriptors.module, nameText);
    mDescriptors.categoryDescription = dynamicPropertyText(mDescriptors.module, descriptionText);
    mDescriptors.categoryParent = parent;
    mDescriptors.categoryWeight = weight;
}

HRESULT CQelDynamicProperty::GetDescription(BSTR* description) { return copyText(mDescription, description); }

HRESULT CQelDynamicProperty::IsPropertyEnabled(IUnknown*, BOOL* enabled) {
    if (!enabled) return E_POINTER;
    *enabled = TRUE;
    return S_OK;
}

HRESULT CQelDynamicProperty::IsPropertyReadOnly(BOOL* readOnly) {
    if (!readOnly) return E_POINTER;
    *readOnly = FALSE;
    return S_OK;
}

HRESULT CQelDynamicProperty::GetCurrentValueName(BSTR* name) {
    if (!name) return E_POINTER;
    *name = nullptr;
    return E_NOTIMPL;
}

HRESULT CQelDynamicProperty::GetCurrentValueType(VARTYPE* type) {
    if (!type) return E_POINTER;
    *type = mValueType;
    return S_OK;
}

HRESULT CQelDynamicProperty::GetCurrentValueData(IUnknown*, VARIANT* value) {
    if (!value) return E_POINTER;
    VariantInit(value);
    return E_NOTIMPL;
}

HRESULT CQelDynamicProperty::SetCurrentValueData(IUnknown*, const VARIANT) { return E_NOTIMPL; }

HRESULT CQelDynamicProperty::Connect(IDynamicPropertyNotify2* sink) {
    mSink = sink;
    return S_OK;
}

HRESULT CQelDynamicProperty::Disconnect() {
    mSink = nullptr;
    return S_OK;
}

HRESULT CQelDynamicProperty::GetCustomPropertyCtrl(VARIANT, LCID, BSTR* progId) {
    if (!progId) return E_POINTER;
    *progId = nullptr;
    return S_FALSE;
}

HRESULT CQelDynamicProperty::IsFullView(VARIANT, VARIANT_BOOL* fullView, DWORD* rows) {
    if (!fullView || !rows) return E_POINTER;
    *fullView = VARIANT_FALSE;
    *rows = 1;
    return S_OK;
}

HRESULT CQelDynamicProperty::IsUnspecifiedAllowed(VARIANT, VARIANT_BOOL* allowed) {
    if (!allowed) return E_POINTER;
    *allowed = VARIANT_TRUE;
    return S_OK;
}

HRESULT CQelDynamicProperty::GetPaletteWeights(long* categoryWeight, long* weight) {
    if (!categoryWeight || !weight) return E_POINTER;
    *categoryWeight = mDescriptors.categoryWeight;
    *weight = mDescriptors.weight;
    return mDescriptors.category == -1 && mDescriptors.weight == 0 ? S_FALSE : S_OK;
}

HRESULT CQelDynamicProperty::describedCategory(PROPCAT* category) const {
    if (!category) return E_POINTER;
    *category = mDescriptors.category;
    return mDescriptors.category == -1 ? S_FALSE : S_OK;
}

HRESULT CQelDynamicProperty::describedCategoryName(PROPCAT category, BSTR* name) const {
    if (!name) return E_POINTER;
    *name = nullptr;
    if (mDescriptors.category == -1 || category != mDescriptors.category) return S_FALSE;
    return copyText(mDescriptors.categoryName, name);
}
