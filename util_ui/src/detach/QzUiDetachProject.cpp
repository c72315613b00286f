/// \file Detail drawings in the current project: membership, the project's folder and the
/// registration of a new detail drawing.
#include <string>

#include "ZevaUtilUi/QzUiDetachTargets.h"
#include "ZevaUtilUi/ZevaUtilUiStatus.h"
#include "kvcore/KvApDocManager.h"
#include "qelbase/QelDbProject.h"

Korv::ErrorStatus isDrawingInProject(const wchar_t* path, bool& member) {
    member = false;
    QelDbProject* project = nullptr;
    if (const Korv::ErrorStatus es = QelProjectServices::openCurrentProject(project); es != Korv::eOk) return es;
    try {
        member = path != nullptr && project->isMember(path);
    } catch (...) {
        member = false; // a failed question counts as "not a member"
    }
    return Korv::eOk;
}

Korv::ErrorStatus projectFolder(std::wstring& folder) {
    folder.clear();
    QelDbProject* project = nullptr;
    if (const Korv::ErrorStatus es = QelProjectServices::openCurrentProjectForWrite(project); es != Korv::eOk)
        return es;
    folder = project->location() + project->folder();
    (void)QelProjectServices::closeProject(project, true); // opened just above
    return Korv::eOk;
}

Korv::ErrorStatus registerInProject(const wchar_t* path) {
    const std::wstring full = path != nullptr ? path : L"";
    // The base name: the file name without folder and extension.
    std::wstring base = full.size() >= 4 ? full.substr(0, full.size() - 4) : std::wstring();
    const size_t slash = base.find_last_of(base.find(L'\\') != std::wstring::npos ? L"\\" : L"/");
    if (slash != std::wstring::npos) base = base.substr(slash + 1);
    if (base.empty()) return Korv::eBadInput;
    QelDbProject* project = nullptr;
    if (const Korv::ErrorStatus es = QelProjectServices::openCurrentProjectForWrite(project); es != Korv::eOk)
        return es;
    const std::wstring folder = project->folder();
    if (folder.empty()) {
        (void)QelProjectServices::closeProject(project, false); // opened just above
        return Korv::eDataMissing;
    }
    QelDbProjectFileEntry entry;
    entry.fullPath = full;
    entry.folder = folder;
    entry.flag = 0;
    entry.text1 = base;
    entry.text2 = base;
    if (project->addFileEntry(base.c_str(), entry, 2) != Korv::eOk) {
        (void)QelProjectServices::closeProject(project, false); // opened just above
        return ZevaUtilUi::eProjectEntryRefused;
    }
    (void)QelProjectServices::closeProject(project, true); // opened just above
    if (KvApDocument* doc = kvDocManager()->curDocument())
        (void)kvDocManager()->sendStringToExecute(doc, L"_refreshProject\n", true, false, true);
    return Korv::eOk;
}
