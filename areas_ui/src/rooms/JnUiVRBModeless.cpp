/// \file The virtual-boundary palette beside "ZEVA_AREA_VIRTUAL_BOUNDARY" and
/// the dialog that edits existing boundaries.
#include "ZevaAreasUi/JnUiVRBModeless.h"

#include <algorithm>

#include "JnUiBoundControl.h"
#include "ZevaAreasUi/JnUiJigPromptVRB.h"
#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiColorCombo.h"
#include "ZevaBaseUi/QzUiComboBox.h"
#include "ZevaBaseUi/QzUiEdit.h"
#include "ZevaBaseUi/QzUiLayerGroup.h"
#include "ZevaBaseUi/QzUiNotesButton.h"
#include "ZevaBaseUi/QzUiStringComboBox.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/JnDbAreaStoryManager.h"
#include "ZevaQuantitiesDb/JnDbVBManager.h"
#include "kvcore/KvApDocManager.h"

namespace {
enum : unsigned {
    kVrbStart = 2071,
    kVrbNotes = 2075,
    kVrbColor = 2078,
    kVrbLineType = 2084,
    kVrbScale = 1359,
    kVrbOwnStories = 1356,
    kVrbHostStories = 1357,
    kVrbLayerGroup = 1363,
    kVrbLayerCombo = 2087,
    kVrbLayerCurrent = 2079
};
} // namespace

BEGIN_MESSAGE_MAP(JnUiVRBModeless, QzUiModeless)
ON_EN_SETFOCUS(1359, OnSetfocusEdit)
ON_CONTROL(CBN_SETFOCUS, 1356, OnSetfocusEdit)
ON_CONTROL(CBN_SETFOCUS, 1357, OnSetfocusEdit)
END_MESSAGE_MAP()

JnUiVRBModeless::JnUiVRBModeless(int mode, JnUiJigPromptVRB* prompt, JnDbVBData* record)
    : QzUiModeless(L"ZevaAreasUi", 1508, prompt, false, 0, 0, 1545), mRecord(record), mMode(mode), mPrompt(prompt),
      mStoryControlId(JnDbAreaStoryManager::instance().getUseVmrStory() ? kVrbHostStories : kVrbOwnStories) {
    mPresetStory = mRecord->story();
    // In the jig the host's stories decide; an edit keeps the boundary's own.
    if (JnDbAreaStoryManager::instance().getUseVmrStory() && mode == 0) mPresetStory.Empty();
    addProperty(new QzUiBitmapButton(kVrbStart, L"ZevaAreasUi"));
    addProperty(new QzUiNotesButton(kVrbNotes));
    addProperty(new QzUiTrueColorCombo(kVrbColor));
    addProperty(new QzUiStringComboBox(kVrbLineType));
    auto* scale = new QzUiDistEdit(kVrbScale);
    // Shown in decimal units, never in the drawing's.
    scale->setUnitless(2);
    addProperty(scale);
    addProperty(new QzUiComboBox(mStoryControlId));
    auto* layers = new QzUiLayerGroup(kVrbLayerGroup, kVrbLayerCombo, kVrbLayerCurrent, L"VIRTBOUND");
    addProperty(layers);
    layers->setToLayer(CString(mRecord->layer().GetString()));
}

JnUiVRBModeless::~JnUiVRBModeless() = default;

QelRmCString JnUiVRBModeless::getHelpFileName() { return QzUiUtils::getHelpFileNameAreasQuantitiesGaeb(); }

BOOL JnUiVRBModeless::OnInitDialog() {
    const BOOL result = QzUiModeless::OnInitDialog();
    EnableSaveRestore(L"Areas\\Dialog", L"VRBPCP Position");
    if (auto* notes = zeva::areas::boundControl<QzUiNotesButton>(*this, kVrbNotes)) {
        if (mMode == 1) notes->setVal(CString(mRecord->notes().GetString()));
        enableProperty(kVrbNotes, mMode == 1);
    }
    if (auto* scale = zeva::areas::boundControl<QzUiDistEdit>(*this, kVrbScale)) {
        // Greater than 0, at most 100000.
        scale->setIntervalType(QzUiMessenger::kOpenClosed);
        scale->setRangeLimits(0.0, 100000.0);
    }
    updateControls();
    return result;
}

void JnUiVRBModeless::fillStories() {
    auto* story = zeva::areas::boundControl<QzUiComboBox>(*this, mStoryControlId);
    std::vector<std::wstring> names;
    // The answer tells host stories from the stories file's, no failure: the names are the answer.
    (void)JnDbAreaStoryManager::instance().getStories(names, false);
    mStoryList.clear();
    for (const std::wstring& name : names) mStoryList.emplace_back(name.c_str());
    mStoryList.insert(mStoryList.end(), mExtraStories.begin(), mExtraStories.end());
    if (!mPresetStory.IsEmpty() && std::find(mStoryList.begin(), mStoryList.end(), mPresetStory) == mStoryList.end())
        mStoryList.push_back(mPresetStory);
    int selected = -1;
    for (size_t i = 0; i < mStoryList.size(); ++i)
        if (mStoryList[i] == mStoryName) selected = static_cast<int>(i);
    if (selected < 0 && !mPresetStory.IsEmpty()) {
        const auto at = std::find(mStoryList.begin(), mStoryList.end(), mPresetStory);
        if (at != mStoryList.end()) {
            selected = static_cast<int>(at - mStoryList.begin());
            mStoryName = mPresetStory;
        }
    }
    if (selected < 0 && !mStoryList.empty()) {
        selected = 0;
        mStoryName = mStoryList.front();
    }
    if (story == nullptr || !story->GetSafeHwnd()) return;
    story->ResetContent();
    for (const CString& name : mStoryList) story->AddString(name.GetString());
    if (selected >= 0) story->setVal(selected);
    // Both story boxes sit at the same place in the template: only the one in use
    // is shown, else the hidden one would take the clicks meant for it.
    story->ShowWindow(SW_SHOW);
    const unsigned other = mStoryControlId == kVrbHostStories ? kVrbOwnStories : kVrbHostStories;
    if (CWnd* unused = GetDlgItem(static_cast<int>(other))) unused->ShowWindow(SW_HIDE);
}

