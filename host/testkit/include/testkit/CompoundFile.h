#pragma once
/// \file Test fixtures in the compound-file format: a file with one stream, and the
/// bytes of a summary-information property set (the stream "\005SummaryInformation").
/// Written with libgsf, independent of the host's own reader.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testkit {

/// Writes a compound file at the native `path` holding one stream; false when the
/// file or the stream cannot be written.
bool writeCompoundFile(const std::string& path, const char* streamName, const std::string& bytes);

/// A property-set stream of the summary information: one section whose properties
/// are given as (id, bytes of the typed value).
std::string summaryInformation(const std::vector<std::pair<uint32_t, std::string>>& props);
/// A typed text value (8-bit, with its terminating zero); `count` overrides the stored length.
std::string textProperty(const std::string& text, uint32_t count = 0);
/// A typed 32-bit integer value.
std::string intProperty(int32_t value);

} // namespace testkit
