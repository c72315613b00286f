#pragma once
/// \file The tender service: the dictionaries and style copies of the material styles
/// and selections, and the user-interface services the tender-export plug-in hands over.
#include "ZevaBaseDb/ZevaIfGaebExport.h"
#include "ZevaGaebExportDb/ZevaGaebExportDbApi.h"

class ZEVA_GAEBDB_API ZevaIfGaebExportImp : public ZevaIfGaebExport {
public:
    ZevaIfGaebExportImp() = default;
    /// Frees the held user-interface services.
    ~ZevaIfGaebExportImp() override;

    QelDict* createDictStyle(const KvRxClass* styleClass, KvDbDatabase* database) override;
    [[nodiscard]] Korv::ErrorStatus copyFromStyle(const KvRxClass* styleClass, QelDbDictRecord* source,
                                                  QelDbDictRecord* target) override;
    void setUiInterface(ZevaIfDbGaeDbUiInterface* ui) override;
    void runOutput() override;
    void setAppliedMaterialsPage(void* page) override;
    void* createAppliedMaterialsPage(unsigned short mode) override;
    [[nodiscard]] Korv::ErrorStatus getObjectPropertyData(const KvDbObjectId& id, unsigned short value, int number,
                                                          QzArray<CString>& names, QzArray<CString>& values) override;
    [[nodiscard]] Korv::ErrorStatus getRoomPropertySetData(void* roomId, void* first, void* second,
                                                           void* propertySets) override;
    CString getRoomPageText() override;
    /// The user-interface services' material quantities; 3 without them.
    [[nodiscard]] Korv::ErrorStatus calculateWorkPosition(QzQuantitiesData* record, short type, int index,
                                                          QzArray<double>& quantities,
                                                          QzArray<double>& amounts) override;
    /// The user-interface services' room-surface property sets; 3 without them.
    [[nodiscard]] Korv::ErrorStatus getRoomSurfacePropSets(const QzQntRoomData* room,
                                                           const QzQntSubEntityData& subEntity,
                                                           const QzQntSubAreaData* subArea,
                                                           QzArray<QzPropSetData>& sets) override;
    /// The room calculation of the user-interface services; empty without them.
    CString getRoomCalculationName() override;
    bool isRoomModelPropertySetDef(QelDbPropertySetDef* definition) override;
    bool isWorkPositionDefinition(QelDbPropertySetDef* definition) override;
    [[nodiscard]] Korv::ErrorStatus addForUpdateEntityMaterialPlies(const KvDbObjectId& id) override;
    [[nodiscard]] Korv::ErrorStatus updateEntitiesMaterialPlies(bool second) override;

    ZevaIfDbGaeDbUiInterface* uiInterface() const { return mUi; }

private:
    ZevaIfDbGaeDbUiInterface* mUi = nullptr;
};
