/// \file The quantities page of the room sheet: the take-off, one room and kind
/// of it in the result grid, the height left out at the foot of the walls and
/// the kind's total.
#include "ZevaQuantitiesUi/JnUiRoomQntQuantitiesPage.h"

#include <cwchar>

#include "JnUiRoomQntControlIds.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiStatic.h"
#include "ZevaBaseUi/QzUiStringComboBox.h"
#include "ZevaBaseUi/QzUiStringEdit.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesUi/JnUiCmdQuantities.h"
#include "ZevaQuantitiesUi/JnUiQuantitiesDialogManager.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManager.h"
#include "ZevaQuantitiesDb/JnDbQntRoomCalculationManager.h"
#include "ZevaQuantitiesUi/JnUiRoomQntGrid.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/resbuf.h"

namespace room = zeva::quantities::room;

JnUiRoomQntQuantitiesPage::JnUiRoomQntQuantitiesPage(const CString& moduleName, UINT templateId, UINT captionId)
    : QzUiPropertyPage(moduleName, templateId, captionId) {
    auto* kinds = new QzUiStringComboBox(room::kKindList);
    addProperty(kinds);
    addProperty(new QzUiStringEdit(room::kHeight));
    addProperty(new QzUiStringStatic(room::kTotal));
    addProperty(new QzUiButton(room::kShowButton, false));
    addProperty(new QzUiButton(room::kAddControl, false));
    addProperty(new JnUiRoomQntGrid(room::kGrid));
    kinds->setVal(zeva::quantities::text(5066));
}

JnUiRoomQntQuantitiesPage::~JnUiRoomQntQuantitiesPage() = default;

JnUiRoomQntGrid* JnUiRoomQntQuantitiesPage::grid() const {
    return dynamic_cast<JnUiRoomQntGrid*>(getProperty(room::kGrid));
}

const JnDbQntRoomCalculationData& JnUiRoomQntQuantitiesPage::calculation() {
    takeBack();
    return mRecord;
}

void JnUiRoomQntQuantitiesPage::setCalculation(const JnDbQntRoomCalculationData& data) {
    mRecord = data;
    mRoom = 0;
    refill();
}

void JnUiRoomQntQuantitiesPage::show(int roomIndex, int kind) {
    takeBack();
    mRoom = roomIndex;
    mKind = kind;
    if (auto* kinds = dynamic_cast<QzUiStringComboBox*>(getProperty(room::kKindList)))
        kinds->setVal(zeva::quantities::text(static_cast<unsigned>(kind)));
    refill();
}

void JnUiRoomQntQuantitiesPage::setHeight(double typed) {
    JnUiRoomQntGrid* g = grid();
    if (g == nullptr) return;
    const double f = zeva::quantities::drawingUnitFactor();
    g->heightOffset = f != 0.0 ? typed / f : typed;
    refill();
}

double JnUiRoomQntQuantitiesPage::total() {
    JnUiRoomQntGrid* g = grid();
    return g != nullptr ? g->total() : 0.0;
}

void JnUiRoomQntQuantitiesPage::setShowTarget(bool enable, const KvDbObjectId& id, const KvDbHandle& xrefHandle,
                                              const QzArray<KvDbHandle>& refPath) {
    auto* button = dynamic_cast<QzUiButton*>(getProperty(room::kShowButton));
    if (button == nullptr) return;
    mShowTarget = QzDbObjectId(id, xrefHandle, refPath);
    mShowEnabled = enable;
    if (button->GetSafeHwnd()) button->EnableWindow(enable ? TRUE : FALSE);
}

void JnUiRoomQntQuantitiesPage::addPickedObjects() {
    takeBack();
    JnUiRoomQntGrid* g = grid();
    auto* manager = dynamic_cast<JnDbQntRoomCalculationManager*>(&JnDbQntCalculationManager::instance());
    const QzArray<QzQntRoomData>& rooms = mRecord.rooms();
    if (g == nullptr || manager == nullptr || mRoom < 0 || mRoom >= rooms.GetSize()) return;
    const QzDbObjectId roomId = rooms[mRoom].room;
    // The sheet makes way for picking in the drawing.
    auto* sheet = dynamic_cast<QzUiPropertySheet*>(getContainer());
    if (sheet != nullptr) sheet->displayDialog(false);
    kvutPrintf(L"\n%s", zeva::quantities::text(1001).GetString());
    resbuf filter = {};
    filter.restype = 0;
    filter.resval.rstring = const_cast<wchar_t*>(L"*");
    ads_name set = {0, 0};
    if (kvedSSGet(nullptr, nullptr, nullptr, &filter, set) == RTNORM) {
        int32_t length = 0;
        (void)kvedSSLength(set, &length);
        for (int32_t i = 0; i < length; ++i) {
            ads_name entity = {0, 0};
            KvDbObjectId id;
            if (kvedSSName(set, i, entity) != RTNORM || kvdbGetObjectId(id, entity) != Korv::eOk) continue;
            QzQntSubEntityData record;
            record.setEntityId(QzDbObjectId(id, KvDbHandle(), QzArray<KvDbHandle>()));
            record.setRoomObjType(static_cast<short>(mKind - 5065));
            (void)manager->createRoomSubEntityData(roomId, record, QzArray<int>());
            record.setCalculationType(2);
            g->getVal().Add(record);
        }
        (void)kvedSSFree(set);
    }
    if (sheet != nullptr) sheet->displayDialog(true);
    takeBack();
    refill();
}

