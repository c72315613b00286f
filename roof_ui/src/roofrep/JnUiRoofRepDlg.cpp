/// \file The roof-representation settings, dialog and grid, and the storing of a chosen roof
/// representation on the objects.
#include "ZevaRoofUi/JnUiRoofRepDlg.h"

#include <memory>

#include "../dormer/DormerDialogSupport.h"
#include "ZevaBaseDb/QelVoDRecordFiller.h"
#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiEdit.h"
#include "ZevaBaseUi/QzUiHatchDialog.h"
#include "ZevaBaseUi/QzUiStatic.h"
#include "ZevaBaseUi/QzUiTransparentBitmap.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaRoofDb/JnDbDormerManager.h"
#include "ZevaRoofUi/JnUiCmdDormex.h"
#include "ZevaRoofUi/JnUiDormexDialogManager.h"
#include "kvcore/KvEdFrame.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbObject.h"
#include "kvwin/windows.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDispComp.h"

JnUiRoofRepSettings::JnUiRoofRepSettings(ZevaIfPriorities& service)
    : dispProps(service.createGermanRoofPlanDispProps()) {}

JnUiRoofRepSettings::~JnUiRoofRepSettings() { delete dispProps; }

// ---- the grid ---------------------------------------------------------------------------------

namespace {

constexpr int kRoofRepRows = 10, kRoofRepColumns = 10;
constexpr int kRoofRepRoofHatch = 3;
constexpr int kVisibleOn = 3, kVisibleOff = 2, kOrientedOn = 5, kOrientedOff = 4;
// Grid editor kinds.
constexpr UINT kRoofRepNoEditor = 0, kRoofRepEdit = 1, kRoofRepButton = 2, kRoofRepCheck = 4, kRoofRepList = 5;

bool roofRepHasLineCells(int index) { return index != 1 && index != 6; }

// The host's name of a lineweight: the framework's name whose weight it is.
CString roofRepLineWeightName(int weight) {
    CStringArray names;
    QzUiUtils::getLineWeightNames(names);
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        if (QzUiUtils::getLineWeightFromName(names[i]) == weight) return names[i];
    return CString();
}

CString roofRepBaseText(unsigned id) { return zeva::roofui::dlg::baseUiText(id); }

// A component fetched from the service, owned here; null unless it is an entity or hatch component.
std::unique_ptr<QelDispComp> roofRepComponent(ZevaIfPriorities& service, QelDbDispProps* props, int index) {
    QelDispComp* fetched = nullptr;
    if (props == nullptr || !service.getDataAt(props, index, fetched) || fetched == nullptr) return nullptr;
    std::unique_ptr<QelDispComp> comp(fetched);
    if (QelDispCompEnt::cast(comp.get()) == nullptr) return nullptr;
    return comp;
}

} // namespace

JnUiRoofRepGrid::JnUiRoofRepGrid(unsigned id)
    : QzUiGridProperty<QelDbDispProps*>(L"ZevaRoofUi", id, 9, 9, 1, 1, CString(), true) {
    setRowResize(false);
    setFixedColumn3D(false);
    setEditable(true);
}

JnUiRoofRepGrid::~JnUiRoofRepGrid() = default;

unsigned JnUiRoofRepGrid::columnTitle(int column) {
    static const unsigned kTitles[kRoofRepColumns] = {10538, 10539, 10541, 10542, 10543,
                                                      10544, 10545, 10546, 10547, 10548};
    return column >= 0 && column < kRoofRepColumns ? kTitles[column] : 0;
}

void JnUiRoofRepGrid::fillHeaderRow() {
    for (int column = 0; column < kRoofRepColumns; ++column) {
        CString title;
        title.Format(roofRepBaseText(columnTitle(column)).GetString(), column);
        (void)setItemText(QzCellID(0, column), title);
        (void)setItemFormat(QzCellID(0, column), DT_CENTER | DT_WORDBREAK);
    }
}

