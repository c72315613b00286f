/// \file "ZEVA_MUNTINS": a window projected flat into the drawing, and the lines
/// drawn over it turned, pane by pane, into muntin blocks attached to the window.
#include "ZevaWindowUi/JnUiCmdWindow.h"

#include <cmath>
#include <initializer_list>
#include <memory>
#include <set>
#include <vector>

#include "ZevaBaseDb/JnDbWindowManager.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaBaseUi/QzUiSelectionText.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaWindowDb/ZevaDbVarsWindow.h"
#include "ZevaWindowUi/JnUiFreeMuntinsModeless.h"
#include "ZevaWindowUi/ZevaUiAppWindow.h"
#include "kvcore/KvEdFrame.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/resbuf.h"
#include "kvrx/KvRxDictionary.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelDbProfileDef.h"
#include "qelarch/QelDbWindow.h"
#include "qeldisplay/QelDispComp.h"
#include "qelbase/QelUiSelection.h"
#include "qelprofile/QelGeProfile.h"
#include "volumod/Body.h"

namespace {

using zeva::window::printMessage;
using zeva::window::text;

// The projection the create step works on; refilled from the selected
// projection by every create step before it is used.
struct MuntinsState {
    KvDbObjectId window;
    KvDbObjectIdArray visibleLines;
    KvDbObjectIdArray hiddenOutlines; // the whole window's outline first, then the panes
    Volumod::Body windowBody;
};

MuntinsState& state() {
    static MuntinsState s;
    return s;
}

bool contains(const KvDbObjectIdArray& ids, const KvDbObjectId& id) {
    for (int i = 0; i < ids.length(); ++i)
        if (ids[i] == id) return true;
    return false;
}

KvRxClass* roofWindowClass() { return kvrxFindKvRxClass(L"ZevaDbRoofWindow"); }

bool minimumPoint(const KvDbObjectId& id, KvGePoint3d& point) {
    KvDbPolyline* outline = nullptr;
    if (kvdbOpenObject(outline, id, KvDb::kForRead) != Korv::eOk) return false;
    KvDbExtents extents;
    const bool ok = kvdbGetGeomExtents(outline, extents) == Korv::eOk && !extents.isEmpty();
    outline->close();
    if (ok) point = extents.minPoint();
    return ok;
}

void eraseAll(const KvDbObjectIdArray& ids) {
    for (int i = 0; i < ids.length(); ++i) {
        KvDbEntity* e = nullptr;
        if (kvdbOpenObject(e, ids[i], KvDb::kForWrite) != Korv::eOk) continue;
        (void)e->erase();
        e->close();
    }
}

// The worksheet beside the drawing while the muntins are drawn; it stores its
// values when it closes unless the run was cancelled.
class Worksheet {
public:
    Worksheet() : mSheet(new JnUiFreeMuntinsModeless(kvedGetKorvFrame())) {
        (void)mSheet->Create(7, kvedGetKorvFrame());
        mSheet->setIsModeless(true);
    }
    ~Worksheet() { close(true); }
    JnUiFreeMuntinsModeless& operator*() { return *mSheet; }
    JnUiFreeMuntinsModeless* operator->() { return mSheet.get(); }
    void close(bool cancelled) {
        if (!mSheet) return;
        mSheet->setClosedByPrompt(true);
        mSheet->setWasCanceled(cancelled);
        if (mSheet->GetSafeHwnd() != nullptr) mSheet->SendMessage(WM_CLOSE);
        mSheet.reset();
    }

private:
    std::unique_ptr<JnUiFreeMuntinsModeless> mSheet;
};

// The style of a window, or of a roof window through the roof service (none without it).
KvDbObjectId windowStyleId(const KvDbEntity* window) {
    if (const QelDbWindow* w = QelDbWindow::cast(window)) return w->styleId();
    if (ZevaIfDormex* roof = zeva::window::getRoofService()) return roof->getRoofWindowStyleId(window);
    return KvDbObjectId();
}

bool hasWindowStyle(const KvDbEntity* window) {
    QelDbWindowStyle* style = nullptr;
    const KvDbObjectId styleId = windowStyleId(window);
    if (styleId.isNull() || kvdbOpenObject(style, styleId, KvDb::kForRead) != Korv::eOk) return false;
    style->close();
    return true;
}

// The profile of the window style's profile definition; null without one.
std::unique_ptr<QelGeProfile> windowProfile(const KvDbObjectId& windowId) {
    KvDbEntity* window = nullptr;
    if (kvdbOpenObject(window, windowId, KvDb::kForRead) != Korv::eOk) return nullptr;
    const KvDbObjectId styleId = windowStyleId(window);
    window->close();
    QelDbWindowStyle* style = nullptr;
    if (styleId.isNull() || kvdbOpenObject(style, styleId, KvDb::kForRead) != Korv::eOk) return nullptr;
    const KvDbObjectId profileId = style->profileId();
    style->close();
    QelDbProfileDef* definition = nullptr;
    if (profileId.isNull() || kvdbOpenObject(definition, profileId, KvDb::kForRead) != Korv::eOk) return nullptr;
    auto profile = std::make_unique<QelGeProfile>(definition->profile());
    definition->close();
    return profile;
}

int windowShapeCode(const KvDbObjectId& windowId) {
    QelDbWindow* window = nullptr;
    if (kvdbOpenObject(window, windowId, KvDb::kForRead) != Korv::eOk) return 0;
    const int code = window->shapeCode();
    window->close();
    return code;
}

// Attaches the blocks to the current window and removes the projection.
void finish(const KvDbObjectIdArray& blocks, const std::vector<int>& panes, const KvDbObjectIdArray& consumed,
            bool erase, int applyTo) {
    MuntinsState& s = state();
    JnDbWindowManager& service = JnDbWindowManager::instance();
    KvDbEntity* window = nullptr;
    const Korv::ErrorStatus opened = kvdbOpenObject(window, s.window, KvDb::kForRead);
    if (opened == Korv::eWasErased) {
        zeva::window::failCommand({4005, 4011});
        eraseAll(s.visibleLines);
        eraseAll(s.hiddenOutlines);
        return;
    }
    if (opened != Korv::eOk) {
        zeva::window::failCommand({4001});
        return;
    }
    for (int i = 0; i < blocks.length(); ++i) {
        QelCustomWindowBlock* record = nullptr;
        if (service.createCustomWindowBlock(blocks[i], panes[static_cast<size_t>(i)], record) != Korv::eOk ||
            record == nullptr) {
            zeva::window::failCommand({4004});
            window->close();
            return;
        }
        // A locked layer is unlocked only around the attach.
        KvDbLayerTableRecord* layer = nullptr;
        if (kvdbOpenObject(layer, window->layerId(), KvDb::kForWrite) != Korv::eOk) {
            delete record;
            window->close();
            return;
        }
        const bool locked = layer->isLocked();
        if (locked) {
            layer->setIsLocked(false);
        } else {
            layer->close();
            layer = nullptr;
        }
        const Korv::ErrorStatus es = service.attachCustomWindowBlock(window, record, applyTo);
        if (layer != nullptr) {
            layer->setIsLocked(true);
            layer->close();
        }
        if (es != Korv::eOk) {
            zeva::window::failCommand({4005});
            window->close();
            return;
        }
    }
    window->close();
    resbuf* tokens = kvutBuildList(RTSTR, L"_.REGENALL", 0);
    resbuf result = {};
    result.restype = RTSTR;
    (void)kvedCmdS(tokens, false, &result); // a regeneration has nothing to report
    kvutRelRb(tokens);
    if (erase) eraseAll(consumed);
    eraseAll(s.visibleLines);
    eraseAll(s.hiddenOutlines);
}

} // namespace