void JnUiVRBModeless::updateControls() {
    if (auto* lineTypes = zeva::areas::boundControl<QzUiStringComboBox>(*this, kVrbLineType)) {
        QzArray<CString> names;
        // A drawing whose line types cannot be listed offers none; the stored line type stays.
        (void)QzDbLayerManager_::instance().getLinetypeNames(names);
        if (lineTypes->GetSafeHwnd()) (void)lineTypes->AddStrings(names);
        if (mRecord->lineType().IsEmpty()) {
            CString current;
            if (QzDbLayerManager_::instance().getCurrentLinetypeName(current) == Korv::eOk)
                mRecord->setLineType(QelRmCString(current.GetString()));
        }
        lineTypes->setVal(CString(mRecord->lineType().GetString()));
    }
    if (auto* scale = zeva::areas::boundControl<QzUiDistEdit>(*this, kVrbScale))
        scale->setVal(mRecord->lineTypeScale());
    if (auto* color = zeva::areas::boundControl<QzUiTrueColorCombo>(*this, kVrbColor))
        color->setTrueColor(mRecord->trueColor());
    fillStories();
    if (GetSafeHwnd()) UpdateData(FALSE);
}

void JnUiVRBModeless::takeStory() {
    auto* story = zeva::areas::boundControl<QzUiComboBox>(*this, mStoryControlId);
    if (story == nullptr || !story->GetSafeHwnd()) return;
    const int selected = story->GetCurSel();
    CString text;
    if (selected >= 0) {
        story->GetLBText(selected, text);
        mStoryName = text;
    } else {
        story->GetWindowText(text);
        text.Trim();
        mStoryName = text;
        if (!text.IsEmpty() && story->FindStringExact(-1, text.GetString()) < 0) {
            story->SetCurSel(story->AddString(text.GetString()));
            mTypedStory = text;
            mExtraStories.push_back(text);
        }
    }
    mStoryPlaneId = KvDbObjectId();
    updateControls();
}

void JnUiVRBModeless::applyChange(unsigned id) {
    if (id == mStoryControlId) {
        takeStory();
    } else if (id == kVrbNotes) {
        if (auto* notes = zeva::areas::boundControl<QzUiNotesButton>(*this, kVrbNotes))
            mRecord->setNotes(QelRmCString(notes->getVal().GetString()));
    } else if (id == kVrbColor) {
        if (auto* color = zeva::areas::boundControl<QzUiTrueColorCombo>(*this, kVrbColor))
            mRecord->setTrueColor(color->getTrueColor());
    } else if (id == kVrbLineType) {
        if (auto* lineTypes = zeva::areas::boundControl<QzUiStringComboBox>(*this, kVrbLineType))
            mRecord->setLineType(QelRmCString(lineTypes->getVal().GetString()));
    } else if (id == kVrbScale) {
        if (auto* scale = zeva::areas::boundControl<QzUiDistEdit>(*this, kVrbScale))
            mRecord->setLineTypeScale(scale->getVal());
    } else if (id == kVrbLayerGroup || id == kVrbLayerCombo || id == kVrbLayerCurrent) {
        updateControls();
        if (auto* layers = zeva::areas::boundControl<QzUiLayerGroup>(*this, kVrbLayerGroup))
            mRecord->setLayer(QelRmCString(layers->getSelectedLayer().GetString()));
        takeStory();
    }
}

void JnUiVRBModeless::childWasChanged(QzUiAbstractProperty* child, unsigned int) {
    if (child == nullptr || (mMode == 0 && mPrompt != nullptr && mPrompt->escape())) return;
    const unsigned id = child->getId();
    // A refused value (a scale of 0) is not taken over.
    const bool accepted = !GetSafeHwnd() || UpdateData(TRUE);
    if (accepted && id == kVrbStart) {
        if (mMode == 0) {
            // The waiting prompt gets Enter and the drawing starts.
            if (KvApDocManager* docs = kvDocManager(); docs != nullptr && docs->curDocument() != nullptr)
                (void)docs->sendStringToExecute(docs->curDocument(), L"\n", true, false, false);
            if (GetSafeHwnd()) ShowWindow(SW_HIDE);
        } else {
            OnOK();
        }
        return;
    }
    if (accepted) applyChange(id);
    if (GetSafeHwnd()) UpdateData(FALSE);
    setKeepFocus(true);
    OnSetfocusEdit();
}
