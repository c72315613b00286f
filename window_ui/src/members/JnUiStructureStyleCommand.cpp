/// \file The member-style command and the modify command's member flow: the
/// style edited in the member-style sheet and, on OK, given to the members.
#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaWindowDb/QzDbStrData.h"
#include "ZevaWindowDb/QzDbStrManager.h"
#include "ZevaWindowDb/QzDbStructuralMemberDisplayManager.h"
#include "ZevaWindowUi/JnUiCmdWindow.h"
#include "ZevaWindowUi/QzUiStructureDialogManager.h"
#include "kvbase/WriteFailure.h"
#include "kvwin/user.h"
#include "qelarch/QelDbLayerKeyStyle.h"
#include "qelarch/QelDbMembers.h"
#include "qelbase/QelResMgr.h"
#include "qeldisplay/QelDispRepManager.h"

namespace {

constexpr int kColumnLayerKey = 74;
constexpr int kColumnType = 1;

// The style the handed members share; `mixed` when any of them has another.
KvDbObjectId referenceStyle(const KvDbObjectIdArray& ids, bool& mixed) {
    KvDbObjectId reference;
    mixed = false;
    for (int i = 0; i < ids.length(); ++i) {
        QelDbGeo* object = nullptr;
        if (kvdbOpenObject(object, ids[i], KvDb::kForRead) != Korv::eOk || object == nullptr) continue;
        const KvDbObjectId style = object->styleId();
        object->close();
        if (i == 0) reference = style;
        else if (style != reference) mixed = true;
    }
    return reference;
}

} // namespace

void zeva::window::editStructureStyle(const KvDbObjectIdArray& ids) {
    QzDbLayerManager_& layers = QzDbLayerManager_::instance();
    (void)layers.unlockAllLayers(true);
    QzUiStructureDialogManager& manager = QzUiStructureDialogManager::instance();
    QzDbStrData member;
    manager.loadColumnSettings(member);

    const wchar_t* key = qelarch::layerKeyOfNumber(kColumnLayerKey);
    const QzDbLayerName layer(key != nullptr ? key : L"", true, true);
    member.setLayer(layer.layerName().c_str());
    member.setStoryConnectionInfo(nullptr);
    member.setType(kColumnType);
    // A layer the sheet or the members create is made known to the framework afterwards.
    KvDbObjectId layerBefore;
    if (layers.getLayerId(layerBefore, layer.layerName().c_str()) != Korv::eOk) layerBefore = KvDbObjectId();
    // Plain single-component styles (from catalogues or earlier drawings) become rectangles
    // whose sizes the sheet edits, instead of free components.
    (void)QzDbStrManager::instance().convertStylesToParametric();

    if (ids.length() > 0) {
        bool mixed = false;
        const KvDbObjectId reference = referenceStyle(ids, mixed);
        if (mixed && ::MessageBoxW(nullptr, zeva::window::baseUiText(10428).GetString(), L"Korvex",
                                   MB_YESNO | MB_ICONQUESTION) != IDYES) {
            (void)layers.unlockAllLayers(false);
            return;
        }
        if (!mixed) member.setStyleId(reference);
    }

    // The change the user made in the sheet did not reach the style, all of its members or all of
    // the members handed: named with the style and the first status.
    const auto reportNotSaved = [](const KvDbObjectId& style, Korv::ErrorStatus status) {
        CString name;
        if (!QzUiStyleManager::instance().getStyleName(QelsDbMemberStyle::desc(), style, name, nullptr)) name.Empty();
        CString message;
        message.Format(zeva::window::text(5021).GetString(), name.GetString(), static_cast<int>(status),
                       QelResMgr::statusText(status));
        kv::reportCommandRefused(message.GetString()); // a script run ends with status 1
    };
    const KvDbObjectId edited = member.styleId();
    const Korv::ErrorStatus status = manager.editStyle(edited, member, zeva::window::text(5020).GetString());
    if (status != Korv::eOk && status != ZevaWindowUi::eSheetCancelled) reportNotSaved(edited, status);
    if (status == Korv::eOk) {
        manager.saveColumnSettings(member);
        // Only structural members take a member style: other objects are passed over. A member
        // that does not open for write or refuses the style keeps its own.
        Korv::ErrorStatus restyled = Korv::eOk;
        for (int i = 0; i < ids.length(); ++i) {
            QelsDbMember* item = nullptr;
            Korv::ErrorStatus es = kvdbOpenObject(item, ids[i], KvDb::kForWrite);
            if (es == Korv::eWrongClass) continue;
            if (es == Korv::eOk && item != nullptr) {
                es = item->setStyleId(member.styleId());
                item->close();
            }
            if (restyled == Korv::eOk) restyled = es;
        }
        if (restyled != Korv::eOk) reportNotSaved(member.styleId(), restyled);
    }
    (void)layers.unlockAllLayers(false);
    QzDbStructuralMemberDisplayManager::baseInstance().createDisplayPropsTree();
    KvDbObjectId layerAfter;
    if (layerBefore.isNull() && layers.getLayerId(layerAfter, layer.layerName().c_str()) == Korv::eOk &&
        !layerAfter.isNull())
        (void)QelDispRepManager::updateObject(layerAfter, true);
}
