// Sample module of the tender database's selection engine, for the main job:
//   TENDERSELECT  stores the selection style "Wand 30" in the working drawing (its story,
//                 all its layers, walls of width 0.30) and prints the walls it selects,
//                 with their width, layer and object kind, and the drawing's styles.
#include "ZevaGaebExportDb/JnDbExtMatSelectionManager.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvrx/KvRxApp.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelStrObjIdList.h"

namespace {

JnDbExtMatSelectionData wallsOfWidth(double width) {
    JnDbExtMatSelectionManager& engine = JnDbExtMatSelectionManager::instance();
    JnDbExtMatSelectionData style;
    style.setStyleName(L"Wand 30");
    style.setDescription(L"Wände 0,30 m");
    JnDbSelectionDataObjects& criteria = style.getObjectSelection();
    engine.getAllDwgStories(criteria.getStoryArray());
    engine.getAllDwgLayers(criteria.getLayerArray());
    criteria.getRefurbishClassificationArray().setStatus(JnDbExtCatalogDataStatus::kSelected, true, false);
    JnDbSelectionDataBPProps walls;
    walls.setType(41);
    JnDbSelectionDataBPProp criterion;
    criterion.property = 5;
    criterion.propOperator = JnBPProp::kEqual;
    criterion.valueKind = JnBPProp::kKindDouble;
    criterion.setDoubleValue(width);
    walls.propArray.Add(criterion);
    criteria.getBuildPartsArray().propsArray.Add(walls);
    return style;
}

void tenderSelect() {
    if (kvdbHostApplicationServices()->workingDatabase() == nullptr) {
        kvutPrintf(L"No drawing.\n");
        return;
    }
    JnDbExtMatSelectionManager& engine = JnDbExtMatSelectionManager::instance();
    const JnDbExtMatSelectionData style = wallsOfWidth(0.30);
    if (Korv::ErrorStatus es = engine.applyStyleData(style); es != Korv::eOk) {
        kvutPrintf(L"TENDERSELECT: the style could not be stored (%d).\n", static_cast<int>(es));
        return;
    }
    KvDbObjectIdArray ids;
    QzArray<int> kinds;
    const Korv::ErrorStatus es = engine.doSelectionByCriteria(style.getStyleName(), ids, kinds, 1);
    kvutPrintf(L"TENDERSELECT: style \"%s\" (story \"%s\", walls of width 0.30) selects %d object(s), status %d\n",
               style.getStyleName().GetString(), JnDbExtMatSelectionManager::storyText().GetString(), ids.length(),
               static_cast<int>(es));
    for (int i = 0; i < ids.length(); ++i) {
        QelDbWall* wall = nullptr;
        if (kvdbOpenObject(wall, ids[i], KvDb::kForRead) != Korv::eOk) {
            kvutPrintf(L"  object %s, kind %d\n", ids[i].handle().ascii().c_str(), kinds[i]);
            continue;
        }
        kvutPrintf(L"  wall %s: width %.3f, layer %s, kind %d\n", ids[i].handle().ascii().c_str(), wall->width(),
                   wall->layer().c_str(), kinds[i]);
        wall->close();
    }
    QelStrObjIdList styles;
    if (engine.getAllStyles(styles) == Korv::eOk)
        for (int i = 0; i < styles.length(); ++i) kvutPrintf(L"  selection style \"%s\"\n", styles.nameAt(i).c_str());
}

} // namespace

extern "C" KV_EXPORT KvRx::AppRetCode kvrxEntryPoint(KvRx::AppMsgCode msg, void*) {
    if (msg == KvRx::kInitAppMsg) {
        if (KvEdCommandStack::instance().addCommand(L"KVDEMOTENDERSELECTION", L"TENDERSELECT", L"TENDERSELECT",
                                                    KvEd::kModal, &tenderSelect) != Korv::eOk)
            return KvRx::kRetError;
    } else if (msg == KvRx::kUnloadAppMsg) {
        (void)KvEdCommandStack::instance().removeGroup(L"KVDEMOTENDERSELECTION");
    }
    return KvRx::kRetOK;
}
