/// \file The version head of the feature modules' persistent classes.
#include "ZevaBaseDb/ZevaDbFiling.h"

#include "kvdb/KvDbDwgFiler.h"

namespace zeva {

Korv::ErrorStatus writeVersions(KvDbDwgFiler* filer, short objectVersion) {
    filer->writeInt16(kFrameworkVersion);
    return filer->writeInt16(objectVersion);
}

Korv::ErrorStatus readFrameworkVersion(KvDbDwgFiler* filer, short& frameworkVersion) {
    frameworkVersion = 0;
    if (Korv::ErrorStatus es = filer->readInt16(&frameworkVersion); es != Korv::eOk) return es;
    if (frameworkVersion > kFrameworkVersion) return Korv::eNewerVersion;
    if (frameworkVersion >= 20 && frameworkVersion <= 29) {
        bool dropped = false;
        filer->readBool(&dropped);
    }
    return filer->filerStatus();
}

Korv::ErrorStatus readVersions(KvDbDwgFiler* filer, short& frameworkVersion, short& objectVersion,
                               short currentVersion) {
    objectVersion = 0;
    if (Korv::ErrorStatus es = readFrameworkVersion(filer, frameworkVersion); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = filer->readInt16(&objectVersion); es != Korv::eOk) return es;
    if (objectVersion > currentVersion) return Korv::eNewerVersion;
    return filer->filerStatus();
}

} // namespace zeva
