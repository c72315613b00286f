#pragma once
// The XML services of the platform: DOM documents (read from text, walked node by
// node) and the server-side HTTP request object, created through COM by class
// identifier (CoCreateInstance with CLSID_DOMDocument60 or CLSID_ServerXMLHTTP60).
//
// Node model: an element's name carries its prefix ("hbo:kostengruppe"); namespace
// declarations ("xmlns", "xmlns:hbo") are listed among the attributes, before the
// element's other attributes; text nodes made of white space only are dropped; an
// element's nodeValue is Null, a text's or attribute's a text. A document that holds a
// document type declaration is refused (no DTD is read and no entity resolved).
//
// Writing: elements and processing instructions are created by the document and
// attached with appendChild/insertBefore; a processing instruction "xml" on the
// document is saved as the declaration <?xml version="1.0" encoding="utf-8"?>;
// attributes keep the order in which they were first set; typed values are rendered
// culture-independently; `save` replaces the target whole or leaves it untouched.
#include <functional>
#include <string>

#include "kvcom/com.h"

enum DOMNodeType {
    NODE_INVALID = 0,
    NODE_ELEMENT = 1,
    NODE_ATTRIBUTE = 2,
    NODE_TEXT = 3,
    NODE_CDATA_SECTION = 4,
    NODE_PROCESSING_INSTRUCTION = 7,
    NODE_COMMENT = 8,
    NODE_DOCUMENT = 9,
};

class IXMLDOMNodeList;
class IXMLDOMNamedNodeMap;
class IXMLDOMElement;

class IXMLDOMNode : public IUnknown {
public:
    virtual HRESULT get_nodeName(BSTR* name) = 0;
    virtual HRESULT get_nodeType(DOMNodeType* type) = 0;
    /// Null (VT_NULL) for elements and documents; a text for the others.
    virtual HRESULT get_nodeValue(VARIANT* value) = 0;
    virtual HRESULT get_text(BSTR* text) = 0;
    /// Null for nodes other than elements.
    virtual HRESULT get_attributes(IXMLDOMNamedNodeMap** attributes) = 0;
    virtual HRESULT get_childNodes(IXMLDOMNodeList** children) = 0;
    virtual HRESULT get_parentNode(IXMLDOMNode** parent) = 0;
    virtual HRESULT get_xml(BSTR* xml) = 0;
    /// Attaches `newChild` (a node of the same document) as the last child; the
    /// attached node is returned in `outNewChild` when asked for.
    virtual HRESULT appendChild(IXMLDOMNode* newChild, IXMLDOMNode** outNewChild) = 0;
    /// Attaches `newChild` in front of the child `refChild` names; an empty
    /// reference (VT_EMPTY, VT_NULL or a null node) appends it.
    virtual HRESULT insertBefore(IXMLDOMNode* newChild, VARIANT refChild, IXMLDOMNode** outNewChild) = 0;

protected:
    ~IXMLDOMNode() = default;
};

class IXMLDOMNodeList : public IUnknown {
public:
    virtual HRESULT get_length(long* length) = 0;
    /// S_FALSE and null outside the list.
    virtual HRESULT get_item(long index, IXMLDOMNode** node) = 0;

protected:
    ~IXMLDOMNodeList() = default;
};

class IXMLDOMNamedNodeMap : public IUnknown {
public:
    virtual HRESULT get_length(long* length) = 0;
    virtual HRESULT get_item(long index, IXMLDOMNode** node) = 0;
    virtual HRESULT getNamedItem(BSTR name, IXMLDOMNode** node) = 0;

protected:
    ~IXMLDOMNamedNodeMap() = default;
};

class IXMLDOMElement : public IXMLDOMNode {
public:
    virtual HRESULT getAttribute(BSTR name, VARIANT* value) = 0;
    /// Sets (or replaces in its place) an attribute from a text, integer, real or
    /// boolean variant; E_INVALIDARG for a bad name or another variant type.
    virtual HRESULT setAttribute(BSTR name, VARIANT value) = 0;

protected:
    ~IXMLDOMElement() = default;
};

class IXMLDOMProcessingInstruction : public IXMLDOMNode {
protected:
    ~IXMLDOMProcessingInstruction() = default;
};

class IXMLDOMText : public IXMLDOMNode {
protected:
    ~IXMLDOMText() = default;
};

