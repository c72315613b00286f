#pragma once
/// \file Project files ("*.apj"): a project with its member drawings and its configuration
/// (number, name, description, bulletin board, image, prefix flag, constructs, elements,
/// views, sheets, and detail categories of named items with values). The file is UTF-8 text,
/// one "key=value" per line; "drawing=" names a member drawing (relative to the file's folder
/// unless absolute), "[details]" opens the next detail category, "item=<name>|<value>" adds an
/// item to it; empty lines and lines starting with "#" are passed over.
#include <memory>
#include <string>
#include <vector>

#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"

class QelDbProject;

struct KV_EXPORT QelProjectConfig {
    struct Item {
        std::wstring name, value;
    };
    std::wstring number, name, description, bulletinBoard, image;
    bool prefix = false;
    std::wstring constructs, elements, views, sheets;
    /// The detail categories in file order, each its items in order.
    std::vector<std::vector<Item>> details;
};

namespace qelproject {
/// Opens the project file `path` (a Windows path): the project (named as in the file, its
/// drawings members) and its configuration. 100 when the file does not open, 150 (nothing
/// handed out) for a line that is no "key=value", an unknown key or an item outside a detail
/// category.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus openProjectFile(const wchar_t* path, std::unique_ptr<QelDbProject>& project,
                                                          QelProjectConfig& config);
} // namespace qelproject
