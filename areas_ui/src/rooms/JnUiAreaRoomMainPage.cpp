/// \file The room sheet's main page: its controls, their lists, the input rules
/// and the room-parameter table behind the description.
#include "ZevaAreasUi/JnUiAreaRoomMainPage.h"

#include "JnUiBoundControl.h"

#include <cwchar>
#include <cwctype>
#include <utility>
#include <string>
#include <vector>

#include "ZevaAreasUi/JnUiAreaRoomPropSheet.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiRoomParameters.h"
#include "ZevaAreasUi/JnUiRoomPrompt.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiComboBox.h"
#include "ZevaBaseUi/QzUiStringComboBox.h"
#include "ZevaBaseUi/QzUiStringEdit.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomData.h"
#include "ZevaQuantitiesDb/JnDbAreaStoryManager.h"
#include "ZevaQuantitiesDb/QzGeContourEng.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"

namespace {

int mainLeadingInteger(const CString& text) { return static_cast<int>(std::wcstol(text.GetString(), nullptr, 10)); }

void addUnique(QzArray<CString>& list, const CString& text) {
    if (list.find(text) < 0) list.Add(text);
}

} // namespace

JnUiAreaRoomMainPage::JnUiAreaRoomMainPage(const CString& moduleName, UINT templateId, UINT resizeLayoutId,
                                           UINT hostResourceId)
    : QzUiPropertyPage(moduleName, templateId, hostResourceId, resizeLayoutId) {
    mCollectionType = static_cast<int>(ZevaDbVarsAreasQuantities::getCurrentDwgCollectionType());
    storyControlId = JnDbAreaStoryManager::instance().getUseVmrStory() ? 1356u : 1355u;
    addProperty(new QzUiStringEdit(1024));
    // Editable through its template's drop-down style: a typed description is kept.
    addProperty(new QzUiComboBox(1036));
    addProperty(new QzUiStringComboBox(1053));
    addProperty(new QzUiStringComboBox(1021));
    auto* percent = new QzUiStringComboBox(1026);
    percent->setRangeLimits(CString(L"0"), CString(L"100"));
    addProperty(percent);
    addProperty(new QzUiStringComboBox(1054));
    addProperty(new QzUiStringComboBox(1055));
    addProperty(new QzUiButton(1027, false));
    addProperty(new QzUiButton(1029, false));
    if (mCollectionType != 2) addProperty(new QzUiButton(1031, false));
    addProperty(new QzUiComboBox(storyControlId));
    addProperty(new QzUiStringComboBox(1034));
    addProperty(new QzUiStringComboBox(1105));
    if (mCollectionType != 2) addProperty(new QzUiStringComboBox(1108));
    addProperty(new QzUiBitmapButton(2145));
}

JnUiAreaRoomMainPage::~JnUiAreaRoomMainPage() = default;

JnUiAreaRoomPropSheet* JnUiAreaRoomMainPage::sheet() const {
    return dynamic_cast<JnUiAreaRoomPropSheet*>(getContainer());
}

CString JnUiAreaRoomMainPage::normaliseRoomNumber(const CString& number) {
    return containsDigit(number) ? number : number + L"1";
}

