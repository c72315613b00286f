// Built-in host commands: U, UNDO (number, BEgin, End, Mark, Back), ERASE,
// MOVE, COPY, ROTATE, MIRROR, SCALE, EXPLODE, DROPGEOM, PASTECLIP, -ARRAY, the
// grip modes GRIP_MOVE, GRIP_ROTATE, GRIP_MIRROR, REGEN, REGENALL, ZOOM, LINE, TEXT, DTEXT, MTEXT.
#include <cassert>
#include <cmath>
#include <cwchar>
#include <initializer_list>
#include <string>
#include <vector>

#include "EditorShared.h"
#include "kvbase/transcript.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdDisplay.h"
#include "kvcore/KvEdEditorServices.h"
#include "kvcore/KvEdInput.h"
#include "kvcore/KvEdSysVars.h"
#include "kvcore/KvEditorReactor.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbIdMapping.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvge/KvGePlane.h"
#include "kvwin/modules.h"
#include "kvwin/user.h"

namespace {

using kvcore::detail::out;

KvDbDatabase* documentDb() {
    KvApDocument* doc = kvDocManagerPtr()->curDocument();
    return doc ? doc->database() : nullptr;
}

void undoGroups(int count) {
    KvDbDatabase* db = documentDb();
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

} // namespace

// U inside a running command takes back what the command recorded so far and lets it go on:
// its own open group (kept open, so that what it does next is recorded again), or, for a command
// without a group of its own, a group closed since it started (an UNDO BEgin/End pair of its
// own). Never a group from before the command, nor an UNDO BEgin group that holds earlier
// commands: then nothing is undone and `message` says why.
bool kvcore::detail::undoInsideCommand(std::wstring& message) {
    KvDbDatabase* db = documentDb();
    int groups = 0;
    bool ownGroup = false;
    const KvEdCommandStack& stack = KvEdCommandStack::instance();
    const std::wstring command = stack.activeCommands().empty() ? L"" : stack.activeCommands().front();
    if (db == nullptr || !stack.undoAtCommandStart(db, groups, ownGroup)) {
        message = L"Nothing of the running command can be undone.";
        return false;
    }
    Korv::ErrorStatus es = Korv::eNothingThere;
    std::wstring name = command;
    if (ownGroup && db->undoGroupDepth() > 0) {
        es = db->undoOpenGroup();
    } else if (db->undoGroupDepth() == 0 && db->numUndoGroups() > groups) {
        name = db->undoGroupName(0);
        es = db->undo(1);
    }
    if (es == Korv::eNothingThere) {
        message = L"Nothing of the running command can be undone.";
        return false;
    }
    if (es != Korv::eOk) {
        message = L"Cannot undo " + name + L" (status " + std::to_wstring(static_cast<int>(es)) + L")";
        return false;
    }
    out(L"Undone: " + name + L" so far\n");
    return true;
}

namespace {

void commandU() {
    // Inside another command (a module's _.U), only what that command did is taken back.
    if (KvEdCommandStack::instance().activeCommands().size() > 1) {
        std::wstring message;
        if (!kvcore::detail::undoInsideCommand(message)) out(message + L"\n");
        return;
    }
    undoGroups(1);
}

void commandUndo() {
    KvDbDatabase* db = documentDb();
    if (!db) return;
    // "Group" is the older name of BEgin; it is accepted but not shown.
    kvedInitGet(RSG_NOZERO | RSG_NONEG, L"BEgin End Mark Back Group");
    int n = 1;
    int rc = kvedGetInt(L"Enter the number of operations to undo or [BEgin/End/Mark/Back] <1>: ", &n);
    if (rc == RTNONE) n = 1;
    else if (rc == RTCAN || rc == RTERROR) return;
    if (rc == RTKWORD) {
        wchar_t kw[512];
        if (kvedGetInput(kw) != RTNORM) return;
        std::wstring k = kw;
        if (k == L"BEgin" || k == L"Group") {
            // The group stays open after UNDO returns; later commands nest in it.
            (void)db->beginUndoGroup(L"GROUP"); // cannot fail
        } else if (k == L"End") {
            if (db->undoGroupDepth() > 0) (void)db->endUndoGroup(); // a group is open: cannot fail
        } else if (k == L"Mark") {
            (void)db->setUndoMark(); // outside a group: cannot fail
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

// The objects of a selection prompt; false when nothing was selected. The commands
// make them their selection (kvcore::SelectionScope) while they run.
bool selectObjects(std::vector<KvDbObjectId>& ids) {
    ads_name ss;
    if (kvedSSGet(nullptr, nullptr, nullptr, nullptr, ss) != RTNORM) return false;
    kvcore::selectionSetIds(ss, ids);
    kvedSSFree(ss);
    return !ids.empty();
}

// The same for the edit commands: a selection that found nothing ends the command, and a
// script's selection is then refused at its line, before the points meant for the command are
// read as commands and before a run that did nothing goes on as if it had.
bool selectObjectsToPlace(std::vector<KvDbObjectId>& ids) {
    ads_name ss;
    const int rc = kvedSSGet(nullptr, nullptr, nullptr, nullptr, ss);
    if (rc == RTERROR) kvedAnswerRefused(L"0 found");
    if (rc != RTNORM) return false;
    kvcore::selectionSetIds(ss, ids);
    kvedSSFree(ss);
    return !ids.empty();
}

// Transforms the objects; prints how many refused.
// `step`, when given, runs on each object after its transformation (SCALE's scale step).
void transformAll(const std::vector<KvDbObjectId>& ids, const KvGeMatrix3d& m, const wchar_t* verb,
                  kvcore::ScaleStep step = nullptr) {
    const kvcore::TransformSetScope transformed(ids);
    int refused = 0;
    for (const auto& id : ids) {
        KvDbEntity* e = nullptr;
        if (kvdbOpenObject(e, id, KvDb::kForWrite) != Korv::eOk) {
            ++refused;
            continue;
        }
        if (e->transformBy(m) != Korv::eOk || (step != nullptr && step(e, m) != Korv::eOk)) ++refused;
        e->close();
    }
    if (refused > 0) out(std::to_wstring(refused) + L" objects could not be " + verb + L".\n");
}

bool basePoint(KvGePoint3d& base) {
    ads_point p;
    if (kvedGetPoint(nullptr, L"Specify base point: ", p) != RTNORM) return false;
    base = KvGePoint3d(p[0], p[1], p[2]);
    return true;
}

void commandErase() {
    std::vector<KvDbObjectId> ids;
    if (!selectObjectsToPlace(ids)) return;
    const kvcore::SelectionScope selection(ids);
    for (const auto& id : ids) {
        KvDbObject* o = nullptr;
        if (kvdbOpenObject(o, id, KvDb::kForWrite) != Korv::eOk) continue;
        (void)o->erase(); // an object already erased needs nothing more
        o->close();
    }
    kvcore::setPickFirst({});
}

void commandMove() {
    std::vector<KvDbObjectId> ids;
    KvGePoint3d base;
    if (!selectObjectsToPlace(ids) || !basePoint(base)) return;
    const kvcore::SelectionScope selection(ids);
    ads_point b = {base.x, base.y, base.z}, to;
    if (kvedGetPoint(b, L"Specify second point: ", to) != RTNORM) return;
    transformAll(ids, KvGeMatrix3d::translation(KvGePoint3d(to[0], to[1], to[2]) - base), L"moved");
}

// Copies of the objects beside them in their owner (ids of the copies, in order); false
// when the copy was refused.
bool copyInPlace(const std::vector<KvDbObjectId>& ids, std::vector<KvDbObjectId>& copies) {
    copies.clear();
    KvDbDatabase* db = ids.front().database();
    if (!db) return false;
    KvDbObjectIdArray list;
    for (const auto& id : ids) list.append(id);
    KvDbIdMapping map;
    KvDbObjectId owner = KvDbObjectId();
    {
        KvDbEntity* e = nullptr;
        if (kvdbOpenObject(e, ids.front(), KvDb::kForRead) != Korv::eOk) return false;
        owner = e->ownerId();
        e->close();
    }
    // Editor reactors hear the copy as the host's copy commands announce it (context: copy).
    kvedEditor()->forEachReactor([&](KvEditorReactor* r) { r->beginDeepClone(db, map); });
    if (db->deepCloneObjects(list, owner, map) != Korv::eOk) {
        kvedEditor()->forEachReactor([&](KvEditorReactor* r) { r->abortDeepClone(map); });
        out(L"The objects could not be copied.\n");
        return false;
    }
    Korv::ErrorStatus xlation = Korv::eOk;
    kvedEditor()->forEachReactor([&](KvEditorReactor* r) { r->beginDeepCloneXlation(map, &xlation); });
    kvedEditor()->forEachReactor([&](KvEditorReactor* r) { r->endDeepClone(map); });
    for (const auto& id : ids) {
        KvDbIdPair pair(id, KvDbObjectId(), false);
        if (map.compute(pair) && !pair.value().isNull()) copies.push_back(pair.value());
    }
    return true;
}

void commandCopy() {
    std::vector<KvDbObjectId> ids;
    KvGePoint3d base;
    if (!selectObjectsToPlace(ids) || !basePoint(base)) return;
    const kvcore::SelectionScope selection(ids);
    for (;;) {
        ads_point b = {base.x, base.y, base.z}, to;
        kvedInitGet(0, L"Exit");
        if (kvedGetPoint(b, L"Specify second point or [Exit] <Exit>: ", to) != RTNORM) return;
        std::vector<KvDbObjectId> copies;
        if (!copyInPlace(ids, copies)) return;
        transformAll(copies, KvGeMatrix3d::translation(KvGePoint3d(to[0], to[1], to[2]) - base), L"copied");
    }
}

void commandRotate() {
    std::vector<KvDbObjectId> ids;
    KvGePoint3d base;
    if (!selectObjectsToPlace(ids) || !basePoint(base)) return;
    const kvcore::SelectionScope selection(ids);
    ads_point b = {base.x, base.y, base.z};
    double angle = 0;
    if (kvedGetAngle(b, L"Specify rotation angle: ", &angle) != RTNORM) return;
    transformAll(ids, KvGeMatrix3d::rotation(angle, KvGeVector3d(0, 0, 1), base), L"rotated");
}

// Mirrors about a line in the XY plane: the objects themselves when the sources are to be
// erased, else copies of them (the sources stay as they are).
void commandMirror() {
    std::vector<KvDbObjectId> ids;
    if (!selectObjectsToPlace(ids)) return;
    const kvcore::SelectionScope selection(ids);
    ads_point first, second;
    if (kvedGetPoint(nullptr, L"Specify first point of mirror line: ", first) != RTNORM) return;
    if (kvedGetPoint(first, L"Specify second point of mirror line: ", second) != RTNORM) return;
    const KvGePoint3d a(first[0], first[1], first[2]);
    const KvGeVector3d along(second[0] - first[0], second[1] - first[1], 0.0);
    if (along.length() < 1e-10) {
        out(L"The mirror line needs two different points.\n");
        kvedCommandFailed(L"The mirror line needs two different points."); // a script ends at the point
        return;
    }
    kvedInitGet(0, L"Yes No");
    wchar_t answer[512] = L"No";
    const int rc = kvedGetKword(L"Erase source objects? [Yes/No] <No>: ", answer);
    if (rc != RTNORM && rc != RTNONE) return;
    if (rc == RTNONE) std::wcscpy(answer, L"No");
    // The plane through the line, upright to XY: its normal lies in XY across the line.
    const KvGeMatrix3d m = KvGeMatrix3d::mirroring(KvGePlane(a, KvGeVector3d(-along.y, along.x, 0.0)));
    if (std::wstring(answer) == L"Yes") {
        transformAll(ids, m, L"mirrored");
        return;
    }
    std::vector<KvDbObjectId> copies;
    if (copyInPlace(ids, copies)) transformAll(copies, m, L"mirrored");
}

void commandScale() {
    std::vector<KvDbObjectId> ids;
    KvGePoint3d base;
    if (!selectObjectsToPlace(ids) || !basePoint(base)) return;
    const kvcore::SelectionScope selection(ids);
    ads_point b = {base.x, base.y, base.z};
    double factor = 1;
    kvedInitGet(RSG_NOZERO | RSG_NONEG, nullptr);
    if (kvedGetDist(b, L"Specify scale factor: ", &factor) != RTNORM) return;
    transformAll(ids, KvGeMatrix3d::scaling(factor, base), L"scaled", kvcore::scaleStep());
}

// Breaks the objects into their pieces in the same block (block references into their
// entities, polylines into segments ...); the objects themselves are erased. Objects that
// cannot be broken down stay and are counted.
void commandExplode() {
    std::vector<KvDbObjectId> ids;
    if (!selectObjectsToPlace(ids)) return;
    const kvcore::SelectionScope selection(ids);
    int refused = 0;
    for (const auto& id : ids) {
        KvDbEntity* e = nullptr;
        if (kvdbOpenObject(e, id, KvDb::kForRead) != Korv::eOk) {
            ++refused;
            continue;
        }
        KvArray<void*> pieces;
        const Korv::ErrorStatus es = e->explode(pieces);
        const KvDbObjectId owner = e->ownerId();
        e->close();
        KvDbBlockTableRecord* block = nullptr;
        if (es != Korv::eOk || kvdbOpenObject(block, owner, KvDb::kForWrite) != Korv::eOk) {
            for (int i = 0; i < pieces.length(); ++i) delete static_cast<KvDbEntity*>(pieces[i]);
            ++refused;
            continue;
        }
        for (int i = 0; i < pieces.length(); ++i) {
            auto* piece = static_cast<KvDbEntity*>(pieces[i]);
            KvDbObjectId pieceId;
            if (block->appendKvDbEntity(pieceId, piece) == Korv::eOk) piece->close();
            else delete piece;
        }
        block->close();
        if (kvdbOpenObject(e, id, KvDb::kForWrite) == Korv::eOk) {
            (void)e->erase(); // exploded: the pieces stand for it
            e->close();
        }
    }
    kvcore::setPickFirst({});
    if (refused > 0) out(std::to_wstring(refused) + L" objects could not be exploded.\n");
}

// Copies of the objects placed from a base point at an insertion point: the drop of
// dragged geometry and the paste of copied objects (the stand-in pastes copies of the
// selected objects, as it keeps no clipboard of its own).
void copiesToInsertionPoint(const wchar_t* verb) {
    std::vector<KvDbObjectId> ids;
    KvGePoint3d base;
    if (!selectObjectsToPlace(ids) || !basePoint(base)) return;
    const kvcore::SelectionScope selection(ids);
    ads_point b = {base.x, base.y, base.z}, to;
    if (kvedGetPoint(b, L"Specify insertion point: ", to) != RTNORM) return;
    std::vector<KvDbObjectId> copies;
    if (!copyInPlace(ids, copies)) return;
    transformAll(copies, KvGeMatrix3d::translation(KvGePoint3d(to[0], to[1], to[2]) - base), verb);
}

void commandDropGeom() { copiesToInsertionPoint(L"dropped"); }
void commandPasteClip() { copiesToInsertionPoint(L"pasted"); }

// A rectangular array: rows along Y, columns along X; each copy is moved from the objects.
void commandArray() {
    std::vector<KvDbObjectId> ids;
    if (!selectObjectsToPlace(ids)) return;
    const kvcore::SelectionScope selection(ids);
    kvedInitGet(0, L"Rectangular Polar");
    wchar_t kind[512] = L"Rectangular";
    const int rc = kvedGetKword(L"Enter the type of array [Rectangular/Polar] <R>: ", kind);
    if (rc != RTNORM && rc != RTNONE) return;
    if (rc == RTNORM && std::wstring(kind) == L"Polar") {
        out(L"Only rectangular arrays are made.\n");
        return;
    }
    int rows = 1, columns = 1;
    kvedInitGet(RSG_NOZERO | RSG_NONEG, nullptr);
    int r = kvedGetInt(L"Enter the number of rows (---) <1>: ", &rows);
    if (r == RTNONE) rows = 1;
    else if (r != RTNORM) return;
    kvedInitGet(RSG_NOZERO | RSG_NONEG, nullptr);
    r = kvedGetInt(L"Enter the number of columns (|||) <1>: ", &columns);
    if (r == RTNONE) columns = 1;
    else if (r != RTNORM) return;
    double rowDistance = 0, columnDistance = 0;
    if (rows > 1 && kvedGetReal(L"Enter the distance between rows: ", &rowDistance) != RTNORM) return;
    if (columns > 1 && kvedGetReal(L"Enter the distance between columns: ", &columnDistance) != RTNORM) return;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            if (row == 0 && column == 0) continue;
            std::vector<KvDbObjectId> copies;
            if (!copyInPlace(ids, copies)) return;
            transformAll(copies, KvGeMatrix3d::translation(KvGeVector3d(column * columnDistance, row * rowDistance, 0)),
                         L"arrayed");
        }
}

// The grip modes: the pick-first objects (else a selection) moved, turned or mirrored in
// place while a grip drag is in progress.
bool gripObjects(std::vector<KvDbObjectId>& ids) {
    ids = kvcore::pickFirst();
    return !ids.empty() || selectObjects(ids);
}

void commandGripMove() {
    std::vector<KvDbObjectId> ids;
    KvGePoint3d base;
    if (!gripObjects(ids) || !basePoint(base)) return;
    const kvcore::SelectionScope selection(ids);
    ads_point b = {base.x, base.y, base.z}, to;
    if (kvedGetPoint(b, L"Specify move point: ", to) != RTNORM) return;
    const kvcore::GripDragScope dragging;
    transformAll(ids, KvGeMatrix3d::translation(KvGePoint3d(to[0], to[1], to[2]) - base), L"moved");
}

void commandGripRotate() {
    std::vector<KvDbObjectId> ids;
    KvGePoint3d base;
    if (!gripObjects(ids) || !basePoint(base)) return;
    const kvcore::SelectionScope selection(ids);
    ads_point b = {base.x, base.y, base.z};
    double angle = 0;
    if (kvedGetAngle(b, L"Specify rotation angle: ", &angle) != RTNORM) return;
    const kvcore::GripDragScope dragging;
    transformAll(ids, KvGeMatrix3d::rotation(angle, KvGeVector3d(0, 0, 1), base), L"rotated");
}

void commandGripMirror() {
    std::vector<KvDbObjectId> ids;
    KvGePoint3d base;
    if (!gripObjects(ids) || !basePoint(base)) return;
    const kvcore::SelectionScope selection(ids);
    ads_point b = {base.x, base.y, base.z}, second;
    if (kvedGetPoint(b, L"Specify second point: ", second) != RTNORM) return;
    const KvGeVector3d along(second[0] - base.x, second[1] - base.y, 0.0);
    if (along.length() < 1e-10) {
        out(L"The mirror line needs two different points.\n");
        kvedCommandFailed(L"The mirror line needs two different points."); // a script ends at the point
        return;
    }
    const kvcore::GripDragScope dragging;
    transformAll(ids, KvGeMatrix3d::mirroring(KvGePlane(base, KvGeVector3d(-along.y, along.x, 0.0))), L"mirrored");
}

// ZOOM: the view is not drawn, but the command reads its option ("_e" for the extents, a
// window corner …) as the real one does, so text sent after it is not taken for a command.
// ZOOM's answer: Enter, a corner ("x,y[,z]"), a factor ("2", "0.5x", "2xp") or one of its
// options, whole or begun ("E", "_e", "ext"). The stand-in's single view changes with none.
bool zoomTakes(const std::wstring& typed) {
    std::wstring t = typed;
    while (!t.empty() && t.front() == L' ') t.erase(t.begin());
    while (!t.empty() && t.back() == L' ') t.pop_back();
    if (t.empty()) return true;
    const std::wstring bare = t.front() == L'_' ? t.substr(1) : t;
    for (const wchar_t* option :
         {L"All", L"Center", L"Dynamic", L"Extents", L"Previous", L"Scale", L"Window", L"Object"})
        if (!bare.empty() && bare.size() <= std::wcslen(option) && _wcsnicmp(bare.c_str(), option, bare.size()) == 0)
            return true;
    // Numbers separated by commas (a corner), or one number with an optional x or xp.
    size_t at = 0;
    int numbers = 0;
    for (;;) {
        wchar_t* end = nullptr;
        (void)std::wcstod(t.c_str() + at, &end);
        if (end == t.c_str() + at) return false;
        ++numbers;
        at = static_cast<size_t>(end - t.c_str());
        if (at < t.size() && t[at] == L',' && numbers < 3) {
            ++at;
            continue;
        }
        break;
    }
    const std::wstring rest = t.substr(at);
    if (numbers == 1) return rest.empty() || _wcsicmp(rest.c_str(), L"x") == 0 || _wcsicmp(rest.c_str(), L"xp") == 0;
    return rest.empty();
}

void commandZoom() {
    for (;;) {
        wchar_t option[512] = {0};
        if (kvedGetString(0,
                          L"Specify corner of window, enter a scale factor, or "
                          L"[All/Center/Dynamic/Extents/Previous/Scale/Window/Object] <real time>: ",
                          option, 512) != RTNORM)
            return;
        if (zoomTakes(option)) return;
        // Asked again: a script's answer ends its run at that line.
        out(L"\nPoint or option keyword required.\n");
        kvedAnswerRefused(L"Point or option keyword required.");
    }
}

// LINE: one line per segment from the first point through every next point, in the
// current space; Enter or Escape ends it, the lines drawn so far stay.
void commandLine() {
    KvDbDatabase* db = documentDb();
    if (db == nullptr) return;
    ads_point at;
    if (kvedGetPoint(nullptr, L"Specify first point: ", at) != RTNORM) return;
    KvGePoint3d from(at[0], at[1], at[2]);
    while (kvedGetPoint(at, L"Specify next point: ", at) == RTNORM) {
        const KvGePoint3d to(at[0], at[1], at[2]);
        KvDbBlockTableRecord* space = nullptr;
        if (kvdbOpenObject(space, db->currentSpaceId(), KvDb::kForWrite) != Korv::eOk) return;
        auto* line = new KvDbLine(from, to);
        KvDbObjectId id;
        if (space->appendKvDbEntity(id, line) == Korv::eOk) line->close();
        else delete line;
        space->close();
        from = to;
    }
}

// TEXT, DTEXT and MTEXT: the new text takes the current text style (TEXTSTYLE), the current
// colour (CECOLOR) and goes into the current space. TEXT and DTEXT ask as a CAD program's text
// command does: the start point, the height (only for a style without a fixed height; Enter
// keeps TEXTSIZE, a height given becomes TEXTSIZE; a typed answer must be a number, so "0,25"
// is refused rather than read as a point), the rotation (Enter: 0) and the text. MTEXT asks the
// start point and the text and takes the style's fixed height or TEXTSIZE. A cancel at any
// prompt writes nothing.
void placeText(bool multiline) {
    KvDbDatabase* db = documentDb();
    if (db == nullptr) return;
    ads_point at;
    if (kvedGetPoint(nullptr, L"Specify start point of text: ", at) != RTNORM) return;
    const KvDbObjectId style = db->textstyle();
    double height = 0.0;
    KvDbTextStyleTableRecord* record = nullptr;
    if (kvdbOpenObject(record, style, KvDb::kForRead) == Korv::eOk) {
        height = record->textSize();
        record->close();
    }
    resbuf value;
    const bool fixedHeight = height > 0.0;
    if (!fixedHeight && kvedGetVar(L"TEXTSIZE", &value) == RTNORM && value.restype == RTREAL)
        height = value.resval.rreal;
    double rotation = 0.0;
    bool newSize = false;
    if (!multiline) {
        if (!fixedHeight) {
            wchar_t prompt[96];
            std::swprintf(prompt, 96, L"Specify height <%.4f>: ", height);
            (void)kvedInitGet(RSG_NOZERO | RSG_NONEG | RSG_NUMBERTEXT, nullptr);
            double entered = 0.0;
            const int rc = kvedGetDist(at, prompt, &entered);
            if (rc != RTNORM && rc != RTNONE) return;
            if (rc == RTNORM) {
                height = entered;
                newSize = true;
            }
        }
        const int rc = kvedGetAngle(at, L"Specify rotation angle of text <0>: ", &rotation);
        if (rc == RTNONE) rotation = 0.0;
        else if (rc != RTNORM) return;
    }
    wchar_t text[1024] = {0};
    if (kvedGetString(1, L"Enter text: ", text, 1024) != RTNORM) return;
    if (newSize) {
        resbuf next;
        next.restype = RTREAL;
        next.resval.rreal = height;
        next.rbnext = nullptr;
        (void)kvedSetVar(L"TEXTSIZE", &next); // a positive real is always taken
    }
    KvCmColor color;
    if (kvedGetVar(L"CECOLOR", &value) == RTNORM && value.restype == RTSTR) {
        (void)kvcore::colorFromText(value.resval.rstring, color); // CECOLOR holds only valid texts
        kvutDelString(value.resval.rstring);
    }
    KvDbEntity* made = nullptr;
    const KvGePoint3d where(at[0], at[1], at[2]);
    if (multiline) {
        auto* m = new KvDbMText();
        (void)m->setLocation(where); // a fresh entity takes any value
        (void)m->setContents(text);
        (void)m->setTextHeight(height);
        (void)m->setTextStyle(style);
        made = m;
    } else {
        made = new KvDbText(where, text, style, height, rotation);
    }
    made->setColor(color);
    KvDbBlockTableRecord* space = nullptr;
    if (kvdbOpenObject(space, db->currentSpaceId(), KvDb::kForWrite) != Korv::eOk) {
        delete made;
        return;
    }
    KvDbObjectId id;
    if (space->appendKvDbEntity(id, made) == Korv::eOk) made->close();
    else delete made;
    space->close();
}
void commandText() { placeText(false); }
void commandMText() { placeText(true); }

// AUDIT, -PURGE and LAYERSTATE change nothing here: each run is recorded with the answers it
// read (AUDIT: fix the errors, yes or no; -PURGE: the kind, the names, verify each; LAYERSTATE
// reads nothing).
void recordRun(const wchar_t* name, std::initializer_list<const wchar_t*> prompts) {
    std::wstring run = name;
    for (const wchar_t* prompt : prompts) {
        wchar_t answer[512] = {0};
        if (kvedGetString(0, prompt, answer, 512) != RTNORM) break;
        run += L"|";
        run += answer;
    }
    kvcore::recordedCommandRuns().push_back(run);
}
void commandAudit() { recordRun(L"AUDIT", {L"Fix any errors detected? [Yes/No] <N>: "}); }
void commandPurge() {
    recordRun(L"-PURGE", {L"Enter type of unused objects to purge [All/Blocks/Layers/Linetypes/...]: ",
                          L"Enter name(s) to purge <*>: ", L"Verify each name to be purged? [Yes/No] <Y>: "});
}
void commandLayerState() { recordRun(L"LAYERSTATE", {}); }

// A real setting of the editor asked for with its current value in the prompt (`prompt` holds
// one %.4f); Enter keeps it, `flags` are the input's restrictions (0 none).
void askRealVariable(const wchar_t* name, const wchar_t* prompt, int flags, const wchar_t* cannot) {
    resbuf current;
    double value = 0.0;
    if (kvedGetVar(name, &current) == RTNORM && current.restype == RTREAL) value = current.resval.rreal;
    wchar_t shown[96];
    std::swprintf(shown, 96, prompt, value);
    double entered = 0.0;
    if (flags != 0) kvedInitGet(flags, nullptr);
    if (kvedGetReal(shown, &entered) != RTNORM) return;
    resbuf next;
    next.restype = RTREAL;
    next.resval.rreal = entered;
    next.rbnext = nullptr;
    if (!std::isfinite(entered) || kvedSetVar(name, &next) != RTNORM) kvutPrintf(L"\n%ls\n", cannot);
}

// REGEN and REGENALL: the working drawing's display is worked out and drawn anew (the stand-in's
// single view makes the two the same).
// ELEVATION: the working elevation of the current drawing, the height new objects and the
// storey-bound searches work at; Enter keeps the value shown.
void commandElevation() {
    askRealVariable(L"ELEVATION", L"Enter new value for ELEVATION <%.4f>: ", 0, L"The elevation cannot be set.");
}

// LTSCALE: the current drawing's linetype scale, which every line drawn in a linetype is scaled by
// (a drawing in metres plotted at 1:50 takes 0.05 with the millimetre linetypes); Enter keeps
// the value shown, and only a positive scale is taken.
void commandLinetypeScale() {
    askRealVariable(L"LTSCALE", L"Enter new linetype scale factor <%.4f>: ", RSG_NOZERO | RSG_NONEG,
                    L"The linetype scale cannot be set.");
}

void commandRegen() {
    if (kvcore::regenerateDrawing(nullptr) != Korv::eOk) out(L"The drawing could not be regenerated.\n");
}

// The property palette module's quick selection: the objects the user selects become the
// pick-first selection; a selection that is cancelled or empty leaves none. The owner window
// is only the dialog the palette would sit on.
int quickSelectPick(HWND /*owner*/) {
    ads_name ss;
    if (kvedSSGet(nullptr, nullptr, nullptr, nullptr, ss) != RTNORM) {
        (void)kvedSSSetFirst(nullptr, nullptr);
        return RTNORM;
    }
    resbuf set;
    set.restype = RTPICKS;
    set.resval.rlname[0] = ss[0];
    set.resval.rlname[1] = ss[1];
    set.rbnext = nullptr;
    (void)kvedSSSetFirst(&set, nullptr); // the set was just made
    kvedSSFree(ss);
    return RTNORM;
}

const bool gRegistered = [] {
    (void)kvwin::registerPseudoModule(
        L"kvopm.pvx", {{"QuickSelectPick", reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&quickSelectPick))}});
    KvEdCommandStack& cs = KvEdCommandStack::instance();
    // The host's own names are unique in their group, so a refusal is a bug here.
    auto add = [&cs](const wchar_t* name, int flags, void (*handler)()) {
        [[maybe_unused]] Korv::ErrorStatus es = cs.addCommand(L"KORVEX_HOST", name, name, flags, handler);
        assert(es == Korv::eOk && "a host command name is registered twice");
    };
    const int undoFlags = KvEd::kModal | KvEd::kNoUndoMarker;
    add(L"U", undoFlags, &commandU);
    add(L"UNDO", undoFlags, &commandUndo);
    add(L"ERASE", KvEd::kModal | KvEd::kUsePickSet, &commandErase);
    add(L"MOVE", KvEd::kModal | KvEd::kUsePickSet, &commandMove);
    add(L"COPY", KvEd::kModal | KvEd::kUsePickSet, &commandCopy);
    add(L"ROTATE", KvEd::kModal | KvEd::kUsePickSet, &commandRotate);
    add(L"MIRROR", KvEd::kModal | KvEd::kUsePickSet, &commandMirror);
    add(L"SCALE", KvEd::kModal | KvEd::kUsePickSet, &commandScale);
    add(L"EXPLODE", KvEd::kModal | KvEd::kUsePickSet, &commandExplode);
    add(L"DROPGEOM", KvEd::kModal | KvEd::kUsePickSet, &commandDropGeom);
    add(L"PASTECLIP", KvEd::kModal | KvEd::kUsePickSet, &commandPasteClip);
    add(L"-ARRAY", KvEd::kModal | KvEd::kUsePickSet, &commandArray);
    add(L"GRIP_MOVE", KvEd::kModal | KvEd::kUsePickSet, &commandGripMove);
    add(L"GRIP_ROTATE", KvEd::kModal | KvEd::kUsePickSet, &commandGripRotate);
    add(L"GRIP_MIRROR", KvEd::kModal | KvEd::kUsePickSet, &commandGripMirror);
    add(L"REGEN", KvEd::kNoUndoMarker, &commandRegen);
    add(L"ELEVATION", KvEd::kModal, &commandElevation);
    add(L"LTSCALE", KvEd::kModal, &commandLinetypeScale);
    add(L"REGENALL", KvEd::kNoUndoMarker, &commandRegen);
    add(L"ZOOM", KvEd::kTransparent | KvEd::kNoUndoMarker, &commandZoom);
    add(L"LINE", KvEd::kModal, &commandLine);
    add(L"TEXT", KvEd::kModal, &commandText);
    add(L"DTEXT", KvEd::kModal, &commandText);
    add(L"MTEXT", KvEd::kModal, &commandMText);
    add(L"AUDIT", KvEd::kModal, &commandAudit);
    add(L"-PURGE", KvEd::kModal, &commandPurge);
    add(L"LAYERSTATE", KvEd::kModal, &commandLayerState);
    return true;
}();

} // namespace

std::vector<std::wstring>& kvcore::recordedCommandRuns() {
    static std::vector<std::wstring> runs;
    return runs;
}
