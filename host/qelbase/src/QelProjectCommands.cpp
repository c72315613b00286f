// The framework's command that refreshes its view of the current project after a program
// changed the project's files.
#include "kvcore/KvEdCommandStack.h"
#include "qelbase/QelDbProject.h"

namespace {

void refreshProjectCommand() { QelProjectServices::noteRefresh(); }

const bool gProjectCommandsRegistered = [] {
    (void)KvEdCommandStack::instance().addCommand(L"QEL_FRAMEWORK", L"REFRESHPROJECT", L"REFRESHPROJECT", KvEd::kModal,
                                                  &refreshProjectCommand);
    return true;
}();

} // namespace
