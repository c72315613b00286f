/// \file The evaluation page base and the story choice for another drawing.
#include "ZevaAreasUi/JnUiEvalStoryDialog.h"

#include <vector>

#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiEvalPage.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiStringComboBox.h"
#include "ZevaQuantitiesDb/JnDbAreaStoryManager.h"

namespace {
constexpr unsigned kStories = 1356, kAll = 1212, kOne = 1213, kOneWarn = 1214;
constexpr unsigned kNoStory = 5063;
} // namespace

JnUiEvalPage::JnUiEvalPage(const CString& moduleName, UINT templateId, UINT resizeLayoutId)
    : QzUiPropertyPage(moduleName, templateId, 0, resizeLayoutId) {}

JnUiEvalPage::~JnUiEvalPage() = default;

JnUiEvalStoryDialog::JnUiEvalStoryDialog(UINT templateId, UINT resizeLayoutId, CWnd* parent, const CString& drawingPath,
                                         int variant)
    : QzUiDialog(L"ZevaAreasUi", templateId, parent, 2, false, false, 0, 0, false, resizeLayoutId),
      mDrawingPath(drawingPath), mVariant(variant), mTemplateId(templateId) {
    addProperty(new QzUiStringComboBox(kStories));
    for (unsigned id : {kAll, kOne, kOneWarn}) addProperty(new QzUiButton(id, false));
}

JnUiEvalStoryDialog::~JnUiEvalStoryDialog() = default;

BOOL JnUiEvalStoryDialog::OnInitDialog() {
    QzUiDialog::OnInitDialog();
    EnableSaveRestore(L"Areas\\Dialog",
                      mTemplateId == 1512 ? L"EvalStoryDialog Position" : L"EvalStoryDialogWarn Position");
    return 1;
}

bool JnUiEvalStoryDialog::initialize() {
    if (auto* all = dynamic_cast<QzUiButton*>(getProperty(kAll))) all->setVal(1);
    auto* one = dynamic_cast<QzUiButton*>(getProperty(kOne));
    auto* warn = dynamic_cast<QzUiButton*>(getProperty(kOneWarn));
    if (one != nullptr && warn != nullptr) {
        if (one->GetSafeHwnd() != nullptr && warn->GetSafeHwnd() != nullptr) {
            CRect place;
            one->GetWindowRect(&place);
            ScreenToClient(&place);
            warn->MoveWindow(place.left, place.top, place.Width(), place.Height(), TRUE);
        }
        one->setVal(0);
        warn->setVal(0);
        QzUiButton* hidden = mVariant != 0 ? one : warn;
        enableProperty(hidden->getId(), false);
        if (hidden->GetSafeHwnd() != nullptr) hidden->ShowWindow(SW_HIDE);
    }
    if (auto* combo = dynamic_cast<QzUiStringComboBox*>(getProperty(kStories))) {
        mStoryNames.RemoveAll();
        std::vector<std::wstring> names;
        // A drawing that cannot be read offers only the choice without a story.
        (void)JnDbAreaStoryManager::instance().getStories(mDrawingPath.GetString(), names);
        for (const std::wstring& n : names) mStoryNames.Add(CString(n.c_str()));
        QzArray<CString> items = mStoryNames;
        items.Add(zeva::areas::text(kNoStory));
        if (combo->GetSafeHwnd() != nullptr) (void)combo->AddStrings(items);
        mSelectedStory = mStoryNames.IsEmpty() ? zeva::areas::text(kNoStory) : mStoryNames[0];
        combo->setVal(mSelectedStory);
        enableProperty(kStories, false);
    }
    return true;
}

void JnUiEvalStoryDialog::childWasChanged(QzUiAbstractProperty* child, unsigned int) {
    const unsigned id = child != nullptr ? child->getId() : 0;
    if (id == kAll) enableProperty(kStories, false);
    if (id == kOne || id == kOneWarn) enableProperty(kStories, true);
    if (id == kStories) {
        if (auto* combo = dynamic_cast<QzUiStringComboBox*>(child)) {
            const CString text = combo->getVal();
            mSelectedStory = text != zeva::areas::text(kNoStory) ? text : CString();
        }
    }
    if (GetSafeHwnd() != nullptr) UpdateData(FALSE);
}

bool JnUiEvalStoryDialog::getSelection(CString& story, bool& allStories) const {
    story = mSelectedStory;
    if (auto* all = dynamic_cast<QzUiButton*>(getProperty(kAll))) allStories = all->getVal() == 1;
    return true;
}
