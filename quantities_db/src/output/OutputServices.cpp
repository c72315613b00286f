/// \file The refurbishment questions of the output.
#include "OutputServices.h"

#include <new>

#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaQuantitiesDb/QzAttrNode.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbStyles.h"
#include "qelbase/QelDict.h"

namespace qntout {

int refurbishClassification(ZevaIfRefurbish* service, const KvDbObjectId& object) {
    return service != nullptr ? service->getRefurbishClassification(object, 0) : -1;
}

bool isReusedObject(ZevaIfRefurbish* service, const KvDbObjectId& object) {
    return service != nullptr && service->isReusedObject(object);
}

void styleRefurbishPlies(ZevaIfRefurbish* service, KvRxClass* styleClass, const CString& styleName,
                         QzArray<short>& plies) {
    plies.RemoveAll();
    if (service == nullptr) return;
    QelDict dict(qelarch::styleDictionaryName(styleClass), styleClass,
                 kvdbHostApplicationServices()->workingDatabase());
    const KvDbObjectId id = dict.isUsable() ? dict.getAt(styleName.GetString()) : KvDbObjectId();
    KvDbObject* style = nullptr;
    if (id.isNull() || kvdbOpenObject(style, id, KvDb::kForRead) != Korv::eOk) return;
    KvArray<short> first, second;
    if (styleClass == QelDbWallStyle::desc()) service->getWallStyleRefurbishPlies(style, first, second);
    else service->getStyleRefurbishPlies(style, first, second);
    style->close();
    for (int i = 0; i < first.length(); ++i) plies.Add(first[i]);
}

namespace {
QzAttrNode* newNode(const CString& key, const VARIANT& value, const QzDbObjectId* id) {
    auto* node = new (std::nothrow) QzAttrNode;
    if (node == nullptr) return nullptr;
    try {
        node->set(key, value, id != nullptr ? *id : QzDbObjectId());
    } catch (const _com_error&) {
        delete node;
        return nullptr;
    }
    return node;
}
} // namespace

QzAttrNode* newTextNode(const CString& key, const CString& value, const QzDbObjectId* id) {
    try {
        return newNode(key, _variant_t(value.GetString()), id);
    } catch (const _com_error&) {
        return nullptr;
    }
}

QzAttrNode* newShortNode(const CString& key, short value, const QzDbObjectId* id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I2;
    v.iVal = value;
    return newNode(key, v, id);
}

void setTypeKey(QzAttrNode& node, const wchar_t* key) {
    VARIANT empty;
    VariantInit(&empty);
    node.set(key, empty, QzDbObjectId());
}

void keepIfFilled(QzAttrNode& parent, QzAttrNode* child) {
    if (child == nullptr) return;
    if (child->childCount() == 0) delete child;
    else parent.addChild(child);
}

} // namespace qntout
