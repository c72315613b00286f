/// \file The roof-window side of the roof command group: "ZEVA_ROOFWINDOW", the
/// roof-window edit of the modify command and the pick of a roof window's values.
#include <cmath>

#include "../core/SheetWrites.h"
#include "../jigs/RoofSettingsSupport.h"

#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/QzDbMaterialManager.h"
#include "ZevaBaseDb/ZevaDbStatus.h"
#include "ZevaRoofDb/JnDbRoofWindowData.h"
#include "ZevaRoofDb/JnDbRoofWindowDisplayManager.h"
#include "ZevaRoofDb/JnDbRoofWindowManager.h"
#include "ZevaRoofDb/ZevaDbRoofWindow.h"
#include "ZevaRoofUi/JnUiCmdDormex.h"
#include "ZevaRoofUi/JnUiDormexDialogManager.h"
#include "ZevaRoofUi/JnUiRoofCommandHelpers.h"
#include "ZevaRoofUi/JnUiRoofWindowEdit.h"
#include "ZevaRoofUi/QzUiJigPromptRW.h"
#include "ZevaBaseUi/QzUiSelectionText.h"
#include "kvbase/WriteFailure.h"
#include "kvcore/KvEdFrame.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelDbStyles.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelResMgr.h"
#include "qelbase/QelRmCString.h"
#include "qelbase/QelUiSelection.h"

namespace {

// The dialog of the roof-window edit builds its display-properties trees in the
// manager's working tree; every end of the edit empties it again.
void resetDisplayPropsTree() { QzDbDispPropsManager::instance().createDisplayPropsTree(); }

// The window's record, read with the window open for read; the status of the open or the read
// when either fails.
Korv::ErrorStatus readWindow(const KvDbObjectId& id, JnDbRoofWindowData& data) {
    ZevaDbRoofWindow* window = nullptr;
    if (const Korv::ErrorStatus es = kvdbOpenObject(window, id, KvDb::kForRead); es != Korv::eOk) return es;
    const Korv::ErrorStatus es = zeva::unlessMissing(JnDbRoofWindowManager::instance().getEntityData(window, data));
    window->close();
    return es;
}

// An edit that stops because a window's record cannot be read (erased, or held for write
// elsewhere) changes nothing; it says so with the status and counts as refused, so that a
// script run ends non-zero at its line.
int tellNotRead(Korv::ErrorStatus es) {
    CString message;
    message.Format(zeva::roofui::text(4052).GetString(), static_cast<int>(es), QelResMgr::statusText(es));
    kv::reportCommandRefused(message.GetString());
    return 0;
}

// The material data of the window and its style (open for read).
void readMaterial(ZevaDbRoofWindow* window, const KvDbObjectId& styleId, QzDbMaterialData& material) {
    QelDbStyle* style = nullptr;
    if (kvdbOpenObject(style, styleId, KvDb::kForRead) != Korv::eOk) style = nullptr;
    // Refused only without both (3) or for an object not open (44): the window is named and open.
    (void)QzDbMaterialManager::instance().getMaterialData(window, style, material);
    if (style != nullptr) style->close();
}

void tellNotPlaced() {
    CWnd* frame = kvedGetKorvFrame();
    ::MessageBoxW(frame != nullptr ? frame->GetSafeHwnd() : nullptr, zeva::roofui::text(4044).GetString(), L"Korvex",
                  MB_OK);
}

bool placementChanged(const JnDbRoofWindowData& edited, const JnDbRoofWindowData& old) {
    return edited.fromParapet() != old.fromParapet() ||
           std::fabs(edited.headDist() - old.headDist()) > zeva::roofui::kRoofWindowDistanceTolerance ||
           std::fabs(edited.parapetDist() - old.parapetDist()) > zeva::roofui::kRoofWindowDistanceTolerance;
}

// The point of the roof at the window's new height nearest to its place; false when it
// cannot be found. A roof whose upper surface is flat keeps the place.
bool moveToNewHeight(JnDbRoofWindowData& data) {
    QelDbGeo* roof = nullptr;
    if (kvdbOpenObject(roof, data.masterRoofId(), KvDb::kForRead) != Korv::eOk) return true;
    const JnDbRoofWindowManager& manager = JnDbRoofWindowManager::instance();
    const double height = manager.getEaveElevation(roof, data.fromParapet() ? data.parapetDist() : data.headDist());
    KvGePoint3d at(data.position().x, data.position().y, 0.0);
    double lower = 0.0, upper = 100000.0;
    // 3 only for another object or a roof without upper surface: the range stays as set above.
    (void)manager.getRoofHeightRange(roof, lower, upper);
    bool placed = true;
    if (lower != upper) {
        placed = manager.getNearestRoofEdgePoint(roof, height, at) == Korv::eOk;
        if (placed) data.setPosition(KvGePoint2d(at.x, at.y));
    }
    roof->close();
    return placed;
}

} // namespace

