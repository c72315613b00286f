#pragma once
/// \file The planes manager's message object: the drawing's relation graph reports to it each
/// appended object of a class the manager follows, and it hands the object to its manager.
#include "ZevaPlanesDb/ZevaPlanesRx.h"
#include "kvdb/KvDbObjectId.h"
#include "qelbase/QelMsgObject.h"

class ZEVA_PLANESDB_API JnPlanesMsgObject : public QelMsgObject {
public:
    explicit JnPlanesMsgObject(const KvDbObjectId& managerId) : mManagerId(managerId) {}

    /// Unless notifications are suppressed, opens the manager for read and passes the object
    /// and the event code to its entityAppended; nothing when the manager does not open.
    void onMessage(const KvDbObject* object, int code) override;

    const KvDbObjectId& managerId() const { return mManagerId; }

private:
    KvDbObjectId mManagerId;
};
