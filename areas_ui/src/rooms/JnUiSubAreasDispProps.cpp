/// \file The display of the sub-areas of area rooms.
#include "ZevaAreasUi/JnUiSubAreasDispProps.h"

#include "../core/JnUiGridLayout.h"
#include <memory>

#include "../styles/JnUiStampRows.h"
#include "ZevaAreasUi/JnUiAreaDispPropGrid.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaBaseDb/QzDbNodeData.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/ZevaDbDispPropsAreaRoomOther.h"

namespace {

JnUiAreaDispPropGrid* subAreaGrid(const QzUiCompositeProperty& dialog) {
    return dynamic_cast<JnUiAreaDispPropGrid*>(dialog.getProperty(JnUiSubAreasDispProps::kGrid));
}

QzUiButton* noHatchSwitch(const QzUiCompositeProperty& dialog) {
    return dynamic_cast<QzUiButton*>(dialog.getProperty(JnUiSubAreasDispProps::kNoHatchBelowText));
}

} // namespace

JnUiSubAreasDispProps::JnUiSubAreasDispProps(CWnd* parent)
    : QzUiDialog(L"ZevaAreasUi", kTemplate, parent, 3, false, false, 0, 0, false, 1539) {
    addProperty(new QzUiButton(kNoHatchBelowText, false));
    addProperty(new JnUiAreaDispPropGrid(kGrid, true));
}

JnUiSubAreasDispProps::~JnUiSubAreasDispProps() = default;

bool JnUiSubAreasDispProps::setData(QzDbPropsData* data) {
    mData = data;
    if (data == nullptr) return false;
    const std::unique_ptr<QzDbAbstractOtherData> other(data->otherData());
    if (auto* room = dynamic_cast<ZevaDbDispPropsAreaRoomOther*>(other.get()))
        if (QzUiButton* button = noHatchSwitch(*this)) button->setVal(room->noHatchBelowText() ? 1 : 0);
    // Rows 40 to 48: the sub-area's name, its three areas, perimeter, hatch, frame, contour and connection line.
    using zeva::areas::text;
    CString area, length;
    zeva::areas::stampUnitTexts(area, length);
    const CString labels[9] = {text(1852),
                               text(1815) + L" " + area + L" " + text(1818),
                               text(1815) + L" " + area + L" " + text(1817),
                               text(1815) + L" " + area + L" " + text(1875),
                               text(1816) + L" " + length,
                               text(1828),
                               text(1829),
                               text(1893),
                               text(1834)};
    mRows.RemoveAll();
    for (int i = 0; i < 9; ++i) {
        JnUiAreaDispPropsGridUsedComp row;
        row.index = kFirstComponent + i;
        row.name = labels[i];
        mRows.Add(row);
    }
    if (JnUiAreaDispPropGrid* grid = subAreaGrid(*this)) {
        grid->setVal(QzDbPropsDataPtr(data));
        grid->setUsedComponents(mRows);
    }
    return true;
}

bool JnUiSubAreasDispProps::getData(QzDbPropsData* data) {
    if (data == nullptr) return true;
    const std::unique_ptr<QzDbAbstractOtherData> other(data->otherData());
    auto* room = dynamic_cast<ZevaDbDispPropsAreaRoomOther*>(other.get());
    QzUiButton* button = noHatchSwitch(*this);
    if (room != nullptr && button != nullptr) {
        room->setNoHatchBelowTextFlag(button->getVal() == 1);
        data->setOtherData(*room);
    }
    return true;
}

BOOL JnUiSubAreasDispProps::OnInitDialog() {
    QzUiDialog::OnInitDialog();
    EnableSaveRestore(L"Areas\\Dialog", L"SubAreasDispProps Position");
    return TRUE;
}

QelRmCString JnUiSubAreasDispProps::getHelpFileName() { return QzUiUtils::getHelpFileNameAreasQuantitiesGaeb(); }

bool JnUiSubAreasDispProps::saveDialogSettings() {
    zeva::areas::storeGridLayout(subAreaGrid(*this), kGrid, L"Areas_Room\\Dialog", true);
    return true;
}

bool JnUiSubAreasDispProps::restoreDialogSettings() {
    zeva::areas::storeGridLayout(subAreaGrid(*this), kGrid, L"Areas_Room\\Dialog", false);
    return true;
}

void JnUiSubAreasDispProps::childWasChanged(QzUiAbstractProperty*, unsigned int) {
    setModified(true);
    if (GetSafeHwnd() != nullptr) UpdateData(FALSE);
}
