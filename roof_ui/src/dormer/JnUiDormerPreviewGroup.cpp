/// \file The dormer sheet's preview: the trial build in edit mode, the error
/// marker of a failed build, and the plan and shape-picture window.
#include "ZevaRoofUi/JnUiDormerPreviewGroup.h"

#include <cmath>

#include "ZevaBaseDb/QzDbEraseOpened.h"
#include "ZevaBaseDb/QzDbGeometryUtils.h"
#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaRoofDb/JnDbDormerManager.h"
#include "ZevaRoofDb/JnDbDormerRoofManager.h"
#include "ZevaRoofDb/ZevaDbDormer.h"
#include "ZevaRoofUi/JnUiDormerMainPage.h"
#include "ZevaRoofUi/JnUiDormerPropertySheet.h"
#include "ZevaRoofUi/JnUiDormerRoofPage.h"
#include "ZevaRoofUi/JnUiDormexDialogManager.h"
#include "kvcore/KvEdDisplay.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvwin/windows.h"
#include "mfcx/gdi.h"
#include "mfcx/module.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelObjRelGraph.h"
#include "qelbase/QelResMgr.h"
#include "qelbase/QelRmCString.h"
#include "qelbase/QelUnit.h"

namespace {

constexpr int kInset = 3;

HBITMAP loadRoofBitmap(int id) {
    QelRmResourceSwitch scope(L"ZevaRoofUi");
    return ::LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id & 0xFFFF));
}

// The recorded layer states, put back when the scope ends.
class LayerStates {
public:
    LayerStates() { mRecorded = QzDbLayerManager_::instance().getLayerStates(mOff, mLocked, mFrozen); }
    ~LayerStates() {
        if (mRecorded) (void)QzDbLayerManager_::instance().restoreLayerStates(mOff, mLocked, mFrozen);
    }
    LayerStates(const LayerStates&) = delete;
    LayerStates& operator=(const LayerStates&) = delete;
    bool recorded() const { return mRecorded; }

private:
    KvArray<KvDbObjectId> mOff, mLocked, mFrozen;
    bool mRecorded = false;
};

// The dormer code runs for a preview while the scope lasts.
struct InPreview {
    InPreview() { ZevaDbDormer::setIsInPreview(true); }
    ~InPreview() { ZevaDbDormer::setIsInPreview(false); }
};

struct Context {
    explicit Context(ZevaDbDormer::DormerContext c) { ZevaDbDormer::setDormerContext(c); }
    ~Context() { ZevaDbDormer::setDormerContext(ZevaDbDormer::kContextNone); }
};

// What a trial build left behind.
struct TrialBuild {
    int status = 0;
    ZevaDbDormer* dormer = nullptr;
    KvArray<KvDbObject*> objects;
    double ridgeHeight = 0.0, roofEdgeDistance = 0.0, calculatedWidth = 0.0;
    KvDbObjectId defaultRoof;    // made for a dormer placed before its roof is picked
    bool onDefaultPlace = false; // `placed` is the record on its default base line
    JnDbDormerData placed;
};

// The roof a dormer placed before its roof is picked is shown on: a hipped roof of 30 degrees,
// 10 x 8 about the origin with its plate on the ground, in the drawing's units.
KvDbObjectId addDefaultRoof(KvDbDatabase* db) {
    if (db == nullptr) return {};
    const double metre = QelUnit::unitsPerMeter(QelUnit::linearUnitOf(db));
    if (!(metre > 0.0)) return {};
    const double x = 5.0 * metre, y = 4.0 * metre;
    const QelRoofEdge sloped{std::atan(1.0) * 2 / 3, false};
    auto* roof = new QelDbRoof;
    KvDbBlockTableRecord* ms = nullptr;
    KvDbObjectId id;
    if (roof->set({{-x, -y}, {x, -y}, {x, y}, {-x, y}}, {sloped, sloped, sloped, sloped}, 0.0) != Korv::eOk ||
        kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite) != Korv::eOk) {
        delete roof;
        return {};
    }
    if (ms->appendKvDbEntity(id, roof) != Korv::eOk) {
        delete roof;
        id = KvDbObjectId();
    } else {
        roof->close();
    }
    ms->close();
    return id;
}

