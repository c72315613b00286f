#pragma once
/// \file The planes entries of the property palette: connected or not, aligned to the upper or
/// the lower plane, both planes' elevations, both offsets, the resulting height and an
/// illustration. Every value comes from, and every change goes through, the connection data of
/// JnUiOPMManager. All of them sit in the one category "planes" (10203) in this order.
#include "ZevaBaseUi/JnOPMProperty.h"
#include "ZevaBaseUi/JnOPMSketch.h"
#include "kvbase/export.h"
#include "kvcore/KvOpm.h"

class KvDbEntity;
struct _OpmCache;

/// What the seven value entries share: their descriptors, the category, the object behind the
/// palette's IUnknown and the read-only switch of the editable ones.
class KV_EXPORT JnUiOPMPlanesProperty : public JnOPMProperty, public IKvPiCategorizeProperties {
public:
    static constexpr PROPCAT kCategory = 10203;

    HRESULT QueryInterface(REFIID riid, void** out) override;
    ULONG AddRef() override { return JnOPMProperty::AddRef(); }
    ULONG Release() override { return JnOPMProperty::Release(); }
    HRESULT GetCurrentValueType(VARTYPE* type) override;
    /// The read-only switch as the last enabled-state query left it (always on for the
    /// entries that only show a value).
    HRESULT IsPropertyReadOnly(BOOL* readOnly) override;
    HRESULT IsPropertyEnabled(IUnknown* object, BOOL* enabled) override;
    HRESULT GetCurrentValueData(IUnknown* object, VARIANT* value) override;
    HRESULT SetCurrentValueData(IUnknown* object, const VARIANT value) override;
    HRESULT MapPropertyToCategory(DISPID id, PROPCAT* category) override;
    HRESULT GetCategoryName(PROPCAT category, LCID lcid, BSTR* name) override;

    /// The palette order (513 …).
    long order() const { return mOrder; }

protected:
    JnUiOPMPlanesProperty(DISPID id, unsigned nameText, unsigned descriptionText, VARTYPE type, long order,
                          bool alwaysReadOnly);
    ~JnUiOPMPlanesProperty() override = default;

    /// Enabled for this kind of object (kind of JnUiOPMManager), given its record and whether
    /// its connection is governed by its anchor; may set the read-only switch.
    virtual bool enabledFor(int kind, const _OpmCache& record, bool inherited) = 0;
    /// The value shown for the object (open for read).
    virtual void valueOf(KvDbEntity* object, int kind, _OpmCache& record, VARIANT& value) = 0;
    /// The change for the object (open for write); the base's entries only show values.
    virtual void change(KvDbEntity* object, const VARIANT& value);

    bool mReadOnly = false;

private:
    VARTYPE mType;
    long mOrder;
    bool mAlwaysReadOnly;
};

/// Connected or not (0 text 1011, 1 text 1012); read-only for an object governed by its anchor.
class KV_EXPORT JnUiOPMConn : public JnUiOPMPlanesProperty, public IDynamicEnumProperty {
public:
    static constexpr DISPID kDispId = 59;
    JnUiOPMConn();
    HRESULT QueryInterface(REFIID riid, void** out) override;
    ULONG AddRef() override { return JnOPMProperty::AddRef(); }
    ULONG Release() override { return JnOPMProperty::Release(); }
    HRESULT GetNumPropertyValues(LONG* count) override;
    HRESULT GetPropValueName(LONG index, BSTR* name) override;
    HRESULT GetPropValueData(LONG index, VARIANT* value) override;

protected:
    bool enabledFor(int kind, const _OpmCache& record, bool inherited) override;
    void valueOf(KvDbEntity* object, int kind, _OpmCache& record, VARIANT& value) override;
    void change(KvDbEntity* object, const VARIANT& value) override;
};

/// Aligned to the lower (0) or the upper plane (1): beams, braces and slabs only.
class KV_EXPORT JnUiOPMAdjust : public JnUiOPMPlanesProperty, public IDynamicEnumProperty {
public:
    static constexpr DISPID kDispId = 60;
    JnUiOPMAdjust();
    HRESULT QueryInterface(REFIID riid, void** out) override;
    ULONG AddRef() override { return JnOPMProperty::AddRef(); }
    ULONG Release() override { return JnOPMProperty::Release(); }
    HRESULT GetNumPropertyValues(LONG* count) override;
    HRESULT GetPropValueName(LONG index, BSTR* name) override;
    HRESULT GetPropValueData(LONG index, VARIANT* value) override;

protected:
    bool enabledFor(int kind, const _OpmCache& record, bool inherited) override;
    void valueOf(KvDbEntity* object, int kind, _OpmCache& record, VARIANT& value) override;
    void change(KvDbEntity* object, const VARIANT& value) override;
};

