#pragma once
/// \file The field text: a multiline text whose drawing and project fields are filled in when
/// it is drawn. This stage registers the class (its fields follow with its drawing and filing).
#include "ZevaUtilDb/ZevaUtilRx.h"
#include "kvdb/KvDbEntities.h"

class ZEVA_UTILDB_API ZevaDbMText : public KvDbMText {
public:
    ZU_DECLARE_MEMBERS(ZevaDbMText);
    ZevaDbMText();
    ~ZevaDbMText() override;
};
