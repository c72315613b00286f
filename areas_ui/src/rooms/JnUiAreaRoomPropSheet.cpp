/// \file The room sheet: the four pages and the mapping of the room record onto
/// their controls and back.
#include "ZevaAreasUi/JnUiAreaRoomPropSheet.h"

#include "JnUiBoundControl.h"

#include <cwchar>

#include "ZevaAreasUi/JnUiAreaRoomDetailPage.h"
#include "ZevaAreasUi/JnUiAreaRoomMainPage.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiFreeAttributesGrid.h"
#include "ZevaAreasUi/JnUiRoomDispPropsPage.h"
#include "ZevaAreasUi/JnUiRoomParameters.h"
#include "ZevaAreasUi/JnUiSubAreasPage.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiComboBox.h"
#include "ZevaBaseUi/QzUiEdit.h"
#include "ZevaBaseUi/QzUiStringComboBox.h"
#include "ZevaBaseUi/QzUiStringEdit.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelGeTol.h"

namespace {

// Multiple-selection marking of one control; true when it shows multiple values.
bool markVaries(QzUiAbstractProperty& control, const JnDbAreaRoomData& data, std::uint64_t bit, bool multi) {
    if (!multi) return false;
    control.enableMultiSelectMode(true);
    if ((data.multipleSelState() & bit) == 0) return false;
    control.setMultiSelect();
    return true;
}

// A control edited in multiple-selection mode and not showing multiple values
// now holds one value for all rooms: the field no longer varies.
void clearVaries(const QzUiAbstractProperty& control, JnDbAreaRoomData& data, std::uint64_t bit) {
    if (control.isMultiSelectModeEnabled() && !control.isMultiSelect()) data.modifyMultipleSelState(bit, false);
}

// Adds `text` to the list of a live combo when it is not there exactly.
void addToLiveList(CComboBox& combo, const CString& text) {
    if (combo.GetSafeHwnd() && combo.FindStringExact(-1, text.GetString()) < 0) combo.AddString(text.GetString());
}

void setTextCombo(QzUiStringComboBox& combo, const JnDbAreaRoomData& data, std::uint64_t bit, bool multi,
                  CString value) {
    const bool varies = markVaries(combo, data, bit, multi);
    if (varies) {
        addToLiveList(combo, QzUiUtils::getMultipleSelectionString());
        combo.setVal(QzUiUtils::getMultipleSelectionString());
        return;
    }
    value.Trim();
    addToLiveList(combo, value);
    combo.setVal(value);
}

CString yesText() { return zeva::areas::baseUiText(10614); }
CString noText() { return zeva::areas::baseUiText(10613); }

int roomSheetInteger(const CString& text) { return static_cast<int>(std::wcstol(text.GetString(), nullptr, 10)); }

} // namespace

BEGIN_MESSAGE_MAP(JnUiAreaRoomPropSheet, QzUiPropertySheet)
ON_WM_DESTROY()
END_MESSAGE_MAP()

JnUiAreaRoomPropSheet::JnUiAreaRoomPropSheet(CWnd* parent, UINT selectPage, UINT bindingId)
    : QzUiPropertySheet(parent, selectPage, bindingId, 3, CString(), 12051) {
    collectionType = static_cast<int>(ZevaDbVarsAreasQuantities::getCurrentDwgCollectionType());
    const CString module(L"ZevaAreasUi");
    if (collectionType == 2) addPage(new JnUiAreaRoomMainPage(module, 11070, 1562));
    else addPage(new JnUiAreaRoomMainPage(module, 1013, 1540));
    addPage(new JnUiAreaRoomDetailPage(module, 1191, 1537));
    addPage(new JnUiSubAreasPage(module, 1023, 1544));
    addPage(new JnUiRoomDispPropsPage(module, 1025, 1538));
}

JnUiAreaRoomPropSheet::~JnUiAreaRoomPropSheet() = default;

void JnUiAreaRoomPropSheet::addPage(QzUiPropertyPage* page) {
    if (addProperty(page)) AddPage(page);
}

