#pragma once
/// \file Building projects: levels (a name and an elevation each, in project
/// order), the drawings that belong to the project and, for drawings that hold
/// a building element, the element with its file name and the levels it lies
/// on; the current project of the session.
#include <memory>
#include <string>
#include <vector>

#include "qelbase/QelDbGeo.h"

/// The element a drawing holds in a project.
struct QelDbProjectElement {
    /// The drawing's full path as the project knows it.
    std::wstring drawingPath;
    /// The element's file name as the project keeps it (relative to the project).
    std::wstring fileName;
    /// Identifiers of the levels the element lies on.
    std::vector<int> levelIds;
    /// The project's label of the drawing (empty: its file name is used).
    std::wstring label;
    /// The drawing's elevation in the project.
    double elevation = 0.0;
    /// Identifiers of the building sections the element belongs to.
    std::vector<int> sectionIds;
};

/// A file entry of a project: what the project keeps of one of its files besides its name.
struct QelDbProjectFileEntry {
    std::wstring fullPath;
    std::wstring folder;
    int flag = 0;
    std::wstring text1, text2;
    /// 2 for a drawing of the project.
    int kind = 0;
};

/// A project lives outside drawings (in its project file); it is an object that
/// no drawing owns.
class KV_EXPORT QelDbProject : public QelDbObject {
public:
    KV_DECLARE_MEMBERS(QelDbProject);
    QelDbProject();
    ~QelDbProject() override;

    const std::wstring& name() const { return mName; }
    void setName(const wchar_t* name) { mName = name ? name : L""; }

    /// Appends a level; returns its identifier (1, 2, ... in the order added).
    int addLevel(const wchar_t* name, double elevation);
    int numLevels() const { return static_cast<int>(mLevels.size()); }
    /// The first level (0 when there is none) and the one after `levelId` (0 after the last).
    int firstLevelId() const;
    int nextLevelId(int levelId) const;
    /// "" and 0.0 for an unknown identifier.
    std::wstring levelName(int levelId) const;
    double levelElevation(int levelId) const;
    /// A level's height (0.0 until set, and for an unknown identifier).
    double levelHeight(int levelId) const;
    /// 3 for an unknown identifier or a height that is not finite.
    [[nodiscard]] Korv::ErrorStatus setLevelHeight(int levelId, double height);

    /// Makes a drawing part of the project without an element.
    void addDrawing(const wchar_t* path);
    /// Makes a drawing part of the project with an element on the levels (unknown
    /// level identifiers are left out). 3 for an empty path.
    [[nodiscard]] Korv::ErrorStatus addElement(const wchar_t* path, const wchar_t* fileName,
                                               const std::vector<int>& levelIds);
    /// Whether the drawing belongs to the project. Paths compare without regard to
    /// case; with `byFileName` only their file names are compared.
    bool isMember(const wchar_t* path, bool byFileName = false) const;
    /// The element of a drawing (owned by the project); null when it has none.
    const QelDbProjectElement* findElement(const wchar_t* path) const;
    /// Sets the label and elevation of a drawing's element; 100 when it has none.
    [[nodiscard]] Korv::ErrorStatus setElementPlacement(const wchar_t* path, const wchar_t* label, double elevation);
    /// The first level in project order on which the element lies; 0 for none.
    int firstLevelOf(const QelDbProjectElement* element) const;
    bool isOnLevel(const QelDbProjectElement* element, int levelId) const;

    /// Building sections (a project's divisions of a building, named), in the
    /// order added: identifiers 1, 2, ... ("" for an unknown identifier).
    int addSection(const wchar_t* name);
    int numSections() const { return static_cast<int>(mSections.size()); }
    std::wstring sectionName(int sectionId) const;
    /// Puts a drawing's element into the sections (unknown identifiers are left
    /// out; the list replaces the previous one). 100 when the drawing has no element.
    [[nodiscard]] Korv::ErrorStatus setElementSections(const wchar_t* path, const std::vector<int>& sectionIds);

    /// Where the project lies (a folder with its trailing backslash) and the folder of its
    /// drawings below it; the project's folder is the two joined.
    const std::wstring& location() const { return mLocation; }
    void setLocation(const wchar_t* text) { mLocation = text ? text : L""; }
    const std::wstring& folder() const { return mFolder; }
    void setFolder(const wchar_t* text) { mFolder = text ? text : L""; }
    /// Adds a file entry under the name (names compare without regard to case). An entry of
    /// kind 2 makes its full path a drawing of the project. 3 for an empty name or path, 23
    /// for a name the project has already.
    [[nodiscard]] Korv::ErrorStatus addFileEntry(const wchar_t* name, const QelDbProjectFileEntry& entry, int kind);
    /// The entry of a name; null when there is none.
    const QelDbProjectFileEntry* findFileEntry(const wchar_t* name) const;
    int numFileEntries() const { return static_cast<int>(mFileEntries.size()); }

    // Host: the project data opened for writing keeps what it was, so that closing without
    // saving gives it back.
    void keepForUndo();
    void giveBackKept();
    void dropKept();
    /// How often the project data was closed with saving.
    int saveCount() const { return mSaveCount; }
    void countSave() { ++mSaveCount; }

private:
    std::wstring mLocation, mFolder;
    std::vector<std::pair<std::wstring, QelDbProjectFileEntry>> mFileEntries;
    struct Kept {
        std::vector<std::wstring> drawings;
        std::vector<std::pair<std::wstring, QelDbProjectFileEntry>> fileEntries;
    };
    std::unique_ptr<Kept> mKept;
    int mSaveCount = 0;
    std::vector<std::wstring> mSections;
    struct Level {
        int id;
        std::wstring name;
        double elevation;
        double height = 0.0;
    };
    std::wstring mName;
    std::vector<Level> mLevels;
    std::vector<std::wstring> mDrawings;
    std::vector<QelDbProjectElement> mElements;
};

/// The project services of the session.
namespace QelProjectServices {
/// Whether the project services are there (true unless a test switches them off).
KV_EXPORT bool available();
KV_EXPORT void setAvailable(bool available);
/// The current project (not owned by the services; null when none).
KV_EXPORT QelDbProject* currentProject();
KV_EXPORT void setCurrentProject(QelDbProject* project);
/// The current project for reading; 335 without services or current project.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus openCurrentProject(QelDbProject*& project);
/// The current project for writing (what it holds is kept until it is closed); 335 without
/// services or current project, 320 while a test refuses write opens.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus openCurrentProjectForWrite(QelDbProject*& project);
/// Closes project data opened for writing: with saving its changes stay (and count as a
/// save), without they are given back. 3 for null.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus closeProject(QelDbProject* project, bool save);
/// Testing: while set, openCurrentProjectForWrite answers 320.
KV_EXPORT void setRefuseWriteOpens(bool refuse);
/// How often the host command "REFRESHPROJECT" refreshed the view of the project.
KV_EXPORT int refreshCount();
KV_EXPORT void noteRefresh();
} // namespace QelProjectServices
