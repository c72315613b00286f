/// \file The template page of the area evaluation.
#include "ZevaAreasUi/JnUiAreaEvalTableColPage.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ZevaAreasUi/JnUiAreaEvalPropSheet.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/ZevaUiAppAreas.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiStatic.h"
#include "ZevaBaseUi/QzUiStringComboBox.h"
#include "ZevaBaseUi/QzUiUtils.h"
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
    : JnUiEvalPage(moduleName, templateId, resizeLayoutId) {
    addProperty(new QzUiStringComboBox(1168));
    addProperty(new QzUiButton(1167, false));
    addProperty(new QzUiStringStatic(1129));
}

JnUiAreaEvalTableColPage::~JnUiAreaEvalTableColPage() = default;

unsigned JnUiAreaEvalTableColPage::getHelpId() {
    auto* sheet = dynamic_cast<JnUiAreaEvalPropSheet*>(getContainer());
    switch (sheet != nullptr ? sheet->evaluationType() : 0) {
    case 5035: return getId() + 10000;
    case 5032: return 11030;
    case 5033:
    case 5116: return 11311;
    case 5034: return 11312;
    case 8042: return 11509;
    default: return 0;
    }
}

void JnUiAreaEvalTableColPage::setTemplateFolder(const CString& folder) {
    mFolder = folder;
    listTemplates();
}

void JnUiAreaEvalTableColPage::listTemplates() {
    auto* combo = dynamic_cast<QzUiStringComboBox*>(getProperty(1168));
    if (combo == nullptr || combo->GetSafeHwnd() == nullptr) return;
    // Every file whose name ends in "xlt", whatever its letter case, and the
    // ".xltx" templates the output turns into ".xlts" workbooks.
    QzArray<CString> texts;
    const CString pattern = zeva::areas::evaluationOutputRoot() + mFolder + L"*.*";
    QzUiUtils::getFilesFromDir(pattern, L"xlt", texts);
    QzUiUtils::getFilesFromDir(pattern, L".xltx", texts);
    std::sort(texts.GetData(), texts.GetData() + texts.GetSize(),
              [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
    const int files = static_cast<int>(texts.GetSize());
    // The table-column evaluation may write the XML file instead.
    auto* sheet = dynamic_cast<JnUiAreaEvalPropSheet*>(getContainer());
    if (sheet != nullptr && sheet->evaluationType() == 5035) texts.Add(zeva::areas::text(5070));
    (void)combo->AddStrings(texts);
    // A name the list no longer holds gives way to the first file (a blank without one).
    CString chosen = combo->getVal();
    bool listed = false;
    for (INT_PTR i = 0; i < texts.GetSize() && !listed; ++i) listed = texts[i] == chosen;
    if (!listed || chosen.IsEmpty()) combo->setVal(files > 0 ? texts[0] : CString(L" "));
    showDescription();
}

void JnUiAreaEvalTableColPage::showDescription() {
    if (auto* description = dynamic_cast<QzUiStringStatic*>(getProperty(1129)))
        description->setVal(getTemplateDescription());
}

CString JnUiAreaEvalTableColPage::getTemplateDescription() const {
    const CString path = templatePath();
    const CString xmlEntry = zeva::areas::text(5070);
    if (!path.IsEmpty() && path.GetLength() >= xmlEntry.GetLength() && path.Right(xmlEntry.GetLength()) == xmlEntry)
        return zeva::areas::text(5071);
    if (path.IsEmpty()) return zeva::areas::text(4012);
    SUMMARYINFO info = {};
    if (QzUiUtils::Get_SummaryInfo((zeva::areas::evaluationOutputRoot() + path).GetString(), &info) == 0)
        return zeva::areas::text(4012);
    return CString(info.comments);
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
    if (child != nullptr && child == getProperty(1168)) {
        showDescription();
        if (GetSafeHwnd()) UpdateData(FALSE);
    }
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(child, code);
}
