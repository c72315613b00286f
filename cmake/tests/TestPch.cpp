// The one source of kvTestPch, the target that builds the precompiled header
// every test program shares (cmake/KvModule.cmake); it has no tests of its own.
