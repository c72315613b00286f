/// \file The priorities command group: the pages it adds to the host's sheets.
#include "ZevaPrioritiesUi/JnUiCmdPriorities.h"

#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaPrioritiesUi/JnUiDispPropsPages.h"
#include "ZevaPrioritiesUi/JnUiStylePages.h"
#include "ZevaPrioritiesUi/ZevaUiAppPriorities.h"
#include "kvrx/KvRxDictionary.h"
#include "kvrx/KvRxObject.h"
#include "kvui/HostSheets.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbStair.h"
#include "qelarch/QelDbWall.h"

namespace {
// Looked up at each use: a kept pointer would outlive a roof module that unloads.
ZevaIfDormex* roofService() { return QzDbUtils::queryIfDormex(); }
} // namespace

JnUiCmdPriorities::~JnUiCmdPriorities() = default;

void JnUiCmdPriorities::addPropertyPages(CPropertySheet* sheet) {
    auto* objectSheet = dynamic_cast<QelUiObjectSheet*>(sheet);
    if (objectSheet == nullptr || objectSheet->isReadOnly() || objectSheet->isFromOtherDrawing()) return;
    (void)roofService();
    KvRxClass* cls = objectSheet->objectClass();
    if (cls == nullptr) return;
    // A class not registered (its module not loaded) is null and matches no object.
    ZevaUiAppPriorities* app = ZevaUiAppPriorities::getApp();
    // By identity: a class derived from one of these styles is another style kind.
    if (cls == QelDbMassElemStyle::desc()) sheet->AddPage(new JnUiMassElemStylePage(app));
    if (cls == QelDbRoofSlabStyle::desc()) sheet->AddPage(new JnUiRoofSlabStylePage(app));
    if (cls == QelDbSlabStyle::desc()) sheet->AddPage(new JnUiSlabStylePage(app));
    if (cls == QelDbStairStyle::desc()) sheet->AddPage(new JnUiStairStylePage(app));
    if (cls == QelsDbMemberStyle::desc()) sheet->AddPage(new JnUiStructStylePage(app));
    if (cls == QelDbWallStyle::desc()) sheet->AddPage(new JnUiWallStylePage(app));

    // The priorities database's display properties, known by name.
    KvRxClass* massElemPlanX = kvrxFindKvRxClass(L"ZevaDbDispPropsMassElemPlanX");
    KvRxClass* roofSlabPlan = kvrxFindKvRxClass(L"ZevaDbDispPropsRoofSlabPlan");
    KvRxClass* roof = kvrxFindKvRxClass(L"ZevaDbDispPropsRoof");
    if (cls == massElemPlanX || cls == roofSlabPlan) sheet->AddPage(new JnUiOtherPage(app));
    // The mass element's height lines are the roof module's composite roofs.
    if (cls == roof || (cls == massElemPlanX && roofService() != nullptr) || cls == roofSlabPlan)
        sheet->AddPage(new JnUiHeightLinesPage(app));
}
