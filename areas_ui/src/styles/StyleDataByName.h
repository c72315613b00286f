#pragma once
/// \file Reading and writing a style's description and free attributes by the
/// style's name in the working drawing, for the style kinds whose sheets edit
/// them (area rooms, room groups). A kind names its dictionary, style record,
/// data record, database manager and the object class whose display
/// properties the style carries.
#include <memory>

#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/ZevaDbStatus.h"
#include "ZevaQuantitiesDb/JnDbAreaDisplayManagers.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbObject.h"

namespace areasui {

// The display properties edited on the page so far go into the style.
inline void storeEditedDisplay(KvRxClass* objectClass, KvDbObject*& style) {
    QzDbDispPropsManager& display = JnDbAreaDisplayOperations::baseInstance();
    (void)display.saveCurrentContent();
    (void)display.applyToStyle(objectClass, style, false);
}

/// Fills description and free attributes of the style named in `data`; false
/// (the record unchanged) for an empty name, no dictionary, an unknown name or
/// a style that does not open or whose record could not be read.
template <class Kind>
bool readStyleByName(typename Kind::Data& data) {
    if (data.name.IsEmpty()) return false;
    typename Kind::Dict dict(kvdbHostApplicationServices()->workingDatabase());
    if (!dict.isUsable()) return false;
    KvDbObjectId id;
    if (dict.getIdExact(data.name.GetString(), id) != Korv::eOk || id.isNull()) return false;
    typename Kind::Style* style = nullptr;
    if (Kind::open(style, id, KvDb::kForRead) != Korv::eOk) return false;
    const bool read = zeva::unlessMissing(Kind::manager().getStyleData(style, data)) == Korv::eOk;
    style->close();
    return read;
}

/// Writes description and free attributes into the style named in `data`
/// (also as its dictionary description) with the display properties edited so
/// far; a missing style is made and filed. False for an empty name, no
/// dictionary, a style that does not open, or one the dictionary refuses (the
/// new style is then deleted and the drawing stays as it was).
template <class Kind>
bool writeStyleByName(const typename Kind::Data& data) {
    if (data.name.IsEmpty()) return false;
    typename Kind::Dict dict(kvdbHostApplicationServices()->workingDatabase());
    if (!dict.isUsable()) return false;
    KvDbObjectId id;
    const Korv::ErrorStatus found = dict.getIdExact(data.name.GetString(), id);
    if (found == Korv::eOk) {
        typename Kind::Style* style = nullptr;
        if (Kind::open(style, id, KvDb::kForWrite) != Korv::eOk) return false;
        (void)Kind::manager().setStyleData(style, data);
        (void)style->setDescription(data.description.GetString());
        KvDbObject* object = style;
        storeEditedDisplay(Kind::objectClass(), object);
        if (object != nullptr) object->close();
        return true;
    }
    if (found != Korv::eKeyAbsent) return false;
    typename Kind::Style* created = nullptr;
    const Korv::ErrorStatus made = Kind::manager().newStyle(data, created);
    std::unique_ptr<typename Kind::Style> style(created);
    if (made != Korv::eOk || style == nullptr) return false;
    (void)style->setDescription(data.description.GetString());
    if (dict.addNewRecord(data.name.GetString(), style.get(), id) != Korv::eOk) return false;
    style.release(); // filed and closed by the dictionary
    typename Kind::Style* filed = nullptr;
    if (Kind::open(filed, id, KvDb::kForWrite) != Korv::eOk) return true;
    KvDbObject* object = filed;
    storeEditedDisplay(Kind::objectClass(), object);
    if (object != nullptr) object->close();
    return true;
}

} // namespace areasui
