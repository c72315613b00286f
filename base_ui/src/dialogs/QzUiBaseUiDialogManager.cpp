/// \file The framework module's dialog manager.
#include "ZevaBaseUi/QzUiBaseUiDialogManager.h"

#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/QzDbMaterialDisplayManager.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/QzUiMaterialDefPropSheet.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "kvdb/KvDbObject.h"
#include "qelarch/QelDbMaterialDef.h"

namespace {

const wchar_t* const kMaterialSection = L"Material Definition";
const wchar_t* const kMaterialValue = L"Style";

} // namespace

std::unique_ptr<QzUiBaseUiDialogManager> QzUiBaseUiDialogManager::mInstance;

QzUiBaseUiDialogManager& QzUiBaseUiDialogManager::instance() {
    if (!mInstance) mInstance.reset(new QzUiBaseUiDialogManager());
    return *mInstance;
}

bool QzUiBaseUiDialogManager::getLastMaterialDefinition(KvDbObjectId& id) {
    CString name;
    {
        // A missing value falls back to the defaults file's "MATERIALDEF" section.
        QzRegistry_ registry(kMaterialSection, KvDb::kForRead, L"MATERIALDEF", false);
        zeva::keepUnlessStored(registry, kMaterialValue, name);
    }
    QzUiStyleManager& styles = QzUiStyleManager::instance();
    KvDbObjectId found;
    if (name.IsEmpty() || !styles.getStyleId(QelDbMaterialDef::desc(), name, found, nullptr) || found.isNull())
        found = QzUiMaterialDefPropSheet::standardDefinitionId();
    id = found;
    return true;
}

bool QzUiBaseUiDialogManager::setLastMaterialDefinition(const KvDbObjectId& id) {
    CString name;
    // A style that cannot be named (erased, or of another class) gives an empty name.
    (void)QzUiStyleManager::instance().getStyleName(QelDbMaterialDef::desc(), id, name, nullptr);
    QzRegistry_ registry(kMaterialSection, KvDb::kForWrite, CString(), false);
    zeva::remembered(registry.setString(kMaterialValue, name));
    return true;
}

bool QzUiBaseUiDialogManager::editMaterialDefinition(CWnd* parent, KvDbObjectId& id) {
    QzDbDispPropsManager& base = QzDbMaterialDisplayManager::baseInstance();
    (void)QzDbMaterialDisplayManager::instance().readMaterialDefs(); // a failure leaves an empty grid, no more
    bool ok = false;
    {
        QzUiMaterialDefPropSheet sheet(parent, 0, QzUiMaterialDefPropSheet::kSheetId);
        sheet.enableMruAndPreview(false);
        sheet.setStyleId(id);
        ok = sheet.DoModal() == IDOK;
        if (ok) {
            // False only without a chooser: the id stays the one the sheet was opened with.
            (void)sheet.getSelectedStyleId(id);
            KvDbObject* definition = nullptr;
            // A definition that cannot be opened is skipped; it is still remembered.
            if (kvdbOpenObject(definition, id, KvDb::kForWrite) == Korv::eOk) {
                (void)base.saveCurrentContent();
                (void)QzDbMaterialDisplayManager::instance().applyToMaterialDef(definition);
                if (definition) definition->close();
            }
            (void)setLastMaterialDefinition(id);
        }
    }
    base.createDisplayPropsTree();
    return ok;
}
