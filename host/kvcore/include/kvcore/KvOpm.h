#pragma once
// The property palette host: dynamic properties attached to run-time classes by
// name, the objects the palette hands to them, and a headless palette that asks
// the properties exactly as a palette window would (GetCurrentValueData per
// object, IsPropertyReadOnly before a write, IsPropertyEnabled per object).
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kvcom/com.h"
#include "kvdb/KvDbObjectId.h"

class KvDbObject;
class IDynamicPropertyNotify2;

typedef LONG PROPCAT;

// ---- what a dynamic property implements ----------------------------------------

class IDynamicProperty2 : public IUnknown {
public:
    virtual HRESULT GetGUID(GUID* guid) = 0;
    virtual HRESULT GetDisplayName(BSTR* name) = 0;
    virtual HRESULT IsPropertyEnabled(IUnknown* object, BOOL* enabled) = 0;
    virtual HRESULT IsPropertyReadOnly(BOOL* readOnly) = 0;
    virtual HRESULT GetDescription(BSTR* description) = 0;
    virtual HRESULT GetCurrentValueName(BSTR* name) = 0;
    virtual HRESULT GetCurrentValueType(VARTYPE* type) = 0;
    virtual HRESULT GetCurrentValueData(IUnknown* object, VARIANT* value) = 0;
    virtual HRESULT SetCurrentValueData(IUnknown* object, const VARIANT value) = 0;
    virtual HRESULT Connect(IDynamicPropertyNotify2* sink) = 0;
    virtual HRESULT Disconnect() = 0;

protected:
    ~IDynamicProperty2() = default;
};

// The palette's change sink that a property tells about changed values.
class IDynamicPropertyNotify2 : public IUnknown {
public:
    virtual HRESULT OnChanged(IUnknown* object) = 0;
    virtual HRESULT GetCurrentSelectionSet(VARIANT* objects) = 0;

protected:
    ~IDynamicPropertyNotify2() = default;
};

// A property with a list of values (the palette shows a drop-down).
class IDynamicEnumProperty : public IUnknown {
public:
    virtual HRESULT GetNumPropertyValues(LONG* count) = 0;
    virtual HRESULT GetPropValueName(LONG index, BSTR* name) = 0;
    virtual HRESULT GetPropValueData(LONG index, VARIANT* value) = 0;

protected:
    ~IDynamicEnumProperty() = default;
};

// A property edited in a dialog of its own (the palette shows a "…" button).
class IDynamicDialogProperty : public IUnknown {
public:
    virtual HRESULT OpenDialog(IUnknown* object) = 0;

protected:
    ~IDynamicDialogProperty() = default;
};

// The palette's selection, asked of its change sink (IDynamicPropertyNotify2): the objects
// the palette shows properties for, in selection order; each as the palette hands it to
// IsPropertyEnabled.
class IKvPaletteSelection : public IUnknown {
public:
    virtual HRESULT GetCount(LONG* count) = 0;
    // The object at `index` (0-based), with a reference for the caller; E_INVALIDARG outside.
    virtual HRESULT GetItem(LONG index, IUnknown** object) = 0;

protected:
    ~IKvPaletteSelection() = default;
};

// Categories of the palette.
class IKvPiCategorizeProperties : public IUnknown {
public:
    virtual HRESULT MapPropertyToCategory(DISPID id, PROPCAT* category) = 0;
    virtual HRESULT GetCategoryName(PROPCAT category, LCID lcid, BSTR* name) = 0;

protected:
    ~IKvPiCategorizeProperties() = default;
};

// Where a property's row stands in the palette: the weight of its category among the palette's
// categories and its own weight within the category (lower weights first). S_FALSE when the
// property gives no weights.
class IKvDynamicPropertyWeight : public IUnknown {
public:
    virtual HRESULT GetPaletteWeights(long* categoryWeight, long* weight) = 0;

protected:
    ~IKvDynamicPropertyWeight() = default;
};

// How the palette shows a property: a control of its own (a ProgID) and a row
// across the palette's full width with a number of text rows (pictures).
class IKvDynamicPropertyDisplay : public IUnknown {
public:
    virtual HRESULT GetCustomPropertyCtrl(VARIANT id, LCID lcid, BSTR* progId) = 0;
    virtual HRESULT IsFullView(VARIANT id, VARIANT_BOOL* fullView, DWORD* rows) = 0;

protected:
    ~IKvDynamicPropertyDisplay() = default;
};

// Whether the palette may show a property whose selected objects differ as unspecified.
class IKvDynamicPropertyUnspecified : public IUnknown {
public:
    virtual HRESULT IsUnspecifiedAllowed(VARIANT id, VARIANT_BOOL* allowed) = 0;

protected:
    ~IKvDynamicPropertyUnspecified() = default;
};

// ---- what the palette hands to a property as "the object" -------------------------

// {5F3C54C0-49E1-11CF-93D5-0800099EB3B7}: the object's identifier.
class IKvBaseObject : public IUnknown {
public:
    virtual HRESULT GetObjectId(KvDbObjectId* id) = 0;

protected:
    ~IKvBaseObject() = default;
};