// Where a dormer being placed stands before its base line is picked: parallel to the roof's
// longest sloped eave, centred on it and 1 m (at most a quarter of the eave) up the roof in plan,
// of the record's length (1.5 m without one), at most half the eave. False for an object that
// is no plain roof or a roof without a sloped eave.
bool defaultBaseLine(const KvDbObjectId& roofId, double length, KvGePoint3d& first, KvGePoint3d& second) {
    QelDbRoof* roof = nullptr;
    if (roofId.isNull() || kvdbOpenObject(roof, roofId, KvDb::kForRead) != Korv::eOk) return false;
    const std::vector<KvGePoint2d> outline = roof->outline();
    const std::vector<QelRoofEdge> edges = roof->edges();
    const KvGeMatrix3d toWorld = roof->getEcs();
    const double metre = QelUnit::unitsPerMeter(QelUnit::linearUnitOf(roof->database()));
    roof->close();
    const size_t n = outline.size();
    size_t best = n;
    double longest = 0.0;
    for (size_t i = 0; i < n && i < edges.size(); ++i) {
        const double l = outline[i].distanceTo(outline[(i + 1) % n]);
        if (!edges[i].gable && l > longest) {
            longest = l;
            best = i;
        }
    }
    if (best == n || !(metre > 0.0)) return false;
    const KvGePoint2d a = outline[best], b = outline[(best + 1) % n];
    const KvGeVector2d along = (b - a) / longest, inwards(-along.y, along.x); // the outline runs counter-clockwise
    const double half = std::min(length > 0.0 ? length : 1.5 * metre, longest / 2.0) / 2.0;
    const KvGePoint2d middle = a + (b - a) / 2.0 + inwards * std::min(1.0 * metre, longest / 4.0);
    first = toWorld * KvGePoint3d(middle.x - along.x * half, middle.y - along.y * half, 0.0);
    second = toWorld * KvGePoint3d(middle.x + along.x * half, middle.y + along.y * half, 0.0);
    return true;
}

// A grid whose extents are badly out of proportion is brought back to something drawable;
// a first extent of 0 gives no spacing to derive, so the grid is left as it is.
void tameLayoutGrid(ZevaDbDormer* dormer) {
    const double a = dormer->extent(QelDbLayoutGrid2d::kXAxis), b = dormer->extent(QelDbLayoutGrid2d::kYAxis);
    if (std::fabs(a) < 1e-12 || std::fabs(b / a) <= 1000000.0) return;
    if (!dormer->isWriteEnabled() && dormer->upgradeOpen() != Korv::eOk) return;
    double spacing = a / 5.0;
    if (spacing < 0.0) return;
    if (spacing < 0.000001) spacing = 0.0;
    for (auto axis : {QelDbLayoutGrid2d::kXAxis, QelDbLayoutGrid2d::kYAxis}) {
        (void)dormer->setCellSize(axis, spacing);
        (void)dormer->setStartOffset(axis, 0.0);
        (void)dormer->setEndOffset(axis, 0.0);
    }
}

