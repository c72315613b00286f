#pragma once
/// \file The quantities page of the building-part sheet (1008): the element
/// types of the results, the result grid and the button that shows the
/// element of the current row in the drawing.
#include "ZevaBaseDb/QzDbObjectId.h"
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiBPQuantitiesPage : public QzUiPropertyPage {
public:
    JnUiBPQuantitiesPage();
    ~JnUiBPQuantitiesPage() override;
    unsigned getHelpId() override { return 1008 + 20000; }
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    /// The element of the grid's current row (null id when there is none).
    QzDbObjectId currentElement() const { return mCurrent; }
    void setCurrentElement(const QzDbObjectId& id) { mCurrent = id; }

private:
    QzDbObjectId mCurrent;
};
