/// \file The room palette: the next room's settings written into the prompt's
/// record as they change, and the prompt's keywords as buttons.
#include "ZevaAreasUi/JnUiRoomModeless.h"

#include "JnUiBoundControl.h"

#include <cwchar>
#include <cwctype>
#include <string>
#include <utility>
#include <vector>

#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiRoomParameters.h"
#include "ZevaAreasUi/JnUiRoomPrompt.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiComboBox.h"
#include "ZevaBaseUi/QzUiEdit.h"
#include "ZevaBaseUi/QzUiEnumCombo.h"
#include "ZevaBaseUi/QzUiStringComboBox.h"
#include "ZevaBaseUi/QzUiStringEdit.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/JnDbAreaStoryManager.h"
#include "ZevaQuantitiesDb/QzGeContourEng.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdFrame.h"
#include "kvwin/controls.h"

namespace {

using BoundaryCombo = QzUiEnumCombo<JnDbAreaRoomData::BoundarySet>;

int paletteInteger(const CString& text) { return static_cast<int>(std::wcstol(text.GetString(), nullptr, 10)); }

CString decimal(int value) {
    CString text;
    text.Format(L"%d", value);
    return text;
}

} // namespace

void focusCommandLine() {
    CWnd* target = kvedGetKorvDockCmdLine();
    if (target == nullptr) target = kvedGetKorvFrame();
    if (target != nullptr) target->SetFocus();
}

BEGIN_MESSAGE_MAP(JnUiRoomModeless, QzUiModeless)
ON_EN_SETFOCUS(1169, OnSetfocusEdit)
ON_EN_SETFOCUS(2147, OnSetfocusEdit)
ON_CONTROL(CBN_SETFOCUS, 1179, OnSetfocusEdit)
ON_CONTROL(CBN_SETFOCUS, 1180, OnSetfocusEdit)
ON_CONTROL(CBN_SETFOCUS, 1354, OnSetfocusEdit)
ON_CONTROL(CBN_SETFOCUS, 1355, OnSetfocusEdit)
ON_CONTROL(CBN_SETFOCUS, 1373, OnSetfocusEdit)
END_MESSAGE_MAP()

JnUiRoomModeless::JnUiRoomModeless(UINT templateId, UINT resizeLayoutId, JnUiRoomPrompt* prompt, JnDbAreaRoomData* data)
    : QzUiModeless(L"ZevaAreasUi", templateId, prompt, false, 0, 0, resizeLayoutId), mData(data), mPrompt(prompt) {
    mCollectionType = static_cast<int>(ZevaDbVarsAreasQuantities::getCurrentDwgCollectionType());
    storyControlId = JnDbAreaStoryManager::instance().getUseVmrStory() ? 1355u : 1354u;
    const std::pair<unsigned, const wchar_t*> buttons[] = {{1175, L"ZevaBaseUi"}, {1176, L"ZevaAreasUi"},
                                                           {1178, L"ZevaBaseUi"}, {1174, L"ZevaBaseUi"},
                                                           {1190, L"ZevaBaseUi"}, {1177, L"ZevaAreasUi"}};
    for (const auto& b : buttons) addProperty(new QzUiBitmapButton(b.first, CString(b.second)));
    addProperty(new QzUiStringEdit(1169));
    addProperty(new QzUiComboBox(1179));
    addProperty(new QzUiStringComboBox(1180));
    addProperty(new QzUiComboBox(storyControlId));
    if (mCollectionType == 2) {
        addProperty(new QzUiButton(1508, false));
        addProperty(new QzUiButton(1509, false));
    } else {
        for (unsigned id : {1322u, 1323u, 1324u}) addProperty(new QzUiButton(id, false));
    }
    addProperty(new QzUiAngleEdit(2147));
    auto* boundary = new BoundaryCombo(1373);
    boundary->registerString(zeva::areas::text(5085), JnDbAreaRoomData::kBuildingObjects);
    boundary->registerString(zeva::areas::text(5086), JnDbAreaRoomData::k2dObjects);
    boundary->registerString(zeva::areas::text(5087), JnDbAreaRoomData::kBothSets);
    addProperty(boundary);
    addProperty(new QzUiStringComboBox(1181));
}

JnUiRoomModeless::~JnUiRoomModeless() = default;

