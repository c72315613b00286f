#pragma once
/// \file The shadow dialog (template 1000): the light (kind, one of the drawing's lights or typed
/// geometry, the viewport's sun), the shadow style with its saving, deleting, import and export,
/// and the output settings. On OK the caller reads the light geometry and takes over the working
/// style record.
#include <memory>
#include <string>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseUi/JnUiDlgWorksheet.h"
#include "ZevaShadowDb/ZevaDbShadowStyle.h"

class KvDbBlockReference;
class KvDbLight;

/// One light the dialog offers.
struct JnUiShadowLight {
    std::wstring name;
    /// Distant light: unit vector from the scene towards the light; point and spot: position.
    double location[3] = {0, 0, 0};
    /// Spot light: the point it aims at.
    double target[3] = {0, 0, 0};
    /// Spot light: full cone angle, degrees.
    double coneAngle = 0;
};

class KV_EXPORT JnUiShadowDialog : public JnUiDlgWorksheetModal {
public:
    enum ControlId : unsigned {
        kStyleList = 1005,
        kDescription = 1009,
        kImportExport = 1006,
        kDelete = 1007,
        kSave = 1008,
        kPickLight = 1003,
        kLightKind = 1013,
        kLightList = 1004,
        kUseSun = 1024,
        kPositionX = 1012,
        kPositionY = 1015,
        kPositionZ = 1016,
        kTargetX = 1014,
        kTargetY = 1017,
        kTargetZ = 1020,
        kConeAngle = 1021,
        kConeSegments = 1022,
        kGroundElevation = 1023,
        kHatches = 1018,
        kLines = 1019,
        kGroundPlane = 1001,
        kFilter = 1010,
        kGlass = 1011,
        kHatchSettings = 246,
        kLineSettings = 247,
        kLayer = 211,
        kCurrentLayer = 1147,
        kLightListCaption = 1031,
        kPositionCaption = 1029,
        kGroundCaption = 1037,
    };
    /// The block names of the light blocks, by kind (case-sensitive).
    static constexpr const wchar_t* kDistantBlock = L"direct";
    static constexpr const wchar_t* kPointBlock = L"overhead";
    static constexpr const wchar_t* kSpotBlock = L"sh_spot";
    /// Posted by the release of a bitmap button (its id in wParam): the button's action runs
    /// once that release has been handled.
    static constexpr UINT kButtonActionMessage = WM_APP + 1003;

    explicit JnUiShadowDialog(CWnd* parent = nullptr);
    ~JnUiShadowDialog() override;

    // Results after OK.
    double lightPosition[3] = {0, 0, 0};
    double lightTarget[3] = {0, 0, 0};
    double falloffAngle = 0;
    /// The working record; the caller takes it over after OK (and sets this to null).
    JnDbShadowStyleData* styleData = nullptr;
    /// The first style the user chose to store (or save under a new name) that the drawing
    /// refused, and its status (eOk when every store went through): the change is lost, so the
    /// command reports it.
    std::wstring unsavedStyle;
    Korv::ErrorStatus unsavedStatus = Korv::eOk;

    // The drawing's lights, filled by collectLights.
    double sunDirection[3] = {0, 0, 0};
    double sunState = -1;
    QzArray<JnUiShadowLight> distantLights, pointLights, spotLights;

    /// The sun of the active viewport (else a fallback date's sun) and the light blocks' and host
    /// lights' records, each list sorted by name.
    void collectLights();
    /// Lets the user pick a light block reference or a host light of the kind shown and selects
    /// it in the light list; the dialog is hidden meanwhile.
    void pickLight();

    unsigned getHelpId() override { return 1024; }
    QelRmCString getHelpFileName() override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void onStyleChanged();
    void onKindChanged();
    void onLightChanged();
    void onUseSun();
    void onHatches();
    void onLines();
    void onGroundPlane();
    void onCurrentLayer();
    void onHatchSettings();
    void onLineSettings();
    LRESULT onButtonAction(WPARAM id, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    QzArray<JnUiShadowLight>& lightsOf(int kind);
    double* rememberedPosition(int kind);
    bool sunShown() const;
    void showData();
    void readControls();
    void fillStyleList();
    void loadStyle(const std::wstring& name);
    void saveStyle();
    /// Writes the working record into the named style, keeping the first refusal.
    void storeStyle(const std::wstring& name);
    // Keeps the first style the drawing did not store (made or written) and its status.
    void noteUnsaved(const std::wstring& name, Korv::ErrorStatus es);
    void deleteStyle();
    void importExport();
    void setPoint(const unsigned ids[3], const double p[3]);
    void enableSpotControls(bool spot);
    void enableOutputButtons();
    void readRemembered();
    void writeRemembered();
    bool modified = false;
    std::wstring defaultLayer;
    JnDbShadowStyleData initialData;
    double distantDirection[3] = {0, 0, 0}, pointPosition[3] = {0, 0, 0}, spotPosition[3] = {0, 0, 0},
           spotTarget[3] = {0, 0, 0};
    double spotFalloff = 0;
    /// The light list's entry shown, so that one of several lights named alike stays selected.
    int mLightIndex = -1;
    int mPressed = 0;
};
