// The host's detail-component and keynote library.
#include "qelproject/QelRcpBase.h"

#include <memory>

namespace QelRcp {

namespace {
std::map<KvDbObjectId, std::vector<DtlCompLink>>& links() {
    static auto* m = new std::map<KvDbObjectId, std::vector<DtlCompLink>>();
    return *m;
}
std::map<KvDbDatabase*, std::unique_ptr<Library>>& libraries() {
    static auto* m = new std::map<KvDbDatabase*, std::unique_ptr<Library>>();
    return *m;
}
std::map<std::wstring, std::vector<Keynote>>& keynotes() {
    static auto* m = new std::map<std::wstring, std::vector<Keynote>>();
    return *m;
}
std::wstring& defaultDatabase() {
    static auto* d = new std::wstring(L"Standard");
    return *d;
}
KeynoteSelectionHandler& handler() {
    static auto* h = new KeynoteSelectionHandler();
    return *h;
}
std::vector<KeynoteSelection>& selections() {
    static auto* s = new std::vector<KeynoteSelection>();
    return *s;
}
const Keynote* findIn(const std::wstring& database, const std::wstring& key) {
    auto it = keynotes().find(database);
    if (it == keynotes().end()) return nullptr;
    for (const Keynote& k : it->second)
        if (k.key == key) return &k;
    return nullptr;
}
} // namespace

bool getDetailComponentLinks(const KvDbObjectId& object, std::vector<DtlCompLink>& out) {
    auto it = links().find(object);
    if (object.isNull() || it == links().end() || it->second.empty()) return false;
    out = it->second;
    return true;
}
void setDetailComponentLinks(const KvDbObjectId& object, const std::vector<DtlCompLink>& l) { links()[object] = l; }
void clearDetailComponentLinks() { links().clear(); }

bool RecordLocator::readFrom(const DtlCompLink& link) {
    mKey = link.key;
    mEntry = link.entryNumber;
    return isValid();
}

Library* Library::forDrawing(KvDbDatabase* db) {
    if (db == nullptr) return nullptr;
    std::unique_ptr<Library>& library = libraries()[db];
    if (!library) library = std::make_unique<Library>();
    return library.get();
}
void Library::resetAll() { libraries().clear(); }
void Library::addRecord(const std::wstring& key, const Record& record) { mRecords[key] = record; }
void Library::setEntryText(long entryNumber, const std::wstring& text) { mEntryTexts[entryNumber] = text; }

int Library::find(const RecordLocator& locator, std::wstring& name) const {
    auto it = mRecords.find(locator.key());
    if (!locator.isValid() || it == mRecords.end()) return 3;
    name = it->second.name;
    return 0;
}

std::wstring Library::entryText(long entryNumber) const {
    auto it = mEntryTexts.find(entryNumber);
    return it == mEntryTexts.end() ? std::wstring() : it->second;
}

bool Library::readFields(const RecordLocator& locator, std::vector<Field>& fields) const {
    auto it = mRecords.find(locator.key());
    if (!locator.isValid() || it == mRecords.end()) return false;
    fields = it->second.fields;
    return true;
}

void addKeynote(const std::wstring& database, const Keynote& keynote) { keynotes()[database].push_back(keynote); }
void clearKeynotes() {
    keynotes().clear();
    selections().clear();
    handler() = nullptr;
}
std::wstring defaultKeynoteDatabase() { return defaultDatabase(); }
void setDefaultKeynoteDatabase(const std::wstring& database) { defaultDatabase() = database; }

int findKeynote(const std::wstring& key, long& number, std::wstring& text, std::wstring& database) {
    std::vector<std::wstring> order{defaultDatabase()};
    for (const auto& entry : keynotes())
        if (entry.first != defaultDatabase()) order.push_back(entry.first);
    for (const std::wstring& db : order)
        if (const Keynote* k = findIn(db, key)) {
            number = k->number;
            text = k->text;
            database = db;
            return 0;
        }
    return 3;
}

bool selectKeynote(const KeynoteSelection& start, std::wstring& key, std::wstring& text) {
    selections().push_back(start);
    return handler() ? handler()(start, key, text) : false;
}
void setKeynoteSelectionHandler(KeynoteSelectionHandler h) { handler() = std::move(h); }
const std::vector<KeynoteSelection>& keynoteSelections() { return selections(); }

} // namespace QelRcp