void JnUiRoofRepGrid::fillComponentRow(ZevaIfPriorities& service, int index) {
    const std::unique_ptr<QelDispComp> comp = roofRepComponent(service, getVal(), index);
    if (comp == nullptr) return;
    const int row = index + 1;
    const auto cellAt = [row](int column) { return QzCellID(row, column); };
    const auto dash = [&](int column) {
        (void)setItemText(cellAt(column), L"-");
        (void)setItemImage(cellAt(column), -1);
        (void)setItemEditType(cellAt(column), kRoofRepNoEditor);
    };
    // The cells are the grid's own: a setter fails only for a cell outside it.
    (void)setItemText(cellAt(0), service.getCompNameAt(getVal(), index).c_str());
    (void)setItemEditType(cellAt(0), kRoofRepNoEditor);
    (void)setItemImage(cellAt(1), comp->isVisible() ? kVisibleOn : kVisibleOff);
    (void)setItemText(cellAt(1), CString());
    (void)setItemFormat(cellAt(1), DT_CENTER);
    (void)setItemEditType(cellAt(1), kRoofRepCheck);
    if (roofRepHasLineCells(index)) {
        (void)setItemText(cellAt(2), comp->color().colorNameForDisplay().c_str());
        (void)setItemColor(cellAt(2), comp->color());
        (void)setItemEditType(cellAt(2), kRoofRepButton);
        CString linetype;
        // A null or unknown line type shows an empty cell.
        (void)QzDbLayerManager_::instance().getLinetypeName(comp->linetypeId(), linetype);
        (void)setItemText(cellAt(3), linetype);
        (void)setItemEditType(cellAt(3), kRoofRepList);
        (void)setItemDistValue(cellAt(4), comp->linetypeScale());
        (void)setItemEditType(cellAt(4), kRoofRepEdit);
        (void)setItemText(cellAt(5), roofRepLineWeightName(comp->lineWeight()));
        (void)setItemEditType(cellAt(5), kRoofRepList);
    } else {
        for (int column = 2; column <= 5; ++column) dash(column);
    }
    const auto* hatch = index == kRoofRepRoofHatch ? QelDispCompHatch::cast(comp.get()) : nullptr;
    if (hatch == nullptr) {
        for (int column = 6; column <= 9; ++column) dash(column);
        return;
    }
    (void)setItemText(cellAt(6), hatch->patternName().c_str());
    (void)setItemEditType(cellAt(6), kRoofRepButton);
    (void)setItemDistValue(cellAt(7), hatch->patternScale());
    (void)setItemEditType(cellAt(7), kRoofRepEdit);
    (void)setItemAngValue(cellAt(8), hatch->patternAngle());
    (void)setItemEditType(cellAt(8), kRoofRepEdit);
    const bool oriented = hatch->isOrientedToObject();
    (void)setItemImage(cellAt(9), oriented ? kOrientedOn : kOrientedOff);
    (void)setItemText(cellAt(9), roofRepBaseText(oriented ? 10569 : 10570));
    (void)setItemEditType(cellAt(9), kRoofRepCheck);
}

void JnUiRoofRepGrid::updateGridFromValue() {
    ZevaIfPriorities* service = queryIfPriorities();
    // Without the priorities module there are no components to show.
    setRowCount(service != nullptr ? kRoofRepRows : 1, true);
    setColumnCount(kRoofRepColumns, true);
    fillHeaderRow();
    if (service == nullptr) return;
    for (int index = 0; index < 9; ++index) fillComponentRow(*service, index);
}

void JnUiRoofRepGrid::updateValueFromGrid(CDataExchange* pDX) {
    const QzCellID cell = currentCell();
    if (cell.row < 1 || cell.row >= kRoofRepRows) return;
    ZevaIfPriorities* service = queryIfPriorities();
    if (service == nullptr) return;
    const int index = cell.row - 1;
    const std::unique_ptr<QelDispComp> comp = roofRepComponent(*service, getVal(), index);
    if (comp == nullptr) return;
    auto* hatch = QelDispCompHatch::cast(comp.get());
    const CString shown = itemText(cell);
    // A scale: a number above 0.
    const auto scale = [&]() {
        double value = 0.0;
        if (!QzUiUtils::stringToDist(shown, value)) failFormat(pDX);
        if (value < 0.0) {
            noNegativeMessage(pDX);
            zeva::roofui::dlg::failExchange(pDX);
        }
        if (value == 0.0) {
            noNullMessage(pDX);
            zeva::roofui::dlg::failExchange(pDX);
        }
        return value;
    };
    switch (cell.col) {
    case 1: (void)comp->setIsVisible(itemImage(cell) == kVisibleOn); break;
    case 2: (void)comp->setColor(itemColor(cell)); break;
    case 3: {
        KvDbObjectId linetype;
        if (QzDbLayerManager_::instance().getLinetypeId(linetype, shown.GetString(), nullptr) == Korv::eOk)
            (void)comp->setLinetypeId(linetype);
        break;
    }
    case 4: (void)comp->setLinetypeScale(scale()); break;
    // A plain setter: it cannot fail.
    case 5: (void)comp->setLineWeight(QzUiUtils::getLineWeightFromName(shown)); break;
    case 6:
        if (hatch == nullptr) return;
        (void)hatch->setPatternName(shown.GetString());
        break;
    case 7:
        if (hatch == nullptr) return;
        (void)hatch->setPatternScale(scale());
        break;
    case 8: {
        if (hatch == nullptr) return;
        double angle = 0.0;
        if (!QzUiUtils::stringToAng(shown, angle)) failFormat(pDX);
        (void)hatch->setPatternAngle(angle);
        break;
    }
    case 9:
        if (hatch == nullptr) return;
        (void)hatch->setIsOrientedToObject(itemImage(cell) != kOrientedOff);
        break;
    default: return;
    }
    // Fails only without the display service or for an index it lacks, where roofRepComponent above found no component.
    (void)service->setDataAt(getVal(), index, comp.get());
}