unsigned JnUiAreaRoomPropSheet::mainPageId() const { return collectionType == 2 ? 11070u : 1013u; }

JnUiAreaRoomMainPage* JnUiAreaRoomPropSheet::mainPage() const {
    return zeva::areas::boundControl<JnUiAreaRoomMainPage>(*this, mainPageId());
}

double JnUiAreaRoomPropSheet::fixedReductionToShown(double stored) {
    const KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    return QelUnit::unitMode(db) == 1 ? stored * QelUnit::lengthFactor(db, 2, 0, 0) : stored;
}

double JnUiAreaRoomPropSheet::shownToStoredLength(double shown) {
    const KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    return QelUnit::unitMode(db) == 1 ? shown * QelUnit::lengthFactor(db, 2, 0, 1) : shown;
}

double JnUiAreaRoomPropSheet::fixedReductionToStored(double shown) {
    double value = shownToStoredLength(shown);
    double rounded = value;
    if (QzDbUtils::round(3.0, value, rounded) == Korv::eOk) value = rounded;
    return value;
}

void JnUiAreaRoomPropSheet::setRoomData(JnDbAreaRoomData& data) {
    const bool multi = isMultiSelectModeEnabled();
    editMode = JnUiAreasDialogManager::instance().editMode;

    // Style (its layer comes with the display page's layer group).
    if (auto* style = zeva::areas::boundControl<QzUiLeafProperty<CString>>(*this, 1182)) {
        const bool varies = markVaries(*style, data, JnDbAreaRoomData::kStyleId, multi);
        if (!varies && data.styleId().isValid() && !data.styleId().isNull()) {
            CString name;
            if (QzUiStyleManager::instance().getStyleName(ZevaDictAreaRoomStyle::desc(), data.styleId(), name, nullptr))
                style->setVal(name);
        }
    }
    if (auto* display = zeva::areas::boundControl<JnUiRoomDispPropsPage>(*this, 1025)) display->setLayerData(data);
    if (auto* number = zeva::areas::boundControl<QzUiStringEdit>(*this, 1024)) {
        markVaries(*number, data, JnDbAreaRoomData::kRoomNo, multi);
        number->setVal(data.roomNo());
    }
    mDescription = data.description();
    if (auto* description = zeva::areas::boundControl<QzUiComboBox>(*this, 1036)) {
        markVaries(*description, data, JnDbAreaRoomData::kDescription, multi);
        JnUiRoomParameters table;
        int position = table.rowCount();
        for (int i = 0; i < table.rowCount(); ++i)
            if (table.descriptions[i] == mDescription) {
                position = i;
                break;
            }
        if (position == table.rowCount()) addToLiveList(*description, mDescription);
        description->setVal(position);
    }
    if (auto* c = zeva::areas::boundControl<QzUiStringComboBox>(*this, 1021))
        setTextCombo(*c, data, JnDbAreaRoomData::kRoomType, multi, data.roomType());
    if (auto* c = zeva::areas::boundControl<QzUiStringComboBox>(*this, 1053))
        setTextCombo(*c, data, JnDbAreaRoomData::kSurfMaterialStyle, multi, data.surfMaterialStyle());
    if (auto* c = zeva::areas::boundControl<QzUiStringComboBox>(*this, 1026)) {
        CString percent;
        percent.Format(L"%d", static_cast<int>(data.accountability()));
        setTextCombo(*c, data, JnDbAreaRoomData::kAccountability, multi, percent);
    }
    if (auto* c = zeva::areas::boundControl<QzUiStringComboBox>(*this, 1054))
        setTextCombo(*c, data, JnDbAreaRoomData::kIsAutomatic, multi, data.isAutomatic() ? yesText() : noText());
    if (auto* c = zeva::areas::boundControl<QzUiStringComboBox>(*this, 1055))
        setTextCombo(*c, data, JnDbAreaRoomData::kConsiderBoundSpaces, multi,
                     data.considerBoundSpaces() ? yesText() : noText());
    if (auto* c = zeva::areas::boundControl<QzUiStringComboBox>(*this, 1034))
        setTextCombo(*c, data, JnDbAreaRoomData::kUsageType, multi, data.usageType());
    if (auto* c = zeva::areas::boundControl<QzUiStringComboBox>(*this, 1105))
        setTextCombo(*c, data, JnDbAreaRoomData::kDetailedUsage, multi, data.detailedUsage());
    if (collectionType != 2)
        if (auto* c = zeva::areas::boundControl<QzUiStringComboBox>(*this, 1108))
            setTextCombo(*c, data, JnDbAreaRoomData::kNFADivision, multi, data.NFADivision());

    // Sector buttons: all off, then the record's unless it varies.
    const unsigned sectorIds[3] = {1027, 1029, 1031};
    const int sectorCount = collectionType == 2 ? 2 : 3;
    QzUiButton* sectors[3] = {nullptr, nullptr, nullptr};
    for (int i = 0; i < sectorCount; ++i)
        if ((sectors[i] = zeva::areas::boundControl<QzUiButton>(*this, sectorIds[i])) != nullptr) sectors[i]->setVal(0);
    if (!(multi && (data.multipleSelState() & JnDbAreaRoomData::kSector) != 0)) {
        int on = 0;
        if (collectionType == 2) on = data.sector() == L'S' ? 1 : 0;
        else on = data.sector() == L'c' ? 2 : data.sector() == L'b' ? 1 : 0;
        if (sectors[on] != nullptr) sectors[on]->setVal(1);
    }

    // Reduction kind.
    auto* proportional = zeva::areas::boundControl<QzUiButton>(*this, 1043);
    auto* fixed = zeva::areas::boundControl<QzUiButton>(*this, 1048);
    if (proportional) proportional->setVal(0);
    if (fixed) fixed->setVal(0);
    if (!(multi && (data.multipleSelState() & JnDbAreaRoomData::kIsFixedReduction) != 0)) {
        if (data.isFixedReduction() && fixed) fixed->setVal(1);
        if (!data.isFixedReduction() && proportional) proportional->setVal(1);
    }
    if (auto* c = zeva::areas::boundControl<QzUiDistEdit>(*this, 1097)) {
        markVaries(*c, data, JnDbAreaRoomData::kPropReduction, multi);
        c->setVal(data.propReduction());
    }
    fixedReductionData.value = fixedReductionToShown(data.fixedReduction());
    if (auto* c = zeva::areas::boundControl<QzUiDistEdit>(*this, 1118)) {
        markVaries(*c, data, JnDbAreaRoomData::kFixedReduction, multi);
        c->setVal(fixedReductionData.value);
    }
    fixedReductionData.global = data.isGlobalFixedReduction();
    fixedReductionData.perEdgeValues = data.fixedReductionByEdgesArray();
    fixedReductionData.mainAreaProfile = data.mainAreaProfile();

    if (auto* c = zeva::areas::boundControl<QzUiStringEdit>(*this, 1134)) {
        markVaries(*c, data, JnDbAreaRoomData::kTLFF, multi);
        c->setVal(data.tlff());
    }
    if (auto* c = zeva::areas::boundControl<QzUiStringEdit>(*this, 1130)) {
        markVaries(*c, data, JnDbAreaRoomData::kTLUF, multi);
        c->setVal(data.tluf());
    }
    if (auto* c = zeva::areas::boundControl<QzUiStringComboBox>(*this, 1103)) {
        markVaries(*c, data, JnDbAreaRoomData::kFloorFinish, multi);
        CString finish = data.floorFinish();
        finish.Trim();
        addToLiveList(*c, finish);
        c->setVal(finish);
    }
    if (auto* c = zeva::areas::boundControl<JnUiFreeAttributesGrid>(*this, 1152)) c->setVal(data.freeAttributes());

    // The grid's record holds the main area as sub-area 0.
    if (auto* grid = zeva::areas::boundControl<JnUiSubAreasGrid>(*this, 1114)) {
        JnDbAreaRoomData copy = data;
        JnDbAreaRoomData::SubAreaData main;
        main.name = data.mainAreaName();
        main.sign = '+';
        main.accountability = data.accountability();
        main.heightLimit = data.height();
        main.areaValue = data.area();
        main.livingAreaValue = data.livingArea();
        copy.subAreas().InsertAt(0, main);
        grid->setVal(copy);
    }
    if (auto* c = zeva::areas::boundControl<QzUiButton>(*this, 1313)) c->setVal(data.skipColumns() ? 1 : 0);
    setLevel(data, multi);
}

