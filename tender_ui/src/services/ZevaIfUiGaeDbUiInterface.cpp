/// \file The user-interface services of the tender plug-in.
#include "ZevaGaebExportUi/ZevaIfUiGaeDbUiInterface.h"

#include "ZevaGaebExportUi/JnUiGaebDialogManager.h"
#include "ZevaGaebExportUi/JnUiGaebOutputManager.h"

ZevaIfUiGaeDbUiInterface::~ZevaIfUiGaeDbUiInterface() = default;

void ZevaIfUiGaeDbUiInterface::runOutput() { (void)JnUiGaebOutputManager::instance()->runOutput(); }

void ZevaIfUiGaeDbUiInterface::setAppliedMaterialsPage(void* page) {
    JnUiGaebDialogManager::instance()->setData(page);
}

void* ZevaIfUiGaeDbUiInterface::createAppliedMaterialsPage(unsigned short mode) {
    JnUiGaebDialogManager::instance()->setMode(static_cast<short>(mode));
    return nullptr;
}

Korv::ErrorStatus ZevaIfUiGaeDbUiInterface::getObjectPropertyData(const KvDbObjectId&, unsigned short, int,
                                                                  QzArray<CString>&, QzArray<CString>&) {
    return Korv::eBadInput;
}

Korv::ErrorStatus ZevaIfUiGaeDbUiInterface::getRoomPropertySetData(void*, void*, void*, void*) {
    return Korv::eBadInput;
}

CString ZevaIfUiGaeDbUiInterface::getRoomPageText() { return CString(); }
