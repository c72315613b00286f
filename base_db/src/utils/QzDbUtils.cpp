// Identifier, class, rounding, unit, transaction, application-name, text-style,
// layer, view-set and arc utilities.
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzShownTol.h"
#include "WorkingDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/QzDbGeometryUtils.h"
#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/ZevaDbStatus.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbTransactionManager.h"
#include "kvge/KvGeCircArc3d.h"
#include "kvge/KvGeLine3d.h"
#include "kvwin/locale.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qelbase/QelRmCString.h"
#include "qelbase/QelScaleInfo.h"
#include "qelbase/QelUnit.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qeldisplay/QelDispRepManager.h"

namespace {

using zevadb::workingDb;

// More decimals than a double carries are refused rather than printed as noise.
constexpr int kMaxDecimals = 16;

// The value printed with `decimals` decimals in the C locale ("." separator).
bool printFixed(int decimals, double value, CString& text) {
    if (decimals < 0 || decimals > kMaxDecimals) return false;
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    std::wstring w;
    for (const char* p = buf; *p; ++p) w += static_cast<wchar_t>(*p);
    text = w.c_str();
    return true;
}

// The user locale's decimal separator (one character; "." when unknown).
wchar_t userDecimalSeparator() {
    wchar_t sep[8] = {0};
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, sep, 8) <= 0 || sep[0] == 0) return L'.';
    return sep[0];
}

} // namespace

const wchar_t* QzDbUtils::qzAppName() { return L"ZintarelXData"; }

bool QzDbUtils::checkId(const KvDbObjectId& id) { return !id.isNull() && id.isValid(); }

KvRxClass* QzDbUtils::getClass(const KvDbObjectId& id, bool withErased) {
    if (!checkId(id)) return nullptr;
    if (id.isErased() && !withErased) return nullptr;
    KvDbObject* obj = nullptr;
    // An object open for write elsewhere is looked at through a notify open.
    Korv::ErrorStatus es = kvdbOpenObject(obj, id, KvDb::kForRead, withErased);
    if (es == Korv::eNeedsReadOpen) es = kvdbOpenObject(obj, id, KvDb::kForNotify, withErased);
    if (es != Korv::eOk) return nullptr;
    KvRxClass* cls = obj->isA();
    obj->close();
    if (cls == KvDbObject::desc()) return nullptr;
    return cls;
}

// ---- rounding -------------------------------------------------------------------

Korv::ErrorStatus QzDbUtils::round(const double& decimals, const double& value, CString& text, const bool& localized) {
    CString printed;
    if (!printFixed(static_cast<int>(decimals), value, printed)) return Korv::eBadInput;
    if (localized) {
        wchar_t sep = userDecimalSeparator();
        printed.Replace(L'.', sep);
        printed.Replace(L',', sep);
    }
    text = printed;
    return Korv::eOk;
}

Korv::ErrorStatus QzDbUtils::round(const double& decimals, const double& value, QelRmCString& text,
                                   const bool& localized) {
    return round(decimals, value, static_cast<CString&>(text), localized);
}

Korv::ErrorStatus QzDbUtils::round(const double& decimals, const double& value, double& result) {
    CString printed;
    Korv::ErrorStatus es = round(decimals, value, printed, false);
    if (es != Korv::eOk) return es;
    result = std::wcstod(printed.GetString(), nullptr);
    return Korv::eOk;
}

double QzDbUtils::shownMeasureTol(double scaled) {
    return std::isfinite(scaled) ? std::min(1e-3, kShownRelTol * std::fabs(scaled)) : 0.0;
}

double QzDbUtils::shownValue(double value, int decimals) {
    if (decimals < 0 || decimals > 9 || !std::isfinite(value) || std::fabs(value) >= 1e9) return value;
    const double scale = std::pow(10.0, decimals);
    const double q = value * scale;
    const double whole = std::trunc(q);
    const double rest = std::fabs(q - whole);
    // A rest within the arithmetic's noise of a half is the half; where a double no longer
    // holds that many decimals the noise stays below the hundredth of a step.
    const double noise = std::min(0.01, 1e-12 * std::max(1.0, std::fabs(q)));
    // So is a measure within its own digits of a half: far from the origin a length keeps only
    // what its coordinates' last digits leave (5.70 x 2.55 = 14.535 came out a few 1e-10 short
    // at (3500000, 5800000) and showed 14.53). Never more than a thousandth of a step, where a
    // value is shown with more decimals than a measure holds digits.
    const double k = rest >= 0.5 - std::max(noise, shownMeasureTol(q)) ? whole + (q < 0 ? -1.0 : 1.0) : whole;
    const double shown = k / scale;
    return shown == 0.0 ? 0.0 : shown;
}

