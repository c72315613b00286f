#pragma once
/// \file The version history and migration record that every settings object
/// files: which releases wrote it, and from which earlier data it was converted.
#include "ZevaBaseDb/ZevaBaseDbApi.h"
#include "mfcx/CString.h"

/// One entry of a settings object's version history.
struct ZEVA_BASEDB_API QzVarsVersionData {
    CString symbolicVersion; ///< product version, "2020"
    CString majorVersion;    ///< "22"
    CString minorVersion;    ///< "0"
    CString buildNumber;     ///< "101"
    CString patchNumber;     ///< "00"
    CString comment;         ///< vendor tag, "VTRN"

    /// The entry this release writes.
    static QzVarsVersionData current();
    bool operator==(const QzVarsVersionData& o) const;
    bool operator!=(const QzVarsVersionData& o) const { return !(*this == o); }
};

/// What the migrator reported when it filled a settings object.
struct ZEVA_BASEDB_API QzVarsMigrationData {
    bool migrated = false;
    bool fromOptra = false;
    bool fromSendral = false;
    QzVarsVersionData lastVersion;
    short persistentVersion = 0;
    bool operator==(const QzVarsMigrationData& o) const;
};
