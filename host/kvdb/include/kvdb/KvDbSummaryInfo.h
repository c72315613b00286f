#pragma once
/// \file Summary information of a drawing (title, author, comments ...).
#include <map>
#include <optional>
#include <string>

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

    Korv::ErrorStatus getTitle(wchar_t*& text) const;
    Korv::ErrorStatus setTitle(const wchar_t* text);
    Korv::ErrorStatus getSubject(wchar_t*& text) const;
    Korv::ErrorStatus setSubject(const wchar_t* text);
    Korv::ErrorStatus getAuthor(wchar_t*& text) const;
    Korv::ErrorStatus setAuthor(const wchar_t* text);
    Korv::ErrorStatus getKeywords(wchar_t*& text) const;
    Korv::ErrorStatus setKeywords(const wchar_t* text);
    Korv::ErrorStatus getComments(wchar_t*& text) const;
    Korv::ErrorStatus setComments(const wchar_t* text);
    Korv::ErrorStatus getLastSavedBy(wchar_t*& text) const;
    Korv::ErrorStatus setLastSavedBy(const wchar_t* text);
    Korv::ErrorStatus getRevisionNumber(wchar_t*& text) const;
    Korv::ErrorStatus setRevisionNumber(const wchar_t* text);
    Korv::ErrorStatus getHyperlinkBase(wchar_t*& text) const;
    Korv::ErrorStatus setHyperlinkBase(const wchar_t* text);
    int numCustomInfo() const;
    Korv::ErrorStatus addCustomSummaryInfo(const wchar_t* key, const wchar_t* value);
    Korv::ErrorStatus getCustomSummaryInfo(const wchar_t* key, wchar_t*& value) const;
    Korv::ErrorStatus getCustomSummaryInfo(int index, wchar_t*& key, wchar_t*& value) const;
    Korv::ErrorStatus setCustomSummaryInfo(const wchar_t* key, const wchar_t* value);
    Korv::ErrorStatus deleteCustomSummaryInfo(const wchar_t* key);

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
KV_EXPORT Korv::ErrorStatus kvdbGetSummaryInfo(KvDbDatabase* db, KvDbDatabaseSummaryInfo*& info);
/// Stores the copy back into its database and marks the database modified;
/// 3 for a null copy, 124 when the copy has no database.
KV_EXPORT Korv::ErrorStatus kvdbPutSummaryInfo(const KvDbDatabaseSummaryInfo* info);
/// The same, into a given database.
KV_EXPORT Korv::ErrorStatus kvdbPutSummaryInfo(const KvDbDatabaseSummaryInfo* info, KvDbDatabase* db);