Korv::ErrorStatus QzDbUtils::shownText(int decimals, double value, CString& text, bool localized) {
    return round(static_cast<double>(decimals), shownValue(value, decimals), text, localized);
}

Korv::ErrorStatus QzDbUtils::roundToStep(int mode, double step, double value, double& result) {
    result = value;
    if (step == 0.0) return Korv::eOk;
    // Eleven decimals drop the noise of earlier arithmetic before dividing.
    double clean = value;
    Korv::ErrorStatus es = round(11.0, value, clean);
    if (es != Korv::eOk) return es;
    // The quotient of two decimals is off by an ulp or so (1.2 / 0.2 gives
    // 5.999...): a quotient that close to a whole or a half step counts as
    // that, so exact multiples neither truncate nor ceil to the wrong step.
    const double q = clean / step;
    const double noise = 1e-12 * std::max(1.0, std::fabs(q));
    const double whole = std::round(q);
    double k = whole;
    if (std::fabs(q - whole) > noise) {
        if (mode == 2) {
            // Up, towards the larger value: a negative figure goes towards zero.
            k = std::ceil(q);
        } else if (mode == 3) {
            // To the nearest step, halves up: -0.712 is 2.848 steps of 0.25 below zero and
            // nearer -0.75 than -0.50, while -1.25 at steps of 0.5 is a half and goes up to -1.0.
            const double below = std::floor(q);
            k = q - below >= 0.5 - noise ? below + 1.0 : below;
        } else {
            k = std::trunc(q);
        }
    }
    const double stepped = k * step;
    // No "-0" for a negative value that rounds to zero.
    result = stepped == 0.0 ? 0.0 : stepped;
    return Korv::eOk;
}

Korv::ErrorStatus QzDbUtils::round(const unsigned short& mode, const double& step, const double& value, CString& text) {
    if (mode == 0) return round(step, value, text, false);
    double v = value;
    Korv::ErrorStatus es = roundToStep(mode, step, value, v);
    if (es != Korv::eOk) return es;
    return round(16.0, v, text, false);
}

Korv::ErrorStatus QzDbUtils::round(const unsigned short& mode, const double& step, const double& value,
                                   QelRmCString& text) {
    return round(mode, step, value, static_cast<CString&>(text));
}

// ---- units ----------------------------------------------------------------------

int QzDbUtils::dwgUnitCode(KvDbDatabase* db) {
    // Metres for a missing drawing and for every unit without a framework code.
    int unit = QelUnit::linearUnitOf(db);
    return unit != QelUnit::kNoUnit ? unit : QelUnit::kMeter;
}

void QzDbUtils::transfFromMetersInDWGUnit(double& length) {
    KvDbDatabase* db = workingDb();
    if (!db) return;
    int unit = dwgUnitCode(db);
    if (unit == QelUnit::kMeter) return;
    QelScaleInfo scale(db, QelUnit::kMeter, unit, false, false);
    length *= scale.matrix().scale();
}

// ---- transactions ---------------------------------------------------------------

Korv::ErrorStatus QzDbUtils::startTransaction(KvDbTransaction*) {
    KvDbDatabase* db = workingDb();
    if (!db) return Korv::eNoDrawing;
    KvDbTransactionManager* tm = db->transactionManager();
    // Only the outermost caller starts one.
    if (!tm || tm->numActiveTransactions() > 0) return Korv::eDataMissing;
    if (!tm->startTransaction()) return Korv::eDataMissing;
    return Korv::eOk;
}

Korv::ErrorStatus QzDbUtils::endTransaction(const Korv::ErrorStatus& status) {
    KvDbDatabase* db = workingDb();
    if (!db) return Korv::eNoDrawing;
    KvDbTransactionManager* tm = db->transactionManager();
    if (!tm) return Korv::eDataMissing;
    if (tm->numActiveTransactions() == 0) return ZevaDb::eNoActiveTransaction;
    return status == Korv::eOk ? tm->endTransaction() : tm->abortTransaction();
}

