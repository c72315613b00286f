/// \file The display-properties, style-manager and original-size entries.
#include <cmath>
#include <vector>

#include "ZevaBaseDb/QzDbGeometryUtils.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaPrioritiesUi/JnUiOPMPriorities.h"
#include "ZevaPrioritiesUi/ZevaUiAppPriorities.h"
#include "kvcom/oleauto.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdFrame.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbTransactionManager.h"
#include "kvrx/KvRxObject.h"
#include "kvui/HostSheets.h"
#include "qelarch/QelDbProfileDef.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelDbGeo.h"

namespace {

// The palette's selection as the display-properties button last gathered it.
std::vector<KvDbObjectId> gDispPropsSelection;
// The style-manager button's view of the palette: how many objects are selected, and the style
// (with its kind in the manager's catalogue) of the object it last showed.
long gStyleMgrSelectionCount = 0;
KvDbObjectId gStyleMgrStyle;
const kvui::StyleManager::StyleKind* gStyleMgrKind = nullptr;

const wchar_t* const kAreasClasses[] = {L"ZevaDbQuantityId", L"ZevaDbSurfaceId", L"ZevaDbAreaRoom",
                                        L"ZevaDbRoomGroup",  L"ZevaDbFloorArea", L"ZevaDbVB"};
// Objects the style manager has no page for: cameras, roofs, plain openings, grids, section
// lines, mass groups and the system's own objects.
const wchar_t* const kNoStyleManagerClasses[] = {
    L"KvDbCamera",       L"QelDbRoof",           L"QelDbOpening",    L"QelDbLayoutGrid2d", L"QelDbLayoutGrid3d",
    L"QelDbBdgElevLine", L"QelDbBdgSectionLine", L"QelDbMassGroup",  L"ZevaDbQuantityId",  L"ZevaDbSurfaceId",
    L"ZevaDbAreaRoom",   L"ZevaDbRoomGroup",     L"ZevaDbFloorArea", L"ZevaDbVB",          L"ZevaDbRoofWindow"};

const wchar_t* const kOriginalSizeSection = L"OPM\\Use Original size";

HRESULT captionValue(UINT id, VARIANT* value) {
    if (value == nullptr) return E_POINTER;
    VariantInit(value);
    value->vt = VT_BSTR;
    value->bstrVal = SysAllocString(zeva::priorities::text(id).GetString());
    return S_OK;
}

// A class whose module is not loaded excludes nothing.
template <size_t N>
bool isOfListedClass(const KvRxObject* object, const wchar_t* const (&names)[N]) {
    for (const wchar_t* name : names) {
        KvRxClass* cls = kvrxFindKvRxClass(name);
        if (cls != nullptr && object->isKindOf(cls)) return true;
    }
    return false;
}

// The palette's selection through its change sink; empty without one.
std::vector<IUnknown*> paletteSelection(IDynamicPropertyNotify2* sink) {
    std::vector<IUnknown*> objects;
    IKvPaletteSelection* selection = nullptr;
    if (sink == nullptr ||
        FAILED(sink->QueryInterface(IID_IKvPaletteSelection, reinterpret_cast<void**>(&selection))) ||
        selection == nullptr)
        return objects;
    LONG count = 0;
    if (SUCCEEDED(selection->GetCount(&count)))
        for (LONG i = 0; i < count; ++i) {
            IUnknown* object = nullptr;
            if (SUCCEEDED(selection->GetItem(i, &object)) && object != nullptr) objects.push_back(object);
        }
    selection->Release();
    return objects;
}

void releaseAll(std::vector<IUnknown*>& objects) {
    for (IUnknown* object : objects) object->Release();
    objects.clear();
}

// The first kind of the catalogue for the object's class or its style's class.
const kvui::StyleManager::StyleKind* catalogueKind(const KvRxObject* object, KvDbObjectId style) {
    std::wstring styleClass;
    if (!style.isNull()) {
        KvDbObjectPointer<KvDbObject> opened(style, KvDb::kForRead);
        if (opened.openStatus() == Korv::eOk) styleClass = opened->isA()->name();
    }
    const std::wstring objectClass = object->isA()->name();
    for (const kvui::StyleManager::CatalogueEntry& entry : kvui::StyleManager::catalogue()) {
        const bool matches =
            entry.objectClass == objectClass || (!styleClass.empty() && entry.styleClass == styleClass);
        if (matches && entry.kind != nullptr) return entry.kind;
    }
    return nullptr;
}

KvDbObjectId styleOf(const QelDbEntity* entity) {
    const QelDbGeo* geo = QelDbGeo::cast(entity);
    return geo != nullptr ? geo->styleId() : KvDbObjectId();
}

// Placed by an anchor other than the one of a grid cell (a door or window in a curtain wall or
// assembly cell keeps the cell's size).
bool anchoredOutsideACell(const QelDbGeo* geo) {
    return !geo->anchorId().isNull() && !QzDbGeometryUtils::isInfillEntity(geo);
}

// The profile-shape code (13) and profile of an object: an opening's own, a door's or window's
// from its style, an assembly's from its style. -1 and null when there is none to read.
struct ShapeOf {
    int kind = -1;
    KvDbObjectId profile;
};

ShapeOf shapeOf(const QelDbEntity* entity) {
    ShapeOf shape;
    if (entity->isA() == QelDbOpening::desc()) {
        const auto* opening = static_cast<const QelDbOpening*>(entity);
        shape.kind = opening->ownShapeType();
        shape.profile = opening->ownProfileId();
    } else if (QelDbWindow::cast(entity) != nullptr || QelDbDoor::cast(entity) != nullptr) {
        // A door's style or a window's style, whichever the object has.
        KvDbObjectPointer<QelDbStyle> style(styleOf(entity), KvDb::kForRead);
        const QelDbFramedOpeningStyle* framed = QelDbWindowStyle::cast(style.object());
        if (framed == nullptr) framed = QelDbDoorStyle::cast(style.object());
        if (framed != nullptr) {
            shape.kind = framed->shapeType();
            shape.profile = framed->profileId();
        }
    } else if (entity->isA() == QelDbWindowAssembly::desc()) {
        KvDbObjectPointer<QelDbWindowAssemblyStyle> style(styleOf(entity), KvDb::kForRead);
        if (style.openStatus() == Korv::eOk) {
            shape.kind = style->shapeType();
            shape.profile = style->profileId();
        }
    }
    return shape;
}

// The extents of a profile definition's profile; false for a definition that does not open or
// a profile that is invalid or has no ring.
bool profileSize(KvDbObjectId id, double& width, double& height) {
    if (id.isNull()) return false;
    KvDbObjectPointer<QelDbProfileDef> def(id, KvDb::kForRead);
    if (def.openStatus() != Korv::eOk) return false;
    QelGeProfile profile = def->profile();
    if (profile.numRings() < 1 || !profile.isValid()) return false;
    profile.update();
    KvGePoint2d lo, hi;
    profile.getExtents(lo, hi);
    width = std::fabs(hi.x - lo.x);
    height = std::fabs(hi.y - lo.y);
    return true;
}

long settingFor(const QelDbEntity* entity) {
    QzRegistry_ settings(CString(kOriginalSizeSection), KvDb::kForRead, CString(), true);
    long value = 0;
    settings.getLong(entity->isA()->name(), value, CString(L"0"));
    return value;
}

VARIANT longVariant(long v) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = v;
    return value;
}

} // namespace

