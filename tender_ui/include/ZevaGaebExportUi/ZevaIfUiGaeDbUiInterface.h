#pragma once
/// \file The tender plug-in's user-interface services, handed to the tender database's
/// service at start-up: the output run, the quantities of the embedding sheets, the
/// applied-materials pages, material quantities and room-surface property sets.
#include "ZevaBaseDb/ZevaIfDbGaeDbUiInterface.h"
#include "kvbase/export.h"

class KV_EXPORT ZevaIfUiGaeDbUiInterface : public ZevaIfDbGaeDbUiInterface {
public:
    ZevaIfUiGaeDbUiInterface() = default;
    ~ZevaIfUiGaeDbUiInterface() override;

    void runOutput() override;
    void setAppliedMaterialsPage(void* page) override;
    void* createAppliedMaterialsPage(unsigned short mode) override;
    [[nodiscard]] Korv::ErrorStatus getObjectPropertyData(const KvDbObjectId& id, unsigned short value, int number,
                                                          QzArray<CString>& names,
                                                          QzArray<CString>& values) override;
    [[nodiscard]] Korv::ErrorStatus getRoomPropertySetData(void* roomId, void* first, void* second,
                                                           void* propertySets) override;
    CString getRoomPageText() override;
};
