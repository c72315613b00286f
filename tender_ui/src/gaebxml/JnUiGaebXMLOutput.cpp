/// \file The GAEB DA XML writer: the document, its header, categories and items.
#include "ZevaGaebExportUi/JnUiGaebXMLOutput.h"

#include <cmath>
#include <cwchar>

#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaGaebExportUi/GaebUiTexts.h"
#include "ZevaGaebExportUi/JnUiGaebOutputManager.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "kvdb/KvDbDate.h"
#include "msxml/msxml6.h"

namespace {

// Frees a BSTR when it goes out of scope.
class GaebXmlText {
public:
    explicit GaebXmlText(const CString& text)
        : mText(SysAllocStringLen(text.GetString(), static_cast<UINT>(text.GetLength()))) {}
    explicit GaebXmlText(const wchar_t* text) : mText(SysAllocString(text)) {}
    ~GaebXmlText() { SysFreeString(mText); }
    GaebXmlText(const GaebXmlText&) = delete;
    GaebXmlText& operator=(const GaebXmlText&) = delete;
    operator BSTR() const { return mText; }

private:
    BSTR mText;
};

void gaebXmlRelease(IXMLDOMNode*& node) {
    if (node != nullptr) node->Release();
    node = nullptr;
}

CString gaebXmlNumber(const wchar_t* format, double value) {
    CString text;
    text.Format(format, value);
    text.Trim();
    return text;
}

// The lines of a text: split at line feeds, a final line feed ending the last line.
QzArray<CString> gaebXmlLines(CString text) {
    QzArray<CString> lines;
    if (text.IsEmpty()) return lines;
    if (text.Right(1) != L"\n") text += L"\n";
    while (!text.IsEmpty()) {
        const int cut = text.Find(L'\n');
        lines.Add(text.Left(cut));
        text = text.Mid(cut + 1);
    }
    return lines;
}

} // namespace

JnUiGaebXMLOutput::JnUiGaebXMLOutput() : JnUiGaebBillOutput(L"GAEB DA XML") {}

JnUiGaebXMLOutput::~JnUiGaebXMLOutput() { releaseNodes(); }

int JnUiGaebXMLOutput::phaseNumber() const { return settings.phase == L"D81" ? 81 : 82; }

CString JnUiGaebXMLOutput::namespaceUri() const {
    CString uri;
    uri.Format(L"http://www.gaeb.de/GAEB_DA_XML/DA%d/3.3", phaseNumber());
    return uri;
}

bool JnUiGaebXMLOutput::accepts(const CString& path) const {
    return (mode == 2 || mode == 3) && path.GetLength() <= kMaxPath;
}

void JnUiGaebXMLOutput::writeBuildingParts(QzArray<QzQntEntityData> entities, CString path) {
    success = false;
    writtenPath = path;
    if (accepts(path)) JnUiGaebBillOutput::writeBuildingParts(std::move(entities), path);
}

void JnUiGaebXMLOutput::writeRooms(JnDbQntRoomCalculationData rooms, CString path) {
    success = false;
    writtenPath = path;
    if (accepts(path)) JnUiGaebBillOutput::writeRooms(std::move(rooms), path);
}

// ---- document

bool JnUiGaebXMLOutput::beginDocument(const CString&) {
    releaseNodes();
    const CString uri = namespaceUri();
    mNamespace = SysAllocStringLen(uri.GetString(), static_cast<UINT>(uri.GetLength()));
    mLengthUnit = zeva::gaebui::text(5329);
    mAreaUnit = zeva::gaebui::text(5330);
    mVolumeUnit = zeva::gaebui::text(5331);
    lastResult = CoCreateInstance(CLSID_DOMDocument60, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument,
                                  reinterpret_cast<void**>(&document));
    if (FAILED(lastResult) || document == nullptr) {
        if (document != nullptr) document->Release();
        document = nullptr;
        return false;
    }
    return true;
}

