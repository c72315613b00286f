#pragma once
/// \file The area-evaluation XML file ("_Fla.xml"): the drawing, its stories with
/// their room groups and rooms. A template index 1 to 6 names a stylesheet and
/// puts its suffix into the file name; 0 writes neither.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaQuantitiesDb/AreaEvalData.h"
#include "kvbase/export.h"
#include "mfcx/CString.h"

class QzProgressMeter;

class KV_EXPORT JnUiXMLOutput {
public:
    JnUiXMLOutput(const CString& path, int templateIndex, const QzArray<AreaEvalData>& rooms,
                  const QzArray<AreaEvalData>& groups, const QzArray<VolumeEvalData>& ownVolumes,
                  const QzArray<VolumeEvalData>& fileVolumes);
    virtual ~JnUiXMLOutput();

    /// The meter advanced per written object (null: none); not owned.
    void setProgressMeter(QzProgressMeter* meter) { mMeter = meter; }
    /// Builds and saves the document; 0 on success. Prints message 4037 when no
    /// document can be made and 4038 when it cannot be built or saved.
    int write();

    /// The output path, with the template's suffix once the document was built.
    const CString& path() const { return mPath; }
    /// The stylesheet of a template index (empty for 0) and its file-name suffix.
    static CString stylesheetOf(int templateIndex);
    static CString suffixOf(int templateIndex);

private:
    CString mPath;
    int mTemplate = 0;
    QzArray<AreaEvalData> mRooms, mGroups;
    QzArray<VolumeEvalData> mOwnVolumes, mFileVolumes;
    QzProgressMeter* mMeter = nullptr;
};
