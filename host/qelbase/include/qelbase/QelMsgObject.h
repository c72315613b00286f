#pragma once
/// \file The framework's message object: a handler the object-relation graph of a drawing
/// (QelObjRelGraph::addMsgObject) tells of each object of a registered class appended to the
/// drawing, with an event code: 5 when the object is appended while a command runs, 1 otherwise.
/// A message object takes itself out of every graph when it is destroyed.
#include "kvbase/ErrorStatus.h"

class KvDbObject;

class KV_EXPORT QelMsgObject {
public:
    enum Event { kAppended = 1, kAppendedInCommand = 5 };

    QelMsgObject() = default;
    virtual ~QelMsgObject();
    QelMsgObject(const QelMsgObject&) = delete;
    QelMsgObject& operator=(const QelMsgObject&) = delete;

    /// The object as the drawing holds it during the call (an appended object is open for
    /// write) and the event code.
    virtual void onMessage(const KvDbObject* object, int code) = 0;
};
