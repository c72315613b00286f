#pragma once
/// \file Summary information of a drawing (title, author, comments ...).
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"

class KvDbDatabase;

/// A detached copy of a drawing's summary information. Texts are handed out as
/// new copies the caller releases with kvutDelString; a field that was never set
/// is handed out as a null text.
class KV_EXPORT KvDbDatabaseSummaryInfo {
public:
    KvDbDatabaseSummaryInfo();
    virtual ~KvDbDatabaseSummaryInfo();

    [[nodiscard]] Korv::ErrorStatus getTitle(wchar_t*& text) const;
    [[nodiscard]] Korv::ErrorStatus setTitle(const wchar_t* text);
    [[nodiscard]] Korv::ErrorStatus getSubject(wchar_t*& text) const;
    [[nodiscard]] Korv::ErrorStatus setSubject(const wchar_t* text);
    [[nodiscard]] Korv::ErrorStatus getAuthor(wchar_t*& text) const;
    [[nodiscard]] Korv::ErrorStatus setAuthor(const wchar_t* text);
    [[nodiscard]] Korv::ErrorStatus getKeywords(wchar_t*& text) const;
    [[nodiscard]] Korv::ErrorStatus setKeywords(const wchar_t* text);
    [[nodiscard]] Korv::ErrorStatus getComments(wchar_t*& text) const;
    [[nodiscard]] Korv::ErrorStatus setComments(const wchar_t* text);
    [[nodiscard]] Korv::ErrorStatus getLastSavedBy(wchar_t*& text) const;
    [[nodiscard]] Korv::ErrorStatus setLastSavedBy(const wchar_t* text);
    [[nodiscard]] Korv::ErrorStatus getRevisionNumber(wchar_t*& text) const;
    [[nodiscard]] Korv::ErrorStatus setRevisionNumber(const wchar_t* text);
    [[nodiscard]] Korv::ErrorStatus getHyperlinkBase(wchar_t*& text) const;
    [[nodiscard]] Korv::ErrorStatus setHyperlinkBase(const wchar_t* text);
    int numCustomInfo() const;
    [[nodiscard]] Korv::ErrorStatus addCustomSummaryInfo(const wchar_t* key, const wchar_t* value);
    [[nodiscard]] Korv::ErrorStatus getCustomSummaryInfo(const wchar_t* key, wchar_t*& value) const;
    [[nodiscard]] Korv::ErrorStatus getCustomSummaryInfo(int index, wchar_t*& key, wchar_t*& value) const;
    [[nodiscard]] Korv::ErrorStatus setCustomSummaryInfo(const wchar_t* key, const wchar_t* value);
    [[nodiscard]] Korv::ErrorStatus deleteCustomSummaryInfo(const wchar_t* key);

    /// The database this copy was taken from (null for a free-standing one).
    KvDbDatabase* database() const { return mDb; }

    // Host internals: the stored fields.
    struct Fields {
        std::optional<std::wstring> title, subject, author, keywords, comments, lastSavedBy, revisionNumber,
            hyperlinkBase;
        std::vector<std::pair<std::wstring, std::wstring>> custom;
        bool operator==(const Fields& o) const;
    };
    Fields fields;
    KvDbDatabase* mDb = nullptr;
};

/// A new copy of the database's summary information in `info` (the caller
/// deletes it). 124 for a null database.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus kvdbGetSummaryInfo(KvDbDatabase* db, KvDbDatabaseSummaryInfo*& info);
/// Stores the copy back into its database and marks the database modified;
/// 3 for a null copy, 124 when the copy has no database.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus kvdbPutSummaryInfo(const KvDbDatabaseSummaryInfo* info);
/// The same, into a given database.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus kvdbPutSummaryInfo(const KvDbDatabaseSummaryInfo* info, KvDbDatabase* db);
