/// \file The catalogue materials assigned to an object, one of its plies or a room surface:
/// finding them and writing them as positions, priced in phase "D82".
#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaGaebExportDb/JnDbDataCacheObjects.h"
#include "ZevaGaebExportDb/JnDbExtCatalogsManager.h"
#include "ZevaGaebExportUi/GaebUiTexts.h"
#include "ZevaGaebExportUi/JnUiGaebBillOutput.h"
#include "ZevaGaebExportUi/JnUiGaebOutputManager.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "kvbase/transcript.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbObject.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelDbGeo.h"

namespace {

bool gaebBillIsKindOf(const KvDbObjectId& id, const KvRxClass* cls) {
    KvRxClass* own = QzDbUtils::getClass(id);
    return own != nullptr && cls != nullptr && own->isDerivedFrom(cls);
}

} // namespace

template <class Accept>
void JnUiGaebBillOutput::collectCatalogueData(const KvDbObjectId& id, const JnDbMatId& key, Accept accept) {
    JnDbDataCacheObjects& cache = JnDbExtCatalogsManager::instance().objects();
    auto take = [&](JnDbDataCacheObject* object) {
        if (object == nullptr) return;
        for (JnDbDataCacheMaterial* m = object->materials().first(); m != nullptr; m = m->next()) {
            const JnDbExtCatalogData& data = m->mData;
            // The datum's own code goes into the key: it matches on everything else.
            JnDbMatId wanted = key;
            wanted.setCode(data.getCode().GetString());
            if (data.getMatId() == wanted && accept(data)) cataloguePositions.Add(data);
        }
    };
    take(cache.getObject(id));
    if (cataloguePositions.GetSize() > 0) return;
    KvDbObject* object = nullptr;
    if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) return;
    KvDbObjectId style;
    if (auto* geo = QelDbGeo::cast(object)) style = geo->styleId();
    object->close();
    if (!style.isNull()) take(cache.getObject(style));
}

bool JnUiGaebBillOutput::findCataloguePositions(const KvDbObjectId& objectId, int ply) {
    cataloguePositions.RemoveAll();
    JnDbMatId key;
    key.reset();
    key.setApplySrc(1);
    key.setObjectType(QzDbDefinesManager::instance().objectFromKvDbObject(objectId, true));
    const bool plyFilter =
        ply >= 0 && (gaebBillIsKindOf(objectId, QelDbWall::desc()) || gaebBillIsKindOf(objectId, QelDbSlab::desc()) ||
                     gaebBillIsKindOf(objectId, QelDbRoofSlab::desc()));
    collectCatalogueData(objectId, key, [&](const JnDbExtCatalogData& data) {
        if (!plyFilter) return true;
        const QzArray<int>& plies = data.getPlies().getPlies();
        bool hasPly = false, hasWhole = false;
        for (INT_PTR i = 0; i < plies.GetSize(); ++i) {
            hasPly = hasPly || plies[i] == ply;
            hasWhole = hasWhole || plies[i] == 0;
        }
        return hasPly && (ply == 0 || !hasWhole);
    });
    return cataloguePositions.GetSize() > 0;
}

void JnUiGaebBillOutput::reportUnplacedCataloguePositions(const KvDbObjectId& objectId, int plyCount,
                                                          const CString& objectName) {
    cataloguePositions.RemoveAll();
    JnDbMatId key;
    key.reset();
    key.setApplySrc(1);
    key.setObjectType(QzDbDefinesManager::instance().objectFromKvDbObject(objectId, true));
    // The bill places a position on the whole object (ply 0) or on one of the object's plies.
    collectCatalogueData(objectId, key, [&](const JnDbExtCatalogData& data) {
        const QzArray<int>& plies = data.getPlies().getPlies();
        for (INT_PTR i = 0; i < plies.GetSize(); ++i)
            if (plies[i] >= 0 && plies[i] <= plyCount) return false;
        return true;
    });
    for (INT_PTR i = 0; i < cataloguePositions.GetSize(); ++i) {
        CString message;
        message.Format(zeva::gaebui::text(5391).GetString(), cataloguePositions[i].getName().GetString(),
                       objectName.GetString());
        kvutPrintf(L"\n%s", message.GetString());
    }
    cataloguePositions.RemoveAll();
}

