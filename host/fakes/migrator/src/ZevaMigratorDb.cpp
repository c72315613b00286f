// The stand-in migrator module; see fakes/ZevaMigratorDb.h.
#include "fakes/ZevaMigratorDb.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "kvbase/strings.h"
#include "kvdb/KvDbDatabase.h"
#include "kvrx/KvRxApp.h"
#include "kvrx/KvRxObject.h"
#include "mfcx/collections.h"

namespace {

std::map<std::string, int>& callCounts() {
    static std::map<std::string, int> counts;
    return counts;
}

// The script, read at each call; an absent or broken file means "no migration".
nlohmann::json script() {
    const char* path = std::getenv("KORVEX_FAKE_MIGRATOR");
    if (path == nullptr || *path == 0) return nlohmann::json::object();
    std::ifstream in(path);
    if (!in) return nlohmann::json::object();
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    return j.is_object() ? j : nlohmann::json::object();
}

bool scriptedFlag(const char* section, const char* word) {
    nlohmann::json j = script();
    auto s = j.find(section);
    if (s == j.end() || !s->is_object()) return false;
    auto v = s->find(word);
    return v != s->end() && v->is_boolean() && v->get<bool>();
}

bool need(const char* exportName, const char* word) {
    ++callCounts()[exportName];
    return scriptedFlag("needMigration", word);
}

bool data(const char* exportName, const char* word) {
    ++callCounts()[exportName];
    return scriptedFlag("data", word);
}

KvRxClass* gVars = nullptr;
KvRxClass* gMessageManager = nullptr;

} // namespace

#define KV_FAKE_MIGRATOR_WORD(WORD)                                                                                    \
    extern "C" KV_EXPORT bool needVarsMigrationTo##WORD(KvDbDatabase*) {                                               \
        return need("needVarsMigrationTo" #WORD, #WORD);                                                               \
    }                                                                                                                  \
    extern "C" KV_EXPORT bool getVarsData##WORD(KvDbDatabase*) { return data("getVarsData" #WORD, #WORD); }            \
    extern "C" KV_EXPORT bool setVarsData##WORD(KvDbDatabase*) {                                                       \
        ++callCounts()["setVarsData" #WORD];                                                                           \
        return true;                                                                                                   \
    }

