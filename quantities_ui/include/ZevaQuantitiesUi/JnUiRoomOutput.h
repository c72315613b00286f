#pragma once
/// \file The room workbook output in the form the room sheet needs until the
/// room workbook itself is built: the texts of the run, one writer per room
/// object kind and the workbook run. The sheet makes it through `make`, so a
/// test can stand in a recording output.
#include <functional>
#include <memory>

#include "ZevaQuantitiesUi/JnUiQuantitiesOutput.h"
#include "kvbase/export.h"

class QzAttrNode;

class KV_EXPORT JnUiRoomOutput : public JnUiQuantitiesOutput {
public:
    using Maker = std::function<std::unique_ptr<JnUiRoomOutput>(const CString& templatePath, bool roomRangeFlag5)>;

    JnUiRoomOutput(const CString& templatePath, bool roomRangeFlag5);
    virtual ~JnUiRoomOutput();

    /// The output of a run: made by the installed maker, else this class.
    static std::unique_ptr<JnUiRoomOutput> make(const CString& templatePath, bool roomRangeFlag5);
    /// An empty maker restores this class.
    static void setMaker(Maker maker);

    virtual void setDocumentTexts(const CString& drawing, const CString& calculation, const CString& title,
                                  const CString& range);
    virtual void writeWallSurfaces(QzAttrNode* node);
    virtual void writeFloorSurfaces(QzAttrNode* node);
    virtual void writeSlabSurfaces(QzAttrNode* node);
    virtual void writeCircumference(QzAttrNode* node);
    virtual void writeFurnishingObjects(QzAttrNode* node);
    /// The workbook run; false when it did not happen.
    virtual bool run();
    void writeTemplateOutput(IDispatch* sheet, QzUiTTable* table) override;

    bool roomRangeFlag5() const { return mFlag5; }
    const CString& title() const { return mTitle; }

private:
    bool mFlag5;
    CString mTitle;
};
