#pragma once
/// \file The tender plug-in's user-interface services, handed to the tender database's
/// service at start-up: the output run, the quantities of the embedding sheets, the
/// applied-materials pages, material quantities and room-surface property sets.
#include <functional>

#include "ZevaBaseDb/ZevaIfDbGaeDbUiInterface.h"
#include "kvbase/export.h"

class KV_EXPORT ZevaIfUiGaeDbUiInterface : public ZevaIfDbGaeDbUiInterface {
public:
    ZevaIfUiGaeDbUiInterface() = default;
    ~ZevaIfUiGaeDbUiInterface() override;

    void runOutput() override;
    void setQuantityData(void* data) override;
    /// Sets the mode; a page for mode 2 (building parts) or 3 (rooms), null otherwise. The
    /// caller owns the page.
    void* createAppliedMaterialsPage(unsigned short mode) override;
    [[nodiscard]] Korv::ErrorStatus getMaterialQuantities(QzQuantitiesData* record, short kind, int index,
                                                          QzArray<double>& quantities, QzArray<double>& costs) override;
    [[nodiscard]] Korv::ErrorStatus getRoomMaterialPropertySets(const QzQntRoomData* room,
                                                                const QzQntSubEntityData* subEntity,
                                                                const QzQntSubAreaData* subArea,
                                                                QzArray<QzPropSetData>& records) override;
    CString getRoomCalculationName() override;

    /// The lists of a layered material: `plyCount` entries, zero but at the material's plies
    /// (numbers from 1; a first number 0 stands for the whole part at index 0), each
    /// `quantity(ply index)` and its cost at `price`. Numbers at or above the count are left out.
    static void spreadOverPlies(const QzArray<int>& plies, int plyCount, double price,
                                const std::function<double(int)>& quantity, QzArray<double>& quantities,
                                QzArray<double>& costs);

    // The same services under the names the quantities side still calls them by.
    void setAppliedMaterialsPage(void* page) override { setQuantityData(page); }
    [[nodiscard]] Korv::ErrorStatus getObjectPropertyData(const KvDbObjectId& id, unsigned short value, int number,
                                                          QzArray<CString>& names, QzArray<CString>& values) override;
    [[nodiscard]] Korv::ErrorStatus getRoomPropertySetData(void* roomId, void* first, void* second,
                                                           void* propertySets) override;
    CString getRoomPageText() override { return getRoomCalculationName(); }
};