// Builds the record on trial and, when that fails, adds the error marker. While a dormer is
// placed it is built on trial too, so that the previews show the dormer being placed; its status
// is then not reported to the sheet: the placing goes on from the values the user gives, and a
// failure shows as the marker in the preview.
TrialBuild build(JnUiDormerPropertySheet* sheet, const JnDbDormerData& given) {
    TrialBuild t;
    const bool editing = JnUiDormexDialogManager::instance().editMode() != 0;
    // Before its base line (or its roof) is picked, a dormer being placed is shown as it stands
    // with the sheet's values on a default base line of the roof (or of a default roof), of the
    // default length while the base line gives none; the computed values of such a place are no
    // values of the dormer and are not shown.
    JnDbDormerData data(given);
    bool stand = false;
    if (!editing && given.firstPointTransf().distanceTo(given.secondPointTransf()) < 1e-9) {
        if (data.masterRoofId().isNull()) {
            t.defaultRoof = addDefaultRoof(kvdbHostApplicationServices()->workingDatabase());
            data.setMasterRoofId(t.defaultRoof);
        }
        KvGePoint3d first, second;
        if (!defaultBaseLine(data.masterRoofId(), data.length(), first, second)) return t;
        data.setFirstPointTransf(first);
        data.setFirstPoint(KvGePoint2d(first.x, first.y));
        data.setSecondPointTransf(second);
        data.setSecondPoint(KvGePoint2d(second.x, second.y));
        data.setLength(first.distanceTo(second));
        stand = true;
    }
    if (!editing && (data.masterRoofId().isNull() || data.length() <= 0.0)) return t;
    // Elevations the shape cannot be built from are refused by the check OK and the command ask,
    // so that the warning while typing names the values to change, not what the body ran into.
    const Korv::ErrorStatus refused = JnDbDormerRoofManager::checkElevations(data);
    t.status = refused != Korv::eOk
                   ? static_cast<int>(refused)
                   : static_cast<int>(JnDbDormerManager::instance().generateEntities(
                         data, t.dormer, t.objects, t.ridgeHeight, t.roofEdgeDistance, t.calculatedWidth));
    if (stand) {
        t.ridgeHeight = t.roofEdgeDistance = t.calculatedWidth = 0.0;
        t.onDefaultPlace = true;
        t.placed = data;
    }
    if (sheet != nullptr && editing) sheet->onCalculationStatus(t.status);
    if (t.status == 0) return t;
    if (t.dormer != nullptr) {
        tameLayoutGrid(t.dormer);
        t.objects.append(t.dormer);
        t.dormer = nullptr; // erased with the list from here on
    }
    KvGeVector3d g = data.directionX();
    if (g.length() > 1e-12) g.normalize();
    KvGeVector3d l = KvGeVector3d::kZAxis.crossProduct(g);
    if (l.length() > 1e-12) l.normalize();
    const KvGePoint3d p1 = data.firstPointTransf() + l * (data.width() / 2) + g * (data.length() / 4);
    const KvGePoint3d p2 = data.secondPointTransf() + l * (data.width() / 2) - g * (data.length() / 4);
    QzArray<KvDbEntity*> marker;
    if (QzDbGeometryUtils::createRedCrossCircle(p1, p2, marker) == Korv::eOk)
        for (INT_PTR i = 0; i < marker.GetSize(); ++i) t.objects.append(marker[i]);
    return t;
}

// Removes a style made for the trial build, with the object that depends on it.
void eraseStyle(const KvDbObjectId& styleId) {
    if (styleId.isNull()) return;
    KvDbObject* style = nullptr;
    if (kvdbOpenObject(style, styleId, KvDb::kForWrite) != Korv::eOk) return;
    zeva::eraseOpened(style);
    style->close();
}

void eraseTemporary(KvDbObject* object) {
    if (object->objectId().isNull()) { // a marker never added to the drawing
        delete object;
        return;
    }
    if (!object->isWriteEnabled() && object->upgradeOpen() != Korv::eOk) {
        object->close();
        return;
    }
    if (QelDbGeo* geo = QelDbGeo::cast(object); geo != nullptr && !geo->anchorId().isNull()) (void)geo->releaseAnchor();
    zeva::eraseOpened(object);
    object->close();
}

void eraseDefaultRoof(TrialBuild& t) {
    KvDbObject* roof = nullptr;
    if (!t.defaultRoof.isNull() && kvdbOpenObject(roof, t.defaultRoof, KvDb::kForWrite) == Korv::eOk)
        eraseTemporary(roof);
    t.defaultRoof = KvDbObjectId();
}

