// The framework's application services for side drawings.
#include "qelbase/QelAppServices.h"

#include "kvdb/KvDbDatabase.h"

namespace QelAppServices {
namespace {
bool gAvailable = true;
} // namespace
bool available() { return gAvailable; }
void setAvailable(bool on) { gAvailable = on; }

bool readDrawing(const wchar_t* path, KvDbDatabase*& db, bool& reject, int shareMode) {
    db = nullptr;
    reject = false;
    if (!gAvailable || !path || !*path) return false;
    const int mode = shareMode == _SH_DENYRW ? _SH_DENYRW : shareMode == _SH_DENYNO ? _SH_DENYNO : _SH_DENYWR;
    auto* side = new KvDbDatabase(false, true);
    if (side->readDwgFile(path, mode) != Korv::eOk) {
        delete side;
        return false;
    }
    db = side;
    return true;
}

Korv::ErrorStatus saveDrawing(KvDbDatabase* db, const wchar_t* path) {
    if (!db || !path || !*path) return Korv::eBadInput;
    if (!gAvailable) return Korv::eDataMissing;
    return db->saveAs(path);
}
} // namespace QelAppServices