/// The upper plane's elevation, "relative (absolute)".
class KV_EXPORT JnUiOPMUpper : public JnUiOPMPlanesProperty {
public:
    static constexpr DISPID kDispId = 61;
    JnUiOPMUpper();

protected:
    bool enabledFor(int kind, const _OpmCache& record, bool inherited) override;
    void valueOf(KvDbEntity* object, int kind, _OpmCache& record, VARIANT& value) override;
};

/// The lower plane's elevation, "relative (absolute)".
class KV_EXPORT JnUiOPMLower : public JnUiOPMPlanesProperty {
public:
    static constexpr DISPID kDispId = 62;
    JnUiOPMLower();

protected:
    bool enabledFor(int kind, const _OpmCache& record, bool inherited) override;
    void valueOf(KvDbEntity* object, int kind, _OpmCache& record, VARIANT& value) override;
};

/// The offset from the upper plane, an editable distance.
class KV_EXPORT JnUiOPMOffUp : public JnUiOPMPlanesProperty {
public:
    static constexpr DISPID kDispId = 63;
    JnUiOPMOffUp();

protected:
    bool enabledFor(int kind, const _OpmCache& record, bool inherited) override;
    void valueOf(KvDbEntity* object, int kind, _OpmCache& record, VARIANT& value) override;
    void change(KvDbEntity* object, const VARIANT& value) override;
};

/// The offset from the lower plane, an editable distance.
class KV_EXPORT JnUiOPMOffLow : public JnUiOPMPlanesProperty {
public:
    static constexpr DISPID kDispId = 64;
    JnUiOPMOffLow();

protected:
    bool enabledFor(int kind, const _OpmCache& record, bool inherited) override;
    void valueOf(KvDbEntity* object, int kind, _OpmCache& record, VARIANT& value) override;
    void change(KvDbEntity* object, const VARIANT& value) override;
};

/// The resulting height of walls, curtain walls and columns.
class KV_EXPORT JnUiOPMHeight : public JnUiOPMPlanesProperty {
public:
    static constexpr DISPID kDispId = 65;
    JnUiOPMHeight();

protected:
    bool enabledFor(int kind, const _OpmCache& record, bool inherited) override;
    void valueOf(KvDbEntity* object, int kind, _OpmCache& record, VARIANT& value) override;
};

/// The illustration of walls, curtain walls, members and slabs; the user switches it off and on
/// with its button ("Show Illustration" of "Ref_Planes\Dialog").
class KV_EXPORT JnUiOPMImage : public JnOPMSketch, public IKvPiCategorizeProperties {
public:
    static constexpr DISPID kDispId = 66;
    JnUiOPMImage();

    HRESULT QueryInterface(REFIID riid, void** out) override;
    ULONG AddRef() override { return JnOPMSketch::AddRef(); }
    ULONG Release() override { return JnOPMSketch::Release(); }
    HRESULT GetCurrentValueType(VARTYPE* type) override;
    HRESULT IsPropertyEnabled(IUnknown* object, BOOL* enabled) override;
    /// The bitmap of the object's class; it is loaded again only when it is another one.
    HRESULT GetCurrentValueData(IUnknown* object, VARIANT* value) override;
    HRESULT MapPropertyToCategory(DISPID id, PROPCAT* category) override;
    HRESULT GetCategoryName(PROPCAT category, LCID lcid, BSTR* name) override;

    /// The illustration button: on exactly when `state` is VARIANT true; stored at once, and
    /// the palette of the first of `objects` is told that the illustration changed. True.
    static bool illustrationButton(const VARIANT& state, IUnknown* const* objects, long count);
    static bool showIllustration();
    /// The bitmap last loaded (0 before the first).
    static unsigned loadedBitmap();
    /// The button's state as the most recent illustration entry holds it.
    bool buttonState() const { return mButtonState; }

protected:
    ~JnUiOPMImage() override;

private:
    bool mButtonState = true;
};

namespace zeva::planes {
/// Creates the eight entries and adds them to the framework's property registry; nothing when
/// the registry cannot be had.
KV_EXPORT void registerPaletteEntries();
/// Takes them off the registry again and lets them go.
KV_EXPORT void removePaletteEntries();
} // namespace zeva::planes
