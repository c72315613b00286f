/// \file Drawing a roof window through its two temporary host windows.
#include "display/ZevaRoofWindowDrawing.h"

#include <functional>
#include <memory>
#include <string>

#include "ZevaRoofDb/JnDbRoofWindowManager.h"
#include "ZevaRoofDb/ZevaDbDispPropsRoofWindow.h"
#include "ZevaRoofDb/ZevaDbRoofWindow.h"
#include "kvcore/KvApDocManager.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelAssemblyStyleDicts.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWindow.h"
#include "qelarch/QelDoorDisplay.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qelbase/QelDbOverride.h"
#include "qelbase/QelDict.h"
#include "qelbase/QelStreamKorv.h"
#include "qelprofile/QelGeProfile.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDbDispRep.h"
#include "qeldisplay/QelDispPropsOverrides.h"
#include "qeldisplay/QelDispRepManager.h"
#include "ZevaRoofDb/ZevaRoofClasses.h"
#include "volumod/Body.h"

namespace {

// The stream of the dialogs' previews, where a preview roof window is drawn with the standard style.
const wchar_t* const kPreviewStream = L"ZevaDbGDIStream";
// A component's mode on the stream: its own colours with the material's render material.
constexpr int kMaterialMode = 3;

KvDbDatabase* drawingNow() {
    return kvdbHostApplicationServices() != nullptr ? kvdbHostApplicationServices()->workingDatabase() : nullptr;
}

// Runs `edit` on the window display properties of every display override of the object, each
// opened for write. With `retry` a lock violation is tried once more under the document lock of
// `db`; a refused lock ends the walk when `stopOnRefusal` (false returned), else skips the
// override. Overrides whose properties do not open are skipped.
bool forEachOverride(const KvDbObject* object, bool retry, bool stopOnRefusal, KvDbDatabase* db,
                     const std::function<void(QelDbDispPropsWindow*)>& edit, const KvDbObjectIdArray* reps = nullptr) {
    for (int i = 0; i < qeldisplay::numDispPropsOverrides(object); ++i) {
        const std::unique_ptr<QelDbDispPropsOverride> record = qeldisplay::dispPropsOverrideAt(object, i);
        if (!record || (reps != nullptr && !reps->contains(record->dispRepId()))) continue;
        QelDbDispPropsWindow* props = nullptr;
        std::unique_ptr<KvAxDocLock> lock;
        Korv::ErrorStatus es = kvdbOpenObject(props, record->dispPropsId(), KvDb::kForWrite);
        // A write open of display properties during a draw without the document lock is refused.
        if (es == Korv::eLockViolation && retry) {
            lock = std::make_unique<KvAxDocLock>(db);
            if (lock->lockStatus() != Korv::eOk) {
                if (stopOnRefusal) return false;
                continue;
            }
            es = kvdbOpenObject(props, record->dispPropsId(), KvDb::kForWrite);
        }
        if (es != Korv::eOk || props == nullptr) continue;
        edit(props);
        props->close();
    }
    return true;
}

void setShown(QelDbDispProps* props, const wchar_t* name, bool shown) {
    if (QelDispComp* comp = props->findComponent(name)) (void)comp->setIsVisible(shown);
}

bool shownIn(const QelDbDispProps* props, const wchar_t* name) {
    const QelDispComp* comp = props->findComponent(name);
    return comp != nullptr && comp->isVisible();
}

// The properties the view draws with, as window properties (null for another class).
const QelDbDispPropsWindow* viewProps(const QelDispRepTData* data, zr::RoofWindowView view) {
    const QelDbDispProps* props = data->dispProps();
    if (view == zr::RoofWindowView::kSection) return ZevaDbDispPropsRoofWindowSection::cast(props);
    return ZevaDbDispPropsRoofWindow::cast(props);
}

// The roof window's properties into the display overrides the host windows take from their
// prototypes: the main window's all but the frame, the frame window's the frame alone. Model and
// section retry a lock violation under the working drawing's lock; a refused lock leaves the rest
// as it was. The last roof window drawn leaves its properties there.
// The model properties' custom and muntin blocks added to the target, and their opening percentage
// with its switch: a section shows what the model view shows in the window's opening.
void sectionAddModelBlocks(const QelDbDispPropsWindow& model, QelDbDispPropsWindow* target) {
    for (int i = 0; i < model.numCustomBlocks(); ++i) {
        QelDispComp* copy = model.customBlockAt(i)->clone();
        if (target->addCustomBlock(copy) != Korv::eOk) delete copy;
    }
    for (int i = 0; i < model.numMuntinsBlocks(); ++i) {
        auto* copy = static_cast<QelWindowMuntinsBlock*>(model.muntinsBlockAt(i)->clone());
        if (target->addMuntinsBlock(copy) != Korv::eOk) delete copy;
    }
    (void)target->setOverridesOpeningPercentage(model.overridesOpeningPercentage());
    (void)target->setOpeningPercentage(model.openingPercentage());
}

void applyDispProps(const QelDbWindow* win, const QelDbWindow* frame, const QelDbDispPropsWindow* props,
                    zr::RoofWindowView view, const QelDbDispPropsWindow** modelProps, const KvDbObjectIdArray* reps) {
    if (win == nullptr || frame == nullptr || props == nullptr) return;
    KvDbBlockTableRecord* block = nullptr;
    if (kvdbOpenObject(block, ZevaDbRoofWindow::getQelWindowsBlockId(), KvDb::kForRead) != Korv::eOk) return;
    const KvDbObjectIdArray ids = block->entityIds();
    block->close();
    if (ids.length() < 2) return;
    const bool retry = view != zr::RoofWindowView::kPlan;
    KvDbDatabase* db = drawingNow();
    // The main window's prototype is the second entity, the frame window's the first.
    for (int p : {1, 0}) {
        KvDbObject* prototype = nullptr;
        if (kvdbOpenObject(prototype, ids[p], KvDb::kForRead) != Korv::eOk) continue;
        const bool frameOnly = p == 0;
        const QelDbDispPropsWindow* model = !frameOnly && modelProps != nullptr ? *modelProps : nullptr;
        const bool goOn = forEachOverride(
            prototype, retry, true, db,
            [props, frameOnly, model](QelDbDispPropsWindow* target) {
                (void)ZevaDbDispPropsRoofWindow::applyTo(props, target, frameOnly);
                if (model != nullptr) sectionAddModelBlocks(*model, target);
            },
            reps);
        prototype->close();
        if (!frameOnly && modelProps != nullptr) zr::closeModelDispProps(*modelProps);
        if (!goOn) return;
    }
}

void applyMaterialOverrides(QelDbWindow* win, QelDbWindow* frame, const ZevaDbRoofWindow* roofWindow) {
    if (win == nullptr || frame == nullptr) return;
    for (int i = 0; i < roofWindow->numOverrides(); ++i) {
        const auto* material = QelDbMaterialOverride::cast(roofWindow->overrideAt(i));
        if (material == nullptr) continue;
        for (QelDbWindow* target : {win, frame}) {
            auto* copy = static_cast<QelDbOverride*>(material->clone());
            if (target->addOverride(copy) != Korv::eOk) delete copy;
        }
    }
}

// The parts of the window as a body in world coordinates.
void partsBodyWorld(const QelDbWindow& window, const QelWindowParts& parts, Volumod::Body& body) {
    body.init(true);
    if (window.partsBody(parts, body) == Korv::eOk && !body.isNull())
        body.transform(Volumod::Transf3d(window.getEcs()));
}

// The materials of the style's components in order, with the window's material overrides (by
// component index from 1) in their places.
KvDbObjectIdArray passMaterials(const QelDbWindow& win) {
    KvDbObjectIdArray materials;
    QelDbStyle* style = nullptr;
    if (!win.styleId().isNull() && kvdbOpenObject(style, win.styleId(), KvDb::kForRead) == Korv::eOk) {
        KvArray<int> indices;
        QelRmCStringArray names;
        // A style without components lists none; the overrides below still count.
        (void)style->getMaterialComponents(indices, names, materials);
        style->close();
    }
    for (int i = 0; i < win.numOverrides(); ++i)
        if (const auto* material = QelDbMaterialOverride::cast(win.overrideAt(i))) {
            const int k = material->componentIndex();
            if (k >= 1 && k <= materials.length()) materials[k - 1] = material->materialId();
        }
    return materials;
}

std::unique_ptr<QelDbWindow> copyOf(const QelDbWindow& win) {
    auto copy = std::make_unique<QelDbWindow>();
    (void)copy->copyFrom(&win);
    return copy;
}

// A roof window of another drawing: one body per style material (frame, sash, glass, the muntin
// blocks, then glass again), each in its material, and the rest (custom blocks) as an entity.
void drawByComponents(QelStreamKorv* stream, const QelDbWindow& win, const QelDbDispPropsWindow* props) {
    const KvDbObjectIdArray materials = passMaterials(win);
    KvDbDatabase* db = win.database() != nullptr ? win.database() : drawingNow();
    const bool blocksOff = props->customBlocksDisabled();
    const wchar_t* const parts[] = {L"Frame", L"Sash", L"Glass"};
    for (int j = 0; j < materials.length(); ++j) {
        std::unique_ptr<QelDbWindow> pass = copyOf(win);
        // It does not stop on a refusal: an override that does not open keeps its properties.
        (void)forEachOverride(pass.get(), true, false, db, [&](QelDbDispPropsWindow* target) {
            (void)ZevaDbDispPropsRoofWindow::applyTo(props, target, false);
            for (int p = 0; p < 3; ++p) setShown(target, parts[p], p == j && shownIn(props, parts[p]));
            (void)target->setMuntinsDisabled(j < 3 ? true : (!blocksOff ? false : props->muntinsDisabled()));
            (void)target->setCustomBlocksDisabled(true);
        });
        if (j != 3) {
            const int part = j < 3 ? j : 2;
            const QelDispComp* comp = props->findComponent(parts[part]);
            // What the pass shows: its one part where the properties show it.
            QelWindowParts shown{false, false, false};
            const bool on = j < 3 && shownIn(props, parts[part]);
            (part == 0 ? shown.frame : part == 1 ? shown.sash : shown.glass) = on;
            Volumod::Body body;
            partsBodyWorld(*pass, shown, body);
            if (stream->beginDisplayComponent(comp, materials[j], kMaterialMode)) stream->stream(body);
            stream->endDisplayComponent(comp, materials[j]);
            continue;
        }
        // The muntin blocks one by one, each shown alone where the properties show it.
        const auto showMuntins = [&](int only) {
            // It does not stop on a refusal: an override that does not open keeps its properties.
            (void)forEachOverride(pass.get(), true, false, db, [&](QelDbDispPropsWindow* target) {
                for (int n = 0; n < target->numMuntinsBlocks(); ++n)
                    (void)target->muntinsBlockAt(n)->setIsVisible(n == only && n < props->numMuntinsBlocks() &&
                                                                  props->muntinsBlockAt(n)->isVisible());
            });
        };
        showMuntins(-1);
        for (int n = 0; n < props->numMuntinsBlocks(); ++n) {
            showMuntins(n);
            // The window's parts give no muntin solids: the block's pass body stays empty.
            Volumod::Body body;
            partsBodyWorld(*pass, QelWindowParts{false, false, false}, body);
            if (stream->beginDisplayComponent(props->muntinsBlockAt(n), materials[3], kMaterialMode))
                stream->stream(body);
            stream->endDisplayComponent(nullptr, materials[3]);
        }
        showMuntins(-1);
    }
    std::unique_ptr<QelDbWindow> rest = copyOf(win);
    // It does not stop on a refusal: an override that does not open keeps its properties.
    (void)forEachOverride(rest.get(), true, false, db, [&](QelDbDispPropsWindow* target) {
        (void)ZevaDbDispPropsRoofWindow::applyTo(props, target, false);
        for (const wchar_t* part : parts) setShown(target, part, false);
        (void)target->setMuntinsDisabled(true);
        if (!blocksOff) (void)target->setCustomBlocksDisabled(false);
    });
    stream->stream(rest.get(), true);
}

} // namespace

