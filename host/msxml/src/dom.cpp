// DOM documents over libxml2.
#include <fcntl.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "kvbase/WinPath.h"
#include "kvbase/WriteFailure.h"
#include "kvbase/strings.h"
#include "kvdb/KvDbAtomicFile.h"
#include "kvwin/files.h"
#include "msxml/msxml6.h"
#include "msxml_internal.h"

// Class and interface identifiers of the stand-in (its own values).
const CLSID CLSID_DOMDocument60 = {0x6B1D4C01, 0x52A3, 0x4E0F, {0x9C, 0x41, 0x3A, 0x7D, 0x10, 0x60, 0x00, 0x01}};
const CLSID CLSID_ServerXMLHTTP60 = {0x6B1D4C01, 0x52A3, 0x4E0F, {0x9C, 0x41, 0x3A, 0x7D, 0x10, 0x60, 0x00, 0x02}};
const IID IID_IXMLDOMNode = {0x6B1D4C02, 0x52A3, 0x4E0F, {0x9C, 0x41, 0x3A, 0x7D, 0x10, 0x60, 0x00, 0x01}};
const IID IID_IXMLDOMDocument = {0x6B1D4C02, 0x52A3, 0x4E0F, {0x9C, 0x41, 0x3A, 0x7D, 0x10, 0x60, 0x00, 0x02}};
const IID IID_IXMLDOMElement = {0x6B1D4C02, 0x52A3, 0x4E0F, {0x9C, 0x41, 0x3A, 0x7D, 0x10, 0x60, 0x00, 0x03}};
const IID IID_IXMLDOMProcessingInstruction = {
    0x6B1D4C02, 0x52A3, 0x4E0F, {0x9C, 0x41, 0x3A, 0x7D, 0x10, 0x60, 0x00, 0x05}};
