/// \file The planes command group: the command table, the registration, the texts and the
/// object selection the dialogs share.
#include "ZevaPlanesUi/JnUiCmdPlanes.h"
#include "ZevaBaseUi/ZevaUiCommandTable.h"

#include <vector>

#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseUi/QzUiSelectionText.h"
#include "ZevaBaseUi/ZevaUiApp.h"
#include "ZevaPlanesUi/JnUiReferencePlanesDlg.h"
#include "ZevaPlanesUi/JnUiVizDlg.h"
#include "kvbase/WriteFailure.h"
#include "kvcore/KvEdSysVars.h"
#include "kvdb/KvDbObject.h"
#include "kvdb/resbuf.h"
#include "kvrx/KvRxDictionary.h"
#include "kvrx/KvRxObject.h"
#include "kvwin/user.h"
#include "qelarch/QelDbDimensionGroup.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbMvBlock.h"
#include "qelarch/QelDbRailing.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbStair.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelResMgr.h"
#include "qelbase/QelRmCString.h"
#include "qelbase/QelUiSelection.h"

namespace {

const wchar_t* const kModule = L"ZevaPlanesUi";

const zeva::ui::CommandRow kPlanesCommands[] = {
    {L"ZEVA_PLANES", 7001, 0, &JnUiCmdPlanes::referencePlanes},
    {L"ZEVA_VMG", 7009, 0, &JnUiCmdPlanes::visibilityManager},
};

} // namespace

CString zeva::planes::text(unsigned id) {
    QelRmCString s;
    s.loadString(kModule, id);
    return CString(s.GetString());
}

CString zeva::planes::systemText(const wchar_t* name) {
    resbuf rb = {};
    if (kvedGetVar(name, &rb) != RTNORM || rb.restype != RTSTR || rb.resval.rstring == nullptr) return CString();
    CString value(rb.resval.rstring);
    kvutDelString(rb.resval.rstring);
    return value;
}

void zeva::planes::message(unsigned id) {
    HWND owner = GetActiveWindow();
    MessageBoxW(owner, text(id).GetString(), L"Korvex", MB_OK | MB_ICONWARNING);
}

bool zeva::planes::selectObjectsToConnect(KvDbObjectIdArray& ids) {
    std::vector<KvRxClass*> classes = {
        QelDbWall::desc(),    QelDbStair::desc(), QelDbRailing::desc(),    QelDbMassElem::desc(),
        QelsDbMember::desc(), QelDbSlab::desc(),  QelDbMvBlockRef::desc(), QelDbCurtainWallLayout::desc()};
    for (const wchar_t* name : {L"ZevaDbAreaRoom", L"ZevaDbRoomGroup", L"ZevaDbVB"})
        if (auto* cls = dynamic_cast<KvRxClass*>(kvrxClassDictionary()->at(name))) classes.push_back(cls);
    classes.push_back(QelDbMassGroup::desc());
    classes.push_back(QelDbDimensionGroup::desc());

    KvDbObjectIdArray selected;
    const QzUiSelectionText::InForce selectionTexts;
    if (qel::selectEntities(text(1001).GetString(), classes, selected) != qel::kSelectDone) return false;
    ids.setLogicalLength(0);
    for (int i = 0; i < selected.length(); ++i) {
        // Mass groups count only as volume rooms; an object that does not open stays.
        if (QzDbUtils::getClass(selected[i]) == QelDbMassGroup::desc()) {
            QelDbMassGroup* group = nullptr;
            if (kvdbOpenObject(group, selected[i], KvDb::kForRead) == Korv::eOk) {
                const bool volumeRoom = QzDbDefinesManager::isVolumeRoom(group, true);
                group->close();
                if (!volumeRoom) continue;
            }
        }
        ids.append(selected[i]);
    }
    return true;
}

JnUiCmdPlanes::~JnUiCmdPlanes() = default;

void JnUiCmdPlanes::registerCommands() {
    // The host gives registerCommands no status to return: the first refused row stays with the
    // table (zeva::ui::registeredCommandTables), where the plug-in's tests look for it.
    (void)zeva::ui::registerCommandRows(*this, kModule, kPlanesCommands, &zeva::planes::text);
}

void JnUiCmdPlanes::unRegisterCommands() {
    removeCommands();
    zeva::ui::forgetCommandRows(kModule);
}

void JnUiCmdPlanes::referencePlanes() {
    JnUiReferencePlanesDlg dialog(1006, 1026, nullptr);
    if (dialog.DoModal() != IDOK) return;
    // The planes the user edited did not reach the drawing, or an object connected to them
    // stayed where it was.
    const bool written = dialog.writeStatus() == Korv::eOk;
    const Korv::ErrorStatus status = written ? dialog.followStatus() : dialog.writeStatus();
    if (status == Korv::eOk) return;
    CString message;
    message.Format(zeva::planes::text(written ? 4005 : 4004).GetString(), static_cast<int>(status),
                   QelResMgr::statusText(status));
    kv::reportCommandRefused(message.GetString()); // a script run ends with status 1
}

void JnUiCmdPlanes::visibilityManager() {
    // Two look-ups of the areas service of the command's own, one for reading, one for writing.
    static zeva::planes::viz::AreasLookup readLookup, writeLookup;
    JnUiVizDlg::VizList list;
    zeva::planes::viz::OldHatching old;
    zeva::planes::viz::prepare(list, old, readLookup);
    if (!zeva::planes::viz::run(list)) return;
    zeva::planes::viz::apply(list, old, writeLookup);
}
