/// \file Guarded registration of the feature modules' run-time classes.
#include "ZevaBaseDb/ZevaDbRx.h"

#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "qelbase/QelAppClassList.h"

#include <cwchar>
#include <cwctype>

namespace zeva {

std::wstring registrationDescription(const wchar_t* moduleOrPrefix, const wchar_t* product) {
    std::wstring text = moduleOrPrefix ? moduleOrPrefix : L"";
    text += L"|Product Desc: ";
    text += product ? product : L"";
    text += L" |Company: Trelvo";
    text += L" |WEB Address: www.trelvo.example";
    if (text.size() > 254) text.resize(254);
    return text;
}

std::wstring upperDxfName(const wchar_t* name) {
    std::wstring text = name ? name : L"";
    if (text.size() > 63) text.resize(63);
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(c));
    return text;
}

bool alreadyRegistered(const wchar_t* name, KvRxClass* cached) {
    KvRxClass* existing = kvrxFindKvRxClass(name);
    if (existing != nullptr && std::wcscmp(existing->name(), name) != 0) existing = nullptr; // a DXF-name match
    if (cached != nullptr && existing == cached) return true;
    if (existing != nullptr) kvrx_abort(L"Class mismatch");
    return false;
}

KvRxClass* validDesc(const wchar_t* name, KvRxClass*& cached) {
    KvRxClass* current = kvrxFindKvRxClass(name);
    if (current != nullptr && std::wcscmp(current->name(), name) != 0) current = nullptr;
    if (cached != current) cached = nullptr;
    return current;
}

KvRxClass* validDesc(const wchar_t* name, KvRxClass*& cached, unsigned long& checked) {
    // Every desc() and isA() comes here: while no class came or went, the class found last
    // time is still the one registered, and the look-up by name is spared.
    const unsigned long revision = kvrxClassDictionaryRevision();
    if (cached != nullptr && checked == revision) return cached;
    KvRxClass* current = validDesc(name, cached);
    checked = cached != nullptr ? revision : 0;
    return current;
}

std::wstring LegacyClassTable::name(int row) const {
    return valid(row) ? std::wstring(mPrefix) + mRows[row].suffix : std::wstring();
}

KvRxClass* LegacyClassTable::cls(int row) {
    if (!valid(row)) return nullptr;
    // The cache is kept only while the class dictionary still holds it.
    KvRxClass*& cached = mCache[static_cast<size_t>(row)];
    KvRxClass* current = validDesc(name(row).c_str(), cached);
    if (cached == nullptr) cached = current;
    return current;
}

void LegacyClassTable::registerRow(int row) {
    if (!valid(row)) return;
    const std::wstring legacy = name(row);
    KvRxClass*& cached = mCache[static_cast<size_t>(row)];
    if (alreadyRegistered(legacy.c_str(), cached)) return;
    const LegacyClassRow& r = mRows[row];
    if (r.database) {
        cached = newKvRxClass(legacy.c_str(), r.parent, 33, 0, 0, r.ctor, upperDxfName(legacy.c_str()).c_str(),
                              registrationDescription(L"KEMU_QZ", kProductDescription).c_str());
    } else {
        cached = newKvRxClass(legacy.c_str(), r.parent, 82, r.ctor, nullptr, nullptr);
    }
}

void LegacyClassTable::registerAll() {
    for (int row = 0; row < mCount; ++row) registerRow(row);
}

void LegacyClassTable::unRegisterAll() {
    for (int row = mCount - 1; row >= 0; --row) {
        KvRxClass* c = cls(row);
        if (c != nullptr && std::wcscmp(c->name(), name(row).c_str()) == 0) {
            QzDbDispPropsManager::classUnregistering(c);
            deleteKvRxClass(c);
        }
        mCache[static_cast<size_t>(row)] = nullptr;
    }
}

} // namespace zeva

namespace zeva {

void registerClassRows(const ClassRow* rows, size_t count) {
    for (size_t i = 0; i < count; ++i) rows[i].rxInit();
}

std::vector<size_t> classRemovalOrder(const ClassRow* rows, size_t count) {
    std::vector<KvRxClass*> classes(count);
    for (size_t i = 0; i < count; ++i) classes[i] = rows[i].desc();
    std::vector<bool> removed(count, false);
    std::vector<size_t> order;
    order.reserve(count);
    // Each pass removes, from the last row on, every class no remaining class derives from; a
    // pass removes at least the deepest class left, so the walk ends.
    while (order.size() < count) {
        for (size_t r = count; r-- > 0;) {
            if (removed[r]) continue;
            bool parentOfRemaining = false;
            for (size_t other = 0; other < count && classes[r] != nullptr; ++other)
                if (other != r && !removed[other] && classes[other] != nullptr && classes[other] != classes[r] &&
                    classes[other]->isDerivedFrom(classes[r]))
                    parentOfRemaining = true;
            if (parentOfRemaining) continue;
            removed[r] = true;
            order.push_back(r);
        }
    }
    return order;
}

void dropModuleClassesFromDisplayTree(HINSTANCE module) {
    for (const QelAppClassRecord& record : qel::appClassRecords(module))
        if (record.desc != nullptr) QzDbDispPropsManager::classUnregistering(record.desc());
}

void unregisterClassRows(const ClassRow* rows, size_t count) {
    for (size_t row : classRemovalOrder(rows, count)) {
        // The display-properties tree outlives the module: it must not keep naming the class.
        if (KvRxClass* cls = rows[row].desc()) QzDbDispPropsManager::classUnregistering(cls);
        rows[row].rxUninit();
    }
}

} // namespace zeva
