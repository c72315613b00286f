// DOM documents over libxml2.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstring>
#include <string>
#include <vector>

#include "kvbase/strings.h"
#include "msxml/msxml6.h"
#include "msxml_internal.h"

// Class and interface identifiers of the stand-in (its own values).
const CLSID CLSID_DOMDocument60 = {0x6B1D4C01, 0x52A3, 0x4E0F, {0x9C, 0x41, 0x3A, 0x7D, 0x10, 0x60, 0x00, 0x01}};
const CLSID CLSID_ServerXMLHTTP60 = {0x6B1D4C01, 0x52A3, 0x4E0F, {0x9C, 0x41, 0x3A, 0x7D, 0x10, 0x60, 0x00, 0x02}};
const IID IID_IXMLDOMNode = {0x6B1D4C02, 0x52A3, 0x4E0F, {0x9C, 0x41, 0x3A, 0x7D, 0x10, 0x60, 0x00, 0x01}};
const IID IID_IXMLDOMDocument = {0x6B1D4C02, 0x52A3, 0x4E0F, {0x9C, 0x41, 0x3A, 0x7D, 0x10, 0x60, 0x00, 0x02}};
const IID IID_IXMLDOMElement = {0x6B1D4C02, 0x52A3, 0x4E0F, {0x9C, 0x41, 0x3A, 0x7D, 0x10, 0x60, 0x00, 0x03}};
const IID IID_IServerXMLHTTPRequest = {0x6B1D4C02, 0x52A3, 0x4E0F, {0x9C, 0x41, 0x3A, 0x7D, 0x10, 0x60, 0x00, 0x04}};

namespace msxml {

namespace {

std::wstring wide(const xmlChar* text) {
    return text ? kv::fromUtf8(reinterpret_cast<const char*>(text)) : std::wstring();
}

BSTR bstr(const std::wstring& text) { return SysAllocStringLen(text.c_str(), static_cast<UINT>(text.size())); }

bool whiteOnly(const xmlChar* text) {
    if (text == nullptr) return true;
    for (const xmlChar* p = text; *p; ++p)
        if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') return false;
    return true;
}

std::wstring qualifiedName(const xmlChar* prefix, const xmlChar* local) {
    std::wstring name = wide(local);
    if (prefix != nullptr && *prefix) name = wide(prefix) + L":" + name;
    return name;
}

// One node of a document: an element, a text or attribute, a namespace declaration
// shown as an attribute, or the document itself. Holds its document alive.
class Node : public IXMLDOMElement, public IXMLDOMDocument, private kvcom::RefCount {
public:
    enum Kind { kDoc, kXmlNode, kAttr, kNsDecl };
    Node(DocumentData* doc, Kind kind, void* ptr, xmlNodePtr owner = nullptr)
        : mDoc(doc), mKind(kind), mPtr(ptr), mOwner(owner) {
        mDoc->addRef();
    }

    HRESULT QueryInterface(REFIID riid, void** object) override {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        if (riid == IID_IUnknown || riid == IID_IXMLDOMNode)
            *object = static_cast<IXMLDOMNode*>(static_cast<IXMLDOMElement*>(this));
        else if (riid == IID_IXMLDOMElement && isElement())
            *object = static_cast<IXMLDOMElement*>(this);
        else if (riid == IID_IXMLDOMDocument && mKind == kDoc)
            *object = static_cast<IXMLDOMDocument*>(this);
        else
            return E_NOINTERFACE;
        addRef();
        return S_OK;
    }
    ULONG AddRef() override { return addRef(); }
    ULONG Release() override { return release(); }

