/// \file The save dialog of the tab-separated exchange files.
#include "ExchangeFileDialog.h"

#include "ZevaQuantitiesUi/JnUiCmdQuantities.h"
#include "kvwin/user.h"
#include "mfcx/CFile.h"
#include "mfcx/controls.h"

bool zeva::quantities::saveExchangeFile(const CString& proposed, unsigned captionId,
                                        const std::function<void(KvCFile&)>& write) {
    CString path = proposed;
    for (;;) {
        CFileDialog dialog(FALSE, L"*.xsa", path.GetString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                           L"Allright Files (*.xsa)|*.xsa|All Files (*.*)|*.*||", nullptr);
        if (dialog.DoModal() != IDOK) return false;
        path = dialog.GetPathName();
        KvCFile file;
        bool opened = false;
        try {
            opened = file.Open(path.GetString(), CFile::modeCreate | CFile::modeWrite) != FALSE;
            if (opened) {
                write(file);
                file.Close();
                return true;
            }
        } catch (CFileException* e) {
            e->Delete();
            if (opened) {
                file.Abort();
                // A file that could not be written whole is not left behind.
                try {
                    CFile::Remove(path.GetString());
                } catch (CFileException* gone) {
                    gone->Delete();
                }
            }
        }
        ::MessageBoxW(nullptr, text(4036).GetString(), text(captionId).GetString(), MB_OK);
    }
}
