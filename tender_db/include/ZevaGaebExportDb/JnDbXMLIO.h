#pragma once
/// \file An XML document of a catalogue reply, loaded from text or attached from elsewhere.
#include <string>

#include "ZevaGaebExportDb/ZevaGaebExportDbApi.h"

class IXMLDOMDocument;
class IXMLDOMElement;

class ZEVA_GAEBDB_API JnDbXMLIO {
public:
    JnDbXMLIO() = default;
    JnDbXMLIO(const JnDbXMLIO&) = delete;
    JnDbXMLIO& operator=(const JnDbXMLIO&) = delete;
    /// Releases an own document.
    virtual ~JnDbXMLIO();

    /// -1 for null text or when no document can be made; else 0, also for text that is
    /// not well-formed (the document then has no root element, which the reading reports).
    int loadXML(const wchar_t* text);
    /// The same for the bytes of a document: its declaration names their encoding
    /// (UTF-8 without one).
    int loadXMLBytes(const std::string& bytes);
    /// Uses a document that belongs to someone else (no reference taken); -1 for null.
    int attachDocument(IXMLDOMDocument* document);
    /// The root element (null when there is none) and 0; -1 without a document.
    int getDocumentElement(IXMLDOMElement*& root);

protected:
    IXMLDOMDocument* mDocument = nullptr;
    bool mbBorrowed = false;
    void releaseDocument();
};
