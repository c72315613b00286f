#pragma once
// Services: named objects in the "ServiceDictionary" of the system registry.
// A module registers a service so that other modules can test for it by name;
// the dependency count tells whether someone still relies on it.
#include "kvrx/KvRxObject.h"

class KV_EXPORT KvRxService : public KvRxObject {
public:
    KV_DECLARE_MEMBERS(KvRxService);
    KvRxService();
    ~KvRxService() override;

    KvRxObject* getSysInfo() const { return mSysInfo; }
    void setSysInfo(KvRxObject* info) { mSysInfo = info; }

    void addDependency() { ++mDependents; }
    void removeDependency() {
        if (mDependents > 0) --mDependents;
    }
    bool unloadable() const { return mDependents == 0; }
    int dependencyCount() const { return mDependents; }

private:
    KvRxObject* mSysInfo = nullptr;
    int mDependents = 0;
};

// Creates a service object under `name` in the service dictionary, or returns
// the object already registered there. Null for a null or empty name.
KV_EXPORT KvRxObject* kvrxRegisterService(const wchar_t* name);
// True when the service dictionary holds an entry of that name.
KV_EXPORT bool kvrxServiceIsRegistered(const wchar_t* name);
// Removes and deletes a service created by kvrxRegisterService; false when
// there is none or when other modules still depend on it.
KV_EXPORT bool kvrxUnregisterService(const wchar_t* name);
