/// \file Building XML documents on the platform DOM.
#include "XmlDomWriter.h"

#include <cmath>

#include "ZevaBaseDb/QzDbUtils.h"
#include "kvbase/WriteFailure.h"

namespace zeva::xmlout {

namespace {

void setAttr(IXMLDOMNode* node, const wchar_t* name, VARIANT& value) {
    IXMLDOMElement* element = nullptr;
    if (node != nullptr && SUCCEEDED(node->QueryInterface(IID_IXMLDOMElement, reinterpret_cast<void**>(&element))) &&
        element != nullptr) {
        BSTR key = SysAllocString(name);
        (void)element->setAttribute(key, value);
        SysFreeString(key);
        element->Release();
    }
    VariantClear(&value);
}

HRESULT appendPi(IXMLDOMDocument* doc, const wchar_t* target, const CString& data) {
    IXMLDOMProcessingInstruction* pi = nullptr;
    BSTR t = SysAllocString(target);
    BSTR d = SysAllocString(data.GetString());
    const HRESULT hr = doc != nullptr ? doc->createProcessingInstruction(t, d, &pi) : E_POINTER;
    SysFreeString(t);
    SysFreeString(d);
    if (SUCCEEDED(hr) && pi != nullptr) {
        (void)doc->appendChild(pi, nullptr);
        pi->Release();
    }
    return hr;
}

} // namespace

HRESULT createDocument(IXMLDOMDocument*& doc) {
    doc = nullptr;
    const HRESULT hr = CoCreateInstance(CLSID_DOMDocument60, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument,
                                        reinterpret_cast<void**>(&doc));
    if (FAILED(hr) && doc != nullptr) {
        doc->Release();
        doc = nullptr;
    }
    return hr;
}

NodeRef createElement(IXMLDOMDocument* doc, const wchar_t* name) {
    if (doc == nullptr) return NodeRef();
    VARIANT type;
    VariantInit(&type);
    type.vt = VT_I4;
    type.lVal = NODE_ELEMENT;
    BSTR b = SysAllocString(name);
    BSTR ns = SysAllocString(L"");
    IXMLDOMNode* node = nullptr;
    const HRESULT hr = doc->createNode(type, b, ns, &node);
    SysFreeString(b);
    SysFreeString(ns);
    return NodeRef(SUCCEEDED(hr) ? node : nullptr);
}

HRESULT append(IXMLDOMNode* parent, NodeRef& child) {
    if (parent == nullptr || !child) return E_POINTER;
    VARIANT none;
    VariantInit(&none);
    IXMLDOMNode* attached = nullptr;
    const HRESULT hr = parent->insertBefore(child.get(), none, &attached);
    if (FAILED(hr)) return hr;
    if (attached != nullptr) child = NodeRef(attached);
    return hr;
}

HRESULT appendRoot(IXMLDOMDocument* doc, NodeRef& root) {
    if (doc == nullptr || !root) return E_POINTER;
    return doc->appendChild(root.get(), nullptr);
}

HRESULT appendDeclaration(IXMLDOMDocument* doc) {
    return appendPi(doc, L"xml", L" version=\"1.0\" encoding=\"utf-8\"");
}

HRESULT appendStylesheet(IXMLDOMDocument* doc, const CString& href) {
    return appendPi(doc, L"xml-stylesheet", L"type=\"text/xsl\" href=\"" + href + L"\"");
}

HRESULT save(IXMLDOMDocument* doc, const CString& path) {
    if (doc == nullptr) return E_POINTER;
    VARIANT target;
    VariantInit(&target);
    target.vt = VT_BSTR;
    target.bstrVal = SysAllocString(path.GetString());
    kv::noteWriteError(0);
    const HRESULT hr = doc->save(target);
    VariantClear(&target);
    // A file that could not be written is named with its reason, and a script run that asked for
    // it ends at that line.
    if (FAILED(hr)) kv::reportFailedWrite(path.GetString());
    return hr;
}

void setAttrString(IXMLDOMNode* node, const wchar_t* name, const CString& value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(value.GetString());
    setAttr(node, name, v);
}

void setAttrInt(IXMLDOMNode* node, const wchar_t* name, long value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = static_cast<LONG>(value);
    setAttr(node, name, v);
}

void setAttrDouble(IXMLDOMNode* node, const wchar_t* name, double value) {
    // Stored to nine decimals, more than any figure of a drawing has: a figure stated without
    // a precision of its own keeps its value and loses the binary noise (29.9999999999999).
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_R8;
    v.dblVal = std::isfinite(value) ? QzDbUtils::shownValue(value, 9) : value;
    setAttr(node, name, v);
}

void setAttrDouble(IXMLDOMNode* node, const wchar_t* name, double value, double decimals) {
    // The one rule of every shown figure: half away from zero.
    double rounded = value;
    if (decimals >= 0.0 && decimals <= 9.0) rounded = QzDbUtils::shownValue(value, static_cast<int>(decimals));
    else (void)QzDbUtils::round(decimals, value, rounded);
    setAttrDouble(node, name, rounded);
}

void setAttrBool(IXMLDOMNode* node, const wchar_t* name, bool value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BOOL;
    v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    setAttr(node, name, v);
}

void setAttrChar(IXMLDOMNode* node, const wchar_t* name, wchar_t value) {
    const wchar_t text[2] = {value, 0};
    setAttrString(node, name, CString(text));
}

void setAttrHandle(IXMLDOMNode* node, const wchar_t* name, const KvDbHandle& handle) {
    setAttrInt(node, name, static_cast<long>(static_cast<int32_t>(handle.low())));
}

} // namespace zeva::xmlout
