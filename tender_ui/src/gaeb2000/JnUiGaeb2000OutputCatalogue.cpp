/// \file The positions of the catalogue materials assigned to an object or one of its plies.
#include "ZevaGaebExportUi/GaebUiTexts.h"
#include "ZevaGaebExportUi/JnUiGaeb2000Output.h"
#include "ZevaGaebExportUi/JnUiGaebOutputManager.h"

void JnUiGaeb2000Output::writeCataloguePositions(int& number, CString caption, const QzQuantitiesData* record,
                                                 int plyIndex_) {
    if (cataloguePositions.GetSize() == 0) return;
    caption.Replace(zeva::gaebui::text(5262).GetString(), zeva::gaebui::text(5242).GetString());
    const int n = number++;
    subAreaOz = objectOz + JnUiGaebOutputManager::formatOutlineNumber(n, 2);
    beginSection(subAreaOz, caption, CString());
    positionNumber = 1;
    JnUiGaebOutputManager* output = JnUiGaebOutputManager::instance();
    const bool priced = settings.phase == L"D82";
    for (INT_PTR i = 0; i < cataloguePositions.GetSize(); ++i) {
        const JnDbExtCatalogData material = cataloguePositions[i];
        double quantity = material.getQuantity();
        if (!material.getFormula().IsEmpty()) quantity = output->computeMaterialQuantity(&material, record, kindCode, plyIndex_);
        CString longText;
        if (!material.getDescription().IsEmpty())
            longText = zeva::gaebui::dbText(1013) + L":\n" + material.getDescription();
        double unitPrice = 0.0, totalPrice = 0.0;
        if (priced) {
            unitPrice = material.getPrice();
            const double q = JnUiGaebOutputManager::roundToInt(quantity * 1000.0);
            const double p = JnUiGaebOutputManager::roundToInt(unitPrice * 1000.0);
            totalPrice = ((q * 0.001) * p) * 0.001;
        }
        writePosition(JnDbGAEBxmlItemData(material.getName(), quantity, material.getQuantityUnit(), longText, unitPrice,
                                          totalPrice),
                      1, false);
    }
    put(L"\r\n       #end[LVBereich]");
}
