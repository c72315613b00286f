#include "ClassDictionary.h"

#include <algorithm>
#include <atomic>

namespace kvrx {

bool CaseInsensitiveLess::operator()(const std::wstring& a, const std::wstring& b) const {
    return _wcsicmp(a.c_str(), b.c_str()) < 0;
}

namespace {
std::atomic<unsigned long> gHierarchyStamp{1};
}

unsigned long hierarchyStamp() { return gHierarchyStamp.load(std::memory_order_relaxed); }

void hierarchyChanged() {
    unsigned long next = gHierarchyStamp.load(std::memory_order_relaxed) + 1;
    if (next == 0) next = 1; // 0 marks a line never taken
    gHierarchyStamp.store(next, std::memory_order_relaxed);
}

void ClassDictionary::relinkAll() {
    hierarchyChanged();
    const unsigned long stamp = hierarchyStamp();
    for (KvRxClass* c : mOrder) c->relink(stamp);
}

ClassDictionary& classDictionary() {
    static ClassDictionary* dict = new ClassDictionary(); // lives until the process ends
    return *dict;
}

KvRxClass* ClassDictionary::rootObjectClass() {
    if (!mRoot) {
        mRoot = new KvRxClass(L"KvRxObject", L"", 0, 0, 0, nullptr, nullptr, nullptr);
        add(mRoot);
    }
    return mRoot;
}

KvRxClass* ClassDictionary::rootClassClass() {
    if (!mClassClass) {
        rootObjectClass();
        mClassClass = new KvRxClass(L"KvRxClass", L"KvRxObject", 0, 0, 0, nullptr, nullptr, nullptr);
        add(mClassClass);
    }
    return mClassClass;
}

KvRxClass* ClassDictionary::find(const wchar_t* name) const {
    if (name == nullptr) return nullptr;
    auto it = mByName.find(name);
    if (it != mByName.end()) return it->second;
    if (!mRoot && std::wcscmp(name, L"KvRxObject") == 0) return const_cast<ClassDictionary*>(this)->rootObjectClass();
    if (!mClassClass && std::wcscmp(name, L"KvRxClass") == 0)
        return const_cast<ClassDictionary*>(this)->rootClassClass();
    return nullptr;
}

KvRxClass* ClassDictionary::findByDxfName(const wchar_t* dxfName) const {
    if (dxfName == nullptr || *dxfName == 0) return nullptr;
    // The first of the equal keys is the first registered (find may answer any of them).
    const std::wstring key(dxfName);
    auto it = mByDxfName.lower_bound(key);
    return it != mByDxfName.end() && !mByDxfName.key_comp()(key, it->first) ? it->second : nullptr;
}

void ClassDictionary::add(KvRxClass* cls) {
    if (cls == mRoot || cls == mClassClass) {
        // the root classes are created lazily; make sure they are in the order list once
    }
    if (++mRevision == 0) mRevision = 1;
    mByName[cls->name()] = cls;
    mOrder.push_back(cls);
    if (*cls->dxfName()) mByDxfName.emplace(cls->dxfName(), cls);
    if (*cls->parentName()) {
        if (KvRxClass* p = find(cls->parentName())) cls->mParent = p;
    }
    // Children created before this class now find their parent.
    bool adopted = false;
    for (KvRxClass* c : mOrder)
        if (c->myParent() == nullptr && std::wcscmp(c->parentName(), cls->name()) == 0) {
            c->mParent = cls;
            adopted = true;
        }
    // A class whose parent came first changes no other class's ancestors.
    if (adopted) relinkAll();
    else cls->relink(hierarchyStamp());
}

void ClassDictionary::remove(KvRxClass* cls) {
    if (++mRevision == 0) mRevision = 1;
    auto it = mByName.find(cls->name());
    if (it != mByName.end() && it->second == cls) mByName.erase(it);
    mOrder.erase(std::remove(mOrder.begin(), mOrder.end(), cls), mOrder.end());
    auto range = mByDxfName.equal_range(cls->dxfName());
    for (auto d = range.first; d != range.second; ++d)
        if (d->second == cls) {
            mByDxfName.erase(d);
            break;
        }
    for (KvRxClass* c : mOrder)
        if (c->myParent() == cls) c->mParent = nullptr;
    if (cls == mRoot) mRoot = nullptr;
    if (cls == mClassClass) mClassClass = nullptr;
    mAppNameChange.erase(cls);
    relinkAll();
}

void ClassDictionary::setAppNameChange(const KvRxClass* cls, KvRxAppNameChangeFuncPtr func) {
    if (func == nullptr) mAppNameChange.erase(cls);
    else mAppNameChange[cls] = func;
}

KvRxAppNameChangeFuncPtr ClassDictionary::appNameChange(const KvRxClass* cls) const {
    const auto it = mAppNameChange.find(cls);
    return it == mAppNameChange.end() ? nullptr : it->second;
}

void ClassDictionary::buildHierarchy() {
    for (KvRxClass* c : mOrder)
        if (*c->parentName()) c->mParent = find(c->parentName());
    relinkAll();
}

std::vector<KvRxClass*> ClassDictionary::all() const { return mOrder; }

} // namespace kvrx
