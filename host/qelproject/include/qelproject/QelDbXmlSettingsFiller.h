#pragma once
/// \file The XML settings reader of the space extension: reads a configuration
/// file of the Support folder and answers named texts below a path of XPath
/// steps that callers push and pop.
///
/// Host rules (register): the file is found like other support files (as given,
/// the drawing's folder, the product's Support folder) and read without network
/// access or entity expansion; a push whose path selects no node fails with 22
/// and leaves the path as it was; a named text is the attribute of that name of
/// the first selected node, else the text of its first child element of that name.
#include <memory>
#include <string>
#include <vector>

#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"
#include "kvbase/compat.h"

class KV_EXPORT QelDbXmlSettingsFiller {
public:
    /// `fileName` names the configuration; `module` is the module that owns it
    /// (load answers 16 without it).
    QelDbXmlSettingsFiller(const wchar_t* fileName, HMODULE module);
    ~QelDbXmlSettingsFiller();
    QelDbXmlSettingsFiller(const QelDbXmlSettingsFiller&) = delete;
    QelDbXmlSettingsFiller& operator=(const QelDbXmlSettingsFiller&) = delete;

    /// Reads the file: 16 without module, 37 when it is not found, 150 when it is
    /// not well-formed XML or refers to an entity it does not declare.
    [[nodiscard]] Korv::ErrorStatus load();
    /// The file the last load found (empty when none was found).
    const std::wstring& foundPath() const { return mFound; }
    /// Empties the path (123 before a successful load).
    [[nodiscard]] Korv::ErrorStatus clearPath();
    /// Appends an XPath step (the first one absolute, "//…" or "/…"; later ones
    /// "/…"): 123 before load, 3 for an empty step, 22 when the path then selects nothing.
    [[nodiscard]] Korv::ErrorStatus pushPath(const wchar_t* step);
    /// Drops the last step: 15 for an empty path, 123 before load.
    [[nodiscard]] Korv::ErrorStatus popPath();
    /// The named text at the current path: 123 before load, 15 for an empty path,
    /// 22 when the selected node has no such attribute or child.
    [[nodiscard]] Korv::ErrorStatus readText(const wchar_t* name, std::wstring& value) const;

private:
    struct Doc;
    std::wstring mFileName;
    std::wstring mFound;
    HMODULE mModule;
    std::unique_ptr<Doc> mDoc;
    std::vector<std::wstring> mSteps;
};
