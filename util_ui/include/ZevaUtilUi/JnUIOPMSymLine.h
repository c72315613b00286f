#pragma once
/// \file The symbol line's entries of the property palette: Turn, Adjust and Factor, known to
/// the framework's property registry by their dispatch identifiers 67, 68 and 69. Each get and
/// set acts on the one object the palette hands over: a symbol line of a drawing (opened and
/// closed again) or one not yet in a drawing (taken and given back); anything else is left alone.
#include "kvbase/export.h"
#include "qelbase/CQelDynamicProperty.h"

class ZevaDbSymLine;

/// What the three entries share: descriptors, category, the opening of the palette's object.
class KV_EXPORT JnUIOPMSymLineProperty : public CQelDynamicProperty, public IKvPiCategorizeProperties {
public:
    static constexpr PROPCAT kCategory = 10204;
    static constexpr PROPCAT kParentCategory = 10031;
    static constexpr long kCategoryWeight = 275;

    HRESULT QueryInterface(REFIID riid, void** out) override;
    ULONG AddRef() override { return CQelDynamicProperty::AddRef(); }
    ULONG Release() override { return CQelDynamicProperty::Release(); }
    HRESULT IsPropertyEnabled(IUnknown* object, BOOL* enabled) override;
    HRESULT IsPropertyReadOnly(BOOL* readOnly) override;
    HRESULT GetCurrentValueData(IUnknown* object, VARIANT* value) override;
    HRESULT SetCurrentValueData(IUnknown* object, const VARIANT value) override;
    HRESULT MapPropertyToCategory(DISPID id, PROPCAT* category) override;
    HRESULT GetCategoryName(PROPCAT category, LCID lcid, BSTR* name) override;

    /// The name the entry is known by whatever the language ("Turn Pattern" ...).
    const wchar_t* fixedName() const { return mFixedName; }

protected:
    JnUIOPMSymLineProperty(DISPID id, const wchar_t* fixedName, VARTYPE type, unsigned nameText,
                           unsigned descriptionText, long weight);
    ~JnUIOPMSymLineProperty() override = default;

    /// The entry's value of the symbol line.
    virtual void read(ZevaDbSymLine* line, VARIANT* value) = 0;
    /// Sets the value (already of the entry's type) on the symbol line, open for write.
    virtual void write(ZevaDbSymLine* line, const VARIANT& value) = 0;

private:
    const wchar_t* mFixedName;
};

/// Turn and Adjust: two values, 0 (text 1065) for a set flag and 1 (text 1066) for a clear one.
class KV_EXPORT JnUIOPMSymLineFlag : public JnUIOPMSymLineProperty, public IDynamicEnumProperty {
public:
    HRESULT QueryInterface(REFIID riid, void** out) override;
    ULONG AddRef() override { return CQelDynamicProperty::AddRef(); }
    ULONG Release() override { return CQelDynamicProperty::Release(); }
    HRESULT GetNumPropertyValues(LONG* count) override;
    HRESULT GetPropValueName(LONG index, BSTR* name) override;
    HRESULT GetPropValueData(LONG index, VARIANT* value) override;

protected:
    using JnUIOPMSymLineProperty::JnUIOPMSymLineProperty;
    ~JnUIOPMSymLineFlag() override = default;
    virtual bool flag(ZevaDbSymLine* line) = 0;
    virtual void setFlag(ZevaDbSymLine* line, bool on) = 0;
    void read(ZevaDbSymLine* line, VARIANT* value) override;
    void write(ZevaDbSymLine* line, const VARIANT& value) override;
};

class KV_EXPORT JnUIOPMTurn : public JnUIOPMSymLineFlag {
public:
    static constexpr DISPID kDispId = 67;
    /// A new property holding its creator's reference.
    static CQelDynamicProperty* create();

protected:
    JnUIOPMTurn();
    ~JnUIOPMTurn() override;
    bool flag(ZevaDbSymLine* line) override;
    void setFlag(ZevaDbSymLine* line, bool on) override;
};

class KV_EXPORT JnUIOPMAdjust : public JnUIOPMSymLineFlag {
public:
    static constexpr DISPID kDispId = 68;
    static CQelDynamicProperty* create();

protected:
    JnUIOPMAdjust();
    ~JnUIOPMAdjust() override;
    bool flag(ZevaDbSymLine* line) override;
    void setFlag(ZevaDbSymLine* line, bool on) override;
};

class KV_EXPORT JnUIOPMFactor : public JnUIOPMSymLineProperty {
public:
    static constexpr DISPID kDispId = 69;
    static CQelDynamicProperty* create();

protected:
    JnUIOPMFactor();
    ~JnUIOPMFactor() override;
    void read(ZevaDbSymLine* line, VARIANT* value) override;
    /// Only a factor above 0 is taken.
    void write(ZevaDbSymLine* line, const VARIANT& value) override;
};
