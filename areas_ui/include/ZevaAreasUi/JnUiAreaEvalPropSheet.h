#pragma once
/// \file The area evaluation sheet behind "ZEVA_AREA_EVAL": the evaluation type,
/// the rooms, room groups and gross volumes to evaluate, the template, and the
/// output of the chosen type with its template and output paths.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "ZevaQuantitiesDb/AreaEvalData.h"
#include "kvbase/ErrorStatus.h"
#include "kvbase/KvArray.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"

class JnUiAreaEvalMainPage;
class JnUiAreaEvalTableColPage;

class KV_EXPORT JnUiAreaEvalPropSheet : public QzUiPropertySheet {
public:
    explicit JnUiAreaEvalPropSheet(CWnd* parent);
    ~JnUiAreaEvalPropSheet() override;

    /// Rooms and groups sorted by number, volumes as given; false without the
    /// rooms or groups grid.
    bool setEvaluationLists(const QzArray<AreaEvalData>& rooms, const QzArray<AreaEvalData>& groups,
                            const QzArray<VolumeEvalData>& ownVolumes, const QzArray<VolumeEvalData>& otherVolumes);
    /// The grids' lists with their check marks; true only with both room grids.
    bool getEvaluationLists(QzArray<AreaEvalData>& rooms, QzArray<AreaEvalData>& groups,
                            QzArray<VolumeEvalData>& ownVolumes, QzArray<VolumeEvalData>& otherVolumes);
    /// The resource id of the evaluation's name (0 while unset).
    int evaluationType() const { return mEvaluationType; }
    const CString& currentTemplateFolder() const { return mCurrentFolder; }

    /// Starts the output of the evaluation type with the chosen template.
    virtual void runOutput();
    /// For the time of an output the area-room representations of the model
    /// set are replaced by the standard one; restore puts them back.
    Korv::ErrorStatus useStandardRoomRepresentation();
    Korv::ErrorStatus restoreRoomRepresentations();

    BOOL OnInitDialog() override;
    QelRmCString getHelpFileName() override;
    bool saveDialogSettings() override;
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

    /// The XML file proposed for the drawing: root + XML folder + name without
    /// its four-character extension + "_Fla.xml".
    static CString proposedXmlPath(const CString& root, const CString& xmlFolder, const CString& drawingName);

private:
    JnUiAreaEvalMainPage* mainPage() const;
    JnUiAreaEvalTableColPage* templatePage() const;
    void addTemplatePage();
    void retitleTemplatePage();
    void updateOutputButton();
    void selectAll(unsigned int checkBoxId);
    /// Button 1161: picked rooms and groups are selected (never deselected), a
    /// picked group's member rooms with it.
    void pickRoomsAndGroups();
    /// Button 1193: picked volume rooms of the drawing are selected.
    void pickVolumes();
    void writeXml(const QzArray<AreaEvalData>& rooms, const QzArray<AreaEvalData>& groups);

    int mEvaluationType = 0;
    CString mFolders[9];
    CString mCurrentFolder;
    short mLastPage = 0;
    KvArray<KvDbObjectId> mKeptRepresentations;
    KvDbObjectId mDisplaySet;
    KvDbObjectId mStandardRepresentation;
    CString mTemplateTitle;
};
