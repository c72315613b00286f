#pragma once
/// \file The host's class catalogue: every host class name module code looks
/// up or derives from, registered with its parent even where the class has no
/// behaviour yet.
#include <vector>

#include "kvbase/export.h"

namespace kvcore {

struct HostClassEntry {
    const wchar_t* name;
    const wchar_t* parent;
};

/// The catalogue, parents before children.
KV_EXPORT const std::vector<HostClassEntry>& hostClassCatalogue();
/// Registers the run-time classes of the database library, then every catalogue
/// name that no host library has registered yet (never replacing one), and
/// rebuilds the class hierarchy. Host libraries register their own classes
/// before this runs. Idempotent.
KV_EXPORT void registerHostClassCatalogue();

} // namespace kvcore