namespace zr {

const QelDbDispPropsWindow* openModelDispProps(const ZevaDbRoofWindow* roofWindow) {
    KvDbDatabase* db = drawingNow();
    KvDbObjectIdArray reps;
    if (roofWindow == nullptr || db == nullptr ||
        QelDispRepManager::getDispReps(db, ZevaDbRoofWindow::desc(), reps) != Korv::eOk)
        return nullptr;
    for (int i = 0; i < reps.length(); ++i) {
        QelDbDispRep* rep = nullptr;
        if (kvdbOpenObject(rep, reps[i], KvDb::kForRead) != Korv::eOk) continue;
        const bool model = rep->isA() == ZevaDbDispRepRoofWindowModel::desc();
        rep->close();
        if (!model) continue;
        const KvDbObjectId propsId = QelDispRepManager::dispPropsFor(roofWindow, roofWindow->styleId(), reps[i]);
        QelDbDispPropsWindow* props = nullptr;
        if (kvdbOpenObject(props, propsId, KvDb::kForRead) != Korv::eOk) return nullptr;
        return props;
    }
    return nullptr;
}

void closeModelDispProps(const QelDbDispPropsWindow*& props) {
    if (props != nullptr) const_cast<QelDbDispPropsWindow*>(props)->close();
    props = nullptr;
}

Korv::ErrorStatus pushPrivateSet(QelStreamKorv* stream, RoofWindowView view, QelDbDispRepSet*& set) {
    set = nullptr;
    KvDbDatabase* db = drawingNow();
    KvDbObjectIdArray windowReps;
    if (stream == nullptr || db == nullptr ||
        QelDispRepManager::getDispReps(db, QelDbWindow::desc(), windowReps) != Korv::eOk)
        return Korv::eNothingThere;
    auto own = std::make_unique<QelDbDispRepSet>();
    KvDbObjectId sourceId = view == RoofWindowView::kPlan ? QelDispRepManager::designatedSet(db) : KvDbObjectId();
    QelDbDispRepSet* source = nullptr;
    if (sourceId.isNull() || kvdbOpenObject(source, sourceId, KvDb::kForRead) != Korv::eOk) {
        sourceId = stream->currentDisplaySet();
        if (sourceId.isNull())
            sourceId = QelDispRepManager::displaySetFor(db, QelDispRepManager::currentViewDirection());
        if (kvdbOpenObject(source, sourceId, KvDb::kForRead) != Korv::eOk) source = nullptr;
    }
    if (source != nullptr) {
        (void)own->setDispReps(source->dispReps());
        source->close();
    }
    // Model and section leave the openings' plan representations out; the plan keeps only them
    // and the host's window plan. Representations that do not open stay.
    for (int i = 0; i < own->numDispReps();) {
        QelDbDispRep* rep = nullptr;
        bool drop = false;
        if (kvdbOpenObject(rep, own->dispRepAt(i), KvDb::kForRead) == Korv::eOk) {
            const bool openingPlan = rep->isKindOf(QelDbDispRepOpeningPlan::desc());
            drop = view == RoofWindowView::kPlan ? !openingPlan && !rep->isKindOf(QelDbDispRepWindowPlan::desc())
                                                 : openingPlan;
            rep->close();
        }
        if (drop) (void)own->removeDispRepAt(i);
        else ++i;
    }
    if (view != RoofWindowView::kPlan && stream->isStreamClass(L"ZevaUiOpenGLStream")) (void)own->setDispReps({});
    // The host's representation of windows outside walls draws the temporary windows: the plan
    // and model take the drawing's first, the section its last.
    KvDbObjectId substitute;
    for (int i = 0; i < windowReps.length(); ++i) {
        QelDbDispRep* rep = nullptr;
        if (kvdbOpenObject(rep, windowReps[i], KvDb::kForRead) != Korv::eOk) continue;
        const bool match = rep->isA() == QelDbDispRepWindowModel::desc();
        rep->close();
        if (!match) continue;
        substitute = windowReps[i];
        if (view != RoofWindowView::kSection) break;
    }
    if (!substitute.isNull()) (void)own->addDispRep(substitute);
    set = own.release();
    stream->pushPrivateDisplaySet(set);
    return Korv::eOk;
}

void popPrivateSet(QelStreamKorv* stream, QelDbDispRepSet*& set) {
    if (set == nullptr) return;
    if (stream != nullptr && stream->currentPrivateDisplaySet() == set) stream->popPrivateDisplaySet();
    delete set;
    set = nullptr;
}

bool drawRoofWindow(QelStreamKorv* stream, QelDispRepTData* data, RoofWindowView view,
                    const QelDbDispPropsWindow** modelProps) {
    const ZevaDbRoofWindow* roofWindow = data != nullptr ? ZevaDbRoofWindow::cast(data->entity()) : nullptr;
    if (stream == nullptr || roofWindow == nullptr) return false;
    const QelDbDispPropsWindow* props = viewProps(data, view);
    std::unique_ptr<QelDbWindow> win(roofWindow->getQelWindow(false));
    std::unique_ptr<QelDbWindow> frame(roofWindow->getQelWindowFrame());
    // Plan and model write only the overrides of the window representations their set draws with.
    KvDbObjectIdArray windowReps;
    bool filtered = false;
    if (view != RoofWindowView::kSection) {
        if (const auto* own = QelDbDispRepSet::cast(stream->currentPrivateDisplaySet())) {
            windowReps = own->dispRepsWorkingWith(QelDbWindow::desc());
            filtered = true;
        } else if (QelDbDispRepSet* set = nullptr;
                   kvdbOpenObject(set, stream->currentDisplaySet(), KvDb::kForRead) == Korv::eOk) {
            windowReps = set->dispRepsWorkingWith(QelDbWindow::desc());
            set->close();
            filtered = true;
        }
    }
    applyDispProps(win.get(), frame.get(), props, view, view == RoofWindowView::kSection ? modelProps : nullptr,
                   filtered ? &windowReps : nullptr);
    applyMaterialOverrides(win.get(), frame.get(), roofWindow);
    // The host windows' plan is their cut at the plan's height, which a window lying in a roof's
    // slope does not meet as a window in a wall does: the plan shows the roof window as it is seen
    // from above, its outline on the roof projected (as the roof's plan leaves it out).
    if (view == RoofWindowView::kPlan) {
        QelGeProfile outline;
        if (ZevaDbRoofWindow::getRoofWindowPlanOutline(roofWindow, outline) == Korv::eOk && outline.numRings() > 0)
            stream->streamProfile(outline, roofWindow->location().z);
    }
    if (!win || !frame) return true;
    std::wstring styleName;
    if (view != RoofWindowView::kPlan && !roofWindow->styleId().isNull() &&
        QelDict::recordName(roofWindow->styleId(), styleName) == Korv::eOk)
        stream->streamContextText(styleName.c_str());
    KvDbDatabase* working = drawingNow();
    if (view == RoofWindowView::kModel && stream->isStreamClass(kPreviewStream) &&
        styleName == JnDbRoofWindowManager::previewStyleName()) {
        const KvDbObjectId standard = QelDictWindowStyle(working).standardEntryId();
        (void)win->setStyleId(standard);
        (void)frame->setStyleId(standard);
        stream->stream(win.get(), true);
        stream->stream(frame.get(), true);
        return true;
    }
    if (roofWindow->database() == nullptr || roofWindow->database() == working || props == nullptr) {
        stream->stream(win.get(), true);
        stream->stream(frame.get(), true);
        return true;
    }
    drawByComponents(stream, *win, props);
    return true;
}

} // namespace zr
