/// \file The gross-volume preview group and its window.
#include "ZevaAreasUi/JnUiGRVPreviewGroup.h"

#include "JnUiGRVIds.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiGRVPropertySheet.h"
#include "ZevaAreasUi/JnUiGRVSubVolumesGrid.h"
#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseUi/QzUiDispPropPage.h"
#include "ZevaBaseUi/QzUiDispRepsCombo1.h"
#include "ZevaQuantitiesDb/JnDbVolumeRoomDisplayManager.h"
#include "ZevaQuantitiesDb/JnDbVolumeRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbDispRepVolumeRoom.h"
#include "kvcore/KvEdDisplay.h"
#include "mfcx/gdi.h"
#include "qelarch/QelDbMassElem.h"

namespace {

// The representation chosen on the display page, or `fallback` without it.
CString chosenRepresentation(QzUiCompositeProperty* sheet, const CString& fallback) {
    if (sheet != nullptr)
        if (auto* combo = dynamic_cast<QzUiDispRepsCombo1*>(sheet->getProperty(QzUiDispPropPage::kRepCombo)))
            if (!combo->getVal().IsEmpty()) return combo->getVal();
    return fallback;
}

QzDbPropsData* representationData(const CString& name, bool search) {
    QzDbPropsData* data = nullptr;
    JnDbVolumeRoomDisplayManager::baseInstance().getCurrentDispProps(name, data, search);
    return data;
}

// The preview draws volume rooms in plan: the plan representations the
// volume-room display registers.
bool previewShows(const KvRxClass* cls) {
    return cls != nullptr && cls->isDerivedFrom(ZevaDbDispRepVolumeRoomPlan::desc());
}

} // namespace

// ---- window ----

BEGIN_MESSAGE_MAP(JnUiGRVPreviewWnd, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

void JnUiGRVPreviewWnd::OnPaint() {
    CPaintDC dc(this);
    CRect rect;
    GetClientRect(&rect);
    KvColorSettings colours{};
    const COLORREF background = kvedGetCurrentColors(&colours) ? colours.dwGfxModelBkColor : RGB(255, 255, 255);
    dc.FillSolidRect(rect, background);
    auto* sheet = dynamic_cast<JnUiGRVPropertySheet*>(GetParent());
    if (sheet == nullptr) return;
    JnDbVolumeRoomData record;
    if (!sheet->getVolumeRoomData(record)) return;
    const CString name = chosenRepresentation(sheet, zeva::areas::qntDbText(8223));
    const QzDbPropsData* data = representationData(name, true);
    if (data == nullptr) data = representationData(JnUiGRVPreviewGroup::planRepresentation(), true);
    (void)JnDbVolumeRoomManager::instance()->drawPreview(record, data, &dc, rect,
                                                         QelRmCString(zeva::areas::qntDbText(8223)), background);
}

// ---- group ----

JnUiGRVPreviewGroup::JnUiGRVPreviewGroup(CWnd* parent, unsigned groupId, unsigned first, unsigned second,
                                         unsigned third, unsigned previewId)
    : QzUiMainPreviewGroup(parent, groupId, first, second, third, previewId) {
    placePreviewWnd([] { return new JnUiGRVPreviewWnd; }, JnUiGRVPreviewWnd::kId, 3);
}

JnUiGRVPreviewGroup::~JnUiGRVPreviewGroup() = default;

CString JnUiGRVPreviewGroup::planRepresentation() {
    const CString named = zeva::areas::qntDbText(8224);
    if (representationData(named, true) != nullptr) return named;
    return CString(ZevaDbDispRepVolumeRoomPlan::desc()->name());
}

QelDbMassGroup* JnUiGRVPreviewGroup::createPreviewEntity(const CString& representation) {
    if (!(mRecord.height() > 0) || representation.IsEmpty()) return nullptr;
    CString name = representation;
    QzDbPropsData* data = representationData(name, true);
    if (data == nullptr) data = representationData(name, false);
    QelRmCString view;
    KvRxClass* cls = nullptr;
    // A representation without a view leaves cls null, and the preview shows the plan.
    if (data != nullptr) (void)JnDbVolumeRoomDisplayManager::baseInstance().getViewOfData(data, view, cls);
    const CString plan = planRepresentation();
    if (!previewShows(cls) && name != plan) {
        name = plan;
        data = representationData(name, true);
    }
    return JnDbVolumeRoomManager::instance()->newVolumeRoom(mRecord, data);
}

void JnUiGRVPreviewGroup::updatePreview() {
    auto* sheet = dynamic_cast<JnUiGRVPropertySheet*>(getContainer());
    JnUiGRVSubVolumesGrid* grid = sheet != nullptr ? sheet->grid() : nullptr;
    if (grid == nullptr) return;
    mRecord = grid->currentRecord();
    mRecord.setConnected(false);
    QelDbMassGroup* entity = createPreviewEntity(chosenRepresentation(sheet, planRepresentation()));
    if (entity != nullptr) {
        updatePreviewEntity(entity, 0, true);
        // Temporary: the room and its members leave the drawing again at once.
        const KvDbObjectIdArray members = entity->memberIds();
        for (int i = 0; i < members.length(); ++i) {
            KvDbEntity* member = nullptr;
            if (kvdbOpenObject(member, members[i], KvDb::kForWrite) != Korv::eOk) continue;
            (void)member->erase();
            member->close();
        }
        (void)entity->erase();
        entity->close();
    }
    childWasChanged(this, 0);
}

void JnUiGRVPreviewGroup::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    QzUiMainPreviewGroup::childWasChanged(child, code);
    if (CWnd* window = getPreviewWnd(); window != nullptr && window->GetSafeHwnd())
        window->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}
