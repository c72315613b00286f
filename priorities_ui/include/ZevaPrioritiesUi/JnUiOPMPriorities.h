#pragma once
/// \file The priorities plug-in's entries of the property palette. Each entry is known to the
/// framework's property registry by its dispatch identifier; two pairs share an identifier on
/// different classes (the roof's priority and the building objects' current layer, the roof's
/// umbrella and the keyboard hook).
#include "ZevaBaseUi/JnOPMProperty.h"

/// The display priority of a roof (key "PRIORITY", default 50).
class KV_EXPORT JnUiOPMPriorityField : public JnOPMProperty {
public:
    static constexpr DISPID kDispId = 53;
    JnUiOPMPriorityField();
};

/// The umbrella flag of a roof (key "UMBRELA", default 0).
class KV_EXPORT JnUiOPMUmbrellaField : public JnOPMProperty {
public:
    static constexpr DISPID kDispId = 54;
    JnUiOPMUmbrellaField();
};

/// Whether a profile-shaped door, window, opening or window assembly takes its profile's size.
class KV_EXPORT JnUiOPMOriginalSize : public JnOPMProperty {
public:
    static constexpr DISPID kDispId = 58;
    JnUiOPMOriginalSize();
    /// The value shown while nothing is stored for the class.
    void setDefaultValue(const VARIANT& value);
};

/// The palette's record of the object an add command is creating, for the keyboard hook; the
/// palette never shows it (key "KBHOOK").
class KV_EXPORT JnUiOPMHook : public JnOPMProperty {
public:
    static constexpr DISPID kDispId = 54;
    JnUiOPMHook();
};

/// Whether a building object lies on the current layer (key "CURRENTLAYER").
class KV_EXPORT JnUiOPMCurrentLayer : public JnOPMProperty {
public:
    static constexpr DISPID kDispId = 53;
    JnUiOPMCurrentLayer();
};

/// The layer an object in creation is put on (key "CREATIONTIMELAYER").
class KV_EXPORT JnUiOPMLayer : public JnOPMProperty {
public:
    static constexpr DISPID kDispId = 55;
    JnUiOPMLayer();
};

/// A button that opens the display-properties dialog of the selected objects.
class KV_EXPORT JnUiOPMDispProps : public JnOPMProperty {
public:
    static constexpr DISPID kDispId = 56;
    JnUiOPMDispProps();
};

/// A button that opens the style manager at the selected object's style.
class KV_EXPORT JnUiOPMStyleMgr : public JnOPMProperty {
public:
    static constexpr DISPID kDispId = 57;
    JnUiOPMStyleMgr();
};

namespace zeva::priorities {
/// Creates the entries and attaches them to their classes (nothing without the framework's
/// property registry); an entry that cannot be attached is dropped.
KV_EXPORT void registerPaletteEntries();
/// Takes the entries off their classes and releases them.
KV_EXPORT void removePaletteEntries();
/// The keyboard-hook entry while it is attached; null otherwise.
KV_EXPORT JnUiOPMHook* hookEntry();
/// The programmatic identifier of the framework's palette control of `kind` ("Layer",
/// "DlgLaunch", ...): "QelX.QelPeCtrl<kind>.8.2"; empty for a kind the table lacks.
KV_EXPORT CString paletteControlId(const wchar_t* kind);
} // namespace zeva::priorities
