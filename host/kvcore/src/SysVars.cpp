// System variables.
#include <cstdlib>
#include <cwchar>
#include <map>
#include <string>
#include <type_traits>

#include "EditorShared.h"
#include "kvbase/WinPath.h"
#include "kvbase/compat.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdSysVars.h"
#include "kvcore/KvEditorReactor.h"
#include "kvdb/KvCmColor.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"

namespace {
struct Var {
    int type = RTSHORT;
    bool readOnly = false;
    int64_t i = 0;
    double r = 0;
    double p[3] = {0, 0, 0};
    std::wstring s;
};
struct NoCase {
    bool operator()(const std::wstring& a, const std::wstring& b) const { return _wcsicmp(a.c_str(), b.c_str()) < 0; }
};
std::wstring roamableRoot() {
    const char* product = std::getenv("KORVEX_PRODUCT_DIR");
    if (!product || !*product) return std::wstring();
    std::wstring root = kv::WinPath::toWindows(product);
    if (!root.empty() && root.back() != L'\\') root += L'\\';
    return root;
}
std::map<std::wstring, Var, NoCase>& table() {
    static std::map<std::wstring, Var, NoCase> t = [] {
        std::map<std::wstring, Var, NoCase> m;
        auto s16 = [&](const wchar_t* n, int v) {
            Var x;
            x.type = RTSHORT;
            x.i = v;
            m[n] = x;
        };
        auto str = [&](const wchar_t* n, const wchar_t* v) {
            Var x;
            x.type = RTSTR;
            x.s = v;
            m[n] = x;
        };
        s16(L"CMDECHO", 1);
        s16(L"TEXTEVAL", 0);
        s16(L"SURFTAB1", 6);
        s16(L"SURFTAB2", 6);
        s16(L"SORTENTS", 127);
        s16(L"TILEMODE", 1);
        // The viewport the user works in: 1 a layout's paper space, 2 and up a viewport.
        s16(L"CVPORT", 2);
        s16(L"MENUECHO", 0);
        s16(L"HPORIGINMODE", 0);
        // Plot styles by colour (1) or by name (0); new drawings use colour-dependent ones.
        s16(L"PSTYLEMODE", 1);
        str(L"KORVPREFIX", L"");
        // The root of the product's own files (Support, …), in Windows form
        // with a trailing backslash; empty outside a product tree.
        str(L"ROAMABLEROOTPREFIX", roamableRoot().c_str());
        // The product's folder on this machine (its "Template\" folder holds the shipped
        // templates); same form as ROAMABLEROOTPREFIX. Tests point it elsewhere.
        str(L"LOCALROOTPREFIX", roamableRoot().c_str());
        str(L"MODEMACRO", L"");
        Var e;
        e.type = RTREAL;
        m[L"ELEVATION"] = e;
        // Tests switch these states: a reference edited in place, the block editor.
        str(L"REFEDITNAME", L"");
        s16(L"BLOCKEDITOR", 0);
        Var c;
        c.type = RT3DPOINT;
        m[L"VIEWCTR"] = c;
        Var lts;
        lts.type = RTREAL;
        lts.r = 1.0;
        m[L"LTSCALE"] = lts;
        s16(L"OSMODE", 0);
        // The colour, height and (through the drawing) style that new texts and entities take.
        str(L"CECOLOR", L"BYLAYER");
        Var ts;
        ts.type = RTREAL;
        ts.r = 2.5;
        m[L"TEXTSIZE"] = ts;
        // The origin of the snap grid and of hatch patterns drawn by command.
        Var sb;
        sb.type = RTPOINT;
        m[L"SNAPBASE"] = sb;
        // The size points are drawn at: positive in drawing units, 0 or less relative to the view.
        Var pd;
        pd.type = RTREAL;
        m[L"PDSIZE"] = pd;
        // The height of the current view in drawing units; the headless view is 100 high.
        Var vs;
        vs.type = RTREAL;
        vs.r = 100.0;
        vs.readOnly = true;
        m[L"VIEWSIZE"] = vs;
        return m;
    }();
    return t;
}
using kvcore::detail::workingDb;

// TEXTSTYLE names the drawing's current text style; a name the table does not hold is refused.
std::wstring currentTextStyleName(KvDbDatabase* db) {
    KvDbTextStyleTableRecord* record = nullptr;
    std::wstring name = L"Standard";
    if (kvdbOpenObject(record, db->textstyle(), KvDb::kForRead) == Korv::eOk) {
        const wchar_t* n = nullptr;
        if (record->getName(n) == Korv::eOk && n) name = n;
        record->close();
    }
    return name;
}
bool setCurrentTextStyle(KvDbDatabase* db, const wchar_t* name) {
    KvDbTextStyleTable* table = nullptr;
    if (!name || db->getTextStyleTable(table, KvDb::kForRead) != Korv::eOk) return false;
    KvDbObjectId id;
    const Korv::ErrorStatus found = table->getAt(name, id);
    table->close();
    return found == Korv::eOk && db->setTextstyle(id) == Korv::eOk;
}
std::wstring colorText(const KvCmColor& color) {
    if (color.isByLayer()) return L"BYLAYER";
    if (color.isByBlock()) return L"BYBLOCK";
    if (color.isByColor())
        return L"RGB:" + std::to_wstring(color.red()) + L"," + std::to_wstring(color.green()) + L"," +
               std::to_wstring(color.blue());
    return std::to_wstring(color.colorIndex());
}

// The drawing settings of the header as the editor reads and sets them: the working drawing's
// own value, so that each drawing keeps its settings and the editor shows the current one's.
// Yes/no and 16-bit settings are shorts (a yes/no takes 0 or 1 only), reals reals (a short is
// taken as well), points 3D or 2D points, the colour its text. Kinds of line weight, end caps
// and joins have no editor form here.
template <class T>
int headerToResbuf(const T& value, resbuf* out) {
    if constexpr (std::is_enum_v<T>) {
        return RTERROR;
    } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, Korv::Int16>) {
        out->restype = RTSHORT;
        out->resval.rint = static_cast<short>(value);
    } else if constexpr (std::is_same_v<T, double>) {
        out->restype = RTREAL;
        out->resval.rreal = value;
    } else if constexpr (std::is_same_v<T, KvGePoint3d>) {
        out->restype = RT3DPOINT;
        out->resval.rpoint[0] = value.x, out->resval.rpoint[1] = value.y, out->resval.rpoint[2] = value.z;
    } else if constexpr (std::is_same_v<T, KvGePoint2d>) {
        out->restype = RTPOINT;
        out->resval.rpoint[0] = value.x, out->resval.rpoint[1] = value.y, out->resval.rpoint[2] = 0.0;
    } else {
        out->restype = RTSTR;
        out->resval.rstring = kvutNewString(colorText(value).c_str());
    }
    return RTNORM;
}

