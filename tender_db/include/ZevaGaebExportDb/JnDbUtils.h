#pragma once
/// \file Stateless helpers of the tender database: list helpers for identifiers and
/// texts, Base64 decoding of catalogue replies, the formatting of Heinze BauOffice
/// position codes, fixed text tables, room quantity names and number conversion.
#include <string>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaGaebExportDb/ZevaGaebExportDbApi.h"
#include "kvbase/ErrorStatus.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"

class CListBox;
class KvDbDictionary;
class QelRmCStringArray;

namespace JnDbUtils {

enum IniFileKey { kGaebExport = 0, kExtCatalogName = 1, kGAEBExtCatalogPath = 2 };
enum Messages { kDefaultsInvalid = 0, kDbdPathInvalid = 1, kPropertySetsCreated = 2 };
enum String { kEntity = 0, kStyle, kDbdPrefix, kEmpty, kError, kSucces, kWarning, kVaries, kYes, kCancel };

ZEVA_GAEBDB_API const wchar_t* getDefaultsIniKey(int key);
ZEVA_GAEBDB_API const wchar_t* getMessage(int message);
ZEVA_GAEBDB_API const wchar_t* getString(int string);

/// Appends the pair unless the same identifier is listed with the same kind.
ZEVA_GAEBDB_API void addObjectTypeEntry(KvDbObjectIdArray& ids, QzArray<int>& kinds, const KvDbObjectId& id, int kind);
ZEVA_GAEBDB_API void addUniqueIdToArray(const KvDbObjectId& id, KvDbObjectIdArray& ids);
ZEVA_GAEBDB_API void addUniqueIdArrayToArray(const KvDbObjectIdArray& source, KvDbObjectIdArray& target);
/// Appends `text`, after "." (`dot`) or "," when `target` is not empty; null does nothing.
ZEVA_GAEBDB_API void addStrToStr(const wchar_t* text, CString& target, bool dot);
/// Appends the text unless the list holds it already (exact); null does nothing.
ZEVA_GAEBDB_API void addUniqueStrToArray(const wchar_t* text, QelRmCStringArray& list);
/// The object's extension dictionary (made first with `create`): 15 when the object
/// cannot be opened, else the status of the open (or of making the dictionary).
[[nodiscard]] ZEVA_GAEBDB_API Korv::ErrorStatus getExtDictId(const KvDbObjectId& object, KvDbObjectId& dictionary,
                                                             bool create);
/// The entry "QEL_PROPERTY_SETS" of the dictionary, opened in `mode` (made empty first
/// with `create`): 15 when the parent cannot be opened, else the last step's status;
/// `sets` null when nothing was opened.
[[nodiscard]] ZEVA_GAEBDB_API Korv::ErrorStatus
getQelPropertySetsDictId(const KvDbObjectId& parent, KvDbDictionary*& sets, KvDb::OpenMode mode, bool create);
/// Removes null, invalid and erased identifiers.
ZEVA_GAEBDB_API void cleanIdArray(KvDbObjectIdArray& ids);

/// The value of one Base64 character; 255 outside the alphabet.
ZEVA_GAEBDB_API unsigned char decodeBase64(char character);
/// The decoded bytes up to the first zero byte (groups of four; a shorter rest ignored).
ZEVA_GAEBDB_API std::string decodeBase64Bytes(const CString& text);
/// The same bytes as text of the ANSI code page; the status is always 0.
[[nodiscard]] ZEVA_GAEBDB_API Korv::ErrorStatus decodeBase64(const CString& text, CString& result);
/// "ab.cd.0001200034" → "ab,cd,12,34"; a code with blanks: all tokens comma-separated.
ZEVA_GAEBDB_API void formatHBOCode(CString& code);

/// The room quantity type's name (types 1 to 5) with `toText`; false for other types.
ZEVA_GAEBDB_API bool getRoomQuantityType(int type, CString& text, bool toText);
ZEVA_GAEBDB_API double stringToDouble(const wchar_t* text);
ZEVA_GAEBDB_API int stringToLong(const wchar_t* text);
/// Shows the list box's horizontal scroll bar and sets its extent to the widest item
/// (with the list box's font) plus four average character widths; null does nothing.
ZEVA_GAEBDB_API void updateListScrollBar(CListBox* list);
/// A text of the module's resource module ("" when it has none).
ZEVA_GAEBDB_API CString loadText(int id);

} // namespace JnDbUtils
