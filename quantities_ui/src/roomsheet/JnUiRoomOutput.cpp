/// \file The room workbook output as far as the room sheet drives it.
#include "ZevaQuantitiesUi/JnUiRoomOutput.h"

namespace {
JnUiRoomOutput::Maker& roomOutputMaker() {
    static JnUiRoomOutput::Maker maker;
    return maker;
}
} // namespace

JnUiRoomOutput::JnUiRoomOutput(const CString& templatePath, bool roomRangeFlag5)
    : JnUiQuantitiesOutput(templatePath), mFlag5(roomRangeFlag5) {
    registerSheets();
}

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

// The writers, the summary and the template part: src/roomoutput.
bool JnUiRoomOutput::run() { return writeToWorkbook(); }
