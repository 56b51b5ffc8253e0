// Qt's first font lookup leaves fontconfig's own caches for the life of the process, and its D-Bus
// module keeps libdbus's; they are not ours. One definition per program: the quick Qt test programs
// of several folders are built as one.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so\n"; }
