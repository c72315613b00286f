/// \file The conversion job record and the class lists of the explode.
#include "ZevaUtilUi/ZevaUiConversionJob.h"

#include "kvrx/KvRxObject.h"

namespace {

std::vector<std::wstring> gCopied;
std::vector<std::wstring> gDimensions;

// The host's name of the class, the given name when the host knows none.
std::wstring hostName(const wchar_t* name) {
    KvRxClass* cls = kvrxFindKvRxClass(name);
    return cls != nullptr && cls->name() != nullptr ? std::wstring(cls->name()) : std::wstring(name);
}

} // namespace

ZevaUiConversionJob::ZevaUiConversionJob(int mode) {
    settings.mode = mode;
    settings.saveFormat = 64;
}

ZevaUiConversionJob::~ZevaUiConversionJob() = default;

void ZevaUiConversionJob::resetClassSets() {
    gCopied.clear();
    gDimensions.clear();
    // KvDbRegion is listed twice: one removal leaves it copied.
    for (const wchar_t* name : {L"KvDbFace",         L"KvDbCircle",     L"KvDbEllipse",
                                L"KvDbArc",          L"KvDbHatch",      L"KvDbLine",
                                L"KvDbPolyline",     L"KvDbRay",        L"KvDbXline",
                                L"KvDbText",         L"KvDbMText",      L"KvDbBlockReference",
                                L"KvDb3dSolid",      L"KvDbSolid",      L"KvDbRegion",
                                L"KvDbPoint",        L"KvDb2dPolyline", L"KvDb3dPolyline",
                                L"KvDbSpline",       L"KvDbBody",       L"KvDbRegion",
                                L"KvDbViewport",     L"KvDbShape",      L"KvDbPolyFaceMesh",
                                L"KvDbPolygonMesh",  L"KvDbAttribute",  L"KvDbAttributeDefinition",
                                L"KvDbMInsertBlock", L"KvDbImage",      L"KvDbMline",
                                L"KvDbTrace",        L"KvDbLeader",     L"KvDbFcf",
                                L"KvDbOle2Frame"})
        gCopied.push_back(hostName(name));
    for (const wchar_t* name : {L"KvDbRasterImage", L"KvDbRasterImageDef"})
        if (KvRxClass* cls = kvrxFindKvRxClass(name); cls != nullptr && cls->name() != nullptr)
            gCopied.push_back(cls->name());
    for (const wchar_t* name :
         {L"KvDb2LineAngularDimension", L"KvDb3PointAngularDimension", L"KvDbAlignedDimension",
          L"KvDbDiametricDimension", L"KvDbOrdinateDimension", L"KvDbRadialDimension", L"KvDbRotatedDimension"})
        gDimensions.push_back(hostName(name));
}

void ZevaUiConversionJob::removeCopiedClass(const wchar_t* className) {
    if (className == nullptr) return;
    for (auto it = gCopied.begin(); it != gCopied.end(); ++it)
        if (*it == className) {
            gCopied.erase(it);
            return;
        }
}

bool ZevaUiConversionJob::isCopiedClass(const wchar_t* className, bool countDimensions) {
    if (className == nullptr) return false;
    for (const std::wstring& name : gCopied)
        if (name == className) return true;
    if (countDimensions)
        for (const std::wstring& name : gDimensions)
            if (name == className) return true;
    return false;
}

const std::vector<std::wstring>& ZevaUiConversionJob::copiedClasses() { return gCopied; }
const std::vector<std::wstring>& ZevaUiConversionJob::dimensionClasses() { return gDimensions; }

void ZevaUiConversionJob::clearClassSets() {
    gCopied.clear();
    gDimensions.clear();
}