// ---- the shared button frame --------------------------------------------------------------

HRESULT JnUiOPMButton::QueryInterface(REFIID riid, void** out) {
    if (out == nullptr) return E_POINTER;
    if (riid == IID_IDynamicDialogProperty) {
        *out = static_cast<IDynamicDialogProperty*>(this);
        AddRef();
        return S_OK;
    }
    return JnUiOPMEntry::QueryInterface(riid, out);
}

HRESULT JnUiOPMButton::SetCurrentValueData(IUnknown* /*object*/, const VARIANT /*value*/) { return S_OK; }

HRESULT JnUiOPMButton::GetCustomPropertyCtrl(VARIANT /*id*/, LCID /*lcid*/, BSTR* progId) {
    if (progId == nullptr) return E_POINTER;
    *progId = SysAllocString(zeva::priorities::paletteControlId(L"DlgLaunch").GetString());
    return S_OK;
}

HRESULT JnUiOPMButton::OpenDialog(IUnknown* /*object*/) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    (void)showDialog();
    return S_OK;
}

// ---- display properties -------------------------------------------------------------------

JnUiOPMDispProps::JnUiOPMDispProps()
    : JnUiOPMButton({kDispId, VT_I4, 8008, 8013, L"Custom property", -12, 21487, 787, 787, false}) {}

HRESULT JnUiOPMDispProps::GetCurrentValueData(IUnknown* /*object*/, VARIANT* value) {
    return captionValue(8009, value);
}

