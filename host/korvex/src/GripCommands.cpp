// "@grip": the grips the framework's factories give an object, and grip edits on them.
#include <sstream>

#include "DocumentCommands.h"
#include "kvbase/strings.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdInput.h"
#include "qelbase/QelGrip.h"

namespace kvhost {
namespace {

std::wstring gripPointText(const KvGePoint3d& p) {
    std::wostringstream out;
    out << p.x << L"," << p.y << L"," << p.z;
    return out.str();
}

void printGrips(const std::vector<std::shared_ptr<QelGrip>>& grips) {
    for (size_t i = 0; i < grips.size(); ++i) {
        QelGrip& g = *grips[i];
        const wchar_t* tip = g.gripTip();
        kvutPrintf(L"[grip] %d %s at %s base %s dims %d \"%s\"\n", static_cast<int>(i), g.isA()->name(),
                   gripPointText(g.gripPoint()).c_str(), gripPointText(g.basePoint()).c_str(),
                   static_cast<int>(g.dimensions().size()), tip != nullptr ? tip : L"");
    }
}

// "@grip h:2A3" lists; "@grip h:2A3 N drag dx,dy[,dz]", "... N value X", "... N delta X",
// "... N click" edit grip N.
bool gripCommand(Host&, const std::wstring& args, std::wstring& error) {
    std::wistringstream in(args);
    std::wstring target, indexText, verb, operand;
    in >> target >> indexText >> verb >> operand;
    KvDbObjectId id;
    if (!objectByHandle(target, id, error)) return false;
    if (indexText.empty()) {
        std::vector<std::shared_ptr<QelGrip>> grips;
        const Korv::ErrorStatus es = qelgrips::listGrips(id, grips);
        if (es != Korv::eOk) {
            error = L"@grip: the object does not open (" + std::to_wstring(static_cast<int>(es)) + L")";
            return false;
        }
        printGrips(grips);
        return true;
    }
    wchar_t* end = nullptr;
    const long index = wcstol(indexText.c_str(), &end, 10);
    if (end == indexText.c_str() || *end != L'\0') {
        error = L"@grip: expected a grip number, got \"" + indexText + L"\"";
        return false;
    }
    Korv::ErrorStatus es = Korv::eOk;
    Korv::ErrorStatus result = Korv::eOk;
    if (verb == L"click" && operand.empty()) {
        int answer = 0;
        es = qelgrips::clickGrip(id, static_cast<int>(index), answer);
        if (es == Korv::eOk) kvutPrintf(L"[grip] click %ld: %d\n", index, answer);
    } else if (verb == L"drag") {
        KvGePoint3d v;
        if (!kvcore::parsePoint(operand, nullptr, v)) {
            error = L"@grip drag: expected a vector dx,dy[,dz], got \"" + operand + L"\"";
            return false;
        }
        es = qelgrips::dragGrip(id, static_cast<int>(index), v.asVector(), result);
        if (es == Korv::eOk) kvutPrintf(L"[grip] drag %ld: %d\n", index, static_cast<int>(result));
    } else if (verb == L"value" || verb == L"delta") {
        const double value = wcstod(operand.c_str(), &end);
        if (operand.empty() || *end != L'\0') {
            error = L"@grip " + verb + L": expected a number, got \"" + operand + L"\"";
            return false;
        }
        es = qelgrips::typeGripDimension(id, static_cast<int>(index), value, verb == L"delta", result);
        if (es == Korv::eOk) kvutPrintf(L"[grip] %s %ld: %d\n", verb.c_str(), index, static_cast<int>(result));
    } else {
        error = L"@grip takes h:<handle> [N drag dx,dy,dz | N value X | N delta X | N click]";
        return false;
    }
    if (es != Korv::eOk) {
        error = L"@grip: grip " + indexText + L" cannot be edited (" + std::to_wstring(static_cast<int>(es)) + L")";
        return false;
    }
    return true;
}

} // namespace

void installGripCommands() { registerScriptCommand(L"grip", gripCommand); }

} // namespace kvhost