void JnUiGaebXMLOutput::endDocument(const CString& path, bool completed) {
    if (completed && success && document != nullptr) {
        // Only a saved file counts as written: a refused save lists nothing.
        GaebXmlText target(path);
        VARIANT destination;
        VariantInit(&destination);
        destination.vt = VT_BSTR;
        destination.bstrVal = target;
        lastResult = document->save(destination);
        if (FAILED(lastResult)) {
            success = false;
            writeFailed = true;
        }
    } else {
        if (!completed) writeFailed = true;
        success = false;
    }
    releaseNodes();
}

void JnUiGaebXMLOutput::releaseNodes() {
    gaebXmlRelease(itemList);
    for (IXMLDOMNode*& open : category) gaebXmlRelease(open);
    for (long long& cents : totalCents) cents = 0;
    gaebXmlRelease(boqInfo);
    for (IXMLDOMNode*& body : levelBody) gaebXmlRelease(body);
    gaebXmlRelease(topBody);
    gaebXmlRelease(boq);
    gaebXmlRelease(award);
    gaebXmlRelease(root);
    if (document != nullptr) document->Release();
    document = nullptr;
    SysFreeString(mNamespace);
    mNamespace = nullptr;
}

HRESULT JnUiGaebXMLOutput::appendElement(IXMLDOMNode* parent, IXMLDOMNode** child, const wchar_t* name) {
    if (child != nullptr) *child = nullptr;
    if (document == nullptr || parent == nullptr) return lastResult = E_POINTER;
    VARIANT type;
    VariantInit(&type);
    type.vt = VT_I4;
    type.lVal = NODE_ELEMENT;
    IXMLDOMNode* created = nullptr;
    lastResult = document->createNode(type, GaebXmlText(name), mNamespace, &created);
    if (FAILED(lastResult) || created == nullptr) return FAILED(lastResult) ? lastResult : (lastResult = E_FAIL);
    VARIANT none;
    VariantInit(&none);
    lastResult = parent->insertBefore(created, none, child);
    created->Release();
    return lastResult;
}

HRESULT JnUiGaebXMLOutput::appendText(IXMLDOMNode* element, const CString& text) {
    if (document == nullptr || element == nullptr) return lastResult = E_POINTER;
    IXMLDOMText* node = nullptr;
    lastResult = document->createTextNode(GaebXmlText(text), &node);
    if (FAILED(lastResult) || node == nullptr) return FAILED(lastResult) ? lastResult : (lastResult = E_FAIL);
    VARIANT none;
    VariantInit(&none);
    lastResult = element->insertBefore(node, none, nullptr);
    node->Release();
    return lastResult;
}

void JnUiGaebXMLOutput::setAttribute(IXMLDOMNode* element, const wchar_t* name, const CString& value) {
    if (element == nullptr) return;
    IXMLDOMElement* asElement = nullptr;
    if (FAILED(element->QueryInterface(IID_IXMLDOMElement, reinterpret_cast<void**>(&asElement)))) return;
    GaebXmlText text(value);
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = text;
    lastResult = asElement->setAttribute(GaebXmlText(name), v);
    asElement->Release();
}

HRESULT JnUiGaebXMLOutput::appendValue(IXMLDOMNode* parent, const wchar_t* name, const CString& text) {
    IXMLDOMNode* element = nullptr;
    if (FAILED(appendElement(parent, &element, name))) return lastResult;
    if (!text.IsEmpty()) (void)appendText(element, text);
    gaebXmlRelease(element);
    return lastResult;
}

CString JnUiGaebXMLOutput::takeId() {
    // An xs:ID starts with a letter.
    CString id;
    id.Format(L"ID%.8d", nextId++);
    return id;
}

// ---- header and closing

