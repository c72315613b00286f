/// \file The refurbishment questions of the output.
#include "OutputServices.h"

#include <new>

#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaQuantitiesDb/QzAttrNode.h"

namespace qntout {

int refurbishClassification(ZevaIfRefurbish* service, const KvDbObjectId& object) {
    return service != nullptr ? service->getRefurbishClassification(object, 0) : -1;
}

bool isReusedObject(ZevaIfRefurbish* service, const KvDbObjectId& object) {
    return service != nullptr && service->isReusedObject(object);
}

void wallStyleRefurbishPlies(ZevaIfRefurbish* service, const KvDbObject* style, QzArray<short>& plies) {
    plies.RemoveAll();
    if (service == nullptr || style == nullptr) return;
    KvArray<short> first, second;
    service->getWallStyleRefurbishPlies(style, first, second);
    for (int i = 0; i < first.length(); ++i) plies.Add(first[i]);
}

QzAttrNode* newTextNode(const CString& key, const CString& value, const QzDbObjectId* id) {
    auto* node = new (std::nothrow) QzAttrNode;
    if (node == nullptr) return nullptr;
    try {
        node->set(key, _variant_t(value.GetString()), id != nullptr ? *id : QzDbObjectId());
    } catch (const _com_error&) {
        delete node;
        return nullptr;
    }
    return node;
}

void setTypeKey(QzAttrNode& node, const wchar_t* key) {
    VARIANT empty;
    VariantInit(&empty);
    node.set(key, empty, QzDbObjectId());
}

void keepIfFilled(QzAttrNode& parent, QzAttrNode* child) {
    if (child == nullptr) return;
    if (child->childCount() == 0)
        delete child;
    else
        parent.addChild(child);
}

} // namespace qntout
