/// \file The detail-component and keynote managers.
#include "ZevaPrioritiesUi/JnUiPrioritiesManagers.h"

void JnUiDtlCompManagerImp::getDetailComponentTexts(const KvDbEntity* /*entity*/, CString& /*names*/,
                                                    CString& /*values*/, double /*decimals*/) {}

int JnUiRcpManagerImp::getKeynoteText(const CString& /*keynote*/, long& /*number*/, CString& /*keynoteText*/) {
    return 3;
}

bool JnUiRcpManagerImp::selectKeynote(const CString& /*current*/, CString& /*chosen*/, CString& /*chosenText*/) {
    return false;
}
