// Built-in host commands: U, UNDO (number, BEgin, End, Mark, Back), REGEN,
// REGENALL, ZOOM.
#include <string>

#include "kvbase/transcript.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbDatabase.h"

namespace {

void out(const std::wstring& text) { kv::Transcript::instance().write(text); }

KvDbDatabase* curDb() {
    KvApDocument* doc = kvDocManagerPtr()->curDocument();
    return doc ? doc->database() : nullptr;
}

void undoGroups(int count) {
    KvDbDatabase* db = curDb();
    if (!db) return;
    for (int i = 0; i < count; ++i) {
        if (db->numUndoGroups() == 0) {
            out(L"Everything has been undone\n");
            return;
        }
        std::wstring name = db->undoGroupName(0);
        Korv::ErrorStatus es = db->undo(1);
        if (es != Korv::eOk) {
            out(L"Cannot undo " + name + L" (status " + std::to_wstring(static_cast<int>(es)) + L")\n");
            return;
        }
        out(L"Undone: " + name + L"\n");
    }
}

void commandU() { undoGroups(1); }

void commandUndo() {
    KvDbDatabase* db = curDb();
    if (!db) return;
    kvedInitGet(RSG_NOZERO | RSG_NONEG, L"BEgin End Mark Back");
    int n = 1;
    int rc = kvedGetInt(L"Enter the number of operations to undo or [BEgin/End/Mark/Back] <1>: ", &n);
    if (rc == RTNONE) n = 1;
    else if (rc == RTCAN || rc == RTERROR) return;
    if (rc == RTKWORD) {
        wchar_t kw[512];
        kvedGetInput(kw);
        std::wstring k = kw;
        if (k == L"BEgin") {
            // The group stays open after UNDO returns; later commands nest in it.
            db->beginUndoGroup(L"GROUP");
        } else if (k == L"End") {
            if (db->undoGroupDepth() > 0) db->endUndoGroup();
        } else if (k == L"Mark") {
            db->setUndoMark();
        } else if (k == L"Back") {
            int undone = 0;
            Korv::ErrorStatus es = db->undoBack(&undone);
            if (es == Korv::eOk) out(L"Undone: " + std::to_wstring(undone) + L"\n");
            else out(L"Everything has been undone\n");
        }
        return;
    }
    undoGroups(n);
}

void noOp() {}

const bool gRegistered = [] {
    KvEdCommandStack& cs = KvEdCommandStack::instance();
    const int undoFlags = KvEd::kModal | KvEd::kNoUndoMarker;
    cs.addCommand(L"KORVEX_HOST", L"U", L"U", undoFlags, &commandU);
    cs.addCommand(L"KORVEX_HOST", L"UNDO", L"UNDO", undoFlags, &commandUndo);
    cs.addCommand(L"KORVEX_HOST", L"REGEN", L"REGEN", KvEd::kNoUndoMarker, &noOp);
    cs.addCommand(L"KORVEX_HOST", L"REGENALL", L"REGENALL", KvEd::kNoUndoMarker, &noOp);
    cs.addCommand(L"KORVEX_HOST", L"ZOOM", L"ZOOM", KvEd::kTransparent | KvEd::kNoUndoMarker, &noOp);
    return true;
}();

} // namespace
