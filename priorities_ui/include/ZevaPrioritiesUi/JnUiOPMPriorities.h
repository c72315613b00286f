#pragma once
/// \file The priorities plug-in's entries of the property palette. Each entry is known to the
/// framework's property registry by its dispatch identifier; two pairs share an identifier on
/// different classes (the roof's priority and the building objects' current layer, the roof's
/// umbrella and the keyboard hook).
#include "ZevaBaseUi/JnOPMProperty.h"
#include "kvwin/user.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelXObjectUnkPtr.h"

/// What the plug-in's entries share: their row (name, category and weights), their value
/// type, the opening of the palette's object and, for the yes/no entries, the two values
/// 0 (text 8003) and 1 (text 8004).
class KV_EXPORT JnUiOPMEntry : public JnOPMProperty, public IKvPiCategorizeProperties, public IDynamicEnumProperty {
public:
    struct Row {
        DISPID id;
        VARTYPE type;
        UINT nameText;
        UINT descriptionText; // 0: none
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
    /// creation is used in place and handed back, one of a drawing is opened (for write with its
    /// document locked) and closed.
    class Opened : public QelXObjectUnkPtr<QelDbEntity> {
    public:
        Opened(JnUiOPMEntry& /*entry*/, IUnknown* object, KvDb::OpenMode mode) : QelXObjectUnkPtr(object, mode) {}
        QelDbEntity* entity() const { return object(); }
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
};

/// Whether a profile-shaped door, window, opening or window assembly takes its profile's size
/// (0: yes); the choice is kept per object class in the user's settings.
class KV_EXPORT JnUiOPMOriginalSize : public JnUiOPMEntry {
public:
    static constexpr DISPID kDispId = 58;
    JnUiOPMOriginalSize();
    ~JnUiOPMOriginalSize() override;
    /// The value shown while nothing is stored for the class.
    void setDefaultValue(const VARIANT& value);
    /// Enabled for a profile-shaped object outside a grid cell; the first time it meets an
    /// object it keeps the object's sizes, which a later choice of 1 restores.
    HRESULT IsPropertyEnabled(IUnknown* object, BOOL* enabled) override;
    /// With 0 for the class, the object takes its profile's extents as width and height.
    HRESULT GetCurrentValueData(IUnknown* object, VARIANT* value) override;
    /// Stores the choice for the object's class; 1 gives the object its kept sizes back.
    HRESULT SetCurrentValueData(IUnknown* object, const VARIANT value) override;

private:
    // Which object the kept sizes belong to: an object of a drawing by its identifier (an
    // address may be reused by the next object), one in creation by its palette object, on
    // which a reference is held.
    struct CacheKey {
        KvDbObjectId id;
        IUnknown* inCreation = nullptr;
    };
    bool isCached(IUnknown* object, const QelDbEntity* entity) const;
    void cacheFor(IUnknown* object, const QelDbEntity* entity, double width, double height, double depth);
    void restoreCachedSizes(QelDbEntity* entity) const;

    CacheKey mCached;
    double mWidth = 0.0, mHeight = 0.0, mDepth = 0.0;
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

/// What the two buttons share: the framework's dialog-launch control, and the palette's press
/// of the button running the button's dialog.
class KV_EXPORT JnUiOPMButton : public JnUiOPMEntry, public IDynamicDialogProperty {
public:
    explicit JnUiOPMButton(const Row& row) : JnUiOPMEntry(row) {}
    HRESULT QueryInterface(REFIID riid, void** out) override;
    ULONG AddRef() override { return JnUiOPMEntry::AddRef(); }
    ULONG Release() override { return JnUiOPMEntry::Release(); }
    HRESULT SetCurrentValueData(IUnknown* object, const VARIANT value) override;
    HRESULT GetCustomPropertyCtrl(VARIANT id, LCID lcid, BSTR* progId) override;
    /// Runs the button's dialog; S_OK.
    HRESULT OpenDialog(IUnknown* object) override;

protected:
    virtual int showDialog() = 0;
};

/// A button that opens the display-properties dialog of the selected objects.
class KV_EXPORT JnUiOPMDispProps : public JnUiOPMButton {
public:
    static constexpr DISPID kDispId = 56;
    JnUiOPMDispProps();
    /// Text 8009 (the button's caption); nothing of the object is stored.
    HRESULT GetCurrentValueData(IUnknown* object, VARIANT* value) override;
    /// Architecture entities other than the areas module's objects; gathers the selection the
    /// dialog will show.
    HRESULT IsPropertyEnabled(IUnknown* object, BOOL* enabled) override;

protected:
    int showDialog() override;
};

/// A button that opens the style manager at the selected object's style.
class KV_EXPORT JnUiOPMStyleMgr : public JnUiOPMButton {
public:
    static constexpr DISPID kDispId = 57;
    JnUiOPMStyleMgr();
    /// Text 8010 (the button's caption); remembers the object's style and its kind in the
    /// style manager's catalogue.
    HRESULT GetCurrentValueData(IUnknown* object, VARIANT* value) override;
    /// One object with a style the catalogue has a kind for, of no excluded class.
    HRESULT IsPropertyEnabled(IUnknown* object, BOOL* enabled) override;

protected:
    int showDialog() override;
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
/// The display-properties button's dialog: the host's dialog for the architecture entities of
/// the palette's selection (as gathered by the button's last enabling test); 1.
KV_EXPORT int showDisplayPropsDialog();
/// The style-manager button's dialog: the style manager at the remembered style; 0 while two
/// or more objects are selected, 1 otherwise (also when nothing could be shown).
KV_EXPORT int showStyleManager();
} // namespace zeva::priorities