void JnUiGaebXMLOutput::writeHeader() {
    if (measuring()) return;
    nextId = 1;
    if (document == nullptr || (mode != 2 && mode != 3)) return;
    IXMLDOMProcessingInstruction* declaration = nullptr;
    lastResult = document->createProcessingInstruction(
        GaebXmlText(L"xml"), GaebXmlText(L" version=\"1.0\" encoding=\"UTF-8\""), &declaration);
    if (SUCCEEDED(lastResult) && declaration != nullptr) {
        lastResult = document->appendChild(declaration, nullptr);
        declaration->Release();
    }
    // The root is attached to the document when the bill below it is complete.
    VARIANT type;
    VariantInit(&type);
    type.vt = VT_I4;
    type.lVal = NODE_ELEMENT;
    lastResult = document->createNode(type, GaebXmlText(L"GAEB"), mNamespace, &root);
    if (FAILED(lastResult) || root == nullptr) return;

    KvDbDate now;
    now.getLocalTime();
    CString date, time;
    date.Format(L"%.4d-%.2d-%.2d", now.year(), now.month(), now.day());
    time.Format(L"%.2d:%.2d:%.2d", now.hour(), now.minute(), now.second());

    IXMLDOMNode* info = nullptr;
    if (SUCCEEDED(appendElement(root, &info, L"GAEBInfo"))) {
        appendValue(info, L"Version", L"3.3");
        appendValue(info, L"VersDate", L"2021-05");
        appendValue(info, L"Date", date);
        appendValue(info, L"Time", time);
        appendValue(info, L"ProgName", zeva::gaebui::dbText(5220));
    }
    gaebXmlRelease(info);
    IXMLDOMNode* project = nullptr;
    if (SUCCEEDED(appendElement(root, &project, L"PrjInfo"))) {
        CString currency = settings.currency.Left(3);
        currency.MakeUpper();
        CString label = settings.currency.Mid(3);
        label.Trim();
        if (label.IsEmpty()) label = currency;
        appendValue(project, L"NamePrj", settings.projectName);
        appendValue(project, L"Cur", currency);
        appendValue(project, L"CurLbl", label);
    }
    gaebXmlRelease(project);
    if (FAILED(appendElement(root, &award, L"Award"))) return;
    CString phase;
    phase.Format(L"%d", phaseNumber());
    appendValue(award, L"DP", phase);
    if (settings.ownerAddress) {
        static const wchar_t* const names[12] = {L"Name1", L"Name2",   L"Name3",   L"Name4", L"Street", L"PCode",
                                                 L"City",  L"Country", L"Contact", L"Phone", L"Fax",    L"Email"};
        IXMLDOMNode* owner = nullptr;
        IXMLDOMNode* address = nullptr;
        if (SUCCEEDED(appendElement(award, &owner, L"OWN")) && SUCCEEDED(appendElement(owner, &address, L"Address")))
            for (int i = 0; i < 12; ++i) appendValue(address, names[i], settings.ownerField(i));
        gaebXmlRelease(address);
        gaebXmlRelease(owner);
    }
    if (FAILED(appendElement(award, &boq, L"BoQ"))) return;
    setAttribute(boq, L"ID", takeId());
    if (SUCCEEDED(appendElement(boq, &boqInfo, L"BoQInfo"))) {
        appendValue(boqInfo, L"Name", L"2006-001");
        appendValue(boqInfo, L"LblBoQ", zeva::gaebui::text(mode == 3 ? 5245 : 5244));
        appendValue(boqInfo, L"Date", date);
        appendValue(boqInfo, L"OutlCompl", L"AllTxt");
        static const unsigned partLabels[5] = {5263, 5231, 5264, 5229, 5232};
        static const unsigned roomLabels[5] = {5230, 5234, 5233, 5229, 5232};
        for (int b = 0; b < 7; ++b) {
            IXMLDOMNode* breakdown = nullptr;
            if (SUCCEEDED(appendElement(boqInfo, &breakdown, L"BoQBkdn"))) {
                appendValue(breakdown, L"Type", b == 0 ? L"Lot" : b < 5 ? L"BoQLevel" : b == 5 ? L"Item" : L"Index");
                if (b < 5)
                    appendValue(breakdown, L"LblBoQBkdn",
                                zeva::gaebui::text(mode == 3 ? roomLabels[b] : partLabels[b]));
                CString length;
                length.Format(L"%d", b < 5 ? outline.levels[b] : b == 5 ? outline.item : 1);
                appendValue(breakdown, L"Length", length);
                appendValue(breakdown, L"Num", b == 5 ? L"Yes" : L"No");
            }
            gaebXmlRelease(breakdown);
        }
    }
    (void)appendElement(boq, &topBody, L"BoQBody");
}

