#pragma once
// The process-wide class dictionary behind "ClassDictionary".
#include <map>
#include <string>
#include <vector>

#include "kvrx/KvRxAppNameChange.h"
#include "kvrx/KvRxObject.h"

namespace kvrx {

struct CaseInsensitiveLess {
    bool operator()(const std::wstring& a, const std::wstring& b) const;
};

class ClassDictionary {
public:
    KvRxClass* find(const wchar_t* name) const;
    KvRxClass* findByDxfName(const wchar_t* dxfName) const;
    void add(KvRxClass* cls);
    void remove(KvRxClass* cls);
    void buildHierarchy();
    // Every registered class takes its parents into its line of ancestors.
    void relinkAll();
    unsigned long revision() const { return mRevision; }
    std::vector<KvRxClass*> all() const;
    KvRxClass* rootObjectClass();
    KvRxClass* rootClassClass();
    void setAppNameChange(const KvRxClass* cls, KvRxAppNameChangeFuncPtr func);
    KvRxAppNameChangeFuncPtr appNameChange(const KvRxClass* cls) const;

private:
    // Class names are case-sensitive in the host; insertion order is kept for
    // deterministic listings.
    std::map<std::wstring, KvRxClass*, std::less<>> mByName;
    // DXF names are matched ignoring case; classes sharing one keep their insertion order,
    // so the first registered still answers (a miss no longer walks every class).
    std::multimap<std::wstring, KvRxClass*, CaseInsensitiveLess> mByDxfName;
    std::vector<KvRxClass*> mOrder;
    // The application-name change callbacks of the classes that gave one.
    std::map<const KvRxClass*, KvRxAppNameChangeFuncPtr> mAppNameChange;
    KvRxClass* mRoot = nullptr;
    KvRxClass* mClassClass = nullptr;
    unsigned long mRevision = 1;
};

KV_EXPORT ClassDictionary& classDictionary();

// The stamp of the class hierarchy: it moves on with every change of a
// class's parent, after which lines of ancestors taken before are not used.
unsigned long hierarchyStamp();
void hierarchyChanged();

} // namespace kvrx