HRESULT JnUiOPMDispProps::IsPropertyEnabled(IUnknown* object, BOOL* enabled) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (enabled == nullptr) return E_POINTER;
    gDispPropsSelection.clear();
    std::vector<IUnknown*> selection = paletteSelection(notifySink());
    for (IUnknown* selected : selection) {
        Opened opened(*this, selected, KvDb::kForRead);
        if (opened.entity() != nullptr) gDispPropsSelection.push_back(opened.entity()->objectId());
    }
    releaseAll(selection);
    Opened opened(*this, object, KvDb::kForRead);
    *enabled = opened.entity() != nullptr && !isOfListedClass(opened.entity(), kAreasClasses) ? TRUE : FALSE;
    return S_OK;
}

int JnUiOPMDispProps::showDialog() { return zeva::priorities::showDisplayPropsDialog(); }

int zeva::priorities::showDisplayPropsDialog() {
    auto* dialog = new kvui::DisplayPropertiesDialog(kvedGetKorvFrame(), gDispPropsSelection);
    (void)dialog->DoModal();
    delete dialog;
    return 1;
}

// ---- style manager ------------------------------------------------------------------------

JnUiOPMStyleMgr::JnUiOPMStyleMgr()
    : JnUiOPMButton({kDispId, VT_BSTR, 8007, 8012, L"Custom property", -12, 21487, 786, 786, false}) {}

HRESULT JnUiOPMStyleMgr::GetCurrentValueData(IUnknown* object, VARIANT* value) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const HRESULT hr = captionValue(8010, value);
    if (FAILED(hr)) return hr;
    Opened opened(*this, object, KvDb::kForRead);
    if (opened.entity() == nullptr) return S_OK;
    gStyleMgrKind = nullptr;
    gStyleMgrStyle = styleOf(opened.entity());
    if (!gStyleMgrStyle.isNull()) gStyleMgrKind = catalogueKind(opened.entity(), gStyleMgrStyle);
    return S_OK;
}

HRESULT JnUiOPMStyleMgr::IsPropertyEnabled(IUnknown* object, BOOL* enabled) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (enabled == nullptr) return E_POINTER;
    *enabled = FALSE;
    std::vector<IUnknown*> selection = paletteSelection(notifySink());
    gStyleMgrSelectionCount = static_cast<long>(selection.size());
    releaseAll(selection);
    Opened opened(*this, object, KvDb::kForRead);
    if (opened.entity() == nullptr) return S_OK;
    const KvDbObjectId style = styleOf(opened.entity());
    if (gStyleMgrSelectionCount > 1 || style.isNull() || isOfListedClass(opened.entity(), kNoStyleManagerClasses))
        return S_OK;
    *enabled = catalogueKind(opened.entity(), style) != nullptr ? TRUE : FALSE;
    return S_OK;
}

int JnUiOPMStyleMgr::showDialog() { return zeva::priorities::showStyleManager(); }

int zeva::priorities::showStyleManager() {
    if (gStyleMgrSelectionCount >= 2) return 0;
    KvAxDocLock lock;
    KvDbDatabase* db = nullptr;
    if (KvApDocument* doc = KvApDocManager::instance().curDocument()) db = doc->database();
    KvDbTransactionManager* transactions = db != nullptr ? db->transactionManager() : nullptr;
    if (transactions != nullptr) (void)transactions->startTransaction();
    if (kvui::StyleManager::isAvailable() && !gStyleMgrStyle.isNull() && gStyleMgrStyle.isValid() &&
        gStyleMgrKind != nullptr)
        (void)kvui::StyleManager::openAtKind(gStyleMgrKind, {gStyleMgrStyle}, kvedGetKorvFrame());
    if (transactions != nullptr) (void)transactions->endTransaction();
    return 1;
}

// ---- original size ------------------------------------------------------------------------

JnUiOPMOriginalSize::JnUiOPMOriginalSize()
    : JnUiOPMEntry({kDispId, VT_I4, 8015, 8017, L"Original Size", 10019, 8016, 511, 272, true}) {}

JnUiOPMOriginalSize::~JnUiOPMOriginalSize() {
    if (mCached.inCreation != nullptr) mCached.inCreation->Release();
}

void JnUiOPMOriginalSize::setDefaultValue(const VARIANT& value) { rememberDefault(value); }

bool JnUiOPMOriginalSize::isCached(IUnknown* object, const QelDbEntity* entity) const {
    const KvDbObjectId id = entity->objectId();
    return id.isNull() ? mCached.id.isNull() && mCached.inCreation == object : mCached.id == id;
}

