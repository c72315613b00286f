#pragma once
/// \file Database utilities: free functions every module calls on identifiers,
/// classes, colours as text, rounding, units, transactions, the extended-data
/// application, linetypes, text styles, layers and the current view set.
#include <cstdint>
#include <string>
#include <vector>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/ZevaBaseDbApi.h"
#include "kvbase/ErrorStatus.h"
#include "kvbase/KvArray.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"

class KvCmColor;
class KvDbBlockTable;
class KvDbDatabase;
class KvDbObject;
class KvDbTransaction;
class KvGeCircArc3d;
class KvRxClass;
class QelDbWall;
class QelRmCString;
class ZevaIfDormex;

namespace QzDbUtils {

/// The system's extended-data application name, "ZintarelXData".
ZEVA_BASEDB_API const wchar_t* qzAppName();
/// True when the identifier is not null and the host reports it valid.
ZEVA_BASEDB_API bool checkId(const KvDbObjectId& id);
/// The run-time class of the object behind the identifier; null for a null or
/// invalid identifier, for an erased object (unless `withErased`) and when only
/// the root object class is known.
ZEVA_BASEDB_API KvRxClass* getClass(const KvDbObjectId& id, bool withErased = false);

/// Colour as text: the signed decimal values of the bytes of the colour's
/// serialised form, joined by "$". False (text unchanged) when the colour
/// cannot be serialised or its form is malformed (a negative first byte).
ZEVA_BASEDB_API bool KvCmColorToString(const KvCmColor& color, CString& text);
/// Text to colour. False, colour unchanged, for a field that is not a whole
/// number, a value outside -128..255, more values than the 260-byte buffer
/// holds, or bytes the colour reader refuses.
ZEVA_BASEDB_API bool stringToKvCmColor(const CString& text, KvCmColor& color);
/// The text of a byte sequence as KvCmColorToString writes it: the values of
/// bytes 0 to min(first byte, count - 1) inclusive, so never past the bytes
/// given. False for no bytes or a negative first byte.
ZEVA_BASEDB_API bool colorBytesToString(const std::vector<int8_t>& bytes, CString& text);
/// The bytes of a colour text and the count handed to the colour reader (the
/// number of "$" separators). False for malformed or oversized texts.
ZEVA_BASEDB_API bool colorStringToBytes(const CString& text, std::vector<uint8_t>& bytes, int& count);

/// The value printed with a fixed number of decimals (the first argument,
/// truncated); with `localized` the user locale's decimal separator replaces
/// "." and ",". 3 (text unchanged) for a negative count or more than 16 decimals.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus round(const double& decimals, const double& value, QelRmCString& text,
                                                      const bool& localized);
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus round(const double& decimals, const double& value, CString& text,
                                                      const bool& localized);
/// The value rounded to a number of decimals, as a number.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus round(const double& decimals, const double& value, double& result);
/// The value as a file shows it with `decimals` decimals (0 to 9), as a number: half away
/// from zero, a half that only the binary remainder of the arithmetic keeps below or above
/// the half counting as the half (2.675 gives 2.68, as a spreadsheet shows it), and so does a
/// measure within kShownRelTol of itself of it (QzShownTol.h; a thousandth of a step at most),
/// no "-0".
/// A printed total is the sum of its parts rounded so, so that it equals what its printed
/// parts add up to. Other counts of decimals and values of 1e9 and more are returned as given.
[[nodiscard]] ZEVA_BASEDB_API double shownValue(double value, int decimals);
/// shownValue printed with `decimals` decimals, as round() prints (`localized` the same): the
/// text a drawing's label shows, so that it reads as the files show the figure. 3 (text
/// unchanged) for a count round() refuses.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus shownText(int decimals, double value, CString& text, bool localized);
/// The value rounded to a multiple of `step`: mode 2 up, 3 to the nearest
/// (halves up), any other towards zero; a step of 0 leaves the value as it is.
/// For a negative value "up" and "any other" go towards zero and "halves up"
/// to the nearest step, a half towards zero; never to "-0".
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus roundToStep(int mode, double step, double value, double& result);
/// The value rounded to a multiple of `step` and printed with 16 decimals:
/// mode 1 towards zero, 2 up, 3 half up (as roundToStep); mode 0 prints the
/// value with `step` decimals.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus round(const unsigned short& mode, const double& step,
                                                      const double& value, QelRmCString& text);
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus round(const unsigned short& mode, const double& step,
                                                      const double& value, CString& text);