void JnUiGaebXMLOutput::appendTotals(IXMLDOMNode* parent, long long cents) {
    if (phaseNumber() != 82 || parent == nullptr) return;
    IXMLDOMNode* totals = nullptr;
    CString total;
    total.Format(L"%.2f", static_cast<double>(cents) / 100.0);
    if (SUCCEEDED(appendElement(parent, &totals, L"Totals"))) appendValue(totals, L"Total", total);
    gaebXmlRelease(totals);
}

void JnUiGaebXMLOutput::writeClosing() {
    if (measuring()) return;
    // A cost estimate states what its items add up to, the bill's total after the
    // breakdown in its information.
    appendTotals(boqInfo, totalCents[0]);
    gaebXmlRelease(boqInfo);
    gaebXmlRelease(topBody);
    gaebXmlRelease(boq);
    gaebXmlRelease(award);
    if (document != nullptr && root != nullptr) lastResult = document->appendChild(root, nullptr);
}

// ---- categories

void JnUiGaebXMLOutput::openSection(int depth, int number, const CString& caption, const CString& extra, bool items) {
    if (measuredSection(depth, number, caption)) return;
    if (!items) gaebXmlRelease(levelBody[depth]);
    gaebXmlRelease(category[depth]);
    totalCents[depth] = 0;
    IXMLDOMNode* parent = depth == 1 ? topBody : levelBody[depth - 1];
    IXMLDOMNode* opened = nullptr;
    // A level whose category could not be made writes no children.
    if (FAILED(appendElement(parent, &opened, L"BoQCtgy"))) return;
    category[depth] = opened;
    setAttribute(opened, L"ID", takeId());
    // Every category takes its number, a blank caption too (an empty number is invalid).
    setAttribute(opened, L"RNoPart", JnUiGaebOutputManager::formatOutlineLevel(number, outline.levels[depth - 1]));
    (void)writeLabel(opened, caption, extra);
    IXMLDOMNode* body = nullptr;
    if (SUCCEEDED(appendElement(opened, &body, L"BoQBody"))) {
        if (items) {
            gaebXmlRelease(itemList);
            (void)appendElement(body, &itemList, L"Itemlist");
            mItemListDepth = depth;
            gaebXmlRelease(body);
        } else {
            levelBody[depth] = body;
        }
    }
}

void JnUiGaebXMLOutput::closeSection(int depth, bool) {
    if (measuring()) return;
    // Categories with items have no child categories: the open item list is the section's.
    if (itemList != nullptr) gaebXmlRelease(itemList);
    else gaebXmlRelease(levelBody[depth]);
    // In a cost estimate each category states the sum of the item totals below it, after
    // its body, and hands it to the category above.
    appendTotals(category[depth], totalCents[depth]);
    gaebXmlRelease(category[depth]);
    totalCents[depth - 1] += totalCents[depth];
    totalCents[depth] = 0;
}

HRESULT JnUiGaebXMLOutput::writeLabel(IXMLDOMNode* category, const CString& label, const CString& detail) {
    IXMLDOMNode* text = nullptr;
    IXMLDOMNode* paragraph = nullptr;
    if (SUCCEEDED(appendElement(category, &text, L"LblTx")) && SUCCEEDED(appendElement(text, &paragraph, L"p"))) {
        appendValue(paragraph, L"span", label);
        const QzArray<CString> lines = gaebXmlLines(detail);
        for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
            appendValue(paragraph, L"br", CString());
            appendValue(paragraph, L"span", lines[i]);
        }
    }
    gaebXmlRelease(paragraph);
    gaebXmlRelease(text);
    return lastResult;
}

// ---- items

