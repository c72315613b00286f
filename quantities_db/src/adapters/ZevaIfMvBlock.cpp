// The multi-view block adapter: the texts of a multi-view block reference.
#include "ZevaQuantitiesDb/ZevaIfMvBlock.h"

#include "QzAdapterMeasure.h"
#include "qelarch/QelDbMvBlock.h"
#include "qelbase/QelRmCString.h"

namespace {
// The reference behind an object: 3 null, 46 another kind.
Korv::ErrorStatus asReference(KvDbObject* object, const QelDbMvBlockRef*& ref) {
    ref = nullptr;
    if (object == nullptr) return Korv::eBadInput;
    ref = QelDbMvBlockRef::cast(object);
    return ref != nullptr ? Korv::eOk : Korv::eWrongClass;
}
} // namespace

Korv::ErrorStatus ZevaIfMvBlock::getStyleName(KvDbObject* object, QelRmCString& text) {
    text = L"";
    const QelDbMvBlockRef* ref = nullptr;
    if (Korv::ErrorStatus es = asReference(object, ref); es != Korv::eOk) return es;
    // Unlike the wall adapter, a failed look-up is reported.
    return qzadapters::styleNameOf(ref->database(), QelDbMvBlockDef::desc(), ref->definitionId(), text);
}

Korv::ErrorStatus ZevaIfMvBlock::getStyleDescription(KvDbObject* object, QelRmCString& text) {
    text = L"";
    const QelDbMvBlockRef* ref = nullptr;
    if (Korv::ErrorStatus es = asReference(object, ref); es != Korv::eOk) return es;
    return qzadapters::styleDescriptionOf(ref->definitionId(), text);
}

Korv::ErrorStatus ZevaIfMvBlock::getNotes(KvDbObject* object, QelRmCString& text) {
    return qzadapters::notesOf(object, text);
}
