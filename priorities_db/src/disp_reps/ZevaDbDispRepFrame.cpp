/// \file What the module's 17 display representations share: run-time classes, construction,
/// filing, names and the constant the host asks of each class.
#include <cwchar>
#include <string>

#include "ZevaBaseDb/ZevaDbDxfFiling.h"
#include "ZevaBaseDb/ZevaDbFiling.h"
#include "ZevaPrioritiesDb/ZevaDbVarsPriorities.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "kvdb/KvDbDwgFiler.h"
#include "qelbase/QelFilingScope.h"
#include "qelbase/QelRmCString.h"

namespace {
constexpr short kFramedVersion = 80;
constexpr unsigned kPlanViewText = 8223, kModelViewText = 8224;

// The version every representation files after its base's fields.
Korv::ErrorStatus writeFrameVersion(KvDbDwgFiler* filer) {
    filer->writeInt16(kFramedVersion);
    return filer->filerStatus();
}

// 301 for a version of a newer release; versions 20 to 29 carried a flag that is dropped.
Korv::ErrorStatus readFrameVersion(KvDbDwgFiler* filer, QelDbDispRep* rep) {
    short version = 0;
    if (Korv::ErrorStatus es = zeva::readFrameworkVersion(filer, version); es != Korv::eOk) return es;
    rep->setQelVersion(version);
    ZevaDbVarsPriorities::migrateVars(rep->database());
    return Korv::eOk;
}

// The view text of the module's resources, kept for the process (the host keeps the pointer).
const wchar_t* viewText(unsigned id) {
    static std::wstring texts[2];
    std::wstring& text = texts[id == kPlanViewText ? 0 : 1];
    if (text.empty()) text = zp::moduleText(id);
    return text.c_str();
}

// The view text in place of the class name the host falls back on (the display system finds
// the module's representations by it); a name set on the object stays.
const wchar_t* defaultName(const QelDbDispRep* rep, const wchar_t* hostName, unsigned id) {
    const wchar_t* text = viewText(id);
    if (*text == L'\0' || hostName == nullptr || rep->isA() == nullptr ||
        std::wcscmp(hostName, rep->isA()->name()) != 0)
        return hostName;
    return text;
}
} // namespace

// Everything but the constructor.
#define ZP_DEFINE_REP_PARTS(CLASS_NAME, CPP_PARENT, PARENT_NAME, VIEW_TEXT, HOST_FLAG)                                 \
    ZP_DEFINE_DB(CLASS_NAME, PARENT_NAME)                                                                              \
    CLASS_NAME::~CLASS_NAME() = default;                                                                               \
    Korv::ErrorStatus CLASS_NAME::dxfInFields(KvDbDxfFiler* filer) {                                                   \
        return zeva::dxfInThroughBase(filer, [&] { return CPP_PARENT::dxfInFields(filer); });                          \
    }                                                                                                                  \
    Korv::ErrorStatus CLASS_NAME::dxfOutFields(KvDbDxfFiler* filer) const {                                            \
        return zeva::dxfOutThroughBase(filer, [&] { return CPP_PARENT::dxfOutFields(filer); });                        \
    }                                                                                                                  \
    const wchar_t* CLASS_NAME::displayName() const { return defaultName(this, CPP_PARENT::displayName(), VIEW_TEXT); } \
    const wchar_t* CLASS_NAME::viewTypeDisplayName() const { return viewText(VIEW_TEXT); }                             \
    bool CLASS_NAME::hostFlagQuery() const { return HOST_FLAG; }

#define ZP_DEFINE_REP(CLASS_NAME, CPP_PARENT, PARENT_NAME, VIEW_TEXT, HOST_FLAG)                                       \
    CLASS_NAME::CLASS_NAME() = default;                                                                                \
    ZP_DEFINE_REP_PARTS(CLASS_NAME, CPP_PARENT, PARENT_NAME, VIEW_TEXT, HOST_FLAG)

// Representations without fields of their own, but for the constructor.
#define ZP_DEFINE_PLAIN_REP_PARTS(CLASS_NAME, CPP_PARENT, PARENT_NAME, VIEW_TEXT, HOST_FLAG)                           \
    ZP_DEFINE_REP_PARTS(CLASS_NAME, CPP_PARENT, PARENT_NAME, VIEW_TEXT, HOST_FLAG)                                     \
    Korv::ErrorStatus CLASS_NAME::dwgOutFields(KvDbDwgFiler* filer) const {                                            \
        if (Korv::ErrorStatus es = CPP_PARENT::dwgOutFields(filer); es != Korv::eOk) return es;                        \
        return writeFrameVersion(filer);                                                                               \
    }                                                                                                                  \
    Korv::ErrorStatus CLASS_NAME::dwgInFields(KvDbDwgFiler* filer) {                                                   \
        Korv::ErrorStatus es = Korv::eOk;                                                                              \
        const QelFilingScope scope(filer, this, desc(), es);                                                           \
        if (es = CPP_PARENT::dwgInFields(filer); es != Korv::eOk) return es;                                           \
        es = readFrameVersion(filer, this);                                                                            \
        return es;                                                                                                     \
    }

#define ZP_DEFINE_PLAIN_REP(CLASS_NAME, CPP_PARENT, PARENT_NAME, VIEW_TEXT, HOST_FLAG)                                 \
    CLASS_NAME::CLASS_NAME() = default;                                                                                \
    ZP_DEFINE_PLAIN_REP_PARTS(CLASS_NAME, CPP_PARENT, PARENT_NAME, VIEW_TEXT, HOST_FLAG)

