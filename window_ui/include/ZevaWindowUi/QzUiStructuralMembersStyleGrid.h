#pragma once
/// \file The value grid of the member-style page: row titles in column 0 and,
/// in column 1, the designation and the distances, angles and counts of the
/// type record that the page's layout (0 to 9) shows. One cell is read back
/// after each in-place edit; refused text leaves the value as it was.
#include "ZevaBaseDb/QzDbStrStyleData.h"
#include "ZevaBaseUi/QzUiGridProperty.h"

/// The grid's bound value: every type record (all kept while the user switches
/// types) and the designation.
struct KV_EXPORT QzUiStructuralMembersStyleGridContent {
    /// Every record at its standard values for the working drawing.
    QzUiStructuralMembersStyleGridContent();
    QzTypeRegularData regular;
    QzTypeCapitelData capitel;
    QzTypeConsoleData console;
    QzTypePolygonalData polygonal;
    QzTypeYData y;
    CString designation;
};

class KV_EXPORT QzUiStructuralMembersStyleGrid : public QzUiGridProperty<QzUiStructuralMembersStyleGridContent> {
public:
    enum Layout : int {
        kCapitel = 0,
        kConsole = 1,
        kPolygonal = 2,
        kY = 3,
        kRegularProfile = 4,
        kRegularElliptical = 5,
        kRegularIBeam = 6,
        kComponents = 7,
        kRegularCircular = 8,
        kRegularRectangular = 9
    };

    explicit QzUiStructuralMembersStyleGrid(unsigned id);

    void setLayout(int layout) { mLayout = layout; }
    int layout() const { return mLayout; }
    void setMemberType(int memberType) { mMemberType = memberType; }
    /// Rows of a layout with the header; 1 for a layout outside 0 to 9.
    static int rowCount(int layout);

    void writeRowTitles();
    void writeValues();
    void updateGridFromValue() override;
    void updateValueFromGrid(CDataExchange* pDX) override;

private:
    int mLayout = kComponents;
    int mMemberType = 0;
};
