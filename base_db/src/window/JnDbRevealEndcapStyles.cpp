// Reveal end-cap styles: the wall end-cap style that draws a reveal, the opening
// end-cap style that uses it, and their unique names.
#include <cwctype>
#include <map>
#include <string>
#include <vector>

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbObject.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelbase/QelDict.h"
#include "qelbase/QelResMgr.h"
#include "WindowInternal.h"
#include "../utils/WorkingDrawing.h"

namespace {

std::wstring text(unsigned id) {
    std::wstring t;
    if (!QelResMgr::loadString(L"ZevaBaseDb", id, t)) t.clear();
    return t;
}

// The text of a field value 0, 1 or 2; empty outside that range.
std::wstring fieldText(int value, unsigned t0, unsigned t1, unsigned t2) {
    switch (value) {
    case 0: return text(t0);
    case 1: return text(t1);
    case 2: return text(t2);
    default: return std::wstring();
    }
}

std::wstring trim(const std::wstring& s) {
    size_t b = 0, e = s.size();
    while (b < e && s[b] == L' ') ++b;
    while (e > b && s[e - 1] == L' ') --e;
    return s.substr(b, e - b);
}

using zevadb::dbOrWorking;

// The numbers handed out under a StyleNumberScope: per dictionary and name, the
// dictionary's entry count once the numbered name is filed, and the number.
struct HandedOut {
    uint32_t entries = 0;
    long number = 0;
};
thread_local std::map<std::pair<KvDbObjectId, std::wstring>, HandedOut>* gHandedOut = nullptr;

// Appends one more than the greatest number behind `name` among the entries of
// the dictionary; a dictionary without entries gives no number. Only the entries
// starting with the name are looked at, and under a StyleNumberScope only once.
void appendNextNumber(const wchar_t* dictName, std::wstring& name, KvDbDatabase* db) {
    db = dbOrWorking(db);
    KvDbObjectId dictId;
    KvDbDictionary* dict = nullptr;
    if (!db || QelDict(dictName, nullptr, db).dictionaryId(dictId) != Korv::eOk ||
        kvdbOpenObject(dict, dictId, KvDb::kForRead) != Korv::eOk)
        return;
    const uint32_t entries = dict->numEntries();
    HandedOut* known = nullptr;
    if (gHandedOut) {
        known = &(*gHandedOut)[{dictId, name}];
        if (known->entries != 0 && known->entries == entries) {
            dict->close();
            name += std::to_wstring(++known->number);
            ++known->entries;
            return;
        }
    }
    std::vector<std::wstring> names;
    const bool empty = dict->isEmpty();
    if (!empty) {
        KvDbDictionaryIterator* it = dict->newIterator(name.c_str());
        for (; !it->done(); it->next()) names.emplace_back(it->name());
        delete it;
    }
    dict->close();
    if (empty) return;
    long n = 0;
    for (const std::wstring& entry : names) {
        if (entry.compare(0, name.size(), name) != 0) continue;
        const std::wstring rest = trim(entry.substr(name.size()));
        if (rest.empty() || !std::iswdigit(rest.back())) continue;
        try {
            const long v = std::stol(rest);
            if (v != 0 && v > n) n = v;
        } catch (...) { // not a number at its start: no number to count
        }
    }
    name += std::to_wstring(n + 1);
    if (known) *known = {entries + 1, n + 1};
}

// The class text of an opening class: window, door, opening, else (assemblies) the general one.
unsigned classTextId(const KvRxClass* cls) {
    for (const KvRxClass* c = cls; c; c = c->myParent()) {
        const std::wstring n = c->name();
        if (n == L"QelDbWindow") return 5057;
        if (n == L"QelDbDoor") return 5058;
        if (n == L"QelDbOpening") return 5059;
    }
    return 5060;
}

} // namespace

namespace jnwindow {

// An inner scope uses the numbers of the outer one.
StyleNumberScope::StyleNumberScope() : mOwns(gHandedOut == nullptr) {
    if (mOwns) gHandedOut = new std::map<std::pair<KvDbObjectId, std::wstring>, HandedOut>;
}

StyleNumberScope::~StyleNumberScope() {
    if (!mOwns) return;
    delete gHandedOut;
    gHandedOut = nullptr;
}

void buildRevealStyleName(const JnDbRevealsData& d, std::wstring& name) {
    name += fieldText(d.quoin, 5047, 5048, 5049) + L"_";
    name += fieldText(d.bevel, 5050, 5052, 5051) + L"_";
    name += fieldText(d.finish, 5045, 5046, 5056) + L"_";
    name += fieldText(d.side, 5053, 5054, 5055) + L"_";
}

void makeUniqueEndcapStyleName(std::wstring& name, KvDbDatabase* db) {
    appendNextNumber(qelarch::endcapStylesDictionary(), name, db);
}

void makeUniqueOpeningEndcapStyleName(const JnDbRevealsData& data, std::wstring& name, KvDbDatabase* db) {
    name.clear();
    buildRevealStyleName(data, name);
    appendNextNumber(qelarch::openingEndcapStylesDictionary(), name, db);
}

bool createWallEndcapStyle(KvDbObjectId owner, KvRxClass* cls, KvDbObjectId& out) {
    if (owner.isNull() || !owner.isValid()) return false;
    out = KvDbObjectId();
    const KvDbHandle handle = owner.handle();
    if (handle.isNull()) return false;
    std::wstring name = handle.ascii();
    if (cls) {
        name += L"_" + text(classTextId(cls));
    }
    name += L"_";
    KvDbDatabase* db = owner.database();
    makeUniqueEndcapStyleName(name, db);
    return QelDbEndcapStyle::create(db, name.c_str(), out) == Korv::eOk && !out.isNull();
}

bool createOpeningEndcapStyle(const std::wstring& name, KvDbObjectId& out, KvDbDatabase* db) {
    out = KvDbObjectId();
    return QelDbOpeningEndcapStyle::create(dbOrWorking(db), name.c_str(), out) == Korv::eOk && !out.isNull();
}

Korv::ErrorStatus setOpeningEndcapComponents(KvDbObjectId openingCap, KvDbObjectId wallCap, int side) {
    QelDbOpeningEndcapStyle* style = nullptr;
    if (kvdbOpenObject(style, openingCap, KvDb::kForWrite) != Korv::eOk) return Korv::eNothingThere;
    if (side >= 0 && side <= 2) (void)style->setSides(wallCap, side + 2);
    style->close();
    return Korv::eOk;
}

Korv::ErrorStatus createRevealEndcapStyle(KvDbObjectId wallId, KvDbObjectId openingId, KvRxClass* cls,
                                          const JnDbRevealsData& data, KvDbObjectId& out) {
    KvDbObjectId wallCap;
    const bool made = openingId.isNull() ? createWallEndcapStyle(wallId, cls, wallCap)
                                         : createWallEndcapStyle(openingId, nullptr, wallCap);
    if (!made) return Korv::eNullId;
    if (Korv::ErrorStatus es = buildRevealEndcap(wallId, data, wallCap); es != Korv::eOk) return es;
    std::wstring name;
    KvDbDatabase* db = wallCap.database();
    makeUniqueOpeningEndcapStyleName(data, name, db);
    KvDbObjectId openingCap;
    if (!createOpeningEndcapStyle(name, openingCap, db)) return Korv::eNullId;
    const Korv::ErrorStatus es = setOpeningEndcapComponents(openingCap, wallCap, data.side);
    out = openingCap;
    return es;
}

} // namespace jnwindow