Korv::ErrorStatus QzDbUtils::openTrans(KvDbObject*& object, KvDbObjectId id, KvDb::OpenMode mode, bool openErased) {
    KvDbDatabase* db = workingDb();
    if (!db) return Korv::eNoDrawing;
    KvDbTransactionManager* tm = db->transactionManager();
    if (!tm) return ZevaDb::eNoTransactionManager;
    return tm->getObject(object, id, mode, openErased);
}

// ---- registered application --------------------------------------------------------

Korv::ErrorStatus QzDbUtils::registerQZApp(KvDbDatabase* db) {
    if (!db) return Korv::eNoDrawing;
    KvDbRegAppTable* table = nullptr;
    Korv::ErrorStatus es = db->getRegAppTable(table, KvDb::kForRead);
    if (es != Korv::eOk) return es;
    if (table->has(qzAppName())) {
        table->close();
        return Korv::eOk;
    }
    es = table->upgradeOpen();
    if (es != Korv::eOk) {
        table->close();
        return es;
    }
    KvDbRegAppTableRecord* rec = new KvDbRegAppTableRecord();
    es = rec->setName(qzAppName());
    if (es == Korv::eOk) es = table->add(rec);
    if (es == Korv::eOk) rec->close();
    else delete rec;
    table->close();
    return es;
}

// ---- text styles, layers, names ----------------------------------------------------

Korv::ErrorStatus QzDbUtils::getStyleTextFromDwg(QzArray<CString>& names) {
    KvDbDatabase* db = workingDb();
    if (!db) return Korv::eBadInput;
    KvDbTextStyleTable* table = nullptr;
    Korv::ErrorStatus es = db->getTextStyleTable(table, KvDb::kForRead);
    if (es != Korv::eOk) return es;
    KvDbSymbolTableIterator* it = nullptr;
    if (table->newIterator(it, true, true) == Korv::eOk) {
        for (; !it->done(); it->step(true, true)) {
            KvDbSymbolTableRecord* rec = nullptr;
            if (it->getRecord(rec, KvDb::kForRead) != Korv::eOk) continue;
            names.Add(CString(rec->name().c_str()));
            rec->close();
        }
        delete it;
    }
    table->close();
    return Korv::eOk;
}

Korv::ErrorStatus QzDbUtils::getStyleTextIdFromDwg(const CString& name, KvDbObjectId& id) {
    KvDbDatabase* db = workingDb();
    KvDbTextStyleTable* table = nullptr;
    if (!db || db->getTextStyleTable(table, KvDb::kForWrite) != Korv::eOk) return ZevaDb::eTableNotOpened;
    KvDbObjectId found;
    Korv::ErrorStatus es = table->getAt(name.GetString(), found);
    table->close();
    if (es != Korv::eOk) return Korv::eKeyAbsent;
    id = found;
    return Korv::eOk;
}

bool QzDbUtils::isLayerVisible(KvDbDatabase* db, KvDbObjectId layer) {
    KvDbLayerTable* table = nullptr;
    if (!db || db->getLayerTable(table, KvDb::kForRead) != Korv::eOk) return false;
    table->close();
    KvDbObject* obj = nullptr;
    if (kvdbOpenObject(obj, layer, KvDb::kForRead) != Korv::eOk) return true;
    KvDbLayerTableRecord* rec = KvDbLayerTableRecord::cast(obj);
    bool visible = rec && !rec->isOff();
    obj->close();
    return visible;
}

void QzDbUtils::makeStrRecordNameValid(CString& text) {
    static const wchar_t kRefused[] = {L',', L':', L'=', L'?', L'*', L'<', L'>', L'\\', L'/', L'|', L'"'};
    for (wchar_t c : kRefused) text.Replace(c, L'_');
}

Korv::ErrorStatus QzDbUtils::getCurrentViewSet(KvDbObjectId& set, KvDbDatabase* db) {
    set = KvDbObjectId();
    if (!db) db = workingDb();
    if (!db) return Korv::eNothingThere;
    KvDbObjectId configId = QelDispRepManager::currentConfiguration(db);
    KvDbObject* obj = nullptr;
    if (configId.isNull() || kvdbOpenObject(obj, configId, KvDb::kForRead) != Korv::eOk) return Korv::eNothingThere;
    QelDbDispRepConfig* config = QelDbDispRepConfig::cast(obj);
    Korv::ErrorStatus es = Korv::eNothingThere;
    if (config) {
        set = config->getDisplayRepSet(QelDispRepManager::currentViewDirection(), KvGeVector3d(0, 0, 0));
        es = Korv::eOk;
    }
    obj->close();
    return es;
}

