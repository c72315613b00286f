#pragma once
/// \file The dialog of the room display page in which the display of the
/// sub-areas (components 40 to 48 of a room's display properties) and the
/// switch that keeps the hatch free below the stamp text are edited. It edits
/// the record it is given (the caller's copy) and marks itself modified on
/// every change.
#include "ZevaAreasUi/JnUiAreaDispPropsGridUsedComp.h"
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseUi/QzUiDialog.h"
#include "kvbase/export.h"

class QzDbPropsData;

class KV_EXPORT JnUiSubAreasDispProps : public QzUiDialog {
public:
    static constexpr unsigned kTemplate = 1056, kNoHatchBelowText = 1094, kGrid = 1126;
    /// The first and last display component of the sub-areas.
    static constexpr int kFirstComponent = 40, kLastComponent = 48;

    explicit JnUiSubAreasDispProps(CWnd* parent);
    ~JnUiSubAreasDispProps() override;

    /// The record the grid edits (not owned), the switch and the rows.
    bool setData(QzDbPropsData* data);
    /// The switch into the record's further display data.
    bool getData(QzDbPropsData* data);
    const QzArray<JnUiAreaDispPropsGridUsedComp>& rows() const { return mRows; }

    BOOL OnInitDialog() override;
    unsigned getHelpId() override { return kTemplate + 10000; }
    QelRmCString getHelpFileName() override;
    /// The grid's widths (and sort order) under "Areas_Room\\Dialog", grid id 1126.
    bool saveDialogSettings() override;
    bool restoreDialogSettings() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

private:
    QzDbPropsData* mData = nullptr;
    QzArray<JnUiAreaDispPropsGridUsedComp> mRows;
};
