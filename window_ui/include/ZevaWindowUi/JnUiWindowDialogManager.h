#pragma once
/// \file The window dialog manager: the per-user last values of the reveals
/// dialog and of the parametric assembly palette.
///
/// Settings sections of the plug-in under the product key (ini section of the
/// defaults in brackets): "Window\ParamWDA" [WINDOW_PARAMETRIC_WDA],
/// "Window\Reveals" [WINDOW_REVEALS], "Window\FreeMuntins" [WINDOW_FREEMUNTINS];
/// dialog placements under "Window\ParamWDA\Dialog", "Windows\Reveals\Dialog"
/// (with "Windows"), "Window\FreeMuntins\Dialog" and "StructuralMembers\Dialog";
/// the recently used member styles under "StructuralMembers\Dialog\MRU"; the
/// last member style under "Column" [COLUMN]. Lengths are stored in the
/// drawing-independent unit and handed out in drawing units; angles and
/// switches are stored as they are.
#include "ZevaBaseDb/QzDbFillingStyleData.h"
#include "ZevaBaseUi/QzUiDialogManager.h"
#include "kvbase/export.h"
#include "mfcx/CString.h"

class KV_EXPORT JnUiWindowDialogManager : public QzUiDialogManager {
public:
    /// The one manager, made on first use and deleted when the plug-in unloads.
    static JnUiWindowDialogManager& instance();
    ~JnUiWindowDialogManager() override;

    /// The palette's parametric-only switch and the last style name; an empty
    /// stored name gives the standard parametric style's name.
    void getParamWDASettings(bool& onlyParametric, CString& styleName);
    /// Stores both; a null name stores an empty text.
    void setParamWDASettings(bool onlyParametric, const wchar_t* styleName);

    /// Which objects the reveals go to (default 1).
    void getRevealsApplyTo(int& applyTo);
    void setRevealsApplyTo(short applyTo);

    /// The last reveals: dimensions A to F in drawing units, the angle, its
    /// switch, quoin, bevel, finish and sides (sides 0 when nothing is
    /// stored).
    void getRevealsData(JnDbRevealsData& data);
    void setRevealsData(const JnDbRevealsData& data);

private:
    JnUiWindowDialogManager() = default;
};
