/// \file Loading catalogue replies and walking their nodes.
#include "ZevaGaebExportDb/JnDbXMLParser.h"

#include <cwctype>

#include "kvbase/codepage.h"
#include "kvbase/strings.h"
#include "msxml/msxml6.h"

namespace {

const wchar_t* const kTags[75] = {
    L"GUID",
    L"Name",
    L"Type",
    L"Caption",
    L"Catalog",
    L"CtlgID",
    L"CtlgType",
    L"CtlgName",
    L"PropertyCaption",
    L"PropertyValueCaption",
    L"Var",
    L"Unit",
    L"Ctlg",
    L"CtlgAssign",
    L"CtlgCode",
    L"idDIN276neu",
    L"idDIN276_1993",
    L"Item",
    L"Qty",
    L"QU",
    L"STLBBauCtlg",
    L"STLBBauID",
    L"STLBBau:STLBBauIDExtension",
    L"STLBBau:DBDPrice",
    L"BasisPrice",
    L"Currency",
    L"Cur",
    L"ArtChrIdent",
    L"ArtChIdx",
    L"ChVIdent",
    L"VersDate",
    L"WCtg",
    L"Group",
    L"DBDBT:QtyMathTerm",
    L"span",
    L"GAEBInfo",
    L"Version",
    L"Date",
    L"Time",
    L"ProgSystem",
    L"ProgName",
    L"BTG",
    L"APR",
    L"CatalogName",
    L"OutlTxt",
    L"ID",
    L"BSM_ID",
    L"Lage_ID",
    L"APR_ID",
    L"BSM_Caption",
    L"Lage_Caption",
    L"APR_Caption",
    L"member",
    L"kostengruppe",
    L"preis1",
    L"preis2",
    L"preis3",
    L"string",
    L"Bauteil",
    L"IsComplete",
    L"IsValid",
    nullptr,
    L"base64",
    L"PrjInfo",
    L"BoQCtgy",
    L"p",
    L"RNoPart",
    L"UP",
    L"CompleteText",
    L"hbo:leistungscode",
    L"hbo:kostengruppe",
    L"leistungscode",
    L"at",
    L"ag",
    L"Status",
};

// The encoding a document's declaration names; UTF-8 without one.
std::string declaredEncoding(const std::string& bytes) {
    if (bytes.compare(0, 5, "<?xml") != 0) return "utf-8";
    const size_t end = bytes.find("?>");
    const size_t at = bytes.find("encoding", 0);
    if (end == std::string::npos || at == std::string::npos || at > end) return "utf-8";
    size_t q = bytes.find_first_of("\"'", at);
    if (q == std::string::npos || q > end) return "utf-8";
    const size_t close = bytes.find(bytes[q], q + 1);
    if (close == std::string::npos || close > end) return "utf-8";
    std::string name = bytes.substr(q + 1, close - q - 1);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

} // namespace

// ---- JnDbXMLIO ----

JnDbXMLIO::~JnDbXMLIO() { releaseDocument(); }

void JnDbXMLIO::releaseDocument() {
    if (mDocument != nullptr && !mbBorrowed) mDocument->Release();
    mDocument = nullptr;
    mbBorrowed = false;
}

int JnDbXMLIO::loadXML(const wchar_t* text) {
    if (text == nullptr) return -1;
    releaseDocument();
    if (FAILED(CoCreateInstance(CLSID_DOMDocument60, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument,
                                reinterpret_cast<void**>(&mDocument))) ||
        mDocument == nullptr) {
        mDocument = nullptr;
        return -1;
    }
    BSTR b = SysAllocString(text);
    VARIANT_BOOL ok = VARIANT_FALSE;
    mDocument->loadXML(b, &ok);
    SysFreeString(b);
    return 0;
}

int JnDbXMLIO::loadXMLBytes(const std::string& bytes) {
    const std::string encoding = declaredEncoding(bytes);
    std::wstring text;
    if (encoding == "utf-8" || encoding == "utf8") text = kv::fromUtf8(bytes);
    else if (encoding == "windows-1252") text = kv::decodeCodePage(1252, bytes);
    else text = kv::decodeCodePage(28591, bytes); // ISO 8859-1 and its spellings
    return loadXML(text.c_str());
}

int JnDbXMLIO::attachDocument(IXMLDOMDocument* document) {
    if (document == nullptr) return -1;
    releaseDocument();
    mDocument = document;
    mbBorrowed = true;
    return 0;
}

int JnDbXMLIO::getDocumentElement(IXMLDOMElement*& root) {
    root = nullptr;
    if (mDocument == nullptr) return -1;
    if (FAILED(mDocument->get_documentElement(&root))) return -1;
    return 0;
}

// ---- JnDbXMLParser ----

JnDbXMLParser::JnDbXMLParser() { mStates.Add(0); }
JnDbXMLParser::~JnDbXMLParser() = default;

const wchar_t* JnDbXMLParser::getTag(int index) { return index >= 0 && index < 75 ? kTags[index] : nullptr; }

CString JnDbXMLParser::text(const _variant_t& value) {
    if (value.vt == VT_BSTR && value.bstrVal != nullptr) return CString(value.bstrVal);
    return CString();
}

bool JnDbXMLParser::is(const CString& name, int index, bool anyCase) {
    const wchar_t* tag = getTag(index);
    if (tag == nullptr) return false;
    return anyCase ? name.CompareNoCase(tag) == 0 : name == tag;
}

int JnDbXMLParser::readDocument() {
    IXMLDOMElement* root = nullptr;
    if (getDocumentElement(root) != 0) return -1;
    int result = -1;
    if (root != nullptr) {
        (void)walkNode(root);
        root->Release();
        result = 0;
    }
    if (mbBorrowed) {
        // The document goes back to its owner unreleased.
        mDocument = nullptr;
        mbBorrowed = false;
    }
    return result;
}

int JnDbXMLParser::walkNode(IXMLDOMNode* node) {
    if (node == nullptr || mDocument == nullptr) return -1;
    const INT_PTR depth = mStates.GetSize();
    try {
        BSTR rawName = nullptr;
        node->get_nodeName(&rawName);
        CString name(rawName ? rawName : L"");
        SysFreeString(rawName);
        DOMNodeType type = NODE_INVALID;
        node->get_nodeType(&type);
        _variant_t value;
        node->get_nodeValue(&value);
        IXMLDOMNamedNodeMap* attributes = nullptr;
        node->get_attributes(&attributes);
        long attributeCount = 0;
        if (attributes) attributes->get_length(&attributeCount);
        IXMLDOMNodeList* children = nullptr;
        node->get_childNodes(&children);
        long childCount = 0;
        if (children) children->get_length(&childCount);
        if (type == NODE_TEXT) {
            IXMLDOMNode* parent = nullptr;
            if (node->get_parentNode(&parent) == S_OK && parent != nullptr) {
                BSTR parentName = nullptr;
                parent->get_nodeName(&parentName);
                name = parentName ? parentName : L"";
                SysFreeString(parentName);
                parent->Release();
            }
        }
        // An element that only wraps one text is reported through that text.
        const bool wrapper = type == NODE_ELEMENT && attributeCount == 0 && childCount == 1 && value.vt == VT_NULL;
        if (!wrapper) (void)handleNode(name, value);
        if (type != NODE_ATTRIBUTE) {
            for (long i = 0; i < attributeCount; ++i) {
                IXMLDOMNode* attribute = nullptr;
                if (attributes->get_item(i, &attribute) == S_OK && attribute) {
                    (void)walkNode(attribute);
                    attribute->Release();
                }
            }
            for (long i = 0; i < childCount; ++i) {
                IXMLDOMNode* child = nullptr;
                if (children->get_item(i, &child) == S_OK && child) {
                    (void)walkNode(child);
                    child->Release();
                }
            }
        }
        if (attributes) attributes->Release();
        if (children) children->Release();
        if (type == NODE_ATTRIBUTE) return 0; // the state stack is not cut back for an attribute
    } catch (...) {
        if (mStates.GetSize() > depth) mStates.SetSize(depth);
        return -1;
    }
    if (mStates.GetSize() > depth) mStates.SetSize(depth);
    return 0;
}