class IXMLDOMDocument : public IXMLDOMNode {
public:
    /// Parses the text; its declared encoding plays no part. VARIANT_FALSE (and an
    /// empty document) for text that is not well-formed or holds a document type.
    virtual HRESULT loadXML(BSTR text, VARIANT_BOOL* success) = 0;
    /// S_FALSE and null when the document has no root element.
    virtual HRESULT get_documentElement(IXMLDOMElement** root) = 0;
    /// A new, unattached node: only NODE_ELEMENT (as a VT_I4 or VT_I2 variant), in the
    /// namespace the URI names (none when it is null or empty; the default namespace, no
    /// prefix); E_INVALIDARG for another type or a name that is not an XML name.
    virtual HRESULT createNode(VARIANT type, BSTR name, BSTR namespaceURI, IXMLDOMNode** node) = 0;
    /// A new, unattached text node.
    virtual HRESULT createTextNode(BSTR data, IXMLDOMText** text) = 0;
    /// A new, unattached processing instruction.
    virtual HRESULT createProcessingInstruction(BSTR target, BSTR data, IXMLDOMProcessingInstruction** pi) = 0;
    /// Saves to the file a VT_BSTR variant names (Windows form). A namespace is declared
    /// (`xmlns="…"`) on the topmost element of a run of elements in it; an element
    /// without a namespace under a namespaced parent gets `xmlns=""`. Negative for a
    /// missing folder (0x80070003), a read-only target or folder (E_ACCESSDENIED) and
    /// a file another open denies writing (0x80070020); the target is then unchanged
    /// and no temporary file is left.
    virtual HRESULT save(VARIANT destination) = 0;

protected:
    ~IXMLDOMDocument() = default;
};

class IServerXMLHTTPRequest : public IUnknown {
public:
    /// Only synchronous requests to the local machine ("localhost", 127.x.x.x, "::1"):
    /// E_ACCESSDENIED for any other host. The port may be redirected by the environment
    /// variable KORVEX_LOOPBACK_PORTMAP ("50001=43123,…").
    virtual HRESULT open(BSTR method, BSTR url, VARIANT async, VARIANT user, VARIANT password) = 0;
    /// Sends the body (a text, or nothing); fails when the connection is refused or a
    /// time-out passes.
    virtual HRESULT send(VARIANT body) = 0;
    /// Time-outs in milliseconds (0: wait without limit), as before open.
    virtual HRESULT setTimeouts(long resolve, long connect, long sendTime, long receive) = 0;
    virtual HRESULT get_status(long* status) = 0;
    virtual HRESULT get_responseText(BSTR* text) = 0;
    /// The reply parsed as an XML document (an empty document when it is not XML).
    virtual HRESULT get_responseXML(IXMLDOMDocument** document) = 0;

protected:
    ~IServerXMLHTTPRequest() = default;
};

KV_EXPORT extern const CLSID CLSID_DOMDocument60;
KV_EXPORT extern const CLSID CLSID_ServerXMLHTTP60;
KV_EXPORT extern const IID IID_IXMLDOMNode;
KV_EXPORT extern const IID IID_IXMLDOMDocument;
KV_EXPORT extern const IID IID_IXMLDOMElement;
KV_EXPORT extern const IID IID_IXMLDOMProcessingInstruction;
KV_EXPORT extern const IID IID_IXMLDOMText;
KV_EXPORT extern const IID IID_IServerXMLHTTPRequest;

namespace msxml {
/// Enters the document and request classes into COM (done when the library loads;
/// a test that removed them enters them again).
KV_EXPORT void registerClasses();
/// Removes them (CoCreateInstance then answers REGDB_E_CLASSNOTREG).
KV_EXPORT void unregisterClasses();
/// Test hook: appendChild and insertBefore ask it with the attached node's name and
/// fail with E_FAIL when it answers true. An empty function removes the hook.
KV_EXPORT void setInsertRefusal(std::function<bool(const std::wstring& nodeName)> refuse);
/// The culture-independent text of a typed value as setAttribute writes it: the
/// shortest decimal that reads back as the same double ("." as separator, -0 as
/// "0", "NaN", "INF", "-INF"), integers in decimal, booleans "1"/"0".
KV_EXPORT std::wstring renderValue(const VARIANT& value, HRESULT* status = nullptr);
} // namespace msxml