KV_FAKE_MIGRATOR_WORD(AreasQuantities)
// The roof settings travel as the block of the roof windows' host objects and the switch
// whether dormers draw their outline rectangle. The script's "roof" object gives what
// getVarsDataRoof delivers ("roofWindowBlock": a handle in hexadecimal, looked up in the
// drawing; "showDormerRectangle": true/false or a number); setVarsDataRoof keeps what it was
// handed, answered by kvFakeMigratorLastRoof.
extern "C" KV_EXPORT bool needVarsMigrationToRoof(KvDbDatabase*) { return need("needVarsMigrationToRoof", "Roof"); }
extern "C" KV_EXPORT bool getVarsDataRoof(KvDbDatabase* db, KvDbObjectId* roofWindowBlock, int* showDormerRectangle) {
    if (!data("getVarsDataRoof", "Roof")) return false;
    nlohmann::json j = script();
    auto r = j.find("roof");
    if (r == j.end() || !r->is_object()) return true;
    if (auto b = r->find("roofWindowBlock");
        b != r->end() && b->is_string() && db != nullptr && roofWindowBlock != nullptr) {
        KvDbObjectId id;
        // A handle the drawing does not have leaves the caller's identifier as it was.
        if (db->getKvDbObjectId(id, false, KvDbHandle(kv::fromUtf8(b->get<std::string>()).c_str())) == Korv::eOk)
            *roofWindowBlock = id;
    }
    if (auto v = r->find("showDormerRectangle"); v != r->end() && showDormerRectangle != nullptr) {
        if (v->is_boolean()) *showDormerRectangle = v->get<bool>() ? 1 : 0;
        else if (v->is_number_integer()) *showDormerRectangle = v->get<int>();
    }
    return true;
}
namespace {
struct RoofHandedOver {
    bool called = false;
    uint64_t blockHandle = 0;
    int show = 0;
} gLastRoof;
} // namespace
extern "C" KV_EXPORT bool setVarsDataRoof(KvDbDatabase*, const KvDbObjectId* roofWindowBlock,
                                          const int* showDormerRectangle) {
    ++callCounts()["setVarsDataRoof"];
    gLastRoof.called = true;
    gLastRoof.blockHandle = roofWindowBlock != nullptr ? roofWindowBlock->handle().value() : 0;
    gLastRoof.show = showDormerRectangle != nullptr ? *showDormerRectangle : 0;
    return true;
}
extern "C" KV_EXPORT bool kvFakeMigratorLastRoof(uint64_t* blockHandle, int* showDormerRectangle) {
    if (blockHandle != nullptr) *blockHandle = gLastRoof.blockHandle;
    if (showDormerRectangle != nullptr) *showDormerRectangle = gLastRoof.show;
    return gLastRoof.called;
}
// The priorities settings travel as ignore-all, the six relation masks, the German
// representation and the hide switch. The script's "priorities" object gives what
// getVarsDataPriorities delivers ("ignoreAll", "masks" (six numbers), "german", "hide"; a value
// not given leaves the argument); setVarsDataPriorities keeps what it was handed, answered by
// kvFakeMigratorLastPriorities.
extern "C" KV_EXPORT bool needVarsMigrationToPriorities(KvDbDatabase*) {
    return need("needVarsMigrationToPriorities", "Priorities");
}
extern "C" KV_EXPORT bool getVarsDataPriorities(KvDbDatabase*, bool* ignoreAll, int* masks, bool* german, bool* hide) {
    if (!data("getVarsDataPriorities", "Priorities")) return false;
    nlohmann::json j = script();
    auto p = j.find("priorities");
    if (p == j.end() || !p->is_object()) return true;
    auto flag = [&](const char* name, bool* out) {
        if (auto v = p->find(name); v != p->end() && v->is_boolean() && out != nullptr) *out = v->get<bool>();
    };
    flag("ignoreAll", ignoreAll);
    flag("german", german);
    flag("hide", hide);
    if (auto m = p->find("masks"); m != p->end() && m->is_array() && masks != nullptr)
        for (size_t i = 0; i < m->size() && i < 6; ++i)
            if ((*m)[i].is_number_integer()) masks[i] = (*m)[i].get<int>();
    return true;
}
namespace {
struct PrioritiesHandedOver {
    bool called = false;
    bool ignoreAll = false, german = false, hide = false;
    int masks[6] = {0, 0, 0, 0, 0, 0};
} gLastPriorities;
} // namespace
extern "C" KV_EXPORT bool setVarsDataPriorities(KvDbDatabase*, const bool* ignoreAll, const int* masks,
                                                const bool* german, const bool* hide) {
    ++callCounts()["setVarsDataPriorities"];
    gLastPriorities.called = true;
    gLastPriorities.ignoreAll = ignoreAll != nullptr && *ignoreAll;
    gLastPriorities.german = german != nullptr && *german;
    gLastPriorities.hide = hide != nullptr && *hide;
    for (int i = 0; i < 6; ++i) gLastPriorities.masks[i] = masks != nullptr ? masks[i] : 0;
    return true;
}
extern "C" KV_EXPORT bool kvFakeMigratorLastPriorities(bool* ignoreAll, int* masks, bool* german, bool* hide) {
    if (ignoreAll != nullptr) *ignoreAll = gLastPriorities.ignoreAll;
    if (german != nullptr) *german = gLastPriorities.german;
    if (hide != nullptr) *hide = gLastPriorities.hide;
    for (int i = 0; i < 6 && masks != nullptr; ++i) masks[i] = gLastPriorities.masks[i];
    return gLastPriorities.called;
}

// The tender settings travel with their own arguments: output-settings texts, client
// texts, the manual selection and the refresh switch. The script's "gaebExport"
// object gives what getVarsDataGaebExport delivers ("gaebInfo", "ownerInfo",
// "refresh"); setVarsDataGaebExport keeps the first output-settings text it was handed.
extern "C" KV_EXPORT bool needVarsMigrationToGaebExport(KvDbDatabase*) {
    return need("needVarsMigrationToGaebExport", "GaebExport");
}
extern "C" KV_EXPORT bool getVarsDataGaebExport(KvDbDatabase*, CStringArray* gaebInfo, CStringArray* ownerInfo,
                                                void* /*selection*/, bool* refresh) {
    if (!data("getVarsDataGaebExport", "GaebExport")) return false;
    nlohmann::json j = script();
    auto g = j.find("gaebExport");
    if (g == j.end() || !g->is_object()) return true;
    auto fill = [&](const char* name, CStringArray* out) {
        auto list = g->find(name);
        if (out == nullptr || list == g->end() || !list->is_array()) return;
        for (const auto& v : *list) out->Add(kv::fromUtf8(v.is_string() ? v.get<std::string>() : v.dump()).c_str());
    };
    fill("gaebInfo", gaebInfo);
    fill("ownerInfo", ownerInfo);
    if (refresh != nullptr) *refresh = g->value("refresh", *refresh);
    return true;
}
namespace {
std::wstring& lastGaebPhase() {
    static std::wstring text;
    return text;
}
} // namespace
extern "C" KV_EXPORT bool setVarsDataGaebExport(KvDbDatabase*, CStringArray* gaebInfo, CStringArray*,
                                                void* /*selection*/, bool*) {
    ++callCounts()["setVarsDataGaebExport"];
    lastGaebPhase() = gaebInfo != nullptr && gaebInfo->GetSize() > 0 ? std::wstring((*gaebInfo)[0].GetString()) : L"";
    return true;
}
extern "C" KV_EXPORT const wchar_t* kvFakeMigratorLastGaebPhase() { return lastGaebPhase().c_str(); }
// The window settings travel as the window projection number: getVarsDataWindow writes the
// script's "window" object's "projectionNumber" (a number) into the caller's value;
// setVarsDataWindow keeps the one it was handed, answered by kvFakeMigratorLastWindow.
extern "C" KV_EXPORT bool needVarsMigrationToWindow(KvDbDatabase*) {
    return need("needVarsMigrationToWindow", "Window");
}
extern "C" KV_EXPORT bool getVarsDataWindow(KvDbDatabase*, unsigned* projectionNumber) {
    if (!data("getVarsDataWindow", "Window")) return false;
    nlohmann::json j = script();
    auto w = j.find("window");
    if (w == j.end() || !w->is_object() || projectionNumber == nullptr) return true;
    if (auto v = w->find("projectionNumber"); v != w->end() && v->is_number_unsigned())
        *projectionNumber = v->get<unsigned>();
    return true;
}
namespace {
struct WindowHandedOver {
    bool called = false;
    unsigned projectionNumber = 0;
} gLastWindow;
} // namespace
extern "C" KV_EXPORT bool setVarsDataWindow(KvDbDatabase*, const unsigned* projectionNumber) {
    ++callCounts()["setVarsDataWindow"];
    gLastWindow.called = true;
    gLastWindow.projectionNumber = projectionNumber != nullptr ? *projectionNumber : 0;
    return true;
}
extern "C" KV_EXPORT bool kvFakeMigratorLastWindow(unsigned* projectionNumber) {
    if (projectionNumber != nullptr) *projectionNumber = gLastWindow.projectionNumber;
    return gLastWindow.called;
}
KV_FAKE_MIGRATOR_WORD(Planes)
KV_FAKE_MIGRATOR_WORD(Shadow)

