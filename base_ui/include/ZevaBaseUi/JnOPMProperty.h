#pragma once
/// \file A property-palette entry whose value the system keeps per object in its
/// extended data ("ZintarelXData", one keyed value per property). An object
/// without a value gets the default written into it the first time the palette
/// reads it. The deriving plug-in creates the COM object, registers it with the
/// host for the class it extends and sets key and default (registerProperty).
#include "kvdb/KvDbObject.h"
#include "kvdb/resbuf.h"
#include "qelbase/CQelDynamicProperty.h"
#include "qelbase/QelRmCString.h"

class QelDbEntity;

class KV_EXPORT JnOPMProperty : public CQelDynamicProperty {
public:
    JnOPMProperty();
    JnOPMProperty(const JnOPMProperty& other);
    JnOPMProperty& operator=(const JnOPMProperty& other);

    /// Sets the key and replaces the default by a copy of `defaultValue`.
    void registerProperty(const QelRmCString& key, const VARIANT& defaultValue);
    QelRmCString getClassName() const { return mKey; }
    /// A copy of the default value; the caller owns it.
    virtual VARIANT getDefaultVal();
    /// While set (the start), every value written also becomes the default.
    void setRememberLastValue(bool remember) { mRememberLast = remember ? 1 : 0; }
    bool rememberLastValue() const { return mRememberLast != 0; }

    /// The value under the key; the default (written into the object) when it
    /// has none. E_FAIL when the palette's object is no entity.
    HRESULT GetCurrentValueData(IUnknown* object, VARIANT* value) override;
    /// Stores VT_I2, VT_I4, VT_R8 and VT_BSTR values; any other type answers
    /// DISP_E_TYPEMISMATCH and changes neither the object nor the default.
    HRESULT SetCurrentValueData(IUnknown* object, const VARIANT value) override;
    HRESULT IsPropertyEnabled(IUnknown* object, BOOL* enabled) override;
    HRESULT IsPropertyReadOnly(BOOL* readOnly) override;

    /// Whether a VARIANT of this type can be kept in extended data.
    static bool isStorable(VARTYPE type);

protected:
    ~JnOPMProperty() override;
    /// Opens (`open`) or hands back the entity behind the palette's object: an
    /// object held in memory is taken and returned through the palette (and
    /// never closed), one of a drawing is opened by its identifier and closed.
    void openEntity(IUnknown* object, QelDbEntity*& entity, KvDb::OpenMode mode, bool& fromMemory, bool open);
    /// Writes `value` under the key into the chain (changing an existing value
    /// item in place, else appending key and value). False for a type that
    /// cannot be stored.
    bool variantToxData(const VARIANT& value, resbuf* chain);
    /// The value under the key into `value`; unchanged when there is none or
    /// it has a group code that maps to no VARIANT.
    void xDataToVariant(const resbuf* chain, VARIANT& value);

private:
    VARIANT mDefault;
    QelRmCString mKey;
    int mRememberLast = 1;
};