const IID IID_IXMLDOMText = {0x6B1D4C02, 0x52A3, 0x4E0F, {0x9C, 0x41, 0x3A, 0x7D, 0x10, 0x60, 0x00, 0x06}};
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
class Node : public IXMLDOMElement,
             public IXMLDOMDocument,
             public IXMLDOMProcessingInstruction,
             public IXMLDOMText,
             private kvcom::RefCount {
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
        else if (riid == IID_IXMLDOMElement && isElement()) *object = static_cast<IXMLDOMElement*>(this);
        else if (riid == IID_IXMLDOMDocument && mKind == kDoc) *object = static_cast<IXMLDOMDocument*>(this);
        else if (riid == IID_IXMLDOMProcessingInstruction && mKind == kXmlNode && node()->type == XML_PI_NODE)
            *object = static_cast<IXMLDOMProcessingInstruction*>(this);
        else if (riid == IID_IXMLDOMText && mKind == kXmlNode && node()->type == XML_TEXT_NODE)
            *object = static_cast<IXMLDOMText*>(this);
        else return E_NOINTERFACE;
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
    HRESULT appendChild(IXMLDOMNode* newChild, IXMLDOMNode** outNewChild) override;
    HRESULT insertBefore(IXMLDOMNode* newChild, VARIANT refChild, IXMLDOMNode** outNewChild) override;
    HRESULT setAttribute(BSTR name, VARIANT value) override;
    HRESULT createNode(VARIANT type, BSTR name, BSTR namespaceURI, IXMLDOMNode** node) override;
    HRESULT createProcessingInstruction(BSTR target, BSTR data, IXMLDOMProcessingInstruction** pi) override;
    HRESULT createTextNode(BSTR data, IXMLDOMText** text) override;
    HRESULT save(VARIANT destination) override;

private:
    ~Node() override { mDoc->release(); }
    bool isElement() const { return mKind == kXmlNode && static_cast<xmlNodePtr>(mPtr)->type == XML_ELEMENT_NODE; }
    xmlNodePtr node() const { return static_cast<xmlNodePtr>(mPtr); }
    // The libxml2 node a node of this document stands for (the document node for the
    // document); null for attributes, nodes of other documents and foreign objects.
    xmlNodePtr treeNodeOf(IXMLDOMNode* other) const;

    DocumentData* mDoc;
    Kind mKind;
    void* mPtr;
    xmlNodePtr mOwner; // the element of an attribute or namespace declaration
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


// ---- writing ----

std::recursive_mutex& refusalGuard() {
    static std::recursive_mutex m;
    return m;
}
std::function<bool(const std::wstring&)>& insertRefusal() {
    static std::function<bool(const std::wstring&)> refuse;
    return refuse;
}

// Characters XML 1.0 does not allow are left out (controls other than tab, line feed
// and carriage return, unpaired surrogates, U+FFFE and U+FFFF), so that the file
// always parses again.
std::string xmlText(const wchar_t* text) {
    std::wstring kept;
    if (text != nullptr) {
        for (const wchar_t* p = text; *p; ++p) {
            const unsigned c = static_cast<unsigned>(*p);
            if (c < 0x20 && c != 0x9 && c != 0xA && c != 0xD) continue;
            if (c == 0xFFFE || c == 0xFFFF) continue;
            if (sizeof(wchar_t) == 2 && c >= 0xD800 && c <= 0xDFFF) {
                const unsigned next = static_cast<unsigned>(p[1]);
                if (c <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF) {
                    kept += *p;
                    kept += *++p;
                }
                continue;
            }
            if (c >= 0xD800 && c <= 0xDFFF) continue;
            if (c > 0x10FFFF) continue;
            kept += *p;
        }
    }
    return kv::toUtf8(kept);
}

bool validName(const std::string& name) {
    return !name.empty() && xmlValidateName(reinterpret_cast<const xmlChar*>(name.c_str()), 0) == 0;
}

xmlNodePtr Node::treeNodeOf(IXMLDOMNode* other) const {
    if (other == nullptr) return nullptr;
    Node* n = dynamic_cast<Node*>(other);
    if (n == nullptr || n->mDoc != mDoc) return nullptr;
    if (n->mKind == kDoc) return reinterpret_cast<xmlNodePtr>(mDoc->doc);
    return n->mKind == kXmlNode ? n->node() : nullptr;
}

HRESULT Node::appendChild(IXMLDOMNode* newChild, IXMLDOMNode** outNewChild) {
    VARIANT none;
    VariantInit(&none);
    return insertBefore(newChild, none, outNewChild);
}

HRESULT Node::insertBefore(IXMLDOMNode* newChild, VARIANT refChild, IXMLDOMNode** outNewChild) {
    if (outNewChild != nullptr) *outNewChild = nullptr;
    if (newChild == nullptr) return E_INVALIDARG;
    if (mKind != kDoc && !isElement()) return E_FAIL;
    xmlNodePtr parent = mKind == kDoc ? reinterpret_cast<xmlNodePtr>(mDoc->ensure()) : node();
    xmlNodePtr child = treeNodeOf(newChild);
    if (child == nullptr || child == parent || child->type == XML_DOCUMENT_NODE) return E_INVALIDARG;
    for (xmlNodePtr up = parent; up != nullptr; up = up->parent)
        if (up == child) return E_INVALIDARG; // a node into itself
    xmlNodePtr before = nullptr;
    if (refChild.vt == VT_UNKNOWN || refChild.vt == VT_DISPATCH) {
        IXMLDOMNode* ref = nullptr;
        if (refChild.punkVal != nullptr &&
            SUCCEEDED(refChild.punkVal->QueryInterface(IID_IXMLDOMNode, reinterpret_cast<void**>(&ref)))) {
            before = treeNodeOf(ref);
            ref->Release();
            if (before == nullptr || before->parent != parent) return E_INVALIDARG;
        } else if (refChild.punkVal != nullptr) {
            return E_INVALIDARG;
        }
    } else if (refChild.vt != VT_EMPTY && refChild.vt != VT_NULL) {
        return E_INVALIDARG;
    }
    if (child->type == XML_PI_NODE && xmlStrcmp(child->name, reinterpret_cast<const xmlChar*>("xml")) == 0 &&
        mKind != kDoc)
        return E_FAIL; // the declaration belongs to the document
    if (mKind == kDoc && child->type == XML_ELEMENT_NODE && xmlDocGetRootElement(mDoc->doc) != nullptr &&
        xmlDocGetRootElement(mDoc->doc) != child)
        return E_FAIL; // one root element
    {
        std::lock_guard<std::recursive_mutex> lock(refusalGuard());
        if (insertRefusal() && insertRefusal()(wide(child->name))) return E_FAIL;
    }
    xmlUnlinkNode(child);
    if (child->type == XML_TEXT_NODE) {
        // Linked as it is: libxml2's own insertion merges a text into a neighbouring text
        // and frees the node this object stands for.
        child->parent = parent;
        child->next = before;
        child->prev = before != nullptr ? before->prev : parent->last;
        if (child->prev != nullptr) child->prev->next = child;
        else parent->children = child;
        if (before != nullptr) before->prev = child;
        else parent->last = child;
    } else if (before != nullptr) {
        xmlAddPrevSibling(before, child);
    } else {
        xmlAddChild(parent, child);
    }
    if (outNewChild != nullptr) {
        newChild->AddRef();
        *outNewChild = newChild;
    }
    return S_OK;
}

HRESULT Node::setAttribute(BSTR name, VARIANT value) {
    if (!isElement()) return E_FAIL;
    const std::string key = name ? kv::toUtf8(name) : std::string();
    if (!validName(key)) return E_INVALIDARG;
    HRESULT hr = S_OK;
    const std::wstring text = renderValue(value, &hr);
    if (FAILED(hr)) return hr;
    const std::string utf8 = xmlText(text.c_str());
    xmlSetProp(node(), reinterpret_cast<const xmlChar*>(key.c_str()), reinterpret_cast<const xmlChar*>(utf8.c_str()));
    return S_OK;
}

HRESULT Node::createNode(VARIANT type, BSTR name, BSTR namespaceURI, IXMLDOMNode** created) {
    if (created == nullptr) return E_POINTER;
    *created = nullptr;
    if (mKind != kDoc) return E_FAIL;
    long kind = -1;
    if (type.vt == VT_I4 || type.vt == VT_INT) kind = type.lVal;
    else if (type.vt == VT_I2) kind = type.iVal;
    if (kind != NODE_ELEMENT) return E_INVALIDARG;
    const std::string utf8 = name ? kv::toUtf8(name) : std::string();
    if (!validName(utf8) || utf8.find(':') != std::string::npos) return E_INVALIDARG;
    xmlNodePtr n = xmlNewDocNode(mDoc->ensure(), nullptr, reinterpret_cast<const xmlChar*>(utf8.c_str()), nullptr);
    if (n == nullptr) return E_OUTOFMEMORY;
    // The element's namespace is declared when the document is saved, where it is needed.
    if (namespaceURI != nullptr && *namespaceURI != 0) n->ns = mDoc->namespaceOf(namespaceURI);
    mDoc->created.push_back(n);
    *created = static_cast<IXMLDOMElement*>(new Node(mDoc, kXmlNode, n));
    return S_OK;
}

HRESULT Node::createProcessingInstruction(BSTR target, BSTR data, IXMLDOMProcessingInstruction** pi) {
    if (pi == nullptr) return E_POINTER;
    *pi = nullptr;
    if (mKind != kDoc) return E_FAIL;
    const std::string name = target ? kv::toUtf8(target) : std::string();
    if (!validName(name)) return E_INVALIDARG;
    const std::string content = xmlText(data);
    if (content.find("?>") != std::string::npos) return E_INVALIDARG;
    xmlNodePtr n = xmlNewDocPI(mDoc->ensure(), reinterpret_cast<const xmlChar*>(name.c_str()),
                               reinterpret_cast<const xmlChar*>(content.c_str()));
    if (n == nullptr) return E_OUTOFMEMORY;
    mDoc->created.push_back(n);
    *pi = static_cast<IXMLDOMProcessingInstruction*>(new Node(mDoc, kXmlNode, n));
    return S_OK;
}

HRESULT Node::createTextNode(BSTR data, IXMLDOMText** text) {
    if (text == nullptr) return E_POINTER;
    *text = nullptr;
    if (mKind != kDoc) return E_FAIL;
    const std::string content = xmlText(data);
    xmlNodePtr n = xmlNewDocText(mDoc->ensure(), reinterpret_cast<const xmlChar*>(content.c_str()));
    if (n == nullptr) return E_OUTOFMEMORY;
    mDoc->created.push_back(n);
    *text = static_cast<IXMLDOMText*>(new Node(mDoc, kXmlNode, n));
    return S_OK;
}

// The namespace of an element as written: the URI of its own namespace, "" for none.
std::string namespaceUri(xmlNodePtr element) {
    return element->ns != nullptr && element->ns->href != nullptr ? reinterpret_cast<const char*>(element->ns->href)
                                                                  : std::string();
}

// Declares the default namespace where it changes between an element and its parent:
// once on the topmost element of a namespace, `xmlns=""` on an element without one
// under a namespaced parent. Elements that declare their default namespace already
// (read documents, an earlier save) are left as they are.
void declareNamespaces(xmlNodePtr element, const std::string& inScope) {
    std::string scope = inScope;
    const std::string own = namespaceUri(element);
    bool declared = false;
    for (xmlNsPtr d = element->nsDef; d != nullptr; d = d->next)
        if (d->prefix == nullptr) {
            declared = true;
            scope = d->href != nullptr ? reinterpret_cast<const char*>(d->href) : std::string();
        }
    if (!declared && own != inScope && (element->ns == nullptr || element->ns->prefix == nullptr)) {
        xmlNsPtr d = xmlNewNs(element, reinterpret_cast<const xmlChar*>(own.c_str()), nullptr);
        if (d != nullptr) {
            if (element->ns != nullptr) element->ns = d;
            scope = own;
        }
    }
    for (xmlNodePtr c = element->children; c != nullptr; c = c->next)
        if (c->type == XML_ELEMENT_NODE) declareNamespaces(c, scope);
}

HRESULT win32(DWORD code) { return KV_HR(0x80070000u | (code & 0xFFFFu)); }

HRESULT Node::save(VARIANT destination) {
    if (mKind != kDoc) return E_FAIL;
    if (destination.vt != VT_BSTR || destination.bstrVal == nullptr || *destination.bstrVal == 0) return E_INVALIDARG;
    // The text first: a document that cannot be written leaves the target as it was.
    std::string text;
    if (mDoc->doc != nullptr) {
        // Attribute text is escaped by the document's encoding: without one,
        // libxml2 writes every character outside ASCII as a reference.
        if (mDoc->doc->encoding == nullptr) mDoc->doc->encoding = xmlStrdup(reinterpret_cast<const xmlChar*>("UTF-8"));
        for (xmlNodePtr c = mDoc->doc->children; c; c = c->next) {
            if (c->type == XML_DTD_NODE) continue;
            if (c->type == XML_PI_NODE && xmlStrcmp(c->name, reinterpret_cast<const xmlChar*>("xml")) == 0) {
                text += "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
            } else {
                if (c->type == XML_ELEMENT_NODE) declareNamespaces(c, std::string());
                // Written as UTF-8 (characters outside ASCII not as references), unindented.
                xmlBufferPtr buffer = xmlBufferCreate();
                xmlSaveCtxtPtr ctxt = xmlSaveToBuffer(buffer, "UTF-8", XML_SAVE_NO_DECL);
                if (ctxt != nullptr) {
                    xmlSaveTree(ctxt, c);
                    xmlSaveClose(ctxt);
                }
                text.append(reinterpret_cast<const char*>(xmlBufferContent(buffer)),
                            static_cast<size_t>(xmlBufferLength(buffer)));
                xmlBufferFree(buffer);
            }
            text += "\r\n";
        }
    }
    const std::string target = kv::WinPath::toNative(std::wstring(destination.bstrVal));
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);
    // Each refusal records its reason for the command that names the file (kv::reportFailedWrite).
    auto refused = [](int reason, HRESULT hr) {
        kv::noteWriteError(reason);
        return hr;
    };
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return refused(ENOENT, win32(3)); // PATH_NOT_FOUND
    // Without any write permission bit a file or folder is read-only, as the Windows
    // attribute has it, also for a process that could override the permissions.
    if ((st.st_mode & 0222) == 0 || access(folder.c_str(), W_OK) != 0) return refused(EACCES, E_ACCESSDENIED);
    if (stat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return refused(EISDIR, E_ACCESSDENIED);
        if ((st.st_mode & 0222) == 0 || access(target.c_str(), W_OK) != 0) return refused(EACCES, E_ACCESSDENIED);
        // A file another open holds without sharing writes is not replaced.
        DWORD error = 0;
        if (!kvwin::mayReplace(target, error)) return win32(error != 0 ? error : 5);
    }
    // Written as drawings are: a temporary file of this save beside the target, synced and
    // renamed over it; what a killed save left is removed by the next save of the path, a file
    // of a save still running never.
    if (kvdb::replaceFileAtomically(target, {{text.data(), text.size()}}, false) != Korv::eOk)
        return win32(29); // ERROR_WRITE_FAULT
    return S_OK;
}

} // namespace