BOOL JnUiRoomModeless::OnInitDialog() {
    QzUiModeless::OnInitDialog();
    EnableSaveRestore(L"Areas\\Dialog", L"AreaRoomPCP Position");
    (void)JnUiAreasDialogManager::instance().loadRoomSettings(*mData);
    if (auto* rotation = zeva::areas::boundControl<QzUiAngleEdit>(*this, 2147)) rotation->setRangeLimits(0.0, 360.0);

    JnUiRoomParameters table;
    if (auto* name = zeva::areas::boundControl<QzUiComboBox>(*this, 1179)) {
        name->ResetContent();
        for (int i = 0; i < table.rowCount(); ++i) name->AddString(table.descriptions[i].GetString());
        if (table.descriptions.find(mData->description()) < 0) name->AddString(mData->description().GetString());
        QzUiUtils::setComboBoxDropDownSize(*name, 14);
    }
    const CString percent = decimal(mData->accountability());
    if (auto* combo = zeva::areas::boundControl<QzUiStringComboBox>(*this, 1180)) {
        QzArray<CString> list;
        for (int i = 0; i < table.percentages.GetSize(); ++i)
            if (list.find(table.percentages[i]) < 0) list.Add(table.percentages[i]);
        for (const CString& fixed : {CString(L"100"), CString(L"50"), CString(L"0"), percent})
            if (list.find(fixed) < 0) list.Add(fixed);
        combo->AddStrings(list);
        combo->setRangeLimits(CString(L"0"), CString(L"100"));
        for (int i = 0; i < list.GetSize(); ++i)
            if (list[i].Find(percent.GetString()) == 0) {
                combo->setVal(list[i]);
                break;
            }
    }
    // The row whose values all match the record, else the first of its name.
    currentParameterRow = table.rowCount();
    long long firstOfName = -1;
    for (int i = 0; i < table.rowCount(); ++i) {
        if (table.descriptions[i] != mData->description()) continue;
        if (firstOfName < 0) firstOfName = i;
        if (paletteInteger(table.percentages[i]) == mData->accountability() &&
            table.roomTypes[i] == mData->roomType() && table.materialStyles[i] == mData->surfMaterialStyle() &&
            table.usageTypes[i] == mData->usageType() && table.detailedUsages[i] == mData->detailedUsage() &&
            table.nfaDivisions[i] == mData->NFADivision() && table.sectors[i] == CString(mData->sector())) {
            currentParameterRow = i;
            firstOfName = -2;
            break;
        }
    }
    if (firstOfName >= 0) currentParameterRow = firstOfName;
    if (auto* combo = zeva::areas::boundControl<BoundaryCombo>(*this, 1373)) combo->setVal(mData->boundarySet());
    if (auto* combo = zeva::areas::boundControl<QzUiStringComboBox>(*this, 1181)) {
        QzArray<CString> list;
        list.Add(zeva::areas::baseUiText(10614));
        list.Add(zeva::areas::baseUiText(10613));
        combo->AddStrings(list);
    }
    fillStoryCombo();
    updateControls();
    updateCaseButtons();
    return TRUE;
}

void JnUiRoomModeless::fillStoryCombo() {
    auto* story = zeva::areas::boundControl<QzUiComboBox>(*this, storyControlId);
    if (story == nullptr) return;
    JnDbAreaStoryManager& stories = JnDbAreaStoryManager::instance();
    std::vector<std::wstring> names;
    // The answer tells host stories from the stories file's, no failure: the names are the answer.
    (void)stories.getStories(names, false);
    if (stories.getUseVmrStory()) {
        story->ShowWindow(SW_SHOW);
        if (CWnd* other = GetDlgItem(1354)) other->ShowWindow(SW_HIDE);
        if (!names.empty()) mData->setLevel(names.front().c_str());
    }
    story->ResetContent();
    int added = 0;
    for (const std::wstring& name : names) {
        CString trimmed(name.c_str());
        trimmed.Trim();
        if (trimmed.IsEmpty()) continue;
        story->AddString(trimmed.GetString());
        ++added;
    }
    if (added > 0) {
        if (mData->level().IsEmpty()) {
            CString first;
            story->GetLBText(0, first);
            mData->setLevel(first);
        }
        story->setVal(0);
        mData->setStoryIndex(0);
    }
    QzUiUtils::setComboBoxDropDownSize(*story, 7);
}

