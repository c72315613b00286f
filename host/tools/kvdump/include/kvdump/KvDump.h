#pragma once
/// \file Canonical text dump of a drawing: header, summary information, and
/// every object in handle order with its owner, extension dictionary, extended
/// data and the fields it files. Two drawings with the same content give the
/// same text, so dumps serve golden-file tests.
#include <string>

#include "kvbase/export.h"

class KvDbDatabase;

namespace kvdump {
/// The dump of a database (lines end with "\n").
KV_EXPORT std::wstring dumpDatabase(KvDbDatabase* db);
/// Reads a drawing file into a side database and dumps it; on failure the text
/// is "error <status>\n" and `status` (when given) receives the status.
KV_EXPORT std::wstring dumpFile(const wchar_t* fileName, int* status = nullptr);
} // namespace kvdump
