#pragma once
/// \file The roof plug-in's dialog manager: shows the dormer property sheet in
/// placing or editing mode and keeps the per-shape roof defaults.
#include "kvbase/export.h"

class JnDbDormerData;
class JnDbDormerRoofData;

class KV_EXPORT JnUiDormexDialogManager {
public:
    static JnUiDormexDialogManager& instance();

    /// 1 while existing dormers are edited, 0 while a new one is placed.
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

private:
    JnUiDormexDialogManager() = default;
    int mEditMode = 0;
};