void JnUiRoomModeless::updateControls() {
    if (auto* c = zeva::areas::boundControl<QzUiStringEdit>(*this, 1169)) c->setVal(mData->roomNo());
    if (auto* c = zeva::areas::boundControl<QzUiComboBox>(*this, 1179))
        c->setVal(static_cast<int>(currentParameterRow));
    if (auto* c = zeva::areas::boundControl<QzUiStringComboBox>(*this, 1180))
        c->setVal(decimal(mData->accountability()));
    if (auto* story = zeva::areas::boundControl<QzUiComboBox>(*this, storyControlId)) {
        int found = story->GetSafeHwnd() ? story->FindStringExact(-1, mData->level().GetString()) : -1;
        CString level = mData->level();
        level.Trim();
        if (found < 0 && !level.IsEmpty() && story->GetSafeHwnd()) {
            story->AddString(level.GetString());
            found = story->FindStringExact(-1, level.GetString());
        }
        story->setVal(found);
    }
    if (auto* c = zeva::areas::boundControl<QzUiAngleEdit>(*this, 2147)) c->setVal(mData->rotation());
    if (auto* c = zeva::areas::boundControl<BoundaryCombo>(*this, 1373)) c->setVal(mData->boundarySet());
    if (auto* c = zeva::areas::boundControl<QzUiStringComboBox>(*this, 1181))
        c->setVal(zeva::areas::baseUiText(mData->considerBoundSpaces() ? 10614 : 10613));
    updateCaseButtons();
    if (GetSafeHwnd()) UpdateData(FALSE);
}

bool JnUiRoomModeless::caseButtonsExist() const {
    if (mCollectionType == 2) return getProperty(1508) && getProperty(1509);
    return getProperty(1322) && getProperty(1323) && getProperty(1324);
}

void JnUiRoomModeless::caseButtonsOff() {
    for (unsigned id : {1508u, 1509u, 1322u, 1323u, 1324u})
        if (auto* b = zeva::areas::boundControl<QzUiButton>(*this, id)) b->setVal(0);
}

namespace {
// The button of a case letter in the palette's layout; 0 for another letter.
unsigned caseButton(int collectionType, wchar_t letter) {
    if (collectionType == 2) return letter == L'R' ? 1508u : letter == L'S' ? 1509u : 0u;
    return letter == L'a' ? 1322u : letter == L'b' ? 1323u : letter == L'c' ? 1324u : 0u;
}
} // namespace

void JnUiRoomModeless::updateCaseButtons() {
    if (!caseButtonsExist()) return;
    caseButtonsOff();
    if (const unsigned id = caseButton(mCollectionType, mData->sector()))
        zeva::areas::boundControl<QzUiButton>(*this, id)->setVal(1);
}

void JnUiRoomModeless::applyCaseFromParameters() {
    if (!caseButtonsExist()) return;
    caseButtonsOff();
    JnUiRoomParameters table;
    const INT_PTR found = table.descriptions.find(mData->description());
    if (found < 0) {
        if (const unsigned id = caseButton(mCollectionType, mData->sector()))
            zeva::areas::boundControl<QzUiButton>(*this, id)->setVal(1);
        return;
    }
    currentParameterRow = found;
    auto* name = zeva::areas::boundControl<QzUiComboBox>(*this, 1179);
    const int selected = name ? name->getVal() : -1;
    if (selected < 0 || selected >= table.rowCount()) return;
    const CString& code = table.sectors[selected];
    if (code.GetLength() != 1) return;
    const wchar_t letter = mCollectionType == 2 ? static_cast<wchar_t>(std::towupper(code[0]))
                                                : static_cast<wchar_t>(std::towlower(code[0]));
    if (const unsigned id = caseButton(mCollectionType, letter)) {
        zeva::areas::boundControl<QzUiButton>(*this, id)->setVal(1);
        mData->setSector(letter);
    }
}

void sendToCommandLine(const CString& text, bool moveFocus) {
    KvApDocManager& docs = KvApDocManager::instance();
    if (KvApDocument* doc = docs.curDocument())
        (void)docs.sendStringToExecute(doc, text.GetString(), false, true, false);
    if (moveFocus) focusCommandLine();
}

