#pragma once
/// \file The railing adapter: pointed at one host railing with setObject, it answers for it in the
/// quantity take-off. It never opens, closes or owns the object.
#include "ZevaQuantitiesDb/QzAutoPtr.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"

class KvRxObject;

class ZEVA_QNTDB_API ZevaIfRailing {
public:
    virtual ~ZevaIfRailing();
    /// The adapter singleton, created on first use.
    static ZevaIfRailing* instance();
    /// The object the following calls measure (null: none); kept unchecked.
    void setObject(KvRxObject* object) { mObject = object; }

protected:
    ZevaIfRailing();
    KvRxObject* mObject = nullptr;

private:
    static QzAutoPtr<ZevaIfRailing> mInstance;
};