DocumentData::~DocumentData() {
    freeUnattached();
    if (doc) xmlFreeDoc(doc);
    for (_xmlNs* ns : namespaces) xmlFreeNs(ns);
}

_xmlNs* DocumentData::namespaceOf(const wchar_t* uri) {
    // Documents are written one namespace at a time: the last one is looked up first.
    if (lastNamespace != nullptr && lastUri == uri) return lastNamespace;
    const std::string utf8 = xmlText(uri);
    xmlNsPtr found = nullptr;
    for (_xmlNs* ns : namespaces)
        if (ns->href != nullptr && utf8 == reinterpret_cast<const char*>(ns->href)) found = ns;
    if (found == nullptr) {
        // A namespace no element declares: the elements refer to it until the save declares it.
        found = xmlNewNs(nullptr, reinterpret_cast<const xmlChar*>(utf8.c_str()), nullptr);
        if (found == nullptr) return nullptr;
        namespaces.push_back(found);
    }
    lastUri = uri;
    lastNamespace = found;
    return found;
}

_xmlDoc* DocumentData::ensure() {
    if (doc == nullptr) doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    return doc;
}

void DocumentData::freeUnattached() {
    // The unattached tops first (freeing one frees the nodes attached below it).
    std::vector<xmlNodePtr> tops;
    for (xmlNodePtr n : created)
        if (n->parent == nullptr) tops.push_back(n);
    for (xmlNodePtr n : tops) xmlFreeNode(n);
    created.clear();
}

