/// \file The bounding rule of the contour engines.
#include "ZevaQuantitiesDb/QzGeContourEng.h"

#include "ZevaQuantitiesDb/ZevaDbVB.h"
#include "qelarch/QelBoundSpace.h"

bool QzGeContourEng::canBoundSpaces(KvDbObjectId id, const KvArray<KvDbObjectId>* containers) {
    KvDbObject* obj = nullptr;
    if (kvdbOpenObject(obj, id, KvDb::kForRead) != Korv::eOk) return false;
    const bool result = canBoundSpaces(obj, containers);
    obj->close();
    return result;
}

bool QzGeContourEng::canBoundSpaces(const KvDbObject* obj, const KvArray<KvDbObjectId>* containers) {
    if (obj == nullptr) return false;
    const bool none = containers == nullptr || containers->length() == 0;
    if (obj->isA() != ZevaDbVB::desc()) return none ? qelCanBoundSpaces(obj) : qelCanBoundSpaces(obj, *containers);
    // A virtual boundary bounds rooms unless an insert it is seen through forbids it;
    // each insert is asked with the inserts outside it as its own containers.
    if (none) return true;
    KvArray<KvDbObjectId> outer(*containers);
    for (int i = containers->length() - 1; i >= 0; --i) {
        KvDbObject* container = nullptr;
        if (kvdbOpenObject(container, (*containers)[i], KvDb::kForRead) != Korv::eOk) continue;
        outer.removeLast();
        const bool allows = qelCanBoundSpaces(container, outer);
        container->close();
        if (!allows) return false;
    }
    return true;
}
