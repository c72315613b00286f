#pragma once
/// \file The style dictionaries of window assemblies, windows, doors and curtain walls over a
/// drawing. The name a style is filed under comes from QelDict::nameOf (22
/// when the id is not a record of that dictionary). The window-assembly, window and door
/// dictionaries have a standard entry: opening the dictionary (openDictionary) files the style
/// "Standard" when the drawing has none, a window-assembly style with the standard nested grid.
#include "qelbase/QelDict.h"

class KV_EXPORT QelDictWindowAssemblyStyle : public QelDict {
public:
    /// The dictionary of `db` (the working drawing when null); unusable without a drawing.
    explicit QelDictWindowAssemblyStyle(KvDbDatabase* db = nullptr);
    ~QelDictWindowAssemblyStyle() override;
    /// The standard nested grid (QelDbGridAssemblyStyle::resetToStandard) for the drawing.
    [[nodiscard]] Korv::ErrorStatus initStandardEntry(QelDbDictRecord* record) override;
};

class KV_EXPORT QelDictWindowStyle : public QelDict {
public:
    explicit QelDictWindowStyle(KvDbDatabase* db = nullptr);
    ~QelDictWindowStyle() override;
};

class KV_EXPORT QelDictDoorStyle : public QelDict {
public:
    explicit QelDictDoorStyle(KvDbDatabase* db = nullptr);
    ~QelDictDoorStyle() override;
};

class KV_EXPORT QelDictCurtainWallLayoutStyle : public QelDict {
public:
    /// The dictionary of `db` (the working drawing when null); unusable without a drawing.
    explicit QelDictCurtainWallLayoutStyle(KvDbDatabase* db = nullptr);
    ~QelDictCurtainWallLayoutStyle() override;
};