void JnUiRoofRepGrid::getComboBoxItems(CStringArray& items) const {
    const unsigned title = columnTitle(currentCell().col);
    if (title == 10542) {
        QzArray<CString> names;
        if (QzDbLayerManager_::instance().getLinetypeNames(names) == Korv::eOk)
            for (INT_PTR i = 0; i < names.GetSize(); ++i) items.Add(names[i]);
    } else if (title == 10544) {
        QzUiUtils::getLineWeightNames(items);
    }
}

void JnUiRoofRepGrid::getComboBoxStyle(DWORD& style) const { style = 3; }

void JnUiRoofRepGrid::getCheckBoxData(CString& text, int& image) const {
    if (image == kVisibleOn) {
        image = kVisibleOff;
    } else if (image == kVisibleOff) {
        image = kVisibleOn;
    } else if (image == kOrientedOn) {
        image = kOrientedOff;
        text = roofRepBaseText(10570);
    } else if (image == kOrientedOff) {
        image = kOrientedOn;
        text = roofRepBaseText(10569);
    }
}

void JnUiRoofRepGrid::callButtonDialog(CWnd* editor) {
    if (editor == nullptr) return;
    auto* list = dynamic_cast<CComboBox*>(editor);
    CString current;
    if (list != nullptr && list->GetCount() == 1) list->GetLBText(0, current);
    else editor->GetWindowText(current);
    const auto offer = [&](const CString& text) {
        if (list != nullptr) {
            list->ResetContent();
            (void)list->AddString(text);
            if (list->SetCurSel(0) >= 0) return;
        }
        editor->SetWindowText(text);
    };
    const QzCellID cell = currentCell();
    const unsigned title = columnTitle(cell.col);
    if (title == 10541) {
        KvCmColor color = itemColor(cell);
        short byLayer = 7;
        CString layerColor;
        // Without a current layer the colour dialog offers white (7).
        (void)QzDbLayerManager_::instance().getLayerColorIndex(byLayer, layerColor);
        if (!kvedSetColorDialogTrueColor(color, true, byLayer, 7)) return;
        offer(color.colorNameForDisplay().c_str());
        (void)setItemColor(cell, color);
    } else if (title == 10545) {
        CString pattern = current;
        QzUiHatchDialog dialog(pattern, GetParent());
        offer(dialog.DoModal() == IDOK ? pattern : current);
    }
}

// ---- the dialog -------------------------------------------------------------------------------

JnUiRoofRepDlg::JnUiRoofRepDlg(const CString& moduleName, UINT templateId, UINT resizeLayoutId, CWnd* parent)
    : QzUiDialog(moduleName, templateId, parent, 3, false, false, 0, 0, false, resizeLayoutId) {
    auto* height = new QzUiDistEdit(kCutPlaneHeight);
    height->setRangeLimits(0.0, 1000000.0);
    height->setIntervalType(QzUiMessenger::kClosed);
    addProperty(height);
    addProperty(new QzUiButton(kElevationFromSlab, false));
    addProperty(new QzUiBitmapButton(kSelect));
    addProperty(new QzUiBitmapButton(kClear));
    addProperty(new QzUiStringStatic(kCount));
    addProperty(new JnUiRoofRepGrid(kGrid));
    addProperty(new QzUiTransparentBitmap(kPicture, 1060, CString(L"ZevaRoofUi"), RGB(192, 192, 192)));
}

JnUiRoofRepDlg::~JnUiRoofRepDlg() = default;

QelRmCString JnUiRoofRepDlg::getHelpFileName() { return QzUiUtils::getHelpFileNameRoof(); }

BOOL JnUiRoofRepDlg::OnInitDialog() {
    (void)QzUiDialog::OnInitDialog();
    EnableSaveRestore(L"RoofRepresentation\\Dialog", L"RoofRepresentationDlg Position");
    return TRUE;
}

bool JnUiRoofRepDlg::saveDialogSettings() {
    if (auto* grid = dynamic_cast<JnUiRoofRepGrid*>(getProperty(kGrid))) {
        grid->saveColumnSizesToReg(kGrid, L"RoofRepresentation\\Dialog");
        if (grid->allowSorting()) grid->saveSortOrderToReg(kGrid, L"RoofRepresentation\\Dialog");
    }
    return true;
}

