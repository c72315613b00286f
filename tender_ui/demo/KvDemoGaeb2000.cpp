// Test-driver module of the main job for the GAEB 2000 bills: GAEBMATERIAL asks for a
// material's name, unit, quantity formula and unit price and assigns it to every wall of
// the drawing as a whole (ply 0), so that the priced bill has catalogue positions with totals.
#include "ZevaGaebExportDb/JnDbExtCatalogDataGroup.h"
#include "ZevaGaebExportDb/JnDbExtMaterialStyleManager.h"
#include "ZevaGaebExportDb/JnDbPropertySetManager.h"
#include "ZevaGaebExportDb/QzDbObjectIdManager.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdInput.h"
#include "kvrx/KvRxApp.h"
#include "qelbase/QelStrObjIdList.h"

namespace {

void gaebMaterial() {
    wchar_t name[256] = {}, unit[64] = {}, formula[256] = {};
    ads_real price = 0.0;
    if (kvedGetString(1, L"\nName: ", name, 256) != RTNORM || kvedGetString(1, L"\nUnit: ", unit, 64) != RTNORM ||
        kvedGetString(1, L"\nFormula: ", formula, 256) != RTNORM || kvedGetReal(L"\nUnit price: ", &price) != RTNORM)
        return;
    JnDbExtCatalogDataGroup material;
    material.setType(JnDbExtCatalogDataGroup::kPosition);
    material.setCatalogType(JnDbExtCatalogData::kDBD);
    material.setName(name);
    material.setCode(name);
    material.setState(JnDbExtCatalogData::kOwn);
    material.setQuantityUnit(unit);
    material.setFormula(formula);
    material.setPrice(price);
    material.setCurrency(L"EUR");
    material.getPlies().setPliesAsString(L"0 (Wand)"); // ply 0: the whole wall
    JnDbMatId key = material.getMatId();
    key.setApplySrc(JnDbMatId::kObjectSelection);
    key.setObjectType(41); // walls
    material.setMatId(key);
    JnDbExtMaterialStyleManager::instance().readDefaults();
    JnDbExtMaterialStyleManager::instance().getUnknownParams(&material, true);
    QzDbObjectIdManager::instance().resetIds();
    JnDbObjectDatas* walls = nullptr;
    if (QzDbObjectIdManager::instance().getObjectIds(41, walls) != Korv::eOk) return;
    int assigned = 0;
    for (int i = 0; i < walls->QelStrObjIdList::length(); ++i) {
        KvDbObjectId set;
        if (JnDbPropertySetManager::instance().setPropertySetDefinitionOnObject(walls->idAt(i), material, set) ==
            Korv::eOk)
            ++assigned;
    }
    kvutPrintf(L"\"%s\" (%s, %s, %.2f) assigned to %d wall(s)\n", name, formula, unit, price, assigned);
}

} // namespace

extern "C" KV_EXPORT KvRx::AppRetCode kvrxEntryPoint(KvRx::AppMsgCode msg, void*) {
    KvEdCommandStack& commands = KvEdCommandStack::instance();
    if (msg == KvRx::kInitAppMsg) {
        if (commands.addCommand(L"KVDEMOGAEB2000", L"GAEBMATERIAL", L"GAEBMATERIAL", KvEd::kModal, &gaebMaterial) !=
            Korv::eOk)
            return KvRx::kRetError;
    } else if (msg == KvRx::kUnloadAppMsg) {
        (void)commands.removeGroup(L"KVDEMOGAEB2000");
    }
    return KvRx::kRetOK;
}