// {ADAAAEC4-C7FE-11D5-8D60-0010830243CE}: an object held in memory (not in a
// drawing): handed out and taken back; null for objects of a drawing.
class IKvBaseObject2 : public IUnknown {
public:
    virtual HRESULT GetMemoryObject(KvDbObject** object) = 0;
    virtual HRESULT ReturnMemoryObject(KvDbObject* object) = 0;

protected:
    ~IKvBaseObject2() = default;
};

KV_EXPORT extern const IID IID_IKvBaseObject;
KV_EXPORT extern const IID IID_IKvBaseObject2;
KV_EXPORT extern const IID IID_IDynamicProperty2;
KV_EXPORT extern const IID IID_IDynamicEnumProperty;
KV_EXPORT extern const IID IID_IDynamicDialogProperty;
KV_EXPORT extern const IID IID_IKvPiCategorizeProperties;
KV_EXPORT extern const IID IID_IKvDynamicPropertyDisplay;
KV_EXPORT extern const IID IID_IKvDynamicPropertyUnspecified;
KV_EXPORT extern const IID IID_IKvDynamicPropertyWeight;
KV_EXPORT extern const IID IID_IKvPaletteSelection;

// The automation interfaces of architecture objects that the palette's objects answer for what a
// library registered (kvdb/KvDbAutomation.h): the justification of a wall (0 to 3), of a
// structural member (0 to 9) and of a stair (0 to 2). A value the object refuses answers E_FAIL.
class IKvArchJustification : public IUnknown {
public:
    virtual HRESULT get_Justification(long* value) = 0;
    virtual HRESULT put_Justification(long value) = 0;

protected:
    ~IKvArchJustification() = default;
};
KV_EXPORT extern const IID IID_IQelWallJustification;   // {E8C6E401-BF69-431B-9153-1FF0DEF8F613}
KV_EXPORT extern const IID IID_IQelMemberJustification; // {E8C6E501-BF69-431B-9153-1FF0DEF8F613}
KV_EXPORT extern const IID IID_IQelStairJustification;  // {E8C6E405-BF69-431B-9153-1FF0DEF8F613}

namespace kvopm {

// Attaches a property to a run-time class by name (derived classes see it too);
// the host keeps a reference. False for a null property or an empty name.
KV_EXPORT bool addProperty(const wchar_t* className, IDynamicProperty2* property, LONG flags = 0);
// Detaches the property from the class (the framework's property manager maps
// its dispatch ids to its property objects); false when it was not attached.
KV_EXPORT bool removeProperty(const wchar_t* className, IDynamicProperty2* property);
// Removes every property of the class; at module unload and between tests.
KV_EXPORT void removeAllProperties();
// The properties attached to the class or one of its parents, in the palette's order.
KV_EXPORT std::vector<IDynamicProperty2*> propertiesOf(const wchar_t* className);

// The result of a palette status call.
enum class PaletteStatus {
    kOk = 0,
    kUnknownProperty, // no property of that name for the selection
    kReadOnly,        // IsPropertyReadOnly answered TRUE
    kDisabled,        // IsPropertyEnabled answered FALSE for every selected object
    kWriteFailed,     // SetCurrentValueData failed for an object
    kNoDialog,        // the property has no dialog
};
KV_EXPORT const wchar_t* paletteStatusText(PaletteStatus status);

// What the palette shows in one row.
struct KV_EXPORT PaletteValue {
    bool varies = false;       // the selected objects have different values
    _variant_t value;          // the common value (VT_EMPTY when it varies or nothing is selected)
    std::wstring text() const; // "*VARIES*" or the value as text in the user locale
};

class KV_EXPORT Palette {
public:
    Palette();
    ~Palette();
    Palette(const Palette&) = delete;
    Palette& operator=(const Palette&) = delete;

    // The selection: objects of a drawing, or objects held in memory (not in a
    // drawing; the caller keeps them alive while they are selected).
    void select(const std::vector<KvDbObjectId>& ids);
    void selectMemoryObjects(const std::vector<KvDbObject*>& objects);
    size_t selectionSize() const;

    // Display names of the properties every selected object has, in order.
    std::vector<std::wstring> properties() const;
    // Category names of those properties, first appearance first.
    std::vector<std::wstring> categories() const;
    PaletteValue value(const std::wstring& name) const;
    bool isReadOnly(const std::wstring& name) const;
    // Enabled when every selected object says so.
    bool isEnabled(const std::wstring& name) const;
    // Writes the value to every selected object for which the property is enabled.
    [[nodiscard]] PaletteStatus setValue(const std::wstring& name, const VARIANT& value);
    // (name, data) pairs of an enumerated property; empty for others.
    std::vector<std::pair<std::wstring, _variant_t>> enumValues(const std::wstring& name) const;
    [[nodiscard]] PaletteStatus openDialog(const std::wstring& name);
    // How often properties told the palette about changes since it was made.
    int changeNotifications() const;
    // How a row is shown: the control's ProgID (empty: the palette's own), a
    // row across the full width and its height in text rows (1 otherwise).
    struct Display {
        std::wstring progId;
        bool fullView = false;
        DWORD rows = 1;
        bool unspecifiedAllowed = true;
    };
    Display display(const std::wstring& name) const;

    struct Impl;

private:
    std::unique_ptr<Impl> mImpl;
};

// The palette of the host (what "@palette" in scripts acts on).
KV_EXPORT Palette& hostPalette();

} // namespace kvopm
