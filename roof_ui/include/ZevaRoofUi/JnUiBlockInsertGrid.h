#pragma once
/// \file The grid of the roof-window Others page that places one custom block: per axis
/// (X, Y, Z) its alignment, its offset and its flag.
#include "ZevaBaseDb/QzDispCompData.h"
#include "ZevaBaseUi/QzUiGridProperty.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiBlockInsertGrid : public QzUiGridProperty<QzDispCompEntDataPtr> {
public:
    explicit JnUiBlockInsertGrid(unsigned id);
    ~JnUiBlockInsertGrid() override;

    /// The resource text of an alignment value 0…7 (empty for others), and the value of
    /// such a text (0 for any other text).
    static CString alignmentText(int alignment);
    static int alignmentOf(const CString& text);

    void getComboBoxItems(CStringArray& items) const override;
    void updateGridFromValue() override;
    void updateValueFromGrid(CDataExchange* pDX) override;
};
