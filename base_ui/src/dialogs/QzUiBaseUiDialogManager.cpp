/// \file The framework module's dialog manager.
#include "ZevaBaseUi/QzUiBaseUiDialogManager.h"

#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "qelarch/QelDbMaterialDef.h"
#include "qelarch/QelStyleSupport.h"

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
        (void)registry.getString(kMaterialValue, name);
    }
    QzUiStyleManager& styles = QzUiStyleManager::instance();
    KvDbObjectId found;
    if (name.IsEmpty() || !styles.getStyleId(QelDbMaterialDef::desc(), name, found, nullptr) || found.isNull())
        (void)styles.getStyleId(QelDbMaterialDef::desc(), qelarch::standardStyleName(), found, nullptr);
    id = found;
    return true;
}

bool QzUiBaseUiDialogManager::setLastMaterialDefinition(const KvDbObjectId& id) {
    CString name;
    (void)QzUiStyleManager::instance().getStyleName(QelDbMaterialDef::desc(), id, name, nullptr);
    QzRegistry_ registry(kMaterialSection, KvDb::kForWrite, CString(), false);
    (void)registry.setString(kMaterialValue, name);
    return true;
}