    // ---- IXMLDOMNode (both bases forward here) ----
    HRESULT get_nodeName(BSTR* name) override;
    HRESULT get_nodeType(DOMNodeType* type) override;
    HRESULT get_nodeValue(VARIANT* value) override;
    HRESULT get_text(BSTR* text) override;
    HRESULT get_attributes(IXMLDOMNamedNodeMap** attributes) override;
    HRESULT get_childNodes(IXMLDOMNodeList** children) override;
    HRESULT get_parentNode(IXMLDOMNode** parent) override;
    HRESULT get_xml(BSTR* xml) override;
    HRESULT getAttribute(BSTR name, VARIANT* value) override;
    HRESULT loadXML(BSTR text, VARIANT_BOOL* success) override;
    HRESULT get_documentElement(IXMLDOMElement** root) override;

private:
    ~Node() override { mDoc->release(); }
    bool isElement() const { return mKind == kXmlNode && static_cast<xmlNodePtr>(mPtr)->type == XML_ELEMENT_NODE; }
    xmlNodePtr node() const { return static_cast<xmlNodePtr>(mPtr); }

    DocumentData* mDoc;
    Kind mKind;
    void* mPtr;
    xmlNodePtr mOwner;  // the element of an attribute or namespace declaration
    friend class List;
};

// A list of nodes taken when the list is made (children or attributes of one node).
class List : public IXMLDOMNodeList, public IXMLDOMNamedNodeMap, private kvcom::RefCount {
public:
    explicit List(DocumentData* doc) : mDoc(doc) { mDoc->addRef(); }
    struct Entry {
        Node::Kind kind;
        void* ptr;
        xmlNodePtr owner;
        std::wstring name;
    };
    std::vector<Entry> entries;