bool JnUiAreaRoomMainPage::initialize() {
    JnUiRoomParameters table;
    JnUiAreaRoomPropSheet* owner = sheet();
    if (owner == nullptr) return false;
    sectorCodes = table.sectors;

    struct Column {
        unsigned id;
        const QzArray<CString>* values;
    };
    const Column columns[] = {{1021, &table.roomTypes},
                              {1053, &table.materialStyles},
                              {1026, nullptr},
                              {1054, nullptr},
                              {1055, nullptr},
                              {1034, &table.usageTypes},
                              {1105, &table.detailedUsages},
                              {1108, &table.nfaDivisions}};
    for (const Column& column : columns) {
        if (column.id == 1108 && mCollectionType == 2) continue;
        auto* combo = zeva::areas::boundControl<QzUiStringComboBox>(*this, column.id);
        if (combo == nullptr) return false;
        QzArray<CString> list;
        if (column.id == 1026) {
            for (int i = 0; i < table.percentages.GetSize(); ++i) addUnique(list, table.percentages[i]);
            for (const wchar_t* fixed : {L"100", L"50", L"0"}) addUnique(list, CString(fixed));
            addUnique(list, combo->getVal());
        } else if (column.id == 1054 || column.id == 1055) {
            list.Add(zeva::areas::baseUiText(10614));
            list.Add(zeva::areas::baseUiText(10613));
            if (column.id == 1054) enableProperty(1054, JnUiAreasDialogManager::instance().editMode != 0);
        } else {
            list.Add(combo->getVal());
            for (int i = 0; i < column.values->GetSize(); ++i) addUnique(list, (*column.values)[i]);
        }
        combo->AddStrings(list);
    }

    // The description's row: all values equal, else the first row of the description.
    const CString description = owner->description();
    auto value = [&](unsigned id) {
        auto* c = zeva::areas::boundControl<QzUiStringComboBox>(*this, id);
        return c ? c->getVal() : CString();
    };
    const bool hasNfa = zeva::areas::boundControl<QzUiStringComboBox>(*this, 1108) != nullptr;
    int row = -1, firstOfDescription = -1;
    for (int i = 0; i < table.rowCount() && row < 0; ++i) {
        if (table.descriptions[i] != description) continue;
        if (firstOfDescription < 0) firstOfDescription = i;
        if (mainLeadingInteger(table.percentages[i]) == mainLeadingInteger(value(1026)) &&
            table.roomTypes[i] == value(1021) && table.usageTypes[i] == value(1034) &&
            table.detailedUsages[i] == value(1105) && (!hasNfa || table.nfaDivisions[i] == value(1108)) &&
            table.materialStyles[i] == value(1053))
            row = i;
    }
    if (row < 0) row = firstOfDescription >= 0 ? firstOfDescription : table.rowCount();

    if (auto* combo = zeva::areas::boundControl<QzUiComboBox>(*this, 1036)) {
        if (combo->GetSafeHwnd()) {
            combo->ResetContent();
            for (int i = 0; i < table.rowCount(); ++i) combo->AddString(table.descriptions[i].GetString());
            if (table.descriptions.find(description) < 0) combo->AddString(description.GetString());
            if (combo->isMultiSelect()) combo->AddString(QzUiUtils::getMultipleSelectionString().GetString());
            QzUiUtils::setComboBoxDropDownSize(*combo, 14);
        }
        combo->setVal(row);
        if (combo->GetSafeHwnd() && !combo->isMultiSelect()) combo->SetCurSel(row);
        applyRoomParameters(kInitialising);
    }
    fillStoryList();
    return true;
}

void JnUiAreaRoomMainPage::setSectorButtons(wchar_t code) {
    for (unsigned id : {1027u, 1029u, 1031u})
        if (auto* b = zeva::areas::boundControl<QzUiButton>(*this, id)) b->setVal(0);
    unsigned on = 0;
    if (mCollectionType == 2) {
        code = static_cast<wchar_t>(std::towupper(code));
        on = code == L'R' ? 1027 : code == L'S' ? 1029 : 0;
    } else {
        code = static_cast<wchar_t>(std::towlower(code));
        on = code == L'a' ? 1027 : code == L'b' ? 1029 : code == L'c' ? 1031 : 0;
    }
    if (on != 0)
        if (auto* b = zeva::areas::boundControl<QzUiButton>(*this, on)) b->setVal(1);
}

void JnUiAreaRoomMainPage::applyRoomParameters(ApplyMode mode) {
    auto* description = zeva::areas::boundControl<QzUiComboBox>(*this, 1036);
    for (unsigned id : {1021u, 1053u, 1026u, 1034u, 1105u})
        if (zeva::areas::boundControl<QzUiStringComboBox>(*this, id) == nullptr) return;
    if (description == nullptr || description->isMultiSelect()) return;
    JnUiAreaRoomPropSheet* owner = sheet();

    const int selected = description->getVal();
    const int count = description->GetSafeHwnd() ? description->GetCount() : -1;
    const bool noItem = selected < 0 || (count >= 0 && selected >= count);
    if (noItem) {
        if (mode == kUserChange && description->GetSafeHwnd()) {
            CString typed;
            description->GetWindowText(typed);
            const int added = description->AddString(typed.GetString());
            description->SetCurSel(added);
            description->setVal(added);
            if (owner) owner->setDescription(typed);
        }
        return;
    }
    CString text;
    if (description->GetSafeHwnd()) description->GetLBText(selected, text);
    else if (owner) text = owner->description();
    if (mode == kUserChange) {
        if (selected >= sectorCodes.GetSize()) {
            setSectorButtons(L'\0');
            if (auto* b = zeva::areas::boundControl<QzUiButton>(*this, 1027)) b->setVal(1);
        } else {
            const CString& code = sectorCodes[selected];
            setSectorButtons(code.GetLength() == 1 ? code[0] : L'\0');
        }
    }
    JnUiRoomParameterRow row;
    if (JnUiAreasDialogManager::instance().getRoomParameterRow(selected, row)) {
        const std::pair<unsigned, CString> values[] = {{1026, row.accountability}, {1021, row.roomType},
                                                       {1053, row.materialStyle},  {1034, row.usageType},
                                                       {1105, row.detailedUsage},  {1108, row.nfaDivision}};
        for (const auto& v : values) {
            if (v.first == 1108 && mCollectionType == 2) continue;
            if (auto* c = zeva::areas::boundControl<QzUiStringComboBox>(*this, v.first)) {
                if (c->GetSafeHwnd() && c->FindStringExact(-1, v.second.GetString()) < 0)
                    c->AddString(v.second.GetString());
                c->setVal(v.second);
            }
        }
    }
    if (owner) owner->setDescription(text);
}

