#pragma once
/// \file Building XML documents on the platform DOM: elements made by the document
/// and appended with insertBefore (an empty reference), attributes set as typed
/// values, the declaration and the stylesheet instruction, saving by path. Shared by
/// the area-evaluation and the quantities writers (and compiled into the quantities
/// plug-in with the latter).
#include "kvcom/com.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"
#include "msxml/msxml6.h"

namespace zeva::xmlout {

/// An owned DOM node reference (released on destruction).
class NodeRef {
public:
    NodeRef() = default;
    explicit NodeRef(IXMLDOMNode* node) : mNode(node) {}
    ~NodeRef() { reset(); }
    NodeRef(NodeRef&& o) noexcept : mNode(o.mNode) { o.mNode = nullptr; }
    NodeRef& operator=(NodeRef&& o) noexcept {
        if (this != &o) {
            reset();
            mNode = o.mNode;
            o.mNode = nullptr;
        }
        return *this;
    }
    NodeRef(const NodeRef&) = delete;
    NodeRef& operator=(const NodeRef&) = delete;
    IXMLDOMNode* get() const { return mNode; }
    explicit operator bool() const { return mNode != nullptr; }
    void reset() {
        if (mNode != nullptr) mNode->Release();
        mNode = nullptr;
    }

private:
    IXMLDOMNode* mNode = nullptr;
};

/// The DOM document (CoCreateInstance of CLSID_DOMDocument60); the result code.
HRESULT createDocument(IXMLDOMDocument*& doc);
/// A new unattached element (node type 1, empty namespace); empty on failure.
NodeRef createElement(IXMLDOMDocument* doc, const wchar_t* name);
/// Appends `child` to `parent` with insertBefore and an empty reference; on success
/// `child` becomes the attached node. Fails for a null parent or child.
HRESULT append(IXMLDOMNode* parent, NodeRef& child);
/// Appends the root element to the document with appendChild.
HRESULT appendRoot(IXMLDOMDocument* doc, NodeRef& root);
/// The declaration (version 1.0, utf-8); the result of creating it (appended only then).
HRESULT appendDeclaration(IXMLDOMDocument* doc);
/// The stylesheet instruction naming `href`; the result of creating it.
HRESULT appendStylesheet(IXMLDOMDocument* doc, const CString& href);
/// Saves to a path; the result of the DOM's save. A save that fails is reported as a failed
/// write naming the path and its reason.
HRESULT save(IXMLDOMDocument* doc, const CString& path);

// Attributes: a failing set leaves the element without the attribute.
void setAttrString(IXMLDOMNode* node, const wchar_t* name, const CString& value);
void setAttrInt(IXMLDOMNode* node, const wchar_t* name, long value);
/// The number to nine decimals (a figure without a precision of its own, free of binary noise).
void setAttrDouble(IXMLDOMNode* node, const wchar_t* name, double value);
/// The number rounded to `decimals` places (the precision the output states for it,
/// QzDbUtils::round), so that the file holds the figure the user sees elsewhere.
void setAttrDouble(IXMLDOMNode* node, const wchar_t* name, double value, double decimals);
void setAttrBool(IXMLDOMNode* node, const wchar_t* name, bool value);
void setAttrChar(IXMLDOMNode* node, const wchar_t* name, wchar_t value);
/// The low 32 bits of a handle as a signed integer.
void setAttrHandle(IXMLDOMNode* node, const wchar_t* name, const KvDbHandle& handle);

} // namespace zeva::xmlout
