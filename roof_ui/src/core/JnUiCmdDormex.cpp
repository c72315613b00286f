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

const std::vector<zeva::ui::CommandRow>& zeva::roofui::roofCommands() {
    static const std::vector<zeva::ui::CommandRow> commands = {
        {L"ZEVA_DORMER", 7002, 0, &JnUiCmdDormex::dormer},
        {L"ZEVA_DORMERREC", 7009, 0, &JnUiCmdDormex::dormerRec},
        {L"ZEVA_ROOFREP", 7007, 0, &JnUiCmdDormex::roofRep},
        {L"ZEVA_UNDOROOFREP", 7010, 0, &JnUiCmdDormex::undoRoofRep},
        {L"ZEVA_COMPROOF", 7003, 0, &JnUiCmdDormex::compRoof},
        {L"ZEVA_COMPROOF_CONVERT", 7006, 2, &JnUiCmdDormex::compRoofConvert},
        {L"ZEVA_ROOFWINDOW", 7008, 0, &JnUiCmdDormex::roofWindow},
        {L"ZEVA_MWA", 7004, 2, &JnUiCmdDormex::mwa},
        {L"ZEVA_MSA", 7005, 2, &JnUiCmdDormex::msa},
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
    const std::vector<zeva::ui::CommandRow>& rows = zeva::roofui::roofCommands();
    // The host gives registerCommands no status to return: the first refused row stays with the
    // table (zeva::ui::registeredCommandTables), where the plug-in's tests look for it.
    (void)zeva::ui::registerCommandRows(*this, L"ZevaRoofUi", rows.data(), rows.size(), &zeva::roofui::text);
}

void JnUiCmdDormex::unRegisterCommands() {
    removeCommands();
    zeva::ui::forgetCommandRows(L"ZevaRoofUi");
}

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
