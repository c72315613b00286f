/// \file The template page of the area evaluation.
#include "ZevaAreasUi/JnUiAreaEvalTableColPage.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ZevaAreasUi/ZevaUiAppAreas.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiStringComboBox.h"
#include "kvwin/files.h"

namespace zeva::areas {
CString evaluationOutputRoot() {
    ZevaUiAppAreas* app = ZevaUiAppAreas::getApp();
    CString base = app != nullptr ? CString(app->appFolder().c_str()) : CString();
    // Drop the trailing backslash, then the last folder name with its backslash.
    if (!base.IsEmpty()) base = base.Left(base.GetLength() - 1);
    const int slash = base.ReverseFind(L'\\');
    return slash >= 0 ? base.Left(slash) : CString();
}
} // namespace zeva::areas

JnUiAreaEvalTableColPage::JnUiAreaEvalTableColPage(const CString& moduleName, UINT templateId, UINT resizeLayoutId)
    : QzUiPropertyPage(moduleName, templateId, 0, resizeLayoutId) {
    addProperty(new QzUiStringComboBox(1168));
    addProperty(new QzUiButton(1167, false));
}

JnUiAreaEvalTableColPage::~JnUiAreaEvalTableColPage() = default;

void JnUiAreaEvalTableColPage::setTemplateFolder(const CString& folder) {
    mFolder = folder;
    listTemplates();
}

void JnUiAreaEvalTableColPage::listTemplates() {
    auto* combo = dynamic_cast<QzUiStringComboBox*>(getProperty(1168));
    if (combo == nullptr || combo->GetSafeHwnd() == nullptr) return;
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    const CString pattern = zeva::areas::evaluationOutputRoot() + mFolder + L"*.xlt*";
    HANDLE search = FindFirstFileW(pattern.GetString(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) names.emplace_back(found.cFileName);
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    std::sort(names.begin(), names.end());
    QzArray<CString> texts;
    for (const std::wstring& name : names) texts.Add(CString(name.c_str()));
    (void)combo->AddStrings(texts);
    if (texts.GetSize() > 0 && combo->getVal().IsEmpty()) combo->setVal(texts[0]);
}

CString JnUiAreaEvalTableColPage::templatePath() const {
    auto* combo = dynamic_cast<QzUiStringComboBox*>(getProperty(1168));
    if (combo == nullptr) return mFolder;
    CString name = combo->getVal();
    name.Trim();
    // A blank choice names no file.
    return name.IsEmpty() ? CString() : mFolder + name;
}

bool JnUiAreaEvalTableColPage::initialize() {
    listTemplates();
    return true;
}

void JnUiAreaEvalTableColPage::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(child, code);
}