void JnUiAreaRoomPropSheet::setLevel(const JnDbAreaRoomData& data, bool multi) {
    JnUiAreaRoomMainPage* page = mainPage();
    const unsigned storyId = page != nullptr ? page->storyControlId : 1355u;
    if (auto* story = zeva::areas::boundControl<QzUiComboBox>(*this, storyId)) {
        const bool varies = markVaries(*story, data, JnDbAreaRoomData::kLevel, multi);
        CString level = data.level();
        level.Trim();
        int found = -1;
        if (story->GetSafeHwnd()) {
            if (varies) addToLiveList(*story, QzUiUtils::getMultipleSelectionString());
            found = story->FindStringExact(-1, level.GetString());
            if (found < 0 && !level.IsEmpty()) found = story->AddString(level.GetString());
        }
        if (!varies) story->setVal(found);
        JnUiAreasDialogManager::instance().setCurrentLevel(level);
    }
    if (page != nullptr) page->level = data.level();
}

bool JnUiAreaRoomPropSheet::getRoomData(JnDbAreaRoomData& data) {
    const bool multi = isMultiSelectModeEnabled();
    bool complete = true;

    if (auto* style = zeva::areas::boundControl<QzUiLeafProperty<CString>>(*this, 1182)) {
        KvDbObjectId id;
        if (!style->isMultiSelect() &&
            QzUiStyleManager::instance().getStyleId(ZevaDictAreaRoomStyle::desc(), style->getVal(), id, nullptr) &&
            id.isValid() && !id.isNull()) {
            clearVaries(*style, data, JnDbAreaRoomData::kStyleId);
            data.setStyleId(id);
        }
    } else {
        complete = false;
    }
    if (auto* display = zeva::areas::boundControl<JnUiRoomDispPropsPage>(*this, 1025)) display->getLayerData(data);
    auto stringEdit = [&](unsigned id, std::uint64_t bit) -> QzUiStringEdit* {
        auto* c = zeva::areas::boundControl<QzUiStringEdit>(*this, id);
        if (c == nullptr) {
            complete = false;
            return nullptr;
        }
        clearVaries(*c, data, bit);
        return c;
    };
    if (auto* number = stringEdit(1024, JnDbAreaRoomData::kRoomNo)) data.setRoomNo(number->getVal());
    if (auto* description = zeva::areas::boundControl<QzUiComboBox>(*this, 1036))
        clearVaries(*description, data, JnDbAreaRoomData::kDescription);
    data.setDescription(mDescription);

    auto textCombo = [&](unsigned id, std::uint64_t bit) -> QzUiStringComboBox* {
        auto* c = zeva::areas::boundControl<QzUiStringComboBox>(*this, id);
        if (c == nullptr) {
            complete = false;
            return nullptr;
        }
        clearVaries(*c, data, bit);
        return c;
    };
    if (auto* c = textCombo(1021, JnDbAreaRoomData::kRoomType)) data.setRoomType(c->getVal());
    if (auto* c = textCombo(1053, JnDbAreaRoomData::kSurfMaterialStyle)) data.setSurfMaterialStyle(c->getVal());
    if (auto* c = textCombo(1026, JnDbAreaRoomData::kAccountability))
        data.setAccountability(static_cast<unsigned short>(roomSheetInteger(c->getVal())));
    if (auto* c = textCombo(1054, JnDbAreaRoomData::kIsAutomatic)) data.setIsAutomatic(c->getVal() == yesText());
    if (auto* c = textCombo(1055, JnDbAreaRoomData::kConsiderBoundSpaces))
        data.setConsiderBoundSpaces(c->getVal() == yesText());
    // Every room edited together takes the drawing's current edition.
    data.setCollectionType(
        static_cast<JnDbAreaRoomData::CollectionType>(ZevaDbVarsAreasQuantities::getCurrentDwgCollectionType()));
    if (multi) data.modifyMultipleSelState(JnDbAreaRoomData::kCollectionType, false);
    if (auto* c = textCombo(1034, JnDbAreaRoomData::kUsageType)) data.setUsageType(c->getVal());
    if (auto* c = textCombo(1105, JnDbAreaRoomData::kDetailedUsage)) data.setDetailedUsage(c->getVal());
    if (collectionType != 2)
        if (auto* c = textCombo(1108, JnDbAreaRoomData::kNFADivision)) data.setNFADivision(c->getVal());

    // Sector: the first selected button in the edition's order.
    const unsigned sectorIds[3] = {1027, 1029, 1031};
    const int sectorCount = collectionType == 2 ? 2 : 3;
    const wchar_t codes2016[2] = {L'R', L'S'};
    const wchar_t codesOld[3] = {L'a', L'b', L'c'};
    bool missing = false;
    wchar_t sector = 0;
    for (int i = sectorCount - 1; i >= 0; --i) {
        auto* b = zeva::areas::boundControl<QzUiButton>(*this, sectorIds[i]);
        if (b == nullptr) {
            missing = true;
            break;
        }
        if (sector == 0 && b->getVal() == 1) sector = collectionType == 2 ? codes2016[i] : codesOld[i];
    }
    if (missing) {
        data.setSector(collectionType == 2 ? L'R' : L'a');
        complete = false;
    } else if (sector != 0) {
        data.setSector(sector);
        if (multi) data.modifyMultipleSelState(JnDbAreaRoomData::kSector, false);
    }

    auto* proportional = zeva::areas::boundControl<QzUiButton>(*this, 1043);
    auto* fixed = zeva::areas::boundControl<QzUiButton>(*this, 1048);
    if (proportional == nullptr || fixed == nullptr) {
        complete = false;
    } else if (proportional->getVal() == 1 || fixed->getVal() == 1) {
        data.setIsFixedReduction(fixed->getVal() == 1);
        if (multi) data.modifyMultipleSelState(JnDbAreaRoomData::kIsFixedReduction, false);
    }
    if (auto* c = zeva::areas::boundControl<QzUiDistEdit>(*this, 1097)) {
        clearVaries(*c, data, JnDbAreaRoomData::kPropReduction);
        data.setPropReduction(c->getVal());
    } else {
        complete = false;
    }
    if (auto* c = zeva::areas::boundControl<QzUiDistEdit>(*this, 1118)) {
        clearVaries(*c, data, JnDbAreaRoomData::kFixedReduction);
        data.setFixedReduction(fixedReductionToStored(fixedReductionData.value));
    } else {
        complete = false;
    }
    data.setIsGlobalFixedReduction(fixedReductionData.global);
    // Per-edge values belong to one existing room's contour.
    if (editMode == 1) data.setFixedReductionByEdgesArray(fixedReductionData.perEdgeValues);

    if (auto* c = stringEdit(1134, JnDbAreaRoomData::kTLFF)) data.setTLFF(c->getVal());
    if (auto* c = stringEdit(1130, JnDbAreaRoomData::kTLUF)) data.setTLUF(c->getVal());
    if (auto* c = textCombo(1103, JnDbAreaRoomData::kFloorFinish)) data.setFloorFinish(c->getVal());
    if (auto* c = zeva::areas::boundControl<JnUiFreeAttributesGrid>(*this, 1152)) data.setFreeAttributes(c->getVal());
    else complete = false;

    if (auto* grid = zeva::areas::boundControl<JnUiSubAreasGrid>(*this, 1114)) {
        JnDbAreaRoomData& rows = grid->getVal();
        if (rows.subAreas().GetSize() > 0) {
            const JnDbAreaRoomData::SubAreaData main = rows.subAreas().GetAt(0);
            data.setMainAreaName(main.name);
            data.setHeight(main.heightLimit);
            rows.subAreas().RemoveAt(0);
            data.setSubAreas(rows.subAreas());
            data.setLivingArea(rows.livingArea());
            data.setArea(rows.area());
        } else {
            complete = false;
        }
    } else {
        complete = false;
    }
    if (auto* c = zeva::areas::boundControl<QzUiButton>(*this, 1313)) data.setSkipColumns(c->getVal() == 1);
    data.setLevel(JnUiAreasDialogManager::instance().currentLevel());
    return complete;
}