bool JnUiRoofRepDlg::restoreDialogSettings() {
    if (auto* grid = dynamic_cast<JnUiRoofRepGrid*>(getProperty(kGrid))) {
        grid->restoreColumnSizesFromReg(kGrid, L"RoofRepresentation\\Dialog");
        if (grid->allowSorting()) grid->restoreSortOrderFromReg(kGrid, L"RoofRepresentation\\Dialog");
    }
    return true;
}

void JnUiRoofRepDlg::showCount() {
    CString count;
    count.Format(L"%d", mObjects.length());
    if (auto* label = dynamic_cast<QzUiStringStatic*>(getProperty(kCount)))
        label->setVal(count + zeva::roofui::text(5024));
}

bool JnUiRoofRepDlg::initialize() {
    showCount();
    enableProperty(kClear, false);
    return true;
}

void JnUiRoofRepDlg::setSettings(const JnUiRoofRepSettings& settings) {
    if (auto* height = dynamic_cast<QzUiDistEdit*>(getProperty(kCutPlaneHeight)))
        height->setVal(settings.cutPlaneHeight);
    if (auto* fromSlab = dynamic_cast<QzUiButton*>(getProperty(kElevationFromSlab)))
        fromSlab->setVal(settings.elevationFromSlab ? 1 : 0);
    if (auto* grid = dynamic_cast<JnUiRoofRepGrid*>(getProperty(kGrid))) grid->setVal(settings.dispProps);
}

bool JnUiRoofRepDlg::getSettings(JnUiRoofRepSettings& settings) const {
    if (auto* height = dynamic_cast<QzUiDistEdit*>(getProperty(kCutPlaneHeight)))
        settings.cutPlaneHeight = height->getVal();
    if (auto* fromSlab = dynamic_cast<QzUiButton*>(getProperty(kElevationFromSlab)))
        settings.elevationFromSlab = fromSlab->getVal() != 0;
    if (auto* grid = dynamic_cast<JnUiRoofRepGrid*>(getProperty(kGrid))) settings.dispProps = grid->getVal();
    settings.objects = mObjects;
    settings.roofs = mRoofs;
    return true;
}

void JnUiRoofRepDlg::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    const unsigned id = child != nullptr ? child->getId() : 0;
    if (id == kClear) {
        mObjects = KvDbObjectIdArray();
        mRoofs = KvDbObjectIdArray();
        showCount();
        enableProperty(kClear, false);
    } else if (id == kSelect) {
        displayDialog(false);
        KvDbObjectIdArray roofs, objects;
        if (JnUiDormexDialogManager::instance().selectRoofRepObjects(roofs, objects)) {
            mRoofs = roofs;
            mObjects = objects;
            showCount();
            enableProperty(kClear, true);
        }
        displayDialog(true);
    }
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(child, code);
    if (GetSafeHwnd()) UpdateData(FALSE);
}

// ---- storing the representation ---------------------------------------------------------------

namespace {
// The host's way of having an object drawn again with its new representation.
void redraw(const KvDbObjectIdArray& ids) {
    for (int i = 0; i < ids.length(); ++i) {
        KvDbObjectPointer<KvDbEntity> entity(ids[i], KvDb::kForWrite);
        if (entity.openStatus() == Korv::eOk) entity->recordGraphicsModified(true);
    }
}
} // namespace

bool zeva::roofui::applyRoofRep(ZevaIfPriorities& service, const JnUiRoofRepSettings& settings) {
    if (settings.roofs.isEmpty() || settings.objects.isEmpty()) return false;
    for (int i = 0; i < settings.roofs.length(); ++i) {
        KvDbObjectPointer<KvDbObject> roof(settings.roofs[i], KvDb::kForWrite);
        if (roof.openStatus() != Korv::eOk) continue;
        QelVoDRecordFiller filler(L"GERMAN_ROOF_REP_DATA_EX", true, 1);
        (void)filler.writeBool(settings.elevationFromSlab);
        (void)filler.writeDataToObj(roof.object());
    }
    (void)service.writeRoofRepData(settings.roofs, settings.cutPlaneHeight, settings.dispProps);
    (void)service.setRepAccToGermanStd(settings.objects);
    redraw(settings.objects);
    redraw(settings.roofs);
    if (ZevaIfDormex* dormex = queryIfDormex()) {
        for (int i = 0; i < settings.roofs.length(); ++i) {
            KvDbObjectIdArray dormers;
            {
                KvDbObjectPointer<KvDbObject> roof(settings.roofs[i], KvDb::kForRead);
                if (roof.openStatus() != Korv::eOk) continue;
                // False only for a null roof, opened just above.
                (void)dormex->getDormersOfRoof(roof.object(), dormers, false, false, false, true, {});
            }
            for (int k = 0; k < dormers.length(); ++k) JnDbDormerManager::instance().applyRoofRepToDormer(dormers[k]);
        }
    }
    if (!service.isGermanRepOn()) service.toggleGermanRep();
    return true;
}
