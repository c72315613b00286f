#pragma once
/// \file The building-part quantities sheet: its pages (main, selection
/// criteria or picked parts, range, quantities and, with the tender export,
/// the applied materials), its placement, the body caches it keeps on while it
/// exists, and the handling of what its pages forward.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "kvbase/export.h"
#include "mfcx/CString.h"

class JnUiBPQMainPage;
class JnUiBPQRangePage;
class JnUiBPQSelGraphPage;
class JnUiBPQuantitiesPage;

class KV_EXPORT JnUiQntPropSheet : public QzUiPropertySheet {
public:
    static constexpr int kTypeCount = 22;

    /// Switches the calculation's body caches on and adds the pages.
    JnUiQntPropSheet(CWnd* parent, UINT selectPage, UINT compositeFlag);
    /// Switches the body caches off again.
    ~JnUiQntPropSheet() override;

    BOOL OnInitDialog() override;
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

    /// The pages by their ids; null when the sheet does not have it now.
    JnUiBPQMainPage* mainPage() const;
    JnUiBPQSelGraphPage* selGraphPage() const;
    JnUiBPQRangePage* rangePage() const;
    JnUiBPQuantitiesPage* quantitiesPage() const;
    /// Re-creates the pages that depend on the main page's selection mode.
    void rebuildPages();

    /// The records of the last calculation (the quantities grid's list).
    const QzArray<QzQntEntityData>& results() const { return mResults; }
    /// Collects and calculates the building parts of the chosen calculation.
    [[nodiscard]] Korv::ErrorStatus calculate();
    /// The output of the main page's choice; false when nothing was written.
    bool runOutput();
    /// The XML output of the quantities grid's records: asks for the file,
    /// proposing `proposedXmlPath`, and hands the records to the quantities XML
    /// writer, which reports its own failures. Cancel writes nothing.
    void writeXmlOutput();
    /// The drawing's name with "_btm.xml" in the "XMLPath" folder of the area
    /// evaluation's settings, below the parent of the application folder.
    static CString proposedXmlPath();
    /// The results-valid flag and what depends on it.
    bool resultsValid() const { return mResultsValid; }
    void applyResultsValid();
    void clearResults();

    /// The fields of one exchange-file line of an element (main line) or a
    /// sub-area: text, kind, style, unit, value, index, identifier and number.
    /// False when no line is to be written (break-throughs, no record).
    static bool lineValues(JnUiQntPropSheet* sheet, const KvDbObjectId& object, const QzQuantitiesData* record,
                           bool mainLine, CString& text, CString& kind, CString& style, CString& unit, double& value,
                           int& index, CString& identifier, unsigned& number, int position, bool byArea,
                           int elementType, int subAreaKind);

    /// The sheet's own lists, filled by the event handling.
    CString& text() { return mText; }
    QzArray<CString>& textList(int which) { return which == 0 ? mTexts0 : mTexts1; }
    QzArray<bool>& columnSwitches(int type) { return mColumnSwitches[type]; }
    bool& typeFlag(int type) { return mTypeFlags[type]; }

private:
    bool addMainPage();
    bool addSelCritPage();
    bool addSelGraphPage();
    bool addRangePage();
    bool addQuantitiesPage();
    bool addTenderPage();
    bool addBoundPage(QzUiPropertyPage* page);
    void removeBoundPage(unsigned id);

    CString mText;
    QzArray<CString> mTexts0, mTexts1;
    QzArray<bool> mColumnSwitches[kTypeCount];
    bool mTypeFlags[kTypeCount] = {};
    QzArray<QzQntEntityData> mResults;
    bool mResultsValid = false;
    QzUiPropertyPage* mTenderPage = nullptr;
};