namespace zeva::window {

void projectWindow() {
    std::vector<KvRxClass*> classes = {QelDbWindow::desc()};
    if (KvRxClass* roof = roofWindowClass()) classes.push_back(roof);
    QelUiEntityPrompt pickWindow(text(1002).GetString(), classes);
    const QzUiSelectionText::InForce selectionTexts;
    for (;;) {
        const int rc = pickWindow.run();
        if (rc == QelUiPrompt::kCancel) return;
        if (rc != QelUiPrompt::kValid) continue;
        // A corner window cannot be laid flat: the pick is refused.
        QelDbWindow* window = nullptr;
        if (kvdbOpenObject(window, pickWindow.id(), KvDb::kForRead) == Korv::eOk) {
            const bool corner = window->isCornerWindow();
            window->close();
            if (corner) continue;
        }
        break;
    }
    QelUiPointPrompt pickPoint(text(1004).GetString());
    for (;;) {
        const int rc = pickPoint.run();
        if (rc == QelUiPrompt::kCancel) return;
        if (rc == QelUiPrompt::kValid) break;
    }
    KvDbEntity* window = nullptr;
    if (kvdbOpenObject(window, pickWindow.id(), KvDb::kForRead) != Korv::eOk) {
        zeva::window::failCommand({4001});
        return;
    }
    // The projection draws the window as its style builds it (frame, sash, glass): without a
    // style there is nothing to draw, and the user is told so rather than that the window
    // cannot be opened.
    if (!hasWindowStyle(window)) {
        window->close();
        zeva::window::failCommand({4007});
        return;
    }
    int32_t number = 1;
    if (ZevaDbVarsWindow* vars = ZevaDbVarsWindow::get(KvDb::kForRead)) {
        number = static_cast<int32_t>(vars->windowProjectionNumber());
        vars->close();
    }
    // A projection that was not drawn keeps its number for the next one.
    if (JnDbWindowManager::instance().projectWindow(window, pickPoint.point(), &number) != Korv::eOk) {
        window->close();
        zeva::window::failCommand({4001});
        return;
    }
    if (ZevaDbVarsWindow* vars = ZevaDbVarsWindow::get(KvDb::kForWrite)) {
        vars->setWindowProjectionNumber(static_cast<unsigned>(number) + 1);
        vars->close();
    }
    ZevaDbVarsWindow::migrateToOldVars(kvdbHostApplicationServices()->workingDatabase());
    window->close();
}

void createFreeMuntins() {
    MuntinsState& s = state();
    JnDbWindowManager& service = JnDbWindowManager::instance();
    kvcore::setPickFirst({});
    Worksheet sheet;
    const QzUiSelectionText::InForce selectionTexts;
    QelUiSelectionPrompt select(text(1003).GetString(), {KvDbPolyline::desc(), KvDbLine::desc()});

    KvDbObjectIdArray picked, consumed, blocks;
    std::vector<int> panes;
    std::unique_ptr<QelGeProfile> profile;
    bool projectionSet = false;
    int pass = 1, passesAllowed = 1;
    while (!projectionSet || pass <= passesAllowed) {
        const int rc = select.run();
        if (rc == QelUiPrompt::kCancel) return; // the worksheet closes as cancelled
        if (rc == QelUiPrompt::kValid) picked = select.ids();
        else if (rc != QelUiPrompt::kEmpty) continue;
        if (picked.isEmpty()) {
            if (pass == 1) return;
            break;
        }
        if (!projectionSet) {
            std::vector<KvDbObjectId> windows;
            std::set<int32_t> numbers;
            for (int i = 0; i < picked.length(); ++i) {
                KvDbPolyline* line = nullptr;
                if (kvdbOpenObject(line, picked[i], KvDb::kForRead) != Korv::eOk) continue;
                JnDbFreeMuntinsData tag;
                if (service.readFreeMuntinsData(line, tag) == Korv::eOk) {
                    bool known = false;
                    for (const KvDbObjectId& w : windows) known = known || w == tag.windowId;
                    if (!known) windows.push_back(tag.windowId);
                    numbers.insert(tag.projectionNumber);
                }
                line->close();
            }
            // A selection the command can do nothing with is asked for again: a script's
            // selection ends the run at its line.
            if (numbers.empty()) {
                zeva::window::refuseAnswer(4013);
                continue;
            }
            if (numbers.size() > 1) {
                zeva::window::refuseAnswer(4014);
                continue;
            }
            s.window = windows.front();
            s.visibleLines.setLogicalLength(0);
            s.hiddenOutlines.setLogicalLength(0);
            if (service.getProjectionContours(s.window, *numbers.begin(), s.visibleLines, s.hiddenOutlines) !=
                Korv::eOk)
                return;
            const int outlines = s.hiddenOutlines.length();
            if (outlines > 1) passesAllowed = outlines - 1;
            KvGePoint3d corner;
            const Korv::ErrorStatus es = minimumPoint(s.hiddenOutlines[0], corner)
                                             ? service.getWindowBodyInProjection(s.window, corner, s.windowBody)
                                             : Korv::eBadInput;
            if (es != Korv::eOk) {
                if (es == Korv::eBadInput) zeva::window::failCommand({4005, 4001});
                else zeva::window::failCommand({4005});
                return;
            }
            projectionSet = true;
            profile = windowProfile(s.window);
        }

        KvDbObjectIdArray lines;
        for (int i = 0; i < picked.length(); ++i)
            if (!contains(s.visibleLines, picked[i]) && !contains(s.hiddenOutlines, picked[i])) lines.append(picked[i]);
        picked = lines;
        if (picked.isEmpty()) {
            zeva::window::refuseAnswer(4006);
            continue;
        }
        ++pass;

        KvDbObjectIdArray paneOutlines;
        if (passesAllowed < 2) {
            if (s.hiddenOutlines.length() > 1)
                for (int i = 1; i < s.hiddenOutlines.length(); ++i) paneOutlines.append(s.hiddenOutlines[i]);
            else paneOutlines.append(s.hiddenOutlines[0]);
            // A window drawn as one whole-window block takes its muntins as a whole.
            panes.push_back(windowShapeCode(s.window) == 8 ? 0 : 1);
        } else {
            QelUiPointPrompt inPane(text(1006).GetString());
            int paneNumber = 0;
            for (;;) {
                const int prc = inPane.run();
                if (prc == QelUiPrompt::kCancel) return;
                if (prc != QelUiPrompt::kValid) continue;
                paneOutlines.setLogicalLength(0);
                const KvGePoint2d at(inPane.point().x, inPane.point().y);
                if (service.pickPaneContour(at, s.hiddenOutlines, profile.get(), paneNumber, paneOutlines)) break;
                zeva::window::refuseAnswer(4010);
            }
            panes.push_back(paneNumber);
        }

        KvDbObjectIdArray walls;
        (void)service.createMuntinWalls(picked, sheet->width(), sheet->depth(), walls);
        Volumod::Body body;
        (void)service.createMuntinBody(walls, paneOutlines, s.windowBody, body);
        if (body.isNull()) {
            zeva::window::failCommand({4002});
            service.eraseMuntinWalls(walls);
            sheet.close(false);
            return;
        }
        const KvDbObjectId reference = panes.size() == 1 && panes.front() == 0 ? s.hiddenOutlines[0] : paneOutlines[0];
        KvGePoint3d base;
        if (!minimumPoint(reference, base)) {
            service.eraseMuntinWalls(walls);
            sheet.close(false);
            return;
        }
        const Volumod::Point3d p(base.x, base.y, base.z);
        body.rotate(Volumod::Line3d(p, Volumod::Vector3d(1, 0, 0)), std::acos(-1.0) / 2.0);
        KvDbObjectId block;
        const Korv::ErrorStatus made = service.createMuntinBlock(body, base, text(5003).GetString(), s.window, block);
        service.eraseMuntinWalls(walls);
        if (made != Korv::eOk) {
            zeva::window::failCommand({4003});
            sheet.close(false);
            return;
        }
        blocks.append(block);
        for (int i = 0; i < picked.length(); ++i) consumed.append(picked[i]);
        picked.setLogicalLength(0);
    }
    const bool erase = sheet->eraseGeometry() == 1;
    const int applyTo = sheet->applyTo();
    sheet.close(false);
    finish(blocks, panes, consumed, erase, applyTo);
}

void cmdMuntins() {
    KvArray<KvDbObjectId> legacy;
    QzDbCacheManager::instance().getObjectsOfType(QelDbWindowBlockLegacy::desc(), true, false, false, false, false,
                                                  legacy);
    if (legacy.length() > 0) {
        zeva::window::failCommand({4012});
        return;
    }
    QelUiKeywordPrompt step(text(2001).GetString());
    step.addKeyword(text(2003).GetString(), L"ZEVA_PROJECTWINDOW_KW");
    step.addKeyword(text(2004).GetString(), L"ZEVA_CREATEMUNTINS_KW");
    for (;;) {
        const int rc = step.run();
        if (rc == QelUiPrompt::kCancel) return;
        if (rc != QelUiPrompt::kValid) continue;
        if (step.keyword() == L"ZEVA_PROJECTWINDOW_KW") projectWindow();
        else createFreeMuntins();
        return;
    }
}

} // namespace zeva::window

void JnUiCmdWindow::muntins() { zeva::window::cmdMuntins(); }