// The slab and roof-slab body representations start with an empty text in place of the host's
// class name.
#define ZP_DEFINE_PLAIN_REP_WITHOUT_TEXT(CLASS_NAME, CPP_PARENT, PARENT_NAME, VIEW_TEXT, HOST_FLAG)                    \
    CLASS_NAME::CLASS_NAME() { (void)setText(QelRmCString(L"")); }                                                     \
    ZP_DEFINE_PLAIN_REP_PARTS(CLASS_NAME, CPP_PARENT, PARENT_NAME, VIEW_TEXT, HOST_FLAG)

ZP_DEFINE_PLAIN_REP(ZevaDbDispRepDoorPlan, QelDbDispRepDoorPlan, L"QelDbDispRepDoorPlan", kPlanViewText, false)
ZP_DEFINE_PLAIN_REP(ZevaDbDispRepMassElemModel, QelDbDispRepMassElemModel, L"QelDbDispRepMassElemModel", kModelViewText,
                    true)
ZP_DEFINE_PLAIN_REP(ZevaDbDispRepMassElemPlan, QelDbDispRepMassElemSchem, L"QelDbDispRepMassElemSchem", kPlanViewText,
                    true)
ZP_DEFINE_PLAIN_REP(ZevaDbDispRepMassElemPlanX, ZevaDbDispRepMassElemPlan, L"ZevaDbDispRepMassElemPlan", kPlanViewText,
                    true)
ZP_DEFINE_REP(ZevaDbDispRepMemberModel, QelsDbDispRepMemberModel, L"QelsDbDispRepMemberModel", kModelViewText, true)
ZP_DEFINE_PLAIN_REP(ZevaDbDispRepMemberPlan, QelsDbDispRepMemberPlan, L"QelsDbDispRepMemberPlan", kPlanViewText, true)
ZP_DEFINE_PLAIN_REP(ZevaDbDispRepOpening, QelDbDispRepOpening, L"QelDbDispRepOpening", kPlanViewText, false)
ZP_DEFINE_PLAIN_REP(ZevaDbDispRepRoofModel, QelDbDispRepRoofModel, L"QelDbDispRepRoofModel", kModelViewText, true)
ZP_DEFINE_PLAIN_REP(ZevaDbDispRepRoofPlan, QelDbDispRepRoof, L"QelDbDispRepRoof", kPlanViewText, true)
ZP_DEFINE_PLAIN_REP_WITHOUT_TEXT(ZevaDbDispRepRoofSlabModel, QelDbDispRepRoofSlabModel, L"QelDbDispRepRoofSlabModel",
                                 kModelViewText, true)
ZP_DEFINE_PLAIN_REP(ZevaDbDispRepRoofSlabPlan, QelDbDispRepRoofSlabPlan, L"QelDbDispRepRoofSlabPlan", kPlanViewText,
                    true)
ZP_DEFINE_PLAIN_REP_WITHOUT_TEXT(ZevaDbDispRepSlabModel, QelDbDispRepSlabModel, L"QelDbDispRepSlabModel",
                                 kModelViewText, true)
ZP_DEFINE_PLAIN_REP_WITHOUT_TEXT(ZevaDbDispRepSlabPlan, QelDbDispRepSlabPlan, L"QelDbDispRepSlabPlan", kPlanViewText,
                                 true)
ZP_DEFINE_PLAIN_REP(ZevaDbDispRepWallModel, QelDbDispRepWallModel, L"QelDbDispRepWallModel", kModelViewText, true)
ZP_DEFINE_PLAIN_REP(ZevaDbDispRepWallPlan, QelDbDispRepWallPlan, L"QelDbDispRepWallPlan", kPlanViewText, true)
ZP_DEFINE_PLAIN_REP(ZevaDbDispRepWindowAssemblyPlan, QelDbDispRepWindowAssemblyPlan, L"QelDbDispRepWindowAssemblyPlan",
                    kPlanViewText, true)
ZP_DEFINE_PLAIN_REP(ZevaDbDispRepWindowPlan, QelDbDispRepWindowPlan, L"QelDbDispRepWindowPlan", kPlanViewText, false)

// ---- the member model's detail level, filed after the version ----
Korv::ErrorStatus ZevaDbDispRepMemberModel::setDetailLevel(int level) {
    assertWriteEnabled();
    mDetailLevel = level;
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbDispRepMemberModel::copyFrom(const KvRxObject* other) {
    (void)QelsDbDispRepMemberModel::copyFrom(other);
    const auto* source = ZevaDbDispRepMemberModel::cast(other);
    if (source == nullptr) return Korv::eBadInput;
    mDetailLevel = source->mDetailLevel;
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbDispRepMemberModel::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = QelsDbDispRepMemberModel::dwgOutFields(filer); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = writeFrameVersion(filer); es != Korv::eOk) return es;
    filer->writeUInt8(static_cast<Korv::UInt8>(mDetailLevel));
    return filer->filerStatus();
}

Korv::ErrorStatus ZevaDbDispRepMemberModel::dwgInFields(KvDbDwgFiler* filer) {
    Korv::ErrorStatus es = Korv::eOk;
    const QelFilingScope scope(filer, this, desc(), es);
    if (es = QelsDbDispRepMemberModel::dwgInFields(filer); es != Korv::eOk) return es;
    if (es = readFrameVersion(filer, this); es != Korv::eOk) return es;
    if (qelVersion() >= 70) {
        Korv::UInt8 level = 0;
        filer->readUInt8(&level);
        if (es = filer->filerStatus(); es != Korv::eOk) return es;
        mDetailLevel = level;
        return es;
    }
    // Older drawings kept no level: the representation made for 1:50 is known by its name.
    const std::wstring name = displayName() != nullptr ? displayName() : L"";
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, L"1-50") == 0) mDetailLevel = 2;
    return es;
}
