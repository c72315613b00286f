#pragma once
/// \file The quantities page of the building-part sheet (1008): the element
/// types of the results, the result grid and the button that shows the element
/// of the row selected last in the drawing.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"

class JnUiBPQQuantitiesGrid;

class KV_EXPORT JnUiBPQuantitiesPage : public QzUiPropertyPage {
public:
    JnUiBPQuantitiesPage();
    ~JnUiBPQuantitiesPage() override;
    unsigned getHelpId() override { return 1008 + 20000; }
    /// Lists the element types (17, 19 with the refurbishment service), shows walls, disables 1044.
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

    void setObjectId(const KvDbObjectId& id) { mObjectId = id; }
    KvDbObjectId objectId() const { return mObjectId; }
    void setXRefHandle(const KvDbHandle& handle) { mXRefHandle = handle; }
    KvDbHandle xrefHandle() const { return mXRefHandle; }
    void setRefPath(QzArray<KvDbHandle> path) { mRefPath.Copy(path); }
    QzArray<KvDbHandle> refPath() const { return mRefPath; }
    /// Enables or disables the show button 1044.
    void enablePick(bool enable);

    JnUiBPQQuantitiesGrid* grid() const;

private:
    KvDbObjectId mObjectId;
    KvDbHandle mXRefHandle;
    QzArray<KvDbHandle> mRefPath;
};
