// The typed drawing settings of the header (KvDbHeaderVars.def): kept as text under their DXF
// names among the header variables, so that they are filed, carried by wblock and read back
// like every other header variable; the DXF writer and reader give them their DXF form.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <string>
#include <type_traits>

#include "DxfImp.h"
#include "kvdb/KvDbDatabase.h"

namespace {

std::wstring hvFormat(const wchar_t* format, double a, double b = 0, double c = 0) {
    wchar_t text[128] = {0};
    std::swprintf(text, 128, format, a, b, c);
    return text;
}

// ---- the filed text of each type ----------------------------------------------------------
std::wstring hvText(bool v) { return v ? L"1" : L"0"; }
std::wstring hvText(int v) { return std::to_wstring(v); }
std::wstring hvText(double v) { return hvFormat(L"%.17g", v); }
std::wstring hvText(const KvGePoint2d& p) { return hvFormat(L"%.17g,%.17g", p.x, p.y); }
std::wstring hvText(const KvGePoint3d& p) { return hvFormat(L"%.17g,%.17g,%.17g", p.x, p.y, p.z); }
std::wstring hvText(const KvCmColor& c) { return std::to_wstring(c.color()); }

bool hvParse(const std::wstring& t, bool& v) {
    long n = 0;
    if (std::swscanf(t.c_str(), L"%ld", &n) != 1) return false;
    v = n != 0;
    return true;
}
bool hvParse(const std::wstring& t, Korv::Int16& v) {
    long n = 0;
    if (std::swscanf(t.c_str(), L"%ld", &n) != 1) return false;
    v = static_cast<Korv::Int16>(n);
    return true;
}
template <class E>
bool hvParseEnum(const std::wstring& t, E& v) {
    long n = 0;
    if (std::swscanf(t.c_str(), L"%ld", &n) != 1) return false;
    v = static_cast<E>(n);
    return true;
}
bool hvParse(const std::wstring& t, KvDb::LineWeight& v) { return hvParseEnum(t, v); }
bool hvParse(const std::wstring& t, KvDb::EndCaps& v) { return hvParseEnum(t, v); }
bool hvParse(const std::wstring& t, KvDb::JoinStyle& v) { return hvParseEnum(t, v); }
bool hvParse(const std::wstring& t, double& v) { return std::swscanf(t.c_str(), L"%lf", &v) == 1; }
bool hvParse(const std::wstring& t, KvGePoint2d& p) { return std::swscanf(t.c_str(), L"%lf,%lf", &p.x, &p.y) == 2; }
bool hvParse(const std::wstring& t, KvGePoint3d& p) {
    return std::swscanf(t.c_str(), L"%lf,%lf,%lf", &p.x, &p.y, &p.z) == 3;
}
bool hvParse(const std::wstring& t, KvCmColor& c) {
    unsigned long n = 0;
    return std::swscanf(t.c_str(), L"%lu", &n) == 1 && c.setColor(static_cast<Korv::UInt32>(n)) == Korv::eOk;
}

bool hvFinite(double v) { return std::isfinite(v); }
bool hvFinite(const KvGePoint2d& p) { return std::isfinite(p.x) && std::isfinite(p.y); }
bool hvFinite(const KvGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
template <class T>
bool hvFinite(const T&) {
    return true;
}

template <class T>
T hvGet(const KvDbDatabase* db, const wchar_t* name, const wchar_t* initial) {
    T value{};
    std::wstring text;
    if (db->getHeaderVar(name, text) == Korv::eOk && hvParse(text, value)) return value;
    (void)hvParse(initial, value); // the table's defaults all read
    return value;
}

template <class T>
std::wstring hvFiled(const T& value) {
    if constexpr (std::is_enum_v<T> || std::is_same_v<T, Korv::Int16>) return hvText(static_cast<int>(value));
    else return hvText(value);
}

// A value equal to the default is not kept: a drawing holds only the settings it changed, in
// whatever way it was read (a DXF file names them all).
template <class T>
Korv::ErrorStatus hvSet(KvDbDatabase* db, const wchar_t* name, const T& value, const wchar_t* initial) {
    if (!hvFinite(value)) return Korv::eOutOfRange;
    T standard{};
    (void)hvParse(initial, standard); // the table's defaults all read
    const std::wstring text = hvFiled(value);
    if (text != hvFiled(standard)) return db->setHeaderVar(name, text.c_str());
    auto& vars = db->imp()->headerVars;
    const auto kept =
        std::find_if(vars.begin(), vars.end(), [&](const auto& v) { return kvdbi::compareNoCase(v.first, name) == 0; });
    if (kept == vars.end()) return Korv::eOk;
    for (KvDbDatabaseReactor* r : db->reactors()) r->headerSysVarWillChange(db, name);
    vars.erase(kept);
    db->setModified(true);
    kvdbi::noteChange(db);
    for (KvDbDatabaseReactor* r : db->reactors()) r->headerSysVarChanged(db, name, true);
    return Korv::eOk;
}

// ---- the DXF form ---------------------------------------------------------------------------
void hvWrite(KvDbDxfFiler& f, int code, bool v) { f.writeInt(code, v ? 1 : 0); }
void hvWrite(KvDbDxfFiler& f, int code, Korv::Int16 v) { f.writeInt(code, v); }
void hvWrite(KvDbDxfFiler& f, int code, int v) { f.writeInt(code, v); }
void hvWrite(KvDbDxfFiler& f, int code, double v) { f.writeDouble(code, v); }
void hvWrite(KvDbDxfFiler& f, int code, const KvGePoint2d& p) {
    f.writeDouble(code, p.x);
    f.writeDouble(code + 10, p.y);
}
void hvWrite(KvDbDxfFiler& f, int code, const KvGePoint3d& p) { f.writePoint3d(code, p); }
// The index (by layer 256, by block 0) and, for a true colour, its 420 value.
void hvWrite(KvDbDxfFiler& f, int code, const KvCmColor& c) {
    f.writeInt(code, c.isByLayer() ? 256 : c.isByBlock() ? 0 : c.colorIndex());
    if (c.isByColor()) f.writeInt(420, (c.red() << 16) | (c.green() << 8) | c.blue());
}

bool hvRead(const kvdbi::DxfHeaderValue& h, bool& v) {
    long long n = 0;
    if (!kvdbi::parseInt(h.value, n)) return false;
    v = n != 0;
    return true;
}
template <class I>
bool hvReadInt(const kvdbi::DxfHeaderValue& h, I& v) {
    long long n = 0;
    if (!kvdbi::parseInt(h.value, n)) return false;
    v = static_cast<I>(n);
    return true;
}
bool hvRead(const kvdbi::DxfHeaderValue& h, Korv::Int16& v) { return hvReadInt(h, v); }
bool hvRead(const kvdbi::DxfHeaderValue& h, KvDb::LineWeight& v) { return hvReadInt(h, v); }
bool hvRead(const kvdbi::DxfHeaderValue& h, KvDb::EndCaps& v) { return hvReadInt(h, v); }
bool hvRead(const kvdbi::DxfHeaderValue& h, KvDb::JoinStyle& v) { return hvReadInt(h, v); }
bool hvRead(const kvdbi::DxfHeaderValue& h, double& v) { return kvdbi::parseDouble(h.value, v); }
bool hvRead(const kvdbi::DxfHeaderValue& h, KvGePoint2d& p) {
    return kvdbi::parseDouble(h.value, p.x) && kvdbi::parseDouble(h.y, p.y);
}
bool hvRead(const kvdbi::DxfHeaderValue& h, KvGePoint3d& p) {
    p.z = 0;
    return kvdbi::parseDouble(h.value, p.x) && kvdbi::parseDouble(h.y, p.y) &&
           (h.z.empty() || kvdbi::parseDouble(h.z, p.z));
}
bool hvRead(const kvdbi::DxfHeaderValue& h, KvCmColor& c) {
    long long index = 0, rgb = 0;
    if (!kvdbi::parseInt(h.value, index)) return false;
    if (!h.trueColor.empty() && kvdbi::parseInt(h.trueColor, rgb)) {
        c.setRGB(static_cast<Korv::UInt8>((rgb >> 16) & 0xFF), static_cast<Korv::UInt8>((rgb >> 8) & 0xFF),
                 static_cast<Korv::UInt8>(rgb & 0xFF));
        return true;
    }
    return c.setColorIndex(static_cast<Korv::UInt16>(index)) == Korv::eOk;
}

} // namespace

#define KVDB_HEADER_VAR(getter, setter, Type, name, dxfCode, inR12, initial)                                           \
    Type KvDbDatabase::getter() const { return hvGet<Type>(this, L"" name, L"" initial); }                             \
    Korv::ErrorStatus KvDbDatabase::setter(Type value) { return hvSet(this, L"" name, value, L"" initial); }
#include "kvdb/KvDbHeaderVars.def"
#undef KVDB_HEADER_VAR

int kvdbi::typedHeaderDxfCode(const std::wstring& name) {
#define KVDB_HEADER_VAR(getter, setter, Type, varName, dxfCode, inR12, initial)                                        \
    if (kvdbi::compareNoCase(name, L"" varName) == 0) return dxfCode;
#include "kvdb/KvDbHeaderVars.def"
#undef KVDB_HEADER_VAR
    return 0;
}

void kvdbi::writeTypedHeaderVars(const KvDbDatabase* db, KvDbDxfFiler& f, bool oldest) {
#define KVDB_HEADER_VAR(getter, setter, Type, name, dxfCode, inR12, initial)                                           \
    if (dxfCode != 0 && (!oldest || inR12)) {                                                                          \
        f.writeItem(9, L"$" name);                                                                                     \
        hvWrite(f, dxfCode, db->getter());                                                                             \
    }
#include "kvdb/KvDbHeaderVars.def"
#undef KVDB_HEADER_VAR
}

void kvdbi::readTypedHeaderVars(KvDbDatabase* db, const std::function<const DxfHeaderValue*(const char*)>& find,
                                std::vector<std::wstring>& messages) {
#define KVDB_HEADER_VAR(getter, setter, Type, name, dxfCode, inR12, initial)                                           \
    if (dxfCode != 0)                                                                                                  \
        if (const DxfHeaderValue* h = find("$" name)) {                                                                \
            Type value{};                                                                                              \
            if (!hvRead(*h, value) || db->setter(value) != Korv::eOk)                                                  \
                messages.push_back(L"header variable $" name L" is unreadable; the default stays");                    \
        }
#include "kvdb/KvDbHeaderVars.def"
#undef KVDB_HEADER_VAR
}
