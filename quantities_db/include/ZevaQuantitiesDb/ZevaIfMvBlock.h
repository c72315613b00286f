#pragma once
/// \file The multi-view block adapter: pointed at one host multi-view block with setObject, it answers for it in the
/// quantity take-off. It never opens, closes or owns the object.
#include "ZevaBaseDb/QzAutoPtr.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvbase/ErrorStatus.h"

class KvDbObject;
class KvRxObject;
class QelRmCString;

class ZEVA_QNTDB_API ZevaIfMvBlock {
public:
    virtual ~ZevaIfMvBlock();
    /// The adapter singleton, created on first use.
    static ZevaIfMvBlock* instance();
    /// The object the following calls measure (null: none); kept unchecked.
    void setObject(KvRxObject* object) { mObject = object; }

    // The texts the selection by properties compares. Each works on the object it is
    // given (not the one set), empties the text first and answers 3 for a null object
    // and 46 for one that is not a multi-view block reference.
    /// The name of the reference's definition in the drawing's definition dictionary:
    /// 335 when that dictionary is not there, else the look-up's status.
    [[nodiscard]] virtual Korv::ErrorStatus getStyleName(KvDbObject* object, QelRmCString& text);
    /// The definition's description; the status of opening the definition.
    [[nodiscard]] virtual Korv::ErrorStatus getStyleDescription(KvDbObject* object, QelRmCString& text);
    /// The object's notes (any object): the host's status.
    [[nodiscard]] virtual Korv::ErrorStatus getNotes(KvDbObject* object, QelRmCString& text);

protected:
    ZevaIfMvBlock();
    KvRxObject* mObject = nullptr;

private:
    static QzAutoPtr<ZevaIfMvBlock> mInstance;
};
