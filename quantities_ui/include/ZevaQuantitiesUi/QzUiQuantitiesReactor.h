#pragma once
/// \file The quantities reactor: while the areas plug-in is absent it keeps
/// rooms, identifiers and stored calculations in step with external references.
#include "ZevaBaseUi/JnUiReactors.h"
#include "kvbase/export.h"

class KV_EXPORT QzUiQuantitiesReactor : public QzUiReactor {
public:
    QzUiQuantitiesReactor() = default;
    ~QzUiQuantitiesReactor() override;
};
