#pragma once
/// \file The gross-volume evaluation in a template workbook: a header with the
/// drawing and its stories, then story by story every selected volume room with a
/// row for its main volume and one per sub-volume, a total row per volume room, a
/// total block per story and a grand-total block. The workbook stays open and
/// unsaved; automation errors end the run quietly (reported on the command line).
#include "ZevaAreasUi/JnUiXMLOutput.h"
#include "ZevaBaseDb/QzArray.h"
#include "ZevaQuantitiesDb/AreaEvalData.h"
#include "kvbase/export.h"
#include "kvcom/comdef.h"
#include "mfcx/CString.h"

class KvDbDatabase;

class KV_EXPORT JnOutputGRVTemplate {
public:
    using SubVolumeInfo = JnUiXMLOutput::SubVolumeInfo;
    static constexpr int kFirstRow = 13;

    /// The output path is accepted and not used: this output never saves.
    JnOutputGRVTemplate(const CString& templatePath, const CString& outputPath, const QzArray<VolumeEvalData>& own,
                        const QzArray<VolumeEvalData>& others);
    JnOutputGRVTemplate(const JnOutputGRVTemplate&) = delete;
    JnOutputGRVTemplate& operator=(const JnOutputGRVTemplate&) = delete;
    virtual ~JnOutputGRVTemplate();

    void run();
    virtual void prepareSheet(IDispatch* sheet);
    void writeHeader(IDispatch* sheet);
    void writeSheet(IDispatch* sheet);
    void writeVolumeRoom(KvDbDatabase* database, IDispatch* sheet, const KvDbObjectId& id, double& sumA, double& sumB,
                         double& sumC);

    /// Distinct story names in order of first appearance (case counts).
    QzArray<CString> storyNames() const;
    CString storyNamesText() const;
    /// Ascending by name, character codes compared (upper case first).
    static void sortByName(QzArray<VolumeEvalData>& entries);
    static CString cellName(int column, int row);
    static CString rangeName(int column1, int row1, int column2, int row2);

    const QzArray<VolumeEvalData>& entries() const { return m_entries; }
    int nextRow() const { return m_nextRow; }

private:
    bool abc() const { return m_collectionType != 2; }
    int lastColumn() const { return abc() ? 10 : 9; }

    QzArray<VolumeEvalData> m_entries;
    CString m_templatePath;
    int m_nextRow = kFirstRow;
    // Decimals of the length, area and volume columns, as their patterns show them.
    double m_lengthDecimals = 2.0, m_areaDecimals = 2.0, m_volumeDecimals = 2.0;
    QzArray<CString> m_stories;
    int m_collectionType = 0;
};