void JnUiRoomQntQuantitiesPage::takeBack() {
    JnUiRoomQntGrid* g = grid();
    QzArray<QzQntRoomData> rooms = mRecord.rooms();
    if (g == nullptr || mRoom < 0 || mRoom >= rooms.GetSize() || g->roomObjKind() != mKind) return;
    const short type = static_cast<short>(mKind - 5065);
    const QzArray<QzQntSubEntityData>& shown = g->getVal();
    QzArray<QzQntSubEntityData>& faces = rooms[mRoom].faces;
    QzArray<QzQntSubEntityData> merged;
    merged.SetSize(0, faces.GetSize() + shown.GetSize() + 1);
    INT_PTR next = 0;
    // The kind's records keep their places; added ones follow the last of them.
    for (INT_PTR i = 0; i < faces.GetSize(); ++i) {
        if (faces[i].roomObjType() != type) {
            merged.Add(faces[i]);
            continue;
        }
        if (next < shown.GetSize()) merged.Add(shown[next++]);
    }
    while (next < shown.GetSize()) merged.Add(shown[next++]);
    rooms[mRoom].faces = merged;
    mRecord.setRooms(rooms);
}

void JnUiRoomQntQuantitiesPage::refill() {
    JnUiRoomQntGrid* g = grid();
    if (g == nullptr) return;
    g->setRoomObjKind(mKind);
    QzArray<QzQntSubEntityData> shown;
    const QzArray<QzQntRoomData>& rooms = mRecord.rooms();
    if (mRoom >= 0 && mRoom < rooms.GetSize()) {
        const short type = static_cast<short>(mKind - 5065);
        for (INT_PTR i = 0; i < rooms[mRoom].faces.GetSize(); ++i)
            if (rooms[mRoom].faces[i].roomObjType() == type) shown.Add(rooms[mRoom].faces[i]);
    }
    g->setVal(shown);
    g->updateGridFromValue();
    if (auto* totalField = dynamic_cast<QzUiStringStatic*>(getProperty(room::kTotal))) {
        double length = 2, area = 2, volume = 2;
        JnUiQuantitiesDialogManager::instance().getPrecisions(length, area, volume, nullptr);
        CString text;
        (void)QzUiUtils::round(mKind == 5069 ? length : mKind == 5070 ? 0.0 : area, g->total(), text, true);
        totalField->setVal(text);
    }
}

void JnUiRoomQntQuantitiesPage::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    if (child == nullptr) return;
    switch (child->getId()) {
    case room::kGrid:
        // The grid shows its own change; a refill would bring back a deleted calculated row.
        takeBack();
        if (QzUiCompositeProperty* owner = getContainer()) owner->childWasChanged(child, code);
        return;
    case room::kKindList:
        if (auto* kinds = dynamic_cast<QzUiStringComboBox*>(child))
            for (int kind = 5066; kind <= 5070; ++kind)
                if (kinds->getVal() == zeva::quantities::text(static_cast<unsigned>(kind))) show(mRoom, kind);
        break;
    case room::kHeight:
        if (auto* height = dynamic_cast<QzUiStringEdit*>(child)) {
            double typed = 0;
            if (QzUiUtils::stringToDist(height->getVal(), typed)) setHeight(typed);
        }
        break;
    case room::kAddControl:
        addPickedObjects();
        break;
    case room::kShowButton:
        if (mShowEnabled) {
            auto* sheet = dynamic_cast<QzUiPropertySheet*>(getContainer());
            if (sheet != nullptr) sheet->displayDialog(false);
            JnUiQuantitiesDialogManager::instance().showEntity(mShowTarget);
            if (sheet != nullptr) sheet->displayDialog(true);
        }
        break;
    default:
        break;
    }
    if (GetSafeHwnd()) UpdateData(FALSE);
    if (QzUiCompositeProperty* owner = getContainer()) owner->childWasChanged(child, code);
}
