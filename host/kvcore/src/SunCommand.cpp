// The host's sun command (stand-in for its sun properties): the place, date and time of the
// active viewport's sun, asked on the command line.
#include <cassert>
#include <cstdio>
#include <cwchar>

#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdDisplay.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDate.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbLight.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/resbuf.h"

namespace {

// A number in [low, high]; Enter keeps `value`. False on Escape.
bool askNumber(const wchar_t* what, double low, double high, double& value) {
    for (;;) {
        wchar_t prompt[128];
        std::swprintf(prompt, 128, L"\n%ls <%g>: ", what, value);
        ads_real typed = value;
        const int rc = kvedGetReal(prompt, &typed);
        if (rc == RTNONE) return true;
        if (rc != RTNORM) return false;
        if (typed >= low && typed <= high) {
            value = typed;
            return true;
        }
        wchar_t refusal[96];
        std::swprintf(refusal, 96, L"Value must be between %g and %g.", low, high);
        kvutPrintf(L"\n%ls", refusal);
        // Asked again: a script's answer that was refused ends its run at that line.
        kvedAnswerRefused(refusal);
    }
}

// Two or three whole numbers separated by `separator` ("21.6.2020", "12:00"), each in its
// range; Enter keeps `values`, anything else is "Invalid <noun>." and asked again. False on Escape.
bool askParts(const wchar_t* what, const wchar_t* noun, wchar_t separator, const int (&low)[3], const int (&high)[3],
              int count, int (&values)[3]) {
    for (;;) {
        wchar_t shown[64];
        if (count == 3)
            std::swprintf(shown, 64, L"%d%lc%d%lc%d", values[0], separator, values[1], separator, values[2]);
        else std::swprintf(shown, 64, L"%d%lc%02d", values[0], separator, values[1]);
        wchar_t prompt[160];
        std::swprintf(prompt, 160, L"\n%ls <%ls>: ", what, shown);
        wchar_t typed[128] = {0};
        if (kvedGetString(0, prompt, typed, 128) != RTNORM) return false;
        if (typed[0] == 0) return true;
        const wchar_t format3[] = {L'%', L'd', separator, L'%', L'd', separator, L'%', L'd', L'%', L'l', L'c', 0};
        const wchar_t format2[] = {L'%', L'd', separator, L'%', L'd', L'%', L'l', L'c', 0};
        int read[3] = {values[0], values[1], values[2]};
        wchar_t rest = 0;
        const int got = count == 3 ? std::swscanf(typed, format3, &read[0], &read[1], &read[2], &rest)
                                   : std::swscanf(typed, format2, &read[0], &read[1], &rest);
        bool good = got == count;
        for (int i = 0; good && i < count; ++i) good = read[i] >= low[i] && read[i] <= high[i];
        if (good) {
            for (int i = 0; i < count; ++i) values[i] = read[i];
            return true;
        }
        wchar_t refusal[64];
        std::swprintf(refusal, 64, L"Invalid %ls.", noun);
        kvutPrintf(L"\n%ls", refusal);
        kvedAnswerRefused(refusal);
    }
}

// The active viewport's sun; made (filed in the named-objects dictionary as "SUN") when the
// viewport has none. Null id when the drawing refuses it.
KvDbObjectId viewportSun(KvDbDatabase* db) {
    KvDbViewportTableRecord* viewport = nullptr;
    if (kvdbOpenObject(viewport, kvedActiveViewportId(), KvDb::kForWrite) != Korv::eOk) return KvDbObjectId();
    KvDbObjectId id = viewport->sunId();
    if (id.isNull()) {
        KvDbDictionary* nod = nullptr;
        if (db->getNamedObjectsDictionary(nod, KvDb::kForWrite) == Korv::eOk) {
            if (nod->getAt(L"SUN", id) != Korv::eOk) {
                auto* sun = new KvDbSun();
                if (nod->setAt(L"SUN", sun, id) == Korv::eOk) sun->close();
                else {
                    delete sun;
                    id = KvDbObjectId();
                }
            }
            nod->close();
        }
        if (!id.isNull()) (void)viewport->setSunId(id);
    }
    viewport->close();
    return id;
}

// "SUNPROPERTIES": latitude, longitude, date and time of the active viewport's sun; Escape
// changes nothing.
void commandSunProperties() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return;
    double latitude = 0, longitude = 0;
    kvdbSunLocation(latitude, longitude);
    KvDbObjectId sunId = viewportSun(db);
    KvDbSun* sun = nullptr;
    if (sunId.isNull() || kvdbOpenObject(sun, sunId, KvDb::kForRead) != Korv::eOk) {
        kvutPrintf(L"\nThe viewport has no sun.");
        return;
    }
    int date[3] = {21, 6, 2020}, time[3] = {12, 0, 0};
    if (sun->hasDateTime()) {
        const KvDbDate d = sun->dateTime();
        date[0] = d.day();
        date[1] = d.month();
        date[2] = d.year();
        time[0] = d.hour();
        time[1] = d.minute();
    }
    sun->close();
    if (!askNumber(L"Latitude (degrees north)", -90, 90, latitude) ||
        !askNumber(L"Longitude (degrees east)", -180, 180, longitude) ||
        !askParts(L"Date (day.month.year)", L"date", L'.', {1, 1, 1}, {31, 12, 9999}, 3, date) ||
        !askParts(L"Time (hour:minute)", L"time", L':', {0, 0, 0}, {23, 59, 0}, 2, time))
        return;
    if (kvdbOpenObject(sun, sunId, KvDb::kForWrite) != Korv::eOk) return;
    KvDbDate when;
    when.setDate(static_cast<short>(date[1]), static_cast<short>(date[0]), static_cast<short>(date[2]));
    when.setTime(static_cast<short>(time[0]), static_cast<short>(time[1]), 0, 0);
    const Korv::ErrorStatus es = sun->setDateTime(when);
    kvdbSetSunLocation(latitude, longitude);
    KvGiSkyParameters sky;
    const bool lit = es == Korv::eOk && sun->skyParameters(sky) == Korv::eOk;
    sun->close();
    if (!lit) return;
    const KvGeVector3d to = sky.sunDirection();
    kvutPrintf(L"\nSun: %d.%d.%d %d:%02d at %.2f N, %.2f E, towards the sun (%.4f, %.4f, %.4f)\n", date[0], date[1],
               date[2], time[0], time[1], latitude, longitude, to.x, to.y, to.z);
}

const bool gSunRegistered = [] {
    [[maybe_unused]] Korv::ErrorStatus es = KvEdCommandStack::instance().addCommand(
        L"KORVEX_HOST", L"SUNPROPERTIES", L"SUNPROPERTIES", KvEd::kModal, &commandSunProperties);
    assert(es == Korv::eOk && "SUNPROPERTIES is registered twice");
    return true;
}();

} // namespace
