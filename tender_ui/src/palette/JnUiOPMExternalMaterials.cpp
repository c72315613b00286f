/// \file The property-palette entry for outside materials.
#include "ZevaGaebExportUi/JnUiOPMExternalMaterials.h"

#include <list>

#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaGaebExportUi/GaebUiTexts.h"
#include "ZevaGaebExportUi/JnUiGaebDialogManager.h"
#include "kvcom/oleauto.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelDynamicPropertyRegistry.h"

KvDbObjectIdArray JnUiOPMExternalMaterials::paletteSelection;

namespace {

JnUiOPMExternalMaterials* gExternalMaterials = nullptr;
constexpr long kPaletteEntryFlags = 7;

// The classes of both object lists of the system, found once per process.
const std::list<KvRxClass*>& systemClasses() {
    static const std::list<KvRxClass*> classes = [] {
        std::list<KvRxClass*> out;
        QzDbDefinesManager::instance().getClassList(0, out, true);
        QzDbDefinesManager::instance().getClassList(1, out, true);
        return out;
    }();
    return classes;
}

bool sameComObject(IUnknown* a, IUnknown* b) {
    if (a == nullptr || b == nullptr) return false;
    IUnknown* ia = nullptr;
    IUnknown* ib = nullptr;
    const bool same = SUCCEEDED(a->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&ia))) &&
                      SUCCEEDED(b->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&ib))) && ia == ib;
    if (ia) ia->Release();
    if (ib) ib->Release();
    return same;
}

KvDbObjectId paletteObjectId(IUnknown* object) {
    KvDbObjectId id;
    IKvBaseObject* base = nullptr;
    if (object != nullptr && SUCCEEDED(object->QueryInterface(IID_IKvBaseObject, reinterpret_cast<void**>(&base)))) {
        (void)base->GetObjectId(&id);
        base->Release();
    }
    return id;
}

// Whether the palette object is one the entry serves: an architecture-framework entity, a
// block reference, or exactly a line, polyline, arc, circle, ellipse or spline.
bool servedObject(const KvDbObjectId& id) {
    KvDbObject* object = nullptr;
    if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) return false;
    const KvRxClass* c = object->isA();
    const bool served = object->isKindOf(QelDbEntity::desc()) || object->isKindOf(KvDbBlockReference::desc()) ||
                        c == KvDbLine::desc() || c == KvDbPolyline::desc() || c == KvDbArc::desc() ||
                        c == KvDbCircle::desc() || c == KvDbEllipse::desc() || c == KvDbSpline::desc();
    object->close();
    return served;
}

bool ofSystemKind(const KvDbObjectId& id) {
    KvDbObject* object = nullptr;
    if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) return false;
    bool kind = false;
    for (KvRxClass* c : systemClasses()) kind = kind || object->isKindOf(c);
    object->close();
    return kind;
}

} // namespace

const wchar_t* JnUiOPMExternalMaterials::dialogLaunchProgId() { return L"QelX.QelPeCtrlDlgLaunch.8.2"; }

JnUiOPMExternalMaterials::JnUiOPMExternalMaterials() {
    setDispId(kDispId);
    setDisplayName(zeva::gaebui::text(10005).GetString());
    setDescription(zeva::gaebui::text(10006).GetString());
}

JnUiOPMExternalMaterials::~JnUiOPMExternalMaterials() = default;

std::vector<std::wstring> JnUiOPMExternalMaterials::entryClassNames() {
    const KvRxClass* entityBase = QelDbEntity::desc();
    return {entityBase != nullptr ? entityBase->name() : L"QelDbEntity",
            L"KvDbBlockReference",
            L"KvDbLine",
            L"KvDbPolyline",
            L"KvDbArc",
            L"KvDbCircle",
            L"KvDbSpline",
            L"KvDbEllipse"};
}

