#pragma once
// Checks XML files in tests: well-formedness and validity against an XML schema, over
// libxml2's parser and XSD validator (no network, no DTD).
#include <string>

namespace testkit {

/// Whether the file at `xmlPath` (a native path) is well-formed XML; the parser's first
/// message in `errors` when not.
bool xmlWellFormed(const std::string& xmlPath, std::string* errors = nullptr);

/// Whether the file at `xmlPath` validates against the schema at `xsdPath` (both native
/// paths); the validator's messages in `errors`, one a line.
bool xmlValidates(const std::string& xmlPath, const std::string& xsdPath, std::string* errors = nullptr);

} // namespace testkit
