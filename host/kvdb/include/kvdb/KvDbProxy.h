#pragma once
/// \file Proxies: objects whose class is unknown to this process, or whose data
/// could not be read, keep their filed data and write it back unchanged.
#include <string>
#include <vector>

#include "kvdb/KvDbObject.h"

struct KvDbProxyData {
    std::wstring className, dxfName, appName;
    int proxyFlags = 0;
    bool isEntity = false;
    /// Why the object is a proxy: 0 unknown class, otherwise the status of the
    /// failed read (50 item of another type, 29 end of data, 301 newer version ...).
    int reason = 0;
    /// The filed items exactly as read.
    std::vector<uint8_t> data;
};

class KV_EXPORT KvDbProxyObject : public KvDbObject {
public:
    KV_DECLARE_MEMBERS(KvDbProxyObject);
    KvDbProxyObject();
    ~KvDbProxyObject() override;
    /// Edits a proxy allows (895: all but cloning).
    int proxyFlags() const {
        assertReadEnabled();
        return mData.proxyFlags;
    }
    const wchar_t* originalClassName() const {
        assertReadEnabled();
        return mData.className.c_str();
    }
    const wchar_t* originalDxfName() const {
        assertReadEnabled();
        return mData.dxfName.c_str();
    }
    const wchar_t* applicationDescription() const {
        assertReadEnabled();
        return mData.appName.c_str();
    }
    const wchar_t* filedClassName() const override { return mData.className.c_str(); }

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

    // Host internals.
    KvDbProxyData& proxyData() { return mData; }
    const KvDbProxyData& proxyData() const { return mData; }

private:
    KvDbProxyData mData;
};