void JnUiOPMExternalMaterials::registerEntry() {
    QelDynamicPropertyRegistry* registry = QelDynamicPropertyRegistry::get(true);
    if (registry == nullptr || gExternalMaterials != nullptr) return;
    gExternalMaterials = new JnUiOPMExternalMaterials();
    for (const std::wstring& name : entryClassNames())
        (void)registry->addProperty(name.c_str(), gExternalMaterials, kPaletteEntryFlags);
}

void JnUiOPMExternalMaterials::removeEntry() {
    if (QelDynamicPropertyRegistry* registry = QelDynamicPropertyRegistry::get(false))
        for (const std::wstring& name : entryClassNames()) (void)registry->removeProperty(name.c_str(), kDispId);
    if (gExternalMaterials != nullptr) gExternalMaterials->Release();
    gExternalMaterials = nullptr;
}

JnUiOPMExternalMaterials* JnUiOPMExternalMaterials::entry() { return gExternalMaterials; }

int JnUiOPMExternalMaterials::launchTenderSheet() {
    (void)JnUiGaebDialogManager::instance()->runTenderSheetForSelection();
    return 1;
}

HRESULT JnUiOPMExternalMaterials::QueryInterface(REFIID riid, void** out) {
    if (out == nullptr) return E_POINTER;
    if (riid == IID_IDynamicDialogProperty) {
        *out = static_cast<IDynamicDialogProperty*>(this);
        AddRef();
        return S_OK;
    }
    return JnOPMProperty::QueryInterface(riid, out);
}

void JnUiOPMExternalMaterials::rebuildPaletteSelection(IKvPaletteSelection& selection) {
    paletteSelection.setLogicalLength(0);
    LONG count = 0;
    (void)selection.GetCount(&count);
    for (LONG i = 0; i < count; ++i) {
        IUnknown* item = nullptr;
        if (FAILED(selection.GetItem(i, &item))) continue;
        const KvDbObjectId id = paletteObjectId(item);
        item->Release();
        if (id.isNull() || id.isErased()) continue;
        if (servedObject(id)) paletteSelection.append(id);
    }
    for (int i = paletteSelection.length() - 1; i >= 0; --i)
        if (!ofSystemKind(paletteSelection[i])) paletteSelection.removeAt(i);
}

HRESULT JnUiOPMExternalMaterials::IsPropertyEnabled(IUnknown* object, BOOL* enabled) {
    if (enabled == nullptr) return E_POINTER;
    if (IDynamicPropertyNotify2* sink = notifySink()) {
        IKvPaletteSelection* selection = nullptr;
        if (SUCCEEDED(sink->QueryInterface(IID_IKvPaletteSelection, reinterpret_cast<void**>(&selection)))) {
            IUnknown* first = nullptr;
            // The list is built for the first object and reused for the others of the selection.
            if (SUCCEEDED(selection->GetItem(0, &first))) {
                if (sameComObject(first, object)) rebuildPaletteSelection(*selection);
                first->Release();
            }
            selection->Release();
        }
    }
    *enabled = paletteSelection.length() > 0 ? TRUE : FALSE;
    return S_OK;
}

HRESULT JnUiOPMExternalMaterials::GetCurrentValueData(IUnknown*, VARIANT* value) {
    if (value == nullptr) return E_POINTER;
    VariantInit(value);
    value->vt = VT_BSTR;
    value->bstrVal = SysAllocString(zeva::gaebui::text(10007).GetString());
    return S_OK;
}

HRESULT JnUiOPMExternalMaterials::SetCurrentValueData(IUnknown*, const VARIANT) { return S_OK; }

HRESULT JnUiOPMExternalMaterials::GetCustomPropertyCtrl(VARIANT, LCID, BSTR* progId) {
    if (progId == nullptr) return E_POINTER;
    *progId = SysAllocString(dialogLaunchProgId());
    return S_OK;
}

HRESULT JnUiOPMExternalMaterials::OpenDialog(IUnknown*) {
    (void)launchTenderSheet();
    return S_OK;
}