void JnUiAreaRoomMainPage::fillStoryList() {
    auto* story = zeva::areas::boundControl<QzUiComboBox>(*this, storyControlId);
    if (story == nullptr) return;
    std::vector<std::wstring> names;
    // The answer tells host stories from the stories file's, no failure: the names are the answer.
    (void)JnDbAreaStoryManager::instance().getStories(names, false);
    if (storyControlId == 1356 && GetSafeHwnd()) {
        if (CWnd* other = GetDlgItem(1355)) other->ShowWindow(SW_HIDE);
        story->ShowWindow(SW_SHOW);
    }
    CString trimmed = level;
    trimmed.Trim();
    int found = -1;
    if (story->GetSafeHwnd()) {
        story->ResetContent();
        for (const std::wstring& name : names) story->AddString(name.c_str());
        found = story->FindStringExact(-1, trimmed.GetString());
        if (found < 0 && !trimmed.IsEmpty()) found = story->AddString(trimmed.GetString());
        QzUiUtils::setComboBoxDropDownSize(*story, 7);
    }
    JnUiAreasDialogManager::instance().setCurrentLevel(level);
    if (!story->isMultiSelect()) story->setVal(found);
}

void JnUiAreaRoomMainPage::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    if (child == nullptr) return;
    const unsigned id = child->getId();
    if (id == 1024) {
        if (auto* number = zeva::areas::boundControl<QzUiStringEdit>(*this, 1024))
            number->setVal(normaliseRoomNumber(number->getVal()));
    } else if (id == 1026) {
        auto* percent = zeva::areas::boundControl<QzUiStringComboBox>(*this, 1026);
        if (percent && !percent->getVal().IsEmpty()) {
            CString text;
            text.Format(L"%d", mainLeadingInteger(percent->getVal()));
            if (percent->GetSafeHwnd() && percent->FindStringExact(-1, text.GetString()) < 0)
                percent->AddString(text.GetString());
            percent->setVal(text);
        }
    } else if (id == 1021 || id == 1034 || id == 1053 || id == 1105 || id == 1108) {
        if (auto* combo = zeva::areas::boundControl<QzUiStringComboBox>(*this, id); combo && combo->GetSafeHwnd()) {
            CString text;
            combo->GetWindowText(text);
            if (!text.IsEmpty() && combo->FindStringExact(-1, text.GetString()) < 0) combo->AddString(text.GetString());
        }
    } else if (id == 1036) {
        applyRoomParameters(kUserChange);
    } else if (id == 1055) {
        QzGeContourEng::setDirty(true);
    } else if (id == storyControlId) {
        if (auto* story = zeva::areas::boundControl<QzUiComboBox>(*this, id); story && story->GetSafeHwnd()) {
            UpdateData(TRUE);
            CString text;
            if (const int chosen = zeva::areas::takeStoryText(*story, text); chosen >= 0) story->setVal(chosen);
            JnUiAreasDialogManager::instance().setCurrentLevel(text);
            QzGeContourEng::setDirty(true);
        }
    } else if (id == 2145) {
        pickRoomProperties();
    }
    if (GetSafeHwnd()) UpdateData(FALSE);
    if (JnUiAreaRoomPropSheet* owner = sheet()) owner->childWasChanged(child, code);
}

BOOL JnUiAreaRoomMainPage::OnKillActive() {
    if (auto* percent = zeva::areas::boundControl<QzUiStringComboBox>(*this, 1026)) {
        if (GetSafeHwnd()) UpdateData(TRUE);
        if (percent->getVal() != percent->getOldVal()) childWasChanged(percent, 0);
    }
    return QzUiPropertyPage::OnKillActive();
}

void JnUiAreaRoomMainPage::pickRoomProperties() {
    JnUiAreaRoomPropSheet* owner = sheet();
    if (owner == nullptr) return;
    JnDbAreaRoomData picked;
    owner->getRoomData(picked);
    const JnDbAreaRoomData kept = picked;
    owner->displayDialog(false);
    if (pickAreaRoomData(picked, zeva::areas::text(1017))) {
        picked.setRoomNo(kept.roomNo());
        picked.setSubAreas(kept.subAreas());
    }
    owner->setRoomData(picked);
    owner->displayDialog(true);
}
