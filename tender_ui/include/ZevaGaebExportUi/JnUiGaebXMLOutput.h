#pragma once
/// \file The GAEB DA XML writer: the room bill and the building-part bill as GAEB DA XML
/// 3.3 documents of phase 81 or 82 (".x81"/".x82"), UTF-8, written through the platform's
/// XML document object. A bill without items leaves no file.
#include "ZevaGaebExportUi/JnUiGaebBillOutput.h"
#include "kvcom/com.h"

class IXMLDOMDocument;
class IXMLDOMNode;

class KV_EXPORT JnUiGaebXMLOutput : public JnUiGaebBillOutput {
public:
    /// The longest path the writer saves to (a buffer of 511 wide characters).
    static constexpr int kMaxPath = 510;

    JnUiGaebXMLOutput();
    ~JnUiGaebXMLOutput() override;

    /// Refuse paths longer than `kMaxPath` and modes other than 2 and 3.
    void writeBuildingParts(QzArray<QzQntEntityData> entities, CString path) override;
    void writeRooms(JnDbQntRoomCalculationData rooms, CString path) override;

    void writeHeader() override;
    /// One `Item` of the open item list (`Qty`, `QU`, `UP` and `IT` when priced, `Description`).
    void writePosition(JnDbGAEBxmlItemData item, int write, bool scaleUnits) override;

    /// 81 for the phase "D81", 82 for any other.
    int phaseNumber() const;
    /// The namespace of the phase's schema.
    CString namespaceUri() const;

    // ---- the three document operations every element, text and attribute goes through
    /// Appends an element of the phase's namespace; `child` (when asked for) gets one reference.
    HRESULT appendElement(IXMLDOMNode* parent, IXMLDOMNode** child, const wchar_t* name);
    HRESULT appendText(IXMLDOMNode* element, const CString& text);
    void setAttribute(IXMLDOMNode* element, const wchar_t* name, const CString& value);
    /// An element holding `text` (none when the text is empty).
    HRESULT appendValue(IXMLDOMNode* parent, const wchar_t* name, const CString& text);
    /// The `LblTx` of a category: the label, then a line break and a span per detail line.
    HRESULT writeLabel(IXMLDOMNode* category, const CString& label, const CString& detail);
    /// The next `ID` attribute value ("ID" and eight digits).
    CString takeId();

    /// `writePosition` under the name the XML writer's item writers know it by.
    void writeItem(JnDbGAEBxmlItemData item, int want, bool convertUnits) { writePosition(item, want, convertUnits); }

    // ---- the base's fields under the names the XML writer's callers know them by
    /// Set when a file was saved with at least one item.
    bool& written = success;
    unsigned short& roomQuantityFlags = roomRangeFlags;
    QzArray<unsigned int>& optionFlags1 = bpRangeFlags1;
    QzArray<unsigned int>& optionFlags2 = bpRangeFlags2;

    // ---- state of one entry call
    HRESULT lastResult = S_OK;
    IXMLDOMDocument* document = nullptr;
    IXMLDOMNode* root = nullptr;
    IXMLDOMNode* award = nullptr;
    IXMLDOMNode* boq = nullptr;
    IXMLDOMNode* topBody = nullptr;
    /// The body of the open category at depths 1 to 5 (a category of sums holds no items).
    IXMLDOMNode* levelBody[6] = {};
    IXMLDOMNode* itemList = nullptr;
    /// The `BoQInfo` of the document, which takes the bill's `Totals` at its end.
    IXMLDOMNode* boqInfo = nullptr;
    /// The open category at depths 1 to 5, which takes its `Totals` when it closes.
    IXMLDOMNode* category[6] = {};
    /// Phase 82: the sum of the written item totals, in cents, of the bill (0) and of the
    /// open category at each depth.
    long long totalCents[6] = {};
    int nextId = 1;

protected:
    bool beginDocument(const CString& path) override;
    void endDocument(const CString& path, bool completed) override;
    void writeClosing() override;
    void openSection(int depth, int number, const CString& caption, const CString& extra, bool items) override;
    void closeSection(int depth, bool itemSection) override;
    CString descriptionIndent() const override;
    CString furnishingName(const QzQuantitiesData& record) const override;
    bool roofEdgesTimesCount() const override;

private:
    bool accepts(const CString& path) const;
    void releaseNodes();
    /// Phase 82: appends `Totals` with the `Total` of `cents` to `parent`.
    void appendTotals(IXMLDOMNode* parent, long long cents);
    /// The depth of the open item list.
    int mItemListDepth = 0;
    /// The namespace and the unit texts of the open document, made once per document.
    BSTR mNamespace = nullptr;
    CString mLengthUnit, mAreaUnit, mVolumeUnit;
};
