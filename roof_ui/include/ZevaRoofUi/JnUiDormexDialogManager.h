#pragma once
/// \file The roof plug-in's dialog manager: it shows the plug-in's sheets (the dormer
/// property sheet in placing or editing mode, the roof-window sheet) and keeps the dialog
/// and command defaults in the settings.
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"

class JnDbDormerData;
class JnDbDormerRoofData;
class JnDbRoofWindowData;
struct JnUiRoofRepSettings;
struct QzDbMaterialData;
struct QzLineToSolidData;

class KV_EXPORT JnUiDormexDialogManager {
public:
    /// The one manager, made on first use.
    static JnUiDormexDialogManager& instance();

    /// 1 while existing objects are edited, 0 while new ones are placed.
    int editMode() const { return mEditMode; }
    void setEditMode(int mode) { mEditMode = mode; }

    /// Runs the dormer sheet modally on the record: OK writes the sheet's values
    /// into it and answers true, Cancel leaves it as it was.
    bool showDormerPropertySheet(int mode, JnDbDormerData& data);

    /// The record's switches under "Dormer" and its roof under its shape, as the next defaults.
    void saveDormerDefaults(const JnDbDormerData& data);

    /// The roof values of one shape under "Dormer\\Roof\\<shape word>".
    bool saveRoofDefaults(int shape, const JnDbDormerRoofData& roof);
    /// Reads them back (the defaults file's "DORMER_ROOF_<WORD>" where nothing is stored);
    /// false for an unknown shape, which leaves the record alone.
    bool loadRoofDefaults(int shape, JnDbDormerRoofData& roof);

    /// Width and height of the freeform roof from "Freeform\\MWA" (defaults-file
    /// section "FREE_ROOF"; 250 and 1000 when nothing is stored).
    void loadFreeformDefaults(QzLineToSolidData& data);
    /// Writes the record's width and height as "Width" and "Height" into "Freeform\\MWA".
    void saveFreeformDefaults(const QzLineToSolidData& data);
    /// Writes "PathResolution" and "ProfileResolution" into "Freeform\\MSA".
    void saveSurftabDefaults(long pathResolution, long profileResolution);

    /// Stores the mode as `editMode` and shows the roof-window property sheet
    /// on the record and the material data; true on OK (both written back).
    bool showRoofWindowSheet(int mode, JnDbRoofWindowData& data, QzDbMaterialData& material);
    /// Writes the record's values into "RoofWindow" as the defaults of new roof windows.
    void saveRoofWindowDefaults(const JnDbRoofWindowData& data);

    /// The roof representation's last values from "RoofRepresentation" and its nine
    /// component sections: cut plane, elevation switch and the German roof plan's components
    /// through the priorities service. False, nothing read, without the service.
    bool loadRoofRepSettings(JnUiRoofRepSettings& settings);
    /// Writes them back; false, nothing written, without the priorities service.
    bool saveRoofRepSettings(const JnUiRoofRepSettings& settings);
    /// Shows the roof-representation dialog modally on the settings; true on OK (written back).
    bool editRoofRepresentation(JnUiRoofRepSettings& settings);
    /// The roofs (roofs, roof slabs, composite roofs), asked until one is chosen, then the
    /// walls and openings under them. False when either prompt is cancelled (`roofs` keeps
    /// what the first one chose).
    bool selectRoofRepObjects(KvDbObjectIdArray& roofs, KvDbObjectIdArray& objects);

    /// The modal dormer sheet: stores the mode as `editMode`, then OK writes the sheet's
    /// values into the record and answers true; any other end leaves it as it was.
    bool editDormer(int mode, JnDbDormerData& data);
    /// The modal roof-window sheet on the record and its materials, as editDormer.
    bool editRoofWindow(int mode, JnDbRoofWindowData& data, QzDbMaterialData& material);
    /// The last-used dormer ("Dormer", its roof, window, reveals, side and front walls;
    /// the defaults file and then the built-in texts where nothing is stored), and back.
    bool loadDormerSettings(JnDbDormerData& data);
    /// The height a dormer of the shape is built with: its roof's side elevation for the shapes
    /// whose roof rises from the sides (3, 4, 5 and 7), a triangle's ridge rise over its base line
    /// of that length ((length / 2) tan side angle), else its front elevation.
    static double dormerHeight(int shape, const JnDbDormerRoofData& roof, double length);
    bool saveDormerSettings(const JnDbDormerData& data);
    /// The roof values of one shape under "Dormer\\Roof\\<shape word>"; a shape outside
    /// 0 to 7 reads and writes nothing.
    bool loadDormerRoofSettings(int shape, JnDbDormerRoofData& roof);
    bool saveDormerRoofSettings(int shape, const JnDbDormerRoofData& roof);
    /// The last-used roof window from "RoofWindow" (defaults-file section "ROOFWINDOW"), and back.
    bool loadRoofWindowSettings(JnDbRoofWindowData& data);
    bool saveRoofWindowSettings(const JnDbRoofWindowData& data);

private:
    JnUiDormexDialogManager() = default;
    int mEditMode = 0;
};