template <class T>
bool headerFromResbuf(const resbuf* in, T& value) {
    const bool integral = in->restype == RTSHORT || in->restype == RTLONG;
    const long whole = in->restype == RTSHORT ? in->resval.rint : in->restype == RTLONG ? in->resval.rlong : 0;
    if constexpr (std::is_enum_v<T>) {
        return false;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!integral || (whole != 0 && whole != 1)) return false;
        value = whole == 1;
    } else if constexpr (std::is_same_v<T, Korv::Int16>) {
        if (!integral || whole < -32768 || whole > 32767) return false;
        value = static_cast<Korv::Int16>(whole);
    } else if constexpr (std::is_same_v<T, double>) {
        if (in->restype == RTREAL) value = in->resval.rreal;
        else if (integral) value = static_cast<double>(whole);
        else return false;
    } else if constexpr (std::is_same_v<T, KvGePoint3d> || std::is_same_v<T, KvGePoint2d>) {
        if (in->restype != RT3DPOINT && in->restype != RTPOINT) return false;
        value.x = in->resval.rpoint[0];
        value.y = in->resval.rpoint[1];
        if constexpr (std::is_same_v<T, KvGePoint3d>) value.z = in->restype == RT3DPOINT ? in->resval.rpoint[2] : 0.0;
    } else {
        if (in->restype != RTSTR || !kvcore::colorFromText(in->resval.rstring, value)) return false;
    }
    return true;
}

struct HeaderSetting {
    int (*get)(const KvDbDatabase* db, resbuf* out);
    int (*set)(KvDbDatabase* db, const resbuf* in);
};

const std::map<std::wstring, HeaderSetting, NoCase>& headerSettings() {
    static const std::map<std::wstring, HeaderSetting, NoCase> settings = [] {
        std::map<std::wstring, HeaderSetting, NoCase> m;
#define KVDB_HEADER_VAR(getter, setter, Type, name, dxfCode, inR12, initial)                                           \
    if (!std::is_enum_v<Type>)                                                                                         \
        m[L"" name] = {[](const KvDbDatabase* db, resbuf* out) { return headerToResbuf<Type>(db->getter(), out); },    \
                       [](KvDbDatabase* db, const resbuf* in) {                                                        \
                           Type value{};                                                                               \
                           return headerFromResbuf(in, value) && db->setter(value) == Korv::eOk ? RTNORM : RTERROR;    \
                       }};
#include "kvdb/KvDbHeaderVars.def"
#undef KVDB_HEADER_VAR
        return m;
    }();
    return settings;
}
} // namespace

