#pragma once
/// \file The priorities plug-in's entries of the property palette. Each entry is known to the
/// framework's property registry by its dispatch identifier; two pairs share an identifier on
/// different classes (the roof's priority and the building objects' current layer, the roof's
/// umbrella and the keyboard hook).
#include "ZevaBaseUi/JnOPMProperty.h"
#include "kvwin/user.h"

/// What the plug-in's entries share: their row (name, category and weights), their value
/// type, the opening of the palette's object and, for the yes/no entries, the two values
/// 0 (text 8003) and 1 (text 8004).
class KV_EXPORT JnUiOPMEntry : public JnOPMProperty, public IKvPiCategorizeProperties, public IDynamicEnumProperty {
public:
    struct Row {
        DISPID id;
        VARTYPE type;
        UINT nameText;
        UINT descriptionText;  // 0: none
        const wchar_t* fallbackName;
        PROPCAT category;
        UINT categoryText;
        long weight;
        long categoryWeight;
        bool yesNo;
    };
    explicit JnUiOPMEntry(const Row& row);

    HRESULT QueryInterface(REFIID riid, void** out) override;
    ULONG AddRef() override { return JnOPMProperty::AddRef(); }
    ULONG Release() override { return JnOPMProperty::Release(); }
    HRESULT GetCurrentValueType(VARTYPE* type) override;

    HRESULT MapPropertyToCategory(DISPID id, PROPCAT* category) override;
    HRESULT GetCategoryName(PROPCAT category, LCID lcid, BSTR* name) override;

    HRESULT GetNumPropertyValues(LONG* count) override;
    HRESULT GetPropValueName(LONG index, BSTR* name) override;
    HRESULT GetPropValueData(LONG index, VARIANT* value) override;

protected:
    /// The architecture entity behind the palette's object, open for the scope: an object in
    /// creation is used in place and handed back, one of a drawing is opened and closed.
    class Opened {
    public:
        Opened(JnUiOPMEntry& entry, IUnknown* object, KvDb::OpenMode mode);
        ~Opened();
        Opened(const Opened&) = delete;
        Opened& operator=(const Opened&) = delete;
        QelDbEntity* entity() const { return mEntity; }
        bool inCreation() const { return mFromMemory; }

    private:
        JnUiOPMEntry& mEntry;
        IUnknown* mObject;
        QelDbEntity* mEntity = nullptr;
        bool mFromMemory = false;
    };
    /// The default becomes a copy of `value`.
    void rememberDefault(const VARIANT& value) { registerProperty(getClassName(), value); }

private:
    bool mYesNo;
    VARTYPE mType;
};

/// The display priority of a roof (key "PRIORITY", default 50).
class KV_EXPORT JnUiOPMPriorityField : public JnUiOPMEntry {
public:
    static constexpr DISPID kDispId = 53;
    JnUiOPMPriorityField();
    /// The roof's priority as a 16-bit integer (bit for bit: 65535 shows as -1); 0 without the
    /// priorities database.
    HRESULT GetCurrentValueData(IUnknown* object, VARIANT* value) override;
    /// A negative number is stored negated; the value becomes the default.
    HRESULT SetCurrentValueData(IUnknown* object, const VARIANT value) override;
    HRESULT IsPropertyEnabled(IUnknown* object, BOOL* enabled) override;
};

/// The umbrella flag of a roof (key "UMBRELA", default 0).
class KV_EXPORT JnUiOPMUmbrellaField : public JnUiOPMEntry {
public:
    static constexpr DISPID kDispId = 54;
    JnUiOPMUmbrellaField();
    /// 0 while the roof has the umbrella flag, 1 while not (1 without the priorities database).
    HRESULT GetCurrentValueData(IUnknown* object, VARIANT* value) override;
    /// 0 or less sets the flag, more clears it; the value becomes the default.
    HRESULT SetCurrentValueData(IUnknown* object, const VARIANT value) override;
    HRESULT IsPropertyEnabled(IUnknown* object, BOOL* enabled) override;
};

/// Whether a profile-shaped door, window, opening or window assembly takes its profile's size.
class KV_EXPORT JnUiOPMOriginalSize : public JnUiOPMEntry {
public:
    static constexpr DISPID kDispId = 58;
    JnUiOPMOriginalSize();
    /// The value shown while nothing is stored for the class.
    void setDefaultValue(const VARIANT& value);
    /// Until profile-shaped openings are sized here the entry stays disabled and its value is
    /// the default; nothing of the object is read or written.
    HRESULT IsPropertyEnabled(IUnknown* object, BOOL* enabled) override;
    HRESULT GetCurrentValueData(IUnknown* object, VARIANT* value) override;
    HRESULT SetCurrentValueData(IUnknown* object, const VARIANT value) override;
};

