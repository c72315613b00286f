#pragma once
/// \file The room-parameter table of the drawing's DIN 277 edition (read from the
/// comma-separated file in the support folder, or one built-in row), and the
/// counting of room numbers up and down.
#include "ZevaBaseDb/QzArray.h"
#include "kvbase/export.h"
#include "mfcx/CString.h"

class KV_EXPORT JnUiRoomParameters {
public:
    enum FieldPosition { kFirst, kMiddle, kLast };

    /// Reads the table of the current drawing's edition (at least one row).
    JnUiRoomParameters();
    /// Reads the table of `collectionType` from `text` as if it were the file's
    /// decoded contents (no message when it holds no row; the built-in row then).
    JnUiRoomParameters(int collectionType, const CString& text);
    virtual ~JnUiRoomParameters();

    /// The path of the edition's file (the registry value, or the support
    /// folder's file, whose path is then stored); false with message 4007 when
    /// no file is there.
    bool findParametersFile(CString& path) const;
    /// Takes the next field off `rest` (shortened in place); false when a needed
    /// comma is missing or the field is empty.
    static bool nextField(CString& field, CString& rest, FieldPosition position);
    /// Appends the built-in row of the edition and language.
    void setDefaultRow();

    int rowCount() const { return static_cast<int>(descriptions.GetSize()); }
    int collectionType() const { return mCollectionType; }

    QzArray<CString> descriptions;
    QzArray<CString> roomTypes;
    QzArray<CString> percentages;
    QzArray<CString> usageTypes;
    QzArray<CString> detailedUsages;
    QzArray<CString> nfaDivisions;
    QzArray<CString> sectors;
    QzArray<CString> materialStyles;

private:
    /// Parses the lines of `text`; returns the number of complete rows.
    int parse(const CString& text);
    bool parseRow(const CString& line, int& complete);
    void append(int column, const CString& field);
    void truncate(int rows);

    int mCollectionType = 2;
};

/// One of "1234567890".
KV_EXPORT bool isRoomNumberDigit(wchar_t c);
KV_EXPORT bool containsDigit(const CString& text);
/// Counts the last run of digits of `number` up (or down to at least 1), keeping
/// its leading zeros except one fewer when the value becomes 10 or 100 (when
/// there is one to drop). The result replaces `number` and is returned; an
/// empty text, and `number` unchanged, when it holds no digit.
KV_EXPORT CString stepRoomNumber(CString& number, bool decrement);
