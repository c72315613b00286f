#pragma once
/// \file The utilities service as this module implements it, attached to the run-time class of
/// the settings "ZevaDbVarsUtil": the style import and export of the UI framework makes
/// symbol-line style dictionaries and copies symbol-line styles through it.
#include "ZevaBaseDb/ZevaIfD2Utilities.h"
#include "ZevaUtilDb/ZevaUtilRx.h"

class ZEVA_UTILDB_API ZevaIfD2UtilitiesImp : public ZevaIfD2Utilities {
public:
    ZevaIfD2UtilitiesImp();
    ~ZevaIfD2UtilitiesImp() override;

    /// A new symbol-line style dictionary over `database`, whatever the class; the caller owns it.
    QelDict* createDictStyle(const KvRxClass* styleClass, KvDbDatabase* database) override;
    /// 0 and nothing copied for another dictionary class; 15 when a record is no symbol-line
    /// style; otherwise the source's data and description go to the target (open for write).
    [[nodiscard]] Korv::ErrorStatus copyFromStyle(const KvRxClass* styleClass, QelDbDictRecord* source,
                                                  QelDbDictRecord* target) override;
};