bool JnUiAreaRoomPropSheet::initialize() {
    if (GetSafeHwnd()) SetWindowText(zeva::areas::text(5037).GetString());
    return true;
}

void JnUiAreaRoomPropSheet::childWasChanged(QzUiAbstractProperty* child, unsigned int) {
    if (child == nullptr) return;
    auto* grid = zeva::areas::boundControl<JnUiSubAreasGrid>(*this, 1114);
    auto* percent = zeva::areas::boundControl<QzUiStringComboBox>(*this, 1026);
    auto* fixed = zeva::areas::boundControl<QzUiButton>(*this, 1048);
    switch (child->getId()) {
    case 1114:
        if (grid && percent && grid->getVal().subAreas().GetSize() > 0) {
            CString text;
            text.Format(L"%d", static_cast<int>(grid->getVal().subAreas().GetAt(0).accountability));
            addToLiveList(*percent, text);
            percent->setVal(text);
        }
        break;
    case 1097:
    case 1118:
        if (grid && fixed) {
            if (fixed->getVal() == 1) {
                if (auto* value = zeva::areas::boundControl<QzUiDistEdit>(*this, 1118))
                    // The grid computes in the drawing's unit, the field shows the display unit.
                    grid->getVal().setFixedReduction(shownToStoredLength(value->getVal()));
            } else if (auto* value = zeva::areas::boundControl<QzUiDistEdit>(*this, 1097)) {
                grid->getVal().setPropReduction(value->getVal());
            }
        }
        break;
    case 1026:
        if (grid && percent && grid->getVal().subAreas().GetSize() > 0)
            grid->getVal().subAreas().GetAt(0).accountability =
                static_cast<unsigned short>(roomSheetInteger(percent->getVal()));
        break;
    case 1043:
    case 1048:
        if (grid && fixed) grid->getVal().setIsFixedReduction(fixed->getVal() == 1);
        break;
    case 2145: (void)initialize(); break;
    default: break;
    }
    if (GetSafeHwnd()) UpdateData(FALSE);
}

BOOL JnUiAreaRoomPropSheet::OnInitDialog() {
    QzUiPropertySheet::OnInitDialog();
    EnableSaveRestore(L"Areas\\Dialog", L"AreaRoomPropSheet Position", 0);
    return TRUE;
}

QelRmCString JnUiAreaRoomPropSheet::getHelpFileName() { return QzUiUtils::getHelpFileNameAreasQuantitiesGaeb(); }

void JnUiAreaRoomPropSheet::OnDestroy() {
    const QzUiAbstractProperty* display = getProperty(1025);
    mDisplayChanged = display != nullptr && display->isInit();
    if (mDisplayChanged && isMultiSelectModeEnabled()) {
        const QzUiAbstractProperty* source = getProperty(1144);
        const QzUiAbstractProperty* style = getProperty(1182);
        if ((source && source->isMultiSelect()) || (style && style->isMultiSelect())) mDisplayChanged = false;
    }
    QzUiPropertySheet::OnDestroy();
}
