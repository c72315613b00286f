/// \file The quantities reactor around host commands.
#include "ZevaQuantitiesUi/QzUiQuantitiesReactor.h"

QzUiQuantitiesReactor::~QzUiQuantitiesReactor() = default;
