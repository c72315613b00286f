/// \file The base of the tender writers: the unit factors read at construction and the
/// observer of the writes.
#include "ZevaGaebExportUi/JnUiGaebOutputWriter.h"

#include "ZevaGaebExportUi/JnUiGaebOutputManager.h"

namespace {

JnUiGaebOutputWriter::Observer*& writeObserver() {
    static JnUiGaebOutputWriter::Observer* observer = nullptr;
    return observer;
}

} // namespace

void JnUiGaebOutputWriter::setObserver(Observer* observer) { writeObserver() = observer; }

JnUiGaebOutputWriter::JnUiGaebOutputWriter(const wchar_t* formatName) : mFormat(formatName) {
    JnUiGaebOutputManager::instance()->initOutputData();
}

JnUiGaebOutputWriter::~JnUiGaebOutputWriter() = default;

void JnUiGaebOutputWriter::reportWrite(const CString& path) const {
    Observer* observer = writeObserver();
    if (observer == nullptr) return;
    Handed write;
    write.format = mFormat;
    write.mode = mode;
    write.roomRangeFlags = roomRangeFlags;
    write.bpRangeFlags1 = bpRangeFlags1;
    write.bpRangeFlags2 = bpRangeFlags2;
    write.settings = settings;
    write.path = path;
    write.success = success;
    observer->written(write);
}