// Erases every object of the trial build and the styles made for it.
void eraseAll(TrialBuild& t, const JnDbDormerData& data) {
    Context editing(ZevaDbDormer::kContextEditing);
    const bool adjusted = data.windowData().adjustSize();
    KvDbObjectIdArray styles, members;
    for (int i = 0; i < t.objects.length(); ++i) {
        KvDbObject* object = t.objects[i];
        if (object == nullptr) continue;
        if (auto* assembly = QelDbWindowAssembly::cast(object)) {
            for (const QelGridCell& cell : assembly->cells())
                if (!cell.infillId.isNull() && !members.contains(cell.infillId)) members.append(cell.infillId);
            if (adjusted && !styles.contains(assembly->styleId())) styles.append(assembly->styleId());
        } else if (auto* wall = QelDbWall::cast(object)) {
            if (!wall->cleanupGroupId().isNull() && !members.contains(wall->cleanupGroupId()))
                members.append(wall->cleanupGroupId());
            if (adjusted && !styles.contains(wall->styleId())) styles.append(wall->styleId());
        }
        eraseTemporary(object);
    }
    t.objects.setLogicalLength(0);
    for (int i = 0; i < members.length(); ++i) {
        KvDbObject* member = nullptr;
        if (kvdbOpenObject(member, members[i], KvDb::kForWrite) == Korv::eOk) eraseTemporary(member);
    }
    if (t.dormer != nullptr) {
        eraseTemporary(t.dormer);
        t.dormer = nullptr;
    }
    for (int i = 0; i < styles.length(); ++i) eraseStyle(styles[i]);
    eraseDefaultRoof(t);
}

} // namespace

// ---- window -----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(JnUiDormerPreviewWnd, CWnd)
ON_WM_PAINT()
ON_WM_SIZE()
END_MESSAGE_MAP()

void JnUiDormerPreviewWnd::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    drawPreview(dc, client);
}

void JnUiDormerPreviewWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void JnUiDormerPreviewWnd::drawPreview(CDC& dc, const CRect& rect) {
    if (mode == 1) {
        HBITMAP bitmap = loadRoofBitmap(bitmapId);
        if (bitmap == nullptr) return;
        ::FillRect(dc.m_hDC, &rect, ::GetSysColorBrush(COLOR_BTNFACE));
        BITMAP info = {};
        ::GetObjectW(bitmap, sizeof(info), &info);
        HDC memory = ::CreateCompatibleDC(dc.m_hDC);
        HGDIOBJ old = ::SelectObject(memory, bitmap);
        const int x = info.bmWidth < rect.Width() ? (rect.Width() - info.bmWidth) / 2 : 0;
        const int y = info.bmHeight < rect.Height() ? (rect.Height() - info.bmHeight) / 2 : 0;
        ::BitBlt(dc.m_hDC, x, y, rect.Width(), rect.Height(), memory, 0, 0, SRCCOPY);
        ::SelectObject(memory, old);
        ::DeleteDC(memory);
        ::DeleteObject(bitmap);
        return;
    }
    auto* sheet = dynamic_cast<JnUiDormerPropertySheet*>(GetParent());
    if (sheet == nullptr) return;
    JnUiDormerPreviewGroup* group = sheet->previewGroup();
    if (group != nullptr && group->getPreviewType() != QzUiMainPreviewGroup::kFirst) return;
    unsigned long background = RGB(255, 255, 255);
    KvColorSettings colours = {};
    if (kvedGetCurrentColors(&colours)) background = colours.dwGfxModelBkColor & 0xFFFFFF;
    QelRmCString text;
    text.loadString(L"ZevaRoofDb", 8223);
    LayerStates layers;
    if (!layers.recorded()) return;
    JnDbDormerData data;
    (void)sheet->getDormerData(data); // a control the sheet lacks leaves the record's value
    data.setWallsId(KvArray<KvDbObjectId>());
    InPreview inPreview;
    TrialBuild t = build(sheet, data);
    CPaintDC* paint = dynamic_cast<CPaintDC*>(&dc);
    CRect area(rect);
    if (paint != nullptr) {
        (void)JnDbDormerManager::instance().drawPlanPreview(t.onDefaultPlace ? t.placed : data, t.dormer, t.objects,
                                                            *paint, area, background, text);
        eraseDefaultRoof(t);
    } else {
        eraseAll(t, data);
    }
    sheet->initLastValidData(data);
}

// ---- group ------------------------------------------------------------------------------------

