/// \file The object-free copy's job record and the test of the system's class names.
#include "ZevaUtilUi/JnUiObjectFreeJob.h"

#include <cwchar>

JnUiObjectFreeJob::JnUiObjectFreeJob() = default;
JnUiObjectFreeJob::~JnUiObjectFreeJob() { displayRepMap.clear(); }

bool JnUiObjectFreeJob::isSystemClass(const wchar_t* className) {
    if (className == nullptr || std::wcsncmp(className, L"Zeva", 4) != 0) return false;
    for (const wchar_t* prefix : {L"ZevaGe", L"ZevaDb", L"ZevaQnt", L"ZevaDict"})
        if (std::wcsncmp(className, prefix, std::wcslen(prefix)) == 0) return true;
    return false;
}
