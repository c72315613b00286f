#pragma once
// The architecture framework's base of dynamic properties: a COM object that
// answers every call the property palette makes. Deriving properties override
// the value calls (and whatever else they show differently); the base answers
// the others: its GUID, display name and description as set, value type
// VT_EMPTY (the value decides), no value name, enabled and writable, the
// palette's own control in one row, unspecified values allowed, and it keeps
// the palette's change sink while connected.
#include <string>

#include "kvcore/KvOpm.h"

class KV_EXPORT CQelDynamicProperty : public IDynamicProperty2,
                                      public IKvDynamicPropertyDisplay,
                                      public IKvDynamicPropertyUnspecified,
                                      public IKvDynamicPropertyWeight {
public:
    CQelDynamicProperty();
    CQelDynamicProperty(const CQelDynamicProperty& other);
    CQelDynamicProperty& operator=(const CQelDynamicProperty& other);

    // IUnknown: the object starts with one reference, its creator's.
    HRESULT QueryInterface(REFIID riid, void** out) override;
    ULONG AddRef() override;
    ULONG Release() override;

    // IDynamicProperty2.
    HRESULT GetGUID(GUID* guid) override;
    HRESULT GetDisplayName(BSTR* name) override;
    HRESULT IsPropertyEnabled(IUnknown* object, BOOL* enabled) override;
    HRESULT IsPropertyReadOnly(BOOL* readOnly) override;
    HRESULT GetDescription(BSTR* description) override;
    HRESULT GetCurrentValueName(BSTR* name) override;
    HRESULT GetCurrentValueType(VARTYPE* type) override;
    HRESULT GetCurrentValueData(IUnknown* object, VARIANT* value) override;
    HRESULT SetCurrentValueData(IUnknown* object, const VARIANT value) override;
    HRESULT Connect(IDynamicPropertyNotify2* sink) override;
    HRESULT Disconnect() override;

    // IKvDynamicPropertyDisplay: the palette's own control (S_FALSE), one row.
    HRESULT GetCustomPropertyCtrl(VARIANT id, LCID lcid, BSTR* progId) override;
    HRESULT IsFullView(VARIANT id, VARIANT_BOOL* fullView, DWORD* rows) override;
    // IKvDynamicPropertyUnspecified: allowed.
    HRESULT IsUnspecifiedAllowed(VARIANT id, VARIANT_BOOL* allowed) override;
    // IKvDynamicPropertyWeight: the category's and the property's weight from the descriptors
    // (S_FALSE while neither a category nor a weight is set).
    HRESULT GetPaletteWeights(long* categoryWeight, long* weight) override;
    // The answers of the category interface from the descriptors, for deriving properties that
    // hand out IKvPiCategorizeProperties: S_FALSE while no category is set.
    HRESULT describedCategory(PROPCAT* category) const;
    HRESULT describedCategoryName(PROPCAT category, BSTR* name) const;

    void setGUID(const GUID& guid) { mGuid = guid; }
    void setDisplayName(const wchar_t* name) { mName = name ? name : L""; }
    void setDescription(const wchar_t* text) { mDescription = text ? text : L""; }
    // The dispatch identifier the framework's property registry knows the property by (-1 none).
    void setDispId(DISPID id) { mDispId = id; }
    DISPID dispId() const { return mDispId; }
    // The value type the palette is told (VT_EMPTY until set: the value decides).
    void setPropertyValueType(VARTYPE type) { mValueType = type; }
    VARTYPE propertyValueType() const { return mValueType; }
    // The property's order among the class's properties (0 until set).
    void setPropertyOrder(long order) { mDescriptors.order = order; }
    long propertyOrder() const { return mDescriptors.order; }
    // Whether the property offers a list of values (a deriving property that hands out
    // IDynamicEnumProperty sets it); off by default.
    void setPropertyEnumerated(bool on) { mEnumerated = on; }
    bool propertyEnumerated() const { return mEnumerated; }
    // The palette's change sink while connected (not owned); null otherwise.
    IDynamicPropertyNotify2* notifySink() const { return mSink; }

    // What a property tells the palette about its row, one set for every property: the name (a
    // text of the resource module, the fallback display name while the module has none), its
    // weight in its category and its order, and its category with the category's texts (looked
    // up in the same module when set; empty while the module has none), its parent category and
    // its weight among the parent's. No category (-1) until one is set.
    struct Descriptors {
        std::wstring module;
        UINT nameText = 0;
        long weight = 0;
        long order = 0;
        PROPCAT category = -1;
        UINT categoryNameText = 0;
        UINT categoryDescriptionText = 0;
        std::wstring categoryName;
        std::wstring categoryDescription;
        PROPCAT categoryParent = -1;
        long categoryWeight = 0;
    };
    void setNameDescriptor(const wchar_t* module, UINT nameText, DISPID id, PROPCAT category, UINT categoryNameText);
    void setWeightDescriptor(DISPID id, long weight);
    void setCategoryDescriptor(PROPCAT category, UINT nameText, UINT descriptionText, PROPCAT parent, long weight);
    const Descriptors& descriptors() const { return mDescriptors; }

protected:
    virtual ~CQelDynamicProperty();

private:
    void copyDescriptors(const CQelDynamicProperty& other);
    ULONG mRefs = 1;
    GUID mGuid = {};
    std::wstring mName;
    std::wstring mDescription;
    IDynamicPropertyNotify2* mSink = nullptr;
    DISPID mDispId = -1;
    Descriptors mDescriptors;
    VARTYPE mValueType = VT_EMPTY;
    bool mEnumerated = false;
};
