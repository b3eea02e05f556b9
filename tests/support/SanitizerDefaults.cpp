// Sanitizer settings every test binary starts with; ASAN_OPTIONS adds to them.
//
// g++ 12's runtime intercepts __tls_get_addr to learn where a loaded library's
// thread-local block lies, and takes a block that starts 16 bytes into a page
// for one with a glibc 2.19 header, reading its start and size from the 16
// bytes before it. glibc has had no such header since 2.25: the block is an
// ordinary allocation, and the words before it are the allocator's chunk
// header. The GL driver's libraries hold such blocks, now and then one
// lands on that offset, and the leak check's tracer then scans a range made of
// header bits and crashes at exit ("Tracer caught signal 11") after every test
// has passed. Without the interception the blocks are still scanned, as the
// heap allocations they are, through the thread's vector that points at them.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

// A library unloaded before the process ends takes its name with it: the leak
// check then reports the GL driver's own allocations as "<unknown module>",
// where the suppressions cannot match them (Mesa unloads its software driver
// when the last display goes, and in a binary that opens several, a test's
// order decides whether a report appears). In a test process every library
// stays resident until the end.
extern "C" int dlclose(void*) { return 0; }
