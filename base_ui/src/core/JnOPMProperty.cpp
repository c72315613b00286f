/// \file Palette properties kept in the system's extended data.
#include "ZevaBaseUi/JnOPMProperty.h"

#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzDbXdata.h"
#include "kvbase/codepage.h"
#include "kvcore/KvApDocManager.h"
#include "mfcx/module.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelXObjectUnkPtr.h"

JnOPMProperty::JnOPMProperty() { VariantInit(&mDefault); }

JnOPMProperty::JnOPMProperty(const JnOPMProperty& other)
    : CQelDynamicProperty(other), mKey(other.mKey), mRememberLast(other.mRememberLast) {
    VariantInit(&mDefault);
    (void)VariantCopy(&mDefault, &other.mDefault); // a copy of a plain VARIANT cannot fail here
}

JnOPMProperty& JnOPMProperty::operator=(const JnOPMProperty& other) {
    if (this == &other) return *this;
    CQelDynamicProperty::operator=(other);
    (void)VariantCopy(&mDefault, &other.mDefault);
    mKey = other.mKey;
    mRememberLast = other.mRememberLast;
    return *this;
}

JnOPMProperty::~JnOPMProperty() { VariantClear(&mDefault); }

void JnOPMProperty::registerProperty(const QelRmCString& key, const VARIANT& defaultValue) {
    mKey = key;
    VariantClear(&mDefault);
    mDefault.vt = VT_I4;
    mDefault.lVal = 0;
    (void)VariantCopy(&mDefault, &defaultValue);
}

VARIANT JnOPMProperty::getDefaultVal() {
    VARIANT copy;
    VariantInit(&copy);
    (void)VariantCopy(&copy, &mDefault);
    return copy;
}

bool JnOPMProperty::isStorable(VARTYPE type) {
    return type == VT_I2 || type == VT_I4 || type == VT_R8 || type == VT_BSTR;
}

void JnOPMProperty::openEntity(IUnknown* object, QelDbEntity*& entity, KvDb::OpenMode mode, bool& fromMemory,
                               bool open) {
    if (object == nullptr) return;
    if (!open) {
        QelXObjectUnkPtrBase::close(object, entity, fromMemory);
        return;
    }
    KvDbObject* opened = nullptr;
    // No entity of the framework: nothing to edit.
    (void)QelXObjectUnkPtrBase::open(object, mode, QelDbEntity::desc(), opened, fromMemory);
    entity = static_cast<QelDbEntity*>(opened);
}

bool JnOPMProperty::variantToxData(const VARIANT& value, resbuf* chain) {
    const CString key = mKey;
    switch (value.vt) {
    case VT_I2: return QzDbXdata::writeInt16(chain, key.GetString(), value.iVal);
    case VT_I4: return QzDbXdata::writeInt32(chain, key.GetString(), static_cast<int>(value.lVal));
    case VT_R8: return QzDbXdata::writeDouble(chain, key.GetString(), value.dblVal);
    case VT_BSTR: {
        // Extended data keeps texts in the ANSI code page.
        const std::wstring text = value.bstrVal != nullptr ? value.bstrVal : L"";
        const std::wstring ansi = kv::decodeCodePage(1252, kv::encodeCodePage(1252, text));
        return QzDbXdata::writeString(chain, key.GetString(), ansi.c_str());
    }
    default: return false;
    }
}

void JnOPMProperty::xDataToVariant(const resbuf* chain, VARIANT& value) {
    const CString key = mKey;
    const resbuf* item = QzDbXdata::findValue(chain, key.GetString());
    if (item == nullptr) return;
    switch (item->restype) {
    case 1070:
        VariantClear(&value);
        value.vt = VT_I2;
        value.iVal = item->resval.rint;
        break;
    case 1071:
        VariantClear(&value);
        value.vt = VT_INT;
        value.intVal = static_cast<INT>(item->resval.rlong);
        break;
    case 1040:
        VariantClear(&value);
        value.vt = VT_R8;
        value.dblVal = item->resval.rreal;
        break;
    case 1000:
        VariantClear(&value);
        value.vt = VT_BSTR;
        value.bstrVal = SysAllocString(item->resval.rstring != nullptr ? item->resval.rstring : L"");
        break;
    default: break; // a group code no VARIANT stands for: the output keeps what it had
    }
}

HRESULT JnOPMProperty::GetCurrentValueData(IUnknown* object, VARIANT* value) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (value == nullptr) return E_POINTER;
    KvAxDocLock lock;
    QelDbEntity* entity = nullptr;
    bool fromMemory = false;
    openEntity(object, entity, KvDb::kForWrite, fromMemory, true);
    if (entity == nullptr) return E_FAIL;
    if (entity->database() != nullptr) (void)QzDbUtils::registerQZApp(entity->database()); // setXData needs it
    VariantInit(value);
    resbuf* data = entity->xData(QzDbUtils::qzAppName());
    if (data == nullptr) data = QzDbXdata::createQzChain();
    xDataToVariant(data, *value);
    if (value->vt == VT_EMPTY) {
        // The object has no value yet: it gets the default.
        if (variantToxData(mDefault, data)) (void)entity->setXData(data); // a refused write still reads the default
        (void)VariantCopy(value, &mDefault);
    }
    QzDbXdata::killChain(data);
    openEntity(object, entity, KvDb::kForWrite, fromMemory, false);
    return S_OK;
}

HRESULT JnOPMProperty::SetCurrentValueData(IUnknown* object, const VARIANT value) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // A value extended data cannot keep is refused before anything changes,
    // so that neither the object nor the default take it.
    if (!isStorable(value.vt)) return DISP_E_TYPEMISMATCH;
    KvAxDocLock lock;
    QelDbEntity* entity = nullptr;
    bool fromMemory = false;
    openEntity(object, entity, KvDb::kForWrite, fromMemory, true);
    if (entity == nullptr) return E_FAIL;
    if (entity->database() != nullptr) (void)QzDbUtils::registerQZApp(entity->database());
    resbuf* data = entity->xData(QzDbUtils::qzAppName());
    if (data == nullptr) data = QzDbXdata::createQzChain();
    HRESULT hr = S_OK;
    if (!variantToxData(value, data) || entity->setXData(data) != Korv::eOk) hr = E_FAIL;
    QzDbXdata::killChain(data);
    openEntity(object, entity, KvDb::kForWrite, fromMemory, false);
    if (hr == S_OK && mRememberLast != 0) (void)VariantCopy(&mDefault, &value);
    return hr;
}

HRESULT JnOPMProperty::IsPropertyEnabled(IUnknown*, BOOL* enabled) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (enabled == nullptr) return E_POINTER;
    *enabled = TRUE;
    return S_OK;
}

HRESULT JnOPMProperty::IsPropertyReadOnly(BOOL* readOnly) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (readOnly == nullptr) return E_POINTER;
    *readOnly = FALSE;
    return S_OK;
}
