#pragma once
/// \file The object-kind catalogue: the persistent database codes of the
/// system's object kinds (what stored data holds instead of in-memory numbers).
#include <map>

#include "ZevaBaseDb/ZevaBaseDbApi.h"

class ZEVA_BASEDB_API QzDbDefinesManager {
public:
    /// The catalogue, created on the first call.
    static QzDbDefinesManager& instance();
    /// Number of object kinds in the static table (kinds 0 to 105).
    static const int kObjectKindCount = 106;
    /// The database code of a kind; -1 outside 0 to 105.
    int objectDbCode(int kind) const;
    /// The kind whose database code is `code`; -1 when no kind has it.
    int objectFromDbCode(int code) const;

private:
    QzDbDefinesManager();
    std::map<int, int> mKindByCode;
};
