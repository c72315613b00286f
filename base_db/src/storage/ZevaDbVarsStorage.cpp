// Per-drawing settings objects, their version history and migration, and the
// notification-suppression stack of the service hub.
#include <cwchar>
#include <cwctype>

#include "ZevaBaseDb/QzVarsVersionData.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbProxy.h"
#include "kvwin/modules.h"
#include "mfcx/collections.h"
#include "qelbase/QelDbVars.h"
#include "qelbase/QelObjRelGraph.h"

namespace {
const wchar_t* const kVarsDictionary = L"QEL_VARS";
const wchar_t* const kMigratorModule = L"ZevaMigratorDb.mox";

bool isProxy(const KvDbObject* o) { return KvDbProxyObject::cast(o) || KvDbProxyEntity::cast(o); }
bool isPlainDictionary(const KvDbObject* o) { return o && o->isA() == KvDbDictionary::desc(); }
HMODULE migrator() { return GetModuleHandleW(kMigratorModule); }

// Compares two version texts: as numbers when both are numbers (leading zeros
// ignored), else ordinally as texts. -1, 0 or 1.
int compareVersion(const CString& a, const CString& b) {
    auto numeric = [](const CString& s) {
        if (s.IsEmpty()) return false;
        for (int i = 0; i < s.GetLength(); ++i)
            if (!std::iswdigit(static_cast<wint_t>(s[i]))) return false;
        return true;
    };
    if (numeric(a) && numeric(b)) {
        std::wstring x(static_cast<const wchar_t*>(a)), y(static_cast<const wchar_t*>(b));
        x.erase(0, std::min(x.find_first_not_of(L'0'), x.size()));
        y.erase(0, std::min(y.find_first_not_of(L'0'), y.size()));
        if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
        int c = x.compare(y);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    int c = std::wcscmp(a, b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

void writeEntry(KvDbDwgFiler* f, const QzVarsVersionData& e) {
    f->writeString(static_cast<const wchar_t*>(e.symbolicVersion));
    f->writeString(static_cast<const wchar_t*>(e.majorVersion));
    f->writeString(static_cast<const wchar_t*>(e.minorVersion));
    f->writeString(static_cast<const wchar_t*>(e.buildNumber));
    f->writeString(static_cast<const wchar_t*>(e.patchNumber));
    f->writeString(static_cast<const wchar_t*>(e.comment));
}

bool readEntry(KvDbDwgFiler* f, QzVarsVersionData& e) {
    CString* fields[] = {&e.symbolicVersion, &e.majorVersion, &e.minorVersion,
                         &e.buildNumber,     &e.patchNumber,  &e.comment};
    for (CString* field : fields) {
        std::wstring s;
        if (f->readString(s) != Korv::eOk) return false;
        *field = s.c_str();
    }
    return true;
}
} // namespace

// ---- version data ------------------------------------------------------------------------
QzVarsVersionData QzVarsVersionData::current() {
    QzVarsVersionData v;
    v.symbolicVersion = L"2020";
    v.majorVersion = L"22";
    v.minorVersion = L"0";
    v.buildNumber = L"101";
    v.patchNumber = L"00";
    v.comment = L"VTRN";
    return v;
}
bool QzVarsVersionData::operator==(const QzVarsVersionData& o) const {
    return symbolicVersion == o.symbolicVersion && majorVersion == o.majorVersion && minorVersion == o.minorVersion &&
           buildNumber == o.buildNumber && patchNumber == o.patchNumber && comment == o.comment;
}
bool QzVarsMigrationData::operator==(const QzVarsMigrationData& o) const {
    return migrated == o.migrated && fromOptra == o.fromOptra && fromSendral == o.fromSendral &&
           lastVersion == o.lastVersion && persistentVersion == o.persistentVersion;
}

// ---- settings objects ----------------------------------------------------------------------
Korv::ErrorStatus ZevaDbApp::getVarsObject(const wchar_t* key, KvDbDatabase* database, KvDbObject*& object,
                                           KvRxClass* settingsClass, KvDb::OpenMode mode) {
    object = nullptr;
    if (!key || !settingsClass) return Korv::eKeyOrClassMissing;
    const wchar_t* name = nullptr;
    KvDbDatabase* db = (database && database->getFilename(name) == Korv::eOk)
                           ? database
                           : kvdbHostApplicationServices()->workingDatabase();
    if (!db) return Korv::eNoDrawing;

    KvDbDictionary* nod = nullptr;
    Korv::ErrorStatus es = db->getNamedObjectsDictionary(nod, KvDb::kForRead);
    if (es != Korv::eOk) return es;
    if (!isPlainDictionary(nod)) {
        nod->close();
        return Korv::eWrongClass;
    }
    KvDbObject* varsObj = nullptr;
    es = nod->getAt(kVarsDictionary, varsObj, KvDb::kForRead);
    if (es == Korv::eKeyAbsent) {
        es = nod->upgradeOpen();
        if (es == Korv::eOk) {
            KvDbDictionary* created = new KvDbDictionary();
            es = nod->setAt(kVarsDictionary, created);
            if (es == Korv::eOk) varsObj = created; // open for write since it was added
            else delete created;
        }
    }
    nod->close();
    if (es != Korv::eOk || !isPlainDictionary(varsObj)) {
        if (varsObj) varsObj->close();
        return es != Korv::eOk ? es : Korv::eWrongClass;
    }
    KvDbDictionary* vars = KvDbDictionary::cast(varsObj);

    KvDbObject* obj = nullptr;
    es = vars->getAt(key, obj, mode);
    if ((es == Korv::eKeyAbsent || es == Korv::eErasedObject) &&
        (vars->isWriteEnabled() || vars->upgradeOpen() == Korv::eOk)) {
        KvDbObject* created = KvDbObject::cast(settingsClass->create());
        if (created) {
            // The settings base class initialises a new object for the drawing,
            // then the object sets its standard values; other classes need nothing.
            if (QelDbVars* settings = QelDbVars::cast(created)) {
                es = settings->initForDrawing(db);
                if (es == Korv::eOk) es = settings->setToStandard(db);
            } else {
                es = Korv::eOk;
            }
            if (es == Korv::eOk) es = vars->setAt(key, created);
            if (es == Korv::eOk) {
                obj = created;
                if (mode != KvDb::kForWrite) (void)obj->downgradeOpen(); // open for write here: cannot fail
            } else {
                delete created;
            }
        } else {
            es = Korv::eNotCreated;
        }
    }
    vars->close();
    if (!obj) return Korv::eNothingThere;
    if (es != Korv::eOk || obj->isA() != settingsClass) {
        obj->close();
        return es != Korv::eOk ? es : Korv::eWrongClass;
    }
    object = obj;
    return Korv::eOk;
}

bool ZevaDbApp::isVarsAProxy(const wchar_t* key, KvDbDatabase* database, KvDbObject*& object) {
    if (isFutureDrawing(kvdbHostApplicationServices()->workingDatabase())) return true;
    object = nullptr;
    if (!key || !database) return false;
    KvDbDictionary* nod = nullptr;
    if (database->getNamedObjectsDictionary(nod, KvDb::kForRead) != Korv::eOk) return false;
    if (isProxy(nod)) {
        nod->close();
        return true;
    }
    KvDbObject* varsObj = nullptr;
    Korv::ErrorStatus es = nod->getAt(kVarsDictionary, varsObj, KvDb::kForRead);
    nod->close();
    if (es != Korv::eOk) return false;
    if (isProxy(varsObj)) {
        varsObj->close();
        return true;
    }
    bool migratorLoaded = migrator() != nullptr;
    KvDbDictionary* vars = KvDbDictionary::cast(varsObj);
    KvDbObject* kemu = nullptr;
    if (vars) {
        (void)vars->getAt(L"KEMU_VARS6", kemu, KvDb::kForRead); // a missing entry answers null
        (void)vars->getAt(key, object, KvDb::kForRead);         // a missing entry answers null
    }
    varsObj->close();
    bool foreign = (migratorLoaded && kemu && isProxy(kemu)) || (object && isProxy(object));
    if (kemu) kemu->close();
    if (foreign) {
        if (object) object->close();
        object = nullptr;
        return true;
    }
    return false;
}

bool ZevaDbApp::isVarsAProxy(const wchar_t* key, KvDbDatabase* database,
                             const std::function<const QzArray<QzVarsVersionData>*(KvDbObject*)>& currentHistory) {
    KvDbObject* object = nullptr;
    bool proxy = isVarsAProxy(key, database, object);
    if (!proxy && object != nullptr) {
        const QzArray<QzVarsVersionData>* history = currentHistory(object);
        if (history != nullptr && history->GetSize() > 0) proxy = isProxyByVersion((*history)[history->GetSize() - 1]);
    }
    if (object != nullptr) object->close();
    return proxy;
}

bool ZevaDbApp::isProxyByVersion(const QzVarsVersionData& v) {
    QzVarsVersionData cur = QzVarsVersionData::current();
    int c = compareVersion(v.symbolicVersion, cur.symbolicVersion);
    if (c != 0) return c > 0;
    c = compareVersion(v.majorVersion, cur.majorVersion);
    if (c != 0) return c > 0;
    return compareVersion(v.minorVersion, cur.minorVersion) > 0;
}

void ZevaDbApp::dwgOutFieldsVars(KvDbDwgFiler* filer, const QzArray<QzVarsVersionData>& history,
                                 const QzVarsMigrationData& migration) {
    if (!filer) return;
    filer->writeInt32(static_cast<int32_t>(history.GetSize()));
    for (INT_PTR i = 0; i < history.GetSize(); ++i) writeEntry(filer, history[i]);
    writeEntry(filer, migration.lastVersion);
    filer->writeBool(migration.migrated);
    filer->writeBool(migration.fromOptra);
    filer->writeBool(migration.fromSendral);
    filer->writeInt16(migration.persistentVersion);
}

void ZevaDbApp::dwgInFieldsVars(KvDbDwgFiler* filer, QzArray<QzVarsVersionData>& history,
                                QzVarsMigrationData& migration) {
    if (!filer) return;
    history.RemoveAll();
    int32_t n = 0;
    if (filer->readInt32(&n) != Korv::eOk) return;
    for (int32_t i = 0; i < n; ++i) {
        QzVarsVersionData e;
        if (!readEntry(filer, e)) return;
        history.Add(e);
    }
    QzVarsVersionData last;
    if (!readEntry(filer, last)) return;
    migration.lastVersion = last;
    bool b = false;
    if (filer->readBool(&b) != Korv::eOk) return;
    migration.migrated = b;
    if (filer->readBool(&b) != Korv::eOk) return;
    migration.fromOptra = b;
    if (filer->readBool(&b) != Korv::eOk) return;
    migration.fromSendral = b;
    int16_t pv = 0;
    if (filer->readInt16(&pv) != Korv::eOk) return;
    migration.persistentVersion = pv;
}

int ZevaDbApp::varsVersion(const QzArray<QzVarsVersionData>& history, const QzVarsMigrationData& migration,
                           int classVersion) {
    const INT_PTR n = history.GetSize();
    if (n >= 2) {
        const QzVarsVersionData& last = history[n - 1];
        const QzVarsVersionData& before = history[n - 2];
        if (last.comment == L"MIGRATED" && last.symbolicVersion == L"2010" &&
            _wtoi(before.symbolicVersion.GetString()) <= 2010 && migration.migrated && migration.persistentVersion > 0)
            return migration.persistentVersion;
    }
    return classVersion;
}

bool ZevaDbApp::isCurrentBuildLast(const QzArray<QzVarsVersionData>& history) {
    return history.GetSize() > 0 && history[history.GetSize() - 1] == QzVarsVersionData::current();
}

bool ZevaDbApp::needVarsMigration(KvDbDatabase* database, const char* testExport, const char* fetchExport,
                                  QzArray<QzVarsVersionData>& history, QzVarsMigrationData& migration, FARPROC& fetch) {
    HMODULE module = migrator();
    if (!module || !testExport) return false;
    typedef bool (*TestFn)(KvDbDatabase*);
    TestFn test = reinterpret_cast<TestFn>(reinterpret_cast<void*>(GetProcAddress(module, testExport)));
    if (!test || !test(database)) return false;
    typedef bool (*HistoryFn)(KvDbDatabase*, CStringArray&, CStringArray&, CStringArray&, CStringArray&, CStringArray&,
                              CStringArray&, short*, bool*, bool*);
    HistoryFn getHistory =
        reinterpret_cast<HistoryFn>(reinterpret_cast<void*>(GetProcAddress(module, "getVarsVersionHistory")));
    if (!getHistory) return false;
    CStringArray lists[6];
    short persistent = 0;
    bool optra = false, sendral = false;
    getHistory(database, lists[0], lists[1], lists[2], lists[3], lists[4], lists[5], &persistent, &optra, &sendral);
    for (int k = 1; k < 6; ++k)
        if (lists[k].GetSize() != lists[0].GetSize()) return false;
    history.RemoveAll();
    for (INT_PTR i = 0; i < lists[0].GetSize(); ++i) {
        QzVarsVersionData e;
        e.symbolicVersion = lists[0][i];
        e.majorVersion = lists[1][i];
        e.minorVersion = lists[2][i];
        e.buildNumber = lists[3][i];
        e.patchNumber = lists[4][i];
        e.comment = lists[5][i];
        history.Add(e);
    }
    if (history.GetSize() > 0) migration.lastVersion = history[history.GetSize() - 1];
    migration.persistentVersion = persistent;
    migration.migrated = true;
    migration.fromOptra = optra;
    migration.fromSendral = sendral;
    fetch = fetchExport ? GetProcAddress(module, fetchExport) : nullptr;
    return true;
}

bool ZevaDbApp::getMigrationToOldVarsFunc(const char* exportName, FARPROC& function) {
    HMODULE module = migrator();
    if (!module) return false;
    function = exportName ? GetProcAddress(module, exportName) : nullptr;
    return true;
}

// ---- notification suppression ---------------------------------------------------------
QzArray<bool> ZevaDbApp::mSupressNotificationStack;

// Push and pop change the stack and tell the refurbishment service when it is
// loaded; a suppressing push suspends the working drawing's relation graph (when it
// has one) and its pop resumes it.
void ZevaDbApp::pushSuppressNotification(bool suppress) {
    mSupressNotificationStack.Add(suppress);
    if (suppress)
        if (QelObjRelGraph* graph = QelObjRelGraph::graphOf(nullptr)) graph->suspend();
    if (ZevaIfRefurbish* refurbish = queryIfRefurbish()) refurbish->pushSuppressNotification(suppress);
}

void ZevaDbApp::popSuppressNotification() {
    INT_PTR n = mSupressNotificationStack.GetSize();
    if (n == 0) return;
    const bool suppressed = mSupressNotificationStack[n - 1];
    mSupressNotificationStack.RemoveAt(n - 1);
    if (suppressed)
        if (QelObjRelGraph* graph = QelObjRelGraph::graphOf(nullptr)) graph->resume();
    if (ZevaIfRefurbish* refurbish = queryIfRefurbish()) refurbish->popSuppressNotification();
}

bool ZevaDbApp::isNotificationSuppressed() {
    INT_PTR n = mSupressNotificationStack.GetSize();
    return n > 0 && mSupressNotificationStack[n - 1];
}

void ZevaDbApp::clearSuppressNotificationStack() { mSupressNotificationStack.RemoveAll(); }
