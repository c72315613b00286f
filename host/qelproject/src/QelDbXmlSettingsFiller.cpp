// The space extension's XML settings reader over libxml2.
#include "qelproject/QelDbXmlSettingsFiller.h"

#include <libxml/parser.h>
#include <libxml/xpath.h>

#include "kvbase/WinPath.h"
#include "kvbase/strings.h"
#include "kvdb/KvDbHostApplicationServices.h"

struct QelDbXmlSettingsFiller::Doc {
    xmlDocPtr doc = nullptr;
    ~Doc() {
        if (doc != nullptr) xmlFreeDoc(doc);
    }
};

namespace {
// The first node the expression selects (null for none or a bad expression).
xmlNodePtr firstNode(xmlDocPtr doc, const std::wstring& path) {
    xmlXPathContextPtr ctx = xmlXPathNewContext(doc);
    if (ctx == nullptr) return nullptr;
    const std::string expr = kv::toUtf8(path);
    xmlXPathObjectPtr result = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(expr.c_str()), ctx);
    xmlNodePtr node = nullptr;
    if (result != nullptr && result->nodesetval != nullptr && result->nodesetval->nodeNr > 0)
        node = result->nodesetval->nodeTab[0];
    if (result != nullptr) xmlXPathFreeObject(result);
    xmlXPathFreeContext(ctx);
    return node;
}

std::wstring joined(const std::vector<std::wstring>& steps) {
    std::wstring path;
    for (const std::wstring& s : steps) path += s;
    return path;
}

// Keeps libxml2 from printing parse errors to the console.
void quietXmlErrors(void*, const char*, ...) {}

// Notes a reference to an entity the file does not declare: its text would be
// lost (an empty value), so the file counts as damaged.
void noteUndeclaredEntity(void* context, xmlErrorPtr error) {
    auto* ctxt = static_cast<xmlParserCtxtPtr>(context);
    if (error != nullptr && (error->code == XML_WAR_UNDECLARED_ENTITY || error->code == XML_ERR_UNDECLARED_ENTITY))
        *static_cast<bool*>(ctxt->_private) = true;
}
} // namespace

QelDbXmlSettingsFiller::QelDbXmlSettingsFiller(const wchar_t* fileName, HMODULE module)
    : mFileName(fileName ? fileName : L""), mModule(module) {}

QelDbXmlSettingsFiller::~QelDbXmlSettingsFiller() = default;

Korv::ErrorStatus QelDbXmlSettingsFiller::load() {
    mDoc.reset();
    mSteps.clear();
    if (mModule == nullptr) return Korv::eNullId;
    mFound.clear();
    std::wstring found;
    if (mFileName.empty() || kvdbHostApplicationServices()->findFile(found, mFileName.c_str()) != Korv::eOk)
        return Korv::eFileNotFound;
    mFound = found;
    xmlSetGenericErrorFunc(nullptr, quietXmlErrors);
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (ctxt == nullptr) return Korv::eOutOfMemory;
    bool undeclared = false;
    ctxt->_private = &undeclared;
    ctxt->sax->serror = noteUndeclaredEntity;
    // No network access and no entity expansion: the file is read as data only.
    xmlDocPtr doc = xmlCtxtReadFile(ctxt, kv::WinPath::toNative(found).c_str(), nullptr,
                                    XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR);
    xmlFreeParserCtxt(ctxt);
    if (doc != nullptr && undeclared) {
        xmlFreeDoc(doc);
        doc = nullptr;
    }
    if (doc == nullptr) return Korv::eInvalidFormat;
    mDoc.reset(new Doc);
    mDoc->doc = doc;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbXmlSettingsFiller::clearPath() {
    if (!mDoc) return Korv::eInvalidContext;
    mSteps.clear();
    return Korv::eOk;
}

Korv::ErrorStatus QelDbXmlSettingsFiller::pushPath(const wchar_t* step) {
    if (!mDoc) return Korv::eInvalidContext;
    if (step == nullptr || *step == 0) return Korv::eBadInput;
    std::vector<std::wstring> steps = mSteps;
    steps.emplace_back(step);
    if (firstNode(mDoc->doc, joined(steps)) == nullptr) return Korv::eKeyAbsent;
    mSteps = std::move(steps);
    return Korv::eOk;
}

Korv::ErrorStatus QelDbXmlSettingsFiller::popPath() {
    if (!mDoc) return Korv::eInvalidContext;
    if (mSteps.empty()) return Korv::eNothingThere;
    mSteps.pop_back();
    return Korv::eOk;
}

Korv::ErrorStatus QelDbXmlSettingsFiller::readText(const wchar_t* name, std::wstring& value) const {
    if (!mDoc) return Korv::eInvalidContext;
    if (mSteps.empty()) return Korv::eNothingThere;
    xmlNodePtr node = firstNode(mDoc->doc, joined(mSteps));
    if (node == nullptr || name == nullptr) return Korv::eKeyAbsent;
    const std::string key = kv::toUtf8(name);
    const xmlChar* k = reinterpret_cast<const xmlChar*>(key.c_str());
    if (xmlChar* attr = xmlGetProp(node, k)) {
        value = kv::fromUtf8(reinterpret_cast<const char*>(attr));
        xmlFree(attr);
        return Korv::eOk;
    }
    for (xmlNodePtr child = node->children; child != nullptr; child = child->next)
        if (child->type == XML_ELEMENT_NODE && xmlStrcmp(child->name, k) == 0) {
            xmlChar* text = xmlNodeGetContent(child);
            value = text ? kv::fromUtf8(reinterpret_cast<const char*>(text)) : std::wstring();
            if (text) xmlFree(text);
            return Korv::eOk;
        }
    return Korv::eKeyAbsent;
}
