/// \file The filing frame of the tender export's filed classes.
#include "ZevaGaebExportDb/ZgPersistent.h"

#include "kvdb/KvDbDwgFiler.h"

namespace zg {

Korv::ErrorStatus writeFrame(KvDbDwgFiler* filer, short dataVersion) {
    filer->writeInt16(kClassVersion);
    if (Korv::ErrorStatus es = filer->writeInt16(dataVersion); es != Korv::eOk) return es;
    return filer->filerStatus();
}

Korv::ErrorStatus readFrame(KvDbDwgFiler* filer, short& classVersion, short& dataVersion, short currentData) {
    classVersion = 0;
    dataVersion = 0;
    Korv::Int16 v = 0;
    if (Korv::ErrorStatus es = filer->readInt16(&v); es != Korv::eOk) return es;
    classVersion = v;
    if (classVersion > kClassVersion) return Korv::eNewerVersion;
    if (classVersion >= 20 && classVersion <= 29) {
        // Those framework versions filed a switch of their own, no longer used.
        bool dropped = false;
        if (Korv::ErrorStatus es = filer->readBool(&dropped); es != Korv::eOk) return es;
    }
    if (Korv::ErrorStatus es = filer->readInt16(&v); es != Korv::eOk) return es;
    dataVersion = v;
    if (dataVersion > currentData) return Korv::eNewerVersion;
    return Korv::eOk;
}

} // namespace zg