JnUiDormerPreviewGroup::JnUiDormerPreviewGroup(CWnd* sheet, unsigned id)
    : QzUiMainPreviewGroup(sheet, id, kFirstButton, kSecondButton, kThirdButton, kPlaceholder) {
    createPreviewWindow();
}

JnUiDormerPreviewGroup::~JnUiDormerPreviewGroup() = default;

void JnUiDormerPreviewGroup::createPreviewWindow() {
    // On the sheet itself, just inside the placeholder.
    placePreviewWnd([] { return new JnUiDormerPreviewWnd(); }, JnUiDormerPreviewWnd::kControlId, kInset, nullptr);
}

JnUiDormerPreviewWnd* JnUiDormerPreviewGroup::previewWindow() const {
    return dynamic_cast<JnUiDormerPreviewWnd*>(getPreviewWnd());
}

JnUiDormerPropertySheet* JnUiDormerPreviewGroup::sheet() const {
    return dynamic_cast<JnUiDormerPropertySheet*>(getContainer());
}

void JnUiDormerPreviewGroup::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    QzUiMainPreviewGroup::childWasChanged(child, code);
    JnUiDormerPreviewWnd* window = previewWindow();
    if (window == nullptr) return;
    JnUiDormerPropertySheet* owner = sheet();
    // Without a roof the dormer being placed is shown on a default roof, in plan as in 3D.
    if (owner == nullptr || getPreviewType() == kSecond) {
        int shape = 0;
        if (owner != nullptr)
            if (auto* combo = dynamic_cast<JnUiDormerShapeCombo*>(owner->getProperty(JnUiDormerMainPage::kShapeCombo)))
                shape = static_cast<int>(combo->getVal());
        if (shape < 0 || shape > 7) shape = 0;
        window->bitmapId = 1050 + shape;
        window->mode = 1;
    } else {
        window->mode = 0;
    }
    if (window->GetSafeHwnd()) window->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void JnUiDormerPreviewGroup::refreshPreview() {
    JnUiDormerPropertySheet* owner = sheet();
    if (owner != nullptr)
        (void)owner->getDormerData(mPreviewData); // a control the sheet lacks leaves the record's value
    LayerStates layers;
    if (!layers.recorded()) return;
    // The whole refresh, the grids' new values included, runs as a preview and inside the working
    // drawing's update bracket, so that the trial objects' changes reach no listener one by one. A
    // bracket the caller already holds stays open afterwards. The scopes close in reverse: the
    // bracket, then the preview switch, then the layer states.
    InPreview inPreview;
    const QelUpdateBracket bracket(kvdbHostApplicationServices()->workingDatabase());
    TrialBuild t;
    {
        t = build(owner, mPreviewData);
        if (t.dormer != nullptr && owner != nullptr) {
            owner->setWallElevationLimit(t.dormer->location().z);
            Context editing(ZevaDbDormer::kContextEditing);
            (void)t.dormer->downgradeOpen();
            setCorrectionDir(t.dormer->direction());
        }
        if (!t.objects.isEmpty()) {
            try {
                updatePreviewEntity(t.objects, 0, true);
            } catch (...) {
                // A preview that cannot be shown is no reason to stop the dialog.
            }
        }
        eraseAll(t, mPreviewData);
    }
    childWasChanged(this, 0);
    if (owner != nullptr) {
        if (JnUiDormerMainGrid* main = owner->mainGrid()) {
            JnDbDormerData shown(main->getVal());
            shown.setRoofEdgeDistance(t.roofEdgeDistance);
            main->setVal(shown);
        }
        if (JnUiDormerRoofGrid* roof = owner->roofGrid()) {
            JnDbDormerRoofData shown(roof->getVal());
            shown.setRidgeHeight(t.ridgeHeight);
            shown.setCalculatedWidth(t.calculatedWidth);
            roof->setVal(shown);
        }
    }
    mPreviewData.setRoofEdgeDistance(t.roofEdgeDistance);
    mPreviewData.roofData().setRidgeHeight(t.ridgeHeight);
    mPreviewData.roofData().setCalculatedWidth(t.calculatedWidth);
    if (owner != nullptr) owner->initLastValidData(mPreviewData);
}
