/// \file The dialog manager's roof-window sheet, the last-used roof-window values and the
/// window styles a roof-window command takes back.
#include "../core/SheetWrites.h"
#include "../jigs/RoofSettingsSupport.h"
#include "ZevaBaseDb/QzDbEraseOpened.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaRoofDb/JnDbRoofWindowData.h"
#include "ZevaRoofDb/ZevaDbRoofWindow.h"
#include "ZevaRoofUi/JnUiDormexDialogManager.h"
#include "ZevaRoofUi/JnUiRWPropertySheet.h"
#include "kvcore/KvEdFrame.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelAssemblyStyleDicts.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelStyleSupport.h"

namespace zeva::roofui::settings {

void windowStylesHeld(bool& dictionary, bool& standard) {
    dictionary = standard = false;
    KvDbDatabase* db = workingDrawing();
    if (db == nullptr) return;
    // Read without making the dictionary or its standard entry.
    const QelDictWindowStyle styles(db);
    KvDbObjectId dictId;
    dictionary = styles.dictionaryId(dictId) == Korv::eOk;
    standard = !styles.getAt(QelDict::standardEntryName()).isNull();
}

void takeBackWindowStyles(bool hadDictionary, bool hadStandard) {
    KvDbDatabase* db = workingDrawing();
    if (db == nullptr || hadStandard) return;
    KvDbObjectId dictId;
    if (QelDictWindowStyle(db).dictionaryId(dictId) != Korv::eOk) return; // none was made
    KvDbDictionary* dict = nullptr;
    if (kvdbOpenObject(dict, dictId, KvDb::kForWrite) != Korv::eOk) return;
    KvDbObjectId standard;
    if (dict->remove(QelDict::standardEntryName(), standard) == Korv::eOk) {
        KvDbObject* style = nullptr;
        if (kvdbOpenObject(style, standard, KvDb::kForWrite) == Korv::eOk) {
            zeva::eraseOpened(style);
            style->close();
        }
    }
    const bool dropDictionary = !hadDictionary && dict->isEmpty();
    if (!dropDictionary) {
        dict->close();
        return;
    }
    KvDbDictionary* nod = nullptr;
    if (db->getNamedObjectsDictionary(nod, KvDb::kForWrite) == Korv::eOk) {
        // An entry the drawing's dictionary no longer lists is erased all the same.
        (void)nod->remove(dictId);
        nod->close();
    }
    zeva::eraseOpened(dict);
    dict->close();
}

KvDbObjectId madeStandardWindowStyle(const KvDbObjectId& chosen) {
    if (!chosen.isNull()) return chosen;
    return qelarch::standardStyleId(workingDrawing(), QelDbWindowStyle::desc());
}

bool anyUsesStandardWindowStyle(const KvDbObjectIdArray& windows) {
    KvDbDatabase* db = workingDrawing();
    if (db == nullptr) return false;
    const KvDbObjectId standard = QelDictWindowStyle(db).getAt(QelDict::standardEntryName());
    if (standard.isNull()) return false;
    for (int i = 0; i < windows.length(); ++i) {
        ZevaDbRoofWindow* window = nullptr;
        if (kvdbOpenObject(window, windows[i], KvDb::kForRead) != Korv::eOk) continue;
        const bool uses = window->styleId() == standard;
        window->close();
        if (uses) return true;
    }
    return false;
}

} // namespace zeva::roofui::settings

using zeva::roofui::settings::styleIdByName;
using zeva::roofui::settings::styleNameById;

bool JnUiDormexDialogManager::editRoofWindow(int mode, JnDbRoofWindowData& data, QzDbMaterialData& material) {
    mEditMode = mode;
    // What the sheet writes while it shows (and as it closes) stays only with its OK.
    zeva::roofui::SheetWrites writes(kvdbHostApplicationServices()->workingDatabase());
    bool ok = false;
    {
        JnUiRWPropertySheet sheet(kvedGetKorvFrame(), 0);
        sheet.setData(data, material);
        // Both records change only when the sheet can hand back all it shows.
        JnDbRoofWindowData edited(data);
        QzDbMaterialData editedMaterial(material);
        ok = sheet.DoModal() == IDOK && sheet.getData(edited, editedMaterial);
        if (ok) {
            data = edited;
            material = editedMaterial;
        }
    }
    writes.finish(ok);
    return ok;
}