bool JnUiGaebBillOutput::findRoomCataloguePositions(const KvDbObjectId& objectA, const KvDbObjectId& objectB, int kind,
                                                    bool automatic, unsigned int quantityId) {
    cataloguePositions.RemoveAll();
    if (currentRoom == nullptr || objectB.isNull()) return false;
    if (objectB.database() != currentRoom->room.getId().database()) return false;
    if (!automatic && objectA.database() != kvdbHostApplicationServices()->workingDatabase()) return false;
    JnDbMatId key;
    key.reset();
    key.setApplySrc(2);
    key.setRoomId(currentRoom->room.getId());
    key.setRoomQntType(kind);
    key.setAutomatic(automatic);
    key.setQntId(quantityId);
    // A slab meeting a roof or a mass element is keyed by the slab's handle.
    if (objectA != objectB && gaebBillIsKindOf(objectA, QelDbSlab::desc()) &&
        (gaebBillIsKindOf(objectB, QelDbRoof::desc()) || gaebBillIsKindOf(objectB, QelDbMassElem::desc())))
        key.setQntId(static_cast<unsigned int>(objectA.handle().low()));
    collectCatalogueData(objectB, key, [](const JnDbExtCatalogData&) { return true; });
    return cataloguePositions.GetSize() > 0;
}

template <class QuantityOf>
void JnUiGaebBillOutput::writeCatalogueSection(int& number, const CString& caption, QuantityOf quantityOf) {
    if (cataloguePositions.GetSize() == 0) return;
    enterSection(partDepth + 1, number++, caption, CString(), true);
    positionNumber = 1;
    const bool priced = settings.phase == L"D82";
    for (INT_PTR i = 0; i < cataloguePositions.GetSize(); ++i) {
        const JnDbExtCatalogData material = cataloguePositions[i];
        const double quantity = material.getFormula().IsEmpty() ? material.getQuantity() : quantityOf(material);
        if (!material.getFormula().IsEmpty()) noteFormulaFailure(material, caption);
        CString longText;
        if (!material.getDescription().IsEmpty())
            longText = zeva::gaebui::dbText(1013) + L":\n" + material.getDescription();
        double unitPrice = 0.0, totalPrice = 0.0;
        if (priced) {
            // The total multiplies quantity and price each rounded to three decimals.
            unitPrice = material.getPrice();
            const double q = JnUiGaebOutputManager::roundToInt(quantity * 1000.0);
            const double p = JnUiGaebOutputManager::roundToInt(unitPrice * 1000.0);
            totalPrice = ((q * 0.001) * p) * 0.001;
        }
        placePosition(JnDbGAEBxmlItemData(material.getName(), quantity, material.getQuantityUnit(), longText, unitPrice,
                                          totalPrice),
                      1, false);
    }
    leaveSection(partDepth + 1, true);
}

void JnUiGaebBillOutput::writeCataloguePositions(int& number, CString caption, const QzQuantitiesData* record,
                                                 int component) {
    caption.Replace(zeva::gaebui::text(5262).GetString(), zeva::gaebui::text(5242).GetString());
    JnUiGaebOutputManager* output = JnUiGaebOutputManager::instance();
    writeCatalogueSection(number, caption, [&](const JnDbExtCatalogData& material) {
        return output->computeMaterialQuantity(&material, record, kindCode, component);
    });
}

void JnUiGaebBillOutput::writeRoomCataloguePositions(int& number, CString caption, const QzQuantitiesData* record,
                                                     const QzQntSubEntityData* part) {
    JnUiGaebOutputManager* output = JnUiGaebOutputManager::instance();
    writeCatalogueSection(number, zeva::gaebui::text(5242) + caption, [&](const JnDbExtCatalogData& material) {
        return output->computeRoomMaterialQuantity(&material, record, part);
    });
}
