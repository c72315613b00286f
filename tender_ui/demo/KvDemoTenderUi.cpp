// Test-driver module of the main job for the tender plug-in: TENDERUISETTING asks for a
// settings section, a value name and a text and keeps the text there, so that the main job
// can name its tender folder ("GAEBPath" in "Area_Eval") and the room calculation last used
// ("Room_Calculation" in "QUANTITIES").
#include "ZevaBaseDb/QzRegistry.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdInput.h"
#include "kvrx/KvRxApp.h"

namespace {

void tenderSetting() {
    wchar_t section[256] = {}, name[256] = {}, text[512] = {};
    if (kvedGetString(1, L"\nSection: ", section, 256) != RTNORM ||
        kvedGetString(1, L"\nValue: ", name, 256) != RTNORM || kvedGetString(1, L"\nText: ", text, 512) != RTNORM)
        return;
    QzRegistry_ registry(section, KvDb::kForWrite, CString(), false);
    kvutPrintf(registry.setString(name, text) ? L"%s\\%s: %s\n" : L"%s\\%s: %s not kept.\n", section, name, text);
}

} // namespace

extern "C" KV_EXPORT KvRx::AppRetCode kvrxEntryPoint(KvRx::AppMsgCode msg, void*) {
    KvEdCommandStack& commands = KvEdCommandStack::instance();
    if (msg == KvRx::kInitAppMsg) {
        if (commands.addCommand(L"KVDEMOTENDERUI", L"TENDERUISETTING", L"TENDERUISETTING", KvEd::kModal,
                                &tenderSetting) != Korv::eOk)
            return KvRx::kRetError;
    } else if (msg == KvRx::kUnloadAppMsg) {
        (void)commands.removeGroup(L"KVDEMOTENDERUI");
    }
    return KvRx::kRetOK;
}