void zeva::roofui::applyRoofWindowEdit(const KvDbObjectIdArray& ids, const JnDbRoofWindowData& edited,
                                       const QzDbMaterialData& material) {
    JnDbRoofWindowManager& manager = JnDbRoofWindowManager::instance();
    // A window (or its style) the drawing does not let take the edit keeps its own values and
    // materials; the others still take them, and the first failure is said with its status.
    Korv::ErrorStatus firstFailure = Korv::eOk;
    const auto keep = [&firstFailure](Korv::ErrorStatus es) {
        if (firstFailure == Korv::eOk) firstFailure = es;
    };
    for (int i = 0; i < ids.length(); ++i) {
        ZevaDbRoofWindow* window = nullptr;
        if (const Korv::ErrorStatus es = kvdbOpenObject(window, ids[i], KvDb::kForWrite); es != Korv::eOk) {
            keep(es);
            continue;
        }
        JnDbRoofWindowData old;
        // A window whose own place could not be read is not given a place from defaults.
        if (const Korv::ErrorStatus es = zeva::unlessMissing(manager.getEntityData(window, old)); es != Korv::eOk) {
            window->close();
            keep(es);
            continue;
        }
        // Each window starts from the edited values: one that had to keep its own
        // must not hand them on to the next.
        JnDbRoofWindowData data = edited;
        data.setPosition(old.position());
        data.setMasterRoofId(old.masterRoofId());
        if (placementChanged(data, old) && !moveToNewHeight(data)) {
            tellNotPlaced();
            data = old;
        }
        data.markAllModified();
        if (manager.applyEntityData(window, data) != Korv::eOk) {
            tellNotPlaced();
            // The old record's mask is empty once read: every field is written back.
            data = old;
            data.markAllModified();
            (void)manager.applyEntityData(window, data);
        }
        QelDbStyle* style = nullptr;
        if (!window->styleId().isNull()) {
            const Korv::ErrorStatus es = kvdbOpenObject(style, window->styleId(), KvDb::kForWrite);
            if (es != Korv::eOk) style = nullptr; // the window's own materials are still written
            keep(es);
        }
        // A drawing that keeps no materials has none to give: no failure.
        const Korv::ErrorStatus materials = QzDbMaterialManager::instance().setMaterialData(window, style, material);
        if (materials != Korv::eDataMissing) keep(materials);
        if (style != nullptr) style->close();
        // The display properties edited in the sheet's working tree go to the window and its style.
        (void)JnDbRoofWindowDisplayManager::instance().saveDispProps(window, data.styleId());
        window->recordGraphicsModified(true);
        window->close();
    }
    if (firstFailure != Korv::eOk) {
        CString message;
        message.Format(text(4048).GetString(), static_cast<int>(firstFailure), QelResMgr::statusText(firstFailure));
        kv::reportCommandRefused(message.GetString()); // a script run ends with status 1
    }
}

bool zeva::roofui::pickRoofWindowData(JnDbRoofWindowData& data, QzDbMaterialData& material) {
    const QzUiSelectionText::InForce selectionTexts;
    QelUiSingleEntityPrompt prompt(text(1024).GetString(), {ZevaDbRoofWindow::desc()});
    if (prompt.run() != QelUiPrompt::kValid) return false;
    ZevaDbRoofWindow* window = nullptr;
    if (kvdbOpenObject(window, prompt.id(), KvDb::kForRead) != Korv::eOk) return false;
    const bool read = zeva::unlessMissing(JnDbRoofWindowManager::instance().getEntityData(window, data)) == Korv::eOk;
    if (read) readMaterial(window, data.styleId(), material);
    window->close();
    return read;
}

