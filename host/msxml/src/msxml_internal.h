#pragma once
// What the document and request classes share.
#include <string>
#include <vector>

#include "msxml/msxml6.h"

struct _xmlDoc;
struct _xmlNode;
struct _xmlNs;

namespace msxml {

// The parsed document behind the nodes that refer to it.
struct DocumentData {
    _xmlDoc* doc = nullptr;
    int refs = 1;
    // Nodes created and not (or no longer) attached: freed with the document.
    std::vector<_xmlNode*> created;
    // The namespaces of created elements, by URI (declared only when saved).
    std::vector<_xmlNs*> namespaces;
    std::wstring lastUri;
    _xmlNs* lastNamespace = nullptr;
    _xmlNs* namespaceOf(const wchar_t* uri);
    ~DocumentData();
    // The document to create nodes in, made empty when none was loaded.
    _xmlDoc* ensure();
    void freeUnattached();
    void addRef();
    void release();
    // Parses UTF-8 text; S_FALSE (and no document) for text that is not well-formed
    // or declares a document type.
    HRESULT load(const std::string& utf8, VARIANT_BOOL* success);
};

IXMLDOMDocument* newDocument();
// A document parsed from an answer's bytes (UTF-8), empty when they are not well-formed.
IXMLDOMDocument* newDocumentFromBytes(const std::string& bytes);
HRESULT makeHttpRequest(REFIID riid, void** object);

} // namespace msxml
