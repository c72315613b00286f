// The one source of kvBenchPch, the target that builds the precompiled header every
// benchmark shares (bench/CMakeLists.txt); it has no benchmarks of its own.
