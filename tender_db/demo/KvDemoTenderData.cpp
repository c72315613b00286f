/// \file Sample module of the tender data (main job): the work-positions defaults, an
/// outside-materials catalogue with a material style, positions assigned to the walls
/// of the working drawing as work-position property sets, and read back.
///
/// Commands: TENDERDEFAULTS (currencies and quantity units of the work-positions file),
/// TENDERCATALOG (creates C:\out\Catalog\<default catalogue name> with the style
/// "Mauerwerk" of two positions and saves it), TENDERASSIGN (the style's positions on every
/// wall), TENDERREAD (per wall the positions read back and their definition names),
/// TENDERSTYLES (the styles of the catalogue).
#include "ZevaGaebExportDb/JnDbDataPlies.h"
#include "ZevaGaebExportDb/JnDbExtCatalogDataGroup.h"
#include "ZevaGaebExportDb/JnDbExtCatalogsManager.h"
#include "ZevaGaebExportDb/JnDbExtMaterialStyleManager.h"
#include "ZevaGaebExportDb/JnDbPropertySetManager.h"
#include "ZevaGaebExportDb/JnDbUtils.h"
#include "ZevaGaebExportDb/QzDbObjectIdManager.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvrx/KvRxApp.h"
#include "qelbase/QelStrObjIdList.h"

