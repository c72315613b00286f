/// \file The room-group palette beside "ZEVA_AREA_GROUP".
#include "ZevaAreasUi/JnUiGroupModeless.h"

#include "../rooms/JnUiBoundControl.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiGroupPrompt.h"
#include "ZevaAreasUi/JnUiRoomModeless.h"
#include "ZevaAreasUi/JnUiRoomParameters.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiComboBox.h"
#include "ZevaBaseUi/QzUiEdit.h"
#include "ZevaBaseUi/QzUiStringEdit.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupManager.h"
#include "ZevaQuantitiesDb/JnDbAreaStoryManager.h"

namespace {
enum : unsigned {
    kIdPalDescription = 1110,
    kIdPalNumber = 1049,
    kIdPalAttribute = 1342,
    kIdPalFilter = 1209,
    kIdPalOwnStories = 1356,
    kIdPalHostStories = 1357,
    kIdPalRotation = 2147
};
} // namespace

BEGIN_MESSAGE_MAP(JnUiGroupModeless, QzUiModeless)
ON_EN_SETFOCUS(1049, OnSetfocusEdit)
ON_EN_SETFOCUS(1110, OnSetfocusEdit)
ON_EN_SETFOCUS(2147, OnSetfocusEdit)
ON_CONTROL(CBN_SETFOCUS, 1356, OnSetfocusEdit)
ON_CONTROL(CBN_SETFOCUS, 1357, OnSetfocusEdit)
END_MESSAGE_MAP()

JnUiGroupModeless::JnUiGroupModeless(JnUiGroupPrompt* prompt, JnDbAreaRoomGroupData* data)
    : QzUiModeless(L"ZevaAreasUi", 1008, prompt, false, 0, 0, 1525),
      storyControlId(JnDbAreaStoryManager::instance().getUseVmrStory() ? kIdPalHostStories : kIdPalOwnStories),
      mData(data), mPrompt(prompt) {
    addProperty(new QzUiBitmapButton(1076, L"ZevaAreasUi"));
    addProperty(new QzUiBitmapButton(1176, L"ZevaAreasUi"));
    addProperty(new QzUiBitmapButton(1174, L"ZevaBaseUi"));
    addProperty(new QzUiBitmapButton(1190, L"ZevaBaseUi"));
    addProperty(new QzUiStringEdit(kIdPalDescription));
    addProperty(new QzUiStringEdit(kIdPalNumber));
    addProperty(new QzUiComboBox(kIdPalAttribute));
    addProperty(new QzUiButton(kIdPalFilter, false));
    addProperty(new QzUiComboBox(storyControlId));
    addProperty(new QzUiAngleEdit(kIdPalRotation));
}

JnUiGroupModeless::~JnUiGroupModeless() = default;

QelRmCString JnUiGroupModeless::getHelpFileName() { return QzUiUtils::getHelpFileNameAreasQuantitiesGaeb(); }

BOOL JnUiGroupModeless::OnInitDialog() {
    QzUiModeless::OnInitDialog();
    EnableSaveRestore(L"Areas\\Dialog", L"AreaGroupPCP Position");
    if (auto* rotation = zeva::areas::boundControl<QzUiAngleEdit>(*this, kIdPalRotation))
        rotation->setRangeLimits(0.0, 360.0);
    fillStoryList();
    updateControls();
    return TRUE;
}

void JnUiGroupModeless::fillStoryList() {
    auto* story = zeva::areas::boundControl<QzUiComboBox>(*this, storyControlId);
    if (story == nullptr || !story->GetSafeHwnd()) return;
    JnDbAreaStoryManager& stories = JnDbAreaStoryManager::instance();
    std::vector<std::wstring> names;
    // The answer tells host stories from the stories file's, no failure: the names are the answer.
    (void)stories.getStories(names, false);
    int index = -1;
    if (stories.getUseVmrStory()) {
        story->ShowWindow(SW_SHOW);
        if (CWnd* other = GetDlgItem(static_cast<int>(kIdPalOwnStories))) other->ShowWindow(SW_HIDE);
        if (!names.empty()) {
            mData->setLevel(names.front().c_str());
            index = 0;
        }
    } else if (!names.empty()) {
        index = 0;
    }
    story->ResetContent();
    for (const std::wstring& name : names) {
        CString trimmed(name.c_str());
        trimmed.Trim();
        if (!trimmed.IsEmpty()) story->AddString(trimmed.GetString());
    }
    // Without stories the record's level and story index stay as they are.
    if (index >= 0 && story->GetCount() > 0) {
        if (mData->level().IsEmpty()) {
            CString first;
            story->GetLBText(index, first);
            mData->setLevel(first);
        }
        story->setVal(index);
        mData->setStoryIndex(index);
    }
    QzUiUtils::setComboBoxDropDownSize(*story, 7);
}

