#pragma once
// A recording stand-in for the room workbook output: which writers the sheet
// called in which order, the texts and precisions of the run, and whether the
// workbook run was asked for. Installed for the life of the object.
#include <memory>
#include <string>
#include <vector>

#include "ZevaQuantitiesUi/JnUiRoomOutput.h"

namespace testkit {

struct RoomOutputRecord {
    std::vector<std::wstring> calls; // "walls", "floors", "ceilings", "circumference", "furnishing", "run"
    std::wstring templatePath, drawing, calculation, title, range;
    bool flag5 = false;
    int made = 0;
};

class RecordingRoomOutput : public JnUiRoomOutput {
public:
    RecordingRoomOutput(RoomOutputRecord& record, const CString& path, bool flag5)
        : JnUiRoomOutput(path, flag5), mRecord(record) {
        mRecord.templatePath = path.GetString();
        mRecord.flag5 = flag5;
        ++mRecord.made;
    }
    void setDocumentTexts(const CString& drawing, const CString& calculation, const CString& title,
                          const CString& range) override {
        mRecord.drawing = drawing.GetString();
        mRecord.calculation = calculation.GetString();
        mRecord.title = title.GetString();
        mRecord.range = range.GetString();
    }
    void writeWallSurfaces(QzAttrNode*) override { mRecord.calls.push_back(L"walls"); }
    void writeFloorSurfaces(QzAttrNode*) override { mRecord.calls.push_back(L"floors"); }
    void writeSlabSurfaces(QzAttrNode*) override { mRecord.calls.push_back(L"ceilings"); }
    void writeCircumference(QzAttrNode*) override { mRecord.calls.push_back(L"circumference"); }
    void writeFurnishingObjects(QzAttrNode*) override { mRecord.calls.push_back(L"furnishing"); }
    bool run() override {
        mRecord.calls.push_back(L"run");
        return true;
    }

private:
    RoomOutputRecord& mRecord;
};

class RoomOutputRecorder {
public:
    RoomOutputRecorder() {
        JnUiRoomOutput::setMaker([this](const CString& path, bool flag5) -> std::unique_ptr<JnUiRoomOutput> {
            return std::make_unique<RecordingRoomOutput>(record, path, flag5);
        });
    }
    ~RoomOutputRecorder() { JnUiRoomOutput::setMaker(nullptr); }
    RoomOutputRecorder(const RoomOutputRecorder&) = delete;
    RoomOutputRecorder& operator=(const RoomOutputRecorder&) = delete;
    RoomOutputRecord record;
};

} // namespace testkit
