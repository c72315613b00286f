// Sample module: the command MARKPOINTS shows the host's prompts at work. It
// asks for points with the keywords Line, Circle and Done, draws a line from
// each point to the next, then asks for one object and for a selection of
// lines, and prints what it got.
#include <string>

#include "kvbase/transcript.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvrx/KvRxApp.h"

namespace {

KvDbObjectId appendLine(const KvGePoint3d& from, const KvGePoint3d& to) {
    KvApDocument* doc = kvDocManagerPtr()->curDocument();
    if (doc == nullptr) return KvDbObjectId();
    KvDbBlockTableRecord* space = nullptr;
    if (kvdbOpenObject(space, doc->database()->modelSpaceId(), KvDb::kForWrite) != Korv::eOk) return KvDbObjectId();
    KvDbObjectId id;
    auto* line = new KvDbLine(from, to);
    if (space->appendKvDbEntity(id, line) == Korv::eOk) line->close();
    else delete line;
    space->close();
    return id;
}

void markPoints() {
    int points = 0;
    std::wstring mode = L"Line";
    KvGePoint3d last;
    for (;;) {
        kvedInitGet(0, L"Line Circle Done");
        ads_point p;
        int rc = kvedGetPoint(nullptr, L"\nPoint or [Line/Circle/Done]: ", p);
        if (rc == RTCAN) {
            kvutPrintf(L"MARKPOINTS cancelled after %d points.\n", points);
            return;
        }
        if (rc == RTNONE) break;
        if (rc == RTKWORD) {
            wchar_t kw[512];
            if (kvedGetInput(kw) != RTNORM) break;
            if (std::wstring(kw) == L"Done") break;
            mode = kw;
            kvutPrintf(L"Mode: %s\n", kw);
            continue;
        }
        if (rc != RTNORM) continue;
        KvGePoint3d pt(p[0], p[1], p[2]);
        ++points;
        kvutPrintf(L"Point %d: %g,%g,%g (%s)\n", points, pt.x, pt.y, pt.z, mode.c_str());
        if (points > 1 && mode == L"Line") {
            KvDbObjectId id = appendLine(last, pt);
            kvutPrintf(L"Line h:%s\n", id.handle().ascii().c_str());
        }
        last = pt;
    }
    ads_name ent;
    ads_point at;
    int rc = kvedEntSel(L"\nSelect an object: ", ent, at);
    if (rc == RTNORM) {
        KvDbObjectId id;
        (void)kvdbGetObjectId(id, ent); // a zero or unknown name gives the null id, which means none
        KvDbObject* obj = nullptr;
        if (kvdbOpenObject(obj, id, KvDb::kForRead) == Korv::eOk) {
            kvutPrintf(L"Picked %s h:%s at %g,%g,%g\n", obj->isA()->name(), id.handle().ascii().c_str(), at[0], at[1],
                       at[2]);
            obj->close();
        }
    } else if (rc == RTCAN) {
        kvutPrintf(L"MARKPOINTS cancelled.\n");
        return;
    } else {
        kvutPrintf(L"Nothing picked.\n");
    }
    resbuf* filter = kvutNewRb(0);
    filter->resval.rstring = kvutNewString(L"KvDbLine");
    ads_name ss;
    rc = kvedSSGet(nullptr, nullptr, nullptr, filter, ss);
    kvutRelRb(filter);
    if (rc == RTNORM) {
        int32_t n = 0;
        (void)kvedSSLength(ss, &n); // a set just made: cannot fail
        kvutPrintf(L"Selected %d lines\n", n);
        kvedSSFree(ss);
    } else if (rc == RTCAN) {
        kvutPrintf(L"MARKPOINTS cancelled.\n");
        return;
    } else {
        kvutPrintf(L"No lines selected.\n");
    }
    kvutPrintf(L"MARKPOINTS: %d points\n", points);
}

} // namespace

extern "C" KV_EXPORT KvRx::AppRetCode kvrxEntryPoint(KvRx::AppMsgCode msg, void*) {
    if (msg == KvRx::kInitAppMsg) {
        Korv::ErrorStatus es =
            KvEdCommandStack::instance().addCommand(L"KVDEMO", L"MARKPOINTS", L"MARKPOINTS", KvEd::kModal, &markPoints);
        if (es != Korv::eOk) return KvRx::kRetError;
    } else if (msg == KvRx::kUnloadAppMsg) {
        (void)KvEdCommandStack::instance().removeGroup(L"KVDEMO"); // a group already gone is as good as removed
    }
    return KvRx::kRetOK;
}