    HRESULT QueryInterface(REFIID riid, void** object) override {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        if (riid != IID_IUnknown) return E_NOINTERFACE;
        *object = static_cast<IXMLDOMNodeList*>(this);
        addRef();
        return S_OK;
    }
    ULONG AddRef() override { return addRef(); }
    ULONG Release() override { return release(); }
    HRESULT get_length(long* length) override {
        if (length == nullptr) return E_POINTER;
        *length = static_cast<long>(entries.size());
        return S_OK;
    }
    HRESULT get_item(long index, IXMLDOMNode** node) override {
        if (node == nullptr) return E_POINTER;
        *node = nullptr;
        if (index < 0 || index >= static_cast<long>(entries.size())) return S_FALSE;
        const Entry& e = entries[static_cast<size_t>(index)];
        *node = static_cast<IXMLDOMElement*>(new Node(mDoc, e.kind, e.ptr, e.owner));
        return S_OK;
    }
    HRESULT getNamedItem(BSTR name, IXMLDOMNode** node) override {
        if (node == nullptr) return E_POINTER;
        *node = nullptr;
        for (size_t i = 0; i < entries.size(); ++i)
            if (name != nullptr && entries[i].name == name) return get_item(static_cast<long>(i), node);
        return S_FALSE;
    }

private:
    ~List() override { mDoc->release(); }
    DocumentData* mDoc;
};

HRESULT Node::get_nodeName(BSTR* name) {
    if (name == nullptr) return E_POINTER;
    std::wstring text;
    switch (mKind) {
    case kDoc: text = L"#document"; break;
    case kAttr: {
        auto* a = static_cast<xmlAttrPtr>(mPtr);
        text = qualifiedName(a->ns ? a->ns->prefix : nullptr, a->name);
        break;
    }
    case kNsDecl: {
        auto* ns = static_cast<xmlNsPtr>(mPtr);
        text = ns->prefix ? L"xmlns:" + wide(ns->prefix) : L"xmlns";
        break;
    }
    case kXmlNode:
        switch (node()->type) {
        case XML_ELEMENT_NODE: text = qualifiedName(node()->ns ? node()->ns->prefix : nullptr, node()->name); break;
        case XML_TEXT_NODE: text = L"#text"; break;
        case XML_CDATA_SECTION_NODE: text = L"#cdata-section"; break;
        case XML_COMMENT_NODE: text = L"#comment"; break;
        default: text = wide(node()->name); break;
        }
        break;
    }
    *name = bstr(text);
    return S_OK;
}

HRESULT Node::get_nodeType(DOMNodeType* type) {
    if (type == nullptr) return E_POINTER;
    switch (mKind) {
    case kDoc: *type = NODE_DOCUMENT; break;
    case kAttr:
    case kNsDecl: *type = NODE_ATTRIBUTE; break;
    case kXmlNode:
        switch (node()->type) {
        case XML_ELEMENT_NODE: *type = NODE_ELEMENT; break;
        case XML_TEXT_NODE: *type = NODE_TEXT; break;
        case XML_CDATA_SECTION_NODE: *type = NODE_CDATA_SECTION; break;
        case XML_COMMENT_NODE: *type = NODE_COMMENT; break;
        case XML_PI_NODE: *type = NODE_PROCESSING_INSTRUCTION; break;
        default: *type = NODE_INVALID; break;
        }
        break;
    }
    return S_OK;
}

HRESULT Node::get_nodeValue(VARIANT* value) {
    if (value == nullptr) return E_POINTER;
    VariantInit(value);
    std::wstring text;
    switch (mKind) {
    case kDoc: value->vt = VT_NULL; return S_OK;
    case kAttr: {
        xmlChar* v = xmlNodeListGetString(mDoc->doc, static_cast<xmlAttrPtr>(mPtr)->children, 1);
        text = wide(v);
        xmlFree(v);
        break;
    }
    case kNsDecl: text = wide(static_cast<xmlNsPtr>(mPtr)->href); break;
    case kXmlNode:
        if (node()->type == XML_ELEMENT_NODE) {
            value->vt = VT_NULL;
            return S_OK;
        }
        text = wide(node()->content);
        break;
    }
    value->vt = VT_BSTR;
    value->bstrVal = bstr(text);
    return S_OK;
}

HRESULT Node::get_text(BSTR* text) {
    if (text == nullptr) return E_POINTER;
    xmlNodePtr n = mKind == kDoc ? xmlDocGetRootElement(mDoc->doc) : (mKind == kXmlNode ? node() : nullptr);
    if (mKind == kAttr || mKind == kNsDecl) {
        VARIANT v;
        get_nodeValue(&v);
        *text = v.bstrVal;
        return S_OK;
    }
    xmlChar* content = n ? xmlNodeGetContent(n) : nullptr;
    *text = bstr(wide(content));
    if (content) xmlFree(content);
    return S_OK;
}

HRESULT Node::get_attributes(IXMLDOMNamedNodeMap** attributes) {
    if (attributes == nullptr) return E_POINTER;
    *attributes = nullptr;
    if (!isElement()) return S_FALSE;
    auto* list = new List(mDoc);
    for (xmlNsPtr ns = node()->nsDef; ns; ns = ns->next)
        list->entries.push_back({kNsDecl, ns, node(), ns->prefix ? L"xmlns:" + wide(ns->prefix) : L"xmlns"});
    for (xmlAttrPtr a = node()->properties; a; a = a->next)
        list->entries.push_back({kAttr, a, node(), qualifiedName(a->ns ? a->ns->prefix : nullptr, a->name)});
    *attributes = list;
    return S_OK;
}

HRESULT Node::get_childNodes(IXMLDOMNodeList** children) {
    if (children == nullptr) return E_POINTER;
    auto* list = new List(mDoc);
    xmlNodePtr first = nullptr;
    if (mKind == kDoc) first = mDoc->doc ? mDoc->doc->children : nullptr;
    else if (mKind == kXmlNode) first = node()->children;
    for (xmlNodePtr c = first; c; c = c->next) {
        if (c->type == XML_TEXT_NODE && whiteOnly(c->content)) continue;
        if (c->type == XML_DTD_NODE) continue;
        list->entries.push_back({kXmlNode, c, nullptr, std::wstring()});
    }
    *children = list;
    return S_OK;
}

HRESULT Node::get_parentNode(IXMLDOMNode** parent) {
    if (parent == nullptr) return E_POINTER;
    *parent = nullptr;
    if (mKind == kDoc || mKind == kAttr || mKind == kNsDecl) return S_FALSE;
    xmlNodePtr p = node()->parent;
    if (p == nullptr) return S_FALSE;
    if (p->type == XML_DOCUMENT_NODE) *parent = static_cast<IXMLDOMElement*>(new Node(mDoc, kDoc, nullptr));
    else *parent = static_cast<IXMLDOMElement*>(new Node(mDoc, kXmlNode, p));
    return S_OK;
}

HRESULT Node::get_xml(BSTR* xml) {
    if (xml == nullptr) return E_POINTER;
    xmlBufferPtr buffer = xmlBufferCreate();
    xmlNodePtr n = mKind == kDoc ? xmlDocGetRootElement(mDoc->doc) : (mKind == kXmlNode ? node() : nullptr);
    if (n) xmlNodeDump(buffer, mDoc->doc, n, 0, 0);
    *xml = bstr(wide(xmlBufferContent(buffer)));
    xmlBufferFree(buffer);
    return S_OK;
}

HRESULT Node::getAttribute(BSTR name, VARIANT* value) {
    if (value == nullptr) return E_POINTER;
    VariantInit(value);
    value->vt = VT_NULL;
    if (!isElement() || name == nullptr) return S_FALSE;
    for (xmlAttrPtr a = node()->properties; a; a = a->next) {
        if (qualifiedName(a->ns ? a->ns->prefix : nullptr, a->name) != name) continue;
        xmlChar* v = xmlNodeListGetString(mDoc->doc, a->children, 1);
        value->vt = VT_BSTR;
        value->bstrVal = bstr(wide(v));
        xmlFree(v);
        return S_OK;
    }
    return S_FALSE;
}

HRESULT Node::loadXML(BSTR text, VARIANT_BOOL* success) {
    if (success) *success = VARIANT_FALSE;
    if (mKind != kDoc) return E_NOTIMPL;
    return mDoc->load(text ? kv::toUtf8(text) : std::string(), success);
}

HRESULT Node::get_documentElement(IXMLDOMElement** root) {
    if (root == nullptr) return E_POINTER;
    *root = nullptr;
    xmlNodePtr r = mDoc->doc ? xmlDocGetRootElement(mDoc->doc) : nullptr;
    if (r == nullptr) return S_FALSE;
    *root = new Node(mDoc, kXmlNode, r);
    return S_OK;
}

} // namespace

DocumentData::~DocumentData() {
    if (doc) xmlFreeDoc(doc);
}

void DocumentData::addRef() { ++refs; }
void DocumentData::release() {
    if (--refs == 0) delete this;
}

HRESULT DocumentData::load(const std::string& utf8, VARIANT_BOOL* success) {
    if (doc) xmlFreeDoc(doc);
    doc = nullptr;
    // The text is already decoded: its declared encoding plays no part. No network,
    // no DTD read, no entity substituted.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    xmlDocPtr parsed = xmlReadMemory(utf8.data(), static_cast<int>(utf8.size()), "text.xml", "UTF-8", options);
    if (parsed == nullptr) return S_FALSE;
    if (parsed->intSubset != nullptr || parsed->extSubset != nullptr) {
        // A document type declaration can pull in outside data or expand entities without end.
        xmlFreeDoc(parsed);
        return S_FALSE;
    }
    doc = parsed;
    if (success) *success = VARIANT_TRUE;
    return S_OK;
}

IXMLDOMDocument* newDocument() {
    auto* data = new DocumentData;
    auto* node = new Node(data, Node::kDoc, nullptr);
    data->release();  // the node holds it now
    return static_cast<IXMLDOMDocument*>(node);
}

namespace {
HRESULT makeDocument(REFIID riid, void** object) {
    IXMLDOMDocument* doc = newDocument();
    const HRESULT hr = doc->QueryInterface(riid, object);
    doc->Release();
    return hr;
}
} // namespace

void registerClasses() {
    kvcom::registerBuiltInClass(CLSID_DOMDocument60, &makeDocument);
    kvcom::registerBuiltInClass(CLSID_ServerXMLHTTP60, &makeHttpRequest);
}

void unregisterClasses() {
    kvcom::registerBuiltInClass(CLSID_DOMDocument60, nullptr);
    kvcom::registerBuiltInClass(CLSID_ServerXMLHTTP60, nullptr);
}

namespace {
struct RegisterAtLoad {
    RegisterAtLoad() { registerClasses(); }
} gRegisterAtLoad;
} // namespace

} // namespace msxml
