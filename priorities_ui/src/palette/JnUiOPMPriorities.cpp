/// \file The frame the plug-in's palette entries share, and the priority and umbrella entries of
/// roofs.
#include "ZevaPrioritiesUi/JnUiOPMPriorities.h"

#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaPrioritiesUi/ZevaUiAppPriorities.h"
#include "kvcom/oleauto.h"
#include "kvcore/KvApDocManager.h"
#include "mfcx/CDialog.h"
#include "qelbase/QelDbGeo.h"

namespace {

const wchar_t* const kTextModule = L"ZevaPrioritiesUi";
constexpr PROPCAT kParentCategory = 10031;

BSTR textOf(UINT id) { return SysAllocString(zeva::priorities::text(id).GetString()); }

// Each value operation looks the service up when it runs: a kept pointer would outlive a
// priorities database that unloads.

bool integerOf(const VARIANT& value, VARTYPE type, VARIANT& out) {
    VariantInit(&out);
    return SUCCEEDED(VariantChangeType(&out, &value, 0, type));
}

} // namespace

// ---- the shared frame ---------------------------------------------------------------------

JnUiOPMEntry::JnUiOPMEntry(const Row& row) : mYesNo(row.yesNo), mType(row.type) {
    setDisplayName(row.fallbackName);
    setNameDescriptor(kTextModule, row.nameText, row.id, row.category, row.categoryText);
    setWeightDescriptor(row.id, row.weight);
    setCategoryDescriptor(row.category, row.categoryText, row.categoryText, kParentCategory, row.categoryWeight);
    if (row.descriptionText != 0) setDescription(zeva::priorities::text(row.descriptionText).GetString());
}

HRESULT JnUiOPMEntry::QueryInterface(REFIID riid, void** out) {
    if (out == nullptr) return E_POINTER;
    if (riid == IID_IKvPiCategorizeProperties) {
        *out = static_cast<IKvPiCategorizeProperties*>(this);
        AddRef();
        return S_OK;
    }
    if (mYesNo && riid == IID_IDynamicEnumProperty) {
        *out = static_cast<IDynamicEnumProperty*>(this);
        AddRef();
        return S_OK;
    }
    return JnOPMProperty::QueryInterface(riid, out);
}

HRESULT JnUiOPMEntry::GetCurrentValueType(VARTYPE* type) {
    if (type == nullptr) return E_POINTER;
    *type = mType;
    return S_OK;
}

// The palette asks each entry about itself, whatever identifier it passes.
HRESULT JnUiOPMEntry::MapPropertyToCategory(DISPID /*id*/, PROPCAT* category) { return describedCategory(category); }

HRESULT JnUiOPMEntry::GetCategoryName(PROPCAT category, LCID /*lcid*/, BSTR* name) {
    return describedCategoryName(category, name);
}

HRESULT JnUiOPMEntry::GetNumPropertyValues(LONG* count) {
    if (count == nullptr) return E_POINTER;
    *count = 2;
    return S_OK;
}

HRESULT JnUiOPMEntry::GetPropValueName(LONG index, BSTR* name) {
    if (name == nullptr) return E_POINTER;
    *name = textOf(index == 0 ? 8003 : 8004);
    return S_OK;
}

HRESULT JnUiOPMEntry::GetPropValueData(LONG index, VARIANT* value) {
    if (value == nullptr) return E_POINTER;
    if (index > 1) return E_FAIL;
    VariantInit(value);
    value->vt = VT_I4;
    value->lVal = index;
    return S_OK;
}

// ---- priority -----------------------------------------------------------------------------

JnUiOPMPriorityField::JnUiOPMPriorityField()
    : JnUiOPMEntry({kDispId, VT_I2, 8001, 0, L"Custom property", -12, 21487, 513, 513, false}) {}

HRESULT JnUiOPMPriorityField::GetCurrentValueData(IUnknown* object, VARIANT* value) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (value == nullptr) return E_POINTER;
    KvAxDocLock lock;
    Opened opened(*this, object, KvDb::kForRead);
    if (opened.entity() == nullptr) return S_OK;
    ZevaIfPriorities* service = queryIfPriorities();
    const unsigned short priority = service != nullptr ? service->objPriority(opened.entity()) : 0;
    VariantInit(value);
    value->vt = VT_I2;
    value->iVal = static_cast<short>(priority);
    return S_OK;
}

HRESULT JnUiOPMPriorityField::SetCurrentValueData(IUnknown* object, const VARIANT value) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    KvAxDocLock lock;
    Opened opened(*this, object, KvDb::kForWrite);
    if (opened.entity() == nullptr) return S_OK;
    VARIANT number;
    if (!integerOf(value, VT_I2, number)) {
        // Text that is no 16-bit whole number ("abc", 1e20) is refused as the style dialogs'
        // priority field refuses it; the priority stays.
        (void)AfxMessageBox(mfcx::wholeNumberMessage(), MB_ICONEXCLAMATION);
        return S_OK;
    }
    // The palette's typed -30 means 30; -32768 has no positive 16-bit form and stays as it is,
    // stored as the unsigned 32768.
    if (number.iVal < 0) number.iVal = static_cast<short>(-number.iVal);
    if (ZevaIfPriorities* service = queryIfPriorities())
        (void)service->setObjPriority(opened.entity(), static_cast<unsigned short>(number.iVal));
    rememberDefault(number);
    return S_OK;
}

// ---- umbrella -----------------------------------------------------------------------------

JnUiOPMUmbrellaField::JnUiOPMUmbrellaField()
    : JnUiOPMEntry({kDispId, VT_I4, 8002, 0, L"Custom property", -12, 21487, 514, 514, true}) {}

HRESULT JnUiOPMUmbrellaField::GetCurrentValueData(IUnknown* object, VARIANT* value) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (value == nullptr) return E_POINTER;
    KvAxDocLock lock;
    Opened opened(*this, object, KvDb::kForRead);
    if (opened.entity() == nullptr) return S_OK;
    ZevaIfPriorities* service = queryIfPriorities();
    const bool umbrella = service != nullptr && service->hasUmbrella(opened.entity());
    VariantInit(value);
    value->vt = VT_I4;
    value->lVal = umbrella ? 0 : 1;
    return S_OK;
}

HRESULT JnUiOPMUmbrellaField::SetCurrentValueData(IUnknown* object, const VARIANT value) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    KvAxDocLock lock;
    // The service upgrades the object to write itself.
    Opened opened(*this, object, KvDb::kForRead);
    if (opened.entity() == nullptr) return S_OK;
    VARIANT number;
    if (!integerOf(value, VT_I4, number)) return S_OK;
    if (ZevaIfPriorities* service = queryIfPriorities())
        (void)service->setHasUmbrella(opened.entity(), number.lVal <= 0);
    rememberDefault(value);
    return S_OK;
}