void JnUiOPMOriginalSize::cacheFor(IUnknown* object, const QelDbEntity* entity, double width, double height,
                                   double depth) {
    if (isCached(object, entity)) return;
    if (mCached.inCreation != nullptr) mCached.inCreation->Release();
    mCached = CacheKey{entity->objectId(), nullptr};
    if (mCached.id.isNull() && object != nullptr) {
        object->AddRef();
        mCached.inCreation = object;
    }
    mWidth = width;
    mHeight = height;
    mDepth = depth;
}

void JnUiOPMOriginalSize::restoreCachedSizes(QelDbEntity* entity) const {
    if (auto* opening = QelDbOpeningBase::cast(entity)) {
        (void)opening->setSize(mWidth, mHeight);
    } else if (auto* assembly = QelDbWindowAssembly::cast(entity)) {
        (void)assembly->setSize(mWidth, mHeight);
    }
}

HRESULT JnUiOPMOriginalSize::IsPropertyEnabled(IUnknown* object, BOOL* enabled) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (enabled == nullptr) return E_POINTER;
    *enabled = FALSE;
    KvAxDocLock lock;
    Opened opened(*this, object, KvDb::kForRead);
    const QelDbEntity* entity = opened.entity();
    if (entity == nullptr) return S_OK;
    VARIANT shown = longVariant(settingFor(entity) == 1 ? 0 : 1);
    rememberDefault(shown);
    const ShapeOf shape = shapeOf(entity);
    if (entity->isA() == QelDbOpening::desc()) {
        const auto* opening = static_cast<const QelDbOpening*>(entity);
        if (shape.kind == QelOpenShape::kCustom) {
            *enabled = TRUE;
            cacheFor(object, entity, opening->width(), opening->height(), 0.0);
        }
    } else if (const auto* framed = QelDbOpeningBase::cast(entity)) {
        if (anchoredOutsideACell(framed)) {
            if (shape.kind == QelOpenShape::kCustom) *enabled = TRUE;
            cacheFor(object, entity, framed->width(), framed->height(), 0.0);
        }
    } else if (entity->isA() == QelDbWindowAssembly::desc()) {
        const auto* assembly = static_cast<const QelDbWindowAssembly*>(entity);
        if (anchoredOutsideACell(assembly)) {
            if (shape.kind == QelOpenShape::kCustom) *enabled = TRUE;
            cacheFor(object, entity, assembly->width(), assembly->height(), assembly->depth());
        }
    }
    return S_OK;
}

HRESULT JnUiOPMOriginalSize::GetCurrentValueData(IUnknown* object, VARIANT* value) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (value == nullptr) return E_POINTER;
    *value = getDefaultVal();
    KvAxDocLock lock;
    Opened opened(*this, object, KvDb::kForWrite);
    QelDbEntity* entity = opened.entity();
    if (entity == nullptr) return S_OK;
    VARIANT number;
    VariantInit(&number);
    if (FAILED(VariantChangeType(&number, value, 0, VT_I4)) || number.lVal != 0) return S_OK;
    double width = 0.0, height = 0.0;
    if (!profileSize(shapeOf(entity).profile, width, height)) return S_OK;
    if (auto* opening = QelDbOpeningBase::cast(entity)) {
        if (width != opening->width() || height != opening->height()) (void)opening->setSize(width, height);
    } else if (auto* assembly = QelDbWindowAssembly::cast(entity)) {
        if (width != assembly->width() || height != assembly->height() ||
            (isCached(object, entity) && mDepth != assembly->depth())) {
            (void)assembly->setSize(width, height);
            if (isCached(object, entity)) (void)assembly->setDepth(mDepth);
        }
    }
    return S_OK;
}

HRESULT JnUiOPMOriginalSize::SetCurrentValueData(IUnknown* object, const VARIANT value) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    rememberDefault(value);
    VARIANT number;
    VariantInit(&number);
    if (FAILED(VariantChangeType(&number, &value, 0, VT_I4))) return S_OK;
    KvAxDocLock lock;
    Opened opened(*this, object, KvDb::kForWrite);
    QelDbEntity* entity = opened.entity();
    if (entity == nullptr) return S_OK;
    QzRegistry_ settings(CString(kOriginalSizeSection), KvDb::kForWrite, CString(), true);
    if (number.lVal == 1) {
        zeva::remembered(settings.setLong(entity->isA()->name(), 0L));
        // Only the object the sizes were kept for gets them back.
        if (isCached(object, entity)) restoreCachedSizes(entity);
    } else {
        zeva::remembered(settings.setLong(entity->isA()->name(), 1L));
    }
    return S_OK;
}
