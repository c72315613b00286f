#pragma once
// The host's detail-component and keynote library: the detail components linked to an object
// (each link three texts and two numbers), the library of the current document with its
// records and their typed field tables, keynote look-up in keynote databases, and the keynote
// selection (answered by a handler in this host, as a dialog would be by the user).
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"

class KvDbDatabase;

namespace QelRcp {

// One linked detail component: its record key, description and catalogue texts, and the
// numbers of its entry in the library and of its group.
struct KV_EXPORT DtlCompLink {
    std::wstring key, description, catalog;
    long entryNumber = 0;
    long groupNumber = 0;
};

// Links of an object. False when the object carries none (or none that is valid).
KV_EXPORT bool getDetailComponentLinks(const KvDbObjectId& object, std::vector<DtlCompLink>& links);
KV_EXPORT void setDetailComponentLinks(const KvDbObjectId& object, const std::vector<DtlCompLink>& links);
KV_EXPORT void clearDetailComponentLinks();

// Where a record lies: valid once it names a key.
class KV_EXPORT RecordLocator {
public:
    // False (and invalid) for a link without key.
    bool readFrom(const DtlCompLink& link);
    bool isValid() const { return !mKey.empty(); }
    const std::wstring& key() const { return mKey; }
    long entryNumber() const { return mEntry; }

private:
    std::wstring mKey;
    long mEntry = 0;
};

struct KV_EXPORT Field {
    enum Type { kInteger, kSingle, kText, kBoolean };
    std::wstring name;
    Type type = kText;
    long integer = 0;
    float single = 0.0f;
    std::wstring text;
    bool boolean = false;
};

struct KV_EXPORT Record {
    std::wstring name;         // the text the library finds for the record
    std::vector<Field> fields; // in table order
};

// The library of one drawing's document.
class KV_EXPORT Library {
public:
    // The library of the drawing (made on first use); null for a null drawing.
    static Library* forDrawing(KvDbDatabase* db);
    static void resetAll();

    void addRecord(const std::wstring& key, const Record& record);
    void setEntryText(long entryNumber, const std::wstring& text);
    // 0 with the record's name when the library holds it, 3 otherwise.
    int find(const RecordLocator& locator, std::wstring& name) const;
    // The text of an entry number ("" when unknown).
    std::wstring entryText(long entryNumber) const;
    // The record's field table; false when it is not held.
    bool readFields(const RecordLocator& locator, std::vector<Field>& fields) const;

private:
    std::map<std::wstring, Record> mRecords;
    std::map<long, std::wstring> mEntryTexts;
};

// ---- keynotes ----
struct KV_EXPORT Keynote {
    std::wstring key, text;
    long number = 0;
};
// Adds a keynote to a database (made on first use).
KV_EXPORT void addKeynote(const std::wstring& database, const Keynote& keynote);
KV_EXPORT void clearKeynotes();
// The database searched first and where a selection starts without a key.
KV_EXPORT std::wstring defaultKeynoteDatabase();
KV_EXPORT void setDefaultKeynoteDatabase(const std::wstring& database);
// Looks the key up in every database, the default first: 0 with the text, number and database
// where it was found, 3 when no database holds it.
KV_EXPORT int findKeynote(const std::wstring& key, long& number, std::wstring& text, std::wstring& database);

// What a keynote selection starts from, and what the user chose.
struct KV_EXPORT KeynoteSelection {
    std::wstring database, key;
    long number = 0;
};
using KeynoteSelectionHandler =
    std::function<bool(const KeynoteSelection& start, std::wstring& key, std::wstring& text)>;
// The selection: true when the handler (the user) chose a keynote; false without a handler.
KV_EXPORT bool selectKeynote(const KeynoteSelection& start, std::wstring& key, std::wstring& text);
KV_EXPORT void setKeynoteSelectionHandler(KeynoteSelectionHandler handler);
// The selections opened so far, for tests.
KV_EXPORT const std::vector<KeynoteSelection>& keynoteSelections();

} // namespace QelRcp
