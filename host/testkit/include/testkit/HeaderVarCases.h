#pragma once
/// \file The typed drawing settings of the header as a table of test cases: for each of the 92
/// (kvdb/KvDbHeaderVars.def and the three older ones), a setter of a value other than its
/// default and the checks whether a drawing holds that value or the default. Model space of a
/// drawing prepared by setAllHeaderVars spans exactly the extents set, so that DXF forms, which
/// write the extents of what model space holds, give the values back too.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbSymbolTable.h"

namespace testkit {

struct HeaderVarCase {
    std::string name;
    bool inDxf, inR12;
    std::function<Korv::ErrorStatus(KvDbDatabase&)> set;
    std::function<bool(const KvDbDatabase&)> holds;
    std::function<bool(const KvDbDatabase&)> isDefault;
};

namespace headervars {
inline bool changed(bool v, int) { return !v; }
inline Korv::Int16 changed(Korv::Int16 v, int i) { return static_cast<Korv::Int16>(v + 3 + i); }
inline double changed(double v, int i) { return v + 0.375 + i; }
inline KvGePoint2d changed(const KvGePoint2d& p, int i) { return KvGePoint2d(p.x + 1.5 + i, p.y - 2.25); }
inline KvGePoint3d changed(const KvGePoint3d&, int i) { return KvGePoint3d(1.5 + i, -2.25, 0.5 * i); }
inline KvCmColor changed(const KvCmColor&, int i) {
    KvCmColor c;
    c.setRGB(10, static_cast<Korv::UInt8>(20 + i), 30);
    return c;
}
inline KvDb::LineWeight changed(KvDb::LineWeight, int) { return KvDb::kLnWt050; }
inline KvDb::EndCaps changed(KvDb::EndCaps, int) { return KvDb::kEndCapRound; }
inline KvDb::JoinStyle changed(KvDb::JoinStyle, int) { return KvDb::kJnStylAngle; }

inline bool same(double a, double b) { return std::fabs(a - b) <= 1e-12 * (1 + std::fabs(a)); }
inline bool same(const KvGePoint2d& a, const KvGePoint2d& b) { return same(a.x, b.x) && same(a.y, b.y); }
inline bool same(const KvGePoint3d& a, const KvGePoint3d& b) {
    return same(a.x, b.x) && same(a.y, b.y) && same(a.z, b.z);
}
template <class T>
bool same(const T& a, const T& b) {
    return a == b;
}

inline const KvGePoint3d kLow(-3, -4, 0), kHigh(50, 60, 7);
template <class T>
T spanned(const T& value, const char*) {
    return value;
}
inline KvGePoint3d spanned(const KvGePoint3d& value, const char* name) {
    const std::string n(name);
    return n == "EXTMIN" ? kLow : n == "EXTMAX" ? kHigh : value;
}
} // namespace headervars

inline std::vector<HeaderVarCase> headerVarCases() {
    using namespace headervars;
    std::vector<HeaderVarCase> cases;
    const KvDbDatabase fresh;
    int i = 0;
#define KVDB_HEADER_VAR(getter, setter, Type, varName, dxfCode, inR12, initial)                                        \
    {                                                                                                                  \
        const Type initialValue = fresh.getter();                                                                      \
        const Type value = spanned(changed(initialValue, i++), varName);                                               \
        cases.push_back({varName, dxfCode != 0, inR12, [value](KvDbDatabase& db) { return db.setter(value); },         \
                         [value](const KvDbDatabase& db) { return same(db.getter(), value); },                         \
                         [initialValue](const KvDbDatabase& db) { return same(db.getter(), initialValue); }});         \
    }
#include "kvdb/KvDbHeaderVars.def"
#undef KVDB_HEADER_VAR
    cases.push_back({"LUNITS", true, true, [](KvDbDatabase& db) { return db.setLunits(4); },
                     [](const KvDbDatabase& db) { return db.lunits() == 4; },
                     [](const KvDbDatabase& db) { return db.lunits() == 2; }});
    cases.push_back({"LUPREC", true, true, [](KvDbDatabase& db) { return db.setLuprec(7); },
                     [](const KvDbDatabase& db) { return db.luprec() == 7; },
                     [](const KvDbDatabase& db) { return db.luprec() == 4; }});
    cases.push_back({"MEASUREMENT", true, false, [](KvDbDatabase& db) { return db.setMeasurement(KvDb::kEnglish); },
                     [](const KvDbDatabase& db) { return db.measurement() == KvDb::kEnglish; },
                     [](const KvDbDatabase& db) { return db.measurement() == KvDb::kMetric; }});
    return cases;
}

/// Sets every case on the drawing and gives its model space a line from the low to the high
/// extents set; the names of the cases whose setter failed.
inline std::vector<std::string> setAllHeaderVars(KvDbDatabase& db, const std::vector<HeaderVarCase>& cases) {
    std::vector<std::string> failed;
    KvDbBlockTableRecord* space = nullptr;
    if (kvdbOpenObject(space, db.modelSpaceId(), KvDb::kForWrite) == Korv::eOk) {
        auto* line = new KvDbLine(headervars::kLow, headervars::kHigh);
        if (space->appendKvDbEntity(line) != Korv::eOk) delete line;
        else line->close();
        space->close();
    }
    for (const HeaderVarCase& c : cases)
        if (c.set(db) != Korv::eOk) failed.push_back(c.name);
    return failed;
}

} // namespace testkit
