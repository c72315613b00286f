/// \file The room workbook output as far as the room sheet drives it.
#include "ZevaQuantitiesUi/JnUiRoomOutput.h"

namespace {
JnUiRoomOutput::Maker& roomOutputMaker() {
    static JnUiRoomOutput::Maker maker;
    return maker;
}
} // namespace

JnUiRoomOutput::JnUiRoomOutput(const CString& templatePath, bool roomRangeFlag5)
    : JnUiQuantitiesOutput(templatePath), mFlag5(roomRangeFlag5) {}

JnUiRoomOutput::~JnUiRoomOutput() = default;

std::unique_ptr<JnUiRoomOutput> JnUiRoomOutput::make(const CString& templatePath, bool roomRangeFlag5) {
    if (roomOutputMaker()) return roomOutputMaker()(templatePath, roomRangeFlag5);
    return std::make_unique<JnUiRoomOutput>(templatePath, roomRangeFlag5);
}

void JnUiRoomOutput::setMaker(Maker maker) { roomOutputMaker() = std::move(maker); }

void JnUiRoomOutput::setDocumentTexts(const CString& drawing, const CString& calculation, const CString& title,
                                      const CString& range) {
    setDocumentInfo(drawing, calculation, range);
    mTitle = title;
}

// The sheets of the room workbook are filled by the room output itself; the
// writers take the trees and prepare nothing yet.
void JnUiRoomOutput::writeWallSurfaces(QzAttrNode*) {}
void JnUiRoomOutput::writeFloorSurfaces(QzAttrNode*) {}
void JnUiRoomOutput::writeSlabSurfaces(QzAttrNode*) {}
void JnUiRoomOutput::writeCircumference(QzAttrNode*) {}
void JnUiRoomOutput::writeFurnishingObjects(QzAttrNode*) {}
bool JnUiRoomOutput::run() { return writeToWorkbook(); }
void JnUiRoomOutput::writeTemplateOutput(IDispatch*, QzUiTTable*) {}
