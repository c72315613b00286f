/// \file The plug-in's XML documents on libxml2.
#include "ZevaXmlDocument.h"

#include <libxml/tree.h>

#include <cstdio>
#include <filesystem>

#include "kvbase/WinPath.h"
#include "kvbase/strings.h"

namespace {
const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }
} // namespace

namespace zeva::areas {

XmlDocument::XmlDocument() : mDoc(xmlNewDoc(X("1.0"))) {}

XmlDocument::~XmlDocument() {
    if (mDoc != nullptr) xmlFreeDoc(mDoc);
}

void XmlDocument::setStylesheet(const CString& href) {
    if (mDoc == nullptr || href.IsEmpty()) return;
    const std::string data = "type=\"text/xsl\" href=\"" + kv::toUtf8(href.GetString()) + "\"";
    xmlNodePtr pi = xmlNewDocPI(mDoc, X("xml-stylesheet"), X(data.c_str()));
    if (pi == nullptr) return;
    // Before the root element, which is added last.
    if (xmlNodePtr rootNode = xmlDocGetRootElement(mDoc))
        xmlAddPrevSibling(rootNode, pi);
    else
        xmlAddChild(reinterpret_cast<xmlNodePtr>(mDoc), pi);
}

_xmlNode* XmlDocument::root(const char* name) {
    if (mDoc == nullptr) return nullptr;
    xmlNodePtr node = xmlNewDocNode(mDoc, nullptr, X(name), nullptr);
    xmlDocSetRootElement(mDoc, node);
    return node;
}

_xmlNode* XmlDocument::add(_xmlNode* parent, const char* name) {
    return parent != nullptr ? xmlNewChild(parent, nullptr, X(name), nullptr) : nullptr;
}

void XmlDocument::text(_xmlNode* node, const char* name, const CString& value) {
    if (node != nullptr) xmlNewProp(node, X(name), X(kv::toUtf8(value.GetString()).c_str()));
}

void XmlDocument::integer(_xmlNode* node, const char* name, std::int64_t value) {
    if (node != nullptr) xmlNewProp(node, X(name), X(std::to_string(value).c_str()));
}

void XmlDocument::number(_xmlNode* node, const char* name, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    if (node != nullptr) xmlNewProp(node, X(name), X(buffer));
}

void XmlDocument::handle(_xmlNode* node, const char* name, std::uint64_t value) {
    integer(node, name, static_cast<std::int32_t>(value & 0xFFFFFFFFu));
}

bool XmlDocument::save(const CString& windowsPath) {
    if (mDoc == nullptr || xmlDocGetRootElement(mDoc) == nullptr) return false;
    const std::filesystem::path target(kv::WinPath::toNative(std::wstring(windowsPath.GetString())));
    std::error_code ec;
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    return xmlSaveFormatFileEnc(target.string().c_str(), mDoc, "utf-8", 1) >= 0;
}

} // namespace zeva::areas