/// The palette's record of the object an add command is creating, for the keyboard hook; the
/// palette never shows it (key "KBHOOK").
class KV_EXPORT JnUiOPMHook : public JnUiOPMEntry {
public:
    static constexpr DISPID kDispId = 54;
    JnUiOPMHook();
    ~JnUiOPMHook() override;
    /// Always disabled; records the object and whether it is still being created.
    HRESULT IsPropertyEnabled(IUnknown* object, BOOL* enabled) override;
    /// Tells the palette's change sink about the object.
    HRESULT SetCurrentValueData(IUnknown* object, const VARIANT value) override;
    bool inCreation() const { return mInCreation; }
    /// The object the palette last asked about (a reference is held while it is recorded).
    IUnknown* lastObject() const { return mLast; }
    /// Lets the palette show the record's change (the sink's change notification).
    void refreshPalette();

private:
    IUnknown* mLast = nullptr;
    bool mInCreation = false;
};

/// Whether a building object lies on the current layer (key "CURRENTLAYER").
class KV_EXPORT JnUiOPMCurrentLayer : public JnUiOPMEntry {
public:
    static constexpr DISPID kDispId = 53;
    JnUiOPMCurrentLayer();
    /// 0 on the current layer, 1 otherwise; right after a choice of 1 the next read says 1.
    HRESULT GetCurrentValueData(IUnknown* object, VARIANT* value) override;
    /// 0 moves the object onto the current layer.
    HRESULT SetCurrentValueData(IUnknown* object, const VARIANT value) override;

private:
    bool mJustSet = false;
};

/// The layer an object in creation is put on (key "CREATIONTIMELAYER").
class KV_EXPORT JnUiOPMLayer : public JnUiOPMEntry {
public:
    static constexpr DISPID kDispId = 55;
    JnUiOPMLayer();
    /// The object's layer name.
    HRESULT GetCurrentValueData(IUnknown* object, VARIANT* value) override;
    /// Moves the object onto the named layer.
    HRESULT SetCurrentValueData(IUnknown* object, const VARIANT value) override;
    /// The framework's layer control.
    HRESULT GetCustomPropertyCtrl(VARIANT id, LCID lcid, BSTR* progId) override;
};

/// A button that opens the display-properties dialog of the selected objects.
class KV_EXPORT JnUiOPMDispProps : public JnUiOPMEntry {
public:
    static constexpr DISPID kDispId = 56;
    JnUiOPMDispProps();
    /// Text 8009 (the button's caption); nothing of the object is stored.
    HRESULT GetCurrentValueData(IUnknown* object, VARIANT* value) override;
    HRESULT SetCurrentValueData(IUnknown* object, const VARIANT value) override;
    /// Architecture entities other than the areas module's objects.
    HRESULT IsPropertyEnabled(IUnknown* object, BOOL* enabled) override;
    HRESULT GetCustomPropertyCtrl(VARIANT id, LCID lcid, BSTR* progId) override;
};

/// A button that opens the style manager at the selected object's style.
class KV_EXPORT JnUiOPMStyleMgr : public JnUiOPMEntry {
public:
    static constexpr DISPID kDispId = 57;
    JnUiOPMStyleMgr();
    /// Text 8010 (the button's caption); nothing of the object is stored.
    HRESULT GetCurrentValueData(IUnknown* object, VARIANT* value) override;
    HRESULT SetCurrentValueData(IUnknown* object, const VARIANT value) override;
    /// Disabled until the style manager's catalogue is reached from here.
    HRESULT IsPropertyEnabled(IUnknown* object, BOOL* enabled) override;
    HRESULT GetCustomPropertyCtrl(VARIANT id, LCID lcid, BSTR* progId) override;
};

namespace zeva::priorities {
/// Creates the entries and attaches them to their classes (nothing without the framework's
/// property registry); an entry that cannot be attached is dropped.
KV_EXPORT void registerPaletteEntries();
/// Takes the entries off their classes and releases them.
KV_EXPORT void removePaletteEntries();
/// The keyboard-hook entry while it is attached; null otherwise.
KV_EXPORT JnUiOPMHook* hookEntry();
/// The key filter the plug-in installs in the host: F1 during the system's commands opens its
/// help, Insert during an add command cycles the justification of the object being created.
/// True when it handled the message.
KV_EXPORT bool filterKeyMessage(MSG* message);
/// The slab justification the next Insert continues from (3 at load, 4: read it again).
KV_EXPORT int slabJustificationState();
KV_EXPORT void setSlabJustificationState(int state);
/// The programmatic identifier of the framework's palette control of `kind` ("Layer",
/// "DlgLaunch", ...): "QelX.QelPeCtrl<kind>.8.2"; empty for a kind the table lacks.
KV_EXPORT CString paletteControlId(const wchar_t* kind);
} // namespace zeva::priorities