void setInsertRefusal(std::function<bool(const std::wstring& nodeName)> refuse) {
    std::lock_guard<std::recursive_mutex> lock(refusalGuard());
    insertRefusal() = std::move(refuse);
}

std::wstring renderValue(const VARIANT& value, HRESULT* status) {
    if (status != nullptr) *status = S_OK;
    auto real = [](double d) -> std::wstring {
        if (std::isnan(d)) return L"NaN";
        if (std::isinf(d)) return d < 0 ? L"-INF" : L"INF";
        if (d == 0.0) return L"0";
        // 15 significant digits, as the platform's conversion of a real to text:
        // the last bits of a computed value (29.25999999999999 for 29.26) are not
        // written into the document.
        char buffer[64];
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::general, 15);
        return std::wstring(buffer, r.ptr);
    };
    switch (value.vt) {
    case VT_EMPTY: return std::wstring();
    case VT_BSTR: return value.bstrVal ? std::wstring(value.bstrVal) : std::wstring();
    case VT_BOOL: return value.boolVal ? L"1" : L"0";
    case VT_I2: return std::to_wstring(value.iVal);
    case VT_I4:
    case VT_INT: return std::to_wstring(value.lVal);
    case VT_UI1: return std::to_wstring(value.bVal);
    case VT_UI2: return std::to_wstring(value.uiVal);
    case VT_UI4:
    case VT_UINT: return std::to_wstring(value.ulVal);
    case VT_I8: return std::to_wstring(value.llVal);
    case VT_UI8: return std::to_wstring(value.ullVal);
    case VT_R4: {
        const float f = value.fltVal;
        if (std::isnan(f) || std::isinf(f) || f == 0.0f) return real(static_cast<double>(f));
        char buffer[32];
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, f);
        return std::wstring(buffer, r.ptr);
    }
    case VT_R8: return real(value.dblVal);
    default:
        if (status != nullptr) *status = E_INVALIDARG;
        return std::wstring();
    }
}

void DocumentData::addRef() { ++refs; }
void DocumentData::release() {
    if (--refs == 0) delete this;
}

HRESULT DocumentData::load(const std::string& utf8, VARIANT_BOOL* success) {
    freeUnattached();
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
    data->release(); // the node holds it now
    return static_cast<IXMLDOMDocument*>(node);
}

IXMLDOMDocument* newDocumentFromBytes(const std::string& bytes) {
    auto* data = new DocumentData;
    // Parsed from the bytes themselves, no copy; only bytes that are no UTF-8 go through the
    // wide text first (each bad byte a replacement character), as loadXML would see them.
    if (xmlCheckUTF8(reinterpret_cast<const xmlChar*>(bytes.c_str())) != 0 && bytes.find('\0') == std::string::npos)
        (void)data->load(bytes, nullptr);
    else (void)data->load(kv::toUtf8(kv::fromUtf8(bytes)), nullptr);
    auto* node = new Node(data, Node::kDoc, nullptr);
    data->release(); // the node holds it now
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
