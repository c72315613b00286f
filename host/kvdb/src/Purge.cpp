// Loading linetypes from linetype files, and purging unused objects.
#include <cmath>
#include <cwctype>
#include <fstream>
#include <set>
#include <vector>
#include <sstream>

#include "KvDbImp.h"
#include "kvbase/WinPath.h"
#include "kvbase/strings.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"

namespace {

struct LinetypeDef {
    std::wstring name, description;
    std::vector<double> dashes;
};

// Finds the definition of a name in the text of a linetype file. eOk, 162 when
// the file has no such name, 150 when its pattern line is missing or damaged.
Korv::ErrorStatus findDefinition(std::istream& in, const std::wstring& wanted, LinetypeDef& def) {
    std::string raw;
    bool found = false;
    while (std::getline(in, raw)) {
        std::wstring line = kv::trimmed(kv::fromUtf8(raw));
        if (line.empty() || line.rfind(L";;", 0) == 0) continue;
        if (found) {
            // The pattern: "A,dash,dash,..." with elements in brackets left out.
            if (line.size() < 2 || (line[0] != L'A' && line[0] != L'a') || line[1] != L',') return Korv::eInvalidFormat;
            std::wstring rest = line.substr(2), cleaned;
            int depth = 0;
            for (wchar_t c : rest) {
                if (c == L'[') ++depth;
                else if (c == L']') --depth;
                else if (depth == 0) cleaned += c;
            }
            std::wstringstream fields(cleaned);
            std::wstring field;
            while (std::getline(fields, field, L',')) {
                field = kv::trimmed(field);
                if (field.empty()) continue;
                wchar_t* end = nullptr;
                const double v = std::wcstod(field.c_str(), &end);
                // A dash without end ("1e999", "inf", "nan") would never finish drawing.
                if (!end || *end != L'\0' || !std::isfinite(v)) return Korv::eInvalidFormat;
                def.dashes.push_back(v);
            }
            return def.dashes.empty() ? Korv::eInvalidFormat : Korv::eOk;
        }
        if (line[0] != L'*') continue;
        const size_t comma = line.find(L',');
        std::wstring name = kv::trimmed(line.substr(1, comma == std::wstring::npos ? std::wstring::npos : comma - 1));
        if (kvdbi::compareNoCase(name, wanted) != 0) continue;
        def.name = name;
        def.description = comma == std::wstring::npos ? L"" : kv::trimmed(line.substr(comma + 1));
        found = true;
    }
    return found ? Korv::eInvalidFormat : Korv::eUndefinedLinetype;
}

// Ids of every object a live object of the database points at.
class ReferenceCollector : public kvdbi::ItemFiler {
public:
    explicit ReferenceCollector(KvDbDatabase* db) : ItemFiler(KvDb::kIdFiler, kMemory, db) {}
    Korv::ErrorStatus writeSoftPointerId(const KvDbSoftPointerId& v) override {
        note(v);
        return ItemFiler::writeSoftPointerId(v);
    }
    Korv::ErrorStatus writeHardPointerId(const KvDbHardPointerId& v) override {
        note(v);
        return ItemFiler::writeHardPointerId(v);
    }
    void note(const KvDbObjectId& id) {
        if (refs.insert(id).second) order.push_back(id);
    }
    std::set<KvDbObjectId> refs;
    std::vector<KvDbObjectId> order;
};

bool isStandardRecord(const KvDbSymbolTableRecord* rec) {
    static const wchar_t* names[] = {L"0",          L"Defpoints", L"ByLayer",       L"ByBlock",
                                     L"Continuous", L"Standard",  KVDB_MODEL_SPACE, KVDB_PAPER_SPACE};
    for (const wchar_t* n : names)
        if (kvdbi::compareNoCase(rec->name(), n) == 0) return true;
    if (rec->isDependent()) return true;
    const KvDbBlockTableRecord* block = KvDbBlockTableRecord::cast(rec);
    return block && (block->isLayout() || block->isFromExternalReference());
}

} // namespace

