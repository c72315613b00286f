#pragma once
/// \file What the output asks of the refurbishment service, in one place: with no
/// service every answer is the "nothing classified" one.
#include "ZevaBaseDb/QzArray.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"

class KvDbObject;
class KvRxClass;
class QzAttrNode;
class QzDbObjectId;
class ZevaIfRefurbish;

namespace qntout {

/// The object's refurbishment classification; -1 without service.
int refurbishClassification(ZevaIfRefurbish* service, const KvDbObjectId& object);
/// Whether the building part is re-used; false without service.
bool isReusedObject(ZevaIfRefurbish* service, const KvDbObjectId& object);
/// The first refurbished-ply list of the style of that name in the working drawing's
/// dictionary of `styleClass` (wall, slab or roof-slab styles); empty without service
/// or when the style cannot be found or opened.
void styleRefurbishPlies(ZevaIfRefurbish* service, KvRxClass* styleClass, const CString& styleName,
                         QzArray<short>& plies);

/// A new node with a text value (`id` may be null: a null identifier); null without memory.
QzAttrNode* newTextNode(const CString& key, const CString& value, const QzDbObjectId* id = nullptr);
/// A new node with a 16-bit value (roof and opening shapes, 2D-element kinds); null without memory.
QzAttrNode* newShortNode(const CString& key, short value, const QzDbObjectId* id = nullptr);
/// Gives the caller's type node its key, an empty value and a null identifier.
void setTypeKey(QzAttrNode& node, const wchar_t* key);
/// Appends `child` to `parent` when it has children, else deletes it.
void keepIfFilled(QzAttrNode& parent, QzAttrNode* child);

} // namespace qntout
