#pragma once
/// \file The style dictionaries of window assemblies and curtain walls over a
/// drawing. The name a style is filed under comes from QelDict::nameOf (22
/// when the id is not a record of that dictionary).
#include "qelbase/QelDict.h"

class KV_EXPORT QelDictWindowAssemblyStyle : public QelDict {
public:
    /// The dictionary of `db` (the working drawing when null); unusable without a drawing.
    explicit QelDictWindowAssemblyStyle(KvDbDatabase* db = nullptr);
    ~QelDictWindowAssemblyStyle() override;
};

class KV_EXPORT QelDictCurtainWallLayoutStyle : public QelDict {
public:
    /// The dictionary of `db` (the working drawing when null); unusable without a drawing.
    explicit QelDictCurtainWallLayoutStyle(KvDbDatabase* db = nullptr);
    ~QelDictCurtainWallLayoutStyle() override;
};
