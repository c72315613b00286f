#pragma once
/// \file A small XML document on libxml2 for the plug-in's output files: the
/// declaration "version 1.0, utf-8", an optional stylesheet instruction, typed
/// attributes, and saving to a path in Windows form.
#include <cstdint>
#include <string>

#include "mfcx/CString.h"

struct _xmlDoc;
struct _xmlNode;

namespace zeva::areas {

class XmlDocument {
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    bool isValid() const { return mDoc != nullptr; }
    /// The stylesheet instruction (written before the root element).
    void setStylesheet(const CString& href);
    /// The root element; children are appended with `add`.
    _xmlNode* root(const char* name);
    static _xmlNode* add(_xmlNode* parent, const char* name);
    static void text(_xmlNode* node, const char* name, const CString& value);
    static void integer(_xmlNode* node, const char* name, std::int64_t value);
    static void number(_xmlNode* node, const char* name, double value);
    /// The low 32 bits of a handle, as the files number objects.
    static void handle(_xmlNode* node, const char* name, std::uint64_t value);
    /// Saves to `windowsPath`, making its folder with every missing parent; false when that fails.
    bool save(const CString& windowsPath);

private:
    _xmlDoc* mDoc = nullptr;
};

} // namespace zeva::areas