// ---- objects, arcs, services ----------------------------------------------------------

void QzDbUtils::getObjectsOfType(KvRxClass* cls, KvArray<KvDbObjectId>& ids, bool withErased, bool modelSpaceOnly) {
    QzDbCacheManager::instance().getObjectsOfType(cls, true, !modelSpaceOnly, !modelSpaceOnly, false, withErased, ids);
}

Korv::ErrorStatus QzDbUtils::isClockwise(const KvGeCircArc3d& arc, bool& clockwise) {
    KvGePoint3d start = arc.startPoint(), end = arc.endPoint();
    KvGeVector3d chord = end - start;
    if (chord.length() == 0.0) return Korv::eNotApplicable;
    KvGeVector3d dir = chord.normal();
    KvGePoint3d mid = start + chord * 0.5;
    KvGeLine3d perpendicular(mid, arc.normal().crossProduct(dir));
    int count = 0;
    KvGePoint3d p1, p2;
    if (!arc.intersectWith(perpendicular, count, p1, p2) || count != 1) return Korv::eNotApplicable;
    clockwise =
        QzDbGeometryUtils::isUp(KvGePoint2d(start.x, start.y), KvGePoint2d(end.x, end.y), KvGePoint2d(p1.x, p1.y));
    return Korv::eOk;
}

Korv::ErrorStatus QzDbUtils::isClockwise(QelDbWall* wall, bool& clockwise) {
    if (!wall) return Korv::eBadInput;
    if (wall->baselineKind() != 2) return Korv::eNotApplicable;
    KvGeCircArc3d* arc = wall->getBaselineArc();
    if (!arc) return Korv::eNotApplicable;
    Korv::ErrorStatus es = isClockwise(*arc, clockwise);
    delete arc;
    return es;
}

ZevaIfDormex* QzDbUtils::queryIfDormex() { return ::queryIfDormex(); }

// ---- linetypes and layer keys (through the layer standard) ---------------------------

KvDbObjectId QzDbUtils::getLineTypeId(KvDbDatabase* db, int dotted) {
    if (!db) return KvDbObjectId();
    const wchar_t* english = dotted ? L"DOT" : L"HIDDEN";
    const wchar_t* german = dotted ? L"PUNKT" : L"VERDECKT";
    bool deu = QzRegistry_::get_current_language_abreviation().CompareNoCase(L"Deu") == 0;
    const wchar_t* primary = deu ? german : english;
    const wchar_t* secondary = deu ? english : german;
    QzDbLayerManager_& layers = QzDbLayerManager_::instance();
    KvDbObjectId id;
    if (layers.getLinetypeId(id, primary, db) == Korv::eOk) return id;
    const wchar_t* file =
        db->measurement() == KvDb::kMetric ? qelbase::metricLinetypeFile() : qelbase::imperialLinetypeFile();
    if (db->loadLineTypeFile(primary, file) == Korv::eUndefinedLinetype) {
        // The file lacks the name of this language: the other language's linetype takes it.
        (void)db->loadLineTypeFile(secondary, file);
        if (layers.getLinetypeId(id, secondary, db) == Korv::eOk) {
            KvDbLinetypeTableRecord* rec = nullptr;
            if (kvdbOpenObject(rec, id, KvDb::kForWrite) == Korv::eOk) {
                // A refused name leaves the linetype under its own name, still usable.
                (void)rec->setName(primary);
                rec->close();
            }
            return id;
        }
    }
    // No such line type leaves the null id, which the caller reads as none.
    (void)layers.getLinetypeId(id, primary, db);
    return id;
}

CString QzDbUtils::getLayerByKey(const wchar_t* key) {
    QzDbLayerName entry(key, true, true);
    return CString(entry.layerName().c_str());
}

std::wstring QzDbUtils::firstFreeBlockName(const KvDbBlockTable* table, const std::wstring& base) {
    std::wstring name;
    for (int n = 1;; ++n) {
        wchar_t number[16];
        std::swprintf(number, 16, L"%03d", n);
        name = base + number;
        if (table == nullptr || !table->has(name.c_str())) return name;
    }
}
