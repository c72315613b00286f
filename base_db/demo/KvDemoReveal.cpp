// Sample command HOUSEREVEAL: gives the first opening of the current drawing a
// reveal of its own (quoin 1, finish 1, finish 0.02, quoin width 0.03) through
// the window service, prints the names of the end-cap styles made and the
// opening's offset in the wall, writes the drawing to C:\out\house-reveal.dwg,
// reads that file back and prints the reveal read from its "REVEALS_DATA" record.
#include <memory>

#include "KvDemoCommands.h"
#include "ZevaBaseDb/JnDbWindowManager.h"
#include "ZevaBaseDb/QzDbEntityUtils.h"
#include "kvbase/transcript.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelDict.h"

namespace {

const wchar_t* const kRevealCopy = L"C:\\out\\house-reveal.dwg";

// The opening's in-wall offset and its own opening end-cap style with the wall end-cap style it uses.
bool revealChain(KvDbObjectId openingId, double& offset, KvDbObjectId& openingCap, KvDbObjectId& wallCap) {
    QelDbGeo* opening = nullptr;
    if (kvdbOpenObject(opening, openingId, KvDb::kForRead) != Korv::eOk) return false;
    QelDbAnchor* anchorObj = nullptr;
    const bool anchored = opening->openAnchor(anchorObj, KvDb::kForRead) == Korv::eOk;
    const auto* anchor = anchored ? QelDbAnchorOpeningToWall::cast(anchorObj) : nullptr;
    if (anchor) {
        offset = anchor->inWallOffset();
        openingCap = anchor->isEndcapOverrideValid() ? anchor->endcapOverride() : KvDbObjectId();
    }
    opening->closeAnchor(anchorObj);
    opening->close();
    QelDbOpeningEndcapStyle* cap = nullptr;
    if (!anchor || kvdbOpenObject(cap, openingCap, KvDb::kForRead) != Korv::eOk) return false;
    wallCap = cap->sideStyle(QelDbOpeningEndcapStyle::kLeftJamb);
    cap->close();
    return true;
}

std::wstring nameIn(const wchar_t* dict, KvDbObjectId id, KvDbDatabase* db) {
    std::wstring name;
    if (QelDict(dict, nullptr, db).nameOf(id, name) != Korv::eOk) name = L"?";
    return name;
}

void houseReveal() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    const KvDbObjectId openingId = db ? kvdemo::firstOfClass(db, QelDbOpening::desc()) : KvDbObjectId();
    if (openingId.isNull()) {
        kvutPrintf(L"HOUSEREVEAL: no opening in the drawing.\n");
        return;
    }
    JnDbRevealsData data;
    data.quoin = JnDbRevealsData::kQuoin1;
    data.finish = JnDbRevealsData::kFinish1;
    data.distance5 = 0.02; // finish thickness
    data.distance2 = 0.03; // quoin width
    KvDbObjectIdArray ids;
    ids.append(openingId);
    int perObject = 1;
    const Korv::ErrorStatus es = JnDbWindowManager::instance().applyRevealsData(data, ids, perObject);
    double offset = 0.0;
    KvDbObjectId openingCap, wallCap;
    if (es != Korv::eOk || !revealChain(openingId, offset, openingCap, wallCap)) {
        kvutPrintf(L"HOUSEREVEAL: the reveal could not be applied (%d).\n", static_cast<int>(es));
        return;
    }
    kvutPrintf(L"HOUSEREVEAL: opening end-cap style %ls, wall end-cap style %ls.\n",
               nameIn(qelarch::openingEndcapStylesDictionary(), openingCap, db).c_str(),
               nameIn(qelarch::endcapStylesDictionary(), wallCap, db).c_str());
    kvutPrintf(L"HOUSEREVEAL: the opening's offset in the wall is %.4f.\n", offset);
    const std::unique_ptr<KvDbDatabase> reopened = kvdemo::saveAndReopen(L"HOUSEREVEAL", kRevealCopy, db);
    if (!reopened) return;
    const KvDbObjectId reread = kvdemo::firstOfClass(reopened.get(), QelDbOpening::desc());
    KvDbObject* cap = nullptr;
    JnDbRevealsData back;
    if (reread.isNull() || !revealChain(reread, offset, openingCap, wallCap) ||
        kvdbOpenObject(cap, wallCap, KvDb::kForRead) != Korv::eOk) {
        kvutPrintf(L"HOUSEREVEAL: no reveal in the file read back.\n");
        return;
    }
    const Korv::ErrorStatus read = JnDbWindowManager::instance().readRevealsData(cap, back);
    cap->close();
    kvutPrintf(L"HOUSEREVEAL: read back (%d): quoin %d, bevel %d, finish %d, side %d, finish %.3f, quoin width %.3f.\n",
               static_cast<int>(read), static_cast<int>(back.quoin), static_cast<int>(back.bevel),
               static_cast<int>(back.finish), static_cast<int>(back.side), back.distance5, back.distance2);
}

} // namespace

namespace kvdemo {
Korv::ErrorStatus addRevealCommand() {
    return KvEdCommandStack::instance().addCommand(L"KVDEMOOBJ", L"HOUSEREVEAL", L"HOUSEREVEAL", KvEd::kModal,
                                                   &houseReveal);
}
} // namespace kvdemo