extern "C" KV_EXPORT bool getVarsVersionHistory(KvDbDatabase*, CStringArray& symbolicVersions,
                                                CStringArray& majorVersions, CStringArray& minorVersions,
                                                CStringArray& buildNumbers, CStringArray& patchNumbers,
                                                CStringArray& comments, short* persistentVersion, bool* fromOptra,
                                                bool* fromSendral) {
    ++callCounts()["getVarsVersionHistory"];
    nlohmann::json j = script();
    CStringArray* lists[6] = {&symbolicVersions, &majorVersions, &minorVersions,
                              &buildNumbers,     &patchNumbers,  &comments};
    auto text = [](const nlohmann::json& v) { return kv::fromUtf8(v.is_string() ? v.get<std::string>() : v.dump()); };
    if (auto h = j.find("history"); h != j.end() && h->is_array()) {
        for (const auto& entry : *h) {
            if (!entry.is_array()) continue;
            for (size_t i = 0; i < 6; ++i) lists[i]->Add(i < entry.size() ? text(entry[i]).c_str() : L"");
        }
    } else if (auto c = j.find("historyColumns"); c != j.end() && c->is_array()) {
        for (size_t i = 0; i < 6 && i < c->size(); ++i)
            if ((*c)[i].is_array())
                for (const auto& v : (*c)[i]) lists[i]->Add(text(v).c_str());
    }
    if (persistentVersion) *persistentVersion = static_cast<short>(j.value("persistentVersion", 0));
    if (fromOptra) *fromOptra = j.value("fromOptra", false);
    if (fromSendral) *fromSendral = j.value("fromSendral", false);
    return true;
}

extern "C" KV_EXPORT int kvFakeMigratorCallCount(const char* exportName) {
    if (exportName == nullptr) return 0;
    auto it = callCounts().find(exportName);
    return it == callCounts().end() ? 0 : it->second;
}

extern "C" KV_EXPORT KvRx::AppRetCode kvrxEntryPoint(KvRx::AppMsgCode msg, void*) {
    if (msg == KvRx::kInitAppMsg) {
        // A class of that name registered by someone else stays theirs.
        if (kvrxFindKvRxClass(L"ZevaDbVars") == nullptr) gVars = newKvRxClass(L"ZevaDbVars", L"QelDbVars");
        if (kvrxFindKvRxClass(L"ZevaDbMessageManager") == nullptr)
            gMessageManager = newKvRxClass(L"ZevaDbMessageManager", L"KvDbObject");
        kvrxBuildClassHierarchy();
    } else if (msg == KvRx::kUnloadAppMsg) {
        // Only the classes this module created are its to delete.
        if (gMessageManager && kvrxFindKvRxClass(L"ZevaDbMessageManager") == gMessageManager)
            deleteKvRxClass(gMessageManager);
        if (gVars && kvrxFindKvRxClass(L"ZevaDbVars") == gVars) deleteKvRxClass(gVars);
        gVars = gMessageManager = nullptr;
    }
    return KvRx::kRetOK;
}
