#pragma once
/// \file The stair adapter: pointed at one host stair with setObject, it answers for it in the
/// quantity take-off. It never opens, closes or owns the object.
#include "ZevaQuantitiesDb/QzAutoPtr.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"

class KvRxObject;

class ZEVA_QNTDB_API ZevaIfStair {
public:
    virtual ~ZevaIfStair();
    /// The adapter singleton, created on first use.
    static ZevaIfStair* instance();
    /// The object the following calls measure (null: none); kept unchecked.
    void setObject(KvRxObject* object) { mObject = object; }

protected:
    ZevaIfStair();
    KvRxObject* mObject = nullptr;

private:
    static QzAutoPtr<ZevaIfStair> mInstance;
};