void JnUiRoomModeless::childWasChanged(QzUiAbstractProperty* child, unsigned int) {
    if (child == nullptr || (mPrompt != nullptr && mPrompt->escape())) return;
    const unsigned id = child->getId();
    const bool accepted = !GetSafeHwnd() || UpdateData(TRUE);
    if (accepted) {
        if (id == 1169) {
            if (auto* c = zeva::areas::boundControl<QzUiStringEdit>(*this, 1169)) {
                CString number = c->getVal();
                if (!containsDigit(number)) number += L"1";
                mData->setRoomNo(number);
            }
            updateControls();
        } else if (id == 1179) {
            auto* name = zeva::areas::boundControl<QzUiComboBox>(*this, 1179);
            int selected = name ? name->GetCurSel() : -1;
            CString typed, item;
            if (name != nullptr) {
                name->GetWindowText(typed);
                if (selected >= 0) name->GetLBText(selected, item);
                // Text typed over a selected entry is a name of its own.
                if (selected >= 0 && typed != item) selected = -1;
            }
            if (name && selected < 0) {
                if (!typed.IsEmpty()) {
                    mData->setDescription(typed);
                    currentParameterRow = name->AddString(typed.GetString());
                    name->setVal(static_cast<int>(currentParameterRow));
                }
            } else if (name) {
                mData->setDescription(item);
                JnUiRoomParameterRow row;
                if (JnUiAreasDialogManager::instance().getRoomParameterRow(selected, row)) {
                    mData->setAccountability(static_cast<unsigned short>(paletteInteger(row.accountability)));
                    mData->setRoomType(row.roomType);
                    mData->setUsageType(row.usageType);
                    mData->setDetailedUsage(row.detailedUsage);
                    mData->setNFADivision(row.nfaDivision);
                    mData->setSurfMaterialStyle(row.materialStyle);
                }
                currentParameterRow = selected;
                updateControls();
                applyCaseFromParameters();
            }
        } else if (id == 1180) {
            auto* percent = zeva::areas::boundControl<QzUiStringComboBox>(*this, 1180);
            if (percent && !percent->getVal().IsEmpty()) {
                mData->setAccountability(static_cast<unsigned short>(paletteInteger(percent->getVal())));
                const CString text = decimal(mData->accountability());
                if (percent->GetSafeHwnd() && percent->FindStringExact(-1, text.GetString()) < 0)
                    percent->AddString(text.GetString());
            }
            updateControls();
        } else if (id == storyControlId) {
            if (auto* story = zeva::areas::boundControl<QzUiComboBox>(*this, id); story && story->GetSafeHwnd()) {
                CString text;
                (void)zeva::areas::takeStoryText(*story, text);
                story->setVal(story->GetCurSel());
                mData->setLevel(text);
                QzGeContourEng::setDirty(true);
            }
        } else if (id == 1322 || id == 1323 || id == 1324) {
            auto* a = zeva::areas::boundControl<QzUiButton>(*this, 1322);
            auto* b = zeva::areas::boundControl<QzUiButton>(*this, 1323);
            if (a && b && getProperty(1324)) mData->setSector(a->getVal() == 1 ? L'a' : b->getVal() == 1 ? L'b' : L'c');
        } else if (id == 1508 || id == 1509) {
            auto* r = zeva::areas::boundControl<QzUiButton>(*this, 1508);
            if (r && getProperty(1509)) mData->setSector(r->getVal() == 1 ? L'R' : L'S');
        } else if (id == 2147) {
            if (auto* c = zeva::areas::boundControl<QzUiAngleEdit>(*this, 2147)) mData->setRotation(c->getVal());
        } else if (id == 1373) {
            if (auto* c = zeva::areas::boundControl<BoundaryCombo>(*this, 1373)) mData->setBoundarySet(c->getVal());
            QzGeContourEng::setDirty(true);
        } else if (id == 1181) {
            if (auto* c = zeva::areas::boundControl<QzUiStringComboBox>(*this, 1181))
                mData->setConsiderBoundSpaces(c->getVal() == zeva::areas::baseUiText(10614));
            QzGeContourEng::setDirty(true);
        } else if (id == 1175) {
            sendToCommandLine(getKeywordFromStrings(zeva::areas::text(2001)) + L"\n", false);
        } else if (id == 1178) {
            sendToCommandLine(zeva::areas::text(2002) + L"\n", true);
        } else if (id == 1176) {
            sendToCommandLine(zeva::areas::text(2003) + L"\n", true);
        } else if (id == 1177) {
            sendToCommandLine(zeva::areas::text(2024) + L" ", true);
        } else if (id == 1174) {
            doButtonAction(10205);
        } else if (id == 1190) {
            doButtonAction(10206);
            focusCommandLine();
        }
    }
    if (GetSafeHwnd()) UpdateData(FALSE);
    setKeepFocus(false);
}
