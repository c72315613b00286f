#pragma once
/// \file The property-palette entry for outside materials: a fixed text and a button that
/// opens the tender sheet for the objects selected in the palette. Enabled while the
/// palette selection holds an object of the system's object kinds.
#include "ZevaBaseUi/JnOPMProperty.h"
#include "kvbase/export.h"
#include "kvcore/KvOpm.h"
#include "kvdb/KvDbObjectId.h"

class KV_EXPORT JnUiOPMExternalMaterials : public JnOPMProperty, public IDynamicDialogProperty {
public:
    /// The dispatch identifier of the entry, also used to remove it again.
    static constexpr DISPID kDispId = 71;
    /// The ProgID of the palette control that launches the dialog.
    static const wchar_t* dialogLaunchProgId();

    JnUiOPMExternalMaterials();

    /// The palette selection last asked for (the objects of the system's kinds).
    static KvDbObjectIdArray paletteSelection;
    /// Creates the entry and adds it to the framework's property registry for the eight
    /// classes (flags 7); nothing when the registry cannot be had.
    static void registerEntry();
    /// Takes the entry off the eight classes again (dispatch identifier 71) and lets it go.
    static void removeEntry();
    /// The entry registered now; null before registerEntry and after removeEntry.
    static JnUiOPMExternalMaterials* entry();
    /// The eight classes the entry is registered for, in order.
    static std::vector<std::wstring> entryClassNames();
    /// The button's procedure: the tender sheet for the palette selection; 1.
    static int launchTenderSheet();

    HRESULT QueryInterface(REFIID riid, void** out) override;
    ULONG AddRef() override { return JnOPMProperty::AddRef(); }
    ULONG Release() override { return JnOPMProperty::Release(); }
    /// Rebuilds the palette selection when asked for its first object; enabled when it is not empty.
    HRESULT IsPropertyEnabled(IUnknown* object, BOOL* enabled) override;
    /// Text 10007 of the plug-in.
    HRESULT GetCurrentValueData(IUnknown* object, VARIANT* value) override;
    /// Accepts any value and changes nothing.
    HRESULT SetCurrentValueData(IUnknown* object, const VARIANT value) override;
    HRESULT GetCustomPropertyCtrl(VARIANT id, LCID lcid, BSTR* progId) override;
    HRESULT OpenDialog(IUnknown* object) override;

protected:
    ~JnUiOPMExternalMaterials() override;

private:
    static void rebuildPaletteSelection(IKvPaletteSelection& selection);
};
