#pragma once
/// \file The base of the GAEB writers (JnUiGaeb2000Output, JnUiGaebXMLOutput): what the
/// output run hands a writer (mode, range flags, settings) and the result it reads back.
/// A writer prints nothing and keeps nothing of a write; tests may watch the writes
/// through an observer, which the product never sets.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaGaebExportUi/JnUiGaebOutputSettingsData.h"
#include "kvbase/export.h"
#include "mfcx/CString.h"

class JnDbQntRoomCalculationData;
class QzQntEntityData;

class KV_EXPORT JnUiGaebOutputWriter {
public:
    /// What one write was handed and how it ended.
    struct Handed {
        CString format;
        int mode = 0;
        unsigned short roomRangeFlags = 0;
        QzArray<unsigned int> bpRangeFlags1, bpRangeFlags2;
        JnUiGaebOutputSettingsData settings;
        CString path;
        bool success = false;
    };
    /// Sees the end of every write (not owned); null, the product's state, switches it off.
    class Observer {
    public:
        virtual ~Observer() = default;
        virtual void written(const Handed& write) = 0;
    };
    static void setObserver(Observer* observer);

    virtual ~JnUiGaebOutputWriter();
    JnUiGaebOutputWriter(const JnUiGaebOutputWriter&) = delete;
    JnUiGaebOutputWriter& operator=(const JnUiGaebOutputWriter&) = delete;

    /// 2 building parts, 3 rooms.
    int mode = 0;
    JnUiGaebOutputSettingsData settings;
    unsigned short roomRangeFlags = 0;
    QzArray<unsigned int> bpRangeFlags1, bpRangeFlags2;
    /// Set after a write that wrote items.
    bool success = false;
    /// Set after a write whose file could not be written (opened, written in full
    /// or put in place); an older file of that name is kept.
    bool writeFailed = false;
    /// The path of the last write: the path asked for, or, for a bill of phase 82 (every
    /// phase but "D81") without a single price, the same path with the extension of phase 81.
    CString writtenPath;

    virtual void writeBuildingParts(QzArray<QzQntEntityData> records, CString path) = 0;
    virtual void writeRooms(JnDbQntRoomCalculationData rooms, CString path) = 0;

protected:
    /// Reads the unit factors and the kind table of the working drawing.
    explicit JnUiGaebOutputWriter(const wchar_t* formatName);

    /// Tells the observer, when there is one, how the write to `path` ended (`success` as it stands).
    void reportWrite(const CString& path) const;

private:
    CString mFormat;
};