/// Converts a length in metres into the linear unit of the working drawing,
/// in place; unchanged without a working drawing or in a metre drawing.
ZEVA_BASEDB_API void transfFromMetersInDWGUnit(double& length);
/// The framework's linear unit code of a drawing (2 metre, 23 decimetre,
/// 24 centimetre, 25 millimetre, 30 foot, 31 inch), from its insertion units.
ZEVA_BASEDB_API int dwgUnitCode(KvDbDatabase* db);

/// Starts a transaction in the working drawing when none is active: 124 without
/// a drawing, 335 without a transaction manager or while one is active.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus startTransaction(KvDbTransaction* unused = nullptr);
/// Ends the active transaction for a success status, aborts it otherwise:
/// 124 without a drawing, 335 without a manager, 250 without a transaction.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus endTransaction(const Korv::ErrorStatus& status);
/// Opens an object through the working drawing's transaction manager: 124
/// without a drawing, 251 without a manager, else the manager's result.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus openTrans(KvDbObject*& object, KvDbObjectId id, KvDb::OpenMode mode,
                                                          bool openErased = false);

/// Makes sure "ZintarelXData" is registered in the drawing: 124 for no
/// drawing, 6 when the record cannot be created, otherwise the status of
/// the opens and of the addition (0 when the name is there already).
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus registerQZApp(KvDbDatabase* db);

/// The linetype for hidden lines (dotted 0) or dotted lines, in the language
/// of the system, loaded from the framework's linetype file when missing.
ZEVA_BASEDB_API KvDbObjectId getLineTypeId(KvDbDatabase* db, int dotted);

/// Appends the names of the working drawing's text styles (3 without one).
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus getStyleTextFromDwg(QzArray<CString>& names);
/// The text style of a name in the working drawing: 32 when the table does not
/// open, 22 when the name is missing.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus getStyleTextIdFromDwg(const CString& name, KvDbObjectId& id);

/// The layer name of a layer key (the current layer's name for a missing key).
ZEVA_BASEDB_API CString getLayerByKey(const wchar_t* key);
/// False when the layer is off or is no layer; true when it cannot be opened.
ZEVA_BASEDB_API bool isLayerVisible(KvDbDatabase* db, KvDbObjectId layer);
/// Replaces the characters record names cannot hold by "_".
ZEVA_BASEDB_API void makeStrRecordNameValid(CString& text);
/// The display representation set of the current view (15 without display data).
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus getCurrentViewSet(KvDbObjectId& set, KvDbDatabase* db = nullptr);

/// The objects of exactly one class in model space and, unless
/// `modelSpaceOnly`, in layouts and blocks (through the object cache).
ZEVA_BASEDB_API void getObjectsOfType(KvRxClass* cls, KvArray<KvDbObjectId>& ids, bool withErased, bool modelSpaceOnly);

/// Whether the arc runs clockwise: 2 when the chord's perpendicular does not
/// meet the arc in one point.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus isClockwise(const KvGeCircArc3d& arc, bool& clockwise);
/// The same for a curved wall: 3 for a null wall, 2 for a straight one.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus isClockwise(QelDbWall* wall, bool& clockwise);

/// The roof module's service, looked up on every call (a kept pointer would outlive the
/// module); null while that module is not loaded.
ZEVA_BASEDB_API ZevaIfDormex* queryIfDormex();

/// The first block name "<base>NNN", from 001 on, that the block table (open; null: none)
/// does not hold: the numbered blocks objects are exploded into.
ZEVA_BASEDB_API std::wstring firstFreeBlockName(const KvDbBlockTable* table, const std::wstring& base);

} // namespace QzDbUtils

// The picture functions of the namespace (bitmaps, clipboard, previews).
#include "ZevaBaseDb/QzDbUtilsPictures.h"
#include "ZevaBaseDb/QzDbUtilsUsage.h" // usage tests, clean-up and debug output