bool kvcore::colorFromText(const wchar_t* text, KvCmColor& color) {
    const std::wstring t = text ? text : L"";
    if (_wcsicmp(t.c_str(), L"BYLAYER") == 0) return color.setColorIndex(256) == Korv::eOk;
    if (_wcsicmp(t.c_str(), L"BYBLOCK") == 0) return color.setColorIndex(0) == Korv::eOk;
    if (t.size() > 4 && _wcsnicmp(t.c_str(), L"RGB:", 4) == 0) {
        int rgb[3] = {-1, -1, -1};
        wchar_t tail = 0;
        if (swscanf(t.c_str() + 4, L"%d,%d,%d%lc", &rgb[0], &rgb[1], &rgb[2], &tail) != 3) return false;
        for (int c : rgb)
            if (c < 0 || c > 255) return false;
        color.setRGB(static_cast<Korv::UInt8>(rgb[0]), static_cast<Korv::UInt8>(rgb[1]),
                     static_cast<Korv::UInt8>(rgb[2]));
        return true;
    }
    if (t.empty() || t.size() > 3 || t.find_first_not_of(L"0123456789") != std::wstring::npos) return false;
    const int index = std::stoi(t);
    return index >= 1 && index <= 255 && color.setColorIndex(static_cast<Korv::UInt16>(index)) == Korv::eOk;
}

namespace kvcore {
void defineSysVar(const wchar_t* name, int type, const resbuf* initial, bool readOnly) {
    if (!name) return;
    Var v;
    v.type = type;
    v.readOnly = readOnly;
    if (initial) {
        if (type == RTSTR) v.s = initial->resval.rstring ? initial->resval.rstring : L"";
        else if (type == RTREAL) v.r = initial->resval.rreal;
        else if (type == RTLONG) v.i = initial->resval.rlong;
        else v.i = initial->resval.rint;
    }
    table()[name] = v;
}
} // namespace kvcore

int kvedGetVar(const wchar_t* name, resbuf* result) {
    if (!name || !result) return RTERROR;
    std::wstring n(name);
    KvDbDatabase* db = workingDb();
    auto setStr = [&](const std::wstring& s) {
        result->restype = RTSTR;
        result->resval.rstring = kvutNewString(s.c_str());
        return RTNORM;
    };
    auto setShort = [&](int v) {
        result->restype = RTSHORT;
        result->resval.rint = static_cast<short>(v);
        return RTNORM;
    };
    if (_wcsicmp(name, L"DWGPREFIX") == 0 || _wcsicmp(name, L"DWGNAME") == 0) {
        if (!db) return RTERROR;
        std::wstring file = db->filename();
        KvApDocument* doc = kvDocManagerPtr()->document(db);
        if (doc != nullptr) file = doc->fileName();
        // A drawing never saved lies in the host's default drawing folder, not wherever
        // korvex happens to run.
        if (doc != nullptr && doc->isNeverSaved() && _wcsicmp(name, L"DWGPREFIX") == 0)
            return setStr(KvApDocManager::defaultDrawingFolder());
        // Always in Windows form with backslashes; a drawing without a folder
        // lies in the current folder.
        if (!file.empty()) file = kv::WinPath::toWindows(kv::WinPath::toNative(file));
        std::wstring folder = kv::WinPath::folderOf(file);
        if (_wcsicmp(name, L"DWGNAME") == 0) return setStr(kv::WinPath::fileNameOf(file));
        if (folder.empty()) folder = kv::WinPath::toWindows(".") + L"\\";
        return setStr(folder);
    }
    if (_wcsicmp(name, L"CMDNAMES") == 0) {
        // The commands in progress, outermost first; a command that interrupts
        // another (a transparent one) follows it after an apostrophe.
        std::wstring names;
        for (const std::wstring& c : KvEdCommandStack::instance().activeCommands()) {
            if (!names.empty()) names += L"'";
            names += c;
        }
        return setStr(names);
    }
    if (db) {
        if (_wcsicmp(name, L"MEASUREMENT") == 0) return setShort(db->measurement());
        if (_wcsicmp(name, L"LUPREC") == 0) return setShort(db->luprec());
        if (_wcsicmp(name, L"LUNITS") == 0) return setShort(db->lunits());
        if (_wcsicmp(name, L"INSUNITS") == 0) return setShort(db->insunits());
        if (_wcsicmp(name, L"TEXTSTYLE") == 0) return setStr(currentTextStyleName(db));
        const auto setting = headerSettings().find(n);
        if (setting != headerSettings().end()) return setting->second.get(db, result);
    }
    auto it = table().find(n);
    if (it == table().end()) return RTERROR;
    const Var& v = it->second;
    result->restype = static_cast<short>(v.type);
    switch (v.type) {
    case RTSTR: result->resval.rstring = kvutNewString(v.s.c_str()); break;
    case RTREAL: result->resval.rreal = v.r; break;
    case RTLONG: result->resval.rlong = static_cast<int32_t>(v.i); break;
    case RT3DPOINT:
    case RTPOINT:
        for (int k = 0; k < 3; ++k) result->resval.rpoint[k] = v.p[k];
        break;
    default: result->resval.rint = static_cast<short>(v.i); break;
    }
    return RTNORM;
}