void JnUiGroupModeless::updateControls() {
    if (auto* c = zeva::areas::boundControl<QzUiStringEdit>(*this, kIdPalDescription)) c->setVal(mData->description());
    if (auto* c = zeva::areas::boundControl<QzUiStringEdit>(*this, kIdPalNumber)) c->setVal(mData->roomGroupNo());
    auto* attribute = zeva::areas::boundControl<QzUiComboBox>(*this, kIdPalAttribute);
    QzArray<CString> attributes;
    JnDbAreaRoomGroupManager::instance().collectFreeAttributes(attributes);
    if (attribute != nullptr && attribute->GetSafeHwnd()) {
        attribute->ResetContent();
        for (INT_PTR i = 0; i < attributes.GetSize(); ++i) attribute->AddString(attributes[i].GetString());
        if (attributes.GetSize() > 0) {
            mData->setAttribute(attributes[0]);
            attribute->setVal(0);
        }
    }
    if (auto* filter = zeva::areas::boundControl<QzUiButton>(*this, kIdPalFilter)) {
        // Without any attribute in the drawing there is nothing to filter by.
        if (attributes.GetSize() == 0) mData->setFilter(0);
        enableProperty(kIdPalFilter, attributes.GetSize() > 0);
        filter->setVal(mData->filter() != 0 ? 1 : 0);
        enableProperty(kIdPalAttribute, mData->filter() != 0 && attributes.GetSize() > 0);
    }
    if (auto* story = zeva::areas::boundControl<QzUiComboBox>(*this, storyControlId); story && story->GetSafeHwnd()) {
        CString level = mData->level();
        int found = story->FindStringExact(-1, mData->level().GetString());
        level.Trim();
        if (found < 0 && !level.IsEmpty()) found = story->AddString(mData->level().GetString());
        if (found >= 0) story->setVal(found);
    }
    if (auto* rotation = zeva::areas::boundControl<QzUiAngleEdit>(*this, kIdPalRotation))
        rotation->setVal(mData->rotation());
    if (GetSafeHwnd()) UpdateData(FALSE);
}

void JnUiGroupModeless::childWasChanged(QzUiAbstractProperty* child, unsigned int) {
    if (child == nullptr || (mPrompt != nullptr && mPrompt->escape())) return;
    const bool accepted = !GetSafeHwnd() || UpdateData(TRUE);
    const unsigned id = child->getId();
    if (accepted) {
        if (id == kIdPalDescription) {
            if (auto* c = zeva::areas::boundControl<QzUiStringEdit>(*this, kIdPalDescription))
                mData->setDescription(c->getVal());
            updateControls();
        } else if (id == kIdPalNumber) {
            if (auto* c = zeva::areas::boundControl<QzUiStringEdit>(*this, kIdPalNumber)) {
                CString number = c->getVal();
                if (!containsDigit(number)) number += L"1";
                mData->setRoomGroupNo(number);
            }
            updateControls();
        } else if (id == kIdPalAttribute) {
            if (CWnd* box = GetDlgItem(static_cast<int>(kIdPalAttribute))) {
                CString text;
                box->GetWindowText(text);
                mData->setAttribute(text);
            }
        } else if (id == kIdPalFilter) {
            if (auto* c = zeva::areas::boundControl<QzUiButton>(*this, kIdPalFilter))
                mData->setFilter(static_cast<short>(c->getVal() == 1 ? 1 : 0));
            updateControls();
        } else if (id == storyControlId) {
            if (auto* story = zeva::areas::boundControl<QzUiComboBox>(*this, storyControlId);
                story && story->GetSafeHwnd()) {
                CString text;
                (void)zeva::areas::takeStoryText(*story, text);
                mData->setLevel(text);
            }
        } else if (id == kIdPalRotation) {
            if (auto* c = zeva::areas::boundControl<QzUiAngleEdit>(*this, kIdPalRotation))
                mData->setRotation(c->getVal());
        } else if (id == 1176) {
            sendToCommandLine(zeva::areas::text(2003) + L"\n", true);
        } else if (id == 1174) {
            doButtonAction(10205);
        } else if (id == 1190) {
            doButtonAction(10206);
        }
    }
    if (GetSafeHwnd()) UpdateData(FALSE);
    setKeepFocus(false);
}
