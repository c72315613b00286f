#pragma once
/// \file The multi-view block adapter: pointed at one host multi-view block with setObject, it answers for it in the
/// quantity take-off. It never opens, closes or owns the object.
#include "ZevaQuantitiesDb/QzAutoPtr.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"

class KvRxObject;

class ZEVA_QNTDB_API ZevaIfMvBlock {
public:
    virtual ~ZevaIfMvBlock();
    /// The adapter singleton, created on first use.
    static ZevaIfMvBlock* instance();
    /// The object the following calls measure (null: none); kept unchecked.
    void setObject(KvRxObject* object) { mObject = object; }

protected:
    ZevaIfMvBlock();
    KvRxObject* mObject = nullptr;

private:
    static QzAutoPtr<ZevaIfMvBlock> mInstance;
};
