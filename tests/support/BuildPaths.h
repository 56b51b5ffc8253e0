#pragma once

// Where the tree and the build folder of this test program are. Every test file sees this header
// first (it is force-included), and one small file generated at configure time answers for the
// whole program: were the folders compile definitions, each test file would carry its clone's
// absolute paths and a clone in another folder could reuse none of the compiler cache.
// The macros keep their old spelling so call sites such as
// `std::filesystem::path(VORN_BINARY_DIR) / "x"` read as before; they are no string literals, so
// they do not concatenate with one.
const char* vornTestSourceDir();
const char* vornTestBinaryDir();
const char* vornTestHidFixtures();

#define VORN_SOURCE_DIR (vornTestSourceDir())
#define VORN_BINARY_DIR (vornTestBinaryDir())
#define VORN_HID_FIXTURES (vornTestHidFixtures())
