#pragma once
// The drawings the style manager copies between: the working drawing for an
// empty path, otherwise a side drawing read from the file (deleted with the
// holder); and a switch of the host's working drawing undone on every path.
#include <memory>

#include "ZevaBaseUi/QzUiStyleManager.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"

namespace zeva::ui {

class StyleDrawing {
public:
    // False when the file cannot be read (readDrawingFile has told the user).
    bool open(const CString& path) {
        if (path.IsEmpty()) {
            mDrawing = kvdbHostApplicationServices()->workingDatabase();
            return mDrawing != nullptr;
        }
        mSide = std::make_unique<KvDbDatabase>(false, true);
        if (readDrawingFile(mSide.get(), path, KvDb::kForReadAndWriteNoShare) != Korv::eOk) {
            mSide.reset();
            return false;
        }
        mDrawing = mSide.get();
        return true;
    }
    KvDbDatabase* get() const { return mDrawing; }
    bool isSide() const { return mSide != nullptr; }

private:
    std::unique_ptr<KvDbDatabase> mSide;
    KvDbDatabase* mDrawing = nullptr;
};

class WorkingDrawingSwitch {
public:
    explicit WorkingDrawingSwitch(KvDbDatabase* drawing) : mPrevious(kvdbHostApplicationServices()->workingDatabase()) {
        kvdbHostApplicationServices()->setWorkingDatabase(drawing);
    }
    ~WorkingDrawingSwitch() { kvdbHostApplicationServices()->setWorkingDatabase(mPrevious); }
    WorkingDrawingSwitch(const WorkingDrawingSwitch&) = delete;
    WorkingDrawingSwitch& operator=(const WorkingDrawingSwitch&) = delete;

private:
    KvDbDatabase* mPrevious;
};

} // namespace zeva::ui
