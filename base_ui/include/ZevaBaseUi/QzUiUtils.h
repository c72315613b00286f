#pragma once
/// \file Static UI functions of the framework: numbers and currency in the
/// user's locale, distances and angles in drawing units, name checks, natural
/// ordering, help files and the status bar.
#include "ZevaBaseDb/QzArray.h"
#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"
#include "kvwin/user.h"
#include "mfcx/CString.h"
#include "qelbase/QelRmCString.h"

class CWnd;
class CDC;
class CComboBox;
class CStringArray;
class KvDbDatabase;
class KvRxClass;
class QelUiPrEntitySet;
class QelDbDoor;
class QelDbDispRepSet;
class KvDbObject;

/// The summary information of a file: nine texts of at most 511 characters.
struct KV_EXPORT SUMMARYINFO {
    wchar_t title[512];
    wchar_t subject[512];
    wchar_t author[512];
    wchar_t keywords[512];
    wchar_t comments[512];
    wchar_t revisionNumber[512];
    wchar_t appName[512];
    wchar_t wordCount[512];
    wchar_t charCount[512];
};

/// Shortens `text` with " ..." so that it fits `availableWidth` on the device
/// context. The result lives in a buffer shared by all calls (valid until the
/// next call); texts longer than the buffer's 259 characters are cut first.
KV_EXPORT const wchar_t* fitTextToWidth(CDC* dc, const wchar_t* text, int availableWidth, int extraWidth);

class KV_EXPORT QzUiUtils {
public:
    QzUiUtils() = delete;

    // ---- values in drawing units (the host's conversions; -1 = the drawing's setting)
    static bool distToString(const double& value, CString& text, int precision = -1, int unit = -1);
    static bool angToString(const double& value, CString& text);
    static bool stringToDist(const CString& text, double& value, int unit = -1);
    // A height: a distance within the coordinates a drawing holds (kvdb::kCoordinateLimit);
    // false, value untouched, for other text. Every height input reads through this.
    static bool stringToHeight(const CString& text, double& value, int unit = -1);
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
    // A value with a fixed number of decimals (cut as `round` cuts them) in the locale's
    // separators and digit grouping: 1234.567 with three decimals is "1.234,567" in German.
    static CString fixedToString(const double& value, int decimals);
    // Reads what fixedToString writes, and a plain "7.25" too where the decimal separator is
    // another: a "." stands for thousands only between groups of three digits. No sign;
    // false, value untouched, for any other text.
    static bool readFixed(const CString& text, double& value);
    static bool isIntForLocale(const CString& text);
    // Spreadsheet number pattern: "0", then the decimal separator and one "0" per decimal.
    [[nodiscard]] static Korv::ErrorStatus formatPattern(const double& decimals, CString& pattern);
    // A measured value as a workbook cell stores it: to nine decimals, far below what the
    // drawing's geometry tells apart (1e-6) and far above the binary remainder of the
    // arithmetic, half away from zero, so that a cell holds 0.77 and not 0.769999999999997.
    static double storedNumber(double value);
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
    static bool setStatusBarString(const CString& key, const CString& text);
    static void refreshStatusBar();
    /// A command that cannot do what it was asked and ends: prints `shown` on the command
    /// line as it stands (with the line breaks it carries) and tells the host the command
    /// failed with it, so that a script running the command ends at that line.
    static void printFailure(const CString& shown);

    // ---- host state
    /// A reference is edited in place ("REFEDITNAME" not empty).
    static bool isRefeditActivated();
    /// The block editor is open ("BLOCKEDITOR" 1 or more).
    static bool isBeditActivated();
    /// The current document's drawing comparison is active.
    static bool isDwgCompareActivated();
    /// A document with that file name is open (letter case ignored); false for an empty path.
    static bool isDocOpened(const wchar_t* path);

    // ---- drawing settings
    /// "ELEVATION" when it reads as a real, else 0.
    static double defaultElevation();
    /// Sets "ELEVATION" unless it differs from the value by less than 1e-12; the host's result.
    static int setElevation(const double& elevation);
    /// The factor from the measurement's length unit (millimetre, or inch) to the
    /// drawing's (the other way with `inverse`); 1 when they are the same.
    static double scaleFactor(KvDbDatabase* drawing, bool inverse);
    /// Free-form surface resolutions from "Freeform\MSA" (18 and 24 by default).
    static void initSurftabsFromReg(long& pathResolution, long& profileResolution);
    /// The block-table record of that name in the working drawing, into `id`.
    static KvDbObjectId& getBlockIdFromName(const QelRmCString& name, KvDbObjectId& id);
    /// The first representation of the class that the configuration uses: 15
    /// without a drawing or display system, 3 when the configuration does not
    /// open, 335 when it uses none of them; the listing's failure otherwise.
    [[nodiscard]] static Korv::ErrorStatus getModelDispRep(KvRxClass* objectClass, const KvDbObjectId& configuration,
                                                           KvDbObjectId& representation, KvDbDatabase* drawing);
    /// The display properties of the current configuration's model
    /// representation: the object's own override for it (false without one), or
    /// the representation's defaults without an object.
    static bool getDispProps(KvRxClass* objectClass, KvDbObject* object, KvDbObjectId& displayProperties,
                             KvDbDatabase* drawing);
    /// Sets the door's opening percentage and override flag on the display
    /// properties found on the door, its style or the defaults, reporting the old
    /// ones; 15 without a door or a door style. 0 also when the properties do
    /// not open (nothing is changed then).
    [[nodiscard]] static Korv::ErrorStatus setDoorOpeningPercent(QelDbDoor* door, bool override, unsigned char percent,
                                                                 bool& oldOverride, unsigned char& oldPercent,
                                                                 KvDbObjectId* unusedId, QelDbDispRepSet* unusedSet,
                                                                 KvDbDatabase* drawing);
    /// Adds every non-null class of the list to the prompt's allowed classes;
    /// 15 without a list.
    [[nodiscard]] static Korv::ErrorStatus fillPrompt(QelUiPrEntitySet& prompt, const QzArray<KvRxClass*>* classes);

    // ---- line weights (the framework's names, in the order of the 27 weights)
    static void getLineWeightNames(CStringArray& names);
    /// The weight whose name equals the text exactly; -2 (by block) for none.
    static int getLineWeightFromName(const CString& name);

    // ---- files
    /// Names (without path) of the files matching `pattern` whose name is longer
    /// than `ending` and ends with it (letter case ignored); no folders.
    static void getFilesFromDir(CString pattern, CString ending, QzArray<CString>& files);
    /// The summary information of a compound file: 1 when its summary stream
    /// could be opened (what could be read is filled in), 0 otherwise (all
    /// fields empty). Offsets and sizes are bounded by the stream; texts are
    /// cut to 511 characters.
    static int Get_SummaryInfo(const wchar_t* file, SUMMARYINFO* info);

    // ---- controls
    /// Makes the drop-down list show `visibleItems` items.
    static void setComboBoxDropDownSize(CComboBox& box, unsigned visibleItems);

    // ---- windows (kept for callers; they do nothing)
    static void bringControlOnTop(CWnd* window, int controlId, int otherId);
    static void bringControlOnTopOfControl(CWnd* window, int controlId, int otherId);
};
