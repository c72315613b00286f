#pragma once
/// \file The roof representation of "ZEVA_ROOFREP": the record the roof-representation
/// dialog fills, the dialog itself (template 1030) and the step that stores the chosen
/// representation on the objects.
#include "ZevaBaseUi/QzUiDialog.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"

class QelDbDispProps;
class ZevaIfPriorities;

/// What the roof-representation dialog chose: the walls and openings under the roofs,
/// the roofs, the cut-plane height handed to the priorities service with the roofs, the
/// elevation-from-slab flag stored on each roof, and the German roof plan's display
/// properties (made by the service, owned by the record).
struct KV_EXPORT JnUiRoofRepRecord {
    explicit JnUiRoofRepRecord(ZevaIfPriorities& service);
    ~JnUiRoofRepRecord();
    JnUiRoofRepRecord(const JnUiRoofRepRecord&) = delete;
    JnUiRoofRepRecord& operator=(const JnUiRoofRepRecord&) = delete;

    KvDbObjectIdArray underRoofObjects;
    KvDbObjectIdArray roofs;
    double cutPlaneHeight = 0.0;
    bool elevationFromSlab = false;
    QelDbDispProps* dispProps = nullptr;
};

class KV_EXPORT JnUiRoofRepDlg : public QzUiDialog {
public:
    enum ControlId : unsigned { kCutPlaneHeight = 2201, kElevationFromSlab = 2202 };

    explicit JnUiRoofRepDlg(JnUiRoofRepRecord& record, CWnd* parent = nullptr);
    ~JnUiRoofRepDlg() override;

    void OnOK() override;
    unsigned getHelpId() override { return 26000 + 1030; }
    QelRmCString getHelpFileName() override;

private:
    JnUiRoofRepRecord& mRecord;
};

namespace zeva::roofui {
/// Stores the record's representation on its objects when it holds roofs and objects
/// under them (false, nothing changed, otherwise): the elevation flag on each roof, the
/// roof representation data, the under-roof flag; redraws them, gives the roofs' dormers
/// the representation and switches the drawing's German representation on.
KV_EXPORT bool applyRoofRep(ZevaIfPriorities& service, const JnUiRoofRepRecord& record);
} // namespace zeva::roofui
