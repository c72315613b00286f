#pragma once
/// \file The version group that opens an entity's own DXF data, shared by the module's entities.
#include "kvbase/ErrorStatus.h"
#include "kvdb/KvDbDxfFiler.h"

namespace zu {
/// Reads the version group (170) at the start of the subclass's data: `version` its value, 0 when
/// the data opens with another group, which is left for the next read. eNewerVersion for a
/// version above `newest` (data of a later release, not to be read), else eOk.
inline Korv::ErrorStatus dxfInVersionGroup(KvDbDxfFiler* f, long long newest, long long& version) {
    version = 0;
    KvDbDxfFiler::Item item;
    if (f->readItem(item) != Korv::eOk) return Korv::eOk;
    if (item.first != 170) {
        f->pushBackItem();
        return Korv::eOk;
    }
    version = f->toInt(item.second);
    return version > newest ? Korv::eNewerVersion : Korv::eOk;
}
} // namespace zu