void JnUiGaebXMLOutput::writePosition(JnDbGAEBxmlItemData data, int write, bool scaleUnits) {
    if (measuredPosition(write, data.priced()) || write == 0 || itemList == nullptr) return;
    IXMLDOMNode* item = nullptr;
    if (FAILED(appendElement(itemList, &item, L"Item"))) return;
    success = true;
    setAttribute(item, L"ID", takeId());
    setAttribute(item, L"RNoPart", JnUiGaebOutputManager::formatItemNumber(positionNumber++, outline.item));

    const CString& length = mLengthUnit;
    const CString& area = mAreaUnit;
    const CString& volume = mVolumeUnit;
    CString unit = data.unit;
    unit.Replace(L"m2", area.GetString());
    unit.Replace(L"m3", volume.GetString());
    double factor = 1.0;
    if (scaleUnits) {
        const JnUiGaebOutputManager* output = JnUiGaebOutputManager::instance();
        if (unit == length) factor = output->lengthFactor();
        if (unit == area) factor = output->areaFactor();
        if (unit == volume) factor = output->volumeFactor();
    }
    appendValue(item, L"Qty", gaebXmlNumber(L"%-14.3f", QzDbUtils::shownValue(data.quantity * factor, 3)));
    appendValue(item, L"QU", unit.Left(4));
    if (data.priced()) {
        appendValue(item, L"UP", gaebXmlNumber(L"%-16.3f", data.unitPrice));
        const CString total = gaebXmlNumber(L"%-15.2f", data.totalPrice);
        appendValue(item, L"IT", total);
        // The sums add the totals as written, cent by cent.
        totalCents[mItemListDepth] += std::llround(std::wcstod(total.GetString(), nullptr) * 100.0);
    }
    IXMLDOMNode* description = nullptr;
    if (SUCCEEDED(appendElement(item, &description, L"Description"))) {
        // The outline text goes inside the complete text after the detail text, or alone.
        IXMLDOMNode* holder = description;
        IXMLDOMNode* complete = nullptr;
        if (!data.longText.IsEmpty() && SUCCEEDED(appendElement(description, &complete, L"CompleteText"))) {
            holder = complete;
            IXMLDOMNode *detail = nullptr, *text = nullptr, *paragraph = nullptr;
            if (SUCCEEDED(appendElement(complete, &detail, L"DetailTxt")) &&
                SUCCEEDED(appendElement(detail, &text, L"Text")) && SUCCEEDED(appendElement(text, &paragraph, L"p"))) {
                const QzArray<CString> lines = gaebXmlLines(data.longText);
                for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
                    if (i > 0) appendValue(paragraph, L"br", CString());
                    appendValue(paragraph, L"span", lines[i]);
                }
            }
            gaebXmlRelease(paragraph);
            gaebXmlRelease(text);
            gaebXmlRelease(detail);
        }
        if (!data.shortText.IsEmpty()) {
            IXMLDOMNode *outline = nullptr, *outlineText = nullptr, *text = nullptr, *paragraph = nullptr;
            if (SUCCEEDED(appendElement(holder, &outline, L"OutlineText")) &&
                SUCCEEDED(appendElement(outline, &outlineText, L"OutlTxt")) &&
                SUCCEEDED(appendElement(outlineText, &text, L"TextOutlTxt")) &&
                SUCCEEDED(appendElement(text, &paragraph, L"p")))
                appendValue(paragraph, L"span", data.shortText);
            gaebXmlRelease(paragraph);
            gaebXmlRelease(text);
            gaebXmlRelease(outlineText);
            gaebXmlRelease(outline);
        }
        gaebXmlRelease(complete);
    }
    gaebXmlRelease(description);
    gaebXmlRelease(item);
}

CString JnUiGaebXMLOutput::descriptionIndent() const { return L"\t"; }

CString JnUiGaebXMLOutput::furnishingName(const QzQuantitiesData& record) const { return record.styleName; }

bool JnUiGaebXMLOutput::roofEdgesTimesCount() const { return true; }
