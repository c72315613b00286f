#include "qelbase/QelDisplayViews.h"

#include <algorithm>
#include <map>

namespace qel {

namespace {
std::map<std::wstring, std::vector<KvRxClass*>>& views() {
    static auto* v = new std::map<std::wstring, std::vector<KvRxClass*>>();
    return *v;
}
} // namespace

[[nodiscard]] Korv::ErrorStatus registerViewClass(const wchar_t* viewName, KvRxClass* cls) {
    if (viewName == nullptr || *viewName == 0 || cls == nullptr) return Korv::eBadInput;
    auto& list = views()[viewName];
    if (std::find(list.begin(), list.end(), cls) == list.end()) list.push_back(cls);
    return Korv::eOk;
}

[[nodiscard]] Korv::ErrorStatus unregisterViewClass(const wchar_t* viewName, KvRxClass* cls) {
    if (viewName == nullptr || cls == nullptr) return Korv::eBadInput;
    auto it = views().find(viewName);
    if (it == views().end()) return Korv::eKeyAbsent;
    auto pos = std::find(it->second.begin(), it->second.end(), cls);
    if (pos == it->second.end()) return Korv::eKeyAbsent;
    it->second.erase(pos);
    if (it->second.empty()) views().erase(it);
    return Korv::eOk;
}

std::vector<KvRxClass*> viewClasses(const wchar_t* viewName) {
    if (viewName == nullptr) return {};
    auto it = views().find(viewName);
    return it == views().end() ? std::vector<KvRxClass*>() : it->second;
}

std::vector<std::wstring> viewNames() {
    std::vector<std::wstring> out;
    for (const auto& v : views()) out.push_back(v.first);
    return out;
}

} // namespace qel