static int setVar(const wchar_t* name, const resbuf* value);

// Editor reactors hear sysVarWillChange before and sysVarChanged (with the
// outcome) after every attempt to set a known variable.
int kvedSetVar(const wchar_t* name, const resbuf* value) {
    if (!name || !value) return RTERROR;
    std::wstring n = name;
    kvedEditor()->forEachReactor([&](KvEditorReactor* r) { r->sysVarWillChange(n.c_str()); });
    int rc = setVar(name, value);
    kvedEditor()->forEachReactor([&](KvEditorReactor* r) { r->sysVarChanged(n.c_str(), rc == RTNORM); });
    return rc;
}

static int setVar(const wchar_t* name, const resbuf* value) {
    if (_wcsicmp(name, L"DWGPREFIX") == 0 || _wcsicmp(name, L"DWGNAME") == 0 || _wcsicmp(name, L"CMDNAMES") == 0)
        return RTERROR;
    KvDbDatabase* db = workingDb();
    auto asInt = [&](int& out) {
        if (value->restype == RTSHORT) out = value->resval.rint;
        else if (value->restype == RTLONG) out = value->resval.rlong;
        else return false;
        return true;
    };
    int iv = 0;
    if (db && _wcsicmp(name, L"MEASUREMENT") == 0)
        return asInt(iv) && db->setMeasurement(static_cast<KvDb::MeasurementValue>(iv)) == Korv::eOk ? RTNORM : RTERROR;
    if (db && _wcsicmp(name, L"LUPREC") == 0) return asInt(iv) && db->setLuprec(iv) == Korv::eOk ? RTNORM : RTERROR;
    if (db && _wcsicmp(name, L"LUNITS") == 0) return asInt(iv) && db->setLunits(iv) == Korv::eOk ? RTNORM : RTERROR;
    if (db && _wcsicmp(name, L"INSUNITS") == 0) return asInt(iv) && db->setInsunits(iv) == Korv::eOk ? RTNORM : RTERROR;
    if (db && _wcsicmp(name, L"TEXTSTYLE") == 0)
        return value->restype == RTSTR && setCurrentTextStyle(db, value->resval.rstring) ? RTNORM : RTERROR;
    if (db != nullptr) {
        const auto setting = headerSettings().find(name);
        if (setting != headerSettings().end()) return setting->second.set(db, value);
    }
    if (_wcsicmp(name, L"CECOLOR") == 0) {
        KvCmColor color;
        if (value->restype != RTSTR || !kvcore::colorFromText(value->resval.rstring, color)) return RTERROR;
    }
    auto it = table().find(name);
    if (it == table().end() || it->second.readOnly) return RTERROR;
    Var& v = it->second;
    switch (v.type) {
    case RTSTR:
        if (value->restype != RTSTR) return RTERROR;
        v.s = value->resval.rstring ? value->resval.rstring : L"";
        // The database's file look-up follows the support search path.
        if (_wcsicmp(name, L"KORVPREFIX") == 0) kvdbSetSupportPath(v.s);
        break;
    case RTREAL:
        if (value->restype == RTREAL) v.r = value->resval.rreal;
        else if (asInt(iv)) v.r = iv;
        else return RTERROR;
        break;
    case RT3DPOINT:
    case RTPOINT:
        if (value->restype != RT3DPOINT && value->restype != RTPOINT) return RTERROR;
        for (int k = 0; k < 3; ++k) v.p[k] = value->resval.rpoint[k];
        if (value->restype == RTPOINT) v.p[2] = 0.0;
        break;
    default:
        if (!asInt(iv)) return RTERROR;
        v.i = iv;
        break;
    }
    return RTNORM;
}