namespace {

JnDbExtMaterialStyleManager& styles() { return JnDbExtMaterialStyleManager::instance(); }

/// The catalogue of the main job: the default catalogue's file name in C:\out\Catalog.
CString catalogPath() {
    CString name = styles().getDefaultMaterialsCatalogName();
    const int slash = name.ReverseFind(L'\\');
    return CString(L"C:\\out\\Catalog\\") + name.Mid(slash + 1);
}

void list(const wchar_t* title, const QzArray<CString>& items) {
    kvutPrintf(L"%s:", title);
    for (const CString& item : items) kvutPrintf(L" \"%s\"", item.GetString());
    kvutPrintf(L"\n");
}

void tenderDefaults() {
    styles().readDefaults();
    list(L"currencies", styles().getDefCurrencies());
    list(L"quantity units", styles().getDefQuantityUnits());
}

JnDbExtCatalogDataGroup position(const wchar_t* name, const wchar_t* unit, const wchar_t* formula) {
    JnDbExtCatalogDataGroup p;
    p.setType(JnDbExtCatalogDataGroup::kPosition);
    p.setCatalogType(JnDbExtCatalogData::kDBD);
    p.setName(name);
    p.setCode(name);
    p.setState(JnDbExtCatalogData::kOwn);
    p.setQuantityUnit(unit);
    p.setFormula(formula);
    p.setCurrency(L"EUR");
    return p;
}

void tenderCatalog() {
    const CString path = catalogPath();
    kvutPrintf(L"catalogue %s: open %d\n", path.GetString(),
               static_cast<int>(styles().openExternalMaterialsCatalog(path)));
    JnDbExtMaterialStyleData data;
    data.setName(L"Mauerwerk");
    data.setCatalogType(JnDbExtCatalogData::kDBD);
    JnDbExtCatalogDataGroup& root = data.getMaterials();
    root.setType(JnDbExtCatalogDataGroup::kGroup);
    JnDbExtCatalogDataGroup walls;
    walls.setType(JnDbExtCatalogDataGroup::kGroup);
    walls.setName(L"Rohbau");
    walls.getChilds().Add(position(L"Mauerwerk 24/36", L"m2", L"AREA"));
    walls.getChilds().Add(position(L"Sockelleiste", L"m", L"Laenge*2"));
    root.getChilds().Add(walls);
    kvutPrintf(L"style \"Mauerwerk\": %d\n", static_cast<int>(styles().applyStyleData(L"Mauerwerk", data)));
    kvutPrintf(L"catalogue saved: %d\n", static_cast<int>(styles().closeExternalMaterialsCatalog(true)));
}

/// The positions of the style "Mauerwerk" of the catalogue, as the catalogue cache gives them.
bool stylePositions(QzArray<JnDbExtCatalogData>& out) {
    if (styles().openExternalMaterialsCatalog(catalogPath()) != Korv::eOk) return false;
    styles().initExtMatCatalogCache();
    (void)styles().closeExternalMaterialsCatalog(false);
    for (const JnDbExtMaterialStyleData& style : styles().getExtMatCatalogCache()) {
        if (style.getName() != L"Mauerwerk") continue;
        for (const JnDbExtCatalogDataGroup& group : style.getMaterials().getChilds())
            for (const JnDbExtCatalogDataGroup& p : group.getChilds()) out.Add(p);
    }
    styles().emptyExtMatCatalogCache();
    return out.GetSize() > 0;
}

void tenderAssign() {
    styles().readDefaults();
    QzArray<JnDbExtCatalogData> positions;
    if (!stylePositions(positions)) {
        kvutPrintf(L"no positions in the catalogue\n");
        return;
    }
    QzDbObjectIdManager::instance().resetIds();
    JnDbObjectDatas* walls = nullptr;
    if (QzDbObjectIdManager::instance().getObjectIds(41, walls) != Korv::eOk) return;
    JnDbPropertySetManager& sets = JnDbPropertySetManager::instance();
    for (int i = 0; i < walls->QelStrObjIdList::length(); ++i) {
        int attached = 0;
        for (JnDbExtCatalogData p : positions) {
            JnDbMatId key = p.getMatId();
            key.setApplySrc(JnDbMatId::kObjectSelection);
            key.setObjectType(41);
            p.setMatId(key);
            // On the whole wall, as the apply page puts a position on a layered object.
            JnDbDataPlies whole;
            whole.addPly(-1, JnDbUtils::loadText(8583), -1);
            p.setPlies(whole);
            styles().getUnknownParams(&p, true);
            KvDbObjectId set;
            if (sets.setPropertySetDefinitionOnObject(walls->idAt(i), p, set) == Korv::eOk) ++attached;
        }
        kvutPrintf(L"wall %s: %d position(s) assigned\n", walls->idAt(i).handle().ascii().c_str(), attached);
    }
}

void tenderRead() {
    QzDbObjectIdManager::instance().resetIds();
    JnDbObjectDatas* walls = nullptr;
    if (QzDbObjectIdManager::instance().getObjectIds(41, walls) != Korv::eOk) return;
    for (int i = 0; i < walls->QelStrObjIdList::length(); ++i) {
        JnDbExtCatalogDataGroup read;
        QzArray<CString> definitions;
        // 3 only says no name was appended: the line below then prints 0 positions.
        (void)JnDbPropertySetManager::instance().getPropertySetDataNamedFromObject(walls->idAt(i), read, definitions);
        kvutPrintf(L"wall %s: %d position(s)\n", walls->idAt(i).handle().ascii().c_str(),
                   static_cast<int>(read.getChilds().GetSize()));
        for (INT_PTR k = 0; k < read.getChilds().GetSize(); ++k) {
            const JnDbExtCatalogData& p = read.getChilds()[k];
            kvutPrintf(L"  \"%s\" unit \"%s\" formula \"%s\" parameters", p.getName().GetString(),
                       p.getQuantityUnit().GetString(), p.getFormula().GetString());
            for (const auto& param : p.getFormParams().getParams())
                kvutPrintf(L" %s(%s)", param.mName.GetString(), param.mbUndefined ? L"automatic" : L"custom");
            kvutPrintf(L"\n    definition \"%s\"\n", definitions[k].GetString());
        }
    }
}

void tenderStyles() {
    if (styles().openExternalMaterialsCatalog(catalogPath()) != Korv::eOk) return;
    JnDbExtCatalogsManager& catalogs = JnDbExtCatalogsManager::instance();
    (void)catalogs.setExtCatalog(JnDbExtCatalogData::kDBD);
    QelStrObjIdList names;
    if (styles().getRecordList(names, true) == Korv::eOk)
        for (int i = 0; i < names.length(); ++i) kvutPrintf(L"style \"%s\"\n", names.nameAt(i).c_str());
    (void)styles().closeExternalMaterialsCatalog(false);
}

struct Command {
    const wchar_t* name;
    void (*run)();
};
const Command kCommands[] = {{L"TENDERDEFAULTS", &tenderDefaults},
                             {L"TENDERCATALOG", &tenderCatalog},
                             {L"TENDERASSIGN", &tenderAssign},
                             {L"TENDERREAD", &tenderRead},
                             {L"TENDERSTYLES", &tenderStyles}};

} // namespace

extern "C" KV_EXPORT KvRx::AppRetCode kvrxEntryPoint(KvRx::AppMsgCode msg, void*) {
    if (msg == KvRx::kInitAppMsg) {
        for (const Command& c : kCommands)
            if (KvEdCommandStack::instance().addCommand(L"KVDEMOTENDERDATA", c.name, c.name, KvEd::kModal, c.run) !=
                Korv::eOk)
                return KvRx::kRetError;
    } else if (msg == KvRx::kUnloadAppMsg) {
        (void)KvEdCommandStack::instance().removeGroup(L"KVDEMOTENDERDATA");
    }
    return KvRx::kRetOK;
}
