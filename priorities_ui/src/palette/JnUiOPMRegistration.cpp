/// \file The priorities plug-in's palette entries: the table of framework palette controls, and
/// the attachment of the eight entries to their classes.
#include <vector>

#include "ZevaPrioritiesUi/JnUiOPMPriorities.h"
#include "kvcom/oleauto.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelDynamicPropertyRegistry.h"

namespace {

// What the palette does with an entry attached under these flag words (host register).
constexpr long kEverywhere = 7;
constexpr long kInCreationOnly = 2;
constexpr long kDrawingObjects = 5;

struct Attached {
    CQelDynamicProperty* entry;
    std::vector<std::wstring> classes;
};
std::vector<Attached> gAttached; // held until the plug-in unloads
JnUiOPMHook* gHook = nullptr;

// The kinds of the framework's palette controls, in the order their identifiers are built.
const wchar_t* const kControlKinds[] = {L"DlgLaunch", L"Bool",        L"DcFile",  L"Enum",         L"JustifyX",
                                        L"JustifyY",  L"JustifyZ",    L"Layer",   L"LocationFile", L"ObjectViewer",
                                        L"Picture",   L"PictureFile", L"Segment", L"Style"};

std::vector<CString> buildControlIds() {
    std::vector<CString> ids;
    for (const wchar_t* kind : kControlKinds) {
        CString id = L"QelX.QelPeCtrl";
        id += kind;
        id += L".";
        id += L"8.2";
        ids.push_back(id);
    }
    return ids;
}
const std::vector<CString>& controlIds() {
    static const std::vector<CString> ids = buildControlIds();
    return ids;
}

VARIANT shortValue(short v) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I2;
    value.iVal = v;
    return value;
}
VARIANT longValue(long v) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = v;
    return value;
}

// Attaches the entry to each class; an entry that no class takes is released at once.
void attach(QelDynamicPropertyRegistry* registry, CQelDynamicProperty* entry,
            std::initializer_list<const wchar_t*> classes, long flags) {
    Attached record{entry, {}};
    for (const wchar_t* cls : classes)
        if (registry->addProperty(cls, entry, flags)) record.classes.emplace_back(cls);
    if (record.classes.empty()) {
        entry->Release();
        return;
    }
    gAttached.push_back(record);
}

} // namespace

CString zeva::priorities::paletteControlId(const wchar_t* kind) {
    if (kind == nullptr) return CString();
    for (size_t i = 0; i < std::size(kControlKinds); ++i)
        if (wcscmp(kControlKinds[i], kind) == 0) return controlIds()[i];
    return CString();
}

JnUiOPMHook* zeva::priorities::hookEntry() { return gHook; }

void zeva::priorities::registerPaletteEntries() {
    QelDynamicPropertyRegistry* registry = QelDynamicPropertyRegistry::get(true);
    if (registry == nullptr) return;
    const wchar_t* roof = QelDbRoof::desc()->name();
    const wchar_t* opening = QelDbOpeningBase::desc()->name();
    const wchar_t* assembly = QelDbWindowAssembly::desc()->name();
    const wchar_t* geo = QelDbGeo::desc()->name();

    auto* priority = new JnUiOPMPriorityField();
    VARIANT v = shortValue(50);
    priority->registerProperty(L"PRIORITY", v);
    attach(registry, priority, {roof}, kEverywhere);

    auto* umbrella = new JnUiOPMUmbrellaField();
    v = longValue(0);
    umbrella->registerProperty(L"UMBRELA", v);
    attach(registry, umbrella, {roof}, kEverywhere);

    auto* originalSize = new JnUiOPMOriginalSize();
    v = longValue(1);
    originalSize->setDefaultValue(v);
    attach(registry, originalSize, {opening, assembly}, kEverywhere);

    auto* hook = new JnUiOPMHook();
    v = longValue(0);
    hook->registerProperty(L"KBHOOK", v);
    const size_t before = gAttached.size();
    attach(registry, hook, {geo}, kEverywhere);
    if (gAttached.size() > before) gHook = hook;

    auto* currentLayer = new JnUiOPMCurrentLayer();
    v = longValue(1);
    currentLayer->registerProperty(L"CURRENTLAYER", v);
    attach(registry, currentLayer, {geo}, kEverywhere);

    auto* layer = new JnUiOPMLayer();
    v = longValue(0);
    layer->registerProperty(L"CREATIONTIMELAYER", v);
    attach(registry, layer, {geo}, kInCreationOnly);

    attach(registry, new JnUiOPMDispProps(), {geo}, kDrawingObjects);
    attach(registry, new JnUiOPMStyleMgr(), {geo}, kDrawingObjects);
}

void zeva::priorities::removePaletteEntries() {
    if (QelDynamicPropertyRegistry* registry = QelDynamicPropertyRegistry::get(false)) {
        const wchar_t* roof = QelDbRoof::desc()->name();
        const wchar_t* opening = QelDbOpeningBase::desc()->name();
        const wchar_t* assembly = QelDbWindowAssembly::desc()->name();
        const wchar_t* geo = QelDbGeo::desc()->name();
        const std::pair<const wchar_t*, DISPID> order[] = {{roof, JnUiOPMPriorityField::kDispId},
                                                           {roof, JnUiOPMUmbrellaField::kDispId},
                                                           {opening, JnUiOPMOriginalSize::kDispId},
                                                           {assembly, JnUiOPMOriginalSize::kDispId},
                                                           {geo, JnUiOPMHook::kDispId},
                                                           {geo, JnUiOPMCurrentLayer::kDispId},
                                                           {geo, JnUiOPMLayer::kDispId},
                                                           {geo, JnUiOPMDispProps::kDispId},
                                                           {geo, JnUiOPMStyleMgr::kDispId}};
        for (const auto& [cls, id] : order) (void)registry->removeProperty(cls, id);
    }
    gHook = nullptr;
    for (Attached& a : gAttached) a.entry->Release();
    gAttached.clear();
}
