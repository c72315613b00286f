// Building projects and the session's current project.
#include "qelbase/QelDbProject.h"

#include <cmath>

#include <algorithm>

#include "kvbase/WinPath.h"
#include "kvbase/strings.h"

KV_DEFINE_MEMBERS_CREATABLE(QelDbProject, QelDbObject, 0, 0, 0, nullptr, nullptr)

namespace {
bool samePath(const std::wstring& a, const std::wstring& b, bool byFileName) {
    const std::wstring x = byFileName ? kv::WinPath::fileNameOf(a) : a;
    const std::wstring y = byFileName ? kv::WinPath::fileNameOf(b) : b;
    return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), [](wchar_t c, wchar_t d) {
               return std::towlower(c) == std::towlower(d);
           });
}
} // namespace

QelDbProject::QelDbProject() = default;
QelDbProject::~QelDbProject() = default;

int QelDbProject::addLevel(const wchar_t* name, double elevation) {
    const int id = static_cast<int>(mLevels.size()) + 1;
    mLevels.push_back({id, name ? name : L"", elevation});
    return id;
}

int QelDbProject::firstLevelId() const { return mLevels.empty() ? 0 : mLevels.front().id; }

int QelDbProject::nextLevelId(int levelId) const {
    return levelId >= 1 && levelId < static_cast<int>(mLevels.size()) ? levelId + 1 : 0;
}

std::wstring QelDbProject::levelName(int levelId) const {
    return levelId >= 1 && levelId <= numLevels() ? mLevels[static_cast<size_t>(levelId - 1)].name : L"";
}

double QelDbProject::levelElevation(int levelId) const {
    return levelId >= 1 && levelId <= numLevels() ? mLevels[static_cast<size_t>(levelId - 1)].elevation : 0.0;
}

double QelDbProject::levelHeight(int levelId) const {
    return levelId >= 1 && levelId <= numLevels() ? mLevels[static_cast<size_t>(levelId - 1)].height : 0.0;
}

Korv::ErrorStatus QelDbProject::setLevelHeight(int levelId, double height) {
    if (levelId < 1 || levelId > numLevels() || !std::isfinite(height)) return Korv::eBadInput;
    mLevels[static_cast<size_t>(levelId - 1)].height = height;
    return Korv::eOk;
}

void QelDbProject::addDrawing(const wchar_t* path) {
    if (path && *path && !isMember(path)) mDrawings.emplace_back(path);
}

Korv::ErrorStatus QelDbProject::addElement(const wchar_t* path, const wchar_t* fileName,
                                           const std::vector<int>& levelIds) {
    if (!path || !*path) return Korv::eBadInput;
    addDrawing(path);
    QelDbProjectElement e{path, fileName ? fileName : L"", {}, L"", 0.0};
    for (int id : levelIds)
        if (id >= 1 && id <= numLevels()) e.levelIds.push_back(id);
    mElements.push_back(std::move(e));
    return Korv::eOk;
}

bool QelDbProject::isMember(const wchar_t* path, bool byFileName) const {
    if (!path) return false;
    return std::any_of(mDrawings.begin(), mDrawings.end(),
                       [&](const std::wstring& d) { return samePath(d, path, byFileName); });
}

const QelDbProjectElement* QelDbProject::findElement(const wchar_t* path) const {
    if (!path) return nullptr;
    for (const QelDbProjectElement& e : mElements)
        if (samePath(e.drawingPath, path, false)) return &e;
    return nullptr;
}

Korv::ErrorStatus QelDbProject::setElementPlacement(const wchar_t* path, const wchar_t* label, double elevation) {
    for (QelDbProjectElement& e : mElements)
        if (path && samePath(e.drawingPath, path, false)) {
            e.label = label ? label : L"";
            e.elevation = elevation;
            return Korv::eOk;
        }
    return Korv::eNotFound;
}

int QelDbProject::addSection(const wchar_t* name) {
    mSections.emplace_back(name ? name : L"");
    return static_cast<int>(mSections.size());
}

std::wstring QelDbProject::sectionName(int sectionId) const {
    return sectionId >= 1 && sectionId <= numSections() ? mSections[static_cast<size_t>(sectionId - 1)]
                                                        : std::wstring();
}

Korv::ErrorStatus QelDbProject::setElementSections(const wchar_t* path, const std::vector<int>& sectionIds) {
    for (QelDbProjectElement& e : mElements)
        if (path && samePath(e.drawingPath, path, false)) {
            e.sectionIds.clear();
            for (int id : sectionIds)
                if (id >= 1 && id <= numSections()) e.sectionIds.push_back(id);
            return Korv::eOk;
        }
    return Korv::eNotFound;
}

bool QelDbProject::isOnLevel(const QelDbProjectElement* element, int levelId) const {
    return element && std::find(element->levelIds.begin(), element->levelIds.end(), levelId) != element->levelIds.end();
}

int QelDbProject::firstLevelOf(const QelDbProjectElement* element) const {
    for (int id = firstLevelId(); id != 0; id = nextLevelId(id))
        if (isOnLevel(element, id)) return id;
    return 0;
}

Korv::ErrorStatus QelDbProject::addFileEntry(const wchar_t* name, const QelDbProjectFileEntry& entry, int kind) {
    if (!name || !*name || entry.fullPath.empty()) return Korv::eBadInput;
    if (findFileEntry(name)) return Korv::eDuplicateKey;
    QelDbProjectFileEntry added = entry;
    added.kind = kind;
    mFileEntries.emplace_back(name, added);
    if (kind == 2) addDrawing(entry.fullPath.c_str());
    return Korv::eOk;
}

const QelDbProjectFileEntry* QelDbProject::findFileEntry(const wchar_t* name) const {
    if (!name) return nullptr;
    for (const auto& e : mFileEntries)
        if (samePath(e.first, name, false)) return &e.second;
    return nullptr;
}

void QelDbProject::keepForUndo() { mKept.reset(new Kept{mDrawings, mFileEntries}); }

void QelDbProject::giveBackKept() {
    if (!mKept) return;
    mDrawings = mKept->drawings;
    mFileEntries = mKept->fileEntries;
    mKept.reset();
}

void QelDbProject::dropKept() { mKept.reset(); }

namespace QelProjectServices {
namespace {
bool gAvailable = true;
bool gRefuseWrites = false;
int gRefreshes = 0;
QelDbProject* gCurrent = nullptr;
} // namespace
Korv::ErrorStatus openCurrentProjectForWrite(QelDbProject*& project) {
    if (Korv::ErrorStatus es = openCurrentProject(project); es != Korv::eOk) return es;
    if (gRefuseWrites) {
        project = nullptr;
        return Korv::eLockViolation;
    }
    project->keepForUndo();
    return Korv::eOk;
}
Korv::ErrorStatus closeProject(QelDbProject* project, bool save) {
    if (!project) return Korv::eBadInput;
    if (save) {
        project->dropKept();
        project->countSave();
    } else {
        project->giveBackKept();
    }
    return Korv::eOk;
}
void setRefuseWriteOpens(bool refuse) { gRefuseWrites = refuse; }
int refreshCount() { return gRefreshes; }
void noteRefresh() { ++gRefreshes; }
bool available() { return gAvailable; }
void setAvailable(bool on) { gAvailable = on; }
QelDbProject* currentProject() { return gCurrent; }
void setCurrentProject(QelDbProject* project) { gCurrent = project; }
Korv::ErrorStatus openCurrentProject(QelDbProject*& project) {
    project = gAvailable ? gCurrent : nullptr;
    return project ? Korv::eOk : Korv::eDataMissing;
}
} // namespace QelProjectServices