void JnUiCmdDormex::roofWindow() {
    // A run that places no window (given up at the pick, in the drag, or with its windows taken
    // back) leaves the drawing as it found it: what the pick, the preview and the palette wrote
    // goes with the run. A run that places one keeps all it wrote, as the one undo step it is.
    zeva::roofui::SheetWrites writes(kvdbHostApplicationServices()->workingDatabase());
    bool placed = false;
    {
        QzUiJigPromptRW prompt;
        (void)prompt.doPrompt();
        placed = !prompt.createdIds().isEmpty();
    }
    writes.finish(placed);
    resetDisplayPropsTree();
}

int JnUiCmdDormex::editRoofWindows(const KvDbObjectIdArray& ids) {
    if (ids.isEmpty()) return 0;
    if (ids.length() > 1) {
        JnDbRoofWindowData first;
        if (const Korv::ErrorStatus es = readWindow(ids[0], first); es != Korv::eOk) return tellNotRead(es);
        // Every window must open before anything is asked.
        for (int i = 1; i < ids.length(); ++i) {
            JnDbRoofWindowData other;
            if (const Korv::ErrorStatus es = readWindow(ids[i], other); es != Korv::eOk) return tellNotRead(es);
            first.compare(other);
        }
        if (first.multipleSelState() != 0) {
            CWnd* frame = kvedGetKorvFrame();
            QelRmCString question;
            question.loadString(L"ZevaBaseUi", 10428);
            if (::MessageBoxW(frame != nullptr ? frame->GetSafeHwnd() : nullptr, question.GetString(), L"Korvex",
                              MB_YESNO | MB_ICONQUESTION) != IDYES)
                return 0;
        }
    }

    // The sheet files nothing into the drawing but the preview's own style, and in a drawing
    // without window styles their dictionary with it; an OK that gives the windows the standard
    // style makes it then, and the edit keeps it only where an edited window records it.
    bool hadStyleDictionary = false, hadStandardStyle = false;
    zeva::roofui::settings::windowStylesHeld(hadStyleDictionary, hadStandardStyle);
    // What showing the sheet writes (the window's stored distance, the drawing setup its display
    // page reads, the preview's block and style) is taken back when the sheet is not OK'd: the
    // drawing is left as it was, with no undo step and the same saved file.
    zeva::roofui::SheetWrites writes(ids[0].database());
    JnDbRoofWindowData data;
    QzDbMaterialData material;
    {
        ZevaDbRoofWindow* window = nullptr;
        if (const Korv::ErrorStatus es = kvdbOpenObject(window, ids[0], KvDb::kForRead); es != Korv::eOk)
            return tellNotRead(es);
        JnDbRoofWindowManager& manager = JnDbRoofWindowManager::instance();
        if (const Korv::ErrorStatus es = zeva::unlessMissing(manager.getEntityData(window, data)); es != Korv::eOk) {
            window->close();
            return tellNotRead(es);
        }
        // The stored distance follows the window's place on its roof before the sheet shows it.
        if (window->upgradeOpen() == Korv::eOk) {
            (void)manager.updateHeightFromLocation(window, data);
            if (const Korv::ErrorStatus es = zeva::unlessMissing(manager.getEntityData(window, data));
                es != Korv::eOk) {
                window->close();
                return tellNotRead(es);
            }
            (void)window->downgradeOpen();
        }
        readMaterial(window, data.styleId(), material);
        // The sheet's display page edits the window's own levels in these trees.
        (void)JnDbRoofWindowDisplayManager::instance().createTrees(window);
        window->close();
    }

    JnUiDormexDialogManager& dialogs = JnUiDormexDialogManager::instance();
    const bool ok = dialogs.showRoofWindowSheet(1, data, material);
    writes.finish(ok);
    if (ok) {
        data.setStyleId(zeva::roofui::settings::madeStandardWindowStyle(data.styleId()));
        zeva::roofui::applyRoofWindowEdit(ids, data, material);
        dialogs.saveRoofWindowDefaults(data);
    }
    if (!zeva::roofui::settings::anyUsesStandardWindowStyle(ids))
        zeva::roofui::settings::takeBackWindowStyles(hadStyleDictionary, hadStandardStyle);
    resetDisplayPropsTree();
    return 1;
}
