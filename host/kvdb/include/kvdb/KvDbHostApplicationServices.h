#pragma once
/// \file Services of the host application that the database uses: the working
/// database, file look-up, the product registry key.
#include <string>

#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"

class KvDbDatabase;
class KvDbLayoutManager;

class KV_EXPORT KvDbHostApplicationServices {
public:
    virtual ~KvDbHostApplicationServices();
    /// The drawing the host works in (the current document's); may be null.
    virtual KvDbDatabase* workingDatabase() const;
    virtual void setWorkingDatabase(KvDbDatabase* db);
    /// Looks a file up by name: as given, then in the drawing's folder, then in
    /// each folder of the support search path, then in the product's Support folder. eOk with the found path; 37 when
    /// not found.
    [[nodiscard]] virtual Korv::ErrorStatus findFile(std::wstring& found, const wchar_t* fileName,
                                                     KvDbDatabase* db = nullptr) const;
    /// The product's machine registry key below HKEY_LOCAL_MACHINE.
    virtual const wchar_t* getMachineRegistryProductRootKey() const;
    /// The product's user registry key below HKEY_CURRENT_USER.
    virtual const wchar_t* getUserRegistryProductRootKey() const;
    /// The key of the current profile below the user's product key.
    virtual const wchar_t* getCurrentProfileRegistryKey() const;
    /// The release text written into drawing files.
    virtual const wchar_t* releaseText() const;
    /// The host's layout manager (kvdb/KvDbLayout.h); a services object may answer null, and
    /// callers then leave layouts as they are.
    virtual KvDbLayoutManager* layoutManager() const;

private:
    KvDbDatabase* mWorking = nullptr;
};

/// The support search path: folders separated by ";" that findFile tries after
/// the drawing's folder (the editor keeps it equal to its support-path
/// variable). Empty by default.
KV_EXPORT void kvdbSetSupportPath(const std::wstring& folders);
KV_EXPORT std::wstring kvdbSupportPath();

/// The host's services object (never null).
KV_EXPORT KvDbHostApplicationServices* kvdbHostApplicationServices();
/// Host: installs another services object (not owned); null restores the default.
KV_EXPORT void kvdbSetHostApplicationServices(KvDbHostApplicationServices* services);
