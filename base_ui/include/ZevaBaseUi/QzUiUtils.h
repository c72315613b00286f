#pragma once
/// \file Static UI functions of the framework: numbers and currency in the
/// user's locale, distances and angles in drawing units, name checks, natural
/// ordering, help files and the status bar.
#include "ZevaBaseDb/QzArray.h"
#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"
#include "kvwin/user.h"
#include "mfcx/CString.h"
#include "qelbase/QelRmCString.h"

class CWnd;

class KV_EXPORT QzUiUtils {
public:
    QzUiUtils() = delete;

    // ---- values in drawing units (the host's conversions; -1 = the drawing's setting)
    static bool distToString(const double& value, CString& text, int precision = -1, int unit = -1);
    static bool angToString(const double& value, CString& text);
    static bool stringToDist(const CString& text, double& value, int unit = -1);
    static bool stringToAng(const CString& text, double& value);

    // ---- numbers and currency in the user's locale, read at each call
    static CString doubleToString(const double& value);
    // `number` is a plain number text ("-1234.5").
    static CString doubleToString(const CString& number);
    static CString currencyToString(const double& value, bool withSymbol);
    static CString currencyToString(const CString& number, bool withSymbol);
    // Thousands separators are dropped and the decimal separator read as one.
    static double stringToDouble(const CString& text);
    static double currencyToDouble(const CString& text);
    static bool isDoubleForLocale(const CString& text);
    static bool isIntForLocale(const CString& text);
    // Spreadsheet number pattern: "0", then the decimal separator and one "0" per decimal.
    [[nodiscard]] static Korv::ErrorStatus formatPattern(const double& decimals, CString& pattern);
    static int countDecimals(double value);
    // The value with a fixed number of decimals, truncated one decimal further first.
    static bool round(const double& decimals, const double& value, CString& text, bool localized);
    static bool round(const double& decimals, const double& value, QelRmCString& text, bool localized);
    static bool fuzzeq(double a, double b);

    // ---- names and identifiers
    // Trims the name in place; false (and the message on request) for an invalid name.
    static bool checkValidName(CWnd* parent, CString& name, bool showMessage);
    static QelRmCString createAllrightId(CString base, int number);
    static CString formatStr4QelUiPr(CString text);
    // Natural order: prefixes, then suffixes, then the last run of digits by value.
    static int stringCmp(CString left, CString right);
    static void order(QzArray<CString>& list);
    static CString& getMultipleSelectionString();
    // Lines per wheel notch: the user's "WheelScrollLines" of "Control Panel\\Desktop",
    // 3 when it cannot be read; one screen per notch arrives as 0xFFFFFFFF.
    static unsigned getMouseWheelScrollLines();

    // ---- help
    static QelRmCString getHelpFileNameBase();
    static QelRmCString getHelpFileNameUtilities();
    static QelRmCString getHelpFileNameAreasQuantitiesGaeb();
    static QelRmCString getHelpFileNameWorkingPlans();
    static QelRmCString getHelpFileNameRoof();
    static bool doHelp(const CString& topic, unsigned long contextId, HWND window);
    static void useKorvHelp(unsigned long value);

    // ---- command line and status bar
    static void initCommand();
    /// Whether a reference is being edited in place (the host's "REFEDITNAME" is not empty).
    static bool isRefeditActivated();
    /// Whether the drawing-comparison mode is on (the host's "DWGCOMPARE" is not 0).
    static bool isDwgCompareActivated();
    /// The host's "ELEVATION" (0 when it is not a real).
    static double defaultElevation();
    static bool setStatusBarString(const CString& key, const CString& text);
    static void refreshStatusBar();

    // ---- windows (kept for callers; they do nothing)
    static void bringControlOnTop(CWnd* window, int controlId, int otherId);
    static void bringControlOnTopOfControl(CWnd* window, int controlId, int otherId);
};
