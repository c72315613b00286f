/// \file The detail-component and keynote managers the plug-in lends the framework.
#include "ZevaPrioritiesUi/JnUiPrioritiesManagers.h"

#include <cwchar>
#include <vector>

#include "ZevaBaseUi/QzUiUtils.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelRmCString.h"
#include "qelproject/QelRcpBase.h"

namespace {

// Fields whose names occur anywhere in this text are left out.
const wchar_t* const kExcludedFields = L"ID|MODIFIED|PICTURE";

CString baseText(UINT id) {
    QelRmCString s;
    (void)s.loadString(L"ZevaBaseUi", id);
    return CString(s.GetString());
}

struct Line {
    CString name, value;
};

CString formatted(const QelRcp::Field& field) {
    CString value;
    switch (field.type) {
    case QelRcp::Field::kInteger: value.Format(L"%d", static_cast<int>(field.integer)); break;
    case QelRcp::Field::kSingle: value.Format(L"%f", static_cast<double>(field.single)); break;
    case QelRcp::Field::kText: value = field.text.c_str(); break;
    case QelRcp::Field::kBoolean: value.Format(L"%d", field.boolean ? 1 : 0); break;
    }
    return value;
}

// A value that reads as a distance with a fractional part, or is written with a decimal mark,
// is rounded to the decimals with the user's decimal symbol; exponent notation stays.
CString shown(const QelRcp::Field& field, double decimals) {
    CString value = formatted(field);
    if (value.Find(L'E') >= 0) return value;
    double number = 0.0;
    if (!QzUiUtils::stringToDist(value, number)) return value;
    const bool fractional = number != static_cast<double>(static_cast<long long>(number));
    if (fractional || value.Find(L'.') >= 0 || value.Find(L',') >= 0) {
        CString rounded;
        if (QzUiUtils::round(decimals, number, rounded, true)) value = rounded;
    }
    return value;
}

// The drawing's linear unit format is held at 1 while the values are read as distances.
class UnitModeScope {
public:
    explicit UnitModeScope(KvDbDatabase* db) : mDb(db) {
        if (mDb == nullptr) return;
        mSaved = mDb->lunits();
        (void)mDb->setLunits(1);
    }
    ~UnitModeScope() {
        if (mDb != nullptr) (void)mDb->setLunits(mSaved);
    }
    UnitModeScope(const UnitModeScope&) = delete;
    UnitModeScope& operator=(const UnitModeScope&) = delete;

private:
    KvDbDatabase* mDb;
    int mSaved = 0;
};

} // namespace

void JnUiDtlCompManagerImp::getDetailComponentTexts(const KvDbEntity* entity, CString& names, CString& values,
                                                    double decimals) {
    if (entity == nullptr) return;
    std::vector<QelRcp::DtlCompLink> links;
    if (!QelRcp::getDetailComponentLinks(entity->objectId(), links)) return;
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    const QelRcp::Library* library = QelRcp::Library::forDrawing(db);
    if (library == nullptr) return;
    const UnitModeScope units(db);

    CString addedNames, addedValues;
    for (const QelRcp::DtlCompLink& link : links) {
        QelRcp::RecordLocator locator;
        std::wstring found;
        if (!locator.readFrom(link) || library->find(locator, found) != 0) continue;
        std::vector<Line> lines;
        lines.push_back({baseText(8286), CString()});
        lines.push_back({baseText(8287), CString(found.c_str())});
        lines.push_back({baseText(8288), CString(library->entryText(link.entryNumber).c_str())});
        lines.push_back({baseText(8290), CString(link.description.c_str())});
        lines.push_back({baseText(8289), CString()});
        std::vector<QelRcp::Field> fields;
        if (library->readFields(locator, fields)) {
            for (const QelRcp::Field& field : fields) {
                if (field.name.empty() || wcsstr(kExcludedFields, field.name.c_str()) != nullptr) continue;
                lines.push_back({CString(field.name.c_str()), shown(field, decimals)});
            }
        }
        for (const Line& line : lines) {
            addedNames += L"\n" + line.name;
            addedValues += L"\n" + line.value;
        }
    }
    if (addedNames.IsEmpty()) return;
    // Only the line feed this call put first goes: texts that held lines before keep them whole.
    if (names.IsEmpty()) addedNames.Delete(0, 1);
    if (values.IsEmpty()) addedValues.Delete(0, 1);
    names += addedNames;
    values += addedValues;
    // A last empty value still counts as a line.
    if (!values.IsEmpty() && values[values.GetLength() - 1] == L'\n') values += L"\n";
}

int JnUiRcpManagerImp::getKeynoteText(const CString& keynote, long& number, CString& keynoteText) {
    std::wstring text, database;
    const int status = QelRcp::findKeynote(keynote.GetString(), number, text, database);
    if (status == 0) keynoteText = text.c_str();
    return status;
}

bool JnUiRcpManagerImp::selectKeynote(const CString& current, CString& chosen, CString& chosenText) {
    QelRcp::KeynoteSelection start;
    start.database = QelRcp::defaultKeynoteDatabase();
    if (!current.IsEmpty()) {
        long number = 0;
        std::wstring text, database;
        if (QelRcp::findKeynote(current.GetString(), number, text, database) == 0) {
            start.database = database;
            start.key = current.GetString();
            start.number = number;
        }
    }
    std::wstring key, text;
    if (!QelRcp::selectKeynote(start, key, text)) return false;
    chosen = key.c_str();
    chosenText = text.c_str();
    return true;
}
