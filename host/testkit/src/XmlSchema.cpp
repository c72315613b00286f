#include "testkit/XmlSchema.h"

#include <cstdarg>
#include <cstdio>

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

namespace testkit {

namespace {

void collect(void* context, const char* format, ...) {
    auto* text = static_cast<std::string*>(context);
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    *text += buffer;
}

const int kOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

} // namespace

bool xmlWellFormed(const std::string& xmlPath, std::string* errors) {
    xmlDocPtr doc = xmlReadFile(xmlPath.c_str(), nullptr, kOptions);
    if (doc == nullptr) {
        if (errors != nullptr) {
            const xmlError* last = xmlGetLastError();
            *errors = last != nullptr && last->message != nullptr ? last->message : "not well-formed";
        }
        return false;
    }
    xmlFreeDoc(doc);
    return true;
}

bool xmlValidates(const std::string& xmlPath, const std::string& xsdPath, std::string* errors) {
    std::string messages;
    bool valid = false;
    xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(xsdPath.c_str());
    xmlSchemaSetParserErrors(parser, collect, collect, &messages);
    xmlSchemaPtr schema = parser != nullptr ? xmlSchemaParse(parser) : nullptr;
    if (schema != nullptr) {
        xmlDocPtr doc = xmlReadFile(xmlPath.c_str(), nullptr, kOptions);
        if (doc != nullptr) {
            xmlSchemaValidCtxtPtr check = xmlSchemaNewValidCtxt(schema);
            xmlSchemaSetValidErrors(check, collect, collect, &messages);
            valid = xmlSchemaValidateDoc(check, doc) == 0;
            xmlSchemaFreeValidCtxt(check);
            xmlFreeDoc(doc);
        } else {
            messages += "not well-formed\n";
        }
        xmlSchemaFree(schema);
    } else {
        messages += "schema not readable\n";
    }
    if (parser != nullptr) xmlSchemaFreeParserCtxt(parser);
    if (errors != nullptr) *errors = messages;
    return valid;
}

} // namespace testkit
