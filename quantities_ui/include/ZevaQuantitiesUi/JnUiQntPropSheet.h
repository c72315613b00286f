#pragma once
/// \file The building-part quantities sheet: its pages (main, selection
/// criteria or picked parts, range, quantities and, with the tender export,
/// the applied materials), its placement, the body caches it keeps on while it
/// exists, the results-valid state, and the handling of what its pages forward:
/// load of a stored calculation into the grid and the take-off run (workbook,
/// exchange file, XML or tender hand-over).
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "ZevaQuantitiesUi/JnUiBPQOutput.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"

class JnUiBPQMainPage;
class JnUiBPQRangePage;
class JnUiBPQSelCritPage;
class JnUiBPQSelGraphPage;
class JnUiBPQuantitiesPage;
class JnUiBPQQuantitiesGrid;
class ZevaIfGaebExport;

class KV_EXPORT JnUiQntPropSheet : public QzUiPropertySheet {
public:
    /// One per range column (`QzRangeBpType`).
    static constexpr int kTypeCount = 22;
    /// The type of an entity that cannot be opened: the slot after the range columns, so it
    /// counts in none of them.
    static constexpr int kNoType = kTypeCount;

    /// Switches the calculation's body caches on and adds the pages (both
    /// selection pages; `initialize` keeps the one of the chosen mode).
    JnUiQntPropSheet(CWnd* parent, UINT selectPage, UINT compositeFlag);
    /// Withdraws the grid's records from the tender export and switches the body caches off.
    ~JnUiQntPropSheet() override;

    BOOL OnInitDialog() override;
    unsigned getHelpId() override { return 1015 + 20000; }
    /// Results invalid, the selection page of the chosen mode only, the main
    /// page's range chosen in the range group, the title.
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    /// OK: writes the grid's records back to the chosen calculation; only when
    /// that succeeds the grid's column widths are stored. A failed write-back is
    /// told to the user (the sheet closes all the same); false then.
    bool saveDialogSettings() override;

    /// The pages by their ids; null when the sheet does not have it now.
    JnUiBPQMainPage* mainPage() const;
    JnUiBPQSelCritPage* selCritPage() const;
    JnUiBPQSelGraphPage* graphicSelectionPage() const;
    JnUiBPQSelGraphPage* selGraphPage() const { return graphicSelectionPage(); }
    JnUiBPQRangePage* rangePage() const;
    JnUiBPQuantitiesPage* quantitiesPage() const;
    JnUiBPQQuantitiesGrid* quantitiesGrid() const;

    /// Re-creates the selection page of the mode chosen on the main page and the
    /// pages after it; nothing when the shown selection page fits the mode.
    void rebuildPages();

    /// A copy of the quantities grid's records (empty without the grid).
    QzArray<QzQntEntityData> results() const;
    /// Loads the entity records of the chosen calculation into the grid, hands
    /// the grid's records to the tender export and makes the results valid.
    void loadCalculationEntities();
    /// Writes the grid's records back and produces the output the main page chose.
    void runTakeOff();
    /// The workbook run with `templatePath`.
    void runWorkbook(const CString& templatePath);
    /// Shows the grid's current entity in the drawing (the sheet hidden meanwhile).
    void showCurrentEntity();
    /// The XML output of the quantities grid's records: asks for the file,
    /// proposing `proposedXmlPath`, and hands the records to the quantities XML
    /// writer, which reports its own failures. Cancel writes nothing.
    void writeXmlOutput();
    /// The drawing's name with "_btm.xml" in the "XMLPath" folder of the area
    /// evaluation's settings, below the parent of the application folder.
    static CString proposedXmlPath();
    /// Runs the tender export when its service and its plug-in are there.
    void handOverToTenderExport();

    /// The results-valid flag and the controls that depend on it.
    bool resultsValid() const { return mResultsValid; }
    void setResultsValid(bool valid);
    void enableResultControls();
    void clearResults();
    bool onRangeDeleted();
    bool onCalculationDeleted();
    void rescanCalculationCombo();
    void refreshSelectionCombos();
    void refreshRangeCombos();

    /// The building-part type (0 to 21) of an entity by its exact class; 22 when
    /// it does not open.
    static int buildPartTypeOfEntity(const KvDbObjectId& id);
    /// The columns of one element type of the workbook run (run table row
    /// 0 to 18) from the range's column flags, the types present and the price flag.
    static JnUiRangeInfoList columnList(int row, const QzArray<bool> (&rangeColumns)[kTypeCount],
                                        const bool (&typePresent)[kTypeCount], bool price);

    /// The fields of one exchange-file line of a building part (entity line) or
    /// of one of its sub-areas: material, kind, style, unit, value, ply index,
    /// exchange id and number. False when no line is to be written (break-
    /// throughs, a block reference without number).
    static bool getXsaLineFields(const KvDbObjectId& object, const QzQuantitiesData* record, bool entityLine,
                                 CString& material, CString& kind, CString& style, CString& unit, double& value,
                                 int& plyIndex, CString& exchangeId, unsigned& number, int idIndex, bool byArea,
                                 QzQntEntityType entityType, int subAreaKind);

    /// The column flags and type presence the last workbook run used.
    const QzArray<bool>& rangeColumns(int type) const { return mRangeColumns[type]; }
    bool typePresent(int type) const { return mTypePresent[type]; }

private:
    bool addMainPage();
    bool addSelCritPage();
    bool addSelGraphPage();
    bool addRangePage();
    bool addQuantitiesPage();
    bool addTenderPage();
    bool addBoundPage(QzUiPropertyPage* page);
    void removeBoundPage(unsigned id);
    void withdrawTenderRecords();
    KvDbObjectId chosenCalculation() const;
    void presentTypes(bool graphic, bool criteria, const CString& selectionName);

    QzArray<bool> mRangeColumns[kTypeCount];
    bool mTypePresent[kTypeCount] = {};
    bool mResultsValid = false;
    CString mRememberedRange;
    QzUiPropertyPage* mTenderPage = nullptr;
};

namespace zeva::quantities {
/// The tender service when the tender database module is loaded, else null.
KV_EXPORT ZevaIfGaebExport* tenderExportInterface();
/// The tender service when in addition the tender plug-in is loaded, else null.
KV_EXPORT ZevaIfGaebExport* loadedTenderExport();
} // namespace zeva::quantities
