/// \file The roof command group: the command table, the registration, the
/// context menu of composite roofs and the modify entry.
#include "ZevaRoofUi/JnUiCmdDormex.h"

#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/ZevaUiApp.h"
#include "ZevaRoofDb/ZevaDbDormer.h"
#include "ZevaRoofDb/ZevaDbRoofWindow.h"
#include "qelarch/QelDbMassElem.h"
#include "qelbase/QelRmCString.h"

namespace {

CString roofModuleText(const wchar_t* module, unsigned id) {
    QelRmCString s;
    s.loadString(module, id);
    return CString(s.GetString());
}

constexpr int kConvertCommandId = 7006;
constexpr UINT kConvertMenuItem = 1018;
constexpr UINT kMassElementMenu = 1008;

bool allMassElements(const KvDbObjectIdArray& selection) {
    if (selection.isEmpty()) return false;
    for (int i = 0; i < selection.length(); ++i) {
        KvDbObject* object = nullptr;
        if (kvdbOpenObject(object, selection[i], KvDb::kForRead) != Korv::eOk) return false;
        const bool mass = object->isA() == QelDbMassElem::desc();
        object->close();
        if (!mass) return false;
    }
    return true;
}

bool opensAsDormer(const KvDbObjectId& id) {
    KvDbObject* object = nullptr;
    if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) return false;
    const bool dormer = ZevaDbDormer::cast(object) != nullptr;
    object->close();
    return dormer;
}

} // namespace

const std::vector<zeva::roofui::RoofCommand>& zeva::roofui::roofCommands() {
    static const std::vector<RoofCommand> commands = {
        {L"ZEVA_DORMER", 7002, &JnUiCmdDormex::dormer, 0},
        {L"ZEVA_DORMERREC", 7009, &JnUiCmdDormex::dormerRec, 0},
        {L"ZEVA_ROOFREP", 7007, &JnUiCmdDormex::roofRep, 0},
        {L"ZEVA_UNDOROOFREP", 7010, &JnUiCmdDormex::undoRoofRep, 0},
        {L"ZEVA_COMPROOF", 7003, &JnUiCmdDormex::compRoof, 0},
        {L"ZEVA_COMPROOF_CONVERT", 7006, &JnUiCmdDormex::compRoofConvert, 2},
        {L"ZEVA_ROOFWINDOW", 7008, &JnUiCmdDormex::roofWindow, 0},
        {L"ZEVA_MWA", 7004, &JnUiCmdDormex::mwa, 2},
        {L"ZEVA_MSA", 7005, &JnUiCmdDormex::msa, 2},
    };
    return commands;
}

CString zeva::roofui::text(unsigned id) { return roofModuleText(L"ZevaRoofUi", id); }
CString zeva::roofui::roofDbText(unsigned id) { return roofModuleText(L"ZevaRoofDb", id); }

bool zeva::roofui::readRegistryDouble(QzRegistry_& section, const char* name, double& value,
                                      const wchar_t* defaultText) {
    return section.getDouble(CString(name).GetString(), value, CString(defaultText));
}

JnUiCmdDormex::~JnUiCmdDormex() = default;

void JnUiCmdDormex::registerCommands() {
    for (const zeva::roofui::RoofCommand& c : zeva::roofui::roofCommands()) {
        // A refused registration still leaves the local name and the demand-load record.
        (void)addCommand(c.globalName, c.id, c.handler, c.flags);
        const CString local = zeva::roofui::text(static_cast<unsigned>(c.id));
        ZevaUiApp::registerCommand(L"ZevaRoofUi", c.globalName, local.GetString());
    }
}

void JnUiCmdDormex::unRegisterCommands() { removeCommands(); }

void JnUiCmdDormex::getContexts(CStringArray& contexts) { contexts.Add(objectContextKey()); }

HMENU JnUiCmdDormex::getContextMenu(const CString& context, const KvDbObjectIdArray& selection) {
    if (context != objectContextKey() || !allMassElements(selection)) return nullptr;
    return qel::loadResourceMenu(L"ZevaRoofUi", kMassElementMenu);
}

const QelCmdEntry* JnUiCmdDormex::getMenuCommand(UINT menuItem) {
    return menuItem == kConvertMenuItem ? commandEntry(kConvertCommandId) : nullptr;
}

int JnUiCmdDormex::getHandledClasses(std::vector<KvRxClass*>& classes) {
    classes.push_back(ZevaDbDormer::desc());
    classes.push_back(ZevaDbRoofWindow::desc());
    return static_cast<int>(classes.size()) - 1;
}

bool JnUiCmdDormex::modifyObjects(KvRxClass* /*objectClass*/, const KvDbObjectIdArray& objects, bool /*flag*/,
                                  int& result) {
    result = 0;
    if (objects.isEmpty()) return false;
    // Only the first object decides; the later ones are never tried as dormers.
    result = opensAsDormer(objects[0]) ? editDormers(objects) : editRoofWindows(objects);
    return true;
}


