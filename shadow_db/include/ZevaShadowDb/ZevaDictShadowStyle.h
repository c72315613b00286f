#pragma once
/// \file The shadow-style dictionary "JN_SHADOW_STYLES" of a drawing (a short-lived accessor;
/// the styles live in the drawing).
#include "ZevaShadowDb/ZevaShadowRx.h"
#include "qelbase/QelDict.h"

class ZEVA_SHADOWDB_API ZevaDictShadowStyle : public QelDict {
public:
    KV_DECLARE_MEMBERS(ZevaDictShadowStyle);
    static const wchar_t* dictionaryName() { return L"JN_SHADOW_STYLES"; }
    explicit ZevaDictShadowStyle(KvDbDatabase* db);
    ZevaDictShadowStyle(const ZevaDictShadowStyle&) = default;
    ZevaDictShadowStyle& operator=(const ZevaDictShadowStyle&) = default;
    ~ZevaDictShadowStyle() override;
    /// The standard entry of the drawing's dictionary as the framework reports it; null when
    /// it reports none.
    static KvDbObjectId getStandardStyle(KvDbDatabase* db);
};
