#pragma once
/// \file What the output run hands a tender writer, the log of every write, and the base
/// of the GAEB writers (JnUiGaeb2000Output, JnUiGaebXMLOutput). Its own least writer merges
/// and prepares the quantities as a writer must, computes every position's quantity,
/// writes a plain listing of what it was handed (no GAEB content) and reports success.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaGaebExportUi/JnUiGaebOutputSettingsData.h"
#include "kvbase/export.h"
#include "mfcx/CString.h"

class JnDbQntRoomCalculationData;
class QzQntEntityData;

class KV_EXPORT JnUiGaebOutputWriter {
public:
    /// What one write was handed: mode, range flags, settings, path, success and one line per record.
    struct Handed {
        CString format;
        int mode = 0;
        unsigned short roomRangeFlags = 0;
        QzArray<unsigned int> bpRangeFlags1, bpRangeFlags2;
        JnUiGaebOutputSettingsData settings;
        CString path;
        bool success = false;
        QzArray<CString> records;
    };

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

    virtual void writeBuildingParts(QzArray<QzQntEntityData> records, CString path);
    virtual void writeRooms(JnDbQntRoomCalculationData rooms, CString path);

    /// Every write of the process, oldest first (the log of the stand-in).
    static const QzArray<Handed>& handedLog();
    static void clearHandedLog();

protected:
    /// Reads the unit factors and the kind table of the working drawing.
    explicit JnUiGaebOutputWriter(const wchar_t* formatName);

    /// The log line of one building-part record (kind, entries, assigned materials).
    static CString handedLine(const QzQntEntityData& record);
    /// Logs and shows a write whose file a derived writer wrote itself (`success` as it stands).
    void logHanded(Handed& handed, int items);

private:
    void finish(Handed& handed, int items);
    CString mFormat;
};

