#pragma once
/// \file The room quantities sheet: the main page (1017), the selection page
/// (1010), the range page (1011), the quantities page (1012) and, with the
/// tender export loaded, its applied-materials page. The sheet does the work
/// its pages forward: the calculation run (button 1069) and the output run
/// (button 1071) as workbook, exchange file, XML or tender hand-over.
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "kvbase/export.h"

class JnUiRoomQntMainPage;
class JnUiRoomQntQuantitiesPage;
class JnUiRoomQntRangePage;
class JnUiRoomQntSelectionPage;

class KV_EXPORT JnUiRoomQntPropSheet : public QzUiPropertySheet {
public:
    JnUiRoomQntPropSheet(CWnd* parent, UINT selectPage, UINT compositeId);
    /// Clears the drawing's area-changed flags, switches the body caches off and
    /// tells the tender export that the page's record is gone.
    ~JnUiRoomQntPropSheet() override;

    BOOL OnInitDialog() override;
    /// The title, then the selection counts onto the main page.
    bool initialize() override;
    /// On OK: the result grid's column widths.
    bool saveDialogSettings() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

    bool isCalculated() const { return mCalculated; }
    void setCalculated(bool calculated) { mCalculated = calculated; }
    bool allRoomsSelected() const { return mAllRoomsSelected; }
    void setAllRoomsSelected(bool all) { mAllRoomsSelected = all; }

    /// Direction 0 appends the room entries, then the room-group entries; 1
    /// puts the entries into the page by their kind; false for another
    /// direction or without the selection page.
    bool exchangeSelection(int direction, QzArray<JnDbQntRoomCalculationData::QzQntRoomSelectionData>& entries);
    /// A copy of the quantities page's take-off; false without that page.
    bool getQuantitiesCalculationData(JnDbQntRoomCalculationData& data) const;

    void markChangedRoomCalculations();
    void refreshPages();
    void loadMainPageCalculation();
    void saveMainPageCalculation();
    void updateSelectionCounts();
    void calculate();
    void writeOutput();
    /// The exchange file of the quantities page's take-off; false when cancelled.
    bool exportXsaFile();
    void writeXmlOutput();
    void handOverToTenderExport();
    /// Disables the output, empties the quantities page's take-off and tells the
    /// tender export that there is none.
    void clearResults();
    void clearAreaChangedFlags();
    /// true: the range page's combo takes the main page's range; false: both refill.
    void syncRangeCombos(bool fromMainPage);
    bool removeDeletedRange();

    JnUiRoomQntMainPage* mainPage() const;
    JnUiRoomQntSelectionPage* selectionPage() const;
    JnUiRoomQntRangePage* rangePage() const;
    JnUiRoomQntQuantitiesPage* quantitiesPage() const;

    // The pages, attached to the value binding; false (page not added) when the attach fails.
    bool addMainPage();
    bool addSelectionPage();
    bool addRangePage();
    bool addQuantitiesPage();
    /// The tender export's applied-materials page for rooms; false without that plug-in.
    bool addGaebMaterialsPage();

private:
    bool addBoundPage(QzUiPropertyPage* page);
    void handRecordToTender(void* record);

    bool mCalculated = false;
    bool mAllRoomsSelected = true;
    bool mRecordHandedOver = false;
    QzUiPropertyPage* mTenderPage = nullptr;
};
