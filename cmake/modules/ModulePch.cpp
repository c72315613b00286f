// The one source of kvModulePch, the target that builds the precompiled header
// the modules share (cmake/KvModule.cmake); it is never linked.