Korv::ErrorStatus KvDbDatabase::loadLineTypeFile(const wchar_t* ltName, const wchar_t* fileName) {
    if (!ltName || !*ltName || !fileName || !*fileName) return Korv::eBadInput;
    std::wstring path;
    if (Korv::ErrorStatus es = kvdbHostApplicationServices()->findFile(path, fileName, this); es != Korv::eOk)
        return Korv::eFileNotFound;
    std::ifstream in(kv::WinPath::toNative(path), std::ios::binary);
    if (!in) return Korv::eFileNotFound;
    LinetypeDef def;
    if (Korv::ErrorStatus es = findDefinition(in, ltName, def); es != Korv::eOk) return es;

    KvDbLinetypeTable* table = nullptr;
    if (Korv::ErrorStatus es = getLinetypeTable(table, KvDb::kForWrite); es != Korv::eOk) return es;
    if (table->has(def.name.c_str())) {
        table->close();
        return Korv::eDuplicateKey;
    }
    auto* rec = new KvDbLinetypeTableRecord;
    Korv::ErrorStatus es = rec->setName(def.name.c_str());
    if (es == Korv::eOk) es = rec->setComments(def.description.c_str());
    if (es == Korv::eOk) {
        double length = 0;
        rec->setNumDashes(static_cast<int>(def.dashes.size()));
        for (size_t i = 0; i < def.dashes.size(); ++i) {
            rec->setDashLengthAt(static_cast<int>(i), def.dashes[i]);
            length += std::abs(def.dashes[i]);
        }
        rec->setPatternLength(length);
        es = table->add(rec);
    }
    if (es != Korv::eOk) delete rec;
    else rec->close();
    table->close();
    return es;
}

Korv::ErrorStatus KvDbDatabase::storedReferences(const KvDbObjectId& object, KvDbObjectIdArray& ids) const {
    ids.setLogicalLength(0);
    KvDbStub* s = object.stub();
    if (!s || object.database() != this) return Korv::eWrongDatabase;
    kvdbi::HostReadScope reads;
    if (s->flags & KvDbStub::kPendingRead) kvdbi::loadPending(s);
    if (!s->object || (s->flags & KvDbStub::kErased)) return Korv::eWasErased;
    ReferenceCollector refs(const_cast<KvDbDatabase*>(this));
    (void)s->object->dwgOutFields(&refs); // a failure leaves what was filed before it
    KvDbObjectId layer, linetype;
    if (const KvDbEntity* ent = KvDbEntity::cast(s->object)) {
        layer = ent->layerId();
        linetype = ent->linetypeId();
    }
    for (const KvDbObjectId& id : refs.order)
        if (!id.isNull() && id != object && id != layer && id != linetype) ids.append(id);
    return Korv::eOk;
}

Korv::ErrorStatus KvDbDatabase::purge(KvDbObjectIdArray& ids) const {
    for (int i = 0; i < ids.length(); ++i)
        if (!ids[i].isNull() && ids[i].database() != this) return Korv::eWrongDatabase;
    kvdbi::HostReadScope reads; // the host scans its own objects, opened or not
    ReferenceCollector refs(const_cast<KvDbDatabase*>(this));
    refs.refs.insert(clayer());
    refs.refs.insert(textstyle());
    for (const auto& [handle, stub] : mImp->byHandle) {
        (void)handle;
        if (stub->flags & KvDbStub::kPendingRead) kvdbi::loadPending(stub);
        if (!stub->object || (stub->flags & KvDbStub::kErased)) continue;
        // Filing into memory only collects; a failure of one object's filing
        // leaves the references it filed before, which is all purge needs.
        (void)stub->object->dwgOutFields(&refs);
    }
    KvDbObjectIdArray left;
    for (int i = 0; i < ids.length(); ++i) {
        const KvDbObjectId id = ids[i];
        KvDbStub* s = id.stub();
        if (!s || !s->object || (s->flags & KvDbStub::kErased) || refs.refs.count(id)) continue;
        const KvDbSymbolTableRecord* rec = KvDbSymbolTableRecord::cast(s->object);
        if (rec && isStandardRecord(rec)) continue;
        left.append(id);
    }
    ids = left;
    return Korv::eOk;
}
