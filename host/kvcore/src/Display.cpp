// Recorded display state of the editor.
#include <algorithm>
#include <memory>

#include "kvcore/KvEdDisplay.h"
#include "kvcore/KvEdSysVars.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbViewport.h"
#include "kvdb/resbuf.h"

namespace kvcore {
namespace {
RegenHook gRegenHook = nullptr;
} // namespace
void setRegenHook(RegenHook hook) { gRegenHook = hook; }
Korv::ErrorStatus regenerateDrawing(KvDbDatabase* db) {
    if (gRegenHook != nullptr) return gRegenHook(db);
    (void)kvedRedraw(nullptr, 1); // the whole drawing: always accepted
    return Korv::eOk;
}
DisplayRecord& displayRecord() {
    static auto* r = new DisplayRecord();
    return *r;
}
} // namespace kvcore

using kvcore::displayRecord;

int kvedRedraw(const ads_name entity, int mode) {
    auto& rec = displayRecord();
    if (entity == nullptr || (entity[0] == 0 && entity[1] == 0)) {
        ++rec.redraws;
        return RTNORM;
    }
    KvDbObjectId id;
    if (kvdbGetObjectId(id, entity) != Korv::eOk || id.isNull()) return RTERROR;
    auto drop = [&](std::vector<KvDbObjectId>& v) { v.erase(std::remove(v.begin(), v.end(), id), v.end()); };
    switch (mode) {
    case 1:
        drop(rec.hidden);
        ++rec.redraws;
        break;
    case 2:
        drop(rec.hidden);
        rec.hidden.push_back(id);
        break;
    case 3:
        drop(rec.highlighted);
        rec.highlighted.push_back(id);
        break;
    case 4: drop(rec.highlighted); break;
    default: return RTERROR;
    }
    return RTNORM;
}

int kvedSetStatusBarProgressMeter(const wchar_t* label, int minPos, int maxPos) {
    auto& rec = displayRecord();
    rec.meterShown = true;
    rec.meterLabel = label ? label : L"";
    rec.meterMin = minPos;
    rec.meterMax = maxPos;
    rec.meterPos = minPos;
    rec.meterPositions.clear();
    return 0;
}

int kvedSetStatusBarProgressMeterPos(int pos) {
    auto& rec = displayRecord();
    if (!rec.meterShown) return -1;
    rec.meterPos = pos;
    rec.meterPositions.push_back(pos);
    return 0;
}

void kvedRestoreStatusBar() {
    auto& rec = displayRecord();
    rec.meterShown = false;
    rec.meterLabel.clear();
}

bool kvedDrawingStatusBarsVisible() { return displayRecord().drawingStatusBars; }
void kvedShowDrawingStatusBars(bool show) { displayRecord().drawingStatusBars = show; }

int kvedSetFunHelp(const wchar_t* fn, const wchar_t* file, const wchar_t* topic, int command) {
    displayRecord().funHelp.push_back(std::wstring(fn ? fn : L"") + L"|" + (file ? file : L"") + L"|" +
                                      (topic ? topic : L"") + L"|" + std::to_wstring(command));
    return RTNORM;
}

int kvedHelp(const wchar_t* file, const wchar_t* topic, int command) {
    displayRecord().helpCalls.push_back(std::wstring(file ? file : L"") + L"|" + (topic ? topic : L"") + L"|" +
                                        std::to_wstring(command));
    return RTNORM;
}

bool kvedGetCurrentColors(KvColorSettings* s) {
    if (!s || displayRecord().colorsUnreadable) return false;
    DWORD bg = displayRecord().modelBackground;
    *s = KvColorSettings{bg, 0xFFFFFF, bg, 0xFFFFFF, 0x000000, 0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF};
    return true;
}

KvDbObjectId kvedActiveViewportId() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (!db) return KvDbObjectId();
    KvDbViewportTable* vt = nullptr;
    if (db->getViewportTable(vt, KvDb::kForRead) != Korv::eOk) return KvDbObjectId();
    KvDbObjectId id;
    (void)vt->getAt(L"*Active", id); // a missing entry answers null
    vt->close();
    return id;
}

Korv::ErrorStatus kvedVportsToVportTableRecords() {
    if (kvdbHostApplicationServices()->workingDatabase() == nullptr) return Korv::eNoDrawing;
    const KvDbObjectId active = kvedActiveViewportId();
    if (active.isNull()) return Korv::eKeyAbsent;
    KvDbViewportTableRecord* record = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(record, active, KvDb::kForWrite); es != Korv::eOk) return es;
    resbuf value{};
    Korv::ErrorStatus es = Korv::eOk;
    if (kvedGetVar(L"VIEWCTR", &value) == RTNORM && value.restype == RT3DPOINT)
        es = record->setCenterPoint(KvGePoint2d(value.resval.rpoint[0], value.resval.rpoint[1]));
    if (es == Korv::eOk && kvedGetVar(L"VIEWSIZE", &value) == RTNORM && value.restype == RTREAL)
        es = record->setHeight(value.resval.rreal);
    record->close();
    return es;
}

KvDbObjectId kvedGetCurViewportObjectId() {
    // The Model tab works in the active viewport table record (no viewport entity); a layout
    // tab in the viewport the drawing names (a live one), else in its paper space: the
    // paper-space block's viewport 1.
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (!db) return KvDbObjectId();
    if (db->activeLayoutName() == L"Model") return kvedActiveViewportId();
    const KvDbObjectId chosen = db->currentViewportId();
    if (!chosen.isNull() && chosen.isValid() && !chosen.isErased()) return chosen;
    KvDbBlockTableRecord* paper = nullptr;
    if (kvdbOpenObject(paper, db->paperSpaceId(), KvDb::kForRead) != Korv::eOk) return KvDbObjectId();
    KvDbObjectId found;
    KvDbBlockTableRecordIterator* raw = nullptr;
    if (paper->newIterator(raw) == Korv::eOk) {
        std::unique_ptr<KvDbBlockTableRecordIterator> it(raw);
        for (; !it->done() && found.isNull(); it->step()) {
            KvDbEntity* e = nullptr;
            if (it->getEntity(e, KvDb::kForRead) != Korv::eOk) continue;
            if (auto* vp = KvDbViewport::cast(e); vp && vp->number() == 1) found = e->objectId();
            e->close();
        }
    }
    paper->close();
    return found;
}
