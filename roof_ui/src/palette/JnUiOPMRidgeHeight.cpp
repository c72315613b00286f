/// \file The ridge-height entry of roofs in the property palette.
#include "ZevaRoofUi/JnUiOPMRidgeHeight.h"

#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaRoofDb/JnDbCompRoofManager.h"
#include "qelarch/QelDbRoof.h"

JnUiOPMRidgeHeight::JnUiOPMRidgeHeight() {
    setDispId(kDispId);
    setPropertyValueType(VT_BSTR);
    setDisplayName(L"Custom property");
    setNameDescriptor(L"ZevaRoofUi", 1025, kDispId, 10017, 1026);
    setWeightDescriptor(kDispId, 0x4000002);
    setCategoryDescriptor(10017, 1026, 1027, 10031, 352);
    setDescription(QelRmCString(L"ZevaRoofUi", 1028).GetString());
}

HRESULT JnUiOPMRidgeHeight::IsPropertyEnabled(IUnknown*, BOOL* enabled) {
    if (enabled == nullptr) return E_POINTER;
    *enabled = TRUE;
    return S_OK;
}

HRESULT JnUiOPMRidgeHeight::IsPropertyReadOnly(BOOL* readOnly) {
    if (readOnly == nullptr) return E_POINTER;
    *readOnly = TRUE;
    return S_OK;
}

HRESULT JnUiOPMRidgeHeight::GetCurrentValueData(IUnknown* object, VARIANT* value) {
    if (value == nullptr) return E_POINTER;
    CString text(L"UNKNOW");
    QelDbEntity* entity = nullptr;
    bool fromMemory = false;
    openEntity(object, entity, KvDb::kForRead, fromMemory, true);
    // Only the host roof itself: classes derived from it have no ridge of this kind.
    if (entity != nullptr && entity->isA() == QelDbRoof::desc()) {
        double height = 0.0;
        if (JnDbCompRoofManager::instance().getRoofRidge(static_cast<const QelDbRoof*>(entity), height) != Korv::eOk)
            height = 0.0;
        (void)QzUiUtils::distToString(height, text, -1, -1);
    }
    if (entity != nullptr) openEntity(object, entity, KvDb::kForRead, fromMemory, false);
    VariantInit(value);
    value->vt = VT_BSTR;
    value->bstrVal = SysAllocString(text.GetString());
    return S_OK;
}