bool JnUiDormexDialogManager::showRoofWindowSheet(int mode, JnDbRoofWindowData& data, QzDbMaterialData& material) {
    return editRoofWindow(mode, data, material);
}

bool JnUiDormexDialogManager::loadRoofWindowSettings(JnDbRoofWindowData& data) {
    QzRegistry_ section(L"RoofWindow", KvDb::kForRead, L"ROOFWINDOW", true);
    CString style;
    if (!section.getString(L"Style", style)) style.Empty();
    // A drawing without the standard window style is left without it: a null style stands for it
    // until the placing command makes it with the first window it places.
    data.setStyleId(styleIdByName(QelDbWindowStyle::desc(), style, true));
    section.setMeasurementDep(false);
    bool on = false;
    section.getBool(L"UseProfileSize", on, CString(L"FALSE"));
    data.setUseDrawnSize(on);
    section.setMeasurementDep(true);
    double v = 0.0;
    section.getDouble(L"Height", v, CString(L"1.1"));
    data.setHeight(v);
    section.getDouble(L"Width", v, CString(L"1.1"));
    data.setWidth(v);
    section.setMeasurementDep(false);
    short code = 0;
    section.getShort(L"Justify", code, CString(L"0"));
    data.setJustify(code);
    section.setMeasurementDep(true);
    section.getDouble(L"ParapetDistance", v, CString(L"1.0"));
    data.setParapetDist(v);
    section.getDouble(L"HeadDistance", v, CString(L"2.1"));
    data.setHeadDist(v);
    section.setMeasurementDep(false);
    section.getBool(L"FromParapet", on, CString(L"TRUE"));
    data.setFromParapet(on);
    section.setMeasurementDep(true);
    section.getDouble(L"Rise", v, CString(L"0.0"));
    data.setRise(v);
    section.setMeasurementDep(false);
    section.getShort(L"OpeningUpperSide", code, CString(L"0"));
    data.setOpUppSide(code);
    section.getShort(L"OpeningLowerSide", code, CString(L"0"));
    data.setOpLowSide(code);
    return true;
}

bool JnUiDormexDialogManager::saveRoofWindowSettings(const JnDbRoofWindowData& data) {
    QzRegistry_ section(L"RoofWindow", KvDb::kForWrite, CString(), true);
    // A window whose style names nothing is stored under the standard style's name.
    KvRxClass* cls = QelDbWindowStyle::desc();
    CString style = styleNameById(cls, data.styleId());
    if (style.IsEmpty()) style = styleNameById(cls, styleIdByName(cls, CString(), true));
    // Also where the drawing has no standard style yet: the sheet and the palette showed it.
    if (style.IsEmpty()) style = qelarch::standardStyleName();
    zeva::remembered(section.setString(L"Style", style.GetString()));
    section.setMeasurementDep(false);
    zeva::remembered(section.setBool(L"UseProfileSize", data.useDrawnSize()));
    section.setMeasurementDep(true);
    zeva::remembered(section.setDouble(L"Height", data.height()));
    zeva::remembered(section.setDouble(L"Width", data.width()));
    section.setMeasurementDep(false);
    zeva::remembered(section.setShort(L"Justify", data.justify()));
    section.setMeasurementDep(true);
    zeva::remembered(section.setDouble(L"ParapetDistance", data.parapetDist()));
    zeva::remembered(section.setDouble(L"HeadDistance", data.headDist()));
    section.setMeasurementDep(false);
    zeva::remembered(section.setBool(L"FromParapet", data.fromParapet()));
    section.setMeasurementDep(true);
    zeva::remembered(section.setDouble(L"Rise", data.rise()));
    section.setMeasurementDep(false);
    zeva::remembered(section.setShort(L"OpeningUpperSide", data.opUppSide()));
    zeva::remembered(section.setShort(L"OpeningLowerSide", data.opLowSide()));
    return true;
}

void JnUiDormexDialogManager::saveRoofWindowDefaults(const JnDbRoofWindowData& data) {
    (void)saveRoofWindowSettings(data);
}
