// The summary stamp and the per-drawing set-up of initDwg.
#include "ZevaDbStorageDwg.h"

#include <cwchar>
#include <string>

#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "kvbase/compat.h"
#include "kvbase/format.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSummaryInfo.h"
#include "kvdb/resbuf.h"

namespace zeva {

const wchar_t* summaryStampLine() {
    static wchar_t line[50] = {0};
    if (!line[0]) {
        std::wstring text = kv::format(L"Trelvo Erweiterungen %s (build %s %s)", ZevaDbApp::get_QZ_SYMBOLIC_VERSION(),
                                       ZevaDbApp::get_QZ_BUILD_NUMBER(), ZevaDbApp::get_QZ_COMMENT());
        wcsncpy(line, text.c_str(), 49);
    }
    return line;
}

[[nodiscard]] Korv::ErrorStatus addSummaryStamp(KvDbDatabase* db) {
    const wchar_t* stamp = summaryStampLine();
    KvDbDatabaseSummaryInfo* info = nullptr;
    Korv::ErrorStatus es = kvdbGetSummaryInfo(db, info);
    if (es != Korv::eOk) return es;
    wchar_t* old = nullptr;
    es = info->getComments(old);
    if (es == Korv::eOk && old && std::wcsstr(old, stamp)) {
        kvutDelString(old);
        delete info;
        return Korv::eOk;
    }
    if (es == Korv::eOk) {
        const size_t kBuffer = 512;
        std::wstring text = old ? std::wstring(old) + L"\r\n" + stamp : std::wstring(stamp);
        if (text.size() + 1 > kBuffer) {
            es = Korv::eInvalidKey;
        } else {
            es = info->setComments(text.c_str());
            if (es == Korv::eOk) es = kvdbPutSummaryInfo(info, db);
        }
    }
    kvutDelString(old);
    delete info;
    return es;
}

void storageInitDwg() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (!db || ZevaDbApp::isFutureDrawing(db)) return;
    (void)QzDbUtils::registerQZApp(db);
    (void)addSummaryStamp(db);
}

} // namespace zeva
