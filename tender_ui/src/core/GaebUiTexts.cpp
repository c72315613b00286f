/// \file Texts of the resource modules the tender plug-in reads, and its plain message boxes.
#include "ZevaGaebExportUi/GaebUiTexts.h"

#include <vector>

#include "ZevaGaebExportDb/JnDbDataCacheObjects.h"
#include "ZevaGaebExportDb/JnDbExtCatalogsManager.h"
#include "kvbase/transcript.h"
#include "kvdb/KvDbDatabase.h"
#include "kvrx/KvRxObject.h"
#include "qelbase/QelDict.h"
#include "qelproject/QelPropertySets.h"
#include "kvbase/WriteFailure.h"
#include "kvcore/KvEdFrame.h"
#include "kvwin/user.h"
#include "mfcx/CWnd.h"
#include "qelbase/QelResMgr.h"
#include "qelbase/QelRmCString.h"

namespace {
CString gaebModuleText(const wchar_t* module, unsigned id) {
    QelRmCString s;
    s.loadString(module, id);
    return CString(s.GetString());
}

constexpr unsigned kUnreadableSetCount = 4070;

CString handleText(const KvDbObjectId& id) {
    CString text;
    text.Format(L"%llX", static_cast<unsigned long long>(id.handle().value()));
    return text;
}

// "QelDbWall 2A3": the object's class and handle.
CString objectText(const KvDbObjectId& id) {
    KvDbObject* object = nullptr;
    if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) return handleText(id);
    const CString text = CString(object->isA()->name()) + L" " + handleText(id);
    object->close();
    return text;
}

// "\"<definition>\" (2A4)": the work position's definition and the set's handle; the handle
// alone when the set does not name a definition that is there.
CString setText(const KvDbObjectId& id) {
    QelDbPropertySet* set = nullptr;
    if (kvdbOpenObject(set, id, KvDb::kForRead) != Korv::eOk) return handleText(id);
    const KvDbObjectId definition = set->propertySetDef();
    set->close();
    std::wstring name;
    if (QelDict::recordName(definition, name) != Korv::eOk || name.empty()) return handleText(id);
    return L"\"" + CString(name.c_str()) + L"\" (" + handleText(id) + L")";
}
} // namespace

CString zeva::gaebui::text(unsigned id) { return gaebModuleText(L"ZevaGaebExportUi", id); }
CString zeva::gaebui::dbText(unsigned id) { return gaebModuleText(L"ZevaGaebExportDb", id); }
CString zeva::gaebui::baseUiText(unsigned id) { return gaebModuleText(L"ZevaBaseUi", id); }

int zeva::gaebui::messageBox(unsigned id, unsigned type, HWND owner, const CString& extra) {
    if (owner == nullptr) {
        CWnd* frame = kvedGetKorvFrame();
        owner = frame != nullptr ? frame->GetSafeHwnd() : nullptr;
    }
    CString message = text(id);
    if (!extra.IsEmpty()) message += L"\n" + extra;
    return ::MessageBoxW(owner, message.GetString(), nullptr, type);
}

bool zeva::gaebui::materialsWritten(Korv::ErrorStatus es, const CString& object) {
    if (es == Korv::eOk) return true;
    CString message;
    message.Format(text(4067).GetString(), object.GetString(), static_cast<int>(es), QelResMgr::statusText(es));
    kv::reportCommandRefused(message.GetString());
    return false;
}

void zeva::gaebui::nameUnreadableSets(UnreadableSetLine line, int refusedBefore) {
    const std::vector<JnDbPropertySetManager::UnreadableSet> sets =
        JnDbExtCatalogsManager::instance().objects().unreadableSets();
    if (sets.empty()) return;
    const CString format = text(line);
    for (const JnDbPropertySetManager::UnreadableSet& s : sets) {
        KvDbDatabase* db = s.object.database();
        const CString file = db != nullptr ? CString(db->filename().c_str()) : CString();
        CString message;
        message.Format(format.GetString(), file.GetString(), setText(s.set).GetString(),
                       objectText(s.object).GetString(), static_cast<int>(s.status), QelResMgr::statusText(s.status));
        kvutPrintf(L"\n%s", message.GetString());
    }
    CString count;
    count.Format(text(kUnreadableSetCount).GetString(), static_cast<int>(sets.size()));
    if (kv::refusedCommandCount() > refusedBefore) kvutPrintf(L"\n%s", count.GetString());
    else kv::reportCommandRefused(count.GetString());
}
