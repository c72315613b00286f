#pragma once
/// \file The dialog of the conversion to 2D elements and its settings record: where the result
/// goes (in place, a DWG or DXF file, or an object-free DWG copy), eight options, the target file
/// and the output format; kept per user under "D2Utilities".
#include <map>

#include "ZevaBaseUi/QzUiDialog.h"
#include "kvbase/export.h"
#include "mfcx/CString.h"

/// The settings of one conversion.
struct KV_EXPORT JnUi2DConversionData {
    bool includeAllLayouts = false;
    bool buildingPartsToBlocks = false;
    bool dimsSuperscriptNumbers = false;
    bool includeXRefs = false;
    bool bindXRefs = false;
    bool insertXRefs = false;
    bool neglectFrozenLayers = false;
    bool neglectAreas = false;
    /// 1 in place, 2 DWG file, 3 DXF file, 4 object-free DWG copy (5: the detail detach's).
    int mode = 0;
    CString fileName;
    /// The host's save-format code; -1 none.
    int saveFormat = -1;
};

class KV_EXPORT JnUi2DElementsDialog : public QzUiDialog {
public:
    enum ControlId : UINT {
        kAllLayouts = 12192,
        kModeInPlace = 12196,
        kModeDwg = 12197,
        kModeDxf = 12198,
        kPartsToBlocks = 12199,
        kSuperscripts = 12200,
        kIncludeXRefs = 12201,
        kBind = 12202,
        kInsert = 12203,
        kFileName = 12204,
        kBrowse = 12205,
        kFormat = 12206,
        kNeglectFrozen = 12207,
        kModeObjectFree = 12208,
        kNeglectAreas = 12209,
    };
    static constexpr UINT kTemplateId = 10056;
    static constexpr UINT kResizeLayoutId = 12042;
    using FormatMap = std::map<int, CString>;

    explicit JnUi2DElementsDialog(CWnd* parent = nullptr);
    ~JnUi2DElementsDialog() override;

    unsigned getHelpId() override { return kTemplateId + 14000; }
    QelRmCString getHelpFileName() override;

    /// The stored settings (defaults from "2D_CONVERSION"); a stored format the table does not
    /// know gives 64 and warning 10624. 0.
    int readSettings(JnUi2DConversionData& data);
    void writeSettings(const JnUi2DConversionData& data);
    /// Applies the chosen mode to the controls and rebuilds the target name.
    void updateControls();
    void updateDataFromControls();
    /// The current document's file name without folder and extension.
    static CString getDrawingBaseName();
    /// The code whose entry equals `text` exactly, -1 for none.
    static int findFormatCode(const FormatMap& map, const CString& text);
    /// The entry of `code`, empty for none.
    static CString findFormatText(const FormatMap& map, int code);

    JnUi2DConversionData settings;
    bool askOverwrite = true;
    UINT lastModeId = 0;
    FormatMap formatTexts, formatKeys;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

private:
    bool isSelected(UINT id) const;
    void setSelected(UINT id, bool on);
    void enable(UINT id, bool on);
    void fillFormats(const CString& extension);
    void showOnlyFormat();
    void browse();
    void takeTypedName();
};

/// Whether a layout of the working drawing other than the model space holds an entity.
KV_EXPORT bool hasPaperSpaceContent();
/// Whether the working drawing has an external reference.
KV_EXPORT bool hasExternalReferences();
