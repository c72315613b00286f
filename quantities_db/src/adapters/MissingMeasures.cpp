// The measures a take-off run could not make, named once per run in the transcript.
#include "MissingMeasures.h"

#include <cwchar>
#include <exception>
#include <vector>

#include "core/ZevaQntSupportFiles.h"
#include "kvbase/transcript.h"
#include "kvdb/KvDbObject.h"
#include "kvrx/KvRxObject.h"
#include "qelbase/QelResMgr.h"

namespace qzadapters {
namespace {
constexpr unsigned kMissedLine = 5311;
constexpr unsigned kMissedCount = 5326;

struct Missed {
    std::wstring object;
    std::vector<unsigned> measures;
    Korv::ErrorStatus first = Korv::eOk;
};

// The open runs of this thread (the outermost reports) and what they missed, in the order
// first missed.
thread_local int gDepth = 0;
// The exceptions in flight when the outermost run began: a run left by an exception thrown
// inside it writes no record, so its lines ("the record states 0 for it") would not hold.
thread_local int gUncaught = 0;
thread_local std::vector<Missed> gMissed;

std::wstring nameOf(const KvDbObject* object) {
    if (object == nullptr) return L"?";
    wchar_t handle[32];
    std::swprintf(handle, 32, L"%llX", static_cast<unsigned long long>(object->objectId().handle().value()));
    return std::wstring(object->isA()->name()) + L" " + handle;
}

void report() {
    const std::wstring line = qnt::moduleText(kMissedLine);
    int count = 0;
    for (const Missed& missed : gMissed) {
        std::wstring measures;
        for (unsigned measure : missed.measures) {
            if (!measures.empty()) measures += L", ";
            measures += qnt::moduleText(measure);
        }
        count += static_cast<int>(missed.measures.size());
        if (!line.empty())
            kvutPrintf(line.c_str(), missed.object.c_str(), measures.c_str(), static_cast<int>(missed.first),
                       QelResMgr::statusText(missed.first));
    }
    const std::wstring total = qnt::moduleText(kMissedCount);
    if (count > 0 && !total.empty()) kvutPrintf(total.c_str(), count);
}
} // namespace

MissingMeasures::Run::Run() {
    if (gDepth++ > 0) return;
    gMissed.clear();
    gUncaught = std::uncaught_exceptions();
}

MissingMeasures::Run::~Run() {
    if (--gDepth > 0) return;
    if (std::uncaught_exceptions() <= gUncaught) report();
    gMissed.clear();
}

void MissingMeasures::take(Korv::ErrorStatus es, const KvDbObject* object, Measure measure) {
    if (es == Korv::eOk || notApplicable(es) || gDepth == 0) return;
    const std::wstring name = nameOf(object);
    const auto code = static_cast<unsigned>(measure);
    for (Missed& missed : gMissed) {
        if (missed.object != name) continue;
        for (unsigned known : missed.measures)
            if (known == code) return;
        missed.measures.push_back(code);
        return;
    }
    gMissed.push_back(Missed{name, {code}, es});
}

} // namespace qzadapters
